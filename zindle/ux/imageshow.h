// UXImageShow: a picture stretched over the control's inner rectangle.
#pragma once
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace zindle {

class UXImageShow : public UXControl {
 public:
  UXImageShow();

  std::shared_ptr<mojo::Image> image;

  // Loads the picture; the path itself is not kept.
  void ImagePath(const std::string& path);

  void OnRender(mojo::Canvas& canvas) override;
};

// 0 without a picture.
int PictureWidth(const mojo::Image* image);
int PictureHeight(const mojo::Image* image);

}  // namespace zindle
