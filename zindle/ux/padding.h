// UXPadding: an empty area that takes layout space, filled with its BGColor when one is
// set. No border, inactive.
#pragma once
#include "zindle/core/control.h"

namespace zindle {

class UXPadding : public UXControl {
 public:
  UXPadding();
  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
