// Input as the run loop meets it: mouse, key and text events pushed into SDL's queue for a
// window, handed out by the next AppInstance::Step with every other waiting event and then
// one frame. A script can put several events in one turn, as a fast hand gives them, or
// call Turn after each.
#pragma once
#include <string>

#include "platform/events.h"
#include "platform/types.h"

namespace mojo {
class Window;
}

namespace marrow_test {

class QueuedInput {
 public:
  explicit QueuedInput(mojo::Window& window);

  // --- mouse (window pixels) ------------------------------------------------------------
  void Move(int x, int y);
  void Press(int x, int y, int button = mojo::MouseButton::Left);
  void Release(int x, int y, int button = mojo::MouseButton::Left);
  // Move, press and release at one point.
  void Click(int x, int y, int button = mojo::MouseButton::Left);
  void Wheel(int dx, int dy);

  // --- keys: the platform's key codes and modifier bits ----------------------------------
  void KeyDown(int key, int modifiers = 0);
  void KeyUp(int key, int modifiers = 0);
  // Down and up with the modifier bits held (no separate modifier key events).
  void Tap(int key, int modifiers = 0);
  // One text event per character (one byte each, sent as UTF-8).
  void Type(const std::string& text);

  // One turn of the loop: every event queued so far, then a frame if one was asked for.
  void Turn();

 private:
  mojo::Window& window_;
  mojo::Vec2i pointer_;
};

}  // namespace marrow_test
