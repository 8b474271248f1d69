// UXImageIconCheckButton: the icon button with a checked state (Selected), shown as a tint
// and a thick frame under the highlight.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imageiconbutton.h"

namespace zindle {

class UXImageIconCheckButton : public UXImageButton {
 public:
  UXImageIconCheckButton(int iconNumber, std::shared_ptr<mojo::Image> sheet);
  UXImageIconCheckButton(const std::string& caption, int iconNumber, std::shared_ptr<mojo::Image> sheet);
  explicit UXImageIconCheckButton(const std::string& caption);
  UXImageIconCheckButton();

  std::shared_ptr<mojo::Image> icon;
  int iconCount = 0;
  int iconNumber = 0;

  void Icon(std::shared_ptr<mojo::Image> sheet) { icon = std::move(sheet); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void IconCount(int count) { iconCount = count; }
  void IconNumber(int index) { iconNumber = index; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
