/*
 * Fills the inner rectangle and then centres the text over it, taking the glyph size from the
 * inner height.
 */
#include "zindle/ux/bitmapfonttext.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

UXBitmapFontText::UXBitmapFontText(std::shared_ptr<ArcadeFont> font, const std::string& t) {
  OnInit();
  // A null font returns before Text(t), so the caption passed in is dropped as well.
  if (!font) return;
  SheetFont = std::move(font);
  Text(t);
  TextColor(mojo::Color::White);
  DesignText("BitmapFont Text");
  DesignColor(mojo::Color::UIPurple);
}

void UXBitmapFontText::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  const int cx = mojo::Trunc(FrameWidth * 0.5 + FrameX);
  // The text is placed 4 above the frame's middle: a frame 60 high at 10 gives 36.
  const int cy = mojo::Trunc(FrameHeight * 0.5 + FrameY - 4.0);
  const float size = float(InnerHeight) * 0.4f;
  const bool on = Enabled();
  canvas.Alpha(on ? a : UXRoles().disabledAlpha * a);
  FillColor(canvas, bx, by, InnerWidth, InnerHeight, FGColor());
  // When disabled, the text has its own alpha, set after the fill so the two fade separately.
  if (!on) canvas.Alpha(UXRoles().disabledTextAlpha * a);
  if (!SheetFont) return;
  canvas.Color(textColor);
  SheetFont->DrawTextCentered(canvas, text, cx, cy, size, 1.0f, 0.0f);
}

}  // namespace zindle
