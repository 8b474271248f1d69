// Mouse state, polled by code. Updated by the application before each mouse event is
// dispatched; tests set it directly.
#pragma once
#include <array>

#include "platform/events.h"
#include "platform/types.h"

namespace mojo {

class MouseDevice {
 public:
  // Buttons 1 left, 2 middle, 3 right.
  bool ButtonDown(int button) const { return button >= 1 && button <= 3 && down_[size_t(button)]; }
  // Pointer position in the window, in drawable pixels.
  Vec2i Location() const { return location_; }
  int X() const { return location_.x; }
  int Y() const { return location_.y; }

  void SetButtonDown(int button, bool down) {
    if (button >= 1 && button <= 3) down_[size_t(button)] = down;
  }
  void SetLocation(Vec2i l) { location_ = l; }
  void Reset() {
    down_.fill(false);
    location_ = {};
  }

 private:
  std::array<bool, 4> down_{};
  Vec2i location_;
};

extern MouseDevice Mouse;

}  // namespace mojo
