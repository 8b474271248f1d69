// UXImageCheckButton: the image button's picture layout with a checked state (Selected),
// drawn as a tint and a thick frame over the highlight.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imagebutton.h"

namespace zindle {

class UXImageCheckButton : public UXPictureButton {
 public:
  explicit UXImageCheckButton(std::shared_ptr<mojo::Image> picture);
  explicit UXImageCheckButton(const std::string& caption);
  UXImageCheckButton();

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
