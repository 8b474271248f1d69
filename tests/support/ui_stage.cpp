#include "support/ui_stage.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace marrow_test {

namespace {
bool TakesEvents(const zindle::UXControl& c) { return c.Enabled() && c.Visible() && c.isActive; }
}  // namespace

UiStage::UiStage(int w, int h)
    : window("stage", w, h, mojo::WindowFlags::Hidden),
      target(std::make_shared<mojo::Image>(w, h, mojo::TextureFlags::Dynamic)) {
  window.AddChildView(&view);
  window.LayoutTree();  // the app view fills the window
  view.AddUIPage(page);
  view.CheckSize(view.Width(), view.Height());
  // A first move inside the window: the platform's enter goes to the app view now, not
  // into the first scripted event.
  ui.Move(1, 1);
  ResetCounts();
}

UiStage::~UiStage() {
  window.RemoveChildView(&view);
  mojo::Mouse.Reset();
  mojo::Keyboard.Reset();
  if (app.KeyView() == page.get()) app.KeyView(nullptr);
}

void UiStage::PutControl(const std::shared_ptr<zindle::UXControl>& control, int x, int y, int w, int h) {
  control->SetPixelLayout(x, y, w, h);
  page->AddControl(control);
  Layout();
}

void UiStage::Mouse(mojo::View& v, int type, int x, int y, int button, mojo::Vec2i wheel) {
  const bool wasHot = page->HotControl == &v;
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
  // The page gives an event to the control under the pointer, or to the one it leaves.
  auto* c = dynamic_cast<zindle::UXControl*>(&v);
  if (c && TakesEvents(*c) && !wasHot && page->HotControl != c)
    ADD_FAILURE() << "mouse event " << type << " at " << x << ", " << y << " went past the widget named";
}

void UiStage::Key(mojo::View& v, int type, int key, int modifiers, const std::string& text) {
  if (&v != page.get()) {
    const zindle::UXControl* focused = page->FocusedControl;
    const bool reached = focused && focused->TextControl() ? focused == &v
                         : page->HotControl                ? page->HotControl == &v
                                                           : focused == &v;
    if (!reached) ADD_FAILURE() << "a key for a widget neither under the pointer nor focused";
  }
  if (app.KeyView() != page.get()) app.KeyView(page.get());
  app.DispatchKey(&window, type, key, modifiers, text);
}

}  // namespace marrow_test
