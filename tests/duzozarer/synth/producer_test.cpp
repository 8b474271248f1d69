// The producer thread: with a device (SDL's dummy driver) it keeps the ring topped up while
// the main thread sleeps, mixes beside a main thread that plays notes under the synthesizer's
// lock (the thread sanitizer build runs this), steps the song by the audio it mixes exactly as
// the main thread's fill does, and stops with the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "drivenplay_support.h"
#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "render_support.h"
#include "support/latency_section.h"
#include "support/printed.h"
#include "support/scratch.h"

using namespace audio;
using Clock = std::chrono::steady_clock;

namespace {

// A synthesizer whose sequencer clock a section handler can read: the time of the step that
// raised the call, wherever and however late it runs.
struct StepTimedSynth : Synth {
  using Synth::SequencerClock;
  using Synth::Synth;
};

// Four tracks on voices 0 to 3, a step every 2.4 ms, started before the first fragment.
// The handler notes the time of each section step (the step's own time, wherever it runs).
void StartQuickSection(StepTimedSynth& synth, std::vector<int64_t>& stepTimes) {
  auto hold = synth.Lock();
  synth.SongRecord(true);
  for (int t = 0; t < 4; ++t)
    for (int step = 2 * t; step < 96; step += 8) synth.RecordNote(0, t, step, 2, t, 1.0, 100, 64, 2);
  synth.SectionOverwrite(0, 0, 0, 1);
  synth.SongSpeed(600);  // about 2.4 steps a fragment: a two-step note sounds unless both fall in one
  synth.SetSectionPos(0);
  synth.OnSectionStep = [&synth, &stepTimes] { stepTimes.push_back(synth.SequencerClock()); };
  synth.SectionPlay(true);
}

}  // namespace

TEST(Producer, KeepsTheDeviceFedWhileTheMainThreadSleeps) {
  auto synth = audio_test::DeviceSynth();
  if (!synth) GTEST_SKIP() << "no audio device";
  EXPECT_FALSE(synth->ProducerRunning());  // nothing flows before the run loop turns
  EXPECT_EQ(synth->Ring.WriteCount.load(), 0u);
  ASSERT_TRUE(audio_test::StartProducer(*synth));

  // 26 device buffers taken without a turn of the main thread: the producer refills each one.
  const uint32_t read = synth->Ring.ReadCount.load(), written = synth->Ring.WriteCount.load();
  ASSERT_TRUE(audio_test::WaitForRead(*synth, read + 26u * 1024u));
  EXPECT_GE(synth->Ring.WriteCount.load() - written, 22u * 1024u);  // all but what was queued
  EXPECT_LT(synth->Ring.Queued(), 4096u);                           // never beyond the write-ahead's bound
  EXPECT_EQ(synth->Ring.WriteCount.load() % 1024u, 0u);             // whole fragments only
  // Going away with the producer running joins it.
}

// The same on the driven clock, the main thread stalled throughout: at every buffer the device
// takes the queue is topped up again to the write-ahead, never more than a device buffer short.
TEST(Producer, KeepsTheDeviceFedWhileTheMainThreadSleepsOnTheDrivenClock) {
  mojo::ScopedManualClock manual(1000000);
  Synth synth(16, SynthOutput::Driven);
  audio_test::DrivenPlay play(synth, {}, {16667, 1, 0, 60000000});
  std::vector<uint32_t> before;
  play.onPull = [&](uint32_t queued) { before.push_back(queued); };
  play.RunUntil([&] { return before.size() >= 26; });
  play.Close();
  ASSERT_EQ(before.size(), 26u);
  EXPECT_EQ(play.Turns(), 0);
  for (uint32_t q : before) {
    EXPECT_GE(q, 3072u);
    EXPECT_LT(q, 4096u);
  }
  EXPECT_EQ(synth.Underruns(), 0u);
  EXPECT_EQ(synth.Ring.WriteCount.load() % 1024u, 0u);
}

TEST(Producer, MixesBesideAMainThreadThatPlaysAndStepsTheSequencer) {
  auto owned = audio_test::DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  for (int i = 0; i < 4; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(3000, 220.0 * (i + 1), 6000));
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
  ASSERT_TRUE(audio_test::StartProducer(synth));

  // About 800 ms of audio taken, and a section step run.
  const uint32_t read = synth.Ring.ReadCount.load();
  const auto until = Clock::now() + std::chrono::minutes(1);  // only against a hang
  for (int i = 0;
       (synth.Ring.ReadCount.load() - read < 69u * 1024u || sectionSteps == 0) && Clock::now() < until; ++i) {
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

// The sequencer and control steps run where the fragments are mixed, at the fragment each
// falls due in and every 630 frames of output: the producer's render is the main thread's fill's bit for bit,
// however rarely the main thread turns (it only runs the queued section callbacks).
TEST(Producer, StepsTheSongByTheAudioItMixesAsTheMainThreadsFillDoes) {
  mojo::ScopedManualClock manual(1000000);  // held still: the envelopes read it
  for (int i = 0; i < 4; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  constexpr size_t kSamples = 100 * 1024;  // 100 fragments: about five passes of the pattern

  std::vector<double> offline;
  std::vector<int64_t> offlineSteps;
  {
    StepTimedSynth synth(16, SynthOutput::Clocked);
    synth.Ring.Tap = &offline;
    StartQuickSection(synth, offlineSteps);
    std::array<uint8_t, 2048> bytes{};
    while (offline.size() < kSamples) {
      synth.UpdateAudio();
      synth.Ring.Drain(bytes.data(), int(bytes.size()));
      synth.RunQueuedCalls();
    }
  }

  auto owned =
      audio_test::DeviceSynth([] { return std::make_unique<StepTimedSynth>(16, SynthOutput::Device); });
  if (!owned) GTEST_SKIP() << "no audio device";
  auto& synth = static_cast<StepTimedSynth&>(*owned);
  std::vector<double> produced;
  std::vector<int64_t> producedSteps;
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
  const std::vector<int64_t> starts = audio_test::Onsets(offline, kSamples);
  EXPECT_GT(starts.size(), 20u);
  EXPECT_EQ(audio_test::Onsets(produced, kSamples), starts);
  // The producer mixes on past the samples compared until the device closes: the steps
  // within them are the ones to agree.
  const auto within = [](std::vector<int64_t> times) {
    constexpr int64_t end = int64_t(kSamples / 2) * 1000000 / int64_t(Synth::FREQUENCY);
    std::erase_if(times, [](int64_t t) { return t >= end; });
    return times;
  };
  EXPECT_GE(within(offlineSteps).size(), 2u);
  EXPECT_EQ(within(producedSteps), within(offlineSteps));
  {
    auto hold = synth.Lock();
    synth.SectionPlay(false);
    synth.OnSectionStep = nullptr;
  }
  for (auto& s : sound) s.reset();
}

namespace {

// A main thread's turn measured in the audio the device has taken since the last one (stereo
// samples), not on the wall clock: a turn of 50 ms is 4410 samples played.
constexpr uint32_t TurnSamples(int ms) { return uint32_t(ms * 882 / 10); }

// Three patterns of one track each (voices 0, 1 and 2, four short notes apart), a step every
// 2.4 ms, so the step after a callback comes at once. Section 0 plays patterns 0 then 1,
// section 1 plays pattern 2; the song plays pattern 0, then a block of no repeats (pattern 1).
void RecordThreePatterns(Synth& synth) {
  synth.SongRecord(true);
  for (int p = 0; p < 3; ++p)
    for (int step = p == 2 ? 12 : 0; step < 96; step += 24)
      // Five steps long: the steps run at the fragment they fall due in, up to four a fragment
      // at this speed, so a note's end never lands in the fragment of its start.
      synth.RecordNote(p, p, step, 3, p * 2, 1.0, 100, 64, 5);
  synth.SongSpeed(300);
  synth.SectionOverwrite(0, 0, 0, 1);
  synth.SectionOverwrite(0, 1, 1, 1);
  synth.SectionOverwrite(1, 0, 2, 1);
  synth.SongPosition(0);
  synth.BlockOverwrite(0, 1);
  synth.BlockOverwrite(1, 0);
  synth.SongPosition(0);
}

// What a handler does when the old song reaches its next entry or its end.
struct HandlerCase {
  const char* name;
  void (*start)(Synth& synth, int& calls);
  const char* after;  // the sequencer at the end (SongState): nothing of the old song played on
};

std::string SongState(const Synth& s) {
  std::string state = std::string(s.Playing ? "playing" : "stopped") + " section " +
                      std::to_string(s.CurrentSection) + " pattern " + std::to_string(s.CurrentPattern);
  return s.Playing ? state : state + " at step " + std::to_string(s.PatternStep);
}

const HandlerCase HANDLER_CASES[] = {
    {"a section's step stops it",
     [](Synth& s, int& calls) {
       s.OnSectionStep = [&s, &calls] {
         ++calls;
         s.SectionPlay(false);
       };
       s.SetSectionPos(0);
       s.SectionPlay(true);
     },
     "stopped section 0 pattern 1 at step 0"},
    {"a section's step switches to another",
     [](Synth& s, int& calls) {
       s.OnSectionStep = [&s, &calls] {
         if (++calls > 1) return;
         s.SetSectionPos(1);
         s.SectionPlay(true);
       };
       s.SetSectionPos(0);
       s.SectionPlay(true);
     },
     "playing section 1 pattern 2"},
    {"the song's end stops it",
     [](Synth& s, int& calls) {
       s.OnSongEnd = [&s, &calls] {
         ++calls;
         s.SongPlay(false);
       };
       s.SongPlay(true);
     },
     "stopped section 0 pattern 1 at step 0"},
};

void StopAndForget(Synth& synth) {
  auto hold = synth.Lock();
  synth.SectionPlay(false);
  synth.OnSectionStep = nullptr;
  synth.OnSongEnd = nullptr;
}

// A synthesizer that counts the steps that raise a call with a handler set: each is to run
// its handler once, wherever and however late.
struct CountingSynth : Synth {
  using Synth::Synth;
  int raised = 0;
  void RaiseCall(Call call) override {
    if (call == Call::SectionStep ? bool(OnSectionStep) : bool(OnSongEnd)) ++raised;
    Synth::RaiseCall(call);
  }
};

// The case rendered where the callbacks run inside their steps: the main thread's fill.
// `firstCall`: the samples mixed before the fragment of the first callback's step.
std::vector<double> RenderInline(const HandlerCase& c, size_t samples, int& calls, std::string& after,
                                 size_t* firstCall = nullptr) {
  std::vector<double> out;
  Synth synth(16, SynthOutput::Clocked);
  synth.Ring.Tap = &out;
  RecordThreePatterns(synth);
  c.start(synth, calls);
  const int before = calls;
  std::array<uint8_t, 2048> bytes{};
  while (out.size() < samples) {
    synth.UpdateAudio();
    if (firstCall && calls == before) *firstCall = out.size();
    synth.Ring.Drain(bytes.data(), int(bytes.size()));
  }
  after = SongState(synth);
  StopAndForget(synth);
  return out;
}

// What a run beside a producer gave.
struct Beside {
  std::vector<double> mixed;
  int calls = 0, raised = 0;
  uint32_t late = 0, underruns = 0;
  std::string after;
};

// What the run gave, its producer stopped; the song stopped and its handlers forgotten.
void Collect(CountingSynth& synth, Beside& b) {
  b.late = synth.LateCalls();
  b.underruns = synth.Underruns();
  b.raised = synth.raised;
  b.after = SongState(synth);
  StopAndForget(synth);
}

// The case beside a producer on the driven clock, the main thread on `schedule`.
Beside RenderDriven(const HandlerCase& c, size_t samples, const audio_test::MainSchedule& schedule) {
  Beside b;
  CountingSynth synth(16, SynthOutput::Driven);
  synth.Ring.Tap = &b.mixed;
  {
    auto hold = synth.Lock();
    RecordThreePatterns(synth);
    c.start(synth, b.calls);
  }
  audio_test::DrivenPlay play(synth, {}, schedule);
  play.RunUntil([&] { return b.mixed.size() >= samples; });
  play.Close();
  Collect(synth, b);
  return b;
}

// The same beside a producer on the dummy device, the main thread running the queued callbacks
// once a turn. Empty without a device.
Beside RenderBesideProducer(const HandlerCase& c, size_t samples, uint32_t turn, int callsATurn,
                            mojo::ManualClock& clock) {
  Beside b;
  auto owned =
      audio_test::DeviceSynth([] { return std::make_unique<CountingSynth>(16, SynthOutput::Device); });
  if (!owned) return b;
  auto& synth = static_cast<CountingSynth&>(*owned);
  std::vector<double> out;
  synth.Ring.Tap = &out;
  {
    auto hold = synth.Lock();
    RecordThreePatterns(synth);
    c.start(synth, b.calls);
  }
  clock.Advance(2000);  // one turn of the run loop starts the producer
  mojo::TimerQueue::Get().FireDue();
  if (!synth.ProducerRunning()) return b;
  // Turn k once the output has taken k turns' samples, as a thread paced by its own clock.
  audio_test::TurnBesideProducer(synth, turn, callsATurn, [&] {
    std::lock_guard<std::mutex> guard(synth.Ring.Lock);
    return out.size() >= samples;
  });
  synth.CloseAudio();
  synth.RunQueuedCalls();  // a call the producer gave up waiting for, still queued
  b.mixed = std::move(out);
  Collect(synth, b);
  return b;
}

}  // namespace

// What the device plays is what the offline render (the sound tool's loop: the clock set to
// each fragment's time, then MixNextFragment) makes, sample for sample: thirteen notes at
// steps that fall anywhere within the fragments, at 140 BPM.
TEST(Producer, WhatPlaysIsWhatRendersOffline) {
  mojo::ScopedManualClock manual(1000000);
  for (int i = 0; i < 4; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  const int steps[13] = {0, 3, 7, 10, 13, 17, 20, 24, 27, 31, 34, 38, 41};
  auto record = [&](Synth& synth) {
    auto hold = synth.Lock();
    synth.SongRecord(true);
    for (int n = 0; n < 13; ++n) synth.RecordNote(0, n % 4, steps[n], 3, n % 4, 1.0, 100, 64, 2);
    synth.SectionOverwrite(0, 0, 0, 1);
    synth.SongBPM(140);
    synth.SetSectionPos(0);
    synth.SectionPlay(true);
  };
  constexpr size_t kSamples = 105 * 1024;  // past step 43: 1.2 s

  std::vector<double> offline;
  {
    Synth synth(16, SynthOutput::None);
    record(synth);
    const int64_t start = mojo::Microsecs();
    for (int64_t f = 0; offline.size() < kSamples; ++f) {
      manual->Set(start + f * 512 * 1000000 / 44100);
      const double* b = synth.MixNextFragment();
      offline.insert(offline.end(), b, b + 1024);
    }
  }
  manual->Set(1000000);

  auto owned = audio_test::DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  std::vector<double> produced;
  synth.Ring.Tap = &produced;
  record(synth);
  manual->Advance(2000);  // one turn of the run loop starts the producer
  mojo::TimerQueue::Get().FireDue();
  ASSERT_TRUE(synth.ProducerRunning());
  const auto until = Clock::now() + std::chrono::seconds(60);
  for (size_t have = 0; have < kSamples && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> guard(synth.Ring.Lock);
    have = produced.size();
  }
  synth.CloseAudio();
  ASSERT_GE(produced.size(), kSamples);
  const std::vector<int64_t> starts = audio_test::Onsets(offline, kSamples);
  EXPECT_EQ(starts.size(), 13u);
  EXPECT_EQ(audio_test::Onsets(produced, kSamples), starts);
  size_t differ = 0;
  while (differ < kSamples && produced[differ] == offline[differ]) ++differ;
  EXPECT_EQ(differ, kSamples) << "first differing sample";
  {
    auto hold = synth.Lock();
    synth.SectionPlay(false);
  }
  for (auto& s : sound) s.reset();
}

// Where the audio steps the song, the voices' times are those of the frames mixed, so a fade
// lasts the frames it renders offline however the mixing falls in real time: here in bursts of
// 42 fragments half a second apart, as a producer mixes for a server that takes 488 ms at once
// (the platform's clock standing through a burst, then a burst's length on). The control LFOs
// too: the offline clock starts at 0 here, as the frames mixed do.
TEST(Producer, AFadeLastsItsFramesHoweverTheMixingFallsInTime) {
  mojo::ScopedManualClock manual(0);
  const std::shared_ptr<mojo::AudioData> tone = audio_test::MakeSine(88200, 440.0, 9000);
  auto play = [&](SynthOutput output, bool bursts) {
    Synth synth(16, output);
    auto hold = synth.Lock();
    Voice& voice = *synth.GetVoice(0);
    SetTorvoControl(voice, TorvoControl::Echo, 4);  // a note-off fades out
    voice.controls.SetLFOSpeed(0, 90);
    voice.controls.SetLFOMax(0, 127);
    std::vector<int> lfo;
    const int64_t start = mojo::Microsecs();
    std::vector<double> out;
    for (int64_t f = 0; f < 60; ++f) {
      manual->Set(start + (bursts ? f / 42 * 500000 : f * 512 * 1000000 / 44100));
      if (f == 0) synth.TorvoNoteOn(0, tone);
      if (f == 10) synth.TorvoNoteOff(0, -1);
      const double* b = synth.MixNextFragment();
      out.insert(out.end(), b, b + 1024);
      lfo.push_back(voice.controls.GetLFO(0));
    }
    return std::make_pair(out, lfo);
  };
  const auto [offline, offlineLfo] = play(SynthOutput::None, false);
  auto sounding = [](const std::vector<double>& a, int fragment) {
    return std::any_of(a.begin() + fragment * 1024, a.begin() + (fragment + 1) * 1024,
                       [](double x) { return std::fabs(x) > 1e-4; });
  };
  ASSERT_TRUE(sounding(offline, 12));  // the fade spans fragments, within the first burst
  ASSERT_FALSE(sounding(offline, 41));
  ASSERT_NE(*std::min_element(offlineLfo.begin(), offlineLfo.end()),
            *std::max_element(offlineLfo.begin(), offlineLfo.end()));
  const auto [live, liveLfo] = play(SynthOutput::Driven, true);
  EXPECT_TRUE(live == offline);
  EXPECT_EQ(liveLfo, offlineLfo);
}

namespace {

// The main thread's schedules the timing rules are held to, on the driven clock.
struct Schedule {
  const char* name;
  audio_test::MainSchedule main;
  bool late;  // the main thread is late for a callback: the stall covers a callback's step
};

}  // namespace

// With a section handler set and the main thread turning at 60 Hz, the main thread's own notes
// sound about as soon near a pattern end as elsewhere, and the handler runs with no more of the
// old pattern still to be heard than the hold floor (the usual queue) and a turn: the producer's queue ahead
// of a callback's step is sized by the turns measured, not by the slowest main thread. Only a slow main
// thread (10 frames a second), or one that stalled lately, waits behind a longer queue, never longer than the
// raised one; a stall over a pattern's end is a late call, and nothing else is. Latency in frames of the
// audio clock, from the frames given out at the call to the first frame of the note. Once with one call a
// turn, and once with eight in a row, as the run loop's 500 Hz audio timer fires between two frames. On the
// driven clock.
TEST(Producer, NotesNearAPatternEndAreNoLaterAtSixtyHertz) {
  static const Schedule kSchedules[] = {
      {"60 Hz", {16667, 1}, false},
      {"60 Hz, 8 calls a turn", {16667, 8}, false},
      {"10 Hz", {100000, 1}, false},
      {"10 Hz, 8 calls a turn", {100000, 8}, false},
      {"60 Hz, stalled 400 ms over a pattern's end", {16667, 1, 2000000, 400000}, true},
      {"60 Hz, 8 calls a turn, stalled 400 ms over a pattern's end", {16667, 8, 2000000, 400000}, true},
  };
  mojo::ScopedManualClock manual(1000000);
  auto click = audio_test::MakeSine(300, 880, 9000);
  for (const Schedule& schedule : kSchedules) {
    SCOPED_TRACE(schedule.name);
    const bool steady = schedule.main.turnMicros < 20000 && !schedule.late;
    Synth synth(16, SynthOutput::Driven);
    std::vector<double> out;
    synth.Ring.Tap = &out;
    std::vector<uint32_t> queuedAtHandler;  // samples of the old pattern not yet given out
    audio_test::StartSilentSection(
        synth, [&queuedAtHandler, &synth] { queuedAtHandler.push_back(synth.Ring.Queued()); });
    const std::vector<int64_t> ends = audio_test::PatternEnds(synth, 12);
    std::vector<audio_test::Press> presses;
    // The longest turn the synthesizer measured: the samples taken between two turns.
    uint32_t lastRead = 0, longest = 0;
    audio_test::DrivenPlay play(synth, {}, schedule.main);
    play.onTurn = [&] {
      const uint32_t read = synth.Ring.ReadCount.load();
      if (play.Turns() > 1) longest = std::max(longest, read - lastRead);
      lastRead = read;
      if (play.Turns() < 12 || queuedAtHandler.size() >= 10)
        return;  // a click a turn, once the turns are known
      auto hold = synth.Lock();
      presses.push_back({play.FramesOut(), out.size()});
      synth.NoteOn(click);
    };
    ASSERT_TRUE(play.RunUntil([&] { return queuedAtHandler.size() >= 10; }));
    ASSERT_FALSE(presses.empty());
    ASSERT_TRUE(play.RunUntil([&] { return out.size() >= presses.back().samplesMixed + 4096; }));
    play.Close();
    EXPECT_EQ(queuedAtHandler.size(), 10u);
    if (schedule.late) EXPECT_GE(synth.LateCalls(), 1u);
    else EXPECT_EQ(synth.LateCalls(), 0u);
    EXPECT_EQ(synth.Underruns(), 0u);
    // 130 ms before a pattern end, and elsewhere.
    std::vector<int64_t> near, elsewhere;
    ASSERT_TRUE(audio_test::SplitLatencies(out, presses, ends, near, elsewhere));
    ASSERT_GE(near.size(), steady ? 20u : 8u);
    ASSERT_GE(elsewhere.size(), 20u);
    std::sort(near.begin(), near.end());
    std::sort(elsewhere.begin(), elsewhere.end());
    SCOPED_TRACE(testing::Message() << "late near an end: median " << near[near.size() / 2] << ", worst "
                                    << near.back() << " frames; elsewhere " << elsewhere[elsewhere.size() / 2]
                                    << ", " << elsewhere.back() << "; longest turn " << longest
                                    << " samples");
    // The usual queue at its deepest (46 ms) elsewhere; near an end the hold floor (the usual
    // queue, which a hold keeps) and a turn of two buffers (58 ms); the raised one (139 ms)
    // at its deepest for a slow main thread or after a stall.
    const int64_t usual = int64_t(Synth::WRITE_AHEAD + Synth::FRAGMENT_SIZE2) / 2 + 8;
    const int64_t nearEnd = int64_t(Synth::HOLD_FLOOR + 2 * Synth::FRAGMENT_SIZE2) / 2 + 8;
    const int64_t raised = int64_t(Synth::RAISE_AHEAD + Synth::FRAGMENT_SIZE2) / 2 + 8;
    if (steady) {
      EXPECT_LE(longest, uint32_t(2 * Synth::FRAGMENT_SIZE2));  // a turn sees one or two device buffers
      EXPECT_LE(elsewhere.back(), usual);
      EXPECT_LE(near.back(), nearEnd);
      for (uint32_t q : queuedAtHandler) EXPECT_LT(double(q), Synth::HOLD_FLOOR + 2 * Synth::FRAGMENT_SIZE2);
    } else {
      EXPECT_GT(near.back(), usual);
      EXPECT_LE(elsewhere.back(), raised);
      EXPECT_LE(near.back(), raised);
      for (uint32_t q : queuedAtHandler) EXPECT_LT(double(q), Synth::RAISE_AHEAD + Synth::FRAGMENT_SIZE2);
    }
    StopAndForget(synth);
  }
}

// A handler's stop or switch is obeyed before the old song's next step sounds: the producer
// waits at the step that raised the callback until the main thread has run it, so what it
// mixes is, bit for bit, the render of the main thread's fill, which runs the callback inside
// the step. The main thread turns every 16, 33, 50 and 100 ms (60, 30, 20 and 10 frames a
// second), running the queued calls once a turn, or eight times in a row as the run loop's audio
// timer does between two frames. A main thread that stalls over the step is late: the producer
// mixes on once the queue is down to the usual one (the device never runs short), the call
// still queued and counted, and run once all the same. On the driven clock.
TEST(Producer, AHandlersStopOrSwitchComesBeforeTheOldSongsNextStep) {
  static const Schedule kSchedules[] = {
      {"16 ms, 1 call a turn", {16000, 1}, false},
      {"16 ms, 8 calls a turn", {16000, 8}, false},
      {"33 ms, 1 call a turn", {33000, 1}, false},
      {"33 ms, 8 calls a turn", {33000, 8}, false},
      {"50 ms, 1 call a turn", {50000, 1}, false},
      {"50 ms, 8 calls a turn", {50000, 8}, false},
      {"100 ms, 1 call a turn", {100000, 1}, false},
      {"100 ms, 8 calls a turn", {100000, 8}, false},
      {"16 ms, stalled 300 ms over the step", {16000, 1, 150000, 300000}, true},
      {"16 ms, 8 calls a turn, stalled 300 ms over the step", {16000, 8, 150000, 300000}, true},
  };
  mojo::ScopedManualClock manual(1000000);  // held still: the envelopes read it
  for (int i = 0; i < 3; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  constexpr size_t kSamples = 44 * 1024;  // about two patterns
  for (const HandlerCase& c : HANDLER_CASES) {
    SCOPED_TRACE(c.name);
    int inlineCalls = 0;
    std::string after;
    size_t firstCall = 0;
    const std::vector<double> reference = RenderInline(c, kSamples, inlineCalls, after, &firstCall);
    EXPECT_EQ(inlineCalls, 1);
    EXPECT_EQ(after, c.after);
    EXPECT_GT(audio_test::Onsets(reference, kSamples).size(), 1u);
    for (const Schedule& schedule : kSchedules) {
      SCOPED_TRACE(schedule.name);
      const Beside b = RenderDriven(c, kSamples, schedule.main);
      ASSERT_GE(b.mixed.size(), kSamples);
      const long differ = audio_test::FirstBitDifference(
          std::vector<double>(b.mixed.begin(), b.mixed.begin() + kSamples), reference);
      EXPECT_EQ(b.calls, b.raised) << "a handler called once a step";
      EXPECT_EQ(b.underruns, 0u);
      if (!schedule.late) {
        EXPECT_EQ(differ, -1) << "first differing sample";
        EXPECT_EQ(b.calls, inlineCalls);
        EXPECT_EQ(b.late, 0u);
        EXPECT_EQ(b.after, c.after);
      } else {
        // The old song's step after the callback's sounded before the handler ran.
        EXPECT_GE(b.late, 1u);
        EXPECT_GE(differ, long(firstCall)) << "the mix before the callback's step";
        const auto played = [](const std::string& state) { return state.substr(0, state.find(" at step")); };
        EXPECT_EQ(played(b.after), played(c.after)) << "the stop or switch obeyed, late";
      }
    }
  }
  for (auto& s : sound) s.reset();
}

// A main thread that stalls, over pattern ends or at any step, never leaves the device short:
// a hold at a callback's step keeps the usual queue (WRITE_AHEAD, the device's pull), so the
// queue before every pull is at least that and nothing underruns; a call the stall made late
// is counted, and one on time is not. The section handler starts a click on voice 5 each time
// it runs, and that click starts in the fragment after the handler ran, late or on time. Once
// with the handler on the synthesizer's lock (a tool's road), and once on the front (the
// game's), where the main thread also holds the front's lock from the turn before the stall to
// the one after, as a thread that lost its core inside its hold: the producer mixes on beside
// it. On the driven clock: a pattern every 459 ms, the main thread turning at 60 Hz.
TEST(Producer, AStalledMainThreadLeavesTheQueueAtTheUsualOneAndItsCallsLandNext) {
  struct Stall {
    const char* name;
    int64_t from, micros;
    bool late;
  };
  static const Stall kStalls[] = {
      {"no stall", -1, 0, false},
      {"137 ms over the first pattern end", 400000, 137000, true},
      {"335 ms over the second pattern end", 700000, 335000, true},
      {"800 ms over two pattern ends", 820000, 800000, true},
      {"60 ms between pattern ends", 1000000, 60000, false},
      {"250 ms from 100 ms before a pattern end", 1307000, 250000, true},
      {"1.5 s from mid-pattern", 1170000, 1500000, true},
  };
  mojo::ScopedManualClock manual(1000000);  // held still: the envelopes read it
  const auto click = audio_test::MakeSine(300, 880, 9000);
  for (bool onFront : {false, true}) {
    for (const Stall& stall : kStalls) {
      SCOPED_TRACE(testing::Message() << stall.name << (onFront ? ", on the front" : ", on the lock"));
      Synth synth(16, SynthOutput::Driven);
      std::vector<double> out;
      synth.Ring.Tap = &out;
      std::vector<size_t> ranAt;  // samples mixed as the handler ran
      if (onFront) synth.RunCallsOnFront();
      audio_test::StartSilentSection(synth, [&synth, &out, &ranAt, &click, onFront] {
        ranAt.push_back(out.size());
        if (onFront) {
          SynthFront& front = synth.Front();
          front.AssertHeldHere();
          EXPECT_EQ(front.CurrentSection(), 0);
          front.TorvoNoteOn(5, click);
        } else {
          synth.AssertHeldHere();
          synth.TorvoNoteOn(5, click);
        }
      });
      uint32_t fewest = UINT32_MAX;
      audio_test::DrivenPlay play(synth, {}, {16667, 1, stall.from, stall.micros});
      SynthLock frontHold;
      play.onTurn = [&] {
        const int64_t now = play.Now();
        if (onFront && stall.from >= 0 && now < stall.from && now + 16667 >= stall.from)
          frontHold = synth.Front().Lock();  // kept through the stall
        else if (frontHold.owns_lock() && now >= stall.from + stall.micros) frontHold.unlock();
      };
      play.onPull = [&](uint32_t queuedBefore) {
        if (play.FramesOut() > 512) fewest = std::min(fewest, queuedBefore);
      };
      ASSERT_TRUE(play.RunUntil([&] { return play.Now() >= 3000000; }));
      if (frontHold.owns_lock()) frontHold.unlock();
      play.Close();
      EXPECT_EQ(synth.Underruns(), 0u);
      EXPECT_GE(double(fewest), Synth::WRITE_AHEAD);
      if (stall.late) EXPECT_GE(synth.LateCalls(), 1u);
      else EXPECT_EQ(synth.LateCalls(), 0u);
      ASSERT_GE(ranAt.size(), 5u);  // a pattern end every 459 ms
      for (size_t at : ranAt) {
        size_t i = at;
        while (i < out.size() && std::fabs(out[i]) <= 1e-4) ++i;
        EXPECT_LT(i, at + size_t(Synth::FRAGMENT_SIZE2)) << "the click after the handler ran at " << at;
      }
      StopAndForget(synth);
    }
  }
}

// Beside a producer on the dummy device, the main thread turning every 16 ms of the audio it
// took, once and eight times a turn: each handler runs once a step, whatever the scheduling;
// on time (no late call: the machine kept up) the mix is the main thread's fill's bit for bit.
// A late call is counted and printed, not failed on. How far the producer mixes past the
// samples compared before it is stopped is the scheduling's, and so are the steps it meets
// there: those call the handler too, so the calls are at least the fill's, not as many (the
// count is proved on the driven clock).
TEST(Producer, LiveHandlersRunOnceAStepAndAsTheFillWhenOnTime) {
  mojo::ScopedManualClock manual(1000000);  // held still: the envelopes read it
  for (int i = 0; i < 3; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  constexpr size_t kSamples = 44 * 1024;
  for (const HandlerCase& c : HANDLER_CASES) {
    SCOPED_TRACE(c.name);
    int inlineCalls = 0;
    std::string after;
    const std::vector<double> reference = RenderInline(c, kSamples, inlineCalls, after);
    for (int callsATurn : {1, 8}) {
      SCOPED_TRACE(testing::Message() << callsATurn << " calls a turn");
      const Beside b = RenderBesideProducer(c, kSamples, TurnSamples(16), callsATurn, *manual);
      if (b.mixed.empty()) GTEST_SKIP() << "no audio device";
      ASSERT_GE(b.mixed.size(), kSamples);
      EXPECT_EQ(b.calls, b.raised) << "a handler called once a step";
      if (b.late > 0) {
        mojo::Print(std::string(c.name) + ", " + std::to_string(callsATurn) + " calls a turn: late calls " +
                    std::to_string(b.late));
        continue;
      }
      const long differ = audio_test::FirstBitDifference(
          std::vector<double>(b.mixed.begin(), b.mixed.begin() + kSamples), reference);
      EXPECT_EQ(differ, -1) << "first differing sample";
      EXPECT_GE(b.calls, inlineCalls);
      EXPECT_EQ(b.after, c.after);
    }
  }
  for (auto& s : sound) s.reset();
}

// A load's pauses on a clock of their own: while it watches a ring, each returns once the
// producer has mixed `fragments` more (only a hang reaches the bound), so what a load lets
// through is counted in fragments mixed, not in how the machine scheduled the producer through
// a tenth of a second. A load that held the lock across its pauses would let none through.
// The producer reads the clock: declare it before the synthesizer, so it is installed before
// the producer starts and taken out after it stops.
class PausesWhileItMixes : public mojo::Clock {
 public:
  explicit PausesWhileItMixes(uint32_t fragments)
      : samples_(fragments * 1024u), previous_(&mojo::CurrentClock()) {
    mojo::SetClock(this);
  }
  ~PausesWhileItMixes() override { mojo::SetClock(previous_); }
  void Watch(const RingBuffer* ring) { ring_ = ring; }  // nullptr: pauses on the clock before
  int64_t Micros() override { return previous_->Micros(); }
  void SleepMicros(int64_t us) override {
    if (!ring_) {
      previous_->SleepMicros(us);
      return;
    }
    const uint32_t from = ring_->WriteCount.load();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ring_->WriteCount.load() - from < samples_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  const uint32_t samples_;
  mojo::Clock* previous_;
  const RingBuffer* ring_ = nullptr;  // read and set on the main thread only
};

// Loads and saves from a callback, from the main thread while the song plays and under the
// caller's hold of the lock: each lets the lock go for its file work and pauses, so the
// producer mixes on (no debug assert fires), and what the savers write loads back.
TEST(Producer, LoadsAndSavesFromACallbackOrWhilePlayingLetItMixOn) {
  constexpr int kVoices = 2;
  const std::string dir = marrow_test::SaveScratchDir("producer-callback-files");
  std::vector<std::shared_ptr<mojo::AudioData>> setData;
  {
    Synth offline(16, SynthOutput::None);
    for (int i = 0; i < kVoices; ++i) {
      setData.push_back(audio_test::MakeSine(400 + 100 * i, 200.0 * (i + 1), 5000));
      sound[size_t(i)] = std::make_shared<SampleData>(setData.back());
    }
    bool saved = false;
    marrow_test::Printed([&] { saved = offline.SaveIN(dir + "set.in"); });
    ASSERT_TRUE(saved);
    for (auto& s : sound) s.reset();
  }
  for (int i = 0; i < 3; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  PausesWhileItMixes pauses(2);
  auto owned = audio_test::DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  pauses.Watch(&synth.Ring);
  int calls = 0;
  uint32_t fragmentsInCallback = 0;
  bool loaded = false, savedSet = false, savedSong = false;
  {
    auto hold = synth.Lock();
    RecordThreePatterns(synth);
    synth.OnSectionStep = [&] {
      if (++calls > 1) return;
      const uint32_t before = synth.Ring.WriteCount.load();
      loaded = synth.LoadIN(dir + "set.in");
      fragmentsInCallback = (synth.Ring.WriteCount.load() - before) / 1024u;
      savedSet = synth.SaveIN(dir + "callback.in");
      savedSong = synth.SaveRS(dir + "callback.rs");
    };
    synth.SetSectionPos(0);
    synth.SectionPlay(true);
  }
  ASSERT_TRUE(audio_test::StartProducer(synth));
  uint32_t lastTurn = synth.Ring.ReadCount.load();
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (calls == 0 && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (synth.Ring.ReadCount.load() - lastTurn < TurnSamples(16)) continue;
    lastTurn = synth.Ring.ReadCount.load();
    synth.RunQueuedCalls();
  }
  // A main thread slower than the song may find more than one step's call queued at its turn,
  // and runs them all: only the first loads and saves.
  ASSERT_GE(calls, 1);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(savedSet);
  EXPECT_TRUE(savedSong);
  // Each pause waits for two fragments; held across them the lock would have let through none.
  EXPECT_GE(fragmentsInCallback, 2u * kVoices);

  // While the song plays, from the main thread without the lock, and under the caller's hold.
  EXPECT_TRUE(synth.SaveIN(dir + "playing.in"));
  EXPECT_TRUE(synth.SaveRS(dir + "playing.rs"));
  {
    auto hold = synth.Lock();
    const uint32_t before = synth.Ring.WriteCount.load();
    EXPECT_TRUE(synth.LoadIN(dir + "set.in"));
    EXPECT_GE((synth.Ring.WriteCount.load() - before) / 1024u, 2u * kVoices);
    EXPECT_TRUE(synth.LoadRS(dir + "callback.rs"));
  }
  synth.CloseAudio();
  pauses.Watch(nullptr);  // the offline loads below pause as they would
  StopAndForget(synth);

  // What was saved loads back: the set loaded in the callback, the song recorded.
  for (const char* name : {"callback", "playing"}) {
    SCOPED_TRACE(name);
    for (auto& s : sound) s.reset();
    Synth offline(16, SynthOutput::None);
    EXPECT_TRUE(offline.LoadIN(dir + name + ".in"));
    EXPECT_TRUE(offline.LoadRS(dir + name + ".rs"));
    for (int i = 0; i < kVoices; ++i) {
      ASSERT_TRUE(sound[size_t(i)] && sound[size_t(i)]->Data) << i;
      const mojo::AudioData& d = *sound[size_t(i)]->Data;
      ASSERT_EQ(d.Length(), setData[size_t(i)]->Length()) << i;
      for (int f = 0; f < d.Length(); ++f)
        ASSERT_EQ(d.GetSample(f), setData[size_t(i)]->GetSample(f)) << i << " " << f;
    }
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(offline.PatternExists(p)) << p;
    EXPECT_EQ(offline.GetSectionCount(0), 1);
  }
  for (auto& s : sound) s.reset();
  std::filesystem::remove_all(dir);
}

// Loading a sound set pauses a tenth of a second after each voice block; the producer mixes
// on through the pauses (silence, as the set is applied), so the device is never starved.
TEST(Producer, MixesOnThroughTheLoadOfASoundSet) {
  constexpr int kVoices = 8;
  const std::string path = marrow_test::SaveScratchDir("producer-load") + "set.in";
  {
    Synth offline(16, SynthOutput::None);
    for (int i = 0; i < kVoices; ++i)
      sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(500, 200.0 * (i + 1), 5000));
    ASSERT_TRUE(offline.SaveIN(path));
    for (auto& s : sound) s.reset();
  }
  PausesWhileItMixes pauses(2);
  auto owned = audio_test::DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  pauses.Watch(&synth.Ring);
  ASSERT_TRUE(audio_test::StartProducer(synth));

  const uint32_t before = synth.Ring.WriteCount.load();
  bool loaded = false;
  marrow_test::Printed([&] { loaded = synth.LoadIN(path); });
  const uint32_t fragments = (synth.Ring.WriteCount.load() - before) / 1024u;
  ASSERT_TRUE(loaded);
  // Each pause waits for two fragments; held across them the lock would have let through no
  // more than the few that refill the queue once it is let go.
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
