// UXImageIconCheckButton: the icon button with a checked state (Selected), shown as a tint
// and a thick frame under the highlight; on UXImageButton, with its own IconSheet member.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imageiconbutton.h"

namespace zindle {

class UXImageIconCheckButton : public UXImageButton {
 public:
  UXImageIconCheckButton(int iconNumber, std::shared_ptr<mojo::Image> strip);
  UXImageIconCheckButton(const std::string& caption, int iconNumber, std::shared_ptr<mojo::Image> strip);
  explicit UXImageIconCheckButton(const std::string& caption);
  UXImageIconCheckButton();

  IconSheet sheet;

  // The count is not recomputed: a caller changing the sheet sets both.
  void Icon(std::shared_ptr<mojo::Image> strip) { sheet.icon = std::move(strip); }
  std::shared_ptr<mojo::Image> Icon() const { return sheet.icon; }
  void IconCount(int count) { sheet.iconCount = count; }
  void IconNumber(int index) { sheet.iconNumber = index; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
