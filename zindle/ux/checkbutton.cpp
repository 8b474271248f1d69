/*
 * Draws a check button in layers: the shared button face, then the checked look, the highlight and
 * the caption, so a later layer covers an earlier one.
 */
#include "zindle/ux/checkbutton.h"

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

UXCheckButton::UXCheckButton() : UXCheckButton("CHECKBUTTON") {}

UXCheckButton::UXCheckButton(const std::string& caption) {
  OnInit();
  DesignText("CheckButton");
  text = caption;
}

UXCheckButton::UXCheckButton(const std::string& caption, int align) : UXCheckButton(caption) {
  TextAlign(align);
}

void UXCheckButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  const int capH = FrameY + FrameHeight;
  // Disabled, the method returns before DrawChecked and DrawHighlight, so neither is drawn; face
  // and caption are dimmed by separate factors.
  if (!Enabled()) {
    canvas.Alpha(a * UXRoles().disabledAlpha);
    OnDrawButton(canvas);
    canvas.Alpha(a * UXRoles().disabledTextAlpha);
    canvas.Color(textColor);
    OnDrawText(canvas, FrameX, FrameY, FrameWidth, capH, text, TextAlign());
    return;
  }
  canvas.Alpha(a);
  OnDrawButton(canvas);
  DrawChecked(canvas);
  DrawHighlight(canvas);
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth, capH, text, TextAlign());
}

}  // namespace zindle
