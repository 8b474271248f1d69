// UXBitmapFontText: a caption drawn centred with a glyph-sheet font, its glyphs 0.4 of the
// inner height, over the FGColor-filled inner rectangle.
#pragma once
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace zindle {

class ArcadeFont;

class UXBitmapFontText : public UXControl {
 public:
  // Without a font the control keeps the plain control's defaults and draws only its fill.
  UXBitmapFontText(std::shared_ptr<ArcadeFont> font, const std::string& text);

  std::shared_ptr<ArcadeFont> SheetFont;
  bool fit = false;  // kept for callers; the glyph size always follows the height

  void Fit(bool flag) { fit = flag; }
  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
