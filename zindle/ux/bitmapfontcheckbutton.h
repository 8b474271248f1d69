// UXBitmapFontCheckButton: a check button (Selected) showing one glyph of an ArcadeFont,
// full strength when checked and dimmed to 0.8 when not.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/colorbutton.h"

namespace zindle {

class ArcadeFont;

class UXBitmapFontCheckButton : public UXColorButton {
 public:
  UXBitmapFontCheckButton(int iconNumber, std::shared_ptr<ArcadeFont> font);
  UXBitmapFontCheckButton(const std::string& caption, int iconNumber, std::shared_ptr<ArcadeFont> font);
  explicit UXBitmapFontCheckButton(const std::string& caption);
  UXBitmapFontCheckButton();

  std::shared_ptr<ArcadeFont> font;
  int iconNumber = 0;
  bool fit = false;

  void Font(std::shared_ptr<ArcadeFont> f) { font = std::move(f); }
  std::shared_ptr<ArcadeFont> Font() const { return font; }
  void IconNumber(int glyph) { iconNumber = glyph; }
  void Fit(bool flag) { fit = flag; }

  void OnRender(mojo::Canvas& canvas) override;

 private:
  void Setup(const std::string& design, const std::string& caption);
  void DrawGlyph(mojo::Canvas& canvas);
};

}  // namespace zindle
