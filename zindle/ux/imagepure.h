// UXImagePure: a tinted, faded picture stretched over the inner rectangle; display only
// (inactive, so the page hands the mouse to the controls beneath).
#pragma once
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace zindle {

class UXImagePure : public UXControl {
 public:
  explicit UXImagePure(std::shared_ptr<mojo::Image> picture);
  // Prints "problem loading image" when the picture does not load.
  explicit UXImagePure(const std::string& path);
  UXImagePure();

  std::shared_ptr<mojo::Image> image;
  mojo::Color imageColor = mojo::Color::White;
  float imageAlpha = 1.0f;  // not clamped

  void ImageColor(const mojo::Color& c) { imageColor = c; }
  mojo::Color ImageColor() const { return imageColor; }
  void ImageAlpha(float v) { imageAlpha = v; }
  int ImageWidth() const;
  int ImageHeight() const;

  void OnRender(mojo::Canvas& canvas) override;

 private:
  void Setup(const char* design);
};

}  // namespace zindle
