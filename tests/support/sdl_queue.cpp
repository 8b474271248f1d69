#include "support/sdl_queue.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "support/app.h"

namespace marrow_test {

namespace {

Uint8 SdlButton(int button) {
  switch (button) {
    case mojo::MouseButton::Right: return SDL_BUTTON_RIGHT;
    case mojo::MouseButton::Middle: return SDL_BUTTON_MIDDLE;
    default: return SDL_BUTTON_LEFT;
  }
}

Uint32 ButtonMask(int button) { return SDL_BUTTON(SdlButton(button)); }

}  // namespace

SdlQueue::SdlQueue(mojo::Window& window) : window_(window) {
  TestApp();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  mojo::Mouse.Reset();
  mojo::Keyboard.Reset();
}

int SdlQueue::Waiting() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlQueue::Push(void* p) {
  auto* e = static_cast<SDL_Event*>(p);
  e->common.timestamp = SDL_GetTicks();
  if (SDL_PushEvent(e) != 1) ADD_FAILURE() << "SDL refused an event: " << SDL_GetError();
}

void SdlQueue::Move(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window_.WindowID();
  e.motion.state = buttons_;
  e.motion.x = x, e.motion.y = y;
  e.motion.xrel = x - pointer_.x, e.motion.yrel = y - pointer_.y;
  pointer_ = {x, y};
  Push(&e);
}

void SdlQueue::Press(int x, int y, int button) {
  if (pointer_ != mojo::Vec2i(x, y)) Move(x, y);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = window_.WindowID();
  e.button.button = SdlButton(button);
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x, e.button.y = y;
  buttons_ |= ButtonMask(button);
  Push(&e);
}

void SdlQueue::Release(int x, int y, int button) {
  if (pointer_ != mojo::Vec2i(x, y)) Move(x, y);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.windowID = window_.WindowID();
  e.button.button = SdlButton(button);
  e.button.state = SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x, e.button.y = y;
  buttons_ &= ~ButtonMask(button);
  Push(&e);
}

void SdlQueue::Click(int x, int y, int button) {
  Press(x, y, button);
  Release(x, y, button);
}

void SdlQueue::Wheel(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window_.WindowID();
  e.wheel.x = dx, e.wheel.y = dy;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(&e);
}

void SdlQueue::Key(bool down, int key, int modifiers) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window_.WindowID();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // The platform numbers keys below 128 by their code, the others by 128 + scancode.
  if (key < 128) {
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  } else {
    e.key.keysym.scancode = SDL_Scancode(key - 128);
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(e.key.keysym.scancode);
  }
  e.key.keysym.mod = Uint16(modifiers);
  Push(&e);
}

void SdlQueue::KeyDown(int key, int modifiers) { Key(true, key, modifiers); }
void SdlQueue::KeyUp(int key, int modifiers) { Key(false, key, modifiers); }

void SdlQueue::Tap(int key, int modifiers) {
  KeyDown(key, modifiers);
  KeyUp(key, modifiers);
}

void SdlQueue::Type(const std::string& latin1) {
  for (char ch : latin1) Text(std::string(1, ch));
}

void SdlQueue::Text(const std::string& latin1) {
  const std::string utf8 = mojo::Latin1ToUtf8(latin1);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window_.WindowID();
  std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
  Push(&e);
}

void SdlQueue::Turn() { TestApp().Step(0); }

void SdlQueue::LeaveWindow() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window_.WindowID();
  e.window.event = SDL_WINDOWEVENT_LEAVE;
  Push(&e);
}

void SdlQueue::FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window_.WindowID();
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(&e);
}

}  // namespace marrow_test
