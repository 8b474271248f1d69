// The lock rule's entries: each function of the synthesizer that asserts the rule itself has a
// row, found in the sources, and each row's call, made without the lock beside a running
// producer, ends on that assert (debug builds).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "duzozarer/synth/synth.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "render_support.h"

using namespace audio;

namespace {

// What a call reaches an entry with.
struct Reach {
  Synth& synth;
  mojo::Canvas& canvas;
  mojo::Stream& stream;
};

struct Entry {
  const char* name;  // the function, as its definition names it
  std::function<void(Reach&)> call;
};

// Every entry that asserts the rule first, and some of the main voice's, which all assert it in
// Synth::Main. A new entry joins with a call that reaches it.
// clang-format off
const Entry ENTRIES[] = {
    {"SetTorvoSwitch",   [](Reach& r) { r.synth.SetTorvoSwitch(3, true); }},
    {"SetTorvoControl",  [](Reach& r) { r.synth.SetTorvoControl(130, 5); }},
    {"GetVoice",         [](Reach& r) { (void)r.synth.GetVoice(0); }},
    {"SoundSlots",       [](Reach& r) { (void)r.synth.SoundSlots(); }},
    {"MixNextFragment",  [](Reach& r) { (void)r.synth.MixNextFragment(); }},
    {"FillAudioBuffer",  [](Reach& r) { (void)r.synth.FillAudioBuffer(512); }},
    {"LoadVCCore",       [](Reach& r) { r.synth.LoadVCCore(2, &r.stream); }},
    {"LoadIN",           [](Reach& r) { r.synth.LoadIN(r.stream); }},  // the stream's
    {"LoadRS",           [](Reach& r) { r.synth.LoadRS(r.stream); }},  // the stream's
    {"SongBPM",          [](Reach& r) { r.synth.SongBPM(120); }},
    {"SongSection",      [](Reach& r) { r.synth.SongSection(0); }},
    {"SetSectionPos",    [](Reach& r) { r.synth.SetSectionPos(0, 0); }},
    {"PatternPlay",      [](Reach& r) { r.synth.PatternPlay(true); }},
    {"SongPlay",         [](Reach& r) { r.synth.SongPlay(true); }},
    {"SectionPlay",      [](Reach& r) { r.synth.SectionPlay(true); }},
    {"UpdateSong",       [](Reach& r) { r.synth.Sequencer::UpdateSong(); }},  // Synth's own takes the lock
    {"RecordNoteLength", [](Reach& r) { r.synth.RecordNoteLength(10); }},
    // Through the main voice.
    {"AddWire",          [](Reach& r) { r.synth.AddWire(1, 2); }},
    {"SetKontrolInput",  [](Reach& r) { r.synth.SetKontrolInput(1, 1, 0.5); }},
    {"GetLFO",           [](Reach& r) { r.synth.GetLFO(1); }},
    {"DrawOut",          [](Reach& r) { r.synth.DrawOut(r.canvas, 0, 0, 32, 32); }},
    {"DrawIcon",         [](Reach& r) { r.synth.DrawIcon(r.canvas, 34, 0, 0, 88, 64); }},
};
// clang-format on

// The functions of duzozarer/synth/ whose body opens with the rule's assert.
std::set<std::string> AssertingFunctions() {
  static const std::regex opens(R"(\w+::(\w+)\([^;{)]*\)[^;{]*\{\s*(?:Sequencer)?AssertHeld\(\);)");
  std::set<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(MARROW_SOURCE_DIR "/duzozarer/synth")) {
    if (e.path().extension() != ".cpp") continue;
    std::ifstream in(e.path());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    for (std::sregex_iterator m(text.begin(), text.end(), opens), end; m != end; ++m) found.insert((*m)[1]);
  }
  return found;
}

}  // namespace

TEST(LockRule, EveryEntryThatAssertsTheRuleHasARow) {
  const std::set<std::string> asserting = AssertingFunctions();
  ASSERT_GT(asserting.size(), 10u) << "the sources under " MARROW_SOURCE_DIR "/duzozarer/synth were not read";
  std::set<std::string> rows;
  for (const Entry& e : ENTRIES) rows.insert(e.name);
  for (const std::string& name : asserting)
    EXPECT_EQ(rows.count(name), 1u) << name << " asserts the rule: give it a row";
}

TEST(ProducerDeathTest, EntriesOfTheLockRuleAssertIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "the lock rule is asserted in debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto owned = audio_test::DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  ASSERT_TRUE(audio_test::StartProducer(synth));
  auto image = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{image};
  mojo::MemoryStream stream(std::string(64, 'T'));
  Reach reach{synth, canvas, stream};
  for (const Entry& e : ENTRIES) EXPECT_DEATH(e.call(reach), "LockHeld") << e.name;
  synth.CloseAudio();
#endif
}
