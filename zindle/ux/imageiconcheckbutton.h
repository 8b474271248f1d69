// UXImageIconCheckButton: the icon button with a checked state (Selected), shown as a tint
// and a thick frame under the highlight.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imageiconbutton.h"

namespace zindle {

class UXImageIconCheckButton : public UXImageIconBase {
 public:
  UXImageIconCheckButton(int iconNumber, std::shared_ptr<mojo::Image> sheet);
  UXImageIconCheckButton(const std::string& caption, int iconNumber, std::shared_ptr<mojo::Image> sheet);
  explicit UXImageIconCheckButton(const std::string& caption);
  UXImageIconCheckButton();

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
