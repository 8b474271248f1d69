#include "zindle/ux/togglebutton.h"

#include <algorithm>

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/farpixels.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

UXToggleButton::UXToggleButton() : UXToggleButton("TOGGLEBUTTON") {}

UXToggleButton::UXToggleButton(const std::string& caption) {
  toggleWidth = 80;
  OnInit();
  DesignText("ToggleButton");
  text = caption;
}

UXToggleButton::UXToggleButton(const std::string& caption, int align) : UXToggleButton(caption) {
  TextAlign(align);
}

void UXToggleButton::ToggleWidth(int width) { toggleWidth = int(Far(width)); }

void UXToggleButton::OnRender(mojo::Canvas& canvas) {
  const int T = toggleWidth, R = FrameX + FrameWidth;
  const int boxX = R - T + 20, boxY = FrameY + 5, boxW = T - 20, boxH = FrameHeight - 10;
  // The knob is as high as the box while it fits in the box's width; a taller box keeps
  // it at that width, centred in the box's height.
  const int knob = std::max(0, std::min(boxH, boxW));
  const int knobY = boxY + (boxH - knob) / 2;
  const float b = Enabled() ? ParentAlpha() : ParentAlpha() * UXRoles().disabledAlpha;
  canvas.Alpha(b);
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth - T - 40, FrameY + FrameHeight, text, TextAlign());
  if (Hover) canvas.Color(UXRoles().hover);
  canvas.Alpha(b * 0.5f);
  // A short or narrow switch keeps what fits of its outlines, knob and track.
  if (boxW >= 3 && boxH >= 3) DrawFrame2(canvas, boxX, boxY, boxW, boxH);
  else if (boxW >= 1 && boxH >= 1) DrawFrame(canvas, boxX, boxY, boxW, boxH);
  canvas.Alpha(b);
  canvas.Color(textColor);
  const int knobX = selected ? R - knob : boxX;
  if (knob > 0) canvas.DrawRect(float(knobX), float(knobY), float(knob), float(knob));
  OnDrawText(canvas, FrameX, FrameY, FrameWidth - T, FrameY + FrameHeight, selected ? "On" : "Off",
             ALIGN_CENTERRIGHT);
  if (selected) {
    // No room left of a knob that nearly fills the box, or inside a small knob: no track.
    const int trackW = boxW - knob - 4, trackH = knob - 8;
    canvas.Color(FGColor());
    if (trackW > 0 && trackH > 0)
      canvas.DrawRect(float(boxX + 4), float(knobY + 4), float(trackW), float(trackH));
  }
}

}  // namespace zindle
