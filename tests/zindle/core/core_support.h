// The view framework's test stage: a hidden window with an app view filling it and one
// page without margins, driven through the application's event dispatch; and a control
// that records the hooks it is given.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/window.h"
#include "support/app.h"
#include "support/ui_driver.h"
#include "zindle/core/control.h"
#include "zindle/core/pageview.h"
#include "zindle/core/views.h"

// Records the hooks and callbacks it sees.
struct Probe : zindle::UXControl {
  Probe();
  std::vector<std::string> hooks;
  int clicks = 0, hoverChanges = 0, resizes = 0;
  std::vector<int> keys;  // key codes given to OnKeyEvent

  void OnMouseDown(mojo::MouseEvent&) override { hooks.push_back("down"); }
  void OnMouseUp() override { hooks.push_back("up"); }
  void OnMouseMove() override { hooks.push_back("move"); }
  void OnMouseEnter() override { hooks.push_back("enter"); }
  void OnMouseLeave() override { hooks.push_back("leave"); }
  void OnMouseWheel() override { hooks.push_back("wheel"); }
  void OnMouseWheelX() override { hooks.push_back("wheelx"); }
  void OnResize() override { ++resizes; }
  void OnKeyEvent(mojo::KeyEvent& e) override { keys.push_back(e.Key()); }
  std::string Hooks() const;  // space-separated
};

std::shared_ptr<Probe> MakeProbe(int x, int y, int w, int h);

struct Stage {
  explicit Stage(int w = 400, int h = 300);
  ~Stage();
  // Adds a probe in pixel layout and lays the page out again.
  std::shared_ptr<Probe> Add(int x, int y, int w, int h);
  void Layout();
  // Clears the render-request count after the set-up.
  void ResetCounts() { mojo::AppInstance::ResetRenderRequests(); }
  int Renders() const { return mojo::AppInstance::RenderRequests(); }

  mojo::AppInstance& app = marrow_test::TestApp();
  mojo::Window window;
  zindle::UXAppView view;
  std::shared_ptr<zindle::UXPageView> page = std::make_shared<zindle::UXPageView>("Test");
  marrow_test::UiDriver ui{window};
};
