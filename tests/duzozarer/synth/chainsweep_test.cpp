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
// control's top, trap a note at about -0.72 on both sides: the voice is cleared and the note
// plays on at its own pitch. Without feedback the chain lets a 147 Hz note or higher through
// all the time, and the clear comes within HELD_FRAMES; at 55 and 110 Hz it holds each half
// period of the note at one level for a while, and the clear comes once the chain alone has
// gone from one level to another DRY_CHANGES times: within HELD_FRAMES and that many half
// periods.
TEST(ChainSweep, AFedBackChainTrappedAtOneValueIsClearedAndTheNotePlaysOn) {
  const struct {
    double hz;
    bool movesAtOnce;
  } cases[] = {{55, false}, {110, false}, {147, true}, {220, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz");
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
    const StillRuns runs = HoldNote(*clock, synth, v, audio_test::MakeSine(88200, c.hz, 20000), 86, &out);
    const double halfPeriod = 44100 / c.hz / 2;
    EXPECT_LE(runs.longest,
              c.movesAtOnce ? Voice::HELD_FRAMES : Voice::HELD_FRAMES + Voice::DRY_CHANGES * halfPeriod);
    const std::vector<double> left = audio_test::Channel(out, 0);
    EXPECT_NEAR(audio_test::ZeroCrossHz(left, 22050), c.hz, c.hz / 100);
  }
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

namespace {

enum class Wave { Sine, Triangle, Square, SampleAndHold };

// `wave` at `hz` at time t, -1..1; sample-and-hold takes a new random value each period.
double WaveAt(Wave wave, double t, double hz) {
  const double p = t * hz - std::floor(t * hz);
  switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
    case Wave::Square: return p < 0.5 ? 1 : -1;
    case Wave::SampleAndHold: {
      std::minstd_rand at(uint32_t(std::floor(t * hz)) + 1);
      at.discard(1);
      return std::uniform_real_distribution<double>(-1.0, 1.0)(at);
    }
  }
  return 0;
}

const char* WaveName(Wave wave) {
  static const char* const NAMES[] = {"sine", "triangle", "square", "sample-and-hold"};
  return NAMES[int(wave)];
}

class ChainSweepSlowWave : public testing::TestWithParam<Wave> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Waves, ChainSweepSlowWave,
                         testing::Values(Wave::Sine, Wave::Triangle, Wave::Square, Wave::SampleAndHold),
                         [](const testing::TestParamInfo<Wave>& w) {
                           std::string name = WaveName(w.param);
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// A second of a slow wave (peak 20000) through Bits on the default chain, fed back, then a
// quarter second of a 220 Hz tone (peak 30000) in the same note: the chain stands on its own
// plateaus (or the wave stands), never trapped by the feedback, so the note keeps it. Kept:
// the tone, from a tenth of a second in, differs from the same note played with FeedBk 0,
// which is what a clear leaves (the cleared voice plays on without feedback, its state
// settled long before). Feedback 0.9 runs the default chain away, which halves it: kept too.
TEST_P(ChainSweepSlowWave, ThroughBitsKeepsItsFeedback) {
  const Wave wave = GetParam();
  constexpr int WAVE_FRAMES = 44100, TONE_FRAMES = 11025, COMPARED_FROM = WAVE_FRAMES + 4410;
  std::vector<int> tone;
  for (int i = 0; i < TONE_FRAMES; ++i)
    tone.push_back(int(std::lround(30000 * std::sin(2 * M_PI * 220 * i / 44100.0))));
  auto render = [](const std::vector<int>& values, double bits, double feedback, int& still) {
    mojo::ScopedManualClock clock;
    Synth synth(1, SynthOutput::None);
    Voice& v = *synth.Voices[0];
    v.SetFXInput(FX_BITS, 1, bits);
    v.SetFXInput(FX_FEEDBK, 1, feedback);
    std::vector<double> out;
    still = HoldNote(*clock, synth, v, audio_test::MakeSamples(values, false), int(values.size()) / 512, &out)
                .longest;
    return audio_test::Channel(out, 0);
  };
  int cases = 0, stood = 0;
  for (double hz : {0.5, 1.0, 2.0, 3.0, 5.0, 7.0}) {
    std::vector<int> values;
    for (int i = 0; i < WAVE_FRAMES; ++i)
      values.push_back(int(std::lround(20000 * WaveAt(wave, i / 44100.0, hz))));
    values.insert(values.end(), tone.begin(), tone.end());
    for (double bits : {0.05, 0.3, 0.6, 0.9}) {
      for (double feedback : {0.3, 0.5, 0.9}) {
        int still = 0, stillDry = 0;
        const std::vector<double> fed = render(values, bits, feedback, still);
        const std::vector<double> dry = render(values, bits, 0.0, stillDry);
        ++cases;
        stood += still > Voice::HELD_FRAMES ? 1 : 0;
        EXPECT_FALSE(std::equal(fed.begin() + COMPARED_FROM, fed.end(), dry.begin() + COMPARED_FROM))
            << WaveName(wave) << " at " << hz << " Hz through Bits " << bits << ", FeedBk " << feedback
            << ": cleared (stood " << still << " frames)";
      }
    }
  }
  // The grid reaches the rule: many of its notes stand longer than HELD_FRAMES.
  EXPECT_GE(stood, cases / 3) << "of " << cases;
}
