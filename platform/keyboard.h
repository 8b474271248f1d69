// Keyboard state, polled by code. Updated by the application before each key event is
// dispatched; tests set it directly.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/events.h"

namespace mojo {

// The key code of an SDL keycode and scancode: the keycode when below 128, else 128 + scancode.
int KeyCodeFromSdl(int32_t sdlKeycode, int sdlScancode);

class KeyboardDevice {
 public:
  // True while the key is held; false for codes outside 0..359.
  bool KeyDown(int key) const { return key >= 0 && key < Key::Count && down_[size_t(key)]; }
  // True once per press: down now and not down at the previous KeyHit call for it.
  bool KeyHit(int key);
  int Modifiers() const { return modifiers_; }

  // Set by the event loop, and by tests.
  void SetKeyDown(int key, bool down);
  void SetModifiers(int m) { modifiers_ = m; }
  void Reset();

 private:
  std::array<bool, Key::Count> down_{};
  std::array<bool, Key::Count> hitSeen_{};
  int modifiers_ = 0;
};

extern KeyboardDevice Keyboard;

}  // namespace mojo
