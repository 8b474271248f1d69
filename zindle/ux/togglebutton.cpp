#include "zindle/ux/togglebutton.h"

#include <algorithm>

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"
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

void UXToggleButton::OnRender(mojo::Canvas& canvas) {
  const int T = toggleWidth, R = FrameX + FrameWidth;
  const int boxX = R - T + 20, boxY = FrameY + 5, boxW = T - 20, boxH = FrameHeight - 10;
  // The knob is as high as the box until it would take more than half the box's width;
  // beyond that it keeps that size, centred in the box's height, so On and Off stay apart
  // and the track keeps a width.
  const int knob = std::max(0, std::min(boxH, boxW / 2));
  const int knobY = boxY + (boxH - knob) / 2;
  const float b = Enabled() ? ParentAlpha() : ParentAlpha() * UXRoles().disabledAlpha;
  canvas.Alpha(b);
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth - T - 40, FrameY + FrameHeight, text, TextAlign());
  if (Hover) canvas.Color(UXRoles().hover);
  canvas.Alpha(b * 0.5f);
  DrawFrame2(canvas, boxX, boxY, boxW, boxH);
  canvas.Alpha(b);
  canvas.Color(textColor);
  if (selected) {
    canvas.DrawRect(float(R - knob), float(knobY), float(knob), float(knob));
    OnDrawText(canvas, FrameX, FrameY, FrameWidth - T, FrameY + FrameHeight, "On", ALIGN_CENTERRIGHT);
    canvas.Color(FGColor());
    canvas.DrawRect(float(boxX + 4), float(knobY + 4), float(boxW - knob - 4), float(knob - 8));
  } else {
    canvas.DrawRect(float(boxX), float(knobY), float(knob), float(knob));
    OnDrawText(canvas, FrameX, FrameY, FrameWidth - T, FrameY + FrameHeight, "Off", ALIGN_CENTERRIGHT);
  }
}

}  // namespace zindle
