/*
 * Checks the in-memory sample buffer from format arithmetic up to whole copies. The first tests
 * fix how a format code sets frame size and how a float becomes an 8-bit or 16-bit value. The next
 * ones reach the same memory through typed accessors and through the raw pointer, so layout and
 * bounds are tested against each other. The copy tests fill a source with known patterns and
 * compare bytes, since a copy that went through floats could still look right at a few points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/audiodata.h"

using namespace mojo;

TEST(AudioData, FormatQueries) {
  struct Case {
    int format;
    int bytes;
    int bits;
    // Codes 0 and 7 have no usable layout: they count 0 bytes a frame but still report 16 bits and
    // mono. For the others the byte count covers both channels, so format 3 is 8 bits yet 2 bytes.
    bool stereo;
  } cases[] = {{0, 0, 16, false}, {1, 1, 8, false}, {2, 2, 16, false},
               {3, 2, 8, true},   {4, 4, 16, true}, {7, 0, 16, false}};
  for (const auto& c : cases) {
    AudioData d(10, static_cast<AudioFormat>(c.format), 44100);
    EXPECT_EQ(BytesPerSample(d.Format()), c.bytes) << c.format;
    EXPECT_EQ(d.Size(), 10 * c.bytes) << c.format;
    EXPECT_EQ(d.Bits(), c.bits) << c.format;
    EXPECT_EQ(d.Stereo(), c.stereo) << c.format;
    EXPECT_TRUE(d.Owned());
    EXPECT_FALSE(d.Busy());
    EXPECT_FALSE(d.Looped());
    EXPECT_EQ(d.SourcePath(), "");
  }
  // Duration is frames over rate: 22050 / 44100 = 0.5 seconds.
  AudioData d(22050, AudioFormat::Mono16, 44100);
  EXPECT_DOUBLE_EQ(d.Duration(), 0.5);
}

TEST(AudioData, FloatSamplesClampAndTruncate) {
  AudioData m8(4, AudioFormat::Mono8, 44100);
  AudioData m16(4, AudioFormat::Mono16, 44100);
  // The expected values fit a scale of 128 or 32768, a clamp, then truncation. 1.0 would give
  // 32768 and is held to 32767. -0.00002 gives about -0.66, cut to 0 in 16 bits, but 127.997, cut
  // to 127, in 8 bits, where the offset of 128 is added first.
  struct Case {
    float v;
    uint8_t b;
    int16_t s;
  } cases[] = {{0.0f, 128, 0},     {1.0f, 255, 32767}, {-1.0f, 0, -32768},  {2.0f, 255, 32767},
               {-3.0f, 0, -32768}, {0.5f, 192, 16384}, {-0.00002f, 127, 0}, {0.999f, 255, 32735}};
  for (const auto& c : cases) {
    m8.SetSample(1, c.v);
    m16.SetSample(1, c.v);
    EXPECT_EQ(m8.GetSampleMono8(1), c.b) << c.v;
    EXPECT_EQ(m16.GetSampleMono16(1), c.s) << c.v;
  }
  m8.SetSampleMono8(0, 0);
  EXPECT_FLOAT_EQ(m8.GetSample(0), -1.0f);
  m16.SetSampleMono16(0, -16384);
  EXPECT_FLOAT_EQ(m16.GetSample(0), -0.5f);
  AudioData bad(4, AudioFormat::Unknown, 44100);
  bad.SetSample(0, 1.0f);
  EXPECT_EQ(bad.GetSample(0), 0.0f);
}

TEST(AudioData, RawAccessAddressesChannelsAndIsBounded) {
  AudioData s16(8, AudioFormat::Stereo16, 44100);
  s16.Clear();
  s16.SetSampleStereo16(5, 1234, 3);  // odd channel: the right sample
  EXPECT_EQ(s16.GetSampleStereo16(5, 1), 1234);
  EXPECT_EQ(s16.GetSampleStereo16(5, 0), 0);
  int16_t raw;
  // Frame 5, right channel, is sample 5 * 2 + 1 = 11, so it starts at byte 22.
  std::memcpy(&raw, s16.Samples() + (5 * 2 + 1) * 2, 2);
  EXPECT_EQ(raw, 1234);

  uint8_t mem[4] = {0xFF, 0xFF, 0xFF, 0x00};
  AudioData wrapped(2, AudioFormat::Mono16, 44100, mem);
  EXPECT_FALSE(wrapped.Owned());
  EXPECT_EQ(wrapped.Samples(), mem);
  EXPECT_EQ(wrapped.GetSampleMono16(0), -1);
  EXPECT_EQ(wrapped.GetSampleMono16(1), 255);
  AudioData bytes(1, AudioFormat::Mono8, 44100, mem);
  EXPECT_EQ(bytes.GetSampleMono8(0), 255);

  // Outside the memory a get gives 0 and a set does nothing; so does an accessor of the
  // wrong width (a 16-bit stereo read of a mono 8-bit buffer).
  EXPECT_EQ(wrapped.GetSampleMono16(2), 0);
  EXPECT_EQ(wrapped.GetSampleMono16(-1), 0);
  // Frame 2 would land on bytes 4 and 5, past the end of mem.
  wrapped.SetSampleMono16(2, 7);
  EXPECT_EQ(bytes.GetSampleStereo16(0, 1), 0);
  EXPECT_EQ(mem[3], 0x00);
  // Without memory the requested 100 frames are dropped to a length of 0, so every index is out of
  // range.
  AudioData none(100, AudioFormat::Mono16, 44100, nullptr);
  EXPECT_EQ(none.Length(), 0);
  EXPECT_EQ(none.GetSampleMono16(0), 0);
  AudioData negative(-5, AudioFormat::Mono16, 44100);
  EXPECT_EQ(negative.Length(), 0);
}

TEST(AudioData, ClearZeroesEveryByte) {
  AudioData s8(3, AudioFormat::Stereo8, 44100);
  for (int i = 0; i < 3; ++i) s8.SetSampleStereo8(i, 200, 0), s8.SetSampleStereo8(i, 201, 1);
  s8.Clear();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s8.Samples()[i], 0);  // 0, not 128
}

TEST(AudioData, CopiesKeepEverySample) {
  AudioData src(256, AudioFormat::Stereo8, 22050);
  // Each channel runs through all 256 byte values, in opposite directions, so a lossy conversion
  // or swapped channels would show in the memcmp.
  for (int i = 0; i < 256; ++i)
    src.SetSampleStereo8(i, static_cast<uint8_t>(i), 0),
        src.SetSampleStereo8(i, static_cast<uint8_t>(255 - i), 1);
  src.Loop(true);
  src.Path("/s/a.wav");
  AudioData copy(src);
  EXPECT_TRUE(copy.Owned());
  EXPECT_EQ(copy.Length(), 256);
  EXPECT_EQ(copy.Format(), AudioFormat::Stereo8);
  EXPECT_EQ(copy.Hertz(), 22050);
  EXPECT_TRUE(copy.Looped());
  EXPECT_EQ(copy.SourcePath(), "/s/a.wav");
  EXPECT_EQ(std::memcmp(copy.Samples(), src.Samples(), 512), 0);

  AudioData s16(3, AudioFormat::Stereo16, 44100);
  const int16_t values[6] = {-32768, 32767, -1, 1, 0, 12345};
  for (int i = 0; i < 6; ++i) s16.SetSampleStereo16(i / 2, values[i], i % 2);
  AudioData c16(s16);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c16.GetSampleStereo16(i / 2, i % 2), values[i]);

  AudioData head(s16, 2);
  EXPECT_EQ(head.Length(), 2);
  EXPECT_EQ(head.GetSampleStereo16(1, 1), 1);
  AudioData longer(s16, 5);  // beyond the source: the extra frames stay silent
  EXPECT_EQ(longer.GetSampleStereo16(2, 1), 12345);
  EXPECT_EQ(longer.GetSampleStereo16(4, 0), 0);
}

// Only the rate label changes: the 1000 frames are neither resampled nor altered, so the copy of a
// 22050 Hz source lasts half as long.
TEST(AudioData, CopyIsAlwaysAt44100) {
  AudioData src(1000, AudioFormat::Mono16, 22050);
  for (int i = 0; i < 1000; ++i) src.SetSampleMono16(i, static_cast<int16_t>(i * 37 - 20000));
  src.Loop(true);
  src.Path("p.wav");
  auto copy = src.Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Hertz(), 44100);
  EXPECT_EQ(copy->Length(), 1000);
  EXPECT_EQ(copy->Format(), AudioFormat::Mono16);
  EXPECT_TRUE(copy->Looped());
  EXPECT_EQ(copy->SourcePath(), "p.wav");
  EXPECT_EQ(std::memcmp(copy->Samples(), src.Samples(), 2000), 0);
  EXPECT_FALSE(src.Busy());

  // A format without a sample size cannot be copied, and the failed attempt must leave the buffer
  // not busy.
  AudioData bad(10, AudioFormat::Unknown, 44100);
  EXPECT_EQ(bad.Copy(), nullptr);
  EXPECT_FALSE(bad.Busy());
}
