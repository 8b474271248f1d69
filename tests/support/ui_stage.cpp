#include "support/ui_stage.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace marrow_test {

UiStage::UiStage(int w, int h) : window("stage", w, h, mojo::WindowFlags::Hidden) {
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

void UiStage::Put(const std::shared_ptr<zindle::UXControl>& control, int x, int y, int w, int h) {
  control->SetPixelLayout(x, y, w, h);
  page->AddControl(control);
  Layout();
}

}  // namespace marrow_test
