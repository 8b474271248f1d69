// CMI Series III voice import: the listing, the gathered samples and bad files.
#include <gtest/gtest.h>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/vcimport/cmi3format.h"
#include "duzozarer/vcimport/cmi3names.h"
#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"

using namespace audio;

namespace {

using Bytes = std::string;

using marrow_test::Printed;

std::string TmpPath(const std::string& name, const Bytes& bytes) {
  return marrow_test::WriteScratch("vcimport", name, bytes);
}

// A voice file of `size` bytes: version 3.0, the given mode, no mpcmds.
Bytes Voice(size_t size, int mode) {
  // Zero bytes leave the index entries unlisted and the function counts at 0, so a test sets just
  // what it needs. The size must exceed 16 for the mode byte to fit.
  Bytes b(size, '\0');
  b[0] = 3;
  b[16] = char(mode);
  return b;
}

// Index entry n (1-based) naming `block`.
void Entry(Bytes& b, int n, uint32_t block, int flags = 1) {
  // Entries take 4 bytes each from offset 256, so entry 2 sits at 260: a 24-bit block number, high
  // byte first, then the flags.
  const size_t at = 256 + 4 * size_t(n - 1);
  b[at] = char(block >> 16);
  b[at + 1] = char(block >> 8);
  b[at + 2] = char(block);
  b[at + 3] = char(flags);
}

// The subvoice id block at `block`: the two wave sizes and the two "second wave" bits.
void SubvoiceId(Bytes& b, uint32_t block, uint32_t a, uint32_t bv, bool aSecond = false, bool bSecond = false,
                const Bytes& name = "") {
  // Blocks count 256 bytes, so block 20 starts at 5120. Its wave data follows 2304 bytes on, at
  // 7424, where the tests below place their samples.
  const size_t at = size_t(block) * 256;
  b[at + 16] = aSecond ? char(0x80) : 0;
  b.replace(at + 18, 4, marrow_test::BE32(a));
  b[at + 33] = bSecond ? char(0x80) : 0;
  b.replace(at + 34, 4, marrow_test::BE32(bv));
  b.replace(at + 42, name.size(), name);
}

// `before` is set from the sample's first data, so it must stay declared after `sample`. Holding
// that data also keeps its address from being reused, which lets a pointer comparison tell whether
// the import replaced it.
struct Import {
  SampleData sample{4};
  std::shared_ptr<mojo::AudioData> before = sample.Data;
  std::string out;
  bool ok = false;
};

// Imports the bytes by way of a scratch file, with the printed listing caught in `out`. The stream
// must be closed afterwards, for refused files as well as good ones.
Import ImportFile(const std::string& name, const Bytes& file) {
  Import r;
  const std::string path = TmpPath(name, file);
  auto stream = mojo::Stream::Open(path, "r");
  r.out = Printed([&] { r.ok = r.sample.voice3_info(path, stream.get(), int64_t(file.size())); });
  EXPECT_FALSE(stream->IsOpen());
  return r;
}

TEST(Cmi3Voice, MonoVoiceGathersItsSubvoice) {
  Bytes f = Voice(20000, 0);
  Entry(f, 1, 20);
  // The name is split into two literals because \x01 would otherwise take the following a as
  // another hex digit. The bytes 0x01 and 0xC8 are left out of the printed name.
  SubvoiceId(f, 20, 0x1000, 0, false, false,
             "Pi\x01"
             "ano\xC8 1");
  // The length 6 is given because the data holds a zero byte, at which a plain literal would end.
  // The words are 0x8000, 0xFFFF and 0x7FFF, high byte first.
  f.replace(7424, 6, Bytes("\x80\x00\xFF\xFF\x7F\xFF", 6));
  f[7424 + 4094] = 0x12;
  f[7424 + 4095] = 0x34;
  f[11520] = 0x55;  // past the wave: not gathered
  Import r = ImportFile("mono.vc", f);
  ASSERT_TRUE(r.ok);
  EXPECT_NE(
      r.out.find("CMI Series III voice file\nversion:  3 0\nmode:     MONO\nfuncs:    0\nfuncsmax: 0\n"),
      std::string::npos);
  EXPECT_NE(r.out.find("m name: Piano 1  start: 7424   size: 4096   end: 11520\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Total bytes of all samples is: 4096\n\nMono\nm INSERT READ DATA HERE 1\n7424\n"),
            std::string::npos);
  EXPECT_EQ(r.out.find("IGNORE REST"), std::string::npos);
  ASSERT_NE(r.sample.Data, r.before);
  EXPECT_EQ(r.sample.Data->Format(), mojo::AudioFormat::Mono16);
  EXPECT_EQ(r.sample.Data->Hertz(), 44100);
  ASSERT_EQ(r.sample.Data->Length(), 2048);
  EXPECT_EQ(r.sample.Data->GetSampleMono16(0), -32767);
  EXPECT_EQ(r.sample.Data->GetSampleMono16(1), 0);
  EXPECT_EQ(r.sample.Data->GetSampleMono16(2), 32767);
  EXPECT_EQ(r.sample.Data->GetSampleMono16(2047), 0x1234);
}

TEST(Cmi3Voice, StereoVoiceTakesRightWaveSecond) {
  Bytes f = Voice(12000, 255);
  f[20] = 2;  // two function tables
  Entry(f, 1, 4);
  SubvoiceId(f, 4, 0, 1000, false, true);
  // The two waves lie one after the other, not interleaved: block 4 gives 1024 + 2304 = 3328 for
  // the left and 4328 for the right. Frame 499 takes bytes 998 and 999 of each wave.
  const size_t left = 4 * 256 + 2304, right = left + 1000;
  f.replace(left, 2, "\x01\x02");
  f.replace(right, 2, "\x03\x04");
  f.replace(left + 998, 2, "\x05\x06");
  f.replace(right + 998, 2, "\x07\x08");
  Import r = ImportFile("stereo.vc", f);
  ASSERT_TRUE(r.ok);
  EXPECT_NE(r.out.find("mode:     STEREO\nfuncs:    2\nfuncsmax: 0\nfuncoff:  2816 (256 Bytes per table)\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("s name:   Lstart: 3328  Rstart: 4328   size: 1000   end: 5328\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Total bytes of all samples is: 2000\n\nStereo\ns0 INSERT READ DATA HERE\n"),
            std::string::npos);
  ASSERT_EQ(r.sample.Data->Format(), mojo::AudioFormat::Stereo16);
  ASSERT_EQ(r.sample.Data->Length(), 500);
  EXPECT_EQ(r.sample.Data->GetSampleStereo16(0, 0), 0x0102);
  EXPECT_EQ(r.sample.Data->GetSampleStereo16(0, 1), 0x0304);
  EXPECT_EQ(r.sample.Data->GetSampleStereo16(499, 0), 0x0506);
  EXPECT_EQ(r.sample.Data->GetSampleStereo16(499, 1), 0x0708);
}

// Odd wave sizes: each subvoice gives its whole words, and the buffer holds just those frames.
TEST(Cmi3Voice, OddSizedSubvoicesFillEveryFrameOfTheBuffer) {
  for (int mode : {0, 255}) {
    SCOPED_TRACE(mode ? "stereo" : "mono");
    Bytes f = Voice(20000, mode);
    Entry(f, 1, 20);
    Entry(f, 2, 40);
    SubvoiceId(f, 20, 0, 1001, false, true);  // right wave right after the left one
    SubvoiceId(f, 40, 0, 1001, false, true);
    const size_t first = 20 * 256 + 2304, second = 40 * 256 + 2304;
    f.replace(first + 998, 2, "\x11\x11");
    f.replace(second + 998, 2, "\x22\x22");
    // The right wave starts after all 1001 bytes of the left, odd byte included.
    f.replace(second + 1001 + 998, 2, "\x33\x33");
    Import r = ImportFile("odd.vc", f);
    ASSERT_TRUE(r.ok) << r.out;
    // Each 1001-byte wave gives 500 words and drops its last byte, so two subvoices make 1000
    // frames. Halving the joint 2002 bytes would give 1001 and leave one frame unfilled.
    ASSERT_EQ(r.sample.Data->Length(), 1000);
    if (mode) {
      EXPECT_EQ(r.sample.Data->GetSampleStereo16(499, 0), 0x1111);
      EXPECT_EQ(r.sample.Data->GetSampleStereo16(999, 0), 0x2222);
      EXPECT_EQ(r.sample.Data->GetSampleStereo16(999, 1), 0x3333);
    } else {
      EXPECT_EQ(r.sample.Data->GetSampleMono16(499), 0x1111);
      EXPECT_EQ(r.sample.Data->GetSampleMono16(999), 0x2222);
    }
  }
}

// The function-table bytes and their count are unsigned.
TEST(Cmi3Voice, FunctionTableCountsAreUnsigned) {
  const struct {
    int hi, lo, max;
    const char* listing;
  } cases[] = {
      {0x80, 0x00, 0x80, "funcs:    128\nfuncsmax: 128\nfuncoff:  2816 (256 Bytes per table)\n"},
      {0xFF, 0x00, 0xFF, "funcs:    255\nfuncsmax: 255\nfuncoff:  2816 (256 Bytes per table)\n"},
      {0x00, 0x80, 0x00, "funcs:    0\nfuncsmax: 0\nfuncoff:  2816 (256 Bytes per table)\n"},
  };
  for (const auto& c : cases) {
    Bytes f = Voice(20000, 0);
    // Where char is signed, 0x80 is -128, and a count taken straight from it would print as
    // negative. The third case sets just the low byte: funcs still shows 0, yet the table offset
    // is printed.
    f[20] = char(c.hi);
    f[21] = char(c.lo);
    f[22] = char(c.max);
    Entry(f, 1, 20);
    SubvoiceId(f, 20, 0x1000, 0);
    Import r = ImportFile("funcs.vc", f);
    EXPECT_TRUE(r.ok);
    EXPECT_NE(r.out.find(c.listing), std::string::npos) << r.out;
  }
}

// Subvoices follow one another in the buffer; empty slots, repeated starts and subvoices after
// one that reaches the end of the file are left out.
TEST(Cmi3Voice, ScanSkipsAndStops) {
  Bytes f = Voice(40 * 256, 0);
  Entry(f, 1, 0, 0);  // flag 0: not listed
  Entry(f, 2, 12);
  SubvoiceId(f, 12, 100, 0, false, false, "one");
  Entry(f, 3, 12);  // same start as subvoice 2
  Entry(f, 4, 20);
  // The wave starts at 5120 + 2304 = 7424 and takes the remaining 2816 of 10240 bytes. Reaching
  // the end exactly keeps this subvoice whole but ends the scan, so entry 5 is not listed although
  // its wave would fit.
  SubvoiceId(f, 20, 40 * 256 - (20 * 256 + 2304), 0, false, false, "last");  // ends at the file's end
  Entry(f, 5, 24);
  SubvoiceId(f, 24, 100, 0, false, false, "never");
  f.replace(12 * 256 + 2304, 2, "\x11\x22");
  f.replace(20 * 256 + 2304, 2, "\x33\x44");
  Import r = ImportFile("scan.vc", f);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.out.find("m name: one"), r.out.rfind("m name: one"));
  EXPECT_NE(r.out.find("m name: last"), std::string::npos);
  EXPECT_NE(r.out.find("IGNORE REST"), std::string::npos);
  EXPECT_EQ(r.out.find("never"), std::string::npos);
  // The number printed is that of the index entry, not a running count: entries 2 and 4 are
  // gathered, so 1, 3 and 5 must not appear.
  EXPECT_EQ(r.out.find("INSERT READ DATA HERE 1"), std::string::npos);
  EXPECT_EQ(r.out.find("INSERT READ DATA HERE 3"), std::string::npos);
  EXPECT_EQ(r.out.find("INSERT READ DATA HERE 5"), std::string::npos);
  const int lastSize = 40 * 256 - (20 * 256 + 2304);
  // (100 + 2816) / 2 = 1458 frames. The second wave begins at frame 50, straight after the 100
  // bytes of the first.
  ASSERT_EQ(r.sample.Data->Length(), (100 + lastSize) / 2);
  EXPECT_EQ(r.sample.Data->GetSampleMono16(0), 0x1122);
  EXPECT_EQ(r.sample.Data->GetSampleMono16(50), 0x3344);
}

// Files that are refused keep the old sample, and so does a voice without any subvoice that
// can be gathered; broken subvoices are skipped without a crash.
TEST(Cmi3Voice, BadFiles) {
  struct Case {
    const char* name;
    Bytes file;
    bool replaced;
    int frames;
    const char* printed;
  };
  Bytes notCmi = Voice(3000, 0);
  notCmi[0] = 2;
  Bytes subversion = Voice(3000, 0);
  subversion[1] = 2;
  Bytes mpcmds = Voice(3000, 0);
  mpcmds[19] = 1;
  Bytes hugeBlock = Voice(4000, 0);
  // The block lies at 4294967040; adding 2304 passes 2^32 and in 32 bits would wrap to 2048,
  // inside this 4000-byte file, so the place needs wider numbers.
  Entry(hugeBlock, 1, 0xFFFFFF);
  Bytes hugeSize = Voice(4000, 0);
  Entry(hugeSize, 1, 1);
  // The wave starts at 2560, and adding this size in 32 bits would wrap to 2544, an end that seems
  // to lie in the file.
  SubvoiceId(hugeSize, 1, 0xFFFFFFF0u, 0);
  Bytes negativeSecond = Voice(4000, 255);
  Entry(negativeSecond, 1, 1);
  // As a signed 32-bit number this size is negative, and doubled for two sides it wraps to 0.
  SubvoiceId(negativeSecond, 1, 0, 0x80000000u, true, true);
  Bytes rightPastEnd = Voice(2700, 255);  // left fits, the right wave runs past the file
  Entry(rightPastEnd, 1, 1);
  // The left wave takes 2560 to 2660 of 2700 bytes. The 50 frames expected come from the first
  // size, 100 bytes at two a sample.
  SubvoiceId(rightPastEnd, 1, 100, 300, false, true);
  Bytes noSubvoices = Voice(3000, 255);
  const Case cases[] = {
      {"notcmi.vc", notCmi, false, 0, "  not CMI Series III\n"},
      {"subversion.vc", subversion, false, 0, "CMI Series III voice file\nversion:  3 2\n"},
      {"mpcmds.vc", mpcmds, false, 0, "incompatible voice mpcmds size"},
      {"short.vc", Bytes("\x03\x00", 2), false, 0, "no subvoice with samples"},
      {"hugeblock.vc", hugeBlock, false, 0, "no subvoice with samples"},
      {"hugesize.vc", hugeSize, false, 0, "no subvoice with samples"},
      {"negative.vc", negativeSecond, false, 0, "no subvoice with samples"},
      {"rightpast.vc", rightPastEnd, true, 50, "IGNORE REST"},
      {"none.vc", noSubvoices, false, 0, "no subvoice with samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import r = ImportFile(c.name, c.file);
    EXPECT_EQ(r.ok, c.replaced);
    EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
    if (c.frames == 0) {
      EXPECT_EQ(r.out.find("Total bytes"), std::string::npos) << r.out;
    }
    if (!c.replaced) {
      EXPECT_EQ(r.sample.Data, r.before);
      // A wrong version byte stops the import before any listing, so the message is the entire
      // output.
      if (c.file[0] == 2) {
        EXPECT_EQ(r.out, c.printed);
      }
    } else {
      ASSERT_TRUE(r.sample.Data);
      ASSERT_EQ(r.sample.Data->Length(), c.frames);
      // Frames whose bytes lie past the file stay silent.
      if (c.frames > 20) {
        EXPECT_EQ(r.sample.Data->GetSampleStereo16(20, 0), 0);
      }
    }
  }
}

TEST(Cmi3Voice, NoStreamAndAStreamWithoutAFile) {
  SampleData s(4);
  auto before = s.Data;
  EXPECT_EQ(Printed([&] { s.voice3_info("", nullptr, 0); }), "invalid stream\n");
  // The waves are read from the stream, at their places, not from the file by its path.
  Bytes f = Voice(20000, 0);
  Entry(f, 1, 20);
  SubvoiceId(f, 20, 0x1000, 0);
  f.replace(7424, 2, "\x12\x34");
  mojo::MemoryStream stream(f);
  // The path names no file, so the samples can come from nowhere but the memory stream. The import
  // closes that stream, though it belongs to the caller.
  const std::string out = Printed([&] { s.voice3_info("/nonexistent/voice.vc", &stream, 20000); });
  EXPECT_NE(out.find("Total bytes of all samples is: 4096"), std::string::npos);
  ASSERT_NE(s.Data, before);
  ASSERT_EQ(s.Data->Length(), 2048);
  EXPECT_EQ(s.Data->GetSampleMono16(0), 0x1234);
  EXPECT_FALSE(stream.IsOpen());
}

// The container's .vc reader reaches the import by size and contents: the example voice of 20000
// bytes, and a Series III voice that happens to be as long as a raw voice.
TEST(Cmi3Voice, VcReaderImportsSeriesThreeVoices) {
  // 16384 is also the length of a raw voice, so there the contents must decide. The wave, 7424 to
  // 11520, fits in both sizes.
  for (size_t size : {size_t(20000), size_t(16384)}) {
    SCOPED_TRACE(size);
    Bytes f = Voice(size, 0);
    Entry(f, 1, 20);
    SubvoiceId(f, 20, 0x1000, 0);
    f.replace(7424, 2, "\x12\x34");
    SampleData s(4);
    const std::string path = TmpPath("load" + std::to_string(size) + ".vc", f);
    bool answer = false;
    const std::string out = Printed([&] { answer = s.Load(path); });
    EXPECT_TRUE(answer);
    EXPECT_NE(out.find("CMI Series III voice file"), std::string::npos);
    ASSERT_EQ(s.Data->Length(), 2048);
    EXPECT_EQ(s.Data->GetSampleMono16(0), 0x1234);
    EXPECT_EQ(s.Data->SourcePath(), path);
  }
  EXPECT_TRUE(cmi3_mpcmdid_list[0]);  // the name tables are built on the way
}

// Words are big-endian with 1 added to the negative ones: 0x8000 is -32768 and gives -32767,
// 0xFFFE is -2 and gives -1, and 0xFFFF joins 0x0000 at 0.
TEST(Cmi3Voice, SampleValues) {
  const struct {
    uint8_t hi, lo;
    int16_t v;
  } rows[] = {{0x00, 0x00, 0}, {0x7F, 0xFF, 32767}, {0x80, 0x00, -32767}, {0xFF, 0xFE, -1}, {0xFF, 0xFF, 0}};
  for (const auto& r : rows) EXPECT_EQ(cmi3_sample_value(r.hi, r.lo), r.v) << int(r.hi) << " " << int(r.lo);
}

// The second InitCMI1 must not add its rows again: entry 31 stays the last and 32 stays empty. The
// lists go by position, not by id, as entry 31 has id 45.
TEST(Cmi3Names, TablesBuildOnceAndControllersPrint) {
  InitCMI1();
  InitCMI1();
  InitCMI2();
  InitCMI3();
  InitCMI4();
  InitCMI5();
  ASSERT_TRUE(cmi3_mpcmdid_list[31]);
  EXPECT_FALSE(cmi3_mpcmdid_list[32]);
  EXPECT_EQ(cmi3_mpcmdid_list[31]->id, 45);
  EXPECT_EQ(cmi3_mpcmdid_list[10]->name, "subvoice loop A-side");
  EXPECT_EQ(cmi3_mpcmdid_list[0]->type, 518);
  ASSERT_TRUE(cmi3_mpcmdentity_list[15]);
  EXPECT_FALSE(cmi3_mpcmdentity_list[16]);
  EXPECT_EQ(cmi3_mpcmdentity_list[12]->id, 14);
  EXPECT_EQ(cmi3_mpcmdvceffect_list[0]->name, "vibrato rate         ");
  EXPECT_EQ(cmi3_mpcmdvceffect_list[26]->id, 41);
  EXPECT_FALSE(cmi3_mpcmdvceffect_list[27]);
  EXPECT_EQ(cmi3_mpcmdsveffect_list[22]->name, "alternate loop switch");
  EXPECT_FALSE(cmi3_mpcmdsveffect_list[23]);
  EXPECT_EQ(cmi3_mpcmdpatch_list[1]->size, 3);
  EXPECT_EQ(cmi3_mpcmdpatch_list[3]->kind, 4);
  // Controllers 115 and 125 print a name; 7 and 116 print as CT with the number.
  EXPECT_EQ(Printed([] {
              cmi3_printcontroller(7);
              cmi3_printcontroller(115);
              cmi3_printcontroller(116);
              cmi3_printcontroller(125);
            }),
            "CT 7\nCONTROLLER PRESS\nCT 116\nTIME\n");
}

}  // namespace
