// The view framework's test stage (the shared widget stage) and a control that records
// the hooks it is given.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/ui_stage.h"
#include "zindle/core/control.h"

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
  bool takesKeys = false;  // as an editor, a grid or a list
  bool TakesKeys() const override { return takesKeys; }
  std::string Hooks() const;  // space-separated
};

std::shared_ptr<Probe> MakeProbe(int x, int y, int w, int h);

// The shared widget stage, with probes.
struct Stage : marrow_test::UiStage {
  using UiStage::UiStage;
  // Adds a probe in pixel layout and lays the page out again.
  std::shared_ptr<Probe> Add(int x, int y, int w, int h);
};
