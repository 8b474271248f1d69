// The sample container: its constructors, the loader's path handling and dispatch, and the
// byte strings the file readers use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "duzozarer/sampledata/sampledata.h"
#include "platform/audio/ogg_fixture.h"
#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "zindle/ux/files.h"

using audio::SampleData;

namespace {

using marrow_test::BE16;
using marrow_test::BE32;
using marrow_test::Bytes;
using marrow_test::LE16;
using marrow_test::LE32;
using marrow_test::Printed;

// Hands back the path of the written file, which the tests pass straight to Load or Stream::Open;
// the name's extension matters, since Load picks its reader by it.
std::string Scratch(const std::string& name, const std::string& bytes) {
  return marrow_test::WriteScratch("sampledata", name, bytes);
}

}  // namespace

TEST(SampleData, ConstructorsMakeOwnSixteenBitCopies) {
  SampleData st(1000, true);
  ASSERT_TRUE(st.Data);
  EXPECT_EQ(st.Data->Format(), mojo::AudioFormat::Stereo16);
  EXPECT_EQ(st.Data->Length(), 1000);
  EXPECT_EQ(st.Data->Hertz(), 44100);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(st.Data->GetSampleStereo16(i, 1), 0);
  SampleData mono(1000);
  EXPECT_EQ(mono.Data->Format(), mojo::AudioFormat::Mono16);

  // The source is at 22050 Hz, yet its copy reports 44100 Hz with frame 99 still 99 * 300 - 15000
  // = 14700: the frames are carried over one for one, not resampled.
  auto half = std::make_shared<mojo::AudioData>(100, mojo::AudioFormat::Mono16, 22050);
  for (int i = 0; i < 100; ++i) half->SetSampleMono16(i, int16_t(i * 300 - 15000));
  half->Path("a/b.wav");
  half->Loop(true);
  SampleData copy(half);
  ASSERT_TRUE(copy.Data);
  // Comparing the pointers shows that the container holds its own buffer, so a later edit of one
  // does not reach the other.
  EXPECT_NE(copy.Data, half);
  EXPECT_EQ(copy.Data->Hertz(), 44100);
  EXPECT_EQ(copy.Data->GetSampleMono16(99), 99 * 300 - 15000);
  EXPECT_EQ(copy.Data->SourcePath(), "a/b.wav");
  EXPECT_TRUE(copy.Data->Looped());
  SampleData again(copy);
  EXPECT_NE(again.Data, copy.Data);
  EXPECT_EQ(again.Data->GetSampleMono16(5), copy.Data->GetSampleMono16(5));

  // A null source and one of Unknown format both leave Data null, so callers have to test Data
  // before using it.
  EXPECT_FALSE(SampleData(std::shared_ptr<mojo::AudioData>()).Data);
  EXPECT_FALSE(SampleData(std::make_shared<mojo::AudioData>(4, mojo::AudioFormat::Unknown, 44100)).Data);
  EXPECT_EQ(audio::sound.size(), 16u);
}

TEST(SampleData, LoadResolvesPathsAndKeepsDataOnFailure) {
  SampleData s(10);
  // Holding the old pointer lets the later checks tell an untouched sample from one reloaded with
  // equal contents.
  auto before = s.Data;
  EXPECT_EQ(Printed([&] { s.Load(""); }), "");
  EXPECT_EQ(Printed([&] { s.Load("x.wav"); }), "Sample x.wav not opened\n");
  // The ASSET:: prefix gives way to the assets directory, while the rest of the path keeps its
  // letter case, as the printed message shows.
  EXPECT_EQ(Printed([&] { s.Load("ASSET::Sounds/Kick.WAV"); }),
            "Sample " + mojo::AssetsDir() + "Sounds/Kick.WAV not opened\n");
  // An extension without a reader is passed over silently, unlike a file that cannot be opened,
  // which prints a line.
  std::string mp3 = Scratch("x.mp3", Bytes({1, 2, 3}));
  EXPECT_EQ(Printed([&] { s.Load(mp3); }), "");
  std::string wav2 = Scratch("x.wave2", Bytes({1, 2, 3}));  // only an exact extension matches
  EXPECT_EQ(Printed([&] { s.Load(wav2); }), "");
  EXPECT_EQ(s.Data, before);
  EXPECT_EQ(s.Data->SourcePath(), "");

  // The upper-case extension shows that the choice of reader ignores case.
  std::string ogg = Scratch("tone.OGG", std::string(std::begin(kOggStereoSine), std::end(kOggStereoSine)));
  std::string out = Printed([&] { s.Load(ogg); });
  ASSERT_NE(s.Data, before);
  EXPECT_EQ(s.Data->Format(), mojo::AudioFormat::Stereo16);
  EXPECT_EQ(s.Data->Length(), 400);
  EXPECT_EQ(s.Data->SourcePath(), ogg);
  EXPECT_NE(out.find("Loading... " + ogg), std::string::npos) << out;

  std::string bad = Scratch("bad.ogg", Bytes({0, 1, 2, 3, 4, 5}));
  auto loaded = s.Data;
  out = Printed([&] { s.Load(bad); });
  EXPECT_EQ(s.Data, loaded);  // an undecodable file keeps what was loaded
  EXPECT_NE(out.find("Error Loading " + bad), std::string::npos) << out;

  out = Printed([&] { SampleData n(ogg); });
  // rfind with position 0 matches only at the start, so the constructor's own line has to come
  // before whatever the load prints.
  EXPECT_EQ(out.rfind("SampleData New = " + ogg, 0), 0u) << out;
}

TEST(SampleData, ByteStringsTakeEachByteAsOneCharacter) {
  std::string path = Scratch("bytes.bin", Bytes({'T', 'K', 0x41, 0xC8, 'Z'}));
  auto stream = mojo::Stream::Open(path, "r");
  ASSERT_TRUE(stream);
  // Skips 'T' and 'K' and takes 0x41 and 0xC8, leaving the stream at 'Z' for the reads below.
  std::string s = SampleData::SubStr(*stream, 2, 2);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(mojo::Asc(s, 0), 65);
  // 0xC8 is 200, or -56 as a signed byte; widened to 16 bits it reads as 65536 - 56 = 65480.
  EXPECT_EQ(mojo::Asc(s, 1), 65480);
  EXPECT_EQ(SampleData::ReadStr(*stream, 0), "");
  EXPECT_EQ(SampleData::ReadString(*stream, 9), "Z");  // only the bytes that are there
}

TEST(SampleData, DrawShowsOneCentreLinePerLane) {
  mojo::Canvas canvas(100, 100);
  SampleData empty;
  empty.Draw(canvas, 0, 0, 80, 40);
  ASSERT_EQ(canvas.Vertices().size(), 2u);
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].y, 20);
  // Without this the empty sample's two vertices would be counted with the stereo ones.
  canvas.DiscardBatch();
  SampleData stereo(10, true);
  stereo.Draw(canvas, 0, 0, 80, 40);
  ASSERT_EQ(canvas.Vertices().size(), 4u);
  // Two lanes share the height of 40, 20 each, so their centres lie at 10 and 30; each line takes
  // two vertices, which puts the second lane at index 2.
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].y, 10);
  EXPECT_FLOAT_EQ(canvas.Vertices()[2].y, 30);
}

// A file list shows a file as a sample kind exactly when the container loads it: both read one
// table. Each file holds what its reader takes.
TEST(SampleData, FileKindsAgreeWithTheLoader) {
  const std::string words(400, '\x11');
  // The RIFF size 36 + 400 covers WAVE (4), the format chunk (8 + 16), the data header (8) and the
  // 400 data bytes.
  const std::string wav = "RIFF" + LE32(36 + 400) + "WAVE" + "fmt " + LE32(16) + LE16(1) + LE16(1) +
                          LE32(22050) + LE32(44100) + LE16(2) + LE16(16) + "data" + LE32(400) + words;
  // These fields add up to the 22 bytes the COMM size states: 2 + 4 + 2, a ten-byte extended float
  // holding 22050, and the four-byte compression id.
  const std::string comm =
      BE16(1) + BE32(200) + BE16(16) + "\x40\x0D\xAC\x44" + std::string(6, '\0') + "NONE";
  // The SSND size of 408 is the offset and block-size fields, 4 bytes each, plus the 400 sample
  // bytes.
  const std::string aifc = "FORM" + BE32(4 + 8 + 22 + 8 + 408) + "AIFC" + "COMM" + BE32(22) + comm + "SSND" +
                           BE32(408) + BE32(0) + BE32(0) + words;
  // The t05, t06 and t07 rows hold the same bytes, so only the extension can make their results
  // differ.
  struct Case {
    const char* ext;
    std::string bytes;
    int kind;  // FILETYPE_UNKNOWN: nothing loads
  } cases[] = {
      {"afs", std::string(41, '\0') + words, zindle::FILETYPE_RAM},
      {"xoe", words, zindle::FILETYPE_YAMAHA},
      {"16sv", "FORM" + BE32(0) + "16SV" + "BODY" + BE32(400) + words, zindle::FILETYPE_AMIGA8VC},
      {"wave", wav, zindle::FILETYPE_WAVE},
      {"aifc", aifc, zindle::FILETYPE_AIF},
      {"t05", std::string(0x1B000, '\0') + words, zindle::FILETYPE_YAMAHADISK},
      {"t06", std::string(0x1B000, '\0') + words, zindle::FILETYPE_UNKNOWN},
      {"t07", std::string(0x1B000, '\0') + words, zindle::FILETYPE_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    // Starts with a sample already in place, so a non-null Data would prove nothing; the test
    // relies on Load's answer instead.
    SampleData s(4);
    bool loaded = false;
    Printed([&] { loaded = s.Load(Scratch(std::string("kind.") + c.ext, c.bytes)); });
    EXPECT_EQ(zindle::GetExtensionKind(c.ext), c.kind);
    EXPECT_EQ(loaded, c.kind != zindle::FILETYPE_UNKNOWN);
  }
}
