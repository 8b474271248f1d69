// UXToggleButton: an on/off slide switch (Selected) with the caption on the left.
#pragma once
#include <string>

#include "zindle/ux/button.h"

namespace zindle {

class UXToggleButton : public UXButton {
 public:
  UXToggleButton();
  explicit UXToggleButton(const std::string& caption);
  UXToggleButton(const std::string& caption, int align);

  // Width of the switch at the frame's right, the 20-px gap before it included.
  int toggleWidth = 80;
  // Kept within the far-pixel range, so the switch's edges stay ints.
  void ToggleWidth(int width);
  int ToggleWidth() const { return toggleWidth; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
