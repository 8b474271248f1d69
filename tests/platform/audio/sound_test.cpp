// Waveform sounds, sounds from sample buffers and their previews, channels over OpenAL's null
// device, and LoadALBuffer's conversions and lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/canvas.h"
#include "platform/notes.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"

using mojo::Sound;

namespace {

// Writes a 44100 Hz wav file with the given layout into the scratch directory and returns its
// path. The sample bytes step by 7 and wrap at 256, so neighbouring samples differ and a mixed-up
// frame or channel shows in a comparison.
std::string WavPath(const std::string& name, int channels, int bits, int frames) {
  const int bytes = frames * channels * bits / 8;
  std::string wav = marrow_test::WavHeader(channels, bits, 44100, bytes);
  for (int i = 0; i < bytes; ++i) wav += char(i * 7);
  return marrow_test::WriteScratch("sound", name, wav);
}

}  // namespace

// The arguments after the shape are the size index, the step length and step amount, the smoothing
// and the roughness. Index 0 gives 2048 samples, 3 gives 256 and 4 gives 128. Each effect is
// compared with the plain wave of the same shape and size.
TEST(WaveSound, ShapesAndShaping) {
  std::vector<uint8_t> sq = Sound::MakeWave(mojo::WAVE_SQUARE, 3, 0, 0, 0, 0);
  ASSERT_EQ(sq.size(), 256u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(sq[size_t(i)], i < 128 ? 255 : 0) << i;
  std::vector<uint8_t> sine = Sound::MakeWave(mojo::WAVE_SIN, 4, 0, 0, 0, 0);
  EXPECT_EQ(sine.size(), 128u);
  EXPECT_EQ(sine[0], 127);
  EXPECT_EQ(sine[32], 254);  // sin of a single-precision pi/2 stays a hair under 1
  // 256 samples hold one cycle: it starts at the middle, peaks after a quarter and reaches the
  // bottom after three quarters.
  std::vector<uint8_t> tri = Sound::MakeWave(mojo::WAVE_TRIANGLE, 3, 0, 0, 0, 0);
  EXPECT_EQ(tri[0], 127);
  EXPECT_EQ(tri[64], 255);
  EXPECT_EQ(tri[192], 0);
  EXPECT_EQ(Sound::MakeWave(mojo::WAVE_SAW, 0, 0, 0, 0, 0).size(), 2048u);
  EXPECT_EQ(Sound::MakeWave(mojo::WAVE_SAW, 9, 0, 0, 0, 0).size(),
            128u);  // a size index out of range is clamped

  // Steps of 100 every 64 samples add 0, 100, 200 and 300 mod 256 = 44 to the quarters.
  std::vector<uint8_t> base = Sound::MakeWave(mojo::WAVE_SAW, 3, 0, 0, 0, 0);
  std::vector<uint8_t> stepped = Sound::MakeWave(mojo::WAVE_SAW, 3, 64, 100, 0, 0);
  // Sample 10 of each quarter stands for the whole quarter. The cast wraps the difference as the
  // wave's own bytes do, so the last quarter compares 44 with 300 % 256.
  for (int q = 0; q < 4; ++q)
    EXPECT_EQ(uint8_t(stepped[size_t(64 * q + 10)] - base[size_t(64 * q + 10)]), (100 * q) % 256) << q;

  // Smoothing 1 is one pass; 2 and 3 are both two.
  auto smooth = [](int s) { return Sound::MakeWave(mojo::WAVE_SQUARE, 3, 0, 0, s, 0); };
  EXPECT_NE(smooth(1), smooth(2));
  EXPECT_EQ(smooth(2), smooth(3));
  EXPECT_NE(smooth(1), sq);

  // Roughness touches even samples only.
  mojo::SeedRnd(3);
  // The seed above makes the random changes repeatable. The odd samples must equal the plain
  // square, so the inequality at the end proves that some even sample moved.
  std::vector<uint8_t> rough = Sound::MakeWave(mojo::WAVE_SQUARE, 3, 0, 0, 0, 20);
  for (int i = 1; i < 256; i += 2) ASSERT_EQ(rough[size_t(i)], sq[size_t(i)]);
  EXPECT_NE(rough, sq);
}

TEST(WaveSound, ConstructorFillsFlagsPreviewAndTheNoteTable) {
  Sound s(mojo::WAVE_SQUARE, 3, 0, 0, 0, 0);
  EXPECT_EQ(s.Filename(), "Square");
  EXPECT_EQ(s.Length(), 256);
  EXPECT_EQ(s.Hertz(), 44100);
  EXPECT_TRUE(s.Bits8());
  EXPECT_FALSE(s.Stereo());
  // Bytes are centred on 128 and divided by it: 255 gives 127 / 128 = 0.9921875 and 0 gives -1.
  EXPECT_FLOAT_EQ(s.Preview[0], 0.9921875f);
  EXPECT_FLOAT_EQ(s.Preview[127], 0.9921875f);
  EXPECT_FLOAT_EQ(s.Preview[129], -1.0f);
  EXPECT_TRUE(mojo::NotesHaveBeenSet());
  EXPECT_NEAR(s.Duration(), 256 / 44100.0, 1e-12);
}

TEST(DataSound, FromSampleBuffers) {
  mojo::AudioData mono(1000, mojo::AudioFormat::Mono16, 22050);
  // The ramp ends at 999 * 30 = 29970, which still fits 16 bits, so each frame has its own value
  // and shows which one the preview picked.
  for (int i = 0; i < 1000; ++i) mono.SetSampleMono16(i, int16_t(i * 30));
  mono.Loop(true);
  mono.Path("x/y.wav");
  Sound whole(mono);
  EXPECT_EQ(whole.Filename(), "x/y.wav");
  EXPECT_TRUE(whole.Loop());
  EXPECT_EQ(whole.Length(), 1000);
  EXPECT_EQ(whole.Hertz(), 22050);
  // Entry 128 falls on frame 499.5, cut to 499, so the preview holds 499 * 30 = 14970 over 32767.
  // It picks single frames and does not average.
  EXPECT_FLOAT_EQ(whole.Preview[128], float(int(999 * (1.0f / 256) * 128) * 30) / 32767.0f);

  Sound part(mono, 5000);  // more frames than the buffer holds: only what is there
  EXPECT_EQ(part.Length(), 1000);
  // The path set on the buffer is not taken over when a frame count is given.
  EXPECT_EQ(part.Filename(), "");

  mojo::AudioData st8(300, mojo::AudioFormat::Stereo8, 44100);
  for (int i = 0; i < 300; ++i) {
    // Left is held at the highest byte and right at the lowest, so the preview shows which channel
    // an entry came from: even entries are left, odd ones right.
    st8.SetSampleStereo8(i, 255, 0);
    st8.SetSampleStereo8(i, 0, 1);
  }
  Sound stereo(st8);
  EXPECT_TRUE(stereo.Stereo());
  EXPECT_TRUE(stereo.Bits8());
  EXPECT_FLOAT_EQ(stereo.Preview[10], 0.9921875f);
  EXPECT_FLOAT_EQ(stereo.Preview[11], -1.0f);

  EXPECT_FLOAT_EQ(Sound::GetSample(st8, 4, 3), -1.0f);  // any odd channel is the right
  // An unknown format reads as silence.
  mojo::AudioData bad(10, mojo::AudioFormat::Unknown, 44100);
  EXPECT_EQ(Sound::GetSample(bad, 0, 0), 0.0f);
}

TEST(Channel, PlaysPausesAndSetsThePlayhead) {
  setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL's silent device unless one is chosen already
  if (!mojo::AudioAvailable()) GTEST_SKIP() << "no OpenAL device";
  auto sound = std::make_shared<Sound>(mojo::WAVE_SIN, 0, 0, 0, 0, 0);
  mojo::Channel ch;
  EXPECT_EQ(ch.Playhead(), 0.0);
  ch.Play(nullptr, false);  // nothing to play: nothing happens
  EXPECT_FALSE(ch.Playing());
  ch.Play(sound, true);
  EXPECT_TRUE(ch.Playing());
  ch.Paused(true);
  EXPECT_TRUE(ch.Paused());
  // The playhead is a fraction of the sound's length: half of 2048 samples is 1024. The channel is
  // paused first, otherwise it would move on between setting and reading.
  ch.Playhead(0.5);
  EXPECT_DOUBLE_EQ(ch.Playhead(), 0.5);
  EXPECT_EQ(ch.PlayheadSample(), 1024);
  ch.Playhead(7.0);  // clamped
  ch.Volume(3.0f);
  EXPECT_EQ(ch.Volume(), 1.0f);
  ch.Pitch(1.5f);
  EXPECT_EQ(ch.Rate(), 1.5f);
  ch.Stop();
  EXPECT_FALSE(ch.Playing());

  // Without looping the 2048 samples last about 46 ms, so the check has to follow at once.
  auto played = sound->Play(false);
  EXPECT_TRUE(played->Playing());
}

// 8-bit files come back as 16-bit ones with the same frame count, and 16-bit files keep their
// format. The printed text is compared whole, so spacing and line order count too.
TEST(LoadALBuffer, ConvertsEightBitAndPrintsItsLines) {
  struct Case {
    int channels, bits;
    mojo::AudioFormat format;
    std::string lines;
  } cases[] = {
      {2, 8, mojo::AudioFormat::Stereo16, "stereo convert\naudio stereo Convert\n"},
      {1, 8, mojo::AudioFormat::Mono16, "mono convert\naudio Convert\n"},
      {1, 16, mojo::AudioFormat::Mono16, "Loading... PATH\n16 bit\nlength 1000  7\n"},
      {2, 16, mojo::AudioFormat::Stereo16, "Loading... PATH\nStereo\n16 bit\nlength 1000  7\n"},
  };
  for (const Case& c : cases) {
    std::string path =
        WavPath("t" + std::to_string(c.channels) + std::to_string(c.bits) + ".wav", c.channels, c.bits, 1000);
    testing::internal::CaptureStdout();
    auto d = mojo::LoadALBuffer(path);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Format(), c.format);
    EXPECT_EQ(d->Length(), 1000);
    std::string want = c.lines;
    // The scratch path is known only at run time, so it replaces the PATH mark here. The 8-bit
    // cases have no such mark.
    if (auto p = want.find("PATH"); p != std::string::npos) want.replace(p, 4, path);
    EXPECT_EQ(out, want);
    if (c.bits == 8) {
      auto raw = mojo::AudioData::Load(path);
      // The last frame of the last channel is compared through GetSample, which must give the same
      // value from the 8-bit original and the 16-bit result.
      EXPECT_EQ(d->GetSample(999, c.channels - 1), raw->GetSample(999, c.channels - 1));
    }
  }
  bool none = false;
  std::string out = marrow_test::Printed([&] { none = mojo::LoadALBuffer("no/such/file.wav") == nullptr; });
  EXPECT_TRUE(none);
  EXPECT_NE(out.find("Error Loading no/such/file.wav"), std::string::npos) << out;
}

// The recorded batch holds two vertices a line, so line n starts at vertex 2n. Nothing has to be
// rendered to check the drawing.
TEST(SoundDraw, PreviewLinesOnTheRecordedBatch) {
  mojo::Canvas canvas(320, 200);
  Sound mono(mojo::WAVE_SQUARE, 3, 0, 0, 0, 0);
  mono.Draw(canvas, 10, 20, 256, 100, false);
  const auto& v = canvas.Vertices();
  ASSERT_EQ(v.size(), 2u * (1 + 255 + 1));  // the centre line, the polyline and its closing segment
  EXPECT_FLOAT_EQ(v[0].y, 70);
  EXPECT_FLOAT_EQ(v[2].x, 10);  // the polyline starts on the centre line at x
  EXPECT_FLOAT_EQ(v[3].x, 11);  // entry 1 at x + 1
  // The centre is 20 + 100 / 2 = 70 and full scale is half the height, 50. Screen y grows
  // downwards, so a positive sample is subtracted.
  EXPECT_FLOAT_EQ(v[3].y, 70 - mono.Preview[1] * 50);
  EXPECT_FLOAT_EQ(v.back().x, 10 + 1 + 255);
  EXPECT_FLOAT_EQ(v.back().y, 70);
  // Empties the batch, so that the stereo counts and indices below start from zero again.
  canvas.DiscardBatch();

  mojo::AudioData st(256, mojo::AudioFormat::Stereo16, 44100);
  Sound stereo(st);
  stereo.Draw(canvas, 0, 0, 256, 100, false);
  // The three straight lines take vertices 0 to 5, so the segments begin at 6. Each lane gets half
  // the height, with centres at 25 and 75.
  ASSERT_EQ(canvas.Vertices().size(), 2u * (3 + 255));  // centre, two lanes, 255 segments
  EXPECT_FLOAT_EQ(canvas.Vertices()[6].y, 75);          // the first segment (k = 1) is the right lane
  EXPECT_FLOAT_EQ(canvas.Vertices()[8].y, 25);          // k = 2 starts the left lane at (x + 1, top)
  EXPECT_FLOAT_EQ(canvas.Vertices()[8].x, 1);
}
