// UXImageLabel: a label whose background and foreground may also be pictures (BGImage,
// FGImage), stretched over their rectangles and tinted by their colours when set.
#pragma once
#include <string>

#include "zindle/ux/label.h"

namespace zindle {

class UXImageLabel : public UXLabel {
 public:
  UXImageLabel();
  explicit UXImageLabel(const std::string& text);
  UXImageLabel(const std::string& text, int align);

  void OnRender(mojo::Canvas& canvas) override;
  void OnDrawBackground(mojo::Canvas& canvas);
};

}  // namespace zindle
