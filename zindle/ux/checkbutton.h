// UXCheckButton: a push button whose checked state (Selected) shows as a tint and a thick frame.
#pragma once
#include <string>

#include "zindle/ux/button.h"

namespace zindle {

class UXCheckButton : public UXButton {
 public:
  UXCheckButton();
  explicit UXCheckButton(const std::string& caption);
  UXCheckButton(const std::string& caption, int align);

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
