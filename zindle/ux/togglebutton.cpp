#include "zindle/ux/togglebutton.h"

#include "platform/canvas.h"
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
  const int T = toggleWidth, R = FrameX + FrameWidth, knob = FrameHeight - 10;
  const float b = Enabled() ? ParentAlpha() : ParentAlpha() * 0.3f;
  canvas.Alpha(b);
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth - T - 40, FrameY + FrameHeight, text, TextAlign());
  if (Hover) canvas.Color(Color::UIBlue);
  canvas.Alpha(b * 0.5f);
  DrawFrame2(canvas, R - T + 20, FrameY + 5, T - 20, FrameHeight - 10);
  canvas.Alpha(b);
  canvas.Color(textColor);
  if (selected) {
    canvas.DrawRect(float(R - knob), float(FrameY + 5), float(knob), float(knob));
    OnDrawText(canvas, FrameX, FrameY, FrameWidth - T, FrameY + FrameHeight, "On", ALIGN_CENTERRIGHT);
    canvas.Color(FGColor());
    canvas.DrawRect(float(R - T + 24), float(FrameY + 9), float(T - FrameHeight - 14), float(FrameHeight - 18));
  } else {
    canvas.DrawRect(float(R - T + 20), float(FrameY + 5), float(knob), float(knob));
    OnDrawText(canvas, FrameX, FrameY, FrameWidth - T, FrameY + FrameHeight, "Off", ALIGN_CENTERRIGHT);
  }
}

}  // namespace zindle
