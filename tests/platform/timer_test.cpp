#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
      {60, 10000000, 15},  // a 10 s pause: 250 ms worth, not 600 ticks
      {500, 10000000, 125},
      {1, 3000000, 1},  // a period longer than the bound still fires once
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

// Callbacks slower than their periods: a turn stops firing once its callbacks have taken
// the catch-up bound on the loop's clock, so turns (events, drawing) keep coming; the timer
// stays on its grid and runs as often as its cost allows.
TEST(Timer, SlowCallbacksLeaveTheLoopItsTurns) {
  struct Case {
    double hz;
    int64_t cost;
    int minFiresPerSecond;
  };
  const Case cases[] = {
      {500, 3000, 320},  // a 2 ms period costing 3 ms: about 333 a second at most
      {60, 20000, 48},   // 50 a second at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz costing " << c.cost << " us");
    ScopedManualClock clock;
    int fired = 0;
    Timer t(c.hz, [&] {
      ++fired;
      clock->Advance(c.cost);
    });
    const int64_t period = t.PeriodMicros();
    int64_t longestTurn = 0, turnStart = 0;
    int turns = 0;
    while (clock->Micros() < 3000000) {
      const int64_t deadline = TimerQueue::Get().NextDeadline();
      if (deadline > clock->Micros()) clock->Set(deadline);  // the loop's wait
      TimerQueue::Get().FireDue();
      longestTurn = std::max(longestTurn, clock->Micros() - turnStart);
      turnStart = clock->Micros();  // events and drawing here, then the next turn
      ++turns;
      ASSERT_EQ(TimerQueue::Get().NextDeadline() % period, 0) << "off the grid at turn " << turns;
      ASSERT_LT(turns, 100000);
    }
    EXPECT_LE(longestTurn, TimerQueue::CATCH_UP_MICROS + c.cost);
    EXPECT_LE(longestTurn, 100000);
    EXPECT_GE(fired, 3 * c.minFiresPerSecond);
  }
}

// Cheap callbacks never meet the bound: the game's 60 Hz tick keeps 60 a second alongside
// the synthesizer's 500, 200 and 70 Hz timers, even when each turn comes 50 ms late.
TEST(Timer, CheapCallbacksKeepEveryRate) {
  ScopedManualClock clock;
  int ticks = 0, audio = 0, song = 0, controls = 0;
  Timer tick(60, [&] { ++ticks; });
  Timer a(500, [&] { ++audio; });
  Timer s(200, [&] { ++song; });
  Timer k(70, [&] {
    ++controls;
    clock->Advance(200);  // a little cost, far below the bound
  });
  for (int turn = 0; turn < 200; ++turn) {
    clock->Advance(50000 - 200 * 3);
    TimerQueue::Get().FireDue();
  }
  const double seconds = double(clock->Micros()) / 1e6;
  EXPECT_NEAR(ticks, 60 * seconds, 2);
  EXPECT_NEAR(audio, 500 * seconds, 2);
  EXPECT_NEAR(song, 200 * seconds, 2);
  EXPECT_NEAR(controls, 70 * seconds, 2);
}

// Rates whose period does not fit in the clock's microseconds are refused like 0, negative
// and NaN; the fastest are held to the shortest period.
TEST(Timer, RefusesRatesWithoutAPeriodAndClampsTheFastest) {
  ScopedManualClock clock;
  const double refused[] = {0, -60, std::nan(""), 1e-13, 1e-300, 5e-324, -INFINITY};
  for (double hz : refused) {
    Timer t(hz, [] {});
    EXPECT_TRUE(t.Cancelled()) << hz;
    EXPECT_EQ(TimerQueue::Get().Count(), 0u) << hz;
  }
  const double fastest[] = {INFINITY, 1e7, 1e300, 1001};
  for (double hz : fastest) {
    int fired = 0;
    Timer t(hz, [&] { ++fired; });
    EXPECT_FALSE(t.Cancelled()) << hz;
    EXPECT_EQ(t.PeriodMicros(), Timer::MIN_PERIOD_MICROS) << hz;
    clock->Advance(10000);
    TimerQueue::Get().FireDue();
    EXPECT_EQ(fired, 10) << hz;
  }
  Timer slowest(1e6 / double(Timer::MAX_PERIOD_MICROS), [] {});
  EXPECT_EQ(slowest.PeriodMicros(), Timer::MAX_PERIOD_MICROS);
}
