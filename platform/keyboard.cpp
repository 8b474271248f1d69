#include "platform/keyboard.h"

namespace mojo {

KeyboardDevice Keyboard;

int KeyCodeFromSdl(int32_t keycode, int scancode) {
  if (keycode >= 0 && keycode < 128) return keycode;
  // Keycodes with SDL's scancode mask (0x40000000), and the few other non-ASCII ones,
  // are numbered by their scancode.
  int code = 128 + scancode;
  return code >= 128 && code < Key::Count ? code : -1;
}

bool KeyboardDevice::KeyHit(int key) {
  if (key < 0 || key >= Key::Count) return false;
  bool hit = down_[size_t(key)] && !hitSeen_[size_t(key)];
  hitSeen_[size_t(key)] = down_[size_t(key)];
  return hit;
}

void KeyboardDevice::SetKeyDown(int key, bool down) {
  if (key < 0 || key >= Key::Count) return;
  down_[size_t(key)] = down;
}

void KeyboardDevice::Reset() {
  down_.fill(false);
  hitSeen_.fill(false);
  modifiers_ = 0;
}

}  // namespace mojo
