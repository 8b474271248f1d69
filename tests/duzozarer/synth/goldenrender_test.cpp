// Fixed renders of every effect kind, alone and in the voice's default chain, with and without
// feedback, from mono and stereo samples: their digests are pinned, so a change to how the voice
// keeps or steps its state that alters a single bit of the output shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "duzozarer/synth/effectcatalogue.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "render_support.h"

using namespace audio;

namespace {

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int b = 0; b < 8; ++b) {
      h ^= (bits >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
};

std::shared_ptr<mojo::AudioData> TestSample(bool stereo) {
  if (!stereo) return audio_test::MakeSine(30000, 377, 20000);
  auto s = audio_test::MakeSamples(std::vector<int>(2 * 30000, 0), true);
  for (int i = 0; i < s->Length(); ++i) {
    s->SetSampleStereo16(i, int16_t(15000 * std::sin(i * 0.05)), 0);
    s->SetSampleStereo16(i, int16_t(9000 * std::sin(i * 0.11) + 3000 * std::sin(i * 0.9)), 1);
  }
  return s;
}

// Setup bits: 1 the default chain around the kind (else the kind alone after the engine),
// 2 feedback, 4 a stereo sample, 8 frame by frame (no whole-fragment forms).
uint64_t Render(int kind, int setup) {
  mojo::ScopedManualClock clock(1000);
  mojo::SeedRnd(77 + uint64_t(kind));
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  v.blockRendering = (setup & 8) == 0;
  if ((setup & 1) == 0) {
    while (v.chainEnd >= 0) v.RemoveChain(0);
    v.InsertFXIntoChain(FX_TORVO_IIZ, 0);
    v.InsertFXIntoChain(kind, 1);
  } else {
    v.InsertFXIntoChain(kind, 2);
  }
  for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input)
    if (kind != FX_TORVO_IIZ && kind != FX_OUTPUT)
      v.SetFXInput(kind, input, std::fmod(0.23 + 0.37 * input + 0.011 * kind, 1.0));
  if (kind == FX_OUTPUT) v.SetFXInput(FX_OUTPUT, 3, 0.8);
  SetTorvoControl(v, TorvoControl::Feedback, (setup & 2) ? 40 : 0);
  SetTorvoControl(v, TorvoControl::Delay, 30);
  SetTorvoControl(v, TorvoControl::Filter, 50);
  SetTorvoControl(v, TorvoControl::Enhance, 20);
  v.TorvoMode(kind == FX_TORVO_IIZ ? 1 : 3);
  v.Note(45 + kind % 12);
  v.NoteOn(TestSample((setup & 4) != 0), nullptr);
  Digest d;
  for (int f = 0; f < 10; ++f) {
    if (f == 7) v.NoteOff();
    double* b = synth.FillAudioBuffer(512);
    for (int i = 0; i < 1024; ++i) d.Add(b[i]);
    d.Add(v.meterL);
    d.Add(v.meterR);
    d.Add(v.drawL[37]);
    clock->Advance(11610);
  }
  return d.h;
}

}  // namespace

TEST(GoldenRender, EveryKindRendersAsPinned) {
  const int setups[] = {0, 1, 2, 3, 4, 7, 8, 11};
  // One digest per kind over all its set-ups; a new kind needs its own row.
  const uint64_t pinned[] = {
      0x59e1f0bcfbd4e58aull,  // Noise
      0x41f176fd98194b7cull,  // Bits
      0x1438a5b6e8ad79e8ull,  // Crunch
      0xceb0a93b635d1760ull,  // Distort
      0x1d89120106af343eull,  // Delay
      0x555e6142c2b8dcbcull,  // Stereo
      0x60557e4af945f5d2ull,  // Compress
      0xd6c9a59e9c78bbf3ull,  // Mono
      0xff144d074aad0307ull,  // Phase
      0xedaec945f154d265ull,  // Shaper
      0x783eadd3d1dbb3c9ull,  // Filter
      0xe36210dfeb8932ccull,  // Sample
      0xbb0265673a4f6809ull,  // Sample R
      0x0405f24ecd466fbaull,  // Drive
      0x3c29b9f56bd83ce0ull,  // Comb
      0xa8f88bf0bf02e761ull,  // Organ
      0x5cf49af51fd7f3eeull,  // FeedBk
      0x69e6e817b37581c9ull,  // Saw
      0xeeb1f290307b7faaull,  // PWM
      0x656cf8b89ea82247ull,  // FM 1
      0x08fa12888f53cd00ull,  // FM 2
      0x778832560133a57full,  // Tri
      0xa62462dd2c9ccd2dull,  // PWM Sub
      0xf22749c48670277dull,  // BitCrush
      0x5486f770dcfceaf6ull,  // Granular
      0x5ced7c54e29b1261ull,  // OutPut
      0x636c6aadc1440415ull,  // L Store
      0x00b447f87379e0eaull,  // R Mix
      0x8e1e9b4107a06ed6ull,  // Wavetable64
      0xabbf139c3ad94eddull,  // Butter
      0x56edefd065310591ull,  // Boost
      0x17601ccf0a2fe47full,  // FX
      0x06544a212e3130abull,  // Lowpass
      0xb1c622757963dc73ull,  // Vector
      0xf5ae8021b2f64628ull,  // Torvo IIz
  };
  static_assert(std::size(pinned) == FX_KINDS, "one pinned digest per effect kind");
  for (int kind = 0; kind < FX_KINDS; ++kind) {
    Digest d;
    for (int s : setups) d.Add(double(Render(kind, s) >> 11));
    if (std::getenv("MARROW_GOLDEN_PRINT"))
      printf("      0x%016llxull,  // %s\n", (unsigned long long)d.h, FXInfo(kind)->name);
    EXPECT_EQ(d.h, pinned[kind]) << "kind " << kind << " " << FXInfo(kind)->name << " renders differently";
  }
}
