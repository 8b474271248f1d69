// Input as the system hands it over: events pushed into SDL's own queue (through
// platform/inputqueue.h) for the run loop (AppInstance::Step) to take. Several may wait for
// one turn, as a fast hand gives them: the loop dispatches every waiting event, then draws
// one frame.
#pragma once
#include <string>

#include "platform/events.h"
#include "platform/types.h"

namespace mojo {
class Window;
}

namespace marrow_test {

class SdlQueue {
 public:
  // Resets the mouse and keyboard devices and empties SDL's queue of input left waiting.
  explicit SdlQueue(mojo::Window& window);

  // Window pixels.
  void Move(int x, int y);
  void Press(int x, int y, int button = mojo::MouseButton::Left);
  void Release(int x, int y, int button = mojo::MouseButton::Left);
  // A wheel step; SDL gives no position, the loop takes the pointer's last one.
  // Move, press and release at one point.
  void Click(int x, int y, int button = mojo::MouseButton::Left);
  void Wheel(int dx, int dy);
  // Platform key codes (platform/keyboard.h); the modifier bits as the system reports them.
  void KeyDown(int key, int modifiers = 0);
  void KeyUp(int key, int modifiers = 0);
  // Down and up with the modifier bits held (no separate modifier key events).
  void Tap(int key, int modifiers = 0);
  // One text event for the whole string; Type sends one per character, as typing does.
  void Text(const std::string& latin1);
  void Type(const std::string& latin1);
  // The pointer leaves the window; the window loses the keyboard.
  void LeaveWindow();
  void FocusLost();

  // One turn of the loop: every event waiting, then a frame if one was asked for.
  void Turn();

  // Events pushed and not yet taken by the loop.
  static int Waiting();

 private:
  mojo::Window& window_;
  mojo::Vec2i pointer_;
  unsigned buttons_ = 0;
};

}  // namespace marrow_test
