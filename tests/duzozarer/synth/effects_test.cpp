// Each effect kind on a small input, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "duzozarer/synth/effectcatalogue.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"
#include "render_support.h"

using namespace audio;

namespace {

// Runs one step of `kind` on a voice whose accumulators hold (l, r).
void Step(Voice& v, int kind, double l, double r) {
  v.accL = l;
  v.accR = r;
  v.FXMix(kind);
}

}  // namespace

TEST(LevelKinds, BitsCrunchDistortDriveBitCrush) {
  Voice v(nullptr);
  Step(v, 1, 1000.0 / 65535, -3.0 / 65535);  // steps 1: on the grid nothing changes
  EXPECT_DOUBLE_EQ(v.accL, 1000.0 / 65535);
  EXPECT_DOUBLE_EQ(v.accR, -3.0 / 65535);
  v.Grunge(0.5);  // 12766 steps
  Step(v, 1, 0.3, -0.3);
  EXPECT_DOUBLE_EQ(v.accL, 12766.0 / 65535);   // 19660 - 19660 mod 12766
  EXPECT_DOUBLE_EQ(v.accR, -12766.0 / 65535);  // the remainder keeps n's sign
  Step(v, 1, 1e300, -1e300);                   // a runaway value saturates instead of overflowing
  EXPECT_TRUE(std::isfinite(v.accL));

  v.BitCrush(1.0);  // period 16: every frame
  v.BitCrushAmount(0.25);
  for (int f : {0, 7, 15}) {
    v.frameCounter = f;
    Step(v, 2, 0.8, -0.4);
    EXPECT_DOUBLE_EQ(v.accL, 0.2);
    EXPECT_DOUBLE_EQ(v.accR, -0.1);
  }
  v.BitCrush(0.25);  // period 4: frames 0..3 of each 16
  v.frameCounter = 20;
  Step(v, 2, 0.8, 0.8);
  EXPECT_DOUBLE_EQ(v.accL, 0.8);
  v.frameCounter = 19;
  Step(v, 2, 0.8, 0.8);
  EXPECT_DOUBLE_EQ(v.accL, 0.2);

  v.Distort(0.75);
  Step(v, 3, 0.2, -0.5);
  EXPECT_DOUBLE_EQ(v.accL, 0.2);
  EXPECT_DOUBLE_EQ(v.accR, -0.125);

  v.OverDrive(0.5);
  Step(v, 13, 0.1, -0.1);
  EXPECT_NEAR(v.accL, 0.3, 1e-7);

  v.Bit2Crush(0.0);  // bits clamp to 1: masks the lowest bit
  v.Bit2CrushAmount(1.0);
  Step(v, 23, 3.0 / 32767, -3.0 / 32767);
  EXPECT_DOUBLE_EQ(v.accL, 2.0 / 32767);
  EXPECT_DOUBLE_EQ(v.accR, -4.0 / 32767);  // two's complement: -3 & ~1 = -4
  v.level.bitCrushBits = 0;
  Step(v, 23, 100.0 / 32767, 0.0);
  EXPECT_DOUBLE_EQ(v.accL, 100.0 / 32767);
}

TEST(LevelKinds, CompressGatesThenReleasesTheNote) {
  Voice v(nullptr);
  v.playing = true;
  v.level.compressGain = 1;
  v.meterL = v.meterR = 0.9f;
  Step(v, 6, 0.5, 0.5);  // trigger 0.5 is below both meters: nothing yet
  EXPECT_FALSE(v.level.compressing);
  v.meterR = 0.2f;
  Step(v, 6, 0.5, 0.5);
  EXPECT_TRUE(v.level.compressing);
  EXPECT_DOUBLE_EQ(v.accL, 0.5);
  v.CompressDecay(0.5);  // 0.005 per 100 frames
  v.frameCounter = 100;
  Step(v, 6, 0.5, 0.5);
  EXPECT_DOUBLE_EQ(v.accL, 0.5);
  EXPECT_DOUBLE_EQ(v.level.compressGain, 0.995);
  v.level.compressGain = 0.001;
  Step(v, 6, 0.5, 0.5);  // falls below 0: released (release 0 ends envelope 1 at once)
  EXPECT_FALSE(v.playing);
}

TEST(LevelKinds, BoostAddsAClampedRecursiveEmphasis) {
  Voice v(nullptr);
  v.BoostA(0.5);  // decay 1/1.5
  v.BoostB(0.5);
  v.BoostC(1.0);
  Step(v, 30, 0.4, -0.8);
  EXPECT_DOUBLE_EQ(v.accL, 0.8);
  EXPECT_DOUBLE_EQ(v.level.boostStateL, 0.2);
  EXPECT_DOUBLE_EQ(v.accR, -1.6);
  Step(v, 30, 0.4, 0.0);
  EXPECT_DOUBLE_EQ(v.accL, 0.4 + 0.5);  // c = 0.2 * 0.5 + 0.4
  EXPECT_DOUBLE_EQ(v.level.boostStateL, (0.2 / 1.5 + 0.5) * 0.5);
}

TEST(TimeKinds, DelayStereoMonoPhaseStoreAndMix) {
  Voice v(nullptr);
  v.DelayInput(0.5);
  v.DelayOutput(0.5);
  v.DelayTime(0.0);  // length 0: cell 0 every frame, a one-frame delay
  Step(v, 4, 0.8, -0.4);
  EXPECT_DOUBLE_EQ(v.accL, 0.8);
  Step(v, 4, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(v.accL, 0.2);
  EXPECT_DOUBLE_EQ(v.accR, -0.1);
  EXPECT_EQ(v.delay.delayPos, 0);
  v.delay.delayLength = 3;  // shortened below the position: wraps instead of running off the line
  v.delay.delayPos = 5000;
  Step(v, 4, 0.0, 0.0);
  EXPECT_EQ(v.delay.delayPos, 0);

  // Mono source, offset 100: the left stays dry, the right gets the left 100 frames later.
  Voice s(nullptr);
  s.delay.stereoOffset = 100;
  s.stereoRead = false;
  std::vector<double> right;
  for (int i = 0; i < 201; ++i) {
    Step(s, 5, i == 0 ? 1.0 : 0.0, 0.0);
    EXPECT_DOUBLE_EQ(s.accL, i == 0 ? 1.0 : 0.0);
    right.push_back(s.accR);
  }
  EXPECT_DOUBLE_EQ(right[100], 1.0);
  EXPECT_DOUBLE_EQ(right[99] + right[101], 0.0);
  // Stereo source with a negative offset delays the right side; offset 0 is one frame.
  Voice t(nullptr);
  t.delay.stereoOffset = 0;
  t.stereoRead = true;
  Step(t, 5, 0.3, 0.6);
  EXPECT_DOUBLE_EQ(t.accL, 0.0);
  EXPECT_DOUBLE_EQ(t.accR, 0.6);
  Step(t, 5, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(t.accL, 0.3);

  Step(v, 7, 0.2, 0.6);
  EXPECT_DOUBLE_EQ(v.accL, 0.4);
  EXPECT_DOUBLE_EQ(v.accR, 0.4);

  Voice p(nullptr);
  p.Flange(0.5);  // each cell visited twice: the second visit reads the previous frame
  p.FlangeMix(1.0);
  Step(p, 8, 0.25, 0.5);
  EXPECT_DOUBLE_EQ(p.accL, 0.25);
  Step(p, 8, 0.1, 0.0);
  EXPECT_DOUBLE_EQ(p.accL, 0.35);
  EXPECT_DOUBLE_EQ(p.accR, 0.5);

  Voice m(nullptr);
  Step(m, 26, 0.8, 0.0);
  m.MixLSpread(0.25);
  m.MixRSpread(1.0);
  Step(m, 27, 0.1, 0.4);
  EXPECT_DOUBLE_EQ(m.accL, 0.25 * 0.8 + 0.4);
  EXPECT_DOUBLE_EQ(m.accR, 0.75 * 0.8);
  EXPECT_TRUE(m.stereoRead);
}

TEST(FilterKinds, ShaperFilterCombButterLowpass) {
  Voice v(nullptr);
  v.Shape(1.0);  // k = 1: L' = (1 + L) L / (R L + 1)
  Step(v, 9, 0.5, 0.25);
  EXPECT_DOUBLE_EQ(v.accL, 1.5 * 0.5 / (0.125 + 1));
  EXPECT_DOUBLE_EQ(v.accR, 1.25 * 0.25 / (0.125 + 1));
  v.Shape(0.5);  // k = 0: a pole at R L - R + 1 = 0 (L = 0, R = -1) gives silence, not infinity
  Step(v, 9, 0.0, -1.0);
  EXPECT_EQ(v.accL, 0.0);
  EXPECT_TRUE(std::isfinite(v.accR));

  Voice f(nullptr);
  f.FilterMix(0.5);
  Step(f, 10, 0.8, 0.4);  // cutoff 0: no taps, only the dry part
  EXPECT_DOUBLE_EQ(f.accL, 0.4);
  EXPECT_DOUBLE_EQ(f.accR, 0.2);
  // Cutoff 0.1, res 0.1: span 3 (left), taps at e-3..e-1 with weight 10, divided by 5.
  Voice g(nullptr);
  g.FilterCutoff(0.1);
  g.FilterRes(0.1);
  g.FilterMix(1.0);
  for (int i = 0; i < 5; ++i) Step(g, 10, 0.1, 0.0);
  EXPECT_NEAR(g.accL, 0.1 * 0.0 + (3 * 0.1 * 10) / 5.0, 1e-6);
  // The read-outs are the wet part of the last step, from the lines as they stand, and change
  // nothing: the next step is the same whether they were read or not.
  Voice a(nullptr), h(nullptr);
  for (Voice* x : {&a, &h}) {
    x->FilterMix(1.0);
    x->FilterCutoff(0.7);
    x->FilterRes(0.45);
    for (int i = 0; i < 40; ++i) Step(*x, 10, std::sin(i * 0.7), std::cos(i * 1.3));
  }
  EXPECT_DOUBLE_EQ(a.accL, a.LowPassAverage());
  EXPECT_DOUBLE_EQ(a.accR, a.LowPassAverageR());
  EXPECT_NE(a.LowPassAverage(), a.LowPassAverageR());
  Step(a, 10, 0.3, 0.2);
  Step(h, 10, 0.3, 0.2);
  EXPECT_EQ(a.accL, h.accL);
  EXPECT_EQ(a.accR, h.accR);

  Voice c(nullptr);
  c.Comb(1.0);        // rate 1/2000 per microsecond
  c.CombAmount(0.8);  // floor 0.2
  c.elapsedTime = 1000;
  Step(c, 14, 0.5, -0.5);
  EXPECT_NEAR(c.accL, 0.5 * (0.2 + std::fabs(std::sin(0.5))), 1e-6);

  Voice b(nullptr);
  Step(b, 29, 0.3, -0.3);  // mix 0: dry
  EXPECT_DOUBLE_EQ(b.accL, 0.3);
  b.ButterC(1.0);
  b.pitch = 0.5;
  b.filter.bwL.fill(0);
  Step(b, 29, 0.1, 0.0);  // first frame from rest: z = N * g * x
  double N = std::tan(0.5), g0 = N + 0.6536686473 * N + 1;
  EXPECT_NEAR(b.accL, N * g0 * 0.1, 1e-6);
  b.pitch = std::acos(0.0);  // tan at its pole: the filter passes silence rather than infinity
  for (int i = 0; i < 50; ++i) Step(b, 29, 0.5, 0.5);
  EXPECT_TRUE(std::isfinite(b.accL));
  EXPECT_LE(std::fabs(b.accL), 1.0);

  Voice l(nullptr);
  Step(l, 32, 0.3, -0.2);  // both amounts 0: unchanged
  EXPECT_DOUBLE_EQ(l.accL, 0.3);
  l.LowpassAmount(1.0);
  for (int i = 0; i < 40; ++i) Step(l, 32, 0.48, 0.0);
  EXPECT_NEAR(l.accL, 0.32, 1e-12);  // the average of 32 cells over 48
  l.EnhanceAmount(1.0);
  Step(l, 32, 0.48, 0.0);
  double avg = 0.32, hi = float((0.48 - avg) * 4);
  EXPECT_NEAR(l.accL, avg * hi, 1e-7);
}

// The Filter kind keeps each cell's product with the cutoff's inverse beside it: every frame's
// output must be the one the lines' values give when read afresh (the read-outs), as the cutoff
// and resonance move (to 0, to a subnormal whose inverse is infinite, and back) over hard
// values; its fragment form, the inputs moved between fragments, gives the same bits.
TEST(FilterKinds, FilterKeepsItsCellProductsTrueAsTheCutoffMoves) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double hard[] = {
      -0.0, 0.0, 4.9e-324, -2.2e-308, 1e300, -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
  struct Setting {
    double res, cutoff, mix;
  };
  const Setting settings[] = {{0.5, 1.0, 0.5},   {0.45, 0.7, 1.0}, {0.1, 0.0, 0.3},
                              {1.0, 1e-40, 0.5}, {0.5, 0.3, 1.0},  {0.7, 0.3, 0.6}};
  Voice frames(nullptr), fragments(nullptr);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> expected, byFrame, byFragment;
  for (int s = 0; s < 2 * int(std::size(settings)); ++s) {
    const Setting& set = settings[size_t(s) % std::size(settings)];
    for (Voice* v : {&frames, &fragments}) {
      v->FilterRes(set.res);
      v->FilterCutoff(set.cutoff);
      v->FilterMix(set.mix);
    }
    const size_t n = 40 + 7 * size_t(s);
    std::vector<double> L(n), R(n);
    for (size_t i = 0; i < n; ++i) {
      L[i] = rng() % 4 == 0 ? hard[rng() % std::size(hard)] : value(rng);
      R[i] = rng() % 4 == 0 ? hard[rng() % std::size(hard)] : value(rng);
    }
    const double dry = frames.filter.filterDry, wet = frames.filter.filterWet;
    for (size_t i = 0; i < n; ++i) {
      Step(frames, FX_FILTER, L[i], R[i]);
      expected.push_back(L[i] * dry + frames.LowPassAverage() * wet);
      expected.push_back(R[i] * dry + frames.LowPassAverageR() * wet);
      byFrame.push_back(frames.accL);
      byFrame.push_back(frames.accR);
    }
    FXInfo(FX_FILTER)->blockForm(fragments, L.data(), R.data(), nullptr, nullptr, int(n));
    for (size_t i = 0; i < n; ++i) {
      byFragment.push_back(L[i]);
      byFragment.push_back(R[i]);
    }
  }
  EXPECT_EQ(audio_test::FirstBitDifference(expected, byFrame, true), -1);
  EXPECT_EQ(audio_test::FirstBitDifference(byFrame, byFragment, true), -1);
}

TEST(Oscillators, NoisePulseSawTriOrganFm) {
  Voice v(nullptr);
  v.PWMSize(0.0);
  v.PWMMix(0.5);
  Step(v, 18, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(v.accL, -0.25);
  v.PWMSize(1.0);
  Step(v, 18, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(v.accL, 0.25);

  v.playPos = 64;
  Step(v, 17, 0.0, 0.0);  // main -0.25, second 64/300 - 0.5, add 0.5
  EXPECT_NEAR(v.accL, -0.25 + 0.5 * (64.0 / 300 - 0.5), 1e-7);

  v.TriAdd(0.0);
  v.TriMix(0.5);
  v.playPos = 32;
  Step(v, 21, 0.1, 0.1);  // |32/256 - 0.5| - 0.25 = 0.125
  EXPECT_NEAR(v.accL, 0.1 + 0.125, 1e-7);

  v.osc.organLevel.fill(0);
  Step(v, 15, 0.6, -0.2);  // silent partials halve the accumulators
  EXPECT_DOUBLE_EQ(v.accL, 0.3);
  EXPECT_DOUBLE_EQ(v.accR, -0.1);

  v.playPos = 100;
  Step(v, 19, 0.0, 0.0);  // ratios 1: a = sin(100/32), b = sin(100/64)
  EXPECT_NEAR(v.accL, 0.5 * (0.5 * std::sin(100 / 64.0) + std::sin(100 / 32.0)), 1e-6);
  v.FM1(1.0);  // ratio 0.1
  Step(v, 20, 0.0, 0.0);
  double a = std::sin(std::sin(100 / double((1.1f - 1.0f) * 64.0f))), b = std::sin(std::sin(100 / 32.0));
  EXPECT_NEAR(v.accL, 0.5 * (std::sin(double(0.5f)) * b + a), 1e-6);

  v.osc.subDetune = 600;  // no period left: the pulse stays low
  Step(v, 22, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(v.accL, -0.5);
  // Tunes far below the range give the longest period there is, not an overflow (the
  // sanitizer build reports one).
  for (double tune : {-1e300, -HUGE_VAL, -3e9}) {
    v.PWMSTune(tune);
    EXPECT_EQ(512 - int64_t(v.osc.subDetune), INT32_MAX) << tune;
    v.playPos = 100;
    Step(v, 22, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(v.accL, 0.5) << tune;  // 100 is below the width of 128
  }

  mojo::SeedRnd(7);
  Voice n(nullptr);
  n.NoiseDepth(1.0);   // hold 257
  n.NoiseStereo(0.0);  // the right repeats the left
  n.frameCounter = 0;
  Step(n, 0, 0.0, 0.0);
  double first = n.accL;
  EXPECT_NE(first, 0.0);
  EXPECT_LE(std::fabs(first), 0.4);
  EXPECT_DOUBLE_EQ(n.accR, first);
  n.frameCounter = 256;
  Step(n, 0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(n.accL, first);
  n.frameCounter = 257;
  Step(n, 0, 0.0, 0.0);
  EXPECT_NE(n.accL, first);
}

TEST(Oscillators, PowerOfTwoRemainderIsExactlyFmod) {
  mojo::SeedRnd(11);
  for (int i = 0; i < 20000; ++i) {
    double y = double(32 << mojo::RndInt(5));
    double x = i < 10000 ? mojo::Rnd(0.0, 1e7) : mojo::Rnd(-600.0, 4000.0);
    ASSERT_EQ(FmodPow2(x, y), std::fmod(x, y)) << x << " " << y;
  }
}
