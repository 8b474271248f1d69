/*
 * Draws a caption over two colour fills. Each constructor ends in the one taking a text, which
 * runs the label's setup before storing the caption. Rendering fills the whole control, then the
 * inner rectangle, and paints the caption last so that neither fill covers it.
 */
#include "zindle/ux/label.h"

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

UXLabel::UXLabel() : UXLabel("Label") {}

UXLabel::UXLabel(const std::string& t) {
  designFrame = true;
  // During construction this call reaches UXLabel's own OnInit, even when a derived class
  // overrides it.
  OnInit();
  DesignText("Label");
  Text(t);
}

UXLabel::UXLabel(const std::string& t, int align) : UXLabel(t) { TextAlign(align); }

void UXLabel::OnInit() {
  IsActive(false);
  TextColor(UXRoles().text);
  FrameInset(10);
}

void UXLabel::OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t, int align) {
  if (bold) DrawTextBold(canvas, x, y, w, h, t, align, textFont);
  else DrawText(canvas, x, y, w, h, t, align, textFont);
}

void UXLabel::DrawCaption(mojo::Canvas& canvas, float a) {
  if (!Enabled()) canvas.Alpha(UXRoles().disabledTextAlpha * a);
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth, FrameY + FrameHeight, text, TextAlign());
}

void UXLabel::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  canvas.Alpha(Enabled() ? a : UXRoles().disabledAlpha * a);
  FillColor(canvas, 0, 0, ControlWidth, ControlHeight, BGColor());
  FillColor(canvas, bx, by, InnerWidth, InnerHeight, FGColor());
  DrawCaption(canvas, a);
}

}  // namespace zindle
