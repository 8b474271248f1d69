/*
 * Draws g_helpText word-wrapped over a faint fill. OnRender stops on an empty text, sets the
 * alpha, fills the box and passes the text to DrawTextBlock. That works on a local pen and copies
 * it back to PenX, PenY and LineHeight, from which DrawWord carries on.
 */
#include "zindle/ux/help.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"
#include "zindle/ux/text.h"

namespace zindle {

UXHelp::UXHelp() {
  designFrame = true;
  OnInit();
  DesignText("Help");
  textAlign = ALIGN_NONE;
}

void UXHelp::OnInit() {
  IsActive(false);
  TextColor(UXRoles().text);
  FrameInset(10);
}

void UXHelp::DrawTextBlock(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& title,
                           const std::string& body, int align, const std::shared_ptr<mojo::Font>& font) {
  (void)x, (void)y, (void)w, (void)h;
  std::shared_ptr<mojo::Font> f = font;
  TextPen pen;
  canvas.Color(textColor);
  // Returning here leaves PenX, PenY and LineHeight as the previous block set them.
  if (!BeginTextBlock(canvas, f, pen, title, FrameX, FrameY)) return;
  // Centring allows for a single line: with InnerHeight 60 and a line height of 20 the pen moves
  // down 20, and further lines run on below that.
  if (align == ALIGN_CENTER || align == ALIGN_CENTERLEFT || align == ALIGN_CENTERRIGHT)
    pen.PenY += mojo::Trunc((InnerHeight - pen.LineHeight) * 0.5);
  WrapText(canvas, *f, pen, body, FrameX, FrameX + FrameWidth);
  PenX = pen.PenX, PenY = pen.PenY, LineHeight = pen.LineHeight;
}

void UXHelp::DrawWord(mojo::Canvas& canvas, const std::string& word, int x, int w, int h,
                      const std::shared_ptr<mojo::Font>& font) {
  (void)h;
  if (!font) return;
  TextPen pen{PenX, PenY, LineHeight};
  WrapWord(canvas, *font, pen, word, x, w);
  PenX = pen.PenX, PenY = pen.PenY;
}

void UXHelp::OnRender(mojo::Canvas& canvas) {
  if (g_helpText.empty()) return;
  float a = ParentAlpha();
  if (!Enabled()) a *= UXRoles().disabledAlpha;
  // Only the fill is thinned to 0.3; the full alpha must be set again before the text is drawn.
  canvas.Alpha(0.3f * a);
  FillColor(canvas, bx, by, InnerWidth, InnerHeight, BGColor());
  canvas.Alpha(a);
  DrawTextBlock(canvas, bx, by, InnerWidth, InnerHeight, "", g_helpText, TextAlign(), textFont);
}

}  // namespace zindle
