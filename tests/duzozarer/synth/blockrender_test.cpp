// Rendering the chain's tail kind by kind over a fragment must give, bit for bit, what rendering
// it frame by frame gives.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "render_support.h"

using namespace audio;

namespace {

struct ChainSetup {
  std::vector<int> chain;
  std::vector<std::pair<int, double>> inputs[FX_KINDS];
  int mode;
  int noise, pan, delay, bitz, enhance, filter;
  int startSegment;  // moves the play position on the first frame
  bool stereoSample;
};

std::vector<double> RenderWith(const ChainSetup& s, bool blocks, uint64_t seed) {
  mojo::ScopedManualClock clock;
  mojo::SeedRnd(seed);
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  v.blockRendering = blocks;
  while (v.chainEnd >= 0) v.RemoveChain(0);
  for (size_t i = 0; i < s.chain.size(); ++i) v.InsertFXIntoChain(s.chain[i], int(i));
  for (int k = 0; k < FX_KINDS; ++k)
    for (auto [input, value] : s.inputs[k]) v.SetFXInput(k, input, value);
  v.TorvoMode(s.mode);
  SetTorvoControl(v, TorvoControl::Noise, s.noise);
  SetTorvoControl(v, TorvoControl::Pan, s.pan);
  SetTorvoControl(v, TorvoControl::Delay, s.delay);
  SetTorvoControl(v, TorvoControl::Bitz, s.bitz);
  SetTorvoControl(v, TorvoControl::Enhance, s.enhance);
  SetTorvoControl(v, TorvoControl::Filter, s.filter);
  SetTorvoControl(v, TorvoControl::StartSegment, s.startSegment);
  auto sample = s.stereoSample ? audio_test::MakeSamples(std::vector<int>(20000, 0), true)
                               : audio_test::MakeSine(30000, 377, 20000);
  if (s.stereoSample)
    for (int i = 0; i < sample->Length(); ++i) {
      sample->SetSampleStereo16(i, int16_t(15000 * std::sin(i * 0.05)), 0);
      sample->SetSampleStereo16(i, int16_t(9000 * std::sin(i * 0.11)), 1);
    }
  v.Note(50);
  v.NoteOn(sample, nullptr);
  std::vector<double> out;
  for (int f = 0; f < 12; ++f) {
    if (f == 9) v.NoteOff();
    double* b = synth.FillAudioBuffer(512);
    out.insert(out.end(), b, b + 1024);
    out.push_back(v.meterL);
    out.push_back(v.drawR[50]);
    clock->Advance(11610);
  }
  return out;
}

}  // namespace

TEST(BlockRendering, MatchesFrameByFrameBitForBit) {
  const int tailKinds[] = {1,  2,  3,  4,  5,  7,  8,  9,  10, 13, 14, 15,
                           16, 19, 20, 23, 24, 25, 29, 30, 31, 32, 33};
  mojo::SeedRnd(99);
  for (int round = 0; round < 80; ++round) {
    ChainSetup s;
    s.chain = {34};
    if (round % 4 == 3) s.chain.push_back(17);  // an oscillator in the head too
    if (round % 8 == 5) s.chain.push_back(0);   // noise in the head: its random numbers come first
    int cells = 1 + mojo::RndInt(6);
    for (int c = 0; c < cells; ++c) {
      int k = tailKinds[mojo::RndInt(int(std::size(tailKinds)))];
      bool dup = false;
      for (int x : s.chain) dup |= x == k;
      if (!dup) s.chain.push_back(k);
    }
    if (round % 6 == 1) {  // the two filter-line kinds side by side, in either order
      std::erase_if(s.chain, [](int k) { return k == 10 || k == 32; });
      s.chain.insert(s.chain.end(), {round % 12 == 1 ? 10 : 32, round % 12 == 1 ? 32 : 10});
    }
    for (int k : s.chain)
      for (int input = 1; input <= 4; ++input) s.inputs[k].push_back({input, mojo::Rnd(0.0, 1.0)});
    s.mode = round % 5 == 0 ? 0 : 3;
    s.noise = mojo::RndInt(2) * 40;
    s.pan = mojo::RndInt(128);
    s.delay = mojo::RndInt(128);
    s.bitz = mojo::RndInt(3) * 20;
    s.enhance = mojo::RndInt(2) * 60;
    s.filter = mojo::RndInt(128);
    s.startSegment = round % 3 == 2 ? 20 : 0;
    s.stereoSample = round % 3 == 0;
    std::vector<double> frameByFrame = RenderWith(s, false, 5000 + uint64_t(round));
    std::vector<double> blocks = RenderWith(s, true, 5000 + uint64_t(round));
    long at = audio_test::FirstBitDifference(frameByFrame, blocks);
    ASSERT_EQ(at, -1) << "round " << round << " value " << at << " chain " << testing::PrintToString(s.chain)
                      << ": " << frameByFrame[size_t(at)] << " frame by frame, " << blocks[size_t(at)]
                      << " kind by kind";
  }
}

// A mono note's sides differ while noise plays and are equal after it stops; the delay's one
// cell then still holds a value of each side's own.
TEST(BlockRendering, SidesThatBecomeEqualKeepTheirOwnDelayCells) {
  auto render = [](bool blocks) {
    mojo::ScopedManualClock clock;
    mojo::SeedRnd(7);
    Synth synth(1, SynthOutput::None);
    Voice& v = *synth.Voices[0];
    v.blockRendering = blocks;
    SetTorvoControl(v, TorvoControl::Delay, 0);
    SetTorvoControl(v, TorvoControl::Noise, 60);
    SetTorvoControl(v, TorvoControl::Mix, 64);  // the stereo kind keeps some of the right side
    v.Note(50);
    v.NoteOn(audio_test::MakeSine(30000, 377, 20000), nullptr);
    std::vector<double> out;
    for (int f = 0; f < 6; ++f) {
      if (f == 3) SetTorvoControl(v, TorvoControl::Noise, 0);
      double* b = synth.FillAudioBuffer(512);
      out.insert(out.end(), b, b + 1024);
      out.push_back(v.delay.delayLineL[0]);
      out.push_back(v.delay.delayLineR[0]);
      clock->Advance(11610);
    }
    return out;
  };
  std::vector<double> frameByFrame = render(false), blocks = render(true);
  long at = audio_test::FirstBitDifference(frameByFrame, blocks);
  ASSERT_EQ(at, -1) << "value " << at;
  // The cells told the sides apart when the noise stopped.
  EXPECT_NE(frameByFrame[3 * 1026 - 2], frameByFrame[3 * 1026 - 1]);
}

// Lowpass passing through finds the sides ordinary and hands that to the kind after it alone:
// Boost right after it takes it, while after Drive at gain 0, which makes -0 of every negative
// value, Boost must look again and step them to +0 (a debug build asserts what each kind was
// handed).
TEST(BlockRendering, OrdinarySidesReachOnlyTheNextKind) {
  for (const std::vector<int>& chain : {std::vector<int>{34, 32, 30}, {34, 32, 13, 30}, {34, 13, 32, 30}}) {
    ChainSetup s{};
    s.chain = chain;
    s.inputs[32] = {{1, 0.0}, {2, 0.0}};
    s.inputs[13] = {{1, 0.0}};
    s.inputs[30] = {{1, 0.7}, {2, 0.7}, {3, 0.0}};
    s.mode = 3;
    std::vector<double> frameByFrame = RenderWith(s, false, 11), blocks = RenderWith(s, true, 11);
    long at = audio_test::FirstBitDifference(frameByFrame, blocks);
    ASSERT_EQ(at, -1) << "value " << at << " chain " << testing::PrintToString(chain);
  }
}
