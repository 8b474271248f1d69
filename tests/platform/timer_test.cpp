#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/timer.h"

using namespace mojo;

TEST(Timer, FiresInCreationOrderAndCatchesUpOneStepPerTurn) {
  ScopedManualClock clock(1000);
  std::string log;
  Timer a(100, [&] { log += 'a'; });  // every 10 ms
  Timer b(100, [&] { log += 'b'; });
  EXPECT_EQ(TimerQueue::Get().NextDeadline(), 1000 + 10000);
  EXPECT_EQ(TimerQueue::Get().FireDue(), 0);
  clock->Advance(35000);  // three and a half periods late
  EXPECT_EQ(TimerQueue::Get().FireDue(), 2);
  EXPECT_EQ(log, "ab");
  TimerQueue::Get().FireDue();
  TimerQueue::Get().FireDue();
  EXPECT_EQ(log, "ababab");
  EXPECT_EQ(TimerQueue::Get().FireDue(), 0);  // caught up
  EXPECT_EQ(TimerQueue::Get().NextDeadline(), 1000 + 40000);
}

TEST(Timer, CancelledAndDestroyedTimersLeaveTheQueue) {
  ScopedManualClock clock;
  int fired = 0;
  {
    Timer t(1000, [&] { ++fired; });
    t.Cancel();
    clock->Advance(5000);
    EXPECT_EQ(TimerQueue::Get().FireDue(), 0);
  }
  EXPECT_EQ(TimerQueue::Get().NextDeadline(), -1);
  EXPECT_EQ(fired, 0);
}
