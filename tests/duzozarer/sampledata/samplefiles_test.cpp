// Sample files with a header: the WAV writer and reader, AIFF, IFF 8SVX/16SV, TKVC voice files
// and .snd files, each from bytes the test writes, and a table of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"

using audio::SampleData;

namespace {

using marrow_test::BE16;
using marrow_test::BE32;
using marrow_test::LE16;
using marrow_test::LE32;
using marrow_test::Printed;

std::string ScratchDir() { return marrow_test::ScratchDir("samplefiles"); }
std::string Write(const std::string& name, const std::string& bytes) {
  return marrow_test::WriteScratch("samplefiles", name, bytes);
}

std::string Wav(int channels, int bits, const std::string& data, const std::string& extra = "",
                int64_t dataSize = -1) {
  int align = channels * bits / 8;
  std::string body = "WAVEfmt " + LE32(16) + LE16(1) + LE16(channels) + LE32(44100) + LE32(44100 * align) +
                     LE16(align) + LE16(bits) + extra + "data" +
                     LE32(dataSize < 0 ? int64_t(data.size()) : dataSize) + data;
  return "RIFF" + LE32(int64_t(body.size()) + 4) + body;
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
  // An odd data size is followed by the pad byte, which the RIFF size counts; the file
  // reads back whole.
  SampleData odd;
  odd.Data = std::make_shared<mojo::AudioData>(3, mojo::AudioFormat::Mono8, 44100);
  for (int i = 0; i < 3; ++i) odd.Data->SetSampleMono8(i, uint8_t(0x40 * (i + 1)));
  const std::string oddPath = ScratchDir() + "/odd.wav";
  Printed([&] { odd.Save(oddPath); });
  const std::string file = marrow_test::ReadScratch(oddPath);
  ASSERT_EQ(file.size(), 48u);
  EXPECT_EQ(file.substr(4, 4), LE32(40));
  EXPECT_EQ(file.substr(36, 11), "data" + LE32(3) + "\x40\x80\xC0");
  EXPECT_EQ(file[47], '\0');
  SampleData back;
  EXPECT_TRUE(Printed([&] { back.Load(oddPath); }).find("Sample ") == std::string::npos);
  ASSERT_TRUE(back.Data);
  ASSERT_EQ(back.Data->Length(), 3);
  EXPECT_EQ(back.Data->GetSampleMono16(2), (0xC0 - 128) * 256);

  SampleData empty;
  EXPECT_EQ(Printed([&] { empty.Save(ScratchDir() + "/none.wav"); }), "");
  EXPECT_FALSE(std::filesystem::exists(ScratchDir() + "/none.wav"));
}

// A RIFF chunk: id, little-endian size, body and the pad byte of an odd size.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + LE32(int64_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Extensible(int channels, int bits, int subFormat) {
  int align = channels * bits / 8;
  std::string guid =
      LE16(subFormat) + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return Chunk("fmt ", LE16(0xFFFE) + LE16(channels) + LE32(44100) + LE32(44100 * align) + LE16(align) +
                           LE16(bits) + LE16(22) + LE16(bits) + LE32(channels == 2 ? 3 : 4) + guid);
}

std::string Riff(const std::string& chunks) {
  return "RIFF" + LE32(int64_t(chunks.size()) + 4) + "WAVE" + chunks;
}

TEST(SampleFiles, WavWalkPrintsChunkIdsAndReadsTwentyFourBit) {
  std::string list =
      "LIST" + LE32(4 + 8 + 4 + 8 + 4) + "INFO" + "INAM" + LE32(4) + "abcd" + "ISFT" + LE32(4) + "efgh";
  std::string path = Write("walk.wav", Wav(1, 16, LE16(1000) + LE16(-1000), list));
  SampleData s;
  bool answer = false;
  EXPECT_EQ(Printed([&] { answer = s.Load(path); }),
            "readwav RIFF\nID = WAVE\nID = FMT \nID = LIST\nID = INFO\nID = INAM\nID = ISFT\nID = DATA\n");
  EXPECT_TRUE(answer);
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
}

// What other programs write: odd-sized chunks with their pad byte before the data, the
// extensible format chunk, a data size of 0 for "to the end", every width.
TEST(SampleFiles, WavFollowsTheRiffRules) {
  const std::string odd = Chunk("JUNK", "abc") + Chunk("LIST", "INFO" + Chunk("ICMT", "hello"));
  const float half = 0.5f, low = -0.25f;
  std::string floats(8, '\0');
  std::memcpy(&floats[0], &half, 4);
  std::memcpy(&floats[4], &low, 4);
  struct Case {
    const char* name;
    std::string file;
    int frames, hertz;
    int16_t first, last;
  } cases[] = {
      {"odd16.wav",
       Riff(Chunk("fmt ", Wav(1, 16, "").substr(20, 16)) + odd + Chunk("data", LE16(7) + LE16(-7))), 2, 44100,
       7, -7},
      // the same chunks from a writer that leaves the pad bytes out
      {"unpadded16.wav",
       Riff(Chunk("fmt ", Wav(1, 16, "").substr(20, 16)) + "JUNK" + LE32(3) + "abc" + "LIST" +
            LE32(4 + 8 + 5) + "INFOICMT" + LE32(5) + "hello" + Chunk("data", LE16(7) + LE16(-7))),
       2, 44100, 7, -7},
      {"zero16.wav", Wav(1, 16, LE16(3) + LE16(4) + LE16(5), "", 0), 3, 44100, 3, 5},
      {"zero8.wav", Wav(1, 8, std::string("\x80\xFF\x00", 3), "", 0), 3, 44100, 0, -32768},
      {"ext24.wav",
       Riff(Extensible(1, 24, 1) + odd + Chunk("data", std::string("\x00\x00\x40\x00\x00\xC0", 6))), 2, 44100,
       16384, -16383},
      {"ext32.wav", Riff(Extensible(1, 32, 1) + Chunk("data", LE32(0x12345678) + LE32(-65536 * 3))), 2, 44100,
       0x1234, -2},
      {"float.wav", Riff(Extensible(1, 32, 3) + Chunk("data", floats)), 2, 44100, 16384, -8192},
      {"plainfloat.wav",
       Riff(Chunk("fmt ", LE16(3) + LE16(1) + LE32(44100) + LE32(176400) + LE16(4) + LE16(32)) +
            Chunk("data", floats)),
       2, 44100, 16384, -8192},
      {"rate8k.wav",
       Riff(Chunk("fmt ", LE16(1) + LE16(1) + LE32(8000) + LE32(16000) + LE16(2) + LE16(16)) +
            Chunk("data", LE16(1) + LE16(2))),
       2, 8000, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleData s(5);
    bool answer = false;
    std::string out = Printed([&] { answer = s.Load(Write(c.name, c.file)); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(out.find("Sample "), std::string::npos) << out;
    ASSERT_TRUE(s.Data);
    EXPECT_EQ(s.Data->Format(), mojo::AudioFormat::Mono16);
    EXPECT_EQ(s.Data->Hertz(), c.hertz);
    ASSERT_EQ(s.Data->Length(), c.frames);
    EXPECT_EQ(s.Data->GetSampleMono16(0), c.first);
    EXPECT_EQ(s.Data->GetSampleMono16(c.frames - 1), c.last);
  }
  // One "ID = " line per chunk, the pad bytes stepped over.
  std::string out = Printed([&] {
    SampleData s;
    s.Load(Write("odd.wav", cases[0].file));
  });
  EXPECT_EQ(out,
            "readwav RIFF\nID = WAVE\nID = FMT \nID = JUNK\nID = LIST\nID = INFO\nID = ICMT\nID = DATA\n");
}

std::string Aiff(const std::string& form, const std::string& comm, const std::string& before,
                 const std::string& data, int offset = 0) {
  auto chunk = [](const std::string& id, const std::string& body) {
    return id + BE32(int64_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
  };
  std::string body = form + chunk("COMM", comm) + before +
                     chunk("SSND", BE32(offset) + BE32(0) + std::string(size_t(offset), 'z') + data);
  return "FORM" + BE32(int64_t(body.size())) + body;
}

std::string Comm(int channels, int frames, int bits, const std::string& compression = "") {
  return BE16(channels) + BE32(frames) + BE16(bits) + std::string("\x40\x0E\xAC\x44", 4) +
         std::string(6, '\0') + compression;
}

TEST(SampleFiles, AiffAndAifcKeepTheirSampleValues) {
  std::string data;
  for (int i = 0; i < 1000; ++i) data += BE16(0x1000) + BE16(i == 5 ? 0x7000 : -0x100);
  SampleData s;
  Printed([&] { s.Load(Write("st.aif", Aiff("AIFF", Comm(2, 1000, 16), "", data))); });
  ASSERT_TRUE(s.Data);
  EXPECT_EQ(s.Data->Format(), mojo::AudioFormat::Stereo16);
  ASSERT_EQ(s.Data->Length(), 1000);
  EXPECT_EQ(s.Data->GetSampleStereo16(0, 0), 4096);
  EXPECT_EQ(s.Data->GetSampleStereo16(5, 1), 0x7000);
  EXPECT_EQ(s.Data->GetSampleStereo16(999, 0), 4096);  // every frame is read
  EXPECT_EQ(s.Data->GetSampleStereo16(999, 1), -0x100);

  const std::string words = BE16(1) + BE16(-2) + BE16(0x7FFF);
  std::string sowt = LE16(1) + LE16(-2) + LE16(0x7FFF);
  const std::string anno = "ANNO" + BE32(5) + "hello" + std::string(1, '\0');  // odd, padded
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"mono.aif", Aiff("AIFF", Comm(1, 3, 16), anno, words)},
      {"mono.aiff", Aiff("AIFF", Comm(1, 3, 16), "", words, 4)},  // data at the SSND offset
      {"none.aifc", Aiff("AIFC", Comm(1, 3, 16, "NONE\x0enot compressed\0"), anno, words)},
      {"twos.aifc", Aiff("AIFC", Comm(1, 3, 16, "twos"), "", words)},
      {"sowt.aifc", Aiff("AIFC", Comm(1, 3, 16, "sowt"), "", sowt)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleData m;
    bool answer = false;
    EXPECT_EQ(Printed([&] { answer = m.Load(Write(c.name, c.file)); }), "");
    EXPECT_TRUE(answer);
    ASSERT_TRUE(m.Data);
    ASSERT_EQ(m.Data->Length(), 3);
    EXPECT_EQ(m.Data->GetSampleMono16(0), 1);
    EXPECT_EQ(m.Data->GetSampleMono16(1), -2);
    EXPECT_EQ(m.Data->GetSampleMono16(2), 0x7FFF);
  }
}

// An 8SVX file whose BODY follows a VHDR and an odd-sized, padded ANNO chunk.
std::string Svx(const std::string& body, const std::string& extra = "") {
  std::string vhdr = "VHDR" + BE32(20) + BE32(int64_t(body.size())) + BE32(0) + BE32(0) + BE16(8363) +
                     '\x01' + '\x00' + BE32(0x10000);
  std::string chunks =
      "8SVX" + vhdr + "ANNO" + BE32(3) + "abc" + '\0' + extra + "BODY" + BE32(int64_t(body.size())) + body;
  return "FORM" + BE32(int64_t(chunks.size())) + chunks;
}

TEST(SampleFiles, IffFindsBodyAndReadsSignedData) {
  // A loud signed file: full-scale bytes must not be taken for unsigned data.
  std::string body;
  for (int i = 0; i < 20000; ++i) body += char(i % 2 ? 0x7F : 0x80);
  body[2] = char(-10);
  SampleData s;
  EXPECT_EQ(Printed([&] { s.Load(Write("loud.8svx", Svx(body))); }), "");
  ASSERT_TRUE(s.Data);
  ASSERT_EQ(s.Data->Length(), 20000);
  EXPECT_EQ(s.Data->GetSampleMono16(0), 128 * 256 - 65535);
  EXPECT_EQ(s.Data->GetSampleMono16(1), 127 * 256);
  EXPECT_EQ(s.Data->GetSampleMono16(2), -10 * 256 + 1);  // byte 246: 246 * 256 - 65535

  // Headerless data, whose kind nothing states, may still be taken for unsigned.
  std::string raw(16, 'h');
  for (int i = 0; i < 20000; ++i) raw += char(128 + (i % 21) - 10);
  SampleData u;
  Printed([&] { u.Load(Write("unsigned.iff", raw)); });
  ASSERT_TRUE(u.Data);
  EXPECT_EQ(u.Data->GetSampleMono16(10), 0);    // byte 128 is silence
  EXPECT_EQ(u.Data->GetSampleMono16(11), 256);  // byte 129

  // Every byte value in unsigned data, in order after the quiet run that marks it unsigned:
  // the samples rise with the bytes, byte 0 at the bottom (no full-scale click at 0x00).
  std::string ramp = raw;
  for (int b = 0; b < 256; ++b) ramp += char(b);
  SampleData r;
  Printed([&] { r.Load(Write("ramp.iff", ramp)); });
  ASSERT_TRUE(r.Data);
  ASSERT_EQ(r.Data->Length(), 20256);
  const struct {
    int byte, sample;
  } edges[] = {{0x00, -32767}, {0x01, -32511}, {0x7F, -255}, {0x80, 0}, {0x81, 256}, {0xFF, 32512}};
  for (const auto& e : edges)
    EXPECT_EQ(r.Data->GetSampleMono16(20000 + e.byte), e.sample) << "byte " << e.byte;
  for (int b = 1; b < 256; ++b)
    EXPECT_LT(r.Data->GetSampleMono16(20000 + b - 1), r.Data->GetSampleMono16(20000 + b)) << "byte " << b;

  // Stereo 8SVX: a block of left samples, then one of right samples.
  std::string lr = std::string(200, '\x05') + std::string(200, '\xFB');
  SampleData st;
  Printed([&] { st.Load(Write("st.8svx", Svx(lr, "CHAN" + BE32(4) + BE32(6)))); });
  ASSERT_TRUE(st.Data);
  EXPECT_EQ(st.Data->Format(), mojo::AudioFormat::Stereo16);
  ASSERT_EQ(st.Data->Length(), 200);
  EXPECT_EQ(st.Data->GetSampleStereo16(199, 0), 5 * 256);
  EXPECT_EQ(st.Data->GetSampleStereo16(0, 1), 251 * 256 - 65535);
  EXPECT_EQ(st.Data->Hertz(), 8363);  // VHDR's rate

  // A stereo BODY of 256 bytes cut after 201: the 73 frames whose right sample is there, each
  // channel from its own block.
  std::string blocks;
  for (int i = 0; i < 256; ++i) blocks += char(i < 128 ? i : 0x80 + (i - 128));
  std::string cut = Svx(blocks, "CHAN" + BE32(4) + BE32(6));
  cut.resize(cut.size() - 55);
  SampleData c;
  Printed([&] { c.Load(Write("cut.8svx", cut)); });
  ASSERT_TRUE(c.Data);
  ASSERT_EQ(c.Data->Length(), 73);
  for (int i = 0; i < 73; ++i) {
    ASSERT_EQ(c.Data->GetSampleStereo16(i, 0), i * 256) << i;
    ASSERT_EQ(c.Data->GetSampleStereo16(i, 1), (0x80 + i) * 256 - 65535) << i;
  }

  // 16SV: BODY words big-endian, as in every IFF file, at the chunk's own position.
  std::string words;
  for (int i = 0; i < 200; ++i) words += BE16(i == 3 ? 0xFFFF : i == 4 ? 0x8000 : i * 10);
  std::string sv = "FORM" + BE32(0) + "16SV" + "VHDR" + BE32(4) + "abcd" + "BODY" + BE32(400) + words;
  SampleData w;
  Printed([&] { w.Load(Write("w.16sv", sv)); });
  ASSERT_TRUE(w.Data);
  ASSERT_EQ(w.Data->Length(), 200);
  EXPECT_EQ(w.Data->GetSampleMono16(2), 20);
  EXPECT_EQ(w.Data->GetSampleMono16(3), 0);  // 65535 - 65535
  EXPECT_EQ(w.Data->GetSampleMono16(4), -32767);
  EXPECT_EQ(w.Data->GetSampleMono16(199), 1990);
  EXPECT_EQ(w.Data->Hertz(), 44100);  // no VHDR rate
  std::string vhdr =
      "VHDR" + BE32(20) + BE32(200) + BE32(0) + BE32(0) + BE16(22050) + '\x01' + '\x00' + BE32(0);
  Printed([&] { w.Load(Write("r.16sv", "FORM" + BE32(0) + "16SV" + vhdr + "BODY" + BE32(400) + words)); });
  EXPECT_EQ(w.Data->Hertz(), 22050);

  // Stereo 16SV, as stereo 8SVX: a block of left words, then one of right words; a BODY cut
  // short keeps the frames whose right word is there.
  std::string blocks16;
  for (int i = 0; i < 200; ++i) blocks16 += BE16(i * 3);
  for (int i = 0; i < 200; ++i) blocks16 += BE16(0x8000 + i);  // i - 32767
  const std::string stereo16 =
      "FORM" + BE32(0) + "16SV" + "CHAN" + BE32(4) + BE32(6) + "BODY" + BE32(800) + blocks16;
  const struct {
    const char* what;
    size_t cut;  // bytes cut off the end
    int frames;  // 0: refused
  } stereoCases[] = {
      {"whole", 0, 200}, {"cut after 300 words", 200, 100}, {"cut inside the left block", 600, 0}};
  for (const auto& c : stereoCases) {
    SCOPED_TRACE(c.what);
    SampleData st16;
    const auto before = st16.Data;
    const std::string said =
        Printed([&] { st16.Load(Write("st.16sv", stereo16.substr(0, stereo16.size() - c.cut))); });
    if (c.frames == 0) {
      EXPECT_EQ(st16.Data, before);
      EXPECT_NE(said.find("no whole stereo frame"), std::string::npos) << said;
      continue;
    }
    ASSERT_TRUE(st16.Data);
    EXPECT_EQ(st16.Data->Format(), mojo::AudioFormat::Stereo16);
    ASSERT_EQ(st16.Data->Length(), c.frames);
    for (int i = 0; i < c.frames; ++i) {
      ASSERT_EQ(st16.Data->GetSampleStereo16(i, 0), i * 3) << i;
      ASSERT_EQ(st16.Data->GetSampleStereo16(i, 1), i - 32767) << i;
    }
  }

  // A BODY larger than the rest of the file gives the frames the file holds.
  SampleData big;
  std::string file = Svx(std::string(200, '\x05'));
  file.replace(file.size() - 204, 4, BE32(1000));
  Printed([&] { big.Load(Write("long.8svx", file)); });
  ASSERT_TRUE(big.Data);
  ASSERT_EQ(big.Data->Length(), 200);
  EXPECT_EQ(big.Data->GetSampleMono16(199), 5 * 256);
}

TEST(SampleFiles, VoiceFiles) {
  // A TKVC block keeps every frame it holds, as the sound-set reader does.
  std::string tkvc = "TKVC" + std::string("drum    ") + char(2) + LE32(4);
  for (int i = 0; i < 4; ++i) tkvc += LE16(i * 100) + LE16(-i);
  SampleData v;
  Printed([&] { v.Load(Write("drum.vc", tkvc)); });
  ASSERT_TRUE(v.Data);
  EXPECT_EQ(v.Name, "drum    ");
  EXPECT_EQ(v.Data->Format(), mojo::AudioFormat::Stereo16);
  ASSERT_EQ(v.Data->Length(), 4);
  EXPECT_EQ(v.Data->GetSampleStereo16(3, 0), 300);
  EXPECT_EQ(v.Data->GetSampleStereo16(3, 1), -3);

  // 16384 bytes: a raw 16-bit voice.
  std::string raw;
  for (int i = 0; i < 8192; ++i) raw += LE16(i == 1 ? 0x8000 : i);
  SampleData r;
  bool answer = false;
  EXPECT_NE(Printed([&] { answer = r.Load(Write("raw.vc", raw)); }).find("load as 16bit rev"),
            std::string::npos);
  EXPECT_TRUE(answer);
  ASSERT_EQ(r.Data->Length(), 8192);
  EXPECT_EQ(r.Data->GetSampleMono16(1), -32767);
  EXPECT_EQ(r.Data->GetSampleMono16(8191), 8191);

  // .vcd: below 20000 bytes 8-bit flipped and smoothed, from 20000 up 16-bit words.
  SampleData small, large;
  EXPECT_NE(
      Printed([&] { small.Load(Write("a.vcd", std::string(19999, '\x10'))); }).find("Load as 8bit flipped"),
      std::string::npos);
  ASSERT_TRUE(small.Data);
  EXPECT_EQ(small.Data->Length(), 19999);
  EXPECT_NE(Printed([&] { large.Load(Write("b.vcd", std::string(20000, '\x10'))); }).find("load as 16bit"),
            std::string::npos);
  ASSERT_TRUE(large.Data);
  EXPECT_EQ(large.Data->Length(), 10000);
  EXPECT_EQ(large.Data->GetSampleMono16(0), 0x1010);
}

TEST(SampleFiles, SndFiles) {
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

// Each refused file prints one line saying why, loads nothing and keeps the sample (and name).
TEST(SampleFiles, DamagedFilesLoadNothingAndKeepTheSample) {
  std::string wav = Wav(1, 16, LE16(5) + LE16(6));
  std::string riffHuge = wav;
  riffHuge.replace(4, 4, LE32(0x7FFFFFF0));
  std::string noData = "RIFF" + LE32(0x7FFFFFF0) + "WAVE" + "JUNK" + LE32(-8) + "abcd";
  std::string fmtAfter = "RIFF" + LE32(40) + "WAVE" + "data" + LE32(4) + "abcd";
  std::string badRlnd = "RIFF" + LE32(100) + "WAVE" + "RLND" + LE32(8) + "notroland" + std::string(40, 'x');
  std::string adpcm = Riff(Chunk("fmt ", LE16(2) + Wav(1, 16, "").substr(22, 14)) + Chunk("data", "abcd"));
  std::string aiffNoSsnd = "FORM" + BE32(100) + "AIFF" + "COMM" + BE32(0xFFFFFF) + BE16(1);
  std::string tkvcHuge = "TKVC" + std::string(8, 'n') + char(1) + LE32(0x7FFFFFFF);
  std::string tkvcNone = "TKVC" + std::string(8, 'n') + char(1) + LE32(0);
  std::string notCmi(5000, '\0');
  notCmi[0] = 2;
  std::string svxPacked = Svx(std::string(300, '\x01'));
  svxPacked[8 + 4 + 8 + 15] = 1;  // VHDR compression: Fibonacci delta
  // A stereo BODY that says 256 bytes and holds 1: not one whole frame.
  std::string stereoCut = Svx(std::string(256, '\x80'), "CHAN" + BE32(4) + BE32(6));
  stereoCut.resize(stereoCut.size() - 255);
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty.wav", "", "not a RIFF file"},
      {"riffsize.wav", riffHuge.substr(0, 30), "no data chunk"},
      {"nodata.wav", noData, "no data chunk"},
      {"fmtafter.wav", fmtAfter, "no format chunk before the data"},
      {"bits4.wav", Wav(1, 4, "abcd"), "4-bit PCM samples are not read"},
      {"adpcm.wav", adpcm, "format tag 2 is not PCM or float"},
      {"quad.wav", Wav(4, 16, std::string(16, 'x')), "4 channels"},
      {"silent.wav", Wav(2, 16, "ab"), "no sample frames"},
      {"rlnd.wav", badRlnd, "RLND chunk of another device"},
      {"notriff.wav", "RIFX" + wav.substr(4), "not a RIFF file"},
      {"eight.aif", Aiff("AIFF", Comm(1, 4, 8), "", "abcd"), "8-bit samples are not read"},
      {"ima4.aifc", Aiff("AIFC", Comm(1, 4, 16, "ima4"), "", "abcdefgh"), "compression 'ima4' is not read"},
      {"nossnd.aif", aiffNoSsnd, "no sound data"},
      {"form.aiff", Svx(std::string(300, 'x')), "not an AIFF or AIFC file"},
      {"trunc.aif", Aiff("AIFF", Comm(2, 1000, 16), "", "").substr(0, 30), "no sound data"},
      {"huge.vc", tkvcHuge, "larger than a sample buffer holds"},
      {"none.vc", tkvcNone, "holds no frames"},
      {"tiny.vc", "abc", "too short for a voice file"},
      {"notcmi.vc", notCmi, "  not CMI Series III"},
      {"nobody.8svx", "FORM" + BE32(0) + "8SVX" + std::string(300, 'q'), "no BODY chunk"},
      {"small.8svx", Svx(std::string(100, '\x01')), "fewer than 128 samples"},
      {"packed.8svx", svxPacked, "compressed sample data are not read"},
      {"form.iff", "FORM" + BE32(0), "not an 8SVX or 16SV file"},
      {"stereocut.8svx", stereoCut, "holds no whole stereo frame"},
      {"short.snd", std::string("\x01\x02", 2) + std::string(10, '\0'), "too short for a .snd file"},
      {"wrong.snd", std::string(100, '\x01'), "not a .snd file"},
      {"short.vcd", "a", "too short for a sample"},
      {"short.akai", "a", "too short for this kind of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleData s(10);
    auto before = s.Data;
    before->Path("kept.wav");
    s.Name = "kept";
    const std::string path = Write(c.name, c.bytes);
    bool answer = true;
    std::string out = Printed([&] { answer = s.Load(path); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(s.Data, before);
    EXPECT_EQ(s.Data->SourcePath(), "kept.wav");
    EXPECT_EQ(s.Name, "kept");
    // The last line says why.
    ASSERT_FALSE(out.empty());
    out.pop_back();
    const std::string last = out.substr(out.rfind('\n') + 1);
    EXPECT_NE(last.find(c.why), std::string::npos) << out;
    if (last[0] != ' ') {
      EXPECT_EQ(last.rfind("Sample " + path + ": ", 0), 0u) << last;
    }
  }
  // The truncated large-RIFF file still loads what it holds.
  SampleData t;
  Printed([&] { t.Load(Write("riffhuge.wav", riffHuge)); });
  ASSERT_TRUE(t.Data);
  EXPECT_EQ(t.Data->GetSampleMono16(1), 6);
}

// A buffer holds 2^31 - 1 bytes of 16-bit frames: half as many frames in stereo as in mono,
// so a mono file is measured by its own channel count, not by two.
TEST(SampleFiles, TheLongestSampleIsMeasuredByItsOwnChannels) {
  struct Case {
    int64_t frames;
    int channels;
    bool fits;
  } cases[] = {
      {(int64_t(1) << 30) - 1, 1, true},
      {int64_t(1) << 30, 1, false},
      {(int64_t(1) << 29) - 1, 2, true},
      {int64_t(1) << 29, 2, false},
  };
  for (const Case& c : cases) {
    bool fits = !c.fits;
    const std::string said =
        Printed([&] { fits = audio::samplefile::FitsBuffer("long.wav", c.frames, c.channels); });
    EXPECT_EQ(fits, c.fits) << c.frames << " frames of " << c.channels;
    EXPECT_EQ(said, c.fits ? "" : "Sample long.wav too long (" + std::to_string(c.frames) + " frames)\n");
  }
}

TEST(SampleFiles, SaveIsWholeOrNothing) {
  SampleData s;
  s.Data = Tone(300, mojo::AudioFormat::Stereo16);
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("wav-faults"), "tone.wav",
                                    [&](const std::string& p) { return s.Save(p); });
}

// 2 GiB files that take no disk: each reader looks at the sizes first and reads no more than
// its format holds (the frames it loads, and headers); what it refuses leaves the loaded
// sample as it was.
TEST(SampleFiles, HugeFilesAnswerAtOnce) {
  const std::string tkvc = "TKVC" + std::string("big     ") + char(1);
  std::string cmi(20 * 256 + 64, '\0');  // a Series III voice: one subvoice, a 16 MiB wave
  cmi[0] = 3;
  cmi.replace(256, 4, std::string("\x00\x00\x14\x01", 4));
  cmi.replace(20 * 256 + 18, 4, BE32(1 << 24));
  std::string roland(0x11E00 + 16, '\0');  // one directory entry of ten segments
  roland.replace(4, 4, "S550");
  roland[0x11E00 + 15] = 10;
  struct Case {
    const char* name;
    std::string head;
    int frames;  // after the load; 7 = the old sample kept
    int64_t size = int64_t(2) << 30;
  } cases[] = {
      {"headerless.8svx", "", 7},
      {"headerless.16sv", "", 7},
      {"headerless.iff", "", 7},
      {"most-a-chunk-holds.iff", "", 0xFFFFFF, 16 + 0xFFFFFF},
      {"one-byte-more.iff", "", 7, 16 + 0x1000000},
      {"body-past-any-buffer.8svx", "FORM" + BE32(0xFFFFFFF0u) + "8SVXBODY" + BE32(0x7FFFFFF0u), 7},
      {"stereo-body.8svx",
       "FORM" + BE32(0xFFFFFFF0u) + "8SVXCHAN" + BE32(4) + BE32(6) + "BODY" + BE32(0xFFFFFFF0u), 7},
      {"body-past-any-buffer.16sv", "FORM" + BE32(0xFFFFFFF0u) + "16SVBODY" + BE32(0xFFFFFFF0u), 7},
      {"past-2^24-frames.vc", tkvc + LE32((1 << 24) + 1), (1 << 24) + 1},
      {"longer-than-the-file.vc", tkvc + LE32((1 << 30) - 1), 7},
      {"larger-than-a-buffer.vc", "TKVC" + std::string("big     ") + char(2) + LE32(1 << 29), 7,
       int64_t(3) << 30},
      {"series-three.vc", cmi, 1 << 23},
      // Past what a buffer of the file's channels holds: mono 2^30 frames, stereo 2^29.
      {"mono-past-a-buffer.wav", Wav(1, 16, "", "", 0), 7, (int64_t(2) << 30) + (1 << 20)},
      {"stereo-past-a-buffer.wav", Wav(2, 16, "", "", 0), 7, (int64_t(2) << 30) + (1 << 20)},
      {"ten-segments.s50", roland, 10 * 12288},
  };
  const std::string dir = marrow_test::SaveScratchDir("samplefiles-huge");
  for (const Case& c : cases) {
    const std::string path = dir + c.name;
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, c.size, c.head)) << c.name;
    SampleData s(7);
    auto before = s.Data;
    const int64_t read = marrow_test::BytesRead([&] { Printed([&] { s.Load(path); }); });
    // At most two bytes for each frame loaded, and a megabyte of headers and chunk walks.
    EXPECT_LT(read, (c.frames == 7 ? 0 : 2 * int64_t(c.frames)) + (1 << 20)) << c.name;
    ASSERT_TRUE(s.Data) << c.name;
    EXPECT_EQ(s.Data->Length(), c.frames) << c.name;
    if (c.frames == 7) {
      EXPECT_EQ(s.Data, before) << c.name;
    }
    std::filesystem::remove(path);
  }
}
