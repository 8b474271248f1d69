/*
 * Builds and draws a button that layers a picture, one icon of a strip and a caption, in that
 * order. Every constructor runs Setup first, which clears the icon fields and applies the
 * defaults; those given a strip then pass it to TakeStrip, which depends on that order because
 * Setup would drop the strip again.
 */
#include "zindle/ux/imageicon.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"

namespace zindle {

using mojo::Color;

UXImageIcon::UXImageIcon(int number, std::shared_ptr<mojo::Image> strip) {
  Setup("");
  TakeStrip(number, std::move(strip));
}

UXImageIcon::UXImageIcon(const std::string& caption, int number, std::shared_ptr<mojo::Image> strip) {
  Setup(caption);
  TakeStrip(number, std::move(strip));
}

UXImageIcon::UXImageIcon(const std::string& caption) {
  Setup(caption);
  IsActive(false);
}

UXImageIcon::UXImageIcon() {
  Setup("ICON");
  IsActive(false);
}

void UXImageIcon::Setup(const std::string& caption) {
  icon.reset();
  iconCount = iconNumber = 0;
  // The button defaults again: the frame inset returns to 0.05.
  OnInit();
  DesignText("ImageIcon");
  DesignColor(Color::UIPurple);
  text = caption;
}

void UXImageIcon::TakeStrip(int number, std::shared_ptr<mojo::Image> strip) {
  if (!strip) return;
  iconNumber = number;
  icon = std::move(strip);
  // Icons are square, so a 128 x 32 strip holds 4, and 100 x 32 gives 3 with the remainder cut
  // off.
  iconCount = icon->Height() > 0 ? mojo::Trunc(float(icon->Width()) / float(icon->Height())) : 0;
  IsActive(false);
}

void UXImageIcon::OnRender(mojo::Canvas& canvas) {
  // The picture is a square inset by 15% of the height: an InnerHeight of 40 gives g = 6 and side
  // = 28.
  const int g = mojo::Trunc(float(InnerHeight) * 0.15f);
  const int side = InnerHeight - 2 * g;
  canvas.Alpha(ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha));
  canvas.Color(buttonColor);
  if (image) {
    // The whole mask must be set for a match. The first match wins, and with none the picture goes
    // to the left.
    const auto has = [this](int bits) { return (imageAlign & bits) == bits; };
    const float sq = float(side);
    if (has(ALIGN_FILL))
      canvas.DrawRect(float(FrameX), float(FrameY), float(FrameWidth), float(FrameHeight), image.get());
    else if (has(ALIGN_CENTER))
      canvas.DrawRect(float(bx) + float(InnerWidth - side) * 0.5f, float(by + g), sq, sq, image.get());
    else if (has(ALIGN_RIGHT))
      canvas.DrawRect(float(bx + InnerWidth - side - g), float(by + g), sq, sq, image.get());
    else canvas.DrawRect(float(bx + g), float(by + g), sq, sq, image.get());
  }
  if (icon) {
    // The canvas setting is shared with later drawing, so it is put back after the icon.
    const bool filtering = canvas.TextureFilteringEnabled();
    canvas.TextureFilteringEnabled(false);
    canvas.DrawImageIcon(icon.get(), float(FrameX), float(FrameY + 2), iconNumber, iconCount, 0.0f);
    canvas.TextureFilteringEnabled(filtering);
  }
  canvas.Color(TextColor());
  OnDrawText(canvas, FrameX, FrameY, FrameWidth, FrameY + FrameHeight, text, TextAlign());
}

}  // namespace zindle
