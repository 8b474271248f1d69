#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/timer.h"

using namespace mojo;

// Late timers run every missed period in the one turn, earliest first, creation order on a tie.
TEST(Timer, CatchesUpEveryMissedPeriodInTimeOrder) {
  ScopedManualClock clock(1000);
  std::string log;
  Timer a(100, [&] { log += 'a'; });  // due at 11, 21, 31, 41, 51 ms
  Timer b(40, [&] { log += 'b'; });   // due at 26, 51 ms
  EXPECT_EQ(TimerQueue::Get().NextDeadline(), 1000 + 10000);
  EXPECT_EQ(TimerQueue::Get().FireDue(), 0);
  clock->Advance(50000);
  EXPECT_EQ(TimerQueue::Get().FireDue(), 7);
  EXPECT_EQ(log, "aabaaab");
  EXPECT_EQ(TimerQueue::Get().FireDue(), 0);  // caught up
  EXPECT_EQ(TimerQueue::Get().NextDeadline(), 1000 + 60000);
}

// Turns of 50 ms: a 60 Hz timer fires three times a turn and keeps 60 a second.
TEST(Timer, SlowTurnsKeepTheRate) {
  ScopedManualClock clock;
  int fired = 0;
  Timer t(60, [&] { ++fired; });
  std::vector<int> perTurn;
  for (int turn = 0; turn < 20; ++turn) {
    clock->Advance(50000);
    const int before = fired;
    TimerQueue::Get().FireDue();
    perTurn.push_back(fired - before);
  }
  EXPECT_EQ(perTurn[0], 2);  // the first tick is one period after creation
  for (size_t i = 1; i < perTurn.size(); ++i) EXPECT_EQ(perTurn[i], 3) << "turn " << i;
  EXPECT_EQ(fired, 59);  // ticks at 1/60 s .. 59/60 s; the 60th falls due at 1.00002 s
}

// How many times a timer fires in the turn after a stall; beyond a quarter second the
// backlog is dropped and the timer keeps its phase.
TEST(Timer, BacklogIsBoundedAndKeepsThePhase) {
  struct Case {
    double hz;
    int64_t late;
    int fires;
  };
  const Case cases[] = {
      {60, 10000000, 15},   // a 10 s pause: 250 ms worth, not 600 ticks
      {500, 10000000, 125},
      {1, 3000000, 1},      // a period longer than the bound still fires once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.late << " us");
    ScopedManualClock clock;
    int fired = 0;
    Timer t(c.hz, [&] { ++fired; });
    const int64_t period = TimerQueue::Get().NextDeadline();
    clock->Advance(c.late);
    TimerQueue::Get().FireDue();
    EXPECT_EQ(fired, c.fires);
    const int64_t next = TimerQueue::Get().NextDeadline();
    EXPECT_GT(next, clock->Micros());
    EXPECT_LE(next, clock->Micros() + period);
    EXPECT_EQ(next % period, 0);  // still on the grid of its start
  }
}

// Callbacks change the queue in the middle of a catch-up: what is cancelled or destroyed
// fires no more, what is created waits for its own first period.
TEST(Timer, CallbacksMayCancelDestroyAndCreateTimersDuringACatchUp) {
  ScopedManualClock clock;
  std::string log;
  std::unique_ptr<Timer> victim, born;
  int kills = 0;
  Timer self(100, [&] { log += 's'; });
  Timer killer(100, [&] {
    log += 'k';
    if (++kills == 3) {
      self.Cancel();
      victim.reset();
      born = std::make_unique<Timer>(100, [&] { log += 'n'; });
    }
  });
  victim = std::make_unique<Timer>(100, [&] { log += 'v'; });
  clock->Advance(50000);  // five periods of each
  TimerQueue::Get().FireDue();
  EXPECT_EQ(log, "skvskvskkk");
  EXPECT_EQ(TimerQueue::Get().Count(), 2u);  // killer and born
  EXPECT_EQ(TimerQueue::Get().NextDeadline(), 50000 + 10000);
  log.clear();
  clock->Advance(10000);
  TimerQueue::Get().FireDue();
  EXPECT_EQ(log, "kn");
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
