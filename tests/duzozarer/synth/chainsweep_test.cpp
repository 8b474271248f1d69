// No chain the catalogue builds holds the output at full scale or lets a value run away: every
// ordered pair of kinds placed in the voice's default chain, each input of the two at its ends,
// middle and quarters, a short note rendered offline and released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "render_support.h"

using namespace audio;

namespace {

// The longest run of frames at full scale of one sign on one side, carried over fragments.
struct FullScaleRuns {
  int run[2][2] = {};
  int longest = 0;
  bool finite = true;
  void Add(const double* b, int frames) {
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < 2; ++c) {
        const double x = b[2 * i + c];
        finite &= std::isfinite(x);
        for (int sign = 0; sign < 2; ++sign) {
          const bool full = sign == 0 ? x >= Voice::HELD_LEVEL : x <= -Voice::HELD_LEVEL;
          run[c][sign] = full ? run[c][sign] + 1 : 0;
          longest = std::max(longest, run[c][sign]);
        }
      }
  }
};

// A note on the voice: `held` fragments of 512 frames, then released for `tail` more.
FullScaleRuns PlayNote(mojo::ManualClock& clock, Synth& synth, Voice& v,
                       const std::shared_ptr<mojo::AudioData>& sample, int held, int tail) {
  v.Pitch(1.0);
  v.NoteOn(sample, nullptr);
  FullScaleRuns runs;
  for (int f = 0; f < held + tail; ++f) {
    if (f == held) v.NoteOff();
    runs.Add(synth.FillAudioBuffer(512), 512);
    clock.Advance(11610);
  }
  return runs;
}

// Frames at full scale in a row that count as held: longer than any half period the sources
// play at rate 1.
constexpr int HELD = 1024;

// Counts a render that held or ran away, and reports the first twenty, saying what `what` was.
void Check(const FullScaleRuns& runs, const std::string& what, int& failures) {
  if (runs.finite && runs.longest < HELD) return;
  if (++failures <= 20)
    ADD_FAILURE() << what << ": "
                  << (runs.finite ? "held for " + std::to_string(runs.longest) + " frames" : "not finite");
}

std::string Pair(int a, int b) {
  return std::to_string(a) + " " + Voice::GetFXName(a) + " then " + std::to_string(b) + " " +
         Voice::GetFXName(b);
}

// One test per first kind of the pair, so the sweep runs in parallel pieces.
class ChainSweep : public testing::TestWithParam<int> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(FirstKind, ChainSweep, testing::Range(0, int(FX_KINDS)));

TEST_P(ChainSweep, NoPairOfKindsHoldsTheOutputAtFullScale) {
  mojo::ScopedManualClock clock;
  auto sample = audio_test::MakeSine(6000, 441, 20000);
  int renders = 0, failures = 0;
  {
    const int a = GetParam();
    for (int b = 0; b < FX_KINDS; ++b) {
      const int na = Voice::GetFXInputCount(a), nb = Voice::GetFXInputCount(b);
      for (int input = 0; input <= na + nb; ++input) {
        for (double value : {0.0, 0.25, 0.5, 0.75, 1.0}) {
          if (input == 0 && value != 0.0) continue;  // input 0: every input as the kinds start
          mojo::SeedRnd(uint64_t(a * 100 + b));
          Synth synth(1, SynthOutput::None);
          Voice& v = *synth.Voices[0];
          v.InsertFXIntoChain(a, 1);
          v.InsertFXIntoChain(b, 2);
          if (input > 0) input <= na ? v.SetFXInput(a, input, value) : v.SetFXInput(b, input - na, value);
          ++renders;
          Check(PlayNote(*clock, synth, v, sample, 4, 2),
                Pair(a, b) + ", input " + std::to_string(input) + " at " + std::to_string(value), failures);
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << renders << " renders";
}

// Every input of both kinds set at once, through the whole range, in a chain fed back at the
// top of its range: a note of 0.3 s neither holds the output at full scale nor runs away.
TEST_P(ChainSweep, NoPairWithEveryInputSetHoldsTheOutput) {
  mojo::ScopedManualClock clock;
  auto sample = audio_test::MakeSine(6000, 441, 20000);
  int renders = 0, failures = 0;
  const int a = GetParam();
  for (int b = 0; b < FX_KINDS; ++b) {
    for (double value : {0.25, 0.6, 0.999}) {
      for (double feedback : {0.6, 0.999}) {
        mojo::SeedRnd(uint64_t(a * 100 + b));
        Synth synth(1, SynthOutput::None);
        Voice& v = *synth.Voices[0];
        v.InsertFXIntoChain(a, 1);
        v.InsertFXIntoChain(b, 2);
        for (int input = 1; input <= Voice::GetFXInputCount(a); ++input) v.SetFXInput(a, input, value);
        for (int input = 1; input <= Voice::GetFXInputCount(b); ++input) v.SetFXInput(b, input, value);
        v.SetFXInput(FX_FEEDBK, 1, feedback);
        ++renders;
        Check(PlayNote(*clock, synth, v, sample, 24, 4),
              Pair(a, b) + ", inputs at " + std::to_string(value) + ", feedback " + std::to_string(feedback),
              failures);
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << renders << " renders";
}

// Random chains of three to six kinds inserted into the default chain, every input of each at a
// random point of its range, and fed back half the time: no note of them holds the output at
// full scale or runs away.
TEST(ChainSweepRandom, NoRandomChainHoldsTheOutput) {
  constexpr int CHAINS = 1000;
  mojo::ScopedManualClock clock;
  auto sample = audio_test::MakeSine(6000, 441, 20000);
  std::mt19937 pick(59);
  auto unit = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(pick); };
  int failures = 0;
  for (int c = 0; c < CHAINS; ++c) {
    mojo::SeedRnd(uint64_t(c));
    Synth synth(1, SynthOutput::None);
    Voice& v = *synth.Voices[0];
    const int count = 3 + int(pick() % 4);
    std::string kinds;
    for (int k = 0; k < count; ++k) {
      const int kind = int(pick() % unsigned(FX_KINDS));
      v.InsertFXIntoChain(kind, 1 + k);
      for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input) v.SetFXInput(kind, input, unit());
      kinds += " " + std::to_string(kind);
    }
    if (pick() % 2) v.SetFXInput(FX_FEEDBK, 1, unit());
    Check(PlayNote(*clock, synth, v, sample, 24, 4), "chain" + kinds + " (" + std::to_string(c) + ")",
          failures);
  }
  EXPECT_EQ(failures, 0) << "of " << CHAINS << " chains";
}
