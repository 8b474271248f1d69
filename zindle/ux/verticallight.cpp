/*
 * Derives a light colour from the fader's position and paints the plate behind it. The derived
 * colour is only stored here; the background is painted from the unshifted FGColor.
 */
#include "zindle/ux/verticallight.h"

#include "platform/canvas.h"
#include "platform/image.h"

namespace zindle {

using mojo::Color;

UXVerticalLight::UXVerticalLight() { DesignText("Vertical Light"); }

UXVerticalLight::UXVerticalLight(std::shared_ptr<mojo::Image> picture) : UXVerticalLight() {
  FGImage(std::move(picture));
}

void UXVerticalLight::LightColor(const Color& c) {
  // FGColor must be stored first, because SetColor reads it back.
  FGColor(c);
  SetColor();
}

void UXVerticalLight::SetColor() {
  // Position 1 gives +0.85 and 0 gives -0.85, so a red of 0.3 ends at 1 or 0 after clamping.
  const float d = (value - 0.5f) * 1.7f;
  const Color fg = FGColor();
  lightColor.r = mojo::Clamp(fg.r + d, 0.0f, 1.0f);
  lightColor.g = mojo::Clamp(fg.g + d, 0.0f, 1.0f);
  lightColor.b = mojo::Clamp(fg.b + d, 0.0f, 1.0f);
}

void UXVerticalLight::OnDrawBackground(mojo::Canvas& canvas) {
  DrawBackPlate(canvas);
  const Color fg = FGColor();
  const float x = float(FrameX), y = float(FrameY), w = float(FrameWidth), h = float(FrameHeight);
  canvas.Color(fg != Color::None ? fg : Color::White);
  canvas.DrawRect(x, y, w, h);
  if (fgImage) {
    canvas.Color(Color::White);
    canvas.DrawRect(x, y, w, h, fgImage.get());
  }
}

}  // namespace zindle
