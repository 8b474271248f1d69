// Raw sampler formats and Roland sound-disk images, loaded through the container's extension
// dispatch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "duzozarer/sampledata/rawsample.h"
#include "duzozarer/sampledata/rolandimage.h"
#include "duzozarer/sampledata/sampledata.h"
#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/sparse_file.h"

using audio::SampleData;

namespace {

using Bytes = std::string;
using marrow_test::LE16;
using marrow_test::Printed;

// The extension in the name matters: the container picks its loader from it, so each test names
// its file after the format it wants.
std::string RawPath(const std::string& name, const Bytes& bytes) {
  return marrow_test::WriteScratch("rawsample", name, bytes);
}

// Cuts toward zero as a plain cast does, so 0.8128 becomes 26633, not 26634. Keep v at or above -1
// and below 1: a product outside the 16-bit range has no defined result in this cast.
int16_t Trunc(float v) { return static_cast<int16_t>(v * 32768.0f); }

}  // namespace

// Each row builds a zeroed file of the given size, puts three marker words where the wave data
// should begin, and loads it. A wrong offset shows as shifted markers, a wrong count as a
// different length.
TEST(RawSample, WordFormatsTakeTheirOffsetsAndCounts) {
  struct Case {
    const char* name;
    int size;
    int offset;  // where the test's marker words go
    int frames;  // -1: nothing loaded
  };
  // For the rows with a header the count is the whole words after the offset: a.t01 gives (150000
  // - 110592) / 2 = 19704, and a.iso gives 9 / 2 = 4 with the odd byte dropped. The .usr rows
  // differ, with 128 frames from 258 bytes and none from 100.
  const Case cases[] = {
      {"a.akai", 1000, 0, 500},
      {"a.krz", 849 + 2000, 849, 1000},
      {"a.t01", 150000, 110592, 19704},
      {"a.usr", 258, 0, 128},
      {"a.usr", 100, 0, 0},
      {"b.usr", 3, 0, -1},
      {"a.ebl", 306 + 10, 306, 5},
      {"a.eb2", 29000 + 8, 29000, 4},
      {"a.iso", 1 + 9, 1, 4},
      {"a.akai", 3, 0, -1},
  };
  for (const Case& c : cases) {
    Bytes file(size_t(c.size), '\0');
    // The size check keeps the six marker bytes from lengthening the three-byte files, whose size
    // is what those rows test.
    if (c.size >= c.offset + 6) file.replace(size_t(c.offset), 6, LE16(0xFFFF) + LE16(0x8000) + LE16(0x7FFF));
    SampleData s(10);
    auto before = s.Data;
    bool answer = false;
    const std::string path = RawPath(c.name, file);
    const std::string out = Printed([&] { answer = s.Load(path); });
    // A file read as no frames loads nothing: the sample is kept, and a line says why.
    EXPECT_EQ(answer, c.frames > 0) << c.name << " " << c.size;
    // The line is expected for a count of 0 only; the -1 rows also answer false and keep the
    // sample, but without it.
    EXPECT_EQ(out.find("Sample " + path + ": holds no frames; the sample is kept") != std::string::npos,
              c.frames == 0)
        << out;
    ASSERT_TRUE(s.Data) << c.name;
    if (c.frames <= 0) {
      EXPECT_EQ(s.Data, before) << c.name << " " << c.size;
      continue;
    }
    EXPECT_NE(s.Data, before);
    EXPECT_EQ(s.Data->Length(), c.frames) << c.name << " " << c.size;
    EXPECT_EQ(s.Data->Format(), mojo::AudioFormat::Mono16);
    EXPECT_EQ(s.Data->Hertz(), 44100);
    if (c.frames >= 3) {
      // Negative words come out one step nearer zero: -1 reads as 0 and -32768 as -32767, while
      // 32767 stays as it is.
      EXPECT_EQ(s.Data->GetSampleMono16(0), 0) << c.name;
      EXPECT_EQ(s.Data->GetSampleMono16(1), -32767) << c.name;
      EXPECT_EQ(s.Data->GetSampleMono16(2), 32767) << c.name;
    }
  }
}

TEST(RawSample, LoudWordsWrapAndByteFormatsConvert) {
  Bytes xi(5000, '\0');
  xi.replace(400, 4, LE16(20000) + LE16(0xFFFF - 100));
  SampleData s;
  std::string out = Printed([&] { s.Load(RawPath("a.xi", xi)); });
  EXPECT_EQ(out, "load as 16bit load offset= 400\n");
  ASSERT_TRUE(s.Data);
  // Fewer than the 2300 words that follow offset 400, so this length does not come from the offset
  // alone.
  EXPECT_EQ(s.Data->Length(), 900);
  // The values fit a gain of 3.5 that wraps instead of clamping: 20000 becomes 70000, less 65536
  // is 4464. The second word, -101, first moves to -100 and gives -350.
  EXPECT_EQ(s.Data->GetSampleMono16(0), 4464);
  EXPECT_EQ(s.Data->GetSampleMono16(1), -350);

  Bytes sam = Bytes(16, 'h') + Bytes("\x00\x7F\xFF\x80", 4);
  s.Load(RawPath("a.sam", sam));
  ASSERT_EQ(s.Data->Length(), 4);
  // Signed bytes after the 16-byte header, plus one, times 128 * 0.00005: 0x00 gives 0.0064, which
  // is 209, 0x7F gives 0.8192, 0xFF (-1) gives 0 and 0x80 gives -127 steps.
  EXPECT_EQ(s.Data->GetSampleMono16(0), 209);
  EXPECT_EQ(s.Data->GetSampleMono16(1), 26843);
  EXPECT_EQ(s.Data->GetSampleMono16(2), 0);
  EXPECT_EQ(s.Data->GetSampleMono16(3), Trunc(-127.0f * 128.0f * 0.00005f));
  s.Load(RawPath("a.256", Bytes("\x00\x7F", 2)));
  EXPECT_EQ(s.Data->Length(), 2);
  auto kept = s.Data;
  s.Load(RawPath("short.sam", Bytes(10, 'x')));  // the header alone: nothing to read
  EXPECT_EQ(s.Data, kept);

  s.Load(RawPath("a.em1", Bytes("\x7F\xFF\x00\x80\x40", 5)));
  ASSERT_EQ(s.Data->Length(), 5);
  // The top bit is the sign and the low seven bits the size, so 0x7F and 0xFF mirror each other
  // and 0x00 and 0x80 are both silent.
  int16_t top = Trunc(255.0f * 127.0f * 0.000025f);
  EXPECT_EQ(s.Data->GetSampleMono16(0), top);
  EXPECT_EQ(s.Data->GetSampleMono16(1), -top);
  EXPECT_EQ(s.Data->GetSampleMono16(2), 0);
  EXPECT_EQ(s.Data->GetSampleMono16(3), 0);
  EXPECT_GT(s.Data->GetSampleMono16(4), 0);
  EXPECT_LT(s.Data->GetSampleMono16(4), top / 4);  // the cubic curve, not a straight line
}

TEST(RawSample, FlippedBytesAreSmoothed) {
  std::string path = RawPath("f.bin", Bytes("\x00\x80\xFF", 3));
  auto stream = mojo::Stream::Open(path, "r");
  std::shared_ptr<mojo::AudioData> d;
  std::string out = Printed([&] { d = audio::LoadAs8Bitflipped(path, *stream); });
  EXPECT_EQ(out, "Load as 8bit flipped\nframes= 3\n");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Length(), 3);
  EXPECT_EQ(d->GetSampleMono16(0), 0);
  // Half of the last frame's level: 0.4064 * 32768 is 13316.9, cut to 13316.
  EXPECT_EQ(d->GetSampleMono16(1), 13316);
  EXPECT_EQ(d->GetSampleMono16(2), Trunc(0.8128f));
  std::string one = RawPath("f1.bin", Bytes(1, 'x'));
  auto s1 = mojo::Stream::Open(one, "r");
  EXPECT_FALSE(audio::LoadAs8Bitflipped(one, *s1));
}

namespace {
// Builds a disk image with the id at byte 4 and 32 directory entries of 16 bytes from 0x11E00. In
// an entry, byte 10 is zero when it is in use and byte 15 counts its segments. The wave data
// follows at 0x12003. Pass at most 32 entries, or the writes run past the directory.
Bytes Roland(const std::string& id, const std::vector<std::pair<int, int>>& entries, const Bytes& wave) {
  Bytes image(0x12003, '\0');
  image.replace(4, 4, id);
  for (size_t k = 0; k < entries.size(); ++k) {
    image[0x11E00 + 16 * k + 10] = char(entries[k].first);
    image[0x11E00 + 16 * k + 15] = char(entries[k].second);
  }
  // Unused entries are marked as such, as a formatted disk has them.
  for (size_t k = entries.size(); k < 32; ++k) image[0x11E00 + 16 * k + 10] = 1;
  return image + wave;
}
}  // namespace

TEST(RolandImage, DirectoryGivesLengthAndTwelveBitPairsDecode) {
  SampleData s;
  // Three bytes hold two frames: the first takes byte one and the high nibble of byte two, the
  // second takes byte three and the low nibble. 7F F8 00 is thus 0x7FF and 0x008, and 8 / 1700 *
  // 32768 gives 154. The last two bytes are an incomplete group.
  Bytes wave = Bytes("\x7F\xF8\x00", 3) + Bytes("\x80\x0F\xFF", 3) + Bytes("\x12\x34", 2);
  const std::string cut = RawPath("a.s50", Roland("S-50", {{0, 3}, {1, 9}, {0, 5}, {0, 200}}, wave));
  std::string out = Printed([&] { s.Load(cut); });
  EXPECT_EQ(out, "Sample " + cut + ": the image ends after 4 of its 98304 frames; the rest is silent\n");
  ASSERT_TRUE(s.Data);
  // Eight segments of 12288 frames: 3 + 5 are counted, while the unused entry's 9 and the
  // out-of-range 200 add nothing.
  ASSERT_EQ(s.Data->Length(), 98304);
  EXPECT_EQ(s.Data->GetSampleMono16(0), 32767);  // 2047 clips
  EXPECT_EQ(s.Data->GetSampleMono16(1), 154);
  EXPECT_EQ(s.Data->GetSampleMono16(2), -32768);                     // 0x800 = -2048
  EXPECT_EQ(s.Data->GetSampleMono16(3), Trunc(float(-1 / 1700.0)));  // 0xFFF = -1
  // The group cut by the end of the file and everything after it stay silent.
  EXPECT_EQ(s.Data->GetSampleMono16(4), 0);
  EXPECT_EQ(s.Data->GetSampleMono16(98303), 0);

  // One whole segment: nothing said but the disk kind.
  bool answer = false;
  out = Printed([&] {
    // 18432 bytes are 6144 groups of three, exactly the 12288 frames of one segment.
    answer = s.Load(RawPath("b.w30", Roland("S-51", {{0, 1}}, std::string(18432, '\x10'))));
  });
  EXPECT_EQ(out.rfind(" NO DISK SYSTEM - This has no filesystem", 0), 0u);
  EXPECT_EQ(out.find("Sample "), std::string::npos) << out;
  EXPECT_TRUE(answer);
  EXPECT_EQ(s.Data->Length(), 12288);
  // Too short for a directory (no entry in use), or cut before the wave data the directory
  // counts (a group cut short holds no frame): the load says so, answers false and keeps the
  // sample, its path included.
  struct Case {
    std::string name, image, said;
  } cases[] = {
      {"c.out", std::string(100, 'g'), "This is not a valid S-50, S-550, S-330 or W-30 disk image file\n"},
      {"d.out", Roland("S550", {{0, 1}}, ""), "Sample @: the image ends after 0 of its 12288 frames\n"},
      {"e.out", Roland("S550", {{0, 1}}, "\x7F\xF8"),
       "Sample @: the image ends after 0 of its 12288 frames\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = RawPath(c.name, c.image);
    std::string said = c.said;
    // The expected text carries @ for the path, which is known only once the scratch file is
    // written.
    if (size_t at = said.find('@'); at != std::string::npos) said.replace(at, 1, path);
    answer = true;
    const auto before = s.Data;
    const std::string beforePath = before->SourcePath();
    out = Printed([&] { answer = s.Load(path); });
    EXPECT_EQ(out, said + "Sample " + path + ": holds no frames; the sample is kept\n");
    EXPECT_FALSE(answer);
    EXPECT_EQ(s.Data, before);
    EXPECT_EQ(s.Data->Length(), 12288);
    EXPECT_EQ(s.Data->SourcePath(), beforePath);
  }
}

TEST(RawSample, ASampleTooLongIsRefusedUnreadAndTheOldOneKept) {
  SampleData s;
  Printed([&] { s.Load(RawPath("small.em1", Bytes(100, '\x10'))); });
  ASSERT_TRUE(s.Data);
  auto before = s.Data;
  // Past what a 16-bit buffer holds: one frame per byte.
  const std::string path = RawPath("huge.em1", "");
  // At two bytes a frame, 2^30 + 1 frames need 2147483650 bytes, just above the largest 32-bit
  // signed count.
  ASSERT_TRUE(marrow_test::MakeSparseFile(path, (int64_t(1) << 30) + 1));
  std::string out;
  // Reading under 64 KB shows that the refusal comes from the file's size, before its wave data is
  // read.
  EXPECT_LT(marrow_test::BytesRead([&] { out = Printed([&] { s.Load(path); }); }), 1 << 16);
  EXPECT_NE(out.find("too long"), std::string::npos) << out;
  EXPECT_EQ(s.Data, before);
  EXPECT_EQ(s.Data->Length(), 100);
}
