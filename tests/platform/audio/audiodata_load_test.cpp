// Decoding .wav (our own parser) and .ogg (libvorbisfile) into sample buffers, with bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ogg_fixture.h"
#include "platform/audiodata.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"

namespace {

using marrow_test::Bytes;
using marrow_test::LE16;
using marrow_test::LE32;
using marrow_test::WriteScratch;

// Describes one small wav file field by field. Build turns it into bytes, the tests write those
// under a scratch directory, and LoadQuietly decodes the result. The defaults give a consistent
// mono 16-bit PCM header, so a test changes just the field it is about. A blockAlign of 0 or more
// goes into the header as it stands, even where it contradicts channels and bits.
struct Wav {
  int format = 1, channels = 1, rate = 44100, bits = 16;
  int blockAlign = -1;  // -1: channels * bits / 8
  std::string data;
  bool extensible = false;
  bool oddChunkFirst = false;
  bool padded = true;     // the odd chunk's pad byte, which some writers leave out
  int dataSizeExtra = 0;  // claims more data bytes than there are
};

// Writes the chunks in file order: RIFF header, optional LIST chunk, fmt, data. The data size
// field can claim dataSizeExtra bytes more than follow, while the RIFF size is patched in last
// from the real length.
std::string Build(const Wav& w) {
  std::string b;
  b += "RIFF";
  b += LE32(0);
  b += "WAVE";
  if (w.oddChunkFirst) {
    b += "LIST";
    b += LE32(3);
    b += "abc";  // odd size
    // With the pad byte fmt starts at offset 24, without it at 23, so the parser has to find the
    // chunk at either place.
    if (w.padded) b += Bytes({0});
  }
  b += "fmt ";
  b += LE32(w.extensible ? 40 : 16);
  b += LE16(w.extensible ? 0xFFFE : w.format);
  b += LE16(w.channels);
  b += LE32(uint32_t(w.rate));
  int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8;
  b += LE32(uint32_t(w.rate * align));
  b += LE16(align);
  b += LE16(w.bits);
  if (w.extensible) {
    // The extension is 22 bytes: valid bits, channel mask, then a 16-byte subformat whose first
    // two bytes carry the real format code. With the 16 basic bytes and this length field that
    // makes the 40 declared above.
    b += LE16(22);
    b += LE16(w.bits);
    b += LE32(3);
    b += LE16(w.format);
    b += std::string(14, '\0');
  }
  b += "data";
  b += LE32(uint32_t(w.data.size() + size_t(w.dataSizeExtra)));
  b += w.data;
  // The RIFF size leaves out its own tag and size field, hence the 8.
  b.replace(4, 4, LE32(int64_t(b.size() - 8)));
  return b;
}

// Captures what the loader prints, so that expected failures do not clutter the test log. Pass
// printed to check the message as well.
std::shared_ptr<mojo::AudioData> LoadQuietly(const std::string& path, std::string* printed = nullptr) {
  std::shared_ptr<mojo::AudioData> d;
  const std::string out = marrow_test::Printed([&] { d = mojo::AudioData::Load(path); });
  if (printed) *printed = out;
  return d;
}

}  // namespace

TEST(AudioDataLoad, WavEncodingsBecomeTheirFormats) {
  Wav s16;
  s16.channels = 2;
  // Six values in two channels make three frames: frame 1 is (32767, -32768) and frame 2 is (5,
  // 6).
  for (int v : {1000, -1000, 32767, -32768, 5, 6}) s16.data += LE16(v);
  auto d = LoadQuietly(WriteScratch("audio", "s16.wav", Build(s16)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Stereo16);
  EXPECT_EQ(d->Length(), 3);
  EXPECT_EQ(d->GetSampleStereo16(1, 1), -32768);
  EXPECT_EQ(d->GetSampleStereo16(2, 0), 5);
  EXPECT_EQ(d->Hertz(), 44100);

  Wav u8;
  u8.bits = 8;
  u8.rate = 22050;
  u8.data = Bytes({0, 128, 255});
  u8.oddChunkFirst = true;
  d = LoadQuietly(WriteScratch("audio", "U8.WAV", Build(u8)));  // the extension is matched in any case
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Mono8);
  EXPECT_EQ(d->GetSampleMono8(2), 255);
  EXPECT_EQ(d->Hertz(), 22050);
  u8.padded = false;
  d = LoadQuietly(WriteScratch("audio", "unpadded.wav", Build(u8)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Length(), 3);
  EXPECT_EQ(d->GetSampleMono8(2), 255);

  Wav s24;
  s24.bits = 24;
  s24.extensible = true;
  // Samples are little-endian and the low byte is dropped: 11 34 12 is 0x123411 and becomes
  // 0x1234, FF 00 80 becomes 0x8000, which is -32768.
  s24.data = Bytes({0x11, 0x34, 0x12, 0xFF, 0x00, 0x80});  // 0x123411 and 0x8000FF
  d = LoadQuietly(WriteScratch("audio", "s24.wav", Build(s24)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Mono16);
  EXPECT_EQ(d->GetSampleMono16(0), 0x1234);
  EXPECT_EQ(d->GetSampleMono16(1), -32768);

  Wav f32;
  f32.format = 3;
  f32.bits = 32;
  for (float f : {0.5f, -2.0f}) f32.data += marrow_test::LEF32(f);
  d = LoadQuietly(WriteScratch("audio", "f32.wav", Build(f32)));
  ASSERT_TRUE(d);
  // 0.5 * 32767 is 16383.5, and the fraction is cut off rather than rounded up.
  EXPECT_EQ(d->GetSampleMono16(0), 16383);
  EXPECT_EQ(d->GetSampleMono16(1), -32767);  // clamped

  // A data chunk cut off by the end of the file keeps the whole frames it holds.
  Wav cut = s16;
  cut.dataSizeExtra = 1000;
  std::string bytes = Build(cut);
  // Leaves 11 of the 12 data bytes. At 4 bytes a frame that is two whole frames and a broken
  // third, which is dropped.
  bytes.pop_back();
  d = LoadQuietly(WriteScratch("audio", "cut.wav", bytes));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Length(), 2);
}

TEST(AudioDataLoad, BadWavFilesGiveNullWithAMessage) {
  Wav good;
  good.data += LE16(7);
  // The name is also the text to look for in the output, since each refusal has to mention its
  // file.
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty.wav", {}});
  cases.push_back({"riffonly.wav", {'R', 'I', 'F', 'F'}});
  std::string noData = Build(good);
  // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt body.
  noData.resize(36);  // the header and fmt chunk only
  cases.push_back({"nodata.wav", noData});
  Wav three = good;
  three.channels = 3;
  cases.push_back({"three.wav", Build(three)});
  Wav rate0 = good;
  rate0.rate = 0;
  cases.push_back({"rate0.wav", Build(rate0)});
  Wav align = good;
  // One 16-bit channel needs an alignment of 2, so 7 contradicts the other fields.
  align.blockAlign = 7;
  cases.push_back({"align.wav", Build(align)});
  Wav adpcm = good;
  adpcm.format = 2;
  cases.push_back({"adpcm.wav", Build(adpcm)});
  std::string garbage(300, '\0');
  // A fixed pattern keeps the test repeatable. It begins with 11, 48, 85, which matches neither
  // the RIFF nor the OggS signature, and the same bytes go to both decoders through the two
  // extensions.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char(i * 37 + 11);
  cases.push_back({"garbage.wav", garbage});
  cases.push_back({"garbage.ogg", garbage});
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(LoadQuietly(WriteScratch("audio", c.name, c.bytes), &printed), nullptr) << c.name;
    EXPECT_NE(printed.find(c.name), std::string::npos) << c.name << ": " << printed;
  }
  EXPECT_EQ(LoadQuietly(marrow_test::ScratchDir("audio") + "/missing.wav"), nullptr);
  // The bytes are a valid wav file, so the extension alone causes the refusal.
  EXPECT_EQ(LoadQuietly(WriteScratch("audio", "x.mp3", Build(good))), nullptr);  // not a decoded kind
}

TEST(AudioDataLoad, OggVorbisDecodes) {
  std::vector<uint8_t> bytes(std::begin(kOggStereoSine), std::end(kOggStereoSine));
  std::string path = WriteScratch("audio", "sine.ogg", bytes);
  auto d = LoadQuietly(path);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Stereo16);
  EXPECT_EQ(d->Hertz(), 8000);
  EXPECT_EQ(d->Length(), 400);
  EXPECT_EQ(d->SourcePath(), path);
  // Left 440 Hz and right 660 Hz: count upward zero crossings over the middle 300 frames.
  int crossL = 0, crossR = 0;
  for (int i = 51; i < 351; ++i) {
    crossL += d->GetSampleStereo16(i - 1, 0) < 0 && d->GetSampleStereo16(i, 0) >= 0;
    crossR += d->GetSampleStereo16(i - 1, 1) < 0 && d->GetSampleStereo16(i, 1) >= 0;
  }
  // Integer division gives 16 here and 24 below, from 16.5 and 24.75 cycles. The tolerance of 1
  // covers the cut fraction and the phase at which the window starts.
  EXPECT_NEAR(crossL, 300 * 440 / 8000, 1);
  EXPECT_NEAR(crossR, 300 * 660 / 8000, 1);
  // A comment header claiming more comments than it holds is refused before the decoder trusts it.
  std::vector<uint8_t> lying = bytes;
  const uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto at = std::search(lying.begin(), lying.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(at, lying.end());
  // Skips the packet type and the word vorbis, 7 bytes, to reach the length of the vendor string.
  size_t p = size_t(at - lying.begin()) + 7;
  uint32_t vendor = uint32_t(lying[p]) | uint32_t(lying[p + 1]) << 8 | uint32_t(lying[p + 2]) << 16;
  // The comment count follows the 4-byte length and the vendor string. Little-endian FF FF FF 7F
  // makes it 0x7FFFFFFF, the largest signed 32-bit value.
  for (size_t k = 0; k < 4; ++k) lying[p + 4 + vendor + k] = k < 3 ? 0xFF : 0x7F;
  EXPECT_EQ(LoadQuietly(WriteScratch("audio", "lying.ogg", lying)), nullptr);
  // Cut in half, the file is refused rather than read past its end.
  bytes.resize(bytes.size() / 2);
  EXPECT_EQ(LoadQuietly(WriteScratch("audio", "half.ogg", bytes)), nullptr);
}
