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

namespace {

std::string Scratch(const std::string& name) {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::filesystem::path dir = env && *env ? env : std::filesystem::temp_directory_path() / "marrow-test";
  std::filesystem::create_directories(dir / "audio");
  return (dir / "audio" / name).string();
}

void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(uint8_t(v & 255));
  b.push_back(uint8_t((v >> 8) & 255));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t((v >> (8 * i)) & 255));
}
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

struct Wav {
  int format = 1, channels = 1, rate = 44100, bits = 16;
  int blockAlign = -1;  // -1: channels * bits / 8
  std::vector<uint8_t> data;
  bool extensible = false;
  bool oddChunkFirst = false;
  int dataSizeExtra = 0;  // claims more data bytes than there are
};

std::vector<uint8_t> Build(const Wav& w) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put32(b, 0);
  Tag(b, "WAVE");
  if (w.oddChunkFirst) {
    Tag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
  }
  Tag(b, "fmt ");
  Put32(b, w.extensible ? 40 : 16);
  Put16(b, w.extensible ? 0xFFFE : w.format);
  Put16(b, w.channels);
  Put32(b, uint32_t(w.rate));
  int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8;
  Put32(b, uint32_t(w.rate * align));
  Put16(b, align);
  Put16(b, w.bits);
  if (w.extensible) {
    Put16(b, 22);
    Put16(b, w.bits);
    Put32(b, 3);
    Put16(b, w.format);
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  Tag(b, "data");
  Put32(b, uint32_t(w.data.size() + size_t(w.dataSizeExtra)));
  b.insert(b.end(), w.data.begin(), w.data.end());
  uint32_t riff = uint32_t(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t((riff >> (8 * i)) & 255);
  return b;
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = Scratch(name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

std::shared_ptr<mojo::AudioData> LoadQuietly(const std::string& path, std::string* printed = nullptr) {
  testing::internal::CaptureStdout();
  auto d = mojo::AudioData::Load(path);
  std::string out = testing::internal::GetCapturedStdout();
  if (printed) *printed = out;
  return d;
}

}  // namespace

TEST(AudioDataLoad, WavEncodingsBecomeTheirFormats) {
  Wav s16;
  s16.channels = 2;
  for (int v : {1000, -1000, 32767, -32768, 5, 6}) Put16(s16.data, v);
  auto d = LoadQuietly(WriteFile("s16.wav", Build(s16)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Stereo16);
  EXPECT_EQ(d->Length(), 3);
  EXPECT_EQ(d->GetSampleStereo16(1, 1), -32768);
  EXPECT_EQ(d->GetSampleStereo16(2, 0), 5);
  EXPECT_EQ(d->Hertz(), 44100);

  Wav u8;
  u8.bits = 8;
  u8.rate = 22050;
  u8.data = {0, 128, 255};
  u8.oddChunkFirst = true;
  d = LoadQuietly(WriteFile("U8.WAV", Build(u8)));  // the extension is matched in any case
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Mono8);
  EXPECT_EQ(d->GetSampleMono8(2), 255);
  EXPECT_EQ(d->Hertz(), 22050);

  Wav s24;
  s24.bits = 24;
  s24.extensible = true;
  s24.data = {0x11, 0x34, 0x12, 0xFF, 0x00, 0x80};  // 0x123411 and 0x8000FF
  d = LoadQuietly(WriteFile("s24.wav", Build(s24)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Format(), mojo::AudioFormat::Mono16);
  EXPECT_EQ(d->GetSampleMono16(0), 0x1234);
  EXPECT_EQ(d->GetSampleMono16(1), -32768);

  Wav f32;
  f32.format = 3;
  f32.bits = 32;
  for (float f : {0.5f, -2.0f}) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(f32.data, u);
  }
  d = LoadQuietly(WriteFile("f32.wav", Build(f32)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetSampleMono16(0), 16383);
  EXPECT_EQ(d->GetSampleMono16(1), -32767);  // clamped

  // A data chunk cut off by the end of the file keeps the whole frames it holds.
  Wav cut = s16;
  cut.dataSizeExtra = 1000;
  std::vector<uint8_t> bytes = Build(cut);
  bytes.pop_back();
  d = LoadQuietly(WriteFile("cut.wav", bytes));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Length(), 2);
}

TEST(AudioDataLoad, BadWavFilesGiveNullWithAMessage) {
  Wav good;
  Put16(good.data, 7);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty.wav", {}});
  cases.push_back({"riffonly.wav", {'R', 'I', 'F', 'F'}});
  std::vector<uint8_t> noData = Build(good);
  noData.resize(36);  // the header and fmt chunk only
  cases.push_back({"nodata.wav", noData});
  Wav three = good;
  three.channels = 3;
  cases.push_back({"three.wav", Build(three)});
  Wav rate0 = good;
  rate0.rate = 0;
  cases.push_back({"rate0.wav", Build(rate0)});
  Wav align = good;
  align.blockAlign = 7;
  cases.push_back({"align.wav", Build(align)});
  Wav adpcm = good;
  adpcm.format = 2;
  cases.push_back({"adpcm.wav", Build(adpcm)});
  std::vector<uint8_t> garbage(300);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
  cases.push_back({"garbage.wav", garbage});
  cases.push_back({"garbage.ogg", garbage});
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(LoadQuietly(WriteFile(c.name, c.bytes), &printed), nullptr) << c.name;
    EXPECT_NE(printed.find(c.name), std::string::npos) << c.name << ": " << printed;
  }
  EXPECT_EQ(LoadQuietly(Scratch("missing.wav")), nullptr);
  EXPECT_EQ(LoadQuietly(WriteFile("x.mp3", Build(good))), nullptr);  // not a decoded kind
}

TEST(AudioDataLoad, OggVorbisDecodes) {
  std::vector<uint8_t> bytes(std::begin(kOggStereoSine), std::end(kOggStereoSine));
  std::string path = WriteFile("sine.ogg", bytes);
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
  EXPECT_NEAR(crossL, 300 * 440 / 8000, 1);
  EXPECT_NEAR(crossR, 300 * 660 / 8000, 1);
  // A comment header claiming more comments than it holds is refused before the decoder trusts it.
  std::vector<uint8_t> lying = bytes;
  const uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto at = std::search(lying.begin(), lying.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(at, lying.end());
  size_t p = size_t(at - lying.begin()) + 7;
  uint32_t vendor = uint32_t(lying[p]) | uint32_t(lying[p + 1]) << 8 | uint32_t(lying[p + 2]) << 16;
  for (size_t k = 0; k < 4; ++k) lying[p + 4 + vendor + k] = k < 3 ? 0xFF : 0x7F;
  EXPECT_EQ(LoadQuietly(WriteFile("lying.ogg", lying)), nullptr);
  // Cut in half, the file is refused rather than read past its end.
  bytes.resize(bytes.size() / 2);
  EXPECT_EQ(LoadQuietly(WriteFile("half.ogg", bytes)), nullptr);
}
