// UXBitmapFontButton: a push button whose icon is one glyph, or a block of glyph cells, of an
// ArcadeFont, with hovered and pressed glyphs for blocks, an optional background glyph and
// an optional caption in a second glyph font.
#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "platform/maths.h"
#include "zindle/ux/button.h"

namespace zindle {

class ArcadeFont;

class UXBitmapFontButton : public UXButton {
 public:
  static constexpr float MAX_FONT_SCALE = 64.0f;

  UXBitmapFontButton(std::shared_ptr<ArcadeFont> captionFont, const std::string& caption,
                     std::shared_ptr<ArcadeFont> font, int iconNumber, int iconWidth, int iconHeight);
  UXBitmapFontButton(std::shared_ptr<ArcadeFont> font, int iconNumber, int iconWidth, int iconHeight);
  UXBitmapFontButton(int iconNumber, std::shared_ptr<ArcadeFont> font);
  UXBitmapFontButton(const std::string& caption, int iconNumber, std::shared_ptr<ArcadeFont> font);
  explicit UXBitmapFontButton(const std::string& caption);
  UXBitmapFontButton();

  std::shared_ptr<ArcadeFont> font;
  std::shared_ptr<ArcadeFont> CaptionFont;
  float fontScale = 1.0f;
  int bgNumber = -1;    // background glyph under the icon; -1 none
  int iconNumber = 0;   // top-left cell of the block
  int overNumber = -1;  // block shown while hovered; -1 none
  int downNumber = -1;  // block shown while pressed; -1 none
  int IconWidth = 1, IconHeight = 1;
  int iconAlign = ALIGN_CENTER;
  bool fit = false;

  void Font(std::shared_ptr<ArcadeFont> f) { font = std::move(f); }
  std::shared_ptr<ArcadeFont> Font() const { return font; }
  // Kept within 0..MAX_FONT_SCALE (NaN counts as 0): a caption glyph has a size the glyph
  // font's centring can place.
  void FontScale(float scale) {
    fontScale = std::isnan(scale) ? 0.0f : mojo::Clamp(scale, 0.0f, MAX_FONT_SCALE);
  }
  void BGNumber(int glyph) { bgNumber = glyph; }
  void IconNumber(int glyph) { iconNumber = glyph; }
  void OverNumber(int glyph) { overNumber = glyph; }
  void DownNumber(int glyph) { downNumber = glyph; }
  virtual void IconAlign(int align) { iconAlign = align; }
  virtual int IconAlign() { return iconAlign; }
  void Fit(bool flag) { fit = flag; }

  // Also clears KeyPressed whenever the mouse is not holding the button, so Return's
  // highlight never shows here.
  void OnRender(mojo::Canvas& canvas) override;

 private:
  void Defaults();
  void SetIcon(std::shared_ptr<ArcadeFont> f, int number);
  bool IsBlock() const { return IconWidth > 1 || IconHeight > 1; }
  void DrawBlock(mojo::Canvas& canvas, int glyph, int captionY);
  void DrawSingle(mojo::Canvas& canvas, int ty);
  void DrawAlignedCaption(mojo::Canvas& canvas, int ty);
};

}  // namespace zindle
