// UXVerticalLight: a centred picture-thumb fader that derives a colour from its value:
// FGColor brightened above the middle and darkened below it, after each change by the user.
#pragma once
#include <memory>

#include "zindle/ux/imageverticalc.h"

namespace zindle {

class UXVerticalLight : public UXImageVerticalC {
 public:
  UXVerticalLight();
  explicit UXVerticalLight(std::shared_ptr<mojo::Image> picture);

  mojo::Color lightColor = mojo::Color::PicoBlack;

  // The base colour (FGColor), then the derived one.
  void LightColor(const mojo::Color& c);
  mojo::Color LightColor() const { return lightColor; }
  // Red, green and blue of FGColor moved by (position - 0.5) x 1.7; alpha kept.
  void SetColor();

  // The frame rectangle always filled (FGColor, or White when unset), FGImage over it.
  void OnDrawBackground(mojo::Canvas& canvas) override;
  void OnClicked() override { SetColor(); }
};

}  // namespace zindle
