// A page without a window for widget tests: widgets are placed in pixel layout, fed mouse
// and key events straight through their hooks, and draw onto a canvas whose batch the
// tests read.
#pragma once
#include <memory>

#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/image.h"
#include "platform/mouse.h"
#include "zindle/core/pageview.h"

namespace ux_test {

struct WidgetPage {
  WidgetPage() { mojo::Mouse.Reset(); }
  ~WidgetPage() { mojo::Mouse.Reset(); }

  // Adds the widget at (x, y, w, h) of a 400 x 300 page and lays the page out.
  template <typename T>
  std::shared_ptr<T> Place(std::shared_ptr<T> w, int x, int y, int width, int height) {
    w->SetPixelLayout(x, y, width, height);
    page.Frame(mojo::Recti(0, 0, 400, 300));
    page.AddControl(w);
    page.OnRecalcLayout(0, 0, 400, 300);
    return w;
  }

  // Mouse events at page coordinates; a press holds the left button until a release.
  static void Mouse(mojo::View& v, int type, int x, int y, int button = mojo::MouseButton::Left,
                    mojo::Vec2i wheel = {}) {
    if (type == mojo::EventType::MouseDown) mojo::Mouse.SetButtonDown(button, true);
    if (type == mojo::EventType::MouseUp) mojo::Mouse.SetButtonDown(button, false);
    mojo::MouseEvent e(type, &v, mojo::Vec2i(x, y), button, wheel);
    v.OnMouseEvent(e);
  }
  static void Move(mojo::View& v, int x, int y) { Mouse(v, mojo::EventType::MouseMove, x, y); }
  static void Press(mojo::View& v, int x, int y, int button = mojo::MouseButton::Left) {
    Mouse(v, mojo::EventType::MouseDown, x, y, button);
  }
  static void Release(mojo::View& v, int x, int y, int button = mojo::MouseButton::Left) {
    Mouse(v, mojo::EventType::MouseUp, x, y, button);
  }
  static void Key(mojo::View& v, int type, int key, int modifiers = 0, const std::string& text = {}) {
    mojo::KeyEvent e(type, &v, key, modifiers, text);
    v.OnKeyEvent(e);
  }

  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(400, 300, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  zindle::UXPageView page;
};

}  // namespace ux_test
