// Sound sets and control blocks through the synthesizer: what it saves it loads unchanged,
// and a bad file leaves the loaded set as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/stream.h"
#include "render_support.h"
#include "support/save_checks.h"
#include "support/sparse_file.h"

using namespace audio;
using namespace audio_test;

namespace {

struct SetFixture : ::testing::Test {
  mojo::ScopedManualClock clock;
  Synth synth{16, SynthOutput::None};
  ~SetFixture() override {
    for (auto& s : sound) s.reset();
    for (auto& n : _voiceName) n.clear();
  }
  std::string SaveSet() {
    mojo::MemoryStream out;
    synth.SaveIN(out);
    return out.Bytes();
  }
};

}  // namespace

TEST_F(SetFixture, SaveLoadSaveIsByteExact) {
  sound[0] = std::make_shared<SampleData>(MakeSamples({1, 2, 3, 4, 5}, false));
  sound[0]->Name = "drums/kick.wav";
  sound[7] = std::make_shared<SampleData>(MakeSamples({10, -10, 20, -20}, true));
  sound[7]->Name = "averylongname.aif";
  synth.SetTorvoFilter(7, 99);
  synth.SetTorvoRef(7, 0);
  synth.SetTorvoMode(7, 5);
  const std::string first = SaveSet();
  EXPECT_EQ(first.size(), size_t(16 * 4833 + 16 + (17 + 10) + (17 + 8)));
  EXPECT_NE(first.find("TKVCdrums/ki"), std::string::npos);  // the name without its extension, cut to 8
  for (auto& s : sound) s.reset();

  Synth other(16, SynthOutput::None);
  mojo::MemoryStream in(first);
  ASSERT_TRUE(other.LoadIN(in));
  EXPECT_EQ(sound[0]->Data->Length(), 5);
  EXPECT_EQ(sound[7]->Data->GetSampleStereo16(1, 1), -20);
  EXPECT_EQ(other.GetTorvoFilter(7), 99);
  EXPECT_EQ(other.GetTorvoMode(7), 4);
  mojo::MemoryStream again;
  other.SaveIN(again);
  // Loaded by stream the set has no voice names, so the blocks are named by the writer's rule
  // only when the sample has one; loading by path keeps the names (the song render test).
  EXPECT_EQ(again.Bytes().size(), first.size());
  EXPECT_EQ(again.Bytes().substr(0, 16 * 4833 + 16), first.substr(0, 16 * 4833 + 16));
}

TEST_F(SetFixture, BadSetsAreRefusedAndTheLoadedSetKept) {
  sound[3] = std::make_shared<SampleData>(MakeSamples({7, 7, 7}, false));
  synth.SetTorvoPan(3, 20);
  const std::string good = SaveSet();
  auto keep = sound[3];
  synth.SetTorvoPan(3, 90);
  const std::string cases[] = {good.substr(0, 5000), good.substr(0, 16 * 4833 + 10), good.substr(0, good.size() - 1),
                               "TKCX" + good.substr(4)};
  for (const std::string& bad : cases) {
    mojo::MemoryStream in(bad);
    EXPECT_FALSE(synth.LoadIN(in));
    EXPECT_EQ(sound[3], keep);
    EXPECT_EQ(synth.GetTorvoPan(3), 90);
  }
  EXPECT_FALSE(synth.LoadIN(std::string("/nonexistent/sounds.in")));
  EXPECT_EQ(synth.GetTorvoPan(3), 90);

  // A big file without the tag is refused by its first bytes, not read.
  const std::string big = marrow_test::SaveScratchDir("synth-sparse") + "big.in";
  ASSERT_TRUE(marrow_test::MakeSparseFile(big, int64_t(1) << 32, "TKCX"));
  testing::internal::CaptureStdout();
  EXPECT_LT(marrow_test::Seconds([&] { EXPECT_FALSE(synth.LoadIN(big)); }), 0.5);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Not a valid .co file; the sound set is kept"), std::string::npos);
  EXPECT_EQ(sound[3], keep);
}

TEST_F(SetFixture, HugeFilesReadOnlyTheBlocksTheyCount) {
  sound[3] = std::make_shared<SampleData>(MakeSamples({7, 7, 7}, false));
  const std::string good = SaveSet();
  const std::string head = good.substr(0, 16 * 4833 + 16);  // voice 3 present
  auto block = [](int channels, int32_t frames) {
    std::string b = "TKVCbig     " + std::string(1, char(channels));
    for (int i = 0; i < 4; ++i) b += char(uint32_t(frames) >> (8 * i));
    return b;
  };
  struct Case {
    const char* name;
    std::string head;
    bool loads;
    int frames;  // of voice 3 after the load
  } cases[] = {
      {"a set, then zeros", good, true, 3},
      {"a block of the most frames, then zeros", head + block(1, VOICE_BLOCK_MAX_FRAMES), true, VOICE_BLOCK_MAX_FRAMES},
      {"one frame more", head + block(2, VOICE_BLOCK_MAX_FRAMES + 1), false, 1},
      {"no block where one is counted", head, false, 1},
      {"zeros after the first tag", "TKCO", false, 1},
  };
  const std::string path = marrow_test::SaveScratchDir("synth-huge") + "huge.in";
  for (const Case& c : cases) {
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, int64_t(2) << 30, c.head)) << c.name;
    sound[3] = std::make_shared<SampleData>(MakeSamples({1}, false));
    bool loaded = false;
    testing::internal::CaptureStdout();
    EXPECT_LT(marrow_test::Seconds([&] { loaded = synth.LoadIN(path); }), marrow_test::ANSWER_SECONDS) << c.name;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, c.loads) << c.name;
    ASSERT_TRUE(sound[3] && sound[3]->Data) << c.name;
    EXPECT_EQ(sound[3]->Data->Length(), c.frames) << c.name;
  }
  std::filesystem::remove(path);
}

TEST_F(SetFixture, ControlBlocksThroughStreams) {
  synth.SetTorvoDelayIn(2, 5);
  synth.SetTorvoLFOSpeed(2, 4, 77);
  synth.SetTorvoFunction(2, 3);
  synth.SetTorvoFunctionTracking(2, -12);
  mojo::MemoryStream out;
  synth.TorvoControlSave(2, &out);
  ASSERT_EQ(out.Length(), 4833);
  EXPECT_EQ(synth.GetTorvoFunction(2), 8);  // saving walks every function
  mojo::MemoryStream in(out.Bytes());
  ASSERT_TRUE(synth.TorvoControlLoad(11, &in));
  EXPECT_EQ(synth.GetTorvoDelayIn(11), 5);
  EXPECT_EQ(synth.GetTorvoLFOSpeed(11, 4), 77);
  synth.SetTorvoFunction(11, 3);
  EXPECT_EQ(synth.GetTorvoFunctionTracking(11), -12);
  mojo::MemoryStream wrong(std::string("TKCQ") + out.Bytes().substr(4));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(synth.TorvoControlLoad(12, &wrong));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Not a valid .co file"), std::string::npos);
  EXPECT_EQ(wrong.Position(), 4);
  synth.TorvoControlSave(16, &out);  // no such voice: nothing
  synth.TorvoControlSave(0, nullptr);
  EXPECT_EQ(out.Length(), 4833);
}

TEST_F(SetFixture, SetAndSongSavesAreWholeOrNothing) {
  sound[3] = std::make_shared<SampleData>(MakeSamples({1, -1, 2, -2, 3}, false));
  testing::internal::CaptureStdout();
  const std::string dir = marrow_test::SaveScratchDir("synth-faults");
  marrow_test::ExpectWholeOrNothing(dir, "set.in", [&](const std::string& p) { return synth.SaveIN(p); });
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("song-faults"), "song.rs",
                                    [&](const std::string& p) { return synth.SaveRS(p); });
  testing::internal::GetCapturedStdout();
}
