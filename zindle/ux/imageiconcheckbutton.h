// UXImageIconCheckButton: the icon button with a checked state (Selected), shown as a tint
// and a thick frame under the highlight; an image button with an icon sheet, as the plain
// icon button is (UXIconSheetButton).
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imageiconbutton.h"

namespace zindle {

class UXImageIconCheckButton : public UXIconSheetButton {
 public:
  UXImageIconCheckButton(int iconNumber, std::shared_ptr<mojo::Image> strip);
  UXImageIconCheckButton(const std::string& caption, int iconNumber, std::shared_ptr<mojo::Image> strip);
  explicit UXImageIconCheckButton(const std::string& caption);
  UXImageIconCheckButton();

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
