// A program's input on the widget stage at one of two paces, through the run loop (events in
// SDL's queue): a frame after each event, or every event in one loop turn, as a fast hand
// gives them. AtBothPaces runs a program at each in turn.
#pragma once
#include <functional>
#include <string>

#include "support/sdl_queue.h"
#include "support/ui_stage.h"

namespace marrow_test {

// Done() ends with a frame at either pace.
struct Paced {
  UiStage& s;
  SdlQueue q;
  bool framed;
  Paced(UiStage& stage, bool f) : s(stage), q(stage.window), framed(f) {}
  void Frame();
  void Then() {
    if (framed) Frame();
  }
  void Move(int x, int y) { q.Move(x, y), Then(); }
  void Press(int x, int y) { q.Press(x, y), Then(); }
  void Release(int x, int y) { q.Release(x, y), Then(); }
  void Click(int x, int y) { Move(x, y), Press(x, y), Release(x, y); }
  // To the start, press, one move to the end, release there.
  void Drag(int x0, int y0, int x1, int y1) { Move(x0, y0), Press(x0, y0), Move(x1, y1), Release(x1, y1); }
  void Tap(int key) { q.KeyDown(key), Then(), q.KeyUp(key), Then(); }
  void Type(char c) { q.KeyDown(c), q.Text(std::string(1, c)), q.KeyUp(c), Then(); }
  void Done();
};

void AtBothPaces(const std::function<void(bool framed)>& program);

}  // namespace marrow_test
