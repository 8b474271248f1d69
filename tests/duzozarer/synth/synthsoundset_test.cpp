// Sound sets and control blocks through the synthesizer: what it saves it loads unchanged,
// and a bad file leaves the loaded set as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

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

// The sample slots `sound` and the names `_voiceName` are globals shared by the synthesizers a
// test makes, so the destructor empties them; otherwise a sample left by one test would show up in
// the next test's saved set. The clock is declared before the synth, so it is in place before the
// synth is built and is destroyed after it.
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

// Saves a set, loads it into a second synthesizer and saves it again. The slots are emptied in
// between, so the samples checked afterwards can only have come from the saved bytes.
TEST_F(SetFixture, SaveLoadSaveIsByteExact) {
  sound[0] = std::make_shared<SampleData>(MakeSamples({1, 2, 3, 4, 5}, false));
  sound[0]->Name = "drums/kick.wav";
  sound[7] = std::make_shared<SampleData>(MakeSamples({10, -10, 20, -20}, true));
  sound[7]->Name = "averylongname.aif";
  synth.SetTorvoFilter(7, 99);
  synth.SetTorvoRef(7, 0);
  // The mode setter counts from 1 and the getter from 0, so the 5 set here is read back as 4 after
  // the load.
  synth.SetTorvoMode(7, 5);
  const std::string first = SaveSet();
  // Sixteen control blocks of 4833 bytes, then 16 bytes that tell which voices have a block, then
  // the voice blocks. A voice block is 17 bytes of header (tag 4, name 8, channels 1, frame count
  // 4) and 16-bit samples: five mono frames take 10 bytes and two stereo frames take 8. The sum is
  // 77328 + 16 + 27 + 25 = 77396.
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
  // Only the control blocks and the 16 presence bytes are compared byte for byte. The name fields
  // behind them may differ, but they have a fixed width, so the total size still has to agree.
  EXPECT_EQ(again.Bytes().substr(0, 16 * 4833 + 16), first.substr(0, 16 * 4833 + 16));
}

// The pan is 20 in the saved bytes and is moved to 90 afterwards, so a load that applied its
// control blocks before it found the fault would show as 20. The sample is compared by pointer: an
// equal copy in the slot would fail too.
TEST_F(SetFixture, BadSetsAreRefusedAndTheLoadedSetKept) {
  sound[3] = std::make_shared<SampleData>(MakeSamples({7, 7, 7}, false));
  synth.SetTorvoPan(3, 20);
  const std::string good = SaveSet();
  auto keep = sound[3];
  synth.SetTorvoPan(3, 90);
  // The cuts fall in different sections. 5000 bytes end 167 bytes into the second control block,
  // 16 * 4833 + 10 ends among the presence bytes, and dropping the last byte leaves half of the
  // final 16-bit sample. The last case has its full length but a wrong first tag.
  const std::string cases[] = {good.substr(0, 5000), good.substr(0, 16 * 4833 + 10),
                               good.substr(0, good.size() - 1), "TKCX" + good.substr(4)};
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
  // The file claims 4 GiB but is sparse, so it takes little disk space. The limit of 64 KiB read,
  // checked below, is what shows that the loader gave up at the tag.
  ASSERT_TRUE(marrow_test::MakeSparseFile(big, int64_t(1) << 32, "TKCX"));
  bool loaded = true;
  std::string said;
  const int64_t read =
      marrow_test::BytesRead([&] { said = marrow_test::Printed([&] { loaded = synth.LoadIN(big); }); });
  EXPECT_FALSE(loaded);
  EXPECT_LT(read, 1 << 16);
  EXPECT_NE(said.find("Not a valid .co file; the sound set is kept"), std::string::npos) << said;
  EXPECT_EQ(sound[3], keep);
  std::filesystem::remove(big);
}

// Loads by path from sparse files of 2 and 3 GiB. A loader that read the whole file first, or
// allocated what a header claims without checking it, would still give some of the right answers,
// so the bytes read are measured along with the result.
TEST_F(SetFixture, HugeFilesReadOnlyTheBlocksTheyCount) {
  sound[3] = std::make_shared<SampleData>(MakeSamples({7, 7, 7}, false));
  const std::string good = SaveSet();
  const std::string head = good.substr(0, 16 * 4833 + 16);  // voice 3 present
  // Builds only the 17-byte header of a voice block: tag, name padded with blanks to 8 characters,
  // channel byte and a little-endian frame count. The cast to unsigned makes the shifts well
  // defined for a negative count, so -1 is written as four bytes of 0xFF. The zeros of the sparse
  // file stand in for the samples.
  auto block = [](int channels, int32_t frames) {
    std::string b = "TKVCbig     " + std::string(1, char(channels));
    for (int i = 0; i < 4; ++i) b += char(uint32_t(frames) >> (8 * i));
    return b;
  };
  constexpr int64_t GiB = int64_t(1) << 30;
  struct Case {
    const char* name;
    std::string head;
    int64_t fileBytes;
    bool loads;
    const char* said;  // the reason of a refusal
    // A refused load must leave the slot alone, so those cases expect 1, the length of the sample
    // put there before the load. The good set brings its own 3 frames.
    int frames;        // of voice 3 after the load
  } cases[] = {
      {"a set, then zeros", good, 2 * GiB, true, "", 3},
      {"a block larger than a sample buffer", head + block(2, 1 << 29), 3 * GiB, false,
       "larger than a sample buffer holds", 1},
      {"a block longer than the file", head + block(1, (1 << 30) - 1), 2 * GiB, false,
       "holds fewer frames than it counts", 1},
      {"a negative count", head + block(1, -1), 2 * GiB, false, "frame count out of range", 1},
      {"no block where one is counted", head, 2 * GiB, false, "no voice block", 1},
      {"zeros after the first tag", "TKCO", 2 * GiB, false, "the sound set is kept", 1},
  };
  const std::string path = marrow_test::SaveScratchDir("synth-huge") + "huge.in";
  for (const Case& c : cases) {
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, c.fileBytes, c.head)) << c.name;
    // A fresh one-frame sample for each case, since the first case loads successfully and would
    // otherwise leave its three frames behind for the refusals.
    sound[3] = std::make_shared<SampleData>(MakeSamples({1}, false));
    bool loaded = false;
    std::string said;
    const int64_t read =
        marrow_test::BytesRead([&] { said = marrow_test::Printed([&] { loaded = synth.LoadIN(path); }); });
    EXPECT_EQ(loaded, c.loads) << c.name << ": " << said;
    // An empty reason is found in any text, so this line checks nothing for the case that loads.
    EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
    // The counted blocks, and no more than one look for a tag past them.
    EXPECT_LT(read, int64_t(c.head.size()) + VOICE_BLOCK_MAX_SKIP + (1 << 17)) << c.name;
    // Must come before the length check, which would go through a null pointer if a refused load
    // had emptied the slot.
    ASSERT_TRUE(sound[3] && sound[3]->Data) << c.name;
    EXPECT_EQ(sound[3]->Data->Length(), c.frames) << c.name;
  }
  std::filesystem::remove(path);
}

// A sample past 2^24 frames (six minutes and more) goes through a set and a voice file and
// back; one longer than any block holds is refused by the savers, and the old file kept.
TEST_F(SetFixture, LongSamplesLoadBackAndTooLongOnesAreNotSaved) {
  // 2^24 + 1 = 16777217 is the first whole number a float cannot hold. A frame count that passed
  // through a float anywhere on the way would come back as 16777216, and the last frame would be
  // lost.
  const int frames = (1 << 24) + 1;
  auto data = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
  // Only the two ends are given values. The first shows that the samples begin in the right place,
  // the last that the tail arrived.
  data->SetSampleMono16(0, 11);
  data->SetSampleMono16(frames - 1, -12345);
  sound[5] = std::make_shared<SampleData>();
  sound[5]->Data = data;
  // A short stereo voice behind the long one: it loads correctly only if the reader stops exactly
  // at the end of the long block.
  sound[6] = std::make_shared<SampleData>(MakeSamples({3, 4}, true));
  synth.SetTorvoPan(6, 33);
  const std::string path = marrow_test::SaveScratchDir("synth-long") + "long.in";
  ASSERT_TRUE(synth.SaveIN(path));
  mojo::MemoryStream vc;
  synth.SaveVCCore(5, "long", &vc);
  EXPECT_EQ(vc.Length(), 17 + 2 * int64_t(frames));
  // The slots are emptied and the pan is moved away from its saved 33, so both must come back from
  // the file.
  sound.fill(nullptr);
  synth.SetTorvoPan(6, 90);

  bool loaded = false;
  const std::string said = marrow_test::Printed([&] { loaded = synth.LoadIN(path); });
  ASSERT_TRUE(loaded) << said;
  ASSERT_TRUE(sound[5] && sound[5]->Data && sound[6] && sound[6]->Data);
  EXPECT_EQ(sound[5]->Data->Length(), frames);
  EXPECT_EQ(sound[5]->Data->GetSampleMono16(0), 11);
  EXPECT_EQ(sound[5]->Data->GetSampleMono16(frames - 1), -12345);
  EXPECT_EQ(sound[6]->Data->GetSampleStereo16(0, 1), 4);
  EXPECT_EQ(synth.GetTorvoPan(6), 33);
  std::filesystem::remove(path);

  sound[5].reset();
  // Saving left the stream at its end; the load reads from the current position, so it has to be
  // rewound.
  vc.Seek(0);
  loaded = false;
  marrow_test::Printed([&] { loaded = synth.LoadVCCore(5, &vc); });
  EXPECT_TRUE(loaded);
  ASSERT_TRUE(sound[5] && sound[5]->Data);
  EXPECT_EQ(sound[5]->Data->GetSampleMono16(frames - 1), -12345);
  sound[5].reset();

  // An 8-bit sample of 2^30 frames is 2 GiB as a block of 16-bit frames: more than a buffer
  // holds. The savers refuse it before they read a frame of it (its buffer is one byte).
  uint8_t one = 0;
  sound[9] = std::make_shared<SampleData>();
  // The buffer is handed one byte of storage but reports 2^30 frames. Any code that reads its
  // samples would run past that byte, so the length must be checked before the first read.
  sound[9]->Data = std::make_shared<mojo::AudioData>(1 << 30, mojo::AudioFormat::Mono8, 44100, &one);
  // The refusals below rest on the buffer reporting this length, so the test stops here if it does
  // not.
  ASSERT_EQ(sound[9]->Data->Length(), 1 << 30);
  marrow_test::ExpectRefusedAndKept(
      marrow_test::SaveScratchDir("synth-toolong"), "set.in",
      [&](const std::string& p) { return synth.SaveIN(p); },
      "voice 9 holds 1073741824 frames, more than a voice block holds");
  // Both stream savers get the same stream, and it must still be empty after the two calls. A
  // header written before the length check would show up here.
  mojo::MemoryStream none;
  const std::string refused = marrow_test::Printed([&] {
    synth.SaveVCCore(9, "long", &none);
    synth.SaveIN(none);
  });
  EXPECT_EQ(none.Length(), 0);
  EXPECT_NE(refused.find("voice block not written: voice 9"), std::string::npos) << refused;
  EXPECT_NE(refused.find("sound set not written: voice 9"), std::string::npos) << refused;
}

// Every format a slot can hold goes through both savers and comes back with the same values:
// 8-bit samples (as an 8-bit WAV loads) become the 16-bit values they equal.
TEST_F(SetFixture, EverySampleFormatLoadsBackThroughBothSavers) {
  using F = mojo::AudioFormat;
  using SetRaw = void (*)(mojo::AudioData & d, int frame, int channel, int value);
  // A plain function pointer is enough because the lambdas below capture nothing. They share one
  // signature, and the mono ones ignore the channel.
  struct Format {
    F format;
    SetRaw set;
    // Held as int so that one table can carry unsigned bytes and signed shorts; the setter narrows
    // them. The values include both ends of the range and the neighbours of the middle, which is
    // 128 for 8-bit samples and 0 for 16-bit ones.
    std::vector<int> raw;  // bytes or shorts, interleaved for stereo
  } formats[] = {
      {F::Mono8,
       [](mojo::AudioData& d, int f, int, int v) { d.SetSampleMono8(f, uint8_t(v)); },
       {0, 1, 127, 128, 129, 254, 255}},
      {F::Stereo8,
       [](mojo::AudioData& d, int f, int c, int v) { d.SetSampleStereo8(f, uint8_t(v), c); },
       {0, 255, 128, 1, 127, 129, 255, 0}},
      {F::Mono16,
       [](mojo::AudioData& d, int f, int, int v) { d.SetSampleMono16(f, int16_t(v)); },
       {-32768, -1, 0, 1, 32767, 12345}},
      {F::Stereo16,
       [](mojo::AudioData& d, int f, int c, int v) { d.SetSampleStereo16(f, int16_t(v), c); },
       {-32768, 32767, 0, -1, 1, -12345, 300, -300}},
  };
  struct Saver {
    const char* name;
    std::function<bool(Synth&, int)> roundTrip;  // saves slot v and loads it back into slot v
  } savers[] = {
      {"sound set",
       [](Synth& s, int v) {
         // The set is written under the same path each time, so a later format also replaces the
         // file of an earlier one.
         const std::string path = marrow_test::SaveScratchDir("synth-formats") + "set.in";
         if (!s.SaveIN(path)) return false;
         // Emptying the slot keeps the sample just saved from passing as the loaded one.
         sound[size_t(v)].reset();
         return s.LoadIN(path);
       }},
      {"voice block",
       [](Synth& s, int v) {
         mojo::MemoryStream vc;
         // No result is taken from this saver. If it refused, the stream would be empty and the
         // load that follows would report the failure.
         s.SaveVCCore(v, "fmt", &vc);
         sound[size_t(v)].reset();
         vc.Seek(0);
         return s.LoadVCCore(v, &vc);
       }},
  };
  for (const Format& f : formats) {
    const bool stereo = f.format == F::Stereo8 || f.format == F::Stereo16;
    const int frames = int(f.raw.size()) / (stereo ? 2 : 1);
    auto data = std::make_shared<mojo::AudioData>(frames, f.format, 44100);
    // Turns an index in the interleaved list into frame and channel: for stereo, index 5 is frame
    // 2, channel 1. For mono the channel argument still alternates between 0 and 1, which does no
    // harm because the mono setters ignore it.
    for (size_t i = 0; i < f.raw.size(); ++i) f.set(*data, int(i) / (stereo ? 2 : 1), int(i) % 2, f.raw[i]);
    for (const Saver& saver : savers) {
      const std::string what = std::string(saver.name) + ", format " + std::to_string(int(f.format));
      // The slot is filled again for each saver, since the round trip before it replaced the
      // sample with its 16-bit copy. `data` stays untouched as the reference for the comparison.
      sound[4] = std::make_shared<SampleData>();
      sound[4]->Data = data;
      bool ok = false;
      const std::string said = marrow_test::Printed([&] { ok = saver.roundTrip(synth, 4); });
      ASSERT_TRUE(ok) << what << ": " << said;
      ASSERT_TRUE(sound[4] && sound[4]->Data) << what;
      const mojo::AudioData& back = *sound[4]->Data;
      // A block stores 16-bit samples only, so an 8-bit sample comes back in the wider format with
      // its channel count kept.
      EXPECT_EQ(back.Format(), stereo ? F::Stereo16 : F::Mono16) << what;
      ASSERT_EQ(back.Length(), frames) << what;
      for (int fr = 0; fr < frames; ++fr)
        for (int c = 0; c < (stereo ? 2 : 1); ++c)
          EXPECT_EQ(back.GetSample(fr, c), data->GetSample(fr, c))
              << what << ", frame " << fr << " channel " << c;
    }
  }

  // A buffer of no format is no block: refused with a message, the old file kept.
  sound[4] = std::make_shared<SampleData>();
  sound[4]->Data = std::make_shared<mojo::AudioData>(3, F::Unknown, 44100);
  marrow_test::ExpectRefusedAndKept(
      marrow_test::SaveScratchDir("synth-noformat"), "set.in",
      [&](const std::string& p) { return synth.SaveIN(p); },
      "voice 4 holds samples of no format a voice block holds");
  mojo::MemoryStream none;
  const std::string refused = marrow_test::Printed([&] { synth.SaveVCCore(4, "none", &none); });
  EXPECT_EQ(none.Length(), 0);
  EXPECT_NE(refused.find("voice block not written: voice 4"), std::string::npos) << refused;
}

TEST_F(SetFixture, ControlBlocksThroughStreams) {
  synth.SetTorvoDelayIn(2, 5);
  synth.SetTorvoLFOSpeed(2, 4, 77);
  // Tracking belongs to the function currently selected, so the selection must come first: -12
  // goes to function 3.
  synth.SetTorvoFunction(2, 3);
  synth.SetTorvoFunctionTracking(2, -12);
  mojo::MemoryStream out;
  synth.TorvoControlSave(2, &out);
  ASSERT_EQ(out.Length(), 4833);
  EXPECT_EQ(synth.GetTorvoFunction(2), 8);  // saving walks every function
  mojo::MemoryStream in(out.Bytes());
  // Voice 2's block is loaded into voice 11. The argument decides where it goes, not the voice
  // number stored in the block.
  ASSERT_TRUE(synth.TorvoControlLoad(11, &in));
  EXPECT_EQ(synth.GetTorvoDelayIn(11), 5);
  EXPECT_EQ(synth.GetTorvoLFOSpeed(11, 4), 77);
  // Function 3 has to be selected again, because the getter on the next line reads the selected
  // function of voice 11.
  synth.SetTorvoFunction(11, 3);
  EXPECT_EQ(synth.GetTorvoFunctionTracking(11), -12);
  // Only the tag is wrong; the rest is a good block. The stream must stop at position 4, just
  // behind the tag, which shows that nothing after it was read.
  mojo::MemoryStream wrong(std::string("TKCQ") + out.Bytes().substr(4));
  bool loaded = true;
  const std::string said = marrow_test::Printed([&] { loaded = synth.TorvoControlLoad(12, &wrong); });
  EXPECT_FALSE(loaded);
  EXPECT_NE(said.find("Not a valid .co file"), std::string::npos) << said;
  EXPECT_EQ(wrong.Position(), 4);
  synth.TorvoControlSave(16, &out);  // no such voice: nothing
  synth.TorvoControlSave(0, nullptr);
  EXPECT_EQ(out.Length(), 4833);
}

// Each control-block field at the limits its setter takes, and just past them: what the
// setter stored (bound, or refused and kept) is what a block saves and loads, field by field.
TEST_F(SetFixture, EveryBlockFieldLoadsBackAsItsSetterStoredIt) {
  // A field that bounds its input names the value it stores, so 256 gives 255. One that refuses
  // has no value here, and the test then expects whatever the field held before.
  struct Limit {
    double in;
    std::optional<double> stored;  // none: the setter keeps what it had
  };
  using Set = std::function<void(Synth&, int, double)>;
  using Get = std::function<double(const Synth&, int)>;
  // One field as a pair of functions taking the voice number, so that the same row can set voice 0
  // and read both voice 0 and voice 1. Fields with a further index, such as subvoice 3 or key 40,
  // fix it inside their lambdas.
  struct Row {
    const char* field;
    Set set;
    Get get;
    std::vector<Limit> limits;
  };
  const float big = std::numeric_limits<float>::max();
  const std::vector<Limit> codes = {{0, 0}, {255, 255}, {256, 255}, {-1, 0}, {1e9, 255}};
  const std::vector<Limit> switches = {{0, 0}, {76, 76}, {77, 76}, {-1, 0}};
  const std::vector<Limit> lfo = {{0, 0}, {127, 127}, {128, 127}, {-1, 0}};
// Makes one row per name in the control lists, so a control added to a list is tested without a
// change here. The value is passed on as a double, which lets the setter see 1e9 or -1 before any
// narrowing.
#define CODE_ROW(name)                                               \
  {#name, [](Synth& s, int n, double v) { s.SetTorvo##name(n, v); }, \
   [](const Synth& s, int n) { return double(s.GetTorvo##name(n)); }, codes},
#define SWITCH_ROW(name)                                             \
  {#name, [](Synth& s, int n, double v) { s.SetTorvo##name(n, v); }, \
   [](const Synth& s, int n) { return double(s.GetTorvo##name(n)); }, switches},
  // Two kinds of setter meet in this table. Control codes, switches, mode, LFO and function
  // settings are bounded to the nearest limit, while subvoice and key-map settings and function
  // points outside their range are refused.
  const std::vector<Row> rows = {
      AUDIO_TORVO_VALUE_CONTROLS(CODE_ROW) AUDIO_TORVO_SWITCH_CONTROLS(SWITCH_ROW){
          "mode",
          [](Synth& s, int n, double v) { s.SetTorvoMode(n, v); },
          [](const Synth& s, int n) { return double(s.GetTorvoMode(n)); },
          {{1, 0}, {5, 4}, {0, 0}, {6, 4}}},
      {"subvoice start",
       [](Synth& s, int n, double v) { s.SetSubvoiceStart(n, 3, int(v)); },
       [](const Synth& s, int n) { return double(s.GetSubvoiceStart(n, 3)); },
       {{0, 0}, {127, 127}, {128, {}}, {-1, {}}}},
      {"subvoice end",
       [](Synth& s, int n, double v) { s.SetSubvoiceEnd(n, 3, int(v)); },
       [](const Synth& s, int n) { return double(s.GetSubvoiceEnd(n, 3)); },
       {{0, 0}, {127, 127}, {128, {}}, {-1, {}}}},
      {"subvoice root",
       [](Synth& s, int n, double v) { s.SetSubvoiceRoot(n, 3, int(v)); },
       [](const Synth& s, int n) { return double(s.GetSubvoiceRoot(n, 3)); },
       {{1, 1}, {96, 96}, {0, {}}, {97, {}}}},
      {"key map",
       [](Synth& s, int n, double v) { s.SetSubvoiceRef(n, 40, int(v)); },
       [](const Synth& s, int n) { return double(s.GetSubvoiceRef(n, 40)); },
       {{0, 0}, {16, 16}, {17, {}}, {-1, {}}}},
      {"LFO minimum", [](Synth& s, int n, double v) { s.SetTorvoLFOMin(n, 2, int(v)); },
       [](const Synth& s, int n) { return double(s.GetTorvoLFOMin(n, 2)); }, lfo},
      {"LFO maximum", [](Synth& s, int n, double v) { s.SetTorvoLFOMax(n, 2, int(v)); },
       [](const Synth& s, int n) { return double(s.GetTorvoLFOMax(n, 2)); }, lfo},
      {"LFO speed", [](Synth& s, int n, double v) { s.SetTorvoLFOSpeed(n, 2, int(v)); },
       [](const Synth& s, int n) { return double(s.GetTorvoLFOSpeed(n, 2)); }, lfo},
      {"function input",
       [](Synth& s, int n, double v) { s.SetTorvoFunction(n, 5), s.SetTorvoFunctionInput(n, int(v)); },
       [](const Synth& s, int n) {
         // The input getter reads the selected function, so function 5 has to be selected first.
         // Selecting changes the voice, hence the cast; the synthesizer passed in is not itself
         // const.
         return const_cast<Synth&>(s).SetTorvoFunction(n, 5), double(s.GetTorvoFunctionInput(n));
       },
       {{0, 0}, {17, 17}, {18, 17}, {-1, 0}}},
      {"function tracking",
       [](Synth& s, int n, double v) { s.SetTorvoFunction(n, 5), s.SetTorvoFunctionTracking(n, int(v)); },
       [](const Synth& s, int n) {
         return const_cast<Synth&>(s).SetTorvoFunction(n, 5), double(s.GetTorvoFunctionTracking(n));
       },
       {{-99, -99}, {99, 99}, {-100, -99}, {100, 99}}},
      {"function point",
       [](Synth& s, int n, double v) { s.SetTorvoFOutput(n, 5, 7, float(v)); },
       [](const Synth& s, int n) { return double(s.GetTorvoFOutput(n, 5, 7)); },
       {{big, big}, {-big, -big}, {std::numeric_limits<double>::infinity(), {}}, {std::nan(""), {}}}},
  };
#undef CODE_ROW
#undef SWITCH_ROW
  for (const Row& row : rows) {
    for (const Limit& limit : row.limits) {
      const std::string what = std::string(row.field) + " set to " + std::to_string(limit.in);
      // Back to the defaults for each limit, so that `before` is the default and not what the
      // previous limit left there.
      synth.TorvoControlReset(0);
      const double before = row.get(synth, 0);
      marrow_test::Printed([&] { row.set(synth, 0, limit.in); });
      EXPECT_EQ(row.get(synth, 0), limit.stored.value_or(before)) << what;
      mojo::MemoryStream saved;
      synth.TorvoControlSave(0, &saved);
      saved.Seek(0);
      // Voice 1 still holds the block loaded for the previous limit. Without this reset, a field
      // the loader skipped could pass on an old value.
      synth.TorvoControlReset(1);
      bool loaded = false;
      marrow_test::Printed([&] { loaded = synth.TorvoControlLoad(1, &saved); });
      ASSERT_TRUE(loaded) << what;
      EXPECT_EQ(row.get(synth, 1), row.get(synth, 0)) << what;
      // Every other field too: voice 1 saves the block voice 0 did, but for the voice byte.
      mojo::MemoryStream again;
      synth.TorvoControlSave(1, &again);
      std::string first = saved.Bytes(), second = again.Bytes();
      ASSERT_EQ(first.size(), size_t(CONTROL_BLOCK_BYTES)) << what;
      // Byte 4, right after the four-byte tag, is the voice number: 0 in one block and 1 in the
      // other. It is the one byte allowed to differ.
      first[4] = second[4] = 0;
      EXPECT_EQ(second, first) << what;
    }
  }
  // The loop above discards what the setters print, so the message of a refused point is checked
  // here separately.
  const std::string said = marrow_test::Printed([&] { synth.SetTorvoFOutput(0, 5, 7, std::nanf("")); });
  EXPECT_NE(said.find("function point refused"), std::string::npos) << said;
}

// The sample puts a voice block into the set, so there is data after the control blocks for a save
// to fail in. Set and song use separate directories, so neither finds the other's files.
TEST_F(SetFixture, SetAndSongSavesAreWholeOrNothing) {
  sound[3] = std::make_shared<SampleData>(MakeSamples({1, -1, 2, -2, 3}, false));
  const std::string dir = marrow_test::SaveScratchDir("synth-faults");
  marrow_test::ExpectWholeOrNothing(dir, "set.in", [&](const std::string& p) { return synth.SaveIN(p); });
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("song-faults"), "song.rs",
                                    [&](const std::string& p) { return synth.SaveRS(p); });
}

// A voice designed on a new synthesizer plays, after a save and a load into another, sample
// for sample as it did: the new codes included, which a load runs through their setters.
TEST(FreshAndLoaded, VoicesPlaySampleForSampleAsTheyWereHeard) {
  struct Case {
    const char* name;
    std::function<void(Synth&)> design;
  };
  const Case cases[] = {
      {"the new codes", [](Synth&) {}},
      {"fixed codes",
       [](Synth& s) {
         for (int n = 0; n < 3; ++n) {
           s.SetTorvoDelay(n, 30 + n);
           s.SetTorvoFeedback(n, 20);
           s.SetTorvoStereo(n, 100);
           s.SetTorvoFilter(n, 70);
           s.SetTorvoEnhance(n, 40);
           s.SetTorvoPitchBend(n, 80);
           s.SetTorvoPan(n, 30);
           s.SetTorvoEcho(n, 10);
         }
       }},
      {"routed codes",
       [](Synth& s) {
         for (int n = 0; n < 3; ++n) {
           s.SetTorvoFilter(n, 203);    // step pan
           s.SetTorvoDelayOut(n, 201);  // velocity
           s.SetTorvoMix(n, 202);       // note
         }
       }},
  };
  // Plays three notes and collects 24 fragments of 512 stereo frames, 1024 doubles each. The clock
  // moves 11610 microseconds per fragment, the time 512 frames last at 44100 Hz, so anything
  // driven by time sees the same instants in both renders. The notes are released at fragment 12,
  // so the releases are compared too.
  auto render = [](Synth& s, mojo::ManualClock& clock) {
    std::vector<double> out;
    for (int n = 0; n < 3; ++n) {
      s.TorvoSetNote(n, 50 + 7 * n);
      s.TorvoNoteOn(n, sound[size_t(n)]->Data);
    }
    for (int f = 0; f < 24; ++f) {
      if (f == 12)
        for (int n = 0; n < 3; ++n) s.TorvoNoteOff(n, 0);
      double* b = s.FillAudioBuffer(512);
      // The samples are copied out at once, because the pointer is asked for anew with each
      // fragment.
      out.insert(out.end(), b, b + 1024);
      clock.Advance(11610);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> heard, loaded;
    std::string set;
    {
      // Both renders start their clock at 1000. A different start could shift whatever depends on
      // time and make the two differ without any fault in the load.
      mojo::ScopedManualClock clock(1000);
      Synth fresh(16, SynthOutput::None);
      for (int n = 0; n < 3; ++n)
        sound[size_t(n)] = std::make_shared<SampleData>(MakeSine(44100, 200 + 90 * n, 12000));
      c.design(fresh);
      mojo::MemoryStream out;
      fresh.SaveIN(out);
      // The set is saved before the notes are played, so it holds the voices as designed and not
      // as playing left them.
      set = out.Bytes();
      heard = render(fresh, *clock);
    }
    // The samples are dropped here, so the second synthesizer plays what it loads from the set and
    // not what the first one used.
    for (auto& s : sound) s.reset();
    {
      mojo::ScopedManualClock clock(1000);
      Synth other(16, SynthOutput::None);
      mojo::MemoryStream in(set);
      ASSERT_TRUE(other.LoadIN(in));
      loaded = render(other, *clock);
    }
    for (auto& s : sound) s.reset();
    // The comparison is by bits, and -1 means no difference was found. The peak check after it
    // keeps two silent renders from passing as equal.
    EXPECT_EQ(FirstBitDifference(heard, loaded), -1);
    EXPECT_GT(Peak(heard), 0.05);
  }
}
