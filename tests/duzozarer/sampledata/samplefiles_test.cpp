// Sample files with a header: the WAV writer and reader, AIFF, IFF 8SVX/16SV, TKVC voice files
// and .snd files, each from bytes the test writes, and a table of damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "platform/stream.h"
#include "support/save_checks.h"

using audio::SampleData;

namespace {

std::string ScratchDir() {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::filesystem::path dir = env && *env ? env : std::filesystem::temp_directory_path() / "marrow-test";
  dir /= "samplefiles";
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string Write(const std::string& name, const std::string& bytes) {
  std::string path = ScratchDir() + "/" + name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}

std::string Printed(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

std::string LE16(int v) { return {char(v & 255), char((v >> 8) & 255)}; }
std::string LE32(int64_t v) { return LE16(int(v & 0xFFFF)) + LE16(int((v >> 16) & 0xFFFF)); }
std::string BE16(int v) { return {char((v >> 8) & 255), char(v & 255)}; }
std::string BE32(int64_t v) { return BE16(int((v >> 16) & 0xFFFF)) + BE16(int(v & 0xFFFF)); }

std::string Wav(int channels, int bits, const std::string& data, const std::string& extra = "",
                int64_t dataSize = -1) {
  int align = channels * bits / 8;
  std::string body = "WAVEfmt " + LE32(16) + LE16(1) + LE16(channels) + LE32(44100) + LE32(44100 * align) +
                     LE16(align) + LE16(bits) + extra + "data" +
                     LE32(dataSize < 0 ? int64_t(data.size()) : dataSize) + data;
  return "RIFF" + LE32(int64_t(body.size()) + 4) + body;
}

std::string Aiff(int channels, int frames, int bits, const std::string& data) {
  std::string comm = "COMM" + BE32(18) + BE16(channels) + BE32(frames) + BE16(bits) + std::string(10, '\0');
  std::string ssnd = "SSND" + BE32(int64_t(data.size()) + 8) + BE32(0) + BE32(0) + data;
  std::string body = "AIFF" + comm + ssnd;
  return "FORM" + BE32(int64_t(body.size())) + body;
}

// An 8SVX file whose BODY bytes start at byte 220 of the file, where the reader takes them from.
std::string Svx8(const std::string& body) {
  std::string head = "FORM" + BE32(0) + "8SVX" + "VHDR" + BE32(20) + std::string(20, '\0');
  std::string anno = "ANNO" + BE32(0);
  head += anno;
  std::string pad = "NAME" + BE32(int64_t(220 - head.size() - 16)) + std::string(220 - head.size() - 16, 'n');
  return head + pad + "BODY" + BE32(int64_t(body.size())) + body;
}

std::shared_ptr<mojo::AudioData> Tone(int frames, mojo::AudioFormat format) {
  auto d = std::make_shared<mojo::AudioData>(frames, format, 44100);
  for (int i = 0; i < frames; ++i) {
    if (format == mojo::AudioFormat::Stereo8) {
      d->SetSampleStereo8(i, uint8_t(i * 7), 0);
      d->SetSampleStereo8(i, uint8_t(255 - i), 1);
    } else if (format == mojo::AudioFormat::Stereo16) {
      d->SetSampleStereo16(i, int16_t(i * 311 - 15000), 0);
      d->SetSampleStereo16(i, int16_t(-i * 97), 1);
    } else {
      d->SetSampleMono16(i, int16_t(i * 300 - 15000));
    }
  }
  return d;
}

}  // namespace

TEST(SampleFiles, SaveWritesPcmWavThatReadsBack) {
  struct Case {
    mojo::AudioFormat format;
    int blockAlign, bits, dataSize;
    const char* printed;
  } cases[] = {
      {mojo::AudioFormat::Mono16, 2, 16, 200, "16 bit\nmono 200\n"},
      {mojo::AudioFormat::Stereo16, 4, 16, 400, "16 bit\nstereo 400\n"},
      {mojo::AudioFormat::Stereo8, 2, 8, 200, "8 bit \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataSize);
    SampleData s;
    s.Data = Tone(100, c.format);
    std::string path = ScratchDir() + "/saved" + std::to_string(int(c.format)) + ".wav";
    EXPECT_EQ(Printed([&] { s.Save(path); }), "Save " + path + "\n" + c.printed);
    auto in = mojo::Stream::Open(path, "r");
    ASSERT_TRUE(in && in->IsOpen());
    ASSERT_EQ(in->Length(), 44 + c.dataSize);
    EXPECT_EQ(in->ReadString(4), "RIFF");
    EXPECT_EQ(in->ReadInt(), c.dataSize + 36);
    in->Seek(24);
    EXPECT_EQ(in->ReadInt(), 44100);
    EXPECT_EQ(in->ReadInt(), 44100 * c.blockAlign);
    EXPECT_EQ(in->ReadShort(), c.blockAlign);
    EXPECT_EQ(in->ReadShort(), c.bits);
    EXPECT_EQ(in->ReadString(4), "data");
    EXPECT_EQ(in->ReadInt(), c.dataSize);
    std::string bytes = in->ReadString(c.dataSize);
    in->Close();
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(s.Data->Samples()), size_t(c.dataSize)));

    // Read back through the container: 8-bit data come back as 16-bit.
    SampleData back;
    Printed([&] { back.Load(path); });
    ASSERT_TRUE(back.Data);
    EXPECT_EQ(back.Data->Length(), 100);
    EXPECT_EQ(back.Data->Stereo(), s.Data->Stereo());
    for (int i = 0; i < 100; i += 33) EXPECT_NEAR(back.Data->GetSample(i, 1), s.Data->GetSample(i, 1), 1e-6);
  }
  SampleData empty;
  EXPECT_EQ(Printed([&] { empty.Save(ScratchDir() + "/none.wav"); }), "");
  EXPECT_FALSE(std::filesystem::exists(ScratchDir() + "/none.wav"));
}

TEST(SampleFiles, WavWalkPrintsChunkIdsAndReadsTwentyFourBit) {
  std::string list = "LIST" + LE32(4 + 8 + 4 + 8 + 4) + "INFO" + "INAM" + LE32(4) + "abcd" + "ISFT" + LE32(4) + "efgh";
  std::string path = Write("walk.wav", Wav(1, 16, LE16(1000) + LE16(-1000), list));
  SampleData s;
  // The platform decoder that reads 16-bit data prints lines of its own after these.
  EXPECT_EQ(Printed([&] { s.Load(path); }).rfind(
                "readwav RIFF\nID = WAVE\nID = FMT \nID = LIST\nID = INFO\nID = INAM\nID = ISFT\nID = DATA\n", 0),
            0u);
  ASSERT_TRUE(s.Data);
  EXPECT_EQ(s.Data->GetSampleMono16(1), -1000);

  // 24-bit data: a value above 0x7FFFFF has 0xFFFFFF taken off, then the top 16 bits.
  std::string d24("\xFF\xFF\x7F\x00\x00\x80\xFF\xFF\xFF", 9);
  SampleData m;
  Printed([&] { m.Load(Write("mono24.wav", Wav(1, 24, d24))); });
  ASSERT_TRUE(m.Data);
  ASSERT_EQ(m.Data->Length(), 3);
  EXPECT_EQ(m.Data->GetSampleMono16(0), 32767);
  EXPECT_EQ(m.Data->GetSampleMono16(1), -32767);
  EXPECT_EQ(m.Data->GetSampleMono16(2), 0);
  EXPECT_EQ(SampleData::Convert24(0x00, 0x00, 0x80), -32767);

  // Data size 0: to the end of the file.
  SampleData z;
  Printed([&] { z.Load(Write("zero24.wav", Wav(2, 24, d24 + std::string(3, '\x40'), "", 0))); });
  ASSERT_TRUE(z.Data);
  EXPECT_EQ(z.Data->Length(), 2);
  EXPECT_EQ(z.Data->GetSampleStereo16(1, 1), 0x4040);
}

TEST(SampleFiles, AiffReadsSixteenBitBigEndianDoubled) {
  std::string data;
  for (int i = 0; i < 1000; ++i) data += BE16(0x1000) + BE16(i == 5 ? 0x7000 : -0x100);
  SampleData s;
  Printed([&] { s.Load(Write("st.aif", Aiff(2, 1000, 16, data))); });
  ASSERT_TRUE(s.Data);
  EXPECT_EQ(s.Data->Format(), mojo::AudioFormat::Stereo16);
  ASSERT_EQ(s.Data->Length(), 1000);
  EXPECT_EQ(s.Data->GetSampleStereo16(0, 0), 8192);
  EXPECT_EQ(s.Data->GetSampleStereo16(5, 1), 32767);
  EXPECT_EQ(s.Data->GetSampleStereo16(997, 1), -0x200);
  EXPECT_EQ(s.Data->GetSampleStereo16(998, 0), 0);  // the last two frames are not read
  EXPECT_EQ(s.Data->GetSampleStereo16(999, 0), 0);

  SampleData m;
  Printed([&] { m.Load(Write("mono.aif", Aiff(1, 3, 16, BE16(1) + BE16(-2) + BE16(0x1000)))); });
  ASSERT_TRUE(m.Data);
  EXPECT_EQ(m.Data->GetSampleMono16(1), -4);
  EXPECT_EQ(m.Data->GetSampleMono16(2), 8192);
}

TEST(SampleFiles, IffEightBitSignedOrUnsignedAndSixteenBit) {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += char(int8_t((i % 21) - 10));
  SampleData s;
  Printed([&] { s.Load(Write("signed.8svx", Svx8(body))); });
  ASSERT_TRUE(s.Data);
  ASSERT_EQ(s.Data->Length(), 20000);
  EXPECT_EQ(s.Data->GetSampleMono16(0), -10 * 256 + 1);  // byte 246: 246 * 256 - 65535
  EXPECT_EQ(s.Data->GetSampleMono16(20), 10 * 256);

  std::string shifted = body;
  for (char& c : shifted) c = char(uint8_t(c) + 128);
  SampleData u;
  Printed([&] { u.Load(Write("unsigned.iff", Svx8(shifted))); });
  ASSERT_TRUE(u.Data);
  EXPECT_EQ(u.Data->GetSampleMono16(10), 0);      // byte 128 is silence
  EXPECT_EQ(u.Data->GetSampleMono16(11), 256);    // byte 129
  EXPECT_EQ(u.Data->GetSampleMono16(0), -2560 + 1);  // byte 118

  // 16SV: BODY words little-endian at the chunk's own position.
  std::string words;
  for (int i = 0; i < 200; ++i) words += LE16(i == 3 ? 0xFFFF : i * 10);
  std::string sv = "FORM" + BE32(0) + "16SV" + "VHDR" + BE32(4) + "abcd" + "BODY" + BE32(400) + words;
  SampleData w;
  Printed([&] { w.Load(Write("w.16sv", sv)); });
  ASSERT_TRUE(w.Data);
  ASSERT_EQ(w.Data->Length(), 200);
  EXPECT_EQ(w.Data->GetSampleMono16(2), 20);
  EXPECT_EQ(w.Data->GetSampleMono16(3), 0);  // 65535 - 65535
  EXPECT_EQ(w.Data->GetSampleMono16(199), 1990);

  // A BODY larger than the rest of the file: the missing frames are silent.
  SampleData big;
  std::string file = Svx8(std::string(200, '\x05'));
  file.replace(216, 4, BE32(1000));
  Printed([&] { big.Load(Write("long.8svx", file)); });
  ASSERT_TRUE(big.Data);
  ASSERT_EQ(big.Data->Length(), 1000);
  EXPECT_EQ(big.Data->GetSampleMono16(199), 5 * 256);
  EXPECT_EQ(big.Data->GetSampleMono16(200), 0);
}

TEST(SampleFiles, VoiceAndSndFiles) {
  std::string tkvc = "TKVC" + std::string("drum    ") + char(2) + LE32(4);
  for (int i = 0; i < 4; ++i) tkvc += LE16(i * 100) + LE16(-i);
  SampleData v;
  Printed([&] { v.Load(Write("drum.vc", tkvc)); });
  ASSERT_TRUE(v.Data);
  EXPECT_EQ(v.Name, "drum    ");
  EXPECT_EQ(v.Data->Format(), mojo::AudioFormat::Stereo16);
  ASSERT_EQ(v.Data->Length(), 3);  // one frame fewer than the block holds
  EXPECT_EQ(v.Data->GetSampleStereo16(2, 0), 200);
  EXPECT_EQ(v.Data->GetSampleStereo16(2, 1), -2);

  // .snd stereo: a block of left words then a block of right words; the last three frames silent.
  std::string snd(24, '\0');
  snd[0] = 1;
  snd[1] = 2;
  snd[21] = 1;
  for (int i = 0; i < 200; ++i) snd += LE16(i < 97 ? 1000 + i : -1000 - (i - 97));
  SampleData st;
  Printed([&] { st.Load(Write("st.snd", snd)); });
  ASSERT_TRUE(st.Data);
  ASSERT_EQ(st.Data->Length(), 100);
  EXPECT_EQ(st.Data->GetSampleStereo16(0, 0), 2000);  // about twice the file's value
  EXPECT_EQ(st.Data->GetSampleStereo16(96, 0), 2192);
  EXPECT_EQ(st.Data->GetSampleStereo16(0, 1), -2000);
  EXPECT_EQ(st.Data->GetSampleStereo16(96, 1), -2192);
  EXPECT_EQ(st.Data->GetSampleStereo16(97, 0), 0);

  snd[21] = 0;
  SampleData mono;
  Printed([&] { mono.Load(Write("mono.snd", snd)); });
  ASSERT_TRUE(mono.Data);
  EXPECT_EQ(mono.Data->Length(), 200);
  EXPECT_EQ(mono.Data->GetSampleMono16(1), 2002);
}

TEST(SampleFiles, DamagedFilesLoadNothingAndKeepTheSample) {
  std::string wav = Wav(1, 16, LE16(5) + LE16(6));
  std::string riffHuge = wav;
  riffHuge.replace(4, 4, LE32(0x7FFFFFF0));
  std::string noData = "RIFF" + LE32(0x7FFFFFF0) + "WAVE" + "JUNK" + LE32(-8) + "abcd";
  std::string fmtAfter = "RIFF" + LE32(40) + "WAVE" + "data" + LE32(4) + "abcd";
  std::string bits4 = Wav(1, 4, "abcd");
  std::string badRlnd = "RIFF" + LE32(100) + "WAVE" + "RLND" + LE32(8) + "notroland" + std::string(40, 'x');
  std::string aiff8 = Aiff(1, 4, 8, "abcdefgh");
  std::string aiffNoSsnd = "FORM" + BE32(100) + "AIFF" + "COMM" + BE32(0xFFFFFF) + BE16(1);
  std::string tkvcHuge = "TKVC" + std::string(8, 'n') + char(1) + LE32(0x7FFFFFFF);
  std::string tkvcOne = "TKVC" + std::string(8, 'n') + char(1) + LE32(1) + LE16(7);
  std::string svxNoBody = "FORM" + BE32(0) + "8SVX" + std::string(300, 'q');
  std::string svxSmall = Svx8(std::string(100, '\x01'));
  std::string formOnly = "FORM" + BE32(0);
  std::string shortSnd = std::string("\x01\x02", 2) + std::string(10, '\0');
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.wav", ""},           {"riffsize.wav", riffHuge.substr(0, 30)}, {"nodata.wav", noData},
      {"fmtafter.wav", fmtAfter},  {"bits4.wav", bits4},                     {"rlnd.wav", badRlnd},
      {"notriff.wav", "RIFX" + wav.substr(4)}, {"eight.aif", aiff8},         {"nossnd.aif", aiffNoSsnd},
      {"trunc.aif", Aiff(2, 1000, 16, "").substr(0, 20)}, {"huge.vc", tkvcHuge}, {"one.vc", tkvcOne},
      {"tiny.vc", "abc"},          {"nobody.8svx", svxNoBody},               {"small.8svx", svxSmall},
      {"form.iff", formOnly},      {"short.snd", shortSnd},                  {"wrong.snd", std::string(100, '\x01')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleData s(10);
    auto before = s.Data;
    s.Name = "kept";
    Printed([&] { s.Load(Write(c.name, c.bytes)); });
    EXPECT_EQ(s.Data, before);
    EXPECT_EQ(s.Name, "kept");
  }
  // The truncated large-RIFF file still loads what it holds.
  SampleData t;
  Printed([&] { t.Load(Write("riffhuge.wav", riffHuge)); });
  ASSERT_TRUE(t.Data);
  EXPECT_EQ(t.Data->GetSampleMono16(1), 6);
}

TEST(SampleFiles, SaveIsWholeOrNothing) {
  SampleData s;
  s.Data = Tone(300, mojo::AudioFormat::Stereo16);
  Printed([&] {
    marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("wav-faults"), "tone.wav",
                                      [&](const std::string& p) { return s.Save(p); });
  });
}
