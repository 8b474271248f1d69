// The voice and synthesizer displays, read back from the canvas's recorded batch.
#include <gtest/gtest.h>

#include "duzozarer/synth/synth.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/image.h"
#include "render_support.h"
#include "support/batch.h"

using namespace audio;
using namespace audio_test;

namespace {

struct DisplayFixture : ::testing::Test {
  mojo::ScopedManualClock clock;
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(256, 192, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  Voice voice{nullptr};

  // Line and quad primitives recorded so far, and the first and second vertex of every line.
  int Lines() const { return marrow_test::Primitives(canvas, 2); }
  int Quads() const { return marrow_test::Primitives(canvas, 4); }
  std::vector<mojo::Vertex2f> LineStarts() const { return marrow_test::Corners(canvas, 2, 0); }
  std::vector<mojo::Vertex2f> LineEnds() const { return marrow_test::Corners(canvas, 2, 1); }
};

uint32_t Packed(const mojo::Color& c) {
  auto t = std::make_shared<mojo::Image>(1, 1, mojo::TextureFlags::Dynamic);
  mojo::Canvas k{t};
  k.Color(c);
  return k.PackedColor();
}

}  // namespace

TEST_F(DisplayFixture, NoSampleDrawsADarkGreyBox) {
  voice.DrawAudio(canvas, 4, 8, 88, 64);
  voice.DrawAudioR(canvas, 4, 8, 88, 64);
  voice.DrawSynOsc(canvas, 4, 8, 88, 64);
  EXPECT_EQ(Quads(), 3);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(canvas.Vertices()[0].color, Packed(mojo::Color::DarkGrey * 0.5f));
  EXPECT_FLOAT_EQ(canvas.Vertices()[2].x, 92);
  EXPECT_FLOAT_EQ(canvas.Vertices()[2].y, 72);
}

TEST_F(DisplayFixture, MonoWaveformColumnsFollowTheSample) {
  // A ramp: frame f holds f * 100, so column i shows the value at frame i * step.
  std::vector<int> values;
  for (int f = 0; f < 300; ++f) values.push_back(f * 100);
  voice.sample = MakeSamples(values, false);
  voice.DrawAudio(canvas, 0, 0, 11, 40);  // step 300 / 10 = 30
  ASSERT_EQ(Lines(), 1 + 11);
  auto ends = LineEnds();
  for (int i = 0; i < 11; ++i) {
    float v = voice.sample->GetSample(i * 30, 0);
    EXPECT_FLOAT_EQ(ends[size_t(1 + i)].y, 20 + v * 20) << i;
  }
  canvas.DiscardBatch();
  voice.DrawAudioR(canvas, 0, 0, 11, 40);  // mirrored in time
  ends = LineEnds();
  EXPECT_FLOAT_EQ(ends[1].y, 20 + voice.sample->GetSample(300, 0) * 20);
  EXPECT_FLOAT_EQ(ends[11].y, 20 + voice.sample->GetSample(0, 0) * 20);
  EXPECT_EQ(ends[1].color, Packed(mojo::Color::Gold * 0.8f));
}

TEST_F(DisplayFixture, PlayheadAndIconMarkersOnlyWhilePlaying) {
  voice.sample = MakeSine(8800, 100, 1000);
  voice.playPos = 4400;
  voice.DrawPlayhead(canvas, 10, 0, 88, 64);
  voice.DrawIcon(canvas, 28, 10, 0, 88, 64);
  const int stoppedLines = Lines();
  EXPECT_EQ(stoppedLines, 1 + 88);  // the icon's waveform only
  canvas.DiscardBatch();
  voice.playing = true;
  voice.DrawPlayhead(canvas, 10, 0, 88, 64);
  auto starts = LineStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_FLOAT_EQ(starts[0].x, 10 + 44);
  EXPECT_EQ(starts[0].color, Packed(mojo::Color::White * 0.8f));
  canvas.DiscardBatch();
  voice.engine.tableIndex = 32;
  voice.DrawIcon(canvas, 28, 10, 0, 88, 64);
  starts = LineStarts();
  EXPECT_FLOAT_EQ(starts.back().x, 10 + 44);  // 32 of 64 tables across 88 pixels
  canvas.DiscardBatch();
  voice.DrawIcon(canvas, 7, 10, 0, 88, 64);  // a kind without an icon
  EXPECT_TRUE(canvas.DrawOps().empty());
}

// In key-zone mode the marker stands where the key's zone reads: zone 2 starts half-way, so
// 1100 frames into the note is frame 5500 of 8800. A key without a zone, or a read past the
// sample's end, sounds nothing and shows no marker.
TEST_F(DisplayFixture, TorvoKeyZoneMarkerFollowsTheZoneRead) {
  voice.sample = MakeSine(8800, 100, 1000);
  voice.sampleLength = 8800;
  voice.playing = true;
  voice.engine.torvoMode = 4;
  voice.key = 60;
  voice.subvoiceRef[60] = 2;
  voice.subvoiceStart[2] = 64;
  voice.playPos = 1100;
  const struct {
    int zone;
    double playPos;
    int markers;
  } cases[] = {{2, 1100, 1}, {15, 1100, 0}, {2, 4400, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    voice.subvoiceRef[60] = uint8_t(c.zone);
    voice.playPos = c.playPos;
    canvas.DiscardBatch();
    voice.DrawIcon(canvas, 34, 10, 0, 88, 64);
    ASSERT_EQ(Lines(), 1 + 88 + c.markers);
    if (c.markers) {
      EXPECT_FLOAT_EQ(LineStarts().back().x, 10 + 55);
      EXPECT_FLOAT_EQ(LineEnds().back().y, 63);
    }
  }
}

TEST_F(DisplayFixture, OutputOfAVoiceThatNeverPlayedIsFlat) {
  voice.DrawOut(canvas, 0, 0, 50, 40);
  EXPECT_EQ(Quads(), 2);
  auto starts = LineStarts(), ends = LineEnds();
  for (size_t k = 0; k < starts.size(); ++k) EXPECT_FLOAT_EQ(starts[k].y, ends[k].y);
}

TEST_F(DisplayFixture, LFOCurveStaysInsideItsBox) {
  Synth synth(0, SynthOutput::None);
  synth.SetKontrolInput(4, 4, 1.0);  // height 1: centred on the top edge
  synth.SetKontrolInput(4, 3, 1.0);
  synth.SetKontrolInput(4, 2, 0.5);
  synth.DrawLFO(canvas, 1, 20, 30, 100, 50);
  auto starts = LineStarts(), ends = LineEnds();
  ASSERT_EQ(starts.size(), 1 + 100u);
  float minY = 1e9f;
  for (size_t k = 1; k < ends.size(); ++k) {
    EXPECT_GE(ends[k].y, 30);
    EXPECT_LE(ends[k].y, 80);
    minY = std::min(minY, ends[k].y);
  }
  EXPECT_FLOAT_EQ(minY, 30);
}
