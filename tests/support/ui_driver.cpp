/*
 * Turns scripted gestures into single events for one window. Mouse calls share a helper that
 * records the position, which a later wheel step reuses. Key calls store nothing here; a tap works
 * out each event's modifier mask itself.
 */
#include "support/ui_driver.h"

#include <array>
#include <utility>

#include "platform/app.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "support/app.h"

namespace marrow_test {

namespace {
// Modifier bits and the key that holds each of them.
constexpr std::array<std::pair<int, int>, 4> kModifierKeys{{
    {mojo::Modifier::Shift, mojo::Key::LeftShift},
    {mojo::Modifier::Control, mojo::Key::LeftControl},
    {mojo::Modifier::Alt, mojo::Key::LeftAlt},
    {mojo::Modifier::Gui, mojo::Key::LeftGui},
}};
}  // namespace

UiDriver::UiDriver(mojo::Window& window) : window_(window) {
  TestApp();
  mojo::Mouse.Reset();
  mojo::Keyboard.Reset();
}

void UiDriver::Mouse(int type, int x, int y, int button, mojo::Vec2i wheel) {
  pointer_ = {x, y};
  TestApp().DispatchMouse(&window_, type, pointer_, button, wheel);
}

void UiDriver::Move(int x, int y) { Mouse(mojo::EventType::MouseMove, x, y, 0); }
void UiDriver::Press(int x, int y, int button) { Mouse(mojo::EventType::MouseDown, x, y, button); }
void UiDriver::Release(int x, int y, int button) { Mouse(mojo::EventType::MouseUp, x, y, button); }

void UiDriver::Click(int x, int y, int button) {
  Move(x, y);
  Press(x, y, button);
  Release(x, y, button);
}

void UiDriver::Drag(int x0, int y0, int x1, int y1, int steps) {
  Move(x0, y0);
  Press(x0, y0);
  // With no steps the loop would not run, and the release would come without a move to the end.
  if (steps < 1) steps = 1;
  // Multiplying before dividing makes the last step land exactly on the end: 0 to 10 in 3 steps
  // gives 3, 6, 10.
  for (int i = 1; i <= steps; ++i) Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  Release(x1, y1);
}

void UiDriver::Wheel(int dx, int dy) {
  Mouse(mojo::EventType::MouseWheel, pointer_.x, pointer_.y, 0, {dx, dy});
}

void UiDriver::KeyDown(int key, int modifiers) {
  TestApp().DispatchKey(&window_, mojo::EventType::KeyDown, key, modifiers);
}

void UiDriver::KeyUp(int key, int modifiers) {
  TestApp().DispatchKey(&window_, mojo::EventType::KeyUp, key, modifiers);
}

void UiDriver::Tap(int key, int modifiers) {
  int held = 0;
  for (auto [bits, modKey] : kModifierKeys)
    if (modifiers & bits) {
      // Each key carries the bits held so far and its own: LeftShift with Shift, then LeftControl
      // with Shift and Control.
      held |= modifiers & bits;
      KeyDown(modKey, held);
    }
  KeyDown(key, modifiers);
  KeyUp(key, modifiers);
  for (auto it = kModifierKeys.rbegin(); it != kModifierKeys.rend(); ++it)
    if (modifiers & it->first) {
      // Cleared first, so a release no longer carries its own bit.
      held &= ~it->first;
      KeyUp(it->second, held);
    }
}

void UiDriver::Type(const std::string& text) {
  // Going through unsigned char keeps bytes above 127 positive: 0xC3 is sent as 195.
  for (char ch : text)
    TestApp().DispatchKey(&window_, mojo::EventType::KeyChar, int(static_cast<unsigned char>(ch)),
                          mojo::Keyboard.Modifiers(), std::string(1, ch));
}

}  // namespace marrow_test
