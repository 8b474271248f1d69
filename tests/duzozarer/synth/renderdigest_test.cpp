// Digests of many renders, pinned: varied controls, mono and stereo samples with silent
// stretches, every effect kind, the heaviest chain at several cutoff and resonance pairs,
// sixteen voices with their tails, runaway values and a song section. Every bit of the mix and
// of each voice's meters, output, draw buffers and play position goes in, so a faster way of
// rendering has to give exactly what the plain frame-by-frame render gives.
// MARROW_DIGEST_PRINT=1 prints the digest of every render.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/widevectors.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "render_support.h"
#include "support/song_section.h"

using namespace audio;

namespace {

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(uint64_t bits) {
    for (int b = 0; b < 8; ++b) {
      h ^= (bits >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  void Add(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Add(bits);
  }
};

bool Printing() { return std::getenv("MARROW_DIGEST_PRINT") != nullptr; }

// Samples: 0 mono, 1 stereo, both with silent stretches (exact zeros, one side only too), and
// 2 a mono sample too short for the slices and segments.
std::shared_ptr<mojo::AudioData> TestSample(int kind) {
  if (kind == 2) return audio_test::MakeSine(50, 900, 14000);
  const bool stereo = kind == 1;
  const int frames = 20000;
  std::vector<int> values(size_t(frames) * (stereo ? 2 : 1), 0);
  for (int i = 0; i < frames; ++i) {
    bool silent = (i >= 3000 && i < 5000) || (i >= 12000 && i < 12400) || i >= 19000;
    int l = silent ? 0 : int(14000 * std::sin(i * 0.043) + 5000 * std::sin(i * 0.71));
    int r = silent || (i >= 8000 && i < 9000) ? 0 : int(11000 * std::sin(i * 0.027 + 1.0));
    if (stereo) {
      values[size_t(2 * i)] = l;
      values[size_t(2 * i + 1)] = r;
    } else {
      values[size_t(i)] = l;
    }
  }
  return audio_test::MakeSamples(values, stereo);
}

// The voice's values that go into a digest, in order.
template <typename To>
void AddVoice(To& d, const Voice& v) {
  auto add = [&d](double x) {
    if constexpr (std::is_same_v<To, Digest>) d.Add(x);
    else d.push_back(x);
  };
  for (double x : {double(v.meterL), double(v.meterR), v.accL, v.accR, v.outL, v.outR,
                   double(v.positionIndicator), v.playPos, double(v.playing)})
    add(x);
  for (int i = 0; i < DRAW_POINTS; ++i) {
    add(v.drawL[size_t(i)]);
    add(v.drawR[size_t(i)]);
  }
}

// Fragment lengths of a render: mostly full fragments, some short ones.
constexpr int FRAGMENTS[] = {512, 512, 512, 300, 512, 512, 1, 512, 512, 77, 512, 512, 512, 512};
constexpr int RELEASE_AT = 8;

struct RenderSetup {
  int voices = 1;
  std::vector<int> chain;                     // empty: the voice's default chain
  std::vector<std::array<double, 3>> inputs;  // kind, input, value
  std::vector<std::pair<TorvoControl, double>> controls;
  int sample = 0;
  int mode = 3;
  bool frameByFrame = false;
  uint64_t seed = 1;
  std::vector<std::pair<int, int>> switches;  // synth switch, value
  bool tables = false;                        // uneven segment tables and key zones
  bool sweep = false;  // the synth's control values 128..191 change every fragment, now and then to 0
};

void Configure(Voice& v, const RenderSetup& s, int index) {
  v.blockRendering = !s.frameByFrame;
  if (!s.chain.empty()) {
    while (v.chainEnd >= 0) v.RemoveChain(0);
    for (size_t i = 0; i < s.chain.size(); ++i) v.InsertFXIntoChain(s.chain[i], int(i));
  }
  for (const auto& in : s.inputs) v.SetFXInput(int(in[0]), int(in[1]), in[2]);
  for (const auto& [c, code] : s.controls) SetTorvoControl(v, c, code);
  v.TorvoMode(s.mode);
  if (s.tables) {
    for (int i = 0; i < 128; ++i) {
      v.SetTorvoVolumeTable(i, 0.3f + 0.7f * float((i * 37) % 11) / 10.0f);
      v.SetTorvoTableCount(i, (i * 5) % 4);
    }
    for (int k = 0; k < 96; ++k) v.SetSubvoiceRef(k, (k / 7) % 17);
    for (int z = 0; z < 16; ++z) {
      v.SetSubvoiceStart(z, (z * 9) % 60);
      v.SetSubvoiceEnd(z, 60 + (z * 13) % 68);
    }
  }
  v.key = 30 + 3 * index;
  v.Note(38 + 5 * index % 40);
}

// Renders the set-up; `values`, when given, takes each fragment's digested values.
uint64_t Render(const RenderSetup& s, std::vector<std::vector<double>>* values = nullptr) {
  mojo::ScopedManualClock clock(5000);
  mojo::SeedRnd(s.seed);
  Synth synth(s.voices, SynthOutput::None);
  for (const auto& [sw, value] : s.switches) synth.Switches[size_t(sw)] = int8_t(value);
  auto sample = TestSample(s.sample);
  for (int i = 0; i < s.voices; ++i) {
    Voice& v = *synth.Voices[size_t(i)];
    Configure(v, s, i);
    v.NoteOn(sample, nullptr);
  }
  Digest d;
  for (size_t f = 0; f < std::size(FRAGMENTS); ++f) {
    for (int i = 0; i < s.voices; ++i) {
      Voice& v = *synth.Voices[size_t(i)];
      if (int(f) == RELEASE_AT - i % 3) v.NoteOff();
      if (s.voices > 1 && int(f) == 4 + i % 5 && i % 2 == 1) v.NoteStop();
      if (s.voices > 1 && int(f) == 11 && i % 4 == 0) v.NoteOn(sample, nullptr);
    }
    if (s.sweep)
      for (int k = 128; k < 192; ++k)
        synth.ControlValues[size_t(k)] = (int(f) * 3 + k) % 4 == 0 ? 0 : (int(f) * 23 + k * 7) % 128;
    const int frames = FRAGMENTS[f];
    double* b = synth.FillAudioBuffer(frames);
    for (int i = 0; i < 2 * frames; ++i) d.Add(b[i]);
    for (int i = 0; i < s.voices; ++i) AddVoice(d, *synth.Voices[size_t(i)]);
    if (values) {
      values->emplace_back(b, b + 2 * frames);
      for (int i = 0; i < s.voices; ++i) AddVoice(values->back(), *synth.Voices[size_t(i)]);
    }
    clock->Advance(frames * 1000000 / 44100);
  }
  return d.h;
}

// Where a render first leaves the plain one, frame by frame on the two-lane road: the set-up,
// the fragment and the value (the mix's interleaved frames, then each voice's values).
std::string FirstDeparture(const std::vector<RenderSetup>& setups) {
  const bool wide = WideVectorsAllowed();
  for (size_t i = 0; i < setups.size(); ++i) {
    std::vector<std::vector<double>> fast, plain;
    Render(setups[i], &fast);
    RenderSetup reference = setups[i];
    reference.frameByFrame = true;
    WideVectorsAllowed() = false;
    Render(reference, &plain);
    WideVectorsAllowed() = wide;
    for (size_t f = 0; f < fast.size(); ++f) {
      long at = audio_test::FirstBitDifference(plain[f], fast[f]);
      if (at < 0) continue;
      const long mixValues = 2 * FRAGMENTS[f];
      std::string what = at < mixValues ? "frame " + std::to_string(at / 2) + (at % 2 ? " right" : " left")
                                        : "voice value " + std::to_string(at - mixValues);
      char values[80];
      std::snprintf(values, sizeof values, ": %.17g where frame by frame gives %.17g", fast[f][size_t(at)],
                    plain[f][size_t(at)]);
      return "set-up " + std::to_string(i) + " fragment " + std::to_string(f) + " " + what + values;
    }
  }
  return "every set-up renders as frame by frame does: the frame steps themselves changed";
}

// Renders every set-up and folds their digests into one, which must be `pinned`; otherwise
// says where a render first leaves the plain frame-by-frame one.
void ExpectDigest(const char* group, const std::vector<RenderSetup>& setups, uint64_t pinned) {
  Digest all;
  for (size_t i = 0; i < setups.size(); ++i) {
    uint64_t h = Render(setups[i]);
    if (Printing()) std::printf("%s %zu %016llx\n", group, i, (unsigned long long)h);
    all.Add(h);
  }
  if (Printing()) std::printf("%s all %llu\n", group, (unsigned long long)all.h);
  if (all.h != pinned)
    ADD_FAILURE() << group << " digest " << all.h << ", pinned " << pinned << "; " << FirstDeparture(setups);
}

// The chain with the most work per frame: the 62-tap filter, the lowpass with enhance, tan,
// the grains, sin and fmod.
const std::vector<int> HEAVIEST = {34, 10, 32, 29, 24, 15, 19, 20, 14, 33};

// Every digest twice: with the four-lane loops where the processor has them, and with the
// two-lane and scalar ones alone.
class RenderDigest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { WideVectorsAllowed() = GetParam(); }
  void TearDown() override { WideVectorsAllowed() = true; }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Lanes, RenderDigest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Wide" : "Narrow"; });

TEST_P(RenderDigest, ControlsVaried) {
  using C = TorvoControl;
  const C controls[] = {
      C::Volume, C::Volume2,   C::Pan,       C::Filter,  C::Enhance,      C::Stereo,     C::Mix,
      C::Bitz,   C::Noise,     C::NoiseTune, C::Boost,   C::Res,          C::Portamento, C::PortamentoSpeed,
      C::Delay,  C::DelayIn,   C::DelayOut,  C::Echo,    C::Feedback,     C::PitchBend,  C::RootNote,
      C::Tuning, C::LoopStart, C::LoopMix,   C::LoopEnd, C::StartSegment, C::BTune,      C::Loop,
      C::LoopX};
  std::mt19937_64 rng(2024);
  std::vector<RenderSetup> setups;
  for (int round = 0; round < 48; ++round) {
    RenderSetup s;
    s.seed = 100 + uint64_t(round);
    s.sample = round % 2;
    s.mode = int(rng() % 5);
    s.frameByFrame = round % 6 == 5;
    s.tables = round % 4 == 2;
    s.sweep = round % 2 == 0;
    for (C c : controls) {
      uint64_t r = rng() % 8;
      if (r < 3) continue;  // left as it is
      double code;
      if (c == C::Portamento || c == C::Loop || c == C::LoopX) code = double(rng() % 8);
      else if (c == C::Volume || c == C::Volume2) code = double(40 + rng() % 88);  // audible
      else if (c == C::Bitz) code = double(rng() % 12);  // coarser steps quantise the whole signal to 0
      else if (r == 7 && c != C::Echo)
        code = double(128 + rng() % 86);  // a routed code: switches, functions, velocity, LFOs
      else code = double(rng() % 128);
      s.controls.push_back({c, code});
    }
    for (int sw = 0; sw < 8; ++sw) s.switches.push_back({sw, int(rng() % 2)});
    setups.push_back(s);
  }
  // Set-up 28 held at full scale before; set-up 45 loops in mode 3 with the cross-fade, which
  // now meets the frame the jump lands on; set-up 27 loops segment 0 alone (LoopStart and
  // LoopEnd as a new voice has them), now faded after each jump; the set-ups with noise draw
  // it from the synthesizer's own generator.
  ExpectDigest("controls", setups, 2182996891659464857ull);
}

TEST_P(RenderDigest, EveryKindAloneAndInTheDefaultChain) {
  std::vector<RenderSetup> setups;
  for (int kind = 0; kind < FX_KINDS; ++kind) {
    for (int variant = 0; variant < 4; ++variant) {
      RenderSetup s;
      s.seed = 300 + uint64_t(kind * 4 + variant);
      s.sample = variant % 2;
      if (variant < 2) {
        s.chain = {34, kind};
      } else {
        s.chain = {34, 1, kind, 16, 4, 5, 32, 30};  // a default chain with the kind inside
        s.inputs.push_back({30, 1, 0.7});
        s.inputs.push_back({30, 2, 0.7});
      }
      if (kind != 34 && kind != 25)
        for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input)
          s.inputs.push_back({double(kind), double(input),
                              std::fmod(0.31 + 0.29 * input + 0.017 * kind * (variant + 1), 1.0)});
      if (kind == 25) s.inputs.push_back({25, 3, 0.7});
      s.controls = {{TorvoControl::Feedback, variant == 3 ? 50.0 : 0.0},
                    {TorvoControl::Delay, 20.0 + variant},
                    {TorvoControl::Filter, variant == 1 ? 0.0 : 40.0},
                    {TorvoControl::Enhance, variant == 2 ? 30.0 : 0.0},
                    {TorvoControl::Stereo, variant == 0 ? 63.0 : 90.0}};
      s.mode = kind == 34 ? variant : 3;
      setups.push_back(s);
    }
  }
  // The noise kinds' set-ups draw from the synthesizer's own generator.
  ExpectDigest("kinds", setups, 11527375903233656895ull);
}

TEST_P(RenderDigest, HeaviestChainAtCutoffsAndResonances) {
  const double pairs[][2] = {{0, 0.1}, {0.1, 0.1}, {0.33, 0.5}, {0.5, 1}, {0.77, 0.25}, {1, 0.5}, {1, 1}};
  std::vector<RenderSetup> setups;
  int n = 0;
  for (const auto& p : pairs) {
    for (int sample = 0; sample < 2; ++sample) {
      RenderSetup s;
      s.seed = 700 + uint64_t(n++);
      s.sample = sample;
      s.chain = HEAVIEST;
      s.inputs = {{10, 2, p[0]}, {10, 1, p[1]}, {10, 3, 0.5}, {32, 1, 0.5},
                  {32, 2, 0.5},  {29, 3, 0.5},  {24, 1, 0.2}, {14, 1, 0.5}};
      s.controls = {{TorvoControl::Filter, 64}, {TorvoControl::Enhance, 64}};
      setups.push_back(s);
    }
  }
  ExpectDigest("heaviest", setups, 12207284706087106855ull);
}

TEST_P(RenderDigest, SixteenVoicesWithTails) {
  std::vector<RenderSetup> setups;
  for (int variant = 0; variant < 6; ++variant) {
    RenderSetup s;
    s.voices = 16;
    s.seed = 900 + uint64_t(variant);
    s.sample = variant % 3;  // the short sample ends its notes at once
    s.controls = {{TorvoControl::Delay, variant % 2 ? 0.0 : 40.0},
                  {TorvoControl::Feedback, variant >= 4 ? 30.0 : 0.0},
                  {TorvoControl::Pan, 20.0 * variant},
                  {TorvoControl::Volume, 127.0 - 10 * variant},
                  {TorvoControl::Stereo, variant == 3 ? 110.0 : 63.0},
                  {TorvoControl::Filter, variant == 5 ? 70.0 : (variant == 1 ? 130.0 : 0.0)},
                  {TorvoControl::Enhance, variant == 3 ? 131.0 : 0.0}};
    s.sweep = variant == 1 || variant == 3;
    s.frameByFrame = variant == 2;
    setups.push_back(s);
  }
  ExpectDigest("voices", setups, 10723045931716822389ull);
}

TEST_P(RenderDigest, RunawayValuesAreScrubbed) {
  std::vector<RenderSetup> setups;
  for (int variant = 0; variant < 6; ++variant) {
    RenderSetup s;
    s.seed = 1100 + uint64_t(variant);
    s.sample = variant % 2;
    // Drive on full feedback grows past any double; the shaper near its pole gives infinities;
    // a filter of huge dry gain gives the bits kind values past 32 bits.
    s.chain = variant < 2   ? std::vector<int>{34, 13, 13, 13, 4, 5}
              : variant < 4 ? std::vector<int>{34, 9, 9, 29, 32}
                            : std::vector<int>{34, 10, 1, 4, 5};
    s.inputs = {{13, 1, 1.0}, {9, 1, 0.02}, {29, 1, 1.0}, {29, 2, 1.0},
                {29, 3, 1.0}, {32, 1, 0.4}, {10, 2, 0.5}, {10, 3, -1e6}};
    s.controls = {{TorvoControl::Feedback, variant < 4 ? 127.0 : 0.0}, {TorvoControl::Delay, 10}};
    s.frameByFrame = variant == 3;
    setups.push_back(s);
  }
  ExpectDigest("runaway", setups, 15092350016522774998ull);
}

TEST_P(RenderDigest, SongSectionOnSixteenVoices) {
  mojo::ScopedManualClock clock(0);
  mojo::SeedRnd(5);
  Synth synth(16, SynthOutput::None);
  for (int i = 0; i < 16; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(22050, 110 + 20 * i, 12000));
  audio_test::StartSixteenTrackSection(synth);
  Digest d;
  for (int f = 0; f < 400; ++f) {
    double* b = audio_test::PlaySectionFragment(synth, *clock, f);
    for (int i = 0; i < 1024; ++i) d.Add(b[i]);
    for (int i = 0; i < 16; ++i) AddVoice(d, *synth.Voices[size_t(i)]);
  }
  for (auto& s : sound) s.reset();
  if (Printing()) std::printf("song all %llu\n", (unsigned long long)d.h);
  EXPECT_EQ(d.h, 5222487783891878991ull);
}

TEST(FmodWhole, WholeRemaindersAreFmodsBitForBit) {
  std::mt19937_64 rng(7);
  for (int k = 0; k < 200000; ++k) {
    double y = double(1 + rng() % (k % 2 ? 300 : 200000));
    double x =
        std::ldexp(double(rng() >> 11), -int(rng() % 40)) + (k % 7 == 0 ? y * double(rng() % 1000) : 0.0);
    double a = FmodWhole(x, y), b = std::fmod(x, y), c = FmodWholeBy(x, y, 1.0 / y);
    ASSERT_EQ(std::memcmp(&a, &b, 8), 0) << x << " " << y;
    ASSERT_EQ(std::memcmp(&c, &b, 8), 0) << x << " " << y;
  }
}

// The organ takes each drawbar's remainder from the one before (by twice the period).
TEST(FmodWhole, PowerOfTwoRemaindersNestBitForBit) {
  std::mt19937_64 rng(11);
  for (int k = 0; k < 200000; ++k) {
    double x = std::ldexp(double(rng() >> 11), -int(rng() % 48)) * (k % 5 == 0 ? -1.0 : 1.0);
    if (k % 97 == 0) x = -512.0 * double(rng() % 9);  // multiples, -0 and +0 remainders
    double y = std::ldexp(1.0, 4 + int(rng() % 6));
    double nested = FmodPow2(FmodPow2(x, 2 * y), y), direct = std::fmod(x, y);
    ASSERT_EQ(std::memcmp(&nested, &direct, 8), 0) << x << " " << y;
  }
}
