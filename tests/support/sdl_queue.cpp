/*
 * Scripts mouse and keyboard input through mojo::InputQueue, remembering the pointer's last place
 * and the held buttons so that each move carries its distance and button state. Pushed events wait
 * until Turn steps the app. A refused push becomes a test failure without stopping the script.
 */
#include "support/sdl_queue.h"

#include <gtest/gtest.h>

#include "platform/inputqueue.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "support/app.h"

namespace marrow_test {

namespace Q = mojo::InputQueue;

namespace {
void Check(bool pushed) {
  if (!pushed) ADD_FAILURE() << "SDL refused an event: " << Q::LastError();
}
}  // namespace

SdlQueue::SdlQueue(mojo::Window& window) : window_(window) {
  TestApp();
  Q::FlushInput();
  mojo::Mouse.Reset();
  mojo::Keyboard.Reset();
}

int SdlQueue::Waiting() { return Q::Waiting(); }

void SdlQueue::Move(int x, int y) {
  // The distance is measured from the old place, so pointer_ changes only after the push: (10, 10)
  // to (15, 8) sends 5, -2.
  Check(Q::PushMove(window_, x, y, x - pointer_.x, y - pointer_.y, buttons_));
  pointer_ = {x, y};
}

void SdlQueue::Press(int x, int y, int button) {
  // The move goes out before the button joins the mask, so it does not report that button as held.
  if (pointer_ != mojo::Vec2i(x, y)) Move(x, y);
  buttons_ |= Q::ButtonMask(button);
  Check(Q::PushButton(window_, button, true, x, y));
}

void SdlQueue::Release(int x, int y, int button) {
  // Here the move still reports the button as held, like the last step of a drag.
  if (pointer_ != mojo::Vec2i(x, y)) Move(x, y);
  buttons_ &= ~Q::ButtonMask(button);
  Check(Q::PushButton(window_, button, false, x, y));
}

void SdlQueue::Click(int x, int y, int button) {
  Press(x, y, button);
  Release(x, y, button);
}

void SdlQueue::Wheel(int dx, int dy) { Check(Q::PushWheel(window_, dx, dy)); }

void SdlQueue::KeyDown(int key, int modifiers) { Check(Q::PushKey(window_, true, key, modifiers)); }
void SdlQueue::KeyUp(int key, int modifiers) { Check(Q::PushKey(window_, false, key, modifiers)); }

void SdlQueue::Tap(int key, int modifiers) {
  KeyDown(key, modifiers);
  KeyUp(key, modifiers);
}

void SdlQueue::Text(const std::string& latin1) { Check(Q::PushText(window_, latin1)); }

void SdlQueue::Type(const std::string& latin1) {
  for (char ch : latin1) Text(std::string(1, ch));
}

void SdlQueue::Turn() { TestApp().Step(0); }

void SdlQueue::LeaveWindow() { Check(Q::PushPointerLeft(window_)); }
void SdlQueue::FocusLost() { Check(Q::PushFocusLost(window_)); }

}  // namespace marrow_test
