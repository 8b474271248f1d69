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
    if (kind != FX_TORVO_IIZ && kind != FX_OUTPUT) v.SetFXInput(kind, input, std::fmod(0.23 + 0.37 * input + 0.011 * kind, 1.0));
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
      0xe799e3131d8c7daaull,  // Noise
      0xfe68d7706ddd31a1ull,  // Bits
      0xd708824003a9a92cull,  // Crunch
      0x888ef301addcee58ull,  // Distort
      0x1c05ac82d262cd80ull,  // Delay
      0xc20e1282fbfa00e4ull,  // Stereo
      0x4d2edb038d68db6bull,  // Compress
      0xe3c15d5e0b58992cull,  // Mono
      0x2b1100f5640b8c70ull,  // Phase
      0x2f79ef8ae2da04ccull,  // Shaper
      0x5738270baae92c63ull,  // Filter
      0xf9a8204cda6eb8d5ull,  // Sample
      0xd13a3fa3c22e135cull,  // Sample R
      0xf6f630fcceff6258ull,  // Drive
      0x2004149716f493eeull,  // Comb
      0x08d550d39515c3bdull,  // Organ
      0x93b8ecbcc8ba8cefull,  // FeedBk
      0x765df011f655f515ull,  // Saw
      0x33eac56acfd08ed7ull,  // PWM
      0x926e22012590ddbaull,  // FM 1
      0xc89ebc29f8c22f94ull,  // FM 2
      0xb431252b4a0e87dfull,  // Tri
      0xf36eed2715c6ccb1ull,  // PWM Sub
      0xb9cc5de73e1baddfull,  // BitCrush
      0x0000791292557b55ull,  // Granular
      0x4a6ede0eefaae7ceull,  // OutPut
      0x2f829f4c59be5801ull,  // L Store
      0x9a9af86bb044bb60ull,  // R Mix
      0xe09b5518123f1013ull,  // Wavetable64
      0x96c3cd32e7576633ull,  // Butter
      0x5032fed17ec86866ull,  // Boost
      0xbeed17b59bc2cc74ull,  // FX
      0xd3c8ec40a8c550caull,  // Lowpass
      0xa8db383b98545e3dull,  // Vector
      0xe1cbc2e94e34a782ull,  // Torvo IIz
  };
  static_assert(std::size(pinned) == FX_KINDS, "one pinned digest per effect kind");
  for (int kind = 0; kind < FX_KINDS; ++kind) {
    Digest d;
    for (int s : setups) d.Add(double(Render(kind, s) >> 11));
    if (std::getenv("MARROW_GOLDEN_PRINT")) printf("      0x%016llxull,  // %s\n", (unsigned long long)d.h, FXInfo(kind)->name);
    EXPECT_EQ(d.h, pinned[kind]) << "kind " << kind << " " << FXInfo(kind)->name << " renders differently";
  }
}
