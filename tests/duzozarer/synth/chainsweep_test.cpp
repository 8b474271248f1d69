// No chain the catalogue builds holds the output at full scale or lets a value run away: every
// ordered pair of kinds placed in the voice's default chain, each input of the two at its ends,
// middle and quarters, a short note rendered offline and released. Nor does feedback trap a
// note at one value at any level, while what stands with its own source keeps its feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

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

namespace {

// The longest run of frames over which both sides of the output stood at one value each, bit
// for bit, not both 0, carried over fragments.
struct StillRuns {
  double last[2] = {};
  int run = 0, longest = 0;
  void Add(const double* b, int frames) {
    for (int i = 0; i < frames; ++i) {
      const double l = b[2 * i], r = b[2 * i + 1];
      run = l == last[0] && r == last[1] && (l != 0 || r != 0) ? run + 1 : 0;
      longest = std::max(longest, run);
      last[0] = l;
      last[1] = r;
    }
  }
};

// `fragments` fragments of a note held on the voice, each also into `out` when given.
StillRuns HoldNote(mojo::ManualClock& clock, Synth& synth, Voice& v,
                   const std::shared_ptr<mojo::AudioData>& sample, int fragments,
                   std::vector<double>* out = nullptr) {
  v.Pitch(1.0);
  v.NoteOn(sample, nullptr);
  StillRuns runs;
  for (int f = 0; f < fragments; ++f) {
    const double* b = synth.FillAudioBuffer(512);
    runs.Add(b, 512);
    if (out) out->insert(out->end(), b, b + 1024);
    clock.Advance(11610);
  }
  return runs;
}

}  // namespace

// Filter, BitCrush, FeedBk and Shaper near the ends of their inputs, fed back at the Feedback
// control's top, trap a 220 Hz note at about -0.72 on both sides: the voice is cleared within
// HELD_FRAMES and the note plays on at its own pitch.
TEST(ChainSweep, AFedBackChainTrappedAtOneValueIsClearedAndTheNotePlaysOn) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  v.InsertFXIntoChain(FX_FILTER, 1);
  v.InsertFXIntoChain(FX_BITCRUSH, 2);
  v.InsertFXIntoChain(FX_FEEDBK, 3);
  v.InsertFXIntoChain(FX_SHAPER, 4);
  for (const auto& [kind, input, value] : {std::tuple{FX_FILTER, 1, 1.0},
                                           {FX_FILTER, 2, 0.999},
                                           {FX_FILTER, 3, 1.0},
                                           {FX_BITCRUSH, 1, 0.999},
                                           {FX_BITCRUSH, 2, 1.0},
                                           {FX_FEEDBK, 1, 0.999},
                                           {FX_SHAPER, 1, 0.999}})
    v.SetFXInput(kind, input, value);
  SetTorvoControl(v, TorvoControl::Feedback, 127);
  std::vector<double> out;
  const StillRuns runs = HoldNote(*clock, synth, v, audio_test::MakeSine(88200, 220, 20000), 86, &out);
  EXPECT_LE(runs.longest, Voice::HELD_FRAMES);
  const std::vector<double> left = audio_test::Channel(out, 0);
  EXPECT_NEAR(audio_test::ZeroCrossHz(left, 22050), 220.0, 2.0);
}

// What stands because the note itself stands keeps its feedback: a slow wave's crest, whose
// 16-bit values stay the same for some 1400 frames, and a flat stretch of a sample each hold
// the output still for longer than HELD_FRAMES, at the fed-back level (ten times the source's
// at feedback 0.9, half of it on each side at the centre), not at the source's own.
TEST(ChainSweep, AnOutputStandingWithItsSourceKeepsItsFeedback) {
  std::vector<int> flat(30000, 3000);
  const struct {
    const char* what;
    std::shared_ptr<mojo::AudioData> sample;
    int fragments;
  } cases[] = {
      {"a 0.25 Hz wave to its crest", audio_test::MakeSine(60000, 0.25, 3000), 88},
      {"a flat stretch", audio_test::MakeSamples(flat, false), 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mojo::ScopedManualClock clock;
    Synth synth(1, SynthOutput::None);
    Voice& v = *synth.Voices[0];
    while (v.chainEnd > 0) v.RemoveChainEnd();  // the sample engine alone
    v.SetFXInput(FX_FEEDBK, 1, 0.9);
    std::vector<double> out;
    const StillRuns runs = HoldNote(*clock, synth, v, c.sample, c.fragments, &out);
    EXPECT_GT(runs.longest, Voice::HELD_FRAMES);
    EXPECT_NEAR(out[out.size() - 2], 0.5 * 10 * 3000.0 / 65536.0, 0.005);
  }
}

// A slow wave through a coarse Bits stands on the quantiser's plateaus while it moves, with
// feedback or without: the chain holds the output there, not the feedback, which the note
// keeps. A 220 Hz tone after a second of such a wave, in one note on the default chain, plays
// as loud as the same tone fed back from the note's start (without its feedback, about half).
TEST(ChainSweep, AChainStandingOnItsOwnPlateausKeepsItsFeedback) {
  const struct { double hz, bits; } cases[] = {{5, 0.3}, {2, 0.05}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz through Bits " << c.bits);
    std::vector<int> wave, tone;
    for (int i = 0; i < 44100; ++i) {
      wave.push_back(int(std::lround(20000 * std::sin(2 * M_PI * c.hz * i / 44100.0))));
      tone.push_back(int(std::lround(20000 * std::sin(2 * M_PI * 220 * i / 44100.0))));
    }
    std::vector<int> waveThenTone = wave;
    waveThenTone.insert(waveThenTone.end(), tone.begin(), tone.end());
    auto render = [&](const std::vector<int>& values) {
      mojo::ScopedManualClock clock;
      Synth synth(1, SynthOutput::None);
      Voice& v = *synth.Voices[0];
      v.SetFXInput(FX_BITS, 1, c.bits);
      v.SetFXInput(FX_FEEDBK, 1, 0.5);
      std::vector<double> out;
      HoldNote(*clock, synth, v, audio_test::MakeSamples(values, false), int(values.size()) / 512, &out);
      return audio_test::Channel(out, 0);
    };
    const std::vector<double> after = render(waveThenTone), alone = render(tone);
    const double rmsAfter = audio_test::Rms(std::vector<double>(after.begin() + 44100 + 4410, after.end()));
    const double rmsAlone = audio_test::Rms(std::vector<double>(alone.begin() + 4410, alone.end()));
    EXPECT_NEAR(rmsAfter, rmsAlone, 0.1 * rmsAlone);
  }
}

// Random chains of three to six kinds inserted anywhere after the sample engine, every input of
// each at an end, next to an end or the middle of its range, fed back from next to nothing to
// the top of the range, on a 220 Hz note: no fed-back chain traps the note at one value where
// the same chain alone lets it through (a chain that holds a value alone, such as a pulse at
// full width after the note quantised away, sounds as it is).
TEST(ChainSweepRandom, NoExtremeChainTrapsTheNoteAtOneValue) {
  constexpr int CHAINS = 300;
  mojo::ScopedManualClock clock;
  auto sample = audio_test::MakeSine(88200, 220, 20000);
  std::mt19937 pick(7);
  const double ends[] = {0.0, 0.001, 0.5, 0.999, 1.0};
  int failures = 0;
  for (int c = 0; c < CHAINS; ++c) {
    std::vector<std::array<double, 3>> inputs;
    std::vector<int> at;
    std::string kinds;
    const int count = 3 + int(pick() % 4);
    for (int k = 0; k < count; ++k) {
      const int kind = int(pick() % unsigned(FX_KINDS));
      at.push_back(kind);
      at.push_back(1 + int(pick() % unsigned(7 + k)));
      for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input)
        inputs.push_back({double(kind), double(input), ends[pick() % 5]});
      kinds += " " + std::to_string(kind);
    }
    const bool top = pick() % 2;
    const double feedback = ends[1 + pick() % 4];
    auto render = [&](bool fed) {
      mojo::SeedRnd(uint64_t(c));
      Synth synth(1, SynthOutput::None);
      Voice& v = *synth.Voices[0];
      for (size_t k = 0; k < at.size(); k += 2)
        v.InsertFXIntoChain(at[k], std::min(at[k + 1], v.chainEnd + 1));
      for (const auto& in : inputs) v.SetFXInput(int(in[0]), int(in[1]), in[2]);
      if (top && fed) SetTorvoControl(v, TorvoControl::Feedback, 127);
      v.SetFXInput(FX_FEEDBK, 1, fed ? feedback : 0.0);
      return HoldNote(*clock, synth, v, sample, 60).longest;
    };
    const int held = render(true);
    if (held < 2 * Voice::HELD_FRAMES || render(false) >= 2 * Voice::HELD_FRAMES) continue;
    if (++failures <= 20)
      ADD_FAILURE() << "chain" << kinds << " (" << c << ") held for " << held << " frames";
  }
  EXPECT_EQ(failures, 0) << "of " << CHAINS << " chains";
}
