/*
 * Fills in raw SDL events by hand, each stamped with the window's id, and pushes them into SDL's
 * queue, where they wait until Turn steps the app once. They queue up in the order of the calls,
 * so a script may push a whole click or a string before one Turn. An event SDL does not accept is
 * reported as a test failure, and the script goes on.
 */
#include "support/queued_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/strings.h"
#include "platform/window.h"
#include "support/app.h"

namespace marrow_test {

namespace {

void Push(SDL_Event& e) {
  // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error, so both refusals are reported.
  if (SDL_PushEvent(&e) != 1) ADD_FAILURE() << "SDL refused an event: " << SDL_GetError();
}

Uint8 SdlButton(int button) {
  switch (button) {
    case mojo::MouseButton::Middle: return SDL_BUTTON_MIDDLE;
    case mojo::MouseButton::Right: return SDL_BUTTON_RIGHT;
    // Any other button number counts as the left one.
    default: return SDL_BUTTON_LEFT;
  }
}

}  // namespace

QueuedInput::QueuedInput(mojo::Window& window) : window_(window) { TestApp(); }

void QueuedInput::Move(int x, int y) {
  pointer_ = {x, y};
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window_.WindowID();
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void QueuedInput::Press(int x, int y, int button) {
  pointer_ = {x, y};
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = window_.WindowID();
  e.button.button = SdlButton(button);
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void QueuedInput::Release(int x, int y, int button) {
  pointer_ = {x, y};
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.windowID = window_.WindowID();
  e.button.button = SdlButton(button);
  e.button.state = SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void QueuedInput::Click(int x, int y, int button) {
  Move(x, y);
  Press(x, y, button);
  Release(x, y, button);
}

void QueuedInput::Wheel(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window_.WindowID();
  e.wheel.x = dx;
  e.wheel.y = dy;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(e);
}

namespace {
// The platform numbers keys below 128 by their character and the others 128 + scancode.
void Key(mojo::Window& window, Uint32 type, int key, int modifiers) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = window.WindowID();
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  // Below 128 the key is itself the SDL keycode, and the scancode is looked up from it in the
  // current layout. From 128 on the scancode comes first: 207 gives scancode 79, the right arrow,
  // and the keycode is made from that.
  if (key < 128) {
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  } else {
    const int scancode = key - 128;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
  }
  e.key.keysym.mod = Uint16(modifiers);
  Push(e);
}
}  // namespace

void QueuedInput::KeyDown(int key, int modifiers) { Key(window_, SDL_KEYDOWN, key, modifiers); }
void QueuedInput::KeyUp(int key, int modifiers) { Key(window_, SDL_KEYUP, key, modifiers); }

void QueuedInput::Tap(int key, int modifiers) {
  KeyDown(key, modifiers);
  KeyUp(key, modifiers);
}

void QueuedInput::Type(const std::string& text) {
  for (char ch : text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_.WindowID();
    // A byte from 128 up becomes two bytes in UTF-8: 0xE9 is sent as C3 A9.
    const std::string utf8 = mojo::Latin1ToUtf8(std::string(1, ch));
    SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
    Push(e);
  }
}

void QueuedInput::Turn() { TestApp().Step(0); }

}  // namespace marrow_test
