// A widget test stage: a hidden window with an app view filling it and one page without
// margins, driven through the application's event dispatch (UiDriver).
#pragma once
#include <memory>

#include "platform/app.h"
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
  // Adds the control to the page in pixel layout and lays the page out again.
  void Put(const std::shared_ptr<zindle::UXControl>& control, int x, int y, int w, int h);
  void Layout() { page->LayoutControls(); }
  // Clears the render-request count after the set-up.
  void ResetCounts() { mojo::AppInstance::ResetRenderRequests(); }
  int Renders() const { return mojo::AppInstance::RenderRequests(); }

  mojo::AppInstance& app = TestApp();
  mojo::Window window;
  zindle::UXAppView view;
  std::shared_ptr<zindle::UXPageView> page = std::make_shared<zindle::UXPageView>("Test");
  UiDriver ui{window};
};

}  // namespace marrow_test
