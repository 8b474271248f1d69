// UXImageIcon: an image button that also shows one icon of an icon strip at the top-left of
// its frame, with the caption over both. Display only (inactive), except when built with
// an icon-strip argument that is null.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imagebutton.h"

namespace zindle {

class UXImageIcon : public UXImageButton {
 public:
  UXImageIcon(int number, std::shared_ptr<mojo::Image> strip);
  UXImageIcon(const std::string& caption, int number, std::shared_ptr<mojo::Image> strip);
  explicit UXImageIcon(const std::string& caption);
  UXImageIcon();

  std::shared_ptr<mojo::Image> icon;  // square icons side by side
  int iconCount = 0;
  int iconNumber = 0;

  // Stores the strip; the count stays as it was.
  void Icon(std::shared_ptr<mojo::Image> strip) { icon = std::move(strip); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void IconNumber(int n) { iconNumber = n; }
  void IconCount(int n) { iconCount = n; }

  void OnRender(mojo::Canvas& canvas) override;

 private:
  void Setup(const std::string& caption);
  void TakeStrip(int number, std::shared_ptr<mojo::Image> strip);
};

}  // namespace zindle
