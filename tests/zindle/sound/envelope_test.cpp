/*
 * Checks how a note envelope's level and stage change over time, then the presets, limits and
 * drawing of two graph types. The timing tests share a fixture that starts a note on a manual
 * clock, so expected levels are plain arithmetic and nothing waits. They step through the stage
 * boundaries in order, reading the returned level and the stage after an update. The drawing test
 * inspects the corners put on a canvas rather than pixels.
 */
#include "zindle/sound/envelope.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "support/batch.h"

using Tonequirk::Envelope;
using Tonequirk::FGraph;
using Tonequirk::MGraph;

namespace {

struct EnvelopeClock : testing::Test {
  mojo::ScopedManualClock clock;
  Envelope env;
  int finished = 0;
  void SetUp() override {
    // From a note-on at 0 the attack ends at 100, the decay at 200 and the sustain at 400. Levels
    // are set in thousandths, so 500 is heard as 0.5.
    env.AttackLength(100);
    env.DecayLength(100);
    env.SustainLevel(500);
    env.SustainLength(200);
    env.ReleaseLength(100);
    env.Finished = [this] { ++finished; };
    env.EnvelopeOn();
  }
  // The level at `ms` after the note-on, with the clock moved there first.
  float At(int ms) {
    // The clock counts microseconds; widening before the multiplication keeps late times from
    // overflowing an int.
    clock->Set(int64_t(ms) * 1000);
    return env.Update(mojo::Millisecs());
  }
};

}  // namespace

TEST_F(EnvelopeClock, RunsThroughItsStages) {
  struct Step {
    int ms;
    float result;
    int stage;
  };
  // The sustain includes its last millisecond: 400 - 200 = 200 still holds and 401 releases. Half
  // the release later, 0.5 has fallen to 0.25.
  const Step steps[] = {{0, 0.0f, 0},   {50, 0.5f, 0},  {100, 1.0f, 1},  {150, 1.0f, 1}, {200, 0.5f, 2},
                        {400, 0.5f, 2}, {401, 0.5f, 3}, {451, 0.25f, 3}, {501, 0.0f, 4}, {600, 0.0f, 4}};
  for (const Step& s : steps) {
    EXPECT_FLOAT_EQ(At(s.ms), s.result) << s.ms;
    EXPECT_EQ(env.Stage, s.stage) << s.ms;
    if (s.ms == 150) {
      // Halfway through the decay Level is already 0.75, while Update still returns 1.
      EXPECT_FLOAT_EQ(env.Level, 0.75f);
    }
  }
  EXPECT_EQ(finished, 1);
  env.EnvelopeOn();
  EXPECT_EQ(env.Stage, 0);
  EXPECT_FLOAT_EQ(env.SustainLevel(), 500.0f);
}

// Through every stage with the int millisecond count's end and its wrap inside it.
TEST_F(EnvelopeClock, StagesSpanTheMillisecondWrap) {
  // Both wraps come 301 or 300 ms after the note-on, within the sustain from 200 to 400.
  for (const int64_t startMs : {int64_t(INT32_MAX) - 300, (int64_t(1) << 32) - 300}) {
    SCOPED_TRACE(startMs);
    clock->Set(startMs * 1000);
    env.EnvelopeOn();
    const auto at = [&](int ms) {
      clock->Set((startMs + ms) * 1000);
      return env.Update(mojo::Millisecs());
    };
    EXPECT_FLOAT_EQ(at(50), 0.5f);
    EXPECT_FLOAT_EQ(at(100), 1.0f);
    EXPECT_FLOAT_EQ(at(200), 0.5f);
    EXPECT_EQ(env.Stage, Envelope::SUSTAIN);
    EXPECT_FLOAT_EQ(at(400), 0.5f);  // the count ends inside the sustain
    EXPECT_FLOAT_EQ(at(401), 0.5f);
    EXPECT_EQ(env.Stage, Envelope::RELEASE);
    EXPECT_FLOAT_EQ(at(451), 0.25f);
    EXPECT_FLOAT_EQ(at(501), 0.0f);
    EXPECT_EQ(env.Stage, Envelope::FINISHED);
  }
  EXPECT_EQ(finished, 2);
}

TEST_F(EnvelopeClock, ReleaseStartsFromTheUpdatedTime) {
  // Updated late, at a time ahead of the wall clock: the release counts from `now`.
  At(100);
  // The clock stays at 200 from here, so a release timed by it would not start at 401.
  At(200);
  EXPECT_FLOAT_EQ(env.Update(401), 0.5f);
  EXPECT_EQ(env.StartTime, 401);
  EXPECT_FLOAT_EQ(env.Update(451), 0.25f);
}

TEST_F(EnvelopeClock, HeldSustainAndEarlyOrRepeatedOff) {
  // At this length the sustain has no timed end: 4800 ms after it began, the stage is unchanged.
  env.SustainLength(1500);
  At(100);
  At(200);
  EXPECT_FLOAT_EQ(At(5000), 0.5f);
  EXPECT_EQ(env.Stage, 2);

  env.EnvelopeOn();  // at 5000
  // Released mid-attack, the note fades from the 0.3 it had reached, not from the sustain level:
  // 50 of 100 ms leaves 0.15.
  EXPECT_FLOAT_EQ(At(5030), 0.3f);
  env.EnvelopeOff();
  EXPECT_EQ(env.Stage, 3);
  At(5080);
  env.EnvelopeOff();  // ignored: the release keeps its start
  EXPECT_EQ(env.StartTime, 5030);
  EXPECT_FLOAT_EQ(At(5080), 0.15f);
  EXPECT_FLOAT_EQ(At(5130), 0.0f);
  EXPECT_EQ(finished, 1);
}

TEST(BankGraphs, PresetsAndClamps) {
  FGraph f(2.0f);
  EXPECT_FLOAT_EQ(f.Points[50], 1.0f);
  f.Used(true);
  f.Reset(3);
  EXPECT_FLOAT_EQ(f.Points[99], 0.99f);
  EXPECT_TRUE(f.Used());
  f.Reset(4);
  EXPECT_FLOAT_EQ(f.Points[0], 1.0f);
  EXPECT_FLOAT_EQ(f.Points[99], 0.01f);
  f.Reset(0);
  EXPECT_FALSE(f.Used());
  f.Reset(9);  // unknown: unchanged
  EXPECT_FLOAT_EQ(f.Points[10], 1.0f);

  MGraph m(-3.0f);
  EXPECT_FLOAT_EQ(m.Points[0], -1.0f);
  m.Used(true);
  // Preset 0 leaves an MGraph marked as used, unlike an FGraph; here preset 1 clears the mark.
  m.Reset(0);
  EXPECT_TRUE(m.Used());
  m.Reset(3);
  // The ramp spans -1 to 1, so point 99 is 2 * 99 / 100 - 1.
  EXPECT_FLOAT_EQ(m.Points[99], 0.98f);
  m.Reset(1);
  EXPECT_FALSE(m.Used());

  for (auto [ms, stored] : {std::pair{0, 1}, {20000, 10000}, {-5, 1}, {300, 300}}) {
    f.Length(ms);
    m.Length(ms);
    EXPECT_EQ(f.Length(), stored);
    EXPECT_EQ(m.Length(), stored);
  }
  m.Scale(5);
  EXPECT_FLOAT_EQ(m.Scale(), 1.0f);
  m.Scale(0);
  EXPECT_FLOAT_EQ(m.Scale(), 0.01f);
}

TEST(BankGraphs, DrawingsFollowTheirBox) {
  auto target = std::make_shared<mojo::Image>(300, 200, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  FGraph f(0.5f);
  f.DrawGraph(canvas, 40, 30, 99, 99);
  int textQuads = int(marrow_test::Fills(canvas, true).size());
  EXPECT_GT(textQuads, 0);                                    // the invitation
  for (const auto& c : marrow_test::Corners(canvas, 1, 0)) {  // the dot grid sits inside the box
    EXPECT_GE(c.x, 40);
    EXPECT_GE(c.y, 30);
  }
  auto lines = marrow_test::Corners(canvas, 2, 0);
  ASSERT_EQ(lines.size(), 99u);
  EXPECT_FLOAT_EQ(lines[0].x, 40);
  // Values grow upward from the box's bottom row, 30 + 99 - 1 = 128, so 0.5 lies 49.5 higher, at
  // 78.5.
  EXPECT_FLOAT_EQ(lines[0].y, 30 + 99 - 1 - 0.5f * 99);

  // A fresh canvas keeps the first drawing's text out of the count.
  mojo::Canvas again(target);
  f.Used(true);
  f.DrawGraph(again, 40, 30, 99, 99);
  EXPECT_TRUE(marrow_test::Fills(again, true).empty());

  mojo::Canvas env(target);
  Envelope e;
  e.DrawEnvelope(env, 50, 20, 200, 100);
  for (const auto& c : marrow_test::Corners(env, 2, 0)) {
    EXPECT_GE(c.x, 50);
    EXPECT_GE(c.y, 20);
  }
}
