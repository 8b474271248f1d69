// Sample files as another program writes them: each is written at test time by sox, loaded
// through the container and compared, sample for sample, with sox's own decoding of the same
// file to 16-bit PCM (without dither).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"

using audio::SampleData;

namespace {

std::string Dir() { return marrow_test::ScratchDir("soxfiles"); }

bool Sox(const std::string& args) { return std::system(("sox " + args + " 2>/dev/null").c_str()) == 0; }

// A short two-tone signal (a different tone per channel), just under full scale.
const char kTones[] = "synth 0.05 sine 440 sine 997 gain -0.5";

// Compares what the container loaded with sox's decoding of the same file.
void ExpectSameAsSox(const std::string& path, int channels, int tolerance) {
  const std::string ref = path + ".ref.raw";
  ASSERT_TRUE(Sox("-D \"" + path + "\" -t raw -e signed-integer -b 16 -L \"" + ref + "\"")) << path;
  const std::string bytes = marrow_test::ReadScratch(ref);
  SampleData s;
  bool answer = false;
  std::string out = marrow_test::Printed([&] { answer = s.Load(path); });
  EXPECT_TRUE(answer);
  ASSERT_TRUE(s.Data) << out;
  ASSERT_EQ(s.Data->Stereo(), channels == 2);
  const int frames = int(bytes.size()) / (2 * channels);
  ASSERT_GT(frames, 100);
  ASSERT_EQ(s.Data->Length(), frames);
  int worst = 0;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const size_t at = size_t(2 * (i * channels + c));
      const int expected = int16_t(uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
      const int got = channels == 2 ? s.Data->GetSampleStereo16(i, c) : s.Data->GetSampleMono16(i);
      worst = std::max(worst, std::abs(got - expected));
      ASSERT_LE(std::abs(got - expected), tolerance) << "frame " << i << " channel " << c;
    }
  }
  // Not silence, and not a copy shifted by some frames.
  EXPECT_GT(std::abs(channels == 2 ? s.Data->GetSampleStereo16(frames / 3, 0)
                                   : s.Data->GetSampleMono16(frames / 3)),
            100);
}

// sox's WAV with a LIST chunk of odd size (and its pad byte) put in front of the data chunk.
std::string WithOddList(const std::string& wav) {
  const size_t data = wav.find("data");
  const std::string list = "LIST" + marrow_test::LE32(15) + "INFO" + "ICMT" + marrow_test::LE32(3) + "odd";
  std::string out = wav.substr(0, data) + list + '\0' + wav.substr(data);
  out.replace(4, 4, marrow_test::LE32(int64_t(out.size()) - 8));
  return out;
}

}  // namespace

TEST(SoxFiles, WavAtEveryWidthReadsAsSoxDecodesIt) {
  ASSERT_TRUE(Sox("--version >/dev/null")) << "sox is installed by tools/deps.sh";
  struct Case {
    const char* name;
    const char* format;  // sox's options for the file written
    int channels;
    int tolerance;  // the conversions truncate where sox rounds
  } cases[] = {
      {"u8.wav", "-b 8", 1, 0},
      {"u8s.wav", "-b 8", 2, 0},
      {"s16.wav", "-b 16", 1, 0},
      {"s16s.wav", "-b 16", 2, 0},
      {"s24ext.wav", "-b 24", 1, 1},  // sox writes the extensible header past 16 bits
      {"s24exts.wav", "-b 24", 2, 1},
      {"s24plain.wav", "-t wavpcm -b 24", 2, 1},
      {"s32ext.wav", "-b 32", 2, 1},
      {"f32ext.wav", "-e floating-point -b 32", 2, 1},
      {"f32plain.wav", "-t wavpcm -e floating-point -b 32", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Dir() + "/" + c.name;
    ASSERT_TRUE(
        Sox("-n -r 44100 -c " + std::to_string(c.channels) + " " + c.format + " \"" + path + "\" " + kTones));
    ExpectSameAsSox(path, c.channels, c.tolerance);
  }
  // The same with an odd-sized LIST chunk before the data.
  for (const Case& c : {cases[3], cases[4]}) {
    SCOPED_TRACE(c.name);
    const std::string odd =
        marrow_test::WriteScratch("soxfiles", std::string("list-") + c.name,
                                  WithOddList(marrow_test::ReadScratch(Dir() + "/" + c.name)));
    ExpectSameAsSox(odd, c.channels, c.tolerance);
  }
}

TEST(SoxFiles, AiffAifcAndEightSvxReadAsSoxDecodesThem) {
  ASSERT_TRUE(Sox("--version >/dev/null")) << "sox is installed by tools/deps.sh";
  struct Case {
    const char* name;
    const char* format;
    int channels;
    int tolerance;
    const char* tones;
  } cases[] = {
      {"mono.aiff", "-b 16 --comment \"a comment\"", 1, 0, kTones},
      {"stereo.aif", "-b 16 --comment \"a comment\"", 2, 0, kTones},
      {"mono.aifc", "-b 16 --comment \"a comment\"", 1, 0, kTones},
      {"stereo.aifc", "-b 16", 2, 0, kTones},
      // 8SVX at full scale: every byte is 127 or -128, which an unsigned reading would wreck.
      {"full.8svx", "-b 8", 1, 1, "synth 0.05 square 440"},
      {"fulls.8svx", "-b 8", 2, 1, "synth 0.05 square 440 square 220"},
      {"tones.8svx", "-b 8", 1, 1, kTones},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Dir() + "/" + c.name;
    ASSERT_TRUE(Sox("-n -r 44100 -c " + std::to_string(c.channels) + " " + c.format + " \"" + path + "\" " +
                    c.tones));
    ExpectSameAsSox(path, c.channels, c.tolerance);
  }
}

// A sample loaded and saved again keeps its rate: sox reads the saved WAV at the rate it wrote
// the source at, with the samples the container loaded.
TEST(SoxFiles, LoadThenSaveKeepsEveryFormatsRate) {
  ASSERT_TRUE(Sox("--version >/dev/null")) << "sox is installed by tools/deps.sh";
  auto soxRate = [](const std::string& path) {
    const std::string said = path + ".rate";
    if (!Sox("--i -r \"" + path + "\" >\"" + said + "\"")) return -1;
    return std::atoi(marrow_test::ReadScratch(said).c_str());
  };
  struct Case {
    const char* name;
    const char* format;
    int channels;
    int tolerance;
    bool wide;  // the header holds rates past 65535 (8SVX keeps a 16-bit rate)
  } cases[] = {
      {"u8.wav", "-b 8", 1, 0, true},
      {"s16.wav", "-b 16", 2, 0, true},
      {"s24.wav", "-b 24", 1, 1, true},
      {"s32.wav", "-b 32", 2, 1, true},
      {"f32.wav", "-e floating-point -b 32", 1, 1, true},
      {"s16.aiff", "-b 16", 2, 0, true},
      {"s16.aifc", "-b 16", 1, 0, true},
      {"s8.8svx", "-b 8", 2, 1, false},
  };
  for (const Case& c : cases) {
    for (int rate : {8000, c.wide ? 96000 : 8363, 48000}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
      const std::string path = Dir() + "/" + std::to_string(rate) + c.name;
      ASSERT_TRUE(Sox("-n -r " + std::to_string(rate) + " -c " + std::to_string(c.channels) + " " + c.format +
                      " \"" + path + "\" " + kTones));
      SampleData s;
      bool loaded = false;
      marrow_test::Printed([&] { loaded = s.Load(path); });
      ASSERT_TRUE(loaded);
      EXPECT_EQ(s.Data->Hertz(), rate);
      const std::string saved = path + ".saved.wav";
      bool written = false;
      marrow_test::Printed([&] { written = s.Save(saved); });
      ASSERT_TRUE(written);
      EXPECT_EQ(soxRate(saved), rate);
      ExpectSameAsSox(saved, c.channels, 0);
    }
  }
}
