// The sample-reading kinds and the Torvo engine, rendered one frame per Mix call so that the
// accumulators after each call hold that frame's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "render_support.h"

using namespace audio;
using audio_test::MakeSamples;

namespace {

constexpr double kScale = 1.0 / 65536.0;

// A voice of `synth` playing `sample` at rate 1 through the given chain.
Voice& Prepare(Synth& synth, std::initializer_list<int> chain, std::shared_ptr<mojo::AudioData> sample) {
  Voice& v = *synth.Voices[0];
  while (v.chainEnd >= 0) v.RemoveChain(0);
  int i = 0;
  for (int k : chain) v.InsertFXIntoChain(k, i++);
  // The Tuning and Pitch Bend controls' centre code 63 is a hair flat; play at exactly rate 1.
  v.tuning = 1;
  v.ModPitch(0.5);
  v.Note(53);
  v.NoteOn(std::move(sample), nullptr);
  return v;
}

std::vector<int> Ramp(int frames, int step) {
  std::vector<int> s;
  for (int i = 0; i < frames; ++i) s.push_back(i * step);
  return s;
}

// Left accumulator of the next n frames, in sample units.
std::vector<int> Frames(Voice& v, int n) {
  double buffer[2];
  std::vector<int> out;
  for (int i = 0; i < n; ++i) {
    buffer[0] = buffer[1] = 0;
    v.Mix(buffer, 1);
    out.push_back(int(std::lround(v.accL / kScale)));
  }
  return out;
}

}  // namespace

TEST(SampleKinds, ForwardPlayerReadsBothChannelsAndJumpsToTheLoopRestart) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = Prepare(synth, {11}, MakeSamples({100, -100, 200, -200, 300, -300}, true));
  double buffer[2];
  v.Mix(buffer, 1);
  EXPECT_NEAR(v.accL, 100 * kScale, 1e-12);
  EXPECT_NEAR(v.accR, -100 * kScale, 1e-12);
  EXPECT_TRUE(v.stereoRead);

  Voice& m = Prepare(synth, {11}, MakeSamples(Ramp(8, 100), false));
  m.LoopLength(0.5);  // span 4, restart at 4, no cross-fade
  EXPECT_EQ(Frames(m, 14),
            (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 0, 500, 600, 700, 0, 500}));
  EXPECT_NEAR(m.accR, m.accL, 1e-15);  // mono: the same on both sides
}

TEST(SampleKinds, ReversePlayerStartsAtTheLastFrame) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = Prepare(synth, {12}, MakeSamples(Ramp(5, 10), false));
  EXPECT_EQ(Frames(v, 6), (std::vector<int>{40, 30, 20, 10, 0, 40}));
}

TEST(SampleKinds, ShortSamplesGiveSilenceNotNaN) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  for (int kind : {11, 12, 24, 28, 33, 34}) {
    Voice& v = Prepare(synth, {kind}, MakeSamples({500, 600}, true));  // stereo of 2 frames: sampleLength 1
    v.GrainLength(1.0);
    v.GrainOffset(0.5);
    v.TorvoMode(0);
    for (int f = 0; f < 4; ++f) {
      double buffer[1024] = {};
      v.Mix(buffer, 512);
      for (double x : buffer) ASSERT_TRUE(std::isfinite(x)) << kind;
    }
  }
}

TEST(TorvoEngine, OneShotReleasesWhereThePositionWraps) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = Prepare(synth, {34}, MakeSamples(Ramp(8, 100), false));
  EXPECT_EQ(Frames(v, 8), (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700}));
  EXPECT_TRUE(v.playing);
  EXPECT_EQ(Frames(v, 1), std::vector<int>{0});  // the wrap frame still sounds
  EXPECT_FALSE(v.playing);
  EXPECT_EQ(v.Playhead(), 0.0f);
}

TEST(TorvoEngine, BusySampleIsSilent) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  auto sample = MakeSamples(Ramp(8, 100), false);
  Voice& v = Prepare(synth, {34}, sample);
  Frames(v, 2);
  sample->SetBusy(true);
  EXPECT_EQ(Frames(v, 2), (std::vector<int>{0, 0}));
  sample->SetBusy(false);
  EXPECT_EQ(Frames(v, 1), std::vector<int>{400});
}

TEST(TorvoEngine, SegmentsStartSegmentAndLoop) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  // 508 frames: segments of 4.
  Voice& v = Prepare(synth, {34}, MakeSamples(Ramp(508, 1), false));
  v.TorvoMode(0);
  // Count 0 plays each segment for exactly one period, then moves on.
  EXPECT_EQ(Frames(v, 10), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(v.engine.segment, 2);

  Voice& s = Prepare(synth, {34}, MakeSamples(Ramp(508, 1), false));
  s.TorvoMode(3);
  SetTorvoControl(s, TorvoControl::StartSegment, 3);
  EXPECT_EQ(Frames(s, 2), (std::vector<int>{12, 13}));

  // Mode 3 looping segments 1..2 while switch 0 is on.
  Voice& l = Prepare(synth, {34}, MakeSamples(Ramp(512, 1), false));
  synth.Switches[0] = 1;
  synth.Switches[1] = 0;  // no loop cross-fade
  SetTorvoControl(l, TorvoControl::StartSegment, 0);
  SetTorvoControl(l, TorvoControl::LoopStart, 1);
  SetTorvoControl(l, TorvoControl::LoopEnd, 2);
  std::vector<int> out = Frames(l, 14);  // 512 / 128 = 4 frames a loop segment
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 4, 5}));
  EXPECT_TRUE(l.playing);
  synth.Switches[0] = 0;
}

// Loops with the loop cross-fade: the fade ends on the frame the jump lands on, so no frame of
// the loop's passes steps further than twice the sample's own largest step (a fade read from
// elsewhere steps by a tenth of full scale or more). A 30 Hz sine looping segments 20..40;
// and loops from frame 0, which have nothing before them to fade from, of sines that run two
// periods over the loop's 11 segments (344 frames in mode 3, a 128th of the sample; 346 in
// mode 0, its segment length): a fade toward segment 0 ends a segment away from where the
// jump lands.
TEST(TorvoEngine, LoopCrossFadeMeetsWhereTheJumpLands) {
  const struct {
    int frames;
    double hz;
    int mode, loopStart, loopEnd;
  } cases[] = {
      {44100, 30, 3, 20, 40},
      {44032, 44100.0 / (11 * 344 / 2), 3, 0, 10},
      {44032, 44100.0 / (11 * 346 / 2), 0, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", loop " << c.loopStart << ".." << c.loopEnd);
    mojo::ScopedManualClock clock;
    Synth synth(1, SynthOutput::None);
    Voice& v = Prepare(synth, {34}, audio_test::MakeSine(c.frames, c.hz, 20000));
    v.TorvoMode(c.mode);
    synth.Switches[0] = synth.Switches[1] = 1;  // loop and loop cross-fade on
    SetTorvoControl(v, TorvoControl::LoopStart, c.loopStart);
    SetTorvoControl(v, TorvoControl::LoopEnd, c.loopEnd);
    const std::vector<int> out = Frames(v, 44100);  // some six passes of the loop or more
    const double own = 20000 * mojo::TwoPi * c.hz / 44100;
    int largest = 0;
    for (size_t i = 1; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i] - out[i - 1]));
    EXPECT_TRUE(v.playing);
    EXPECT_LE(largest, 2 * own);
    synth.Switches[0] = 0;
  }
}

// A loop from frame 0 of a sample that does not join itself there (a ramp, a 441 Hz sine whose
// period divides no segment, a decaying tone, a stereo sine beside a ramp), over one, two and
// eleven segments and the whole sample, in both loop modes: around each jump (a segment either
// side) no frame steps further than twice the sample's own largest step and the mismatch the
// jump meets (between where it lands and the frame the loop's end goes on to, or the last
// frame) spread over a segment. Jumping without a fade steps by the whole mismatch (a ramp over
// the whole sample: full scale), a fade toward segment 0 ends a segment away from frame 0.
TEST(TorvoEngine, ALoopFromFrameZeroSpreadsItsJumpOverASegment) {
  std::vector<int> ramp, tone, decay, stereo;
  for (int i = 0; i < 40000; ++i) ramp.push_back(i - 20000);
  for (int i = 0; i < 44032; ++i) {
    tone.push_back(int(std::lround(20000 * std::sin(mojo::TwoPi * i / 100))));
    decay.push_back(int(std::lround(20000 * std::exp(-i / 20000.0) * std::sin(mojo::TwoPi * i / 172))));
    stereo.push_back(tone.back());
    stereo.push_back(i - 22000);
  }
  const struct {
    const char* what;
    const std::vector<int>& values;
    bool stereo;
  } samples[] = {
      {"ramp", ramp, false}, {"441 Hz", tone, false}, {"decay", decay, false}, {"stereo", stereo, true}};
  for (const auto& smp : samples)
    for (int mode : {3, 0})
      for (int loopEnd : {0, 1, 10, 127}) {
        SCOPED_TRACE(testing::Message() << smp.what << ", mode " << mode << ", loop 0.." << loopEnd);
        mojo::ScopedManualClock clock;
        Synth synth(1, SynthOutput::None);
        Voice& v = Prepare(synth, {34}, MakeSamples(smp.values, smp.stereo));
        v.TorvoMode(mode);
        synth.Switches[0] = synth.Switches[1] = 1;  // loop and loop cross-fade on
        SetTorvoControl(v, TorvoControl::LoopEnd, loopEnd);
        const int channels = smp.stereo ? 2 : 1, frames = int(smp.values.size()) / channels;
        auto at = [&](int frame, int c) { return smp.values[size_t(frame * channels + c)]; };
        std::vector<double> out[2];
        std::vector<int> jumps;
        double buffer[2];
        for (int i = 0; i < 3 * frames && v.playing; ++i) {
          const double pos = v.playPos, x = v.engine.prevSegPos;
          const int segment = v.engine.segment;
          buffer[0] = buffer[1] = 0;
          v.Mix(buffer, 1);
          out[0].push_back(v.accL / kScale);
          out[1].push_back(v.accR / kScale);
          // Mode 0 jumps where a segment's period begins again, from the loop's end to segment 0.
          if (mode == 3 ? v.playPos < pos
                        : v.engine.prevSegPos < x && segment == loopEnd && v.engine.segment == 0)
            jumps.push_back(i);
        }
        // Mode 0 goes no further than segment 31 and loops only below it.
        const bool loops = mode == 3 || loopEnd < 31;
        const double seg = mode == 3 ? v.sampleLength / 128.0 : double(v.segmentLength);
        const int end = int((loopEnd + 1) * seg);
        double bound = 0;
        for (int c = 0; c < channels; ++c) {
          double own = 0;
          for (int i = 1; i < frames; ++i) own = std::max(own, double(std::abs(at(i, c) - at(i - 1, c))));
          const int next = end < v.sampleLength ? end : v.sampleLength - 1;
          bound = std::max(bound, 2 * own + std::abs(at(next, c) - at(0, c)) / seg + 1);
        }
        EXPECT_TRUE(v.playing);
        EXPECT_EQ(jumps.empty(), !loops);
        double largest = 0;
        for (int j : jumps)
          for (int i = std::max(1, j - int(seg)); i <= std::min(int(out[0].size()) - 1, j + int(seg)); ++i)
            for (const auto& side : out)
              largest = std::max(largest, std::fabs(side[size_t(i)] - side[size_t(i - 1)]));
        EXPECT_LE(largest, bound);
        synth.Switches[0] = 0;
      }
}

TEST(TorvoEngine, EchoFadeScalesThenEndsTheNote) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  std::vector<int> flat(44100 * 4, 8000);
  Voice& v = Prepare(synth, {34}, MakeSamples(flat, false));
  SetTorvoControl(v, TorvoControl::Echo, 127);  // fade over 2 s
  Frames(v, 1);
  v.NoteOff();
  EXPECT_TRUE(v.playing);
  EXPECT_GT(v.engine.echoFadeStep, 0.0f);
  float step = v.engine.echoFadeStep;
  v.NoteOff();  // a running fade is not restarted
  EXPECT_EQ(v.engine.echoFadeStep, step);
  clock->Advance(1000000);
  EXPECT_NEAR(Frames(v, 1)[0], 4000, 2);
  clock->Advance(1000001);
  Frames(v, 1);
  EXPECT_FALSE(v.playing);

  // An echo control routed to a source at 0 gives a fade of no length: the note ends at once.
  Voice& z = Prepare(synth, {34}, MakeSamples(flat, false));
  synth.ControlValues[130] = 0;
  SetTorvoControl(z, TorvoControl::Echo, 130);
  Frames(z, 1);
  z.NoteOff();
  EXPECT_FALSE(z.playing);
  EXPECT_TRUE(std::isfinite(z.engine.echoFadeGain));
}

TEST(SampleKinds, WavetableAndVectorReadTheirSlices) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  // 128 frames: 64 slices of 2 frames.
  Voice& w = Prepare(synth, {28}, MakeSamples(Ramp(128, 100), false));
  w.Wavetable(0.5);  // index 31, fraction 0.5, previous index 0
  EXPECT_EQ(Frames(w, 2), (std::vector<int>{(0 + 6200) / 2, (100 + 6300) / 2}));
  EXPECT_FLOAT_EQ(w.positionIndicator, 31 / 127.0f);

  // Four loops of one slice in the four quarters, mixed at X 0.5, Y 0.25.
  Voice& v = Prepare(synth, {33}, MakeSamples(Ramp(128, 100), false));
  v.VectorXPos(0.5);
  v.VectorYPos(0.25);
  double top = (0 + 3200) / 2.0, bottom = (6400 + 9600) / 2.0;
  EXPECT_EQ(Frames(v, 1), std::vector<int>{int(top * 0.75 + bottom * 0.25)});
  EXPECT_DOUBLE_EQ(v.engine.vectorReadPos[3], 96.0);
}
