// The producer thread: with a device (SDL's dummy driver) it keeps the ring topped up while
// the main thread sleeps, mixes beside a main thread that plays notes under the synthesizer's
// lock (the thread sanitizer build runs this), steps the song by the audio it mixes exactly as
// the main thread's fill does, and stops with the device.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/timer.h"
#include "render_support.h"
#include "support/printed.h"
#include "support/scratch.h"

using namespace audio;
using Clock = std::chrono::steady_clock;

namespace {

// A 16-voice synthesizer on the dummy device, or null (and the test skipped) without one.
std::unique_ptr<Synth> DeviceSynth() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::internal::CaptureStdout();
  auto synth = std::make_unique<Synth>(16, SynthOutput::Device);
  testing::internal::GetCapturedStdout();
  if (synth->AudioSpec.freq != 44100) return nullptr;
  return synth;
}

// Runs the main thread's timers (on the system clock) until the audio timer has started the
// producer.
bool StartProducer(Synth& synth) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!synth.ProducerRunning() && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    mojo::TimerQueue::Get().FireDue();
  }
  return synth.ProducerRunning();
}

// Four tracks on voices 0 to 3, a step every 2.4 ms, started before the first fragment.
void StartQuickSection(Synth& synth, int& sectionSteps) {
  auto hold = synth.Lock();
  synth.SongRecord(true);
  for (int t = 0; t < 4; ++t)
    for (int step = 2 * t; step < 96; step += 8) synth.RecordNote(0, t, step, 2, t, 1.0, 100, 64, 2);
  synth.SectionOverwrite(0, 0, 0, 1);
  synth.SongSpeed(300);
  synth.SetSectionPos(0);
  synth.OnSectionStep = [&sectionSteps] { ++sectionSteps; };
  synth.SectionPlay(true);
}

// Frames where the output rises out of silence.
std::vector<size_t> NoteStarts(const std::vector<double>& out, size_t samples) {
  std::vector<size_t> starts;
  bool quiet = true;
  for (size_t i = 0; i + 1 < samples; i += 2) {
    const bool sounding = std::fabs(out[i]) + std::fabs(out[i + 1]) > 1e-4;
    if (sounding && quiet) starts.push_back(i / 2);
    quiet = !sounding;
  }
  return starts;
}

}  // namespace

TEST(Producer, KeepsTheDeviceFedWhileTheMainThreadSleeps) {
  auto synth = DeviceSynth();
  if (!synth) GTEST_SKIP() << "no audio device";
  EXPECT_FALSE(synth->ProducerRunning());  // nothing flows before the run loop turns
  EXPECT_EQ(synth->Ring.WriteCount.load(), 0u);
  ASSERT_TRUE(StartProducer(*synth));

  // 300 ms without a timer: about 26 device buffers. The producer refills each one.
  const uint32_t written = synth->Ring.WriteCount.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GE(synth->Ring.WriteCount.load() - written, 10u * 1024u);
  EXPECT_GE(synth->Ring.Queued(), 2048u);  // never more than one device buffer short
  EXPECT_LT(synth->Ring.Queued(), 4096u);  // and never beyond the write-ahead's bound
  EXPECT_EQ(synth->Ring.WriteCount.load() % 1024u, 0u);  // whole fragments only
  // Going away with the producer running joins it.
}

TEST(Producer, MixesBesideAMainThreadThatPlaysAndStepsTheSequencer) {
  auto owned = DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  for (int i = 0; i < 4; ++i) sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(3000, 220.0 * (i + 1), 6000));
  int sectionSteps = 0;
  {
    auto hold = synth.Lock();
    synth.SongRecord(true);
    for (int t = 0; t < 4; ++t)
      for (int step = t; step < 96; step += 8) synth.RecordNote(0, t, step, 4, t, 1.0, 100, 64, 2);
    synth.SectionOverwrite(0, 0, 0, 1);
    synth.SongSpeed(200);  // a step every 1.6 ms: a pattern in about 150 ms
    synth.SetSectionPos(0);
    synth.SectionPlay(true);
    // The callback runs on this thread under the lock, and calls back into the synthesizer.
    synth.OnSectionStep = [&] {
      ++sectionSteps;
      synth.TorvoSetNote(8, 40 + sectionSteps % 12);
      synth.TorvoNoteOn(8, sound[0]->Data);
    };
  }
  ASSERT_TRUE(StartProducer(synth));

  const uint32_t read = synth.Ring.ReadCount.load();
  const auto until = Clock::now() + std::chrono::milliseconds(800);
  for (int i = 0; Clock::now() < until; ++i) {
    {
      auto hold = synth.Lock();
      const int v = 4 + i % 4;
      synth.SetTorvoVolume(v, 60 + i % 60);
      synth.SetTorvoPan(v, i % 128);
      if (i % 3 == 0) {
        synth.TorvoSetNote(v, 30 + i % 40);
        synth.TorvoNoteOn(v, sound[size_t(i % 4)]->Data);
      } else if (synth.GetTorvoPlayhead(v) > 0) {
        synth.TorvoNoteOff(v, -1);
      }
      synth.Volume(0.5);
      if (i % 7 == 0) synth.NoteOn(sound[1]->Data);
    }
    mojo::TimerQueue::Get().FireDue();  // the audio timer runs the section callbacks the producer queued
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(sectionSteps, 0);
  EXPECT_GT(synth.Ring.ReadCount.load() - read, 20u * 1024u);  // the device played on

  // Closing the device stops the producer: nothing more is pushed.
  synth.CloseAudio();
  EXPECT_FALSE(synth.ProducerRunning());
  const uint32_t written = synth.Ring.WriteCount.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(synth.Ring.WriteCount.load(), written);
  {
    auto hold = synth.Lock();
    synth.SectionPlay(false);
    synth.OnSectionStep = nullptr;
  }
  for (auto& s : sound) s.reset();
}

// The sequencer and control steps run where the fragments are mixed, every 220.5 and 630
// frames of output: the producer's render is the main thread's fill's bit for bit, however
// rarely the main thread turns (it only runs the queued section callbacks).
TEST(Producer, StepsTheSongByTheAudioItMixesAsTheMainThreadsFillDoes) {
  mojo::ScopedManualClock manual(1000000);  // held still: the envelopes read it
  for (int i = 0; i < 4; ++i) sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  constexpr size_t kSamples = 100 * 1024;  // 100 fragments: about five passes of the pattern

  std::vector<double> offline;
  int offlineSteps = 0;
  {
    Synth synth(16, SynthOutput::Clocked);
    synth.Ring.Tap = &offline;
    StartQuickSection(synth, offlineSteps);
    std::array<uint8_t, 2048> bytes{};
    while (offline.size() < kSamples) {
      synth.UpdateAudio();
      synth.Ring.Drain(bytes.data(), int(bytes.size()));
      synth.RunQueuedCalls();
    }
  }

  auto owned = DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  std::vector<double> produced;
  int producedSteps = 0;
  synth.Ring.Tap = &produced;
  StartQuickSection(synth, producedSteps);
  manual->Advance(2000);  // one turn of the run loop starts the producer; the clock then stands
  mojo::TimerQueue::Get().FireDue();
  ASSERT_TRUE(synth.ProducerRunning());
  const auto until = Clock::now() + std::chrono::seconds(60);
  for (size_t have = 0; have < kSamples && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    synth.RunQueuedCalls();
    std::lock_guard<std::mutex> guard(synth.Ring.Lock);
    have = produced.size();
  }
  synth.CloseAudio();
  synth.RunQueuedCalls();
  ASSERT_GE(produced.size(), kSamples);
  size_t differ = 0;
  while (differ < kSamples && produced[differ] == offline[differ]) ++differ;
  EXPECT_EQ(differ, kSamples) << "first differing sample";
  const std::vector<size_t> starts = NoteStarts(offline, kSamples);
  EXPECT_GT(starts.size(), 20u);
  EXPECT_EQ(NoteStarts(produced, kSamples), starts);
  EXPECT_GE(offlineSteps, 2);
  EXPECT_EQ(producedSteps, offlineSteps);
  {
    auto hold = synth.Lock();
    synth.SectionPlay(false);
    synth.OnSectionStep = nullptr;
  }
  for (auto& s : sound) s.reset();
}

// Loading a sound set pauses a tenth of a second after each voice block; the producer mixes
// on through the pauses (silence, as the set is applied), so the device is never starved.
TEST(Producer, MixesOnThroughTheLoadOfASoundSet) {
  constexpr int kVoices = 8;
  const std::string path = marrow_test::SaveScratchDir("producer-load") + "set.in";
  {
    Synth offline(16, SynthOutput::None);
    for (int i = 0; i < kVoices; ++i) sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(500, 200.0 * (i + 1), 5000));
    ASSERT_TRUE(offline.SaveIN(path));
    for (auto& s : sound) s.reset();
  }
  auto owned = DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  ASSERT_TRUE(StartProducer(synth));

  const uint32_t before = synth.Ring.WriteCount.load();
  bool loaded = false;
  marrow_test::Printed([&] { loaded = synth.LoadIN(path); });
  const uint32_t fragments = (synth.Ring.WriteCount.load() - before) / 1024u;
  ASSERT_TRUE(loaded);
  // The pauses last 0.8 s, about 69 device buffers; held across them the lock would have let
  // through no more than the few that refill the queue once it is let go.
  EXPECT_GE(fragments, 2u * kVoices);
  {
    auto hold = synth.Lock();
    EXPECT_FALSE(synth.Paused);
    for (int i = 0; i < kVoices; ++i) EXPECT_TRUE(sound[size_t(i)] && sound[size_t(i)]->Data) << i;
  }
  synth.CloseAudio();
  for (auto& s : sound) s.reset();
  std::filesystem::remove(path);
}

// The entries of the lock rule assert it while a producer runs (debug builds).
TEST(ProducerDeathTest, EntriesOfTheLockRuleAssertIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "the lock rule is asserted in debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto owned = DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  ASSERT_TRUE(StartProducer(synth));
  auto image = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{image};
  mojo::MemoryStream stream(std::string(64, 'T'));
  const struct {
    const char* entry;
    std::function<void()> call;
  } entries[] = {
      {"SetTorvoSwitch", [&] { synth.SetTorvoSwitch(3, true); }},
      {"SetTorvoControl", [&] { synth.SetTorvoControl(130, 5); }},
      {"AddWire", [&] { synth.AddWire(1, 2); }},
      {"SetKontrolInput", [&] { synth.SetKontrolInput(1, 1, 0.5); }},
      {"GetLFO", [&] { synth.GetLFO(1); }},
      {"DrawOut", [&] { synth.DrawOut(canvas, 0, 0, 32, 32); }},
      {"DrawIcon", [&] { synth.DrawIcon(canvas, 34, 0, 0, 88, 64); }},
      {"LoadVCCore", [&] { synth.LoadVCCore(2, &stream); }},
      {"LoadIN(stream)", [&] { synth.LoadIN(stream); }},
      {"LoadRS(stream)", [&] { synth.LoadRS(stream); }},
      {"LoadIN(path) under the lock", [&] {
         auto hold = synth.Lock();
         synth.LoadIN(std::string("/nonexistent/sounds.in"));
       }},
  };
  for (const auto& e : entries) EXPECT_DEATH(e.call(), "LockHeld") << e.entry;
  synth.CloseAudio();
#endif
}
