/*
 * Runs a program at both paces and can check that no event is left waiting.
 */
#include "support/ui_stage_paced.h"

#include <gtest/gtest.h>

namespace marrow_test {

void Paced::Frame() {
  // The request comes first, so the turn finds it pending.
  s.app.RequestRender();
  q.Turn();
}

void Paced::Done() {
  Frame();
  EXPECT_EQ(SdlQueue::Waiting(), 0);
}

void AtBothPaces(const std::function<void(bool framed)>& program) {
  for (const bool framed : {true, false}) {
    SCOPED_TRACE(framed ? "a frame after each event" : "every event in one turn");
    program(framed);
  }
}

}  // namespace marrow_test
