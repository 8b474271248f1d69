// The widget tests' page: a UiStage (the page at 0,0 without margins, so page and window
// coordinates agree) whose mouse and key calls go through the application's dispatch.
// The widget named in a call is where the test expects the event to land; the pointer's
// position decides where it goes.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/image.h"
#include "platform/mouse.h"
#include "support/ui_stage.h"
#include "zindle/core/pageview.h"

namespace ux_test {

struct WidgetPage {
  // Adds the widget at (x, y, w, h) of the 400 x 300 page and lays the page out.
  template <typename T>
  std::shared_ptr<T> Place(std::shared_ptr<T> w, int x, int y, int width, int height) {
    stage.Put(w, x, y, width, height);
    return w;
  }

  // Mouse events at page coordinates; a press holds the button until a release. A wheel
  // turns at the pointer, so the pointer moves to (x, y) first; a leave takes it out of
  // the window.
  void Mouse(mojo::View& v, int type, int x, int y, int button = mojo::MouseButton::Left, mojo::Vec2i wheel = {}) {
    auto& ui = stage.ui;
    const bool wasHot = page.HotControl == &v;
    switch (type) {
      case mojo::EventType::MouseDown: ui.Press(x, y, button); break;
      case mojo::EventType::MouseUp: ui.Release(x, y, button); break;
      case mojo::EventType::MouseWheel:
        if (ui.Pointer() != mojo::Vec2i(x, y)) ui.Move(x, y);
        ui.Wheel(wheel.x, wheel.y);
        break;
      case mojo::EventType::MouseLeave: ui.Move(-1, -1); break;
      default: ui.Move(x, y); break;
    }
    auto* c = dynamic_cast<zindle::UXControl*>(&v);
    if (c && Eligible(*c) && !wasHot && page.HotControl != c)
      ADD_FAILURE() << "mouse event " << type << " at " << x << ", " << y << " went past the widget named";
  }
  void Move(mojo::View& v, int x, int y) { Mouse(v, mojo::EventType::MouseMove, x, y); }
  void Press(mojo::View& v, int x, int y, int button = mojo::MouseButton::Left) {
    Mouse(v, mojo::EventType::MouseDown, x, y, button);
  }
  void Release(mojo::View& v, int x, int y, int button = mojo::MouseButton::Left) {
    Mouse(v, mojo::EventType::MouseUp, x, y, button);
  }
  // Keys go to the page as the key view; the page hands them to its focused text control,
  // else the control under the pointer, else the focused one, so the widget must be one.
  void Key(mojo::View& v, int type, int key, int modifiers = 0, const std::string& text = {}) {
    if (&v != &page) ExpectKeyReaches(v);
    if (stage.app.KeyView() != &page) stage.app.KeyView(&page);
    stage.app.DispatchKey(&stage.window, type, key, modifiers, text);
  }

  // Keys reach a widget the pointer is not on once it has the page's focus.
  void Focus(zindle::UXControl& w) { page.Focus(&w); }

  marrow_test::UiStage stage;
  zindle::UXPageView& page = *stage.page;
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(400, 300, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};

 private:
  static bool Eligible(const zindle::UXControl& c) { return c.Enabled() && c.Visible() && c.isActive; }
  void ExpectKeyReaches(const mojo::View& v) const {
    const bool reached = page.FocusedControl && page.FocusedControl->TextControl() ? page.FocusedControl == &v
                         : page.HotControl                                      ? page.HotControl == &v
                                                                                : page.FocusedControl == &v;
    if (!reached) ADD_FAILURE() << "a key for a widget neither under the pointer nor focused";
  }
};

}  // namespace ux_test
