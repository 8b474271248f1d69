// Drives a window the way a user would: mouse and key events through the application's
// DispatchMouse / DispatchKey, so the input devices and the views see exactly what the
// run loop would hand them.
#pragma once
#include <string>

#include "platform/events.h"
#include "platform/types.h"

namespace mojo {
class Window;
}

namespace marrow_test {

class UiDriver {
 public:
  // Resets the mouse and keyboard state so that no button or key is left held.
  explicit UiDriver(mojo::Window& window);

  // --- mouse (window pixels) ------------------------------------------------------------
  void Move(int x, int y);
  void Press(int x, int y, int button = mojo::MouseButton::Left);
  void Release(int x, int y, int button = mojo::MouseButton::Left);
  // Move, press and release at one point.
  void Click(int x, int y, int button = mojo::MouseButton::Left);
  // Press at the start, `steps` moves to the end, release there.
  void Drag(int x0, int y0, int x1, int y1, int steps = 1);
  // A wheel step at the pointer's last position.
  void Wheel(int dx, int dy);

  // --- keys -----------------------------------------------------------------------------
  void KeyDown(int key, int modifiers = 0);
  void KeyUp(int key, int modifiers = 0);
  // Down and up. Shift, Control, Alt and Gui bits in `modifiers` are pressed as keys
  // first and released last, as the system reports them.
  void Tap(int key, int modifiers = 0);
  // One character event per byte.
  void Type(const std::string& text);

  mojo::Vec2i Pointer() const { return pointer_; }

 private:
  void Mouse(int type, int x, int y, int button, mojo::Vec2i wheel = {});
  mojo::Window& window_;
  mojo::Vec2i pointer_;
};

}  // namespace marrow_test
