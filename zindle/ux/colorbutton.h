// UXColorButton: a colour swatch before the caption; the base of the image, icon and glyph
// check buttons, which tint their pictures with ButtonColor.
#pragma once
#include <string>

#include "zindle/ux/button.h"

namespace zindle {

class UXColorButton : public UXButton {
 public:
  UXColorButton();
  explicit UXColorButton(const std::string& caption);

  mojo::Color buttonColor = mojo::Color::White;
  bool checkered = false;  // two grey half-size squares over the swatch
  bool fill = false;       // the swatch fills the inner rectangle
  bool none = false;       // a red cross over the swatch

  // Stores the colour and requests a render.
  void ButtonColor(const mojo::Color& color);
  mojo::Color ButtonColor() const { return buttonColor; }
  void None(bool flag) { none = flag; }
  void Fill(bool flag) { fill = flag; }
  void Checkered(bool flag) { checkered = flag; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
