// Fixed renders of every effect kind, alone and in the voice's default chain, with and without
// feedback, from mono and stereo samples: their digests are pinned, so a change to how the voice
// keeps or steps its state that alters a single bit of the output shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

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
    v.InsertFXIntoChain(34, 0);
    v.InsertFXIntoChain(kind, 1);
  } else {
    v.InsertFXIntoChain(kind, 2);
  }
  for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input)
    if (kind != 34 && kind != 25) v.SetFXInput(kind, input, std::fmod(0.23 + 0.37 * input + 0.011 * kind, 1.0));
  if (kind == 25) v.SetFXInput(25, 3, 0.8);
  SetTorvoControl(v, TorvoControl::Feedback, (setup & 2) ? 40 : 0);
  SetTorvoControl(v, TorvoControl::Delay, 30);
  SetTorvoControl(v, TorvoControl::Filter, 50);
  SetTorvoControl(v, TorvoControl::Enhance, 20);
  v.TorvoMode(kind == 34 ? 1 : 3);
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
  uint64_t all = 0;
  std::vector<uint64_t> digests;
  for (int kind = 0; kind < 35; ++kind) {
    Digest d;
    for (int s : setups) {
      uint64_t h = Render(kind, s);
      d.Add(double(h >> 11));
      digests.push_back(h);
    }
    all ^= d.h + uint64_t(kind);
  }
  if (std::getenv("MARROW_GOLDEN_PRINT"))
    for (size_t i = 0; i < digests.size(); ++i) printf("%zu %016llx\n", i, (unsigned long long)digests[i]);
  EXPECT_EQ(all, 2032156696915631693ull);
}
