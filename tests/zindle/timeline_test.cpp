// Timelines on a hand-driven clock: curves, forward and backward runs, trigger marks,
// merging, the manager's slots and the drawn graph.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "zindle/timeline.h"

using namespace zindle;

TEST(TimelineOutput, CurvesAtChosenPoints) {
  struct Case {
    int kind;
    float pos, current, want;
  };
  const Case cases[] = {
      {TIMELINE_RAMPUP, 1.7f, 0, 1},        {TIMELINE_RAMPUP, -3, 0, 0},
      {TIMELINE_MID, 0.5f, 0, 0},           {TIMELINE_CURRENT, 0.3f, 0.42f, 0.42f},
      {TIMELINE_INOUT, 0.5f, 0, 1},         {TIMELINE_HALTIN, 0.5f, 0, 0},
      {TIMELINE_INHALT, 0.5f, 0, 1},        {99, 0.5f, 0, 0},
      {TIMELINE_RAMPDOWN, 0.25f, 0, 0.75f}, {TIMELINE_EASEIN, 0, 0, 0},
      {TIMELINE_EASEIN, 1, 0, 1},           {TIMELINE_EASEINOUT, 0.5f, 0, 1},
      {TIMELINE_JUMPUPDOWN, 0.5f, 0, 1},    {TIMELINE_FALLDOWN, 0, 0, 1},
      {TIMELINE_FALLDOWN, 1, 0, 0},         {TIMELINE_HALTOUT, 0.75f, 0, 0.5f},
      {TIMELINE_OUTHALT, 0.75f, 0, 0},      {TIMELINE_COS, 1, 0, -1},
      {TIMELINE_SIN, 0.25f, 0, 1},          {TIMELINE_MAX, 0.1f, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GetTimelineOutput(c.kind, c.pos, c.current), c.want, 1e-6)
        << "kind " << c.kind << " at " << c.pos;
}

TEST(Timeline, ForwardRunReadsTableAndFinishesOnce) {
  mojo::ScopedManualClock clock(5'000'000);  // 5000 ms
  Timeline t("fade", false, mojo::Color::Red, TIMELINE_RAMPUP, 1000);
  int started = 0, finished = 0;
  t.OnStart = [&] { ++started; };
  t.OnFinished = [&] { ++finished; };
  EXPECT_EQ(t.Update(5500), 0.0f);  // not running: nothing
  t.SetEndState(0.25f);
  t.Start();
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(t.Update(5500), t.Table[50]);
  EXPECT_NEAR(t.Progress, 0.5f, 1e-6);
  EXPECT_EQ(t.Position(), 50);
  EXPECT_FLOAT_EQ(t.Update(6000), 1.0f);
  EXPECT_FLOAT_EQ(t.Update(6001), 0.25f);
  EXPECT_FALSE(t.Running);
  EXPECT_EQ(t.Progress, -1);
  EXPECT_EQ(t.Update(6002), 0.0f);
  EXPECT_EQ(finished, 1);
}

TEST(Timeline, BackwardAndOffsetRuns) {
  mojo::ScopedManualClock clock(1'000'000);
  Timeline t("", false, {}, TIMELINE_RAMPUP, 1000);
  t.TriggerRev();
  EXPECT_FALSE(t.Forward);
  EXPECT_FLOAT_EQ(t.Update(1250), t.Table[75]);
  EXPECT_NEAR(t.Progress, 0.75f, 1e-6);
  EXPECT_EQ(t.Update(2001), 0.0f);
  EXPECT_FALSE(t.Running);

  // Offset 0.5 of 2000 ms: the run lasts 1000 ms.
  t.TriggerOffset(0.5f, 2000);
  EXPECT_EQ(t.Length(), 2000);
  EXPECT_EQ(t.EndTime, 2000u);
  EXPECT_FLOAT_EQ(t.Update(1500), t.Table[25]);

  // An offset far past the table on a 1 ms run: the position saturates.
  t.TriggerOffset(1e9f, 1);
  t.Update(1000 + 500'000'000);
  EXPECT_EQ(t.Position(), 2147483647);
}

TEST(Timeline, EndTimeExactLongAfterStart) {
  // A clock far beyond 2^24 ms: the end of an offset run must not be rounded.
  mojo::ScopedManualClock clock(int64_t(1'000'000'007) * 1000);
  Timeline t("", false, {}, TIMELINE_RAMPUP, 1000);
  t.TriggerOffset(0.5f);
  EXPECT_EQ(t.EndTime, 1'000'000'007u + 500u);
}

TEST(Timeline, NonPositiveLengthFinishesAtOnce) {
  mojo::ScopedManualClock clock(0);
  Timeline t("", true, {}, TIMELINE_RAMPUP, 0);
  int finished = 0;
  t.OnFinished = [&] { ++finished; };
  t.SetTrigger(2, 100);  // no time scale: placed at the start, no NaN index
  t.Update(0);
  EXPECT_FALSE(t.Running);
  EXPECT_EQ(finished, 1);
}

TEST(Timeline, TriggerMarksAndFiring) {
  Timeline t("", false, {}, TIMELINE_MIN, 1000);
  t.SetTriggerAtPercent(0, 0);
  EXPECT_EQ(t.Table[0], 1);
  EXPECT_EQ(t.Table[1], 1);
  EXPECT_EQ(t.Table[2], 0);
  t.SetTriggerAtPercent(3, 100);
  EXPECT_EQ(t.Table[99], 3);
  EXPECT_EQ(t.Table[100], 3);
  EXPECT_EQ(t.Table[98], 0);
  t.SetTrigger(5, 500);  // 50 %
  EXPECT_EQ(t.Table[49], 5);
  EXPECT_EQ(t.Table[51], 5);
  EXPECT_TRUE(t.HasTriggers);

  // Each mark fires once as the run reaches it, its value in Current for the callback.
  mojo::ScopedManualClock clock(0);
  std::vector<float> fired;
  t.OnTrigger = [&] { fired.push_back(t.Current); };
  t.Start();
  EXPECT_EQ(t.Update(0), 1);
  EXPECT_EQ(t.Update(5), 1);
  EXPECT_EQ(t.Update(490), 5);
  EXPECT_EQ(t.Update(500), 5);
  EXPECT_EQ(t.Update(505), 5);
  EXPECT_EQ(t.Update(530), 0);
  EXPECT_EQ(fired, (std::vector<float>{1, 5}));
  t.Update(1001);  // ends before an update reached 99: the last mark still fires
  EXPECT_EQ(fired, (std::vector<float>{1, 5, 3}));

  t.CreateKind(TIMELINE_MIN);
  EXPECT_EQ(t.Table[50], 0);  // rebuilding removes the marks
}

// A mark fires once a pass whatever the update pace, from 1 ms to far slower than a
// frame, forward and back; a mark the updates step over fires as they pass it.
TEST(Timeline, MarksFireOncePerPassAtAnyPace) {
  mojo::ScopedManualClock clock(0);
  for (int percent : {0, 50, 55, 100}) {
    for (bool back : {false, true}) {
      for (uint32_t step : {1u, 5u, 16u, 33u, 100u, 250u}) {
        SCOPED_TRACE(testing::Message()
                     << percent << "% " << (back ? "back" : "forward") << " every " << step);
        Timeline t("", false, {}, TIMELINE_RAMPUP, 1000);
        t.SetTriggerAtPercent(2, percent);
        int fired = 0;
        t.OnTrigger = [&] { ++fired; };
        for (int pass = 1; pass <= 2; ++pass) {
          const uint32_t start = uint32_t(mojo::Millisecs());
          if (back) t.TriggerRev();
          else t.Trigger();
          for (uint32_t ms = 0; t.Running; ms += step) t.Update(start + ms);
          EXPECT_EQ(fired, pass);
          clock->AdvanceMillis(2000);
        }
      }
    }
  }
  // A run from an offset covers the table only up to it: a mark past it does not fire.
  Timeline t("", false, {}, TIMELINE_RAMPUP, 1000);
  t.SetTriggerAtPercent(4, 40);
  t.SetTriggerAtPercent(8, 80);
  std::vector<float> fired;
  t.OnTrigger = [&] { fired.push_back(t.Current); };
  const uint32_t start = uint32_t(mojo::Millisecs());
  t.TriggerOffset(0.5f);
  for (uint32_t ms = 0; t.Running; ms += 100) t.Update(start + ms);
  EXPECT_EQ(fired, (std::vector<float>{4}));
}

// Updated exactly at its end, a run gives its table's last entry: a ramp down ends at 0, a
// ramp back up at entry 0, for every length.
TEST(Timeline, UpdateAtTheEndGivesTheLastEntry) {
  mojo::ScopedManualClock clock(1'000'000);  // 1000 ms
  Timeline down("", false, {}, TIMELINE_RAMPDOWN, 1000);
  for (int length = 1; length <= 2000; ++length) {
    down.Trigger(length);
    ASSERT_EQ(down.Update(1000 + uint32_t(length)), 0.0f) << length;
    EXPECT_EQ(down.TablePos, 100.0f) << length;
    ASSERT_EQ(down.Update(uint32_t(1000 + length / 2)), down.Table[size_t(length / 2 * 100 / length)])
        << length;
    down.TriggerRev(length);
    ASSERT_EQ(down.Update(1000 + uint32_t(length)), 1.0f) << length;
  }
}

TEST(Timeline, MergeLaysShorterOverLonger) {
  Timeline a("", false, {}, TIMELINE_MAX, 1000), b("", false, {}, TIMELINE_RAMPUP, 3000), m;
  m.Merge(a, b);
  for (int k = 0; k <= 33; ++k) EXPECT_FLOAT_EQ(m.Table[k], 1.0f) << k;  // 1 + x clamped
  for (int k = 34; k <= 100; ++k) EXPECT_FLOAT_EQ(m.Table[k], b.Table[k]) << k;

  Timeline half("", false, {}, TIMELINE_RAMPUP, 2000), quick("", false, {}, TIMELINE_RAMPUP, 1000);
  m.Merge(half, quick);  // a longer: Table[k] = a[k] + b[2k]
  EXPECT_FLOAT_EQ(m.Table[10], mojo::Clamp(half.Table[10] + quick.Table[20], 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(m.Table[60], half.Table[60]);
  EXPECT_EQ(m.Kind, 0);
  EXPECT_EQ(m.Length(), 3000);

  Timeline zero("", false, {}, TIMELINE_RAMPUP, 0);
  m.Merge(zero, b);  // no division by a zero length
  EXPECT_EQ(m.Table, b.Table);
}

TEST(TimelineManager, SixtyFourSlotsUpdatedInOrder) {
  mojo::ScopedManualClock clock(0);
  TimelineManager mgr;
  EXPECT_EQ(mgr.LastIndex, -1);
  Timeline* first = mgr.Add("a", TIMELINE_RAMPUP, 1000, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TimelineColor, mojo::Color::Steel);
  EXPECT_TRUE(first->Running);
  Timeline* idle = mgr.Add("b", TIMELINE_RAMPUP, 1000, false);
  for (int i = 2; i < 64; ++i) ASSERT_NE(mgr.Add("", 0, 100, false), nullptr);
  EXPECT_EQ(mgr.Add("extra", 0, 100, false), nullptr);
  EXPECT_EQ(mgr.LastIndex, 63);
  mgr.Update(500);
  EXPECT_FLOAT_EQ(first->Current, first->Table[50]);
  EXPECT_EQ(idle->Current, 0);
  EXPECT_EQ(idle->Progress, -1);
}

TEST(Timeline, DrawsGraphAndMarker) {
  auto target = std::make_shared<mojo::Image>(128, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  mojo::ScopedManualClock clock(0);
  Timeline t("", true, mojo::Color::Red, TIMELINE_RAMPUP, 1000);
  t.Update(250);
  size_t before = canvas.Vertices().size();
  t.DrawFG(canvas, mojo::Color::White, 0, 0, 32, 40);
  const auto& v = canvas.Vertices();
  ASSERT_EQ(v.size() - before, 30u);  // 15 segments
  EXPECT_FLOAT_EQ(v[before].x, 1);
  EXPECT_FLOAT_EQ(v[before].y, 34);  // base = 0 + 32 + 2, Table[0] = 0
  EXPECT_FLOAT_EQ(v.back().x, 31);
  EXPECT_NEAR(v.back().y, 34 - t.Table[93] * 32, 1e-4);

  canvas.DiscardBatch();
  t.Draw(canvas, mojo::Color::White, 0, 0, 100, 40);
  // The last quad is the progress marker at x = 100 × 0.25.
  const auto& w = canvas.Vertices();
  ASSERT_GE(w.size(), 4u);
  EXPECT_FLOAT_EQ(w[w.size() - 4].x, 25);
  EXPECT_FLOAT_EQ(w[w.size() - 3].x, 27);
}
