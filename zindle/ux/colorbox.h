// UXColorBox: a colour at an adjustable alpha over a light checkerboard, so transparency
// shows. Display only: it takes no pointer events. Its foreground colour is the box colour.
#pragma once
#include "zindle/core/control.h"

namespace zindle {

class UXColorBox : public UXControl {
 public:
  static constexpr int SQUARE = 10;  // checkerboard squares

  UXColorBox();

  mojo::Color boxColor = mojo::Color::PicoBlack;
  float boxAlpha = 1.0f;  // times the colour layer's alpha

  void BoxColor(const mojo::Color& color) { boxColor = color; }
  mojo::Color BoxColor() const { return boxColor; }
  void BoxAlpha(float alpha) { boxAlpha = alpha; }
  void FGColor(const mojo::Color& color) override { boxColor = color; }
  mojo::Color FGColor() override { return boxColor; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
