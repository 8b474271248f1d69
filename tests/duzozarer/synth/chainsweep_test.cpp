// No chain the catalogue builds holds the output at full scale or lets a value run away: every
// ordered pair of kinds placed in the voice's default chain, each input of the two at its ends,
// middle and quarters, a short note rendered offline and released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
          const bool full = sign == 0 ? x >= 0.999 : x <= -0.999;
          run[c][sign] = full ? run[c][sign] + 1 : 0;
          longest = std::max(longest, run[c][sign]);
        }
      }
  }
};

// One test per first kind of the pair, so the sweep runs in parallel pieces.
class ChainSweep : public testing::TestWithParam<int> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(FirstKind, ChainSweep, testing::Range(0, int(FX_KINDS)));

TEST_P(ChainSweep, NoPairOfKindsHoldsTheOutputAtFullScale) {
  constexpr int HELD = 1024;  // frames: longer than any half period the sources play at rate 1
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
          v.Pitch(1.0);
          v.NoteOn(sample, nullptr);
          FullScaleRuns runs;
          for (int f = 0; f < 6; ++f) {
            if (f == 4) v.NoteOff();
            runs.Add(synth.FillAudioBuffer(512), 512);
            clock->Advance(11610);
          }
          ++renders;
          if (!runs.finite || runs.longest >= HELD) {
            if (++failures <= 20)
              ADD_FAILURE() << a << " " << Voice::GetFXName(a) << " then " << b << " " << Voice::GetFXName(b)
                            << ", input " << input << " at " << value << ": "
                            << (runs.finite ? "held for " + std::to_string(runs.longest) + " frames"
                                            : "not finite");
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << renders << " renders";
}
