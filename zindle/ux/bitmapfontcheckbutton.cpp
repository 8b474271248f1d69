/*
 * Draws a check button in layers: the face, the checked mark and highlight, then the glyph and the
 * caption. OnRender sets the colour the glyph is drawn in, so DrawGlyph must follow that choice.
 */
#include "zindle/ux/bitmapfontcheckbutton.h"

#include "platform/canvas.h"
#include "zindle/arcadefont.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

// OnInit runs before the design values because it sets defaults of its own, which would otherwise
// overwrite them.
void UXBitmapFontCheckButton::Setup(const std::string& design, const std::string& caption) {
  font.reset();
  iconNumber = 0;
  fit = false;
  OnInit();
  DesignText(design);
  DesignColor(Color::UIPurple);
  text = caption;
}

UXBitmapFontCheckButton::UXBitmapFontCheckButton(int number, std::shared_ptr<ArcadeFont> f) {
  Setup("ImageIcon CheckButton", "");
  // The number is taken just when there is a font to read it from; otherwise it stays 0.
  if (f) iconNumber = number, font = std::move(f);
}

UXBitmapFontCheckButton::UXBitmapFontCheckButton(const std::string& caption, int number,
                                                 std::shared_ptr<ArcadeFont> f) {
  Setup("BitmapFont CheckButton", caption);
  if (f) iconNumber = number, font = std::move(f);
}

UXBitmapFontCheckButton::UXBitmapFontCheckButton(const std::string& caption) {
  Setup("BitmapFont CheckButton", caption);
}

UXBitmapFontCheckButton::UXBitmapFontCheckButton() { Setup("BitmapFont CheckButton", "FONTCHECK"); }

void UXBitmapFontCheckButton::DrawGlyph(mojo::Canvas& canvas) {
  if (!font) return;
  const int IW = InnerWidth, IH = InnerHeight;
  const bool filtering = canvas.TextureFilteringEnabled();
  canvas.TextureFilteringEnabled(false);
  if (fit) {
    // An inner area of 60 x 60 gives m = 55: the glyph sits 2.5 in from the frame at size 52.
    const int m = IH >= IW - 5 ? IW - 5 : IH - 5;
    font->DrawChar(canvas, iconNumber, float(FrameX) + float(IW - m) * 0.5f,
                   float(FrameY) + float(IH - m) * 0.5f, float(m - 3), 0);
  } else {
    // The offset is half of what a glyph of size IH - 5 leaves free: for 100 x 40, half of 100 -
    // 35, or 32.5.
    font->DrawChar(canvas, iconNumber, float(FrameX) + float(IW - IH + 5) * 0.5f, float(FrameY + 2),
                   float(IH - 5), 0);
  }
  canvas.TextureFilteringEnabled(filtering);
}

void UXBitmapFontCheckButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  const bool enabled = Enabled();
  canvas.Alpha(enabled ? a : a * UXRoles().disabledAlpha);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  // A disabled button skips the checked mark, the highlight and the 0.8 dimming, so it looks the
  // same checked or not; the lowered alpha is what marks it.
  if (enabled) {
    DrawChecked(canvas);
    DrawHighlight(canvas);
    canvas.Color(selected ? buttonColor : buttonColor * 0.8f);
  } else {
    canvas.Color(buttonColor);
  }
  DrawGlyph(canvas);
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth, FrameY + FrameHeight, text, TextAlign());
}

}  // namespace zindle
