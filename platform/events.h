// Events as the application hands them to views. Type numbers, key codes, modifier bits
// and mouse buttons follow SDL's numbering (key code = SDL keycode below 128, else
// 128 + scancode).
#pragma once
#include <string>

#include "platform/types.h"

namespace mojo {

// The events hold just pointers to these, so declaring them is enough here.
class View;
class Window;

struct EventType {
  static constexpr int KeyDown = 0;
  static constexpr int KeyRepeat = 1;
  static constexpr int KeyUp = 2;
  static constexpr int KeyChar = 3;
  static constexpr int MouseDown = 4;
  static constexpr int MouseClick = 5;
  static constexpr int MouseRightClick = 6;
  static constexpr int MouseDoubleClick = 7;
  static constexpr int MouseUp = 8;
  static constexpr int MouseMove = 9;
  static constexpr int MouseWheel = 10;
  static constexpr int MouseEnter = 11;
  static constexpr int MouseLeave = 12;
  static constexpr int WindowClose = 13;
  static constexpr int WindowMoved = 14;
  static constexpr int WindowResized = 15;
  static constexpr int WindowGainedFocus = 16;
  static constexpr int WindowLostFocus = 17;
  static constexpr int WindowMaximized = 18;
  static constexpr int WindowMinimized = 19;
  static constexpr int WindowRestored = 20;
};

// SDL's KMOD bits.
struct Modifier {
  static constexpr int None = 0;
  static constexpr int LeftShift = 1;
  static constexpr int RightShift = 2;
  static constexpr int LeftControl = 64;
  static constexpr int RightControl = 128;
  static constexpr int LeftAlt = 256;
  static constexpr int RightAlt = 512;
  static constexpr int LeftGui = 1024;
  static constexpr int RightGui = 2048;
  static constexpr int NumLock = 4096;
  static constexpr int CapsLock = 8192;
  // Masks for either side, to be tested with &, not ==. Left Shift with Caps Lock on is 1 + 8192 =
  // 8193: 8193 & Shift is 1, but 8193 == Shift is false.
  static constexpr int Shift = LeftShift | RightShift;
  static constexpr int Control = LeftControl | RightControl;
  static constexpr int Alt = LeftAlt | RightAlt;
  static constexpr int Gui = LeftGui | RightGui;
  // The same bits as Gui, 1024 | 2048 = 3072, so a test cannot tell the two names apart.
  static constexpr int Command = Gui;
};

struct MouseButton {
  static constexpr int None = 0;
  static constexpr int Left = 1;
  static constexpr int Middle = 2;
  static constexpr int Right = 3;
};

// Key codes; letters are their lower-case character codes.
namespace Key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32, Delete = 127;
constexpr int CapsLock = 185;
// F1 is scancode 58, hence 128 + 58 = 186.
constexpr int F1 = 186, F2 = 187, F3 = 188, F4 = 189, F5 = 190, F6 = 191, F7 = 192, F8 = 193, F9 = 194,
              F10 = 195, F11 = 196, F12 = 197;
// 204 is left out because it would be Delete, scancode 76, whose keycode 127 is below 128 and is
// used as it is.
constexpr int PrintScreen = 198, ScrollLock = 199, Pause = 200, Insert = 201, Home = 202, PageUp = 203,
              End = 205, PageDown = 206, Right = 207, Left = 208, Down = 209, Up = 210;
// Differs from Enter (13), so a test for Enter alone misses the keypad's key.
constexpr int KeypadEnter = 216;
constexpr int LeftControl = 352, LeftShift = 353, LeftAlt = 354, LeftGui = 355, RightControl = 356,
              RightShift = 357, RightAlt = 358, RightGui = 359;
// One past the highest code, RightGui at 359, so an array of Count entries has a place for every
// code above.
constexpr int Count = 360;
}  // namespace Key

// The base of all events: a type number, a target view it does not own, and an eaten mark. It has
// no virtual functions, so dynamic_cast cannot find the subclass and Type() has to tell it; a
// subclass object must not be deleted through an Event pointer.
class Event {
 public:
  Event(int type, mojo::View* view) : type_(type), view_(view) {}
  int Type() const { return type_; }
  // The view the event is delivered to.
  mojo::View* View() const { return view_; }
  // Changes the target alone. A MouseEvent keeps the location it had, so that must be converted
  // separately through Location(Vec2i).
  void SetView(mojo::View* v) { view_ = v; }
  bool Eaten() const { return eaten_; }
  // One way: no method clears the mark, so an event handed on to another view stays eaten.
  void Eat() { eaten_ = true; }

 private:
  int type_;
  // Written mojo::View because inside this class plain View names the method.
  mojo::View* view_;
  bool eaten_ = false;
};

class KeyEvent : public Event {
 public:
  // The text is taken by value and moved into place; events without typed text leave it empty.
  KeyEvent(int type, mojo::View* view, int key, int modifiers, std::string text = {})
      : Event(type, view), key_(key), modifiers_(modifiers), text_(std::move(text)) {}
  int Key() const { return key_; }
  int Modifiers() const { return modifiers_; }
  // The typed text of a KeyChar event, one character per byte.
  const std::string& Text() const { return text_; }

 private:
  int key_, modifiers_;
  std::string text_;
};

class MouseEvent : public Event {
 public:
  MouseEvent(int type, mojo::View* view, Vec2i location, int button = MouseButton::None, Vec2i wheel = {},
             int modifiers = 0, int clicks = 0)
      : Event(type, view),
        location_(location),
        button_(button),
        wheel_(wheel),
        modifiers_(modifiers),
        clicks_(clicks) {}
  // In the receiving view's coordinates.
  Vec2i Location() const { return location_; }
  // Stores the point as given, with no conversion; the caller works out the new view's
  // coordinates.
  void Location(Vec2i l) { location_ = l; }
  int Button() const { return button_; }
  Vec2i Wheel() const { return wheel_; }
  int Modifiers() const { return modifiers_; }
  int Clicks() const { return clicks_; }

 private:
  Vec2i location_;
  int button_;
  Vec2i wheel_;
  int modifiers_, clicks_;
};

class WindowEvent : public Event {
 public:
  // The base gets no view, so View() is nullptr unless SetView is called later.
  WindowEvent(int type, mojo::Window* window) : Event(type, nullptr), window_(window) {}
  mojo::Window* Window() const { return window_; }

 private:
  mojo::Window* window_;
};

}  // namespace mojo
