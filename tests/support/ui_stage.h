// The widget test stage: a hidden window with an app view filling it and one page without
// margins at (0, 0), so page and window coordinates agree. Everything goes through the
// application's event dispatch (UiDriver); the widget a mouse or key call names is where
// the test expects the event to land, and the call fails the test when it goes elsewhere.
#pragma once
#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/image.h"
#include "platform/window.h"
#include "support/app.h"
#include "support/ui_driver.h"
#include "zindle/core/control.h"
#include "zindle/core/pageview.h"
#include "zindle/core/views.h"

namespace marrow_test {

struct UiStage {
  explicit UiStage(int w = 400, int h = 300);
  ~UiStage();
  // Adds the control to the page at (x, y, w, h) in pixel layout and lays the page out again.
  template <typename T>
  std::shared_ptr<T> Put(std::shared_ptr<T> control, int x, int y, int w, int h) {
    PutControl(control, x, y, w, h);
    return control;
  }
  void Layout() { page->LayoutControls(); }
  // Clears the render-request count after the set-up.
  void ResetCounts() { mojo::AppInstance::ResetRenderRequests(); }
  int Renders() const { return mojo::AppInstance::RenderRequests(); }

  // --- events for one widget (page pixels) ----------------------------------------------
  // A press holds the button until a release; while the left one is held the page gives
  // every event to the widget pressed, so that is the one to name, wherever the pointer is.
  // A wheel turns at the pointer, so the pointer moves to (x, y) first; a leave takes the
  // pointer out of the window. Naming the page itself expects nothing of where the event
  // goes.
  void Mouse(mojo::View& v, int type, int x, int y, int button = mojo::MouseButton::Left,
             mojo::Vec2i wheel = {});
  void Move(mojo::View& v, int x, int y) { Mouse(v, mojo::EventType::MouseMove, x, y); }
  void Press(mojo::View& v, int x, int y, int button = mojo::MouseButton::Left) {
    Mouse(v, mojo::EventType::MouseDown, x, y, button);
  }
  void Release(mojo::View& v, int x, int y, int button = mojo::MouseButton::Left) {
    Mouse(v, mojo::EventType::MouseUp, x, y, button);
  }
  // Keys go to the page as the key view, which hands them to its focused text control,
  // else the control under the pointer, else the focused one: the widget must be that one.
  void Key(mojo::View& v, int type, int key, int modifiers = 0, const std::string& text = {});
  // Keys reach a widget the pointer is not on once it has the page's focus.
  void Focus(zindle::UXControl& w) { page->Focus(&w); }

  mojo::AppInstance& app = TestApp();
  mojo::Window window;
  zindle::UXAppView view;
  std::shared_ptr<zindle::UXPageView> page = std::make_shared<zindle::UXPageView>("Test");
  UiDriver ui{window};
  // An off-screen target whose batch the drawing tests read.
  std::shared_ptr<mojo::Image> target;
  mojo::Canvas canvas{target};

 private:
  void PutControl(const std::shared_ptr<zindle::UXControl>& control, int x, int y, int w, int h);
};

}  // namespace marrow_test
