// UXImageCheckButton: the image button's picture layout with a checked state (Selected),
// drawn as a tint and a thick frame over the highlight.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imagebutton.h"

namespace zindle {

class UXImageCheckButton : public UXColorButton {
 public:
  explicit UXImageCheckButton(std::shared_ptr<mojo::Image> picture);
  explicit UXImageCheckButton(const std::string& caption);
  UXImageCheckButton();

  std::shared_ptr<mojo::Image> image;
  int imageAlign = ALIGN_LEFT;
  std::string imagePath;
  bool fit = false;

  void ImagePath(const std::string& path) { LoadButtonPicture(path, image, imagePath); }
  void ImageAlign(int align) { imageAlign = align; }
  void Fit(bool flag) { fit = flag; }

  void OnRender(mojo::Canvas& canvas) override;

 private:
  void Setup();
};

}  // namespace zindle
