/*
 * Builds SDL events by hand and puts them in SDL's queue, so the event loop meets them like input
 * from real devices. Each push function fills a zeroed event with the window's id and hands it to
 * one shared helper, which stamps the time and reports whether it was queued.
 */
#include "platform/inputqueue.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/events.h"
#include "platform/strings.h"
#include "platform/window.h"

namespace mojo::InputQueue {

namespace {

// Any value other than right or middle counts as left.
Uint8 SdlButton(int button) {
  switch (button) {
    case MouseButton::Right: return SDL_BUTTON_RIGHT;
    case MouseButton::Middle: return SDL_BUTTON_MIDDLE;
    default: return SDL_BUTTON_LEFT;
  }
}

bool Push(SDL_Event& e) {
  e.common.timestamp = SDL_GetTicks();
  // SDL gives 1 when the event was queued, 0 when an event filter dropped it and a negative value
  // on error, so only 1 is success.
  return SDL_PushEvent(&e) == 1;
}

bool PushWindowEvent(const Window& window, Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window.WindowID();
  e.window.event = kind;
  return Push(e);
}

}  // namespace

// SDL's bit is 1 << (number - 1): left 1, middle 2, right 4. PushMove passes its held mask through
// unchanged, so build it from these.
unsigned ButtonMask(int button) { return SDL_BUTTON(SdlButton(button)); }

bool PushMove(const Window& window, int x, int y, int dx, int dy, unsigned held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window.WindowID();
  e.motion.state = held;
  e.motion.x = x, e.motion.y = y;
  e.motion.xrel = dx, e.motion.yrel = dy;
  return Push(e);
}

bool PushButton(const Window& window, int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window.WindowID();
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x, e.button.y = y;
  return Push(e);
}

bool PushWheel(const Window& window, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window.WindowID();
  e.wheel.x = dx, e.wheel.y = dy;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return Push(e);
}

bool PushKey(const Window& window, bool down, int key, int modifiers) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window.WindowID();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  if (key < 128) {
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  } else {
    // Reverses KeyCodeFromSdl: key 207 becomes scancode 79, whose keycode carries SDL's scancode
    // mask and so maps back to 128 + 79.
    e.key.keysym.scancode = SDL_Scancode(key - 128);
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(e.key.keysym.scancode);
  }
  e.key.keysym.mod = Uint16(modifiers);
  return Push(e);
}

bool PushText(const Window& window, const std::string& latin1) {
  const std::string utf8 = Latin1ToUtf8(latin1);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window.WindowID();
  // Copies at most one byte less than the buffer, and the zeroed event supplies the terminator.
  // Longer text is cut; accented letters take two bytes each.
  std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
  return Push(e);
}

bool PushPointerLeft(const Window& window) { return PushWindowEvent(window, SDL_WINDOWEVENT_LEAVE); }
bool PushFocusLost(const Window& window) { return PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST); }

// The range covers key, text and mouse events. Window events have lower type numbers, so a pushed
// leave or focus loss stays queued.
void FlushInput() { SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL); }

int Waiting() {
  SDL_PumpEvents();
  // With no buffer, peeking only counts and removes nothing; events of every type are included.
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

std::string LastError() { return SDL_GetError(); }

}  // namespace mojo::InputQueue
