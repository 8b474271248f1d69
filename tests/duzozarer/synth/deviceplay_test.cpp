// What a real device path plays: SDL's disk driver writes every buffer the device's callback
// filled, so the bytes written, played live through the producer, are compared with the
// offline render converted to the device's samples, buffer for buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drivenplay_support.h"
#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/strings.h"
#include "render_support.h"
#include "support/scratch.h"

using namespace audio;

namespace {

struct PlayCase {
  const char* name;
  // Records the song into a synthesizer and starts it, a handler set if the case has one.
  void (*start)(Synth& synth, int& calls);
  size_t samples;  // played live; the render is as long as the device took
  int calls;       // the handler's calls within the render
};

// The song's first step comes ten speed units after it starts, a fragment or more: a cue on
// the main voice sounds from the first, so the device's silence before data flowed is told
// from an underrun's.
void Cue(Synth& s) { s.NoteOn(sound[4]->Data); }

// Notes on voices 0 to 3 at steps that fall anywhere within the 512-frame fragments.
void ThirteenNotes(Synth& s) {
  const int steps[13] = {0, 3, 7, 10, 13, 17, 20, 24, 27, 31, 34, 38, 41};
  s.SongRecord(true);
  for (int n = 0; n < 13; ++n) s.RecordNote(0, n % 4, steps[n], 3, n % 4, 1.0, 100, 64, 2);
  s.SectionOverwrite(0, 0, 0, 1);
}

// Section 0 plays pattern 0 then 1, section 1 pattern 2; a step every 2.4 ms, a pattern in
// 230 ms, so the step after a callback's comes at once.
void ThreePatterns(Synth& s) {
  s.SongRecord(true);
  for (int p = 0; p < 3; ++p)
    for (int step = 5 * p; step < 96; step += 19)
      s.RecordNote(p, p, step, 3, 2 * p + step % 5, 1.0, 100, 64, 6);
  s.SongSpeed(300);
  s.SectionOverwrite(0, 0, 0, 1);
  s.SectionOverwrite(0, 1, 1, 1);
  s.SectionOverwrite(1, 0, 2, 1);
  s.SetSectionPos(0);
}

const PlayCase CASES[] = {
    {"thirteen notes at 140 BPM",
     [](Synth& s, int&) {
       Cue(s);
       ThirteenNotes(s);
       s.SongBPM(140);
       s.SetSectionPos(0);
       s.SectionPlay(true);
     },
     105 * 1024, 0},  // past step 43: 1.2 s
    {"a section's step switches to another",
     [](Synth& s, int& calls) {
       Cue(s);
       ThreePatterns(s);
       s.OnSectionStep = [&s, &calls] {
         if (++calls > 1) return;
         s.SetSectionPos(1);
         s.SectionPlay(true);
       };
       s.SectionPlay(true);
     },
     64 * 1024, 2},  // into the second pass of section 1
    {"a section's step stops it",
     [](Synth& s, int& calls) {
       Cue(s);
       ThreePatterns(s);
       s.OnSectionStep = [&s, &calls] {
         ++calls;
         s.SectionPlay(false);
       };
       s.SectionPlay(true);
     },
     44 * 1024, 1},
};

void Forget(Synth& s) {
  auto hold = s.Lock();
  s.SectionPlay(false);
  s.OnSectionStep = nullptr;
}

// The offline render of a case (the sound tool's loop, the callbacks run inside their steps),
// `samples` long, and the calls its handler got.
std::vector<double> Offline(const PlayCase& c, size_t samples, mojo::ManualClock& manual, int& calls) {
  manual.Set(1000000);
  Synth offline(16, SynthOutput::None);
  {
    auto hold = offline.Lock();
    c.start(offline, calls);
  }
  std::vector<double> render = audio_test::RenderOffline(offline, samples);
  Forget(offline);
  return render;
}

void LoadSounds() {
  for (int i = 0; i < 4; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  sound[4] = std::make_shared<SampleData>(audio_test::MakeSine(600, 1760, 6000));
}

}  // namespace

// Played live through the producer, the main thread running the queued callbacks at 60 Hz of
// the audio clock, what the device wrote is what the producer mixed, buffer for buffer, the
// silent buffers before the data and those of underruns aside; and with no call late (the
// machine kept up), that is the offline render (the sound tool's loop, the callbacks run
// inside their steps) sample for sample. A late call is counted and printed, not failed on.
TEST(DevicePlay, TheDiskDeviceWritesTheOfflineRender) {
  mojo::ScopedManualClock manual(1000000);  // held still live: the producer's frames time the song
  LoadSounds();
  const std::string path = audio_test::ScratchDir() + "/written.raw";
  for (const PlayCase& c : CASES) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto owned = audio_test::DiskSynth(path, why);
    if (!owned) GTEST_SKIP() << why;
    Synth& synth = *owned;
    std::vector<double> mixed;
    synth.Ring.Tap = &mixed;
    int liveCalls = 0;
    {
      auto hold = synth.Lock();
      c.start(synth, liveCalls);
    }
    ASSERT_TRUE(audio_test::PlayLive(synth, uint32_t(c.samples)));
    const size_t played = synth.Ring.ReadCount.load();
    const uint32_t underruns = synth.Underruns(), late = synth.LateCalls();
    Forget(synth);
    ASSERT_GE(mixed.size(), played);
    mixed.resize(played);
    audio_test::ExpectPlayedAsRendered(marrow_test::ReadScratch(path), mixed, underruns);
    if (late > 0) {
      mojo::Print(std::string(c.name) + ": late calls " + std::to_string(late));
      continue;
    }
    int offlineCalls = 0;
    const std::vector<double> render = Offline(c, played, *manual, offlineCalls);
    // The producer mixes on past what the device took, its calls with it.
    EXPECT_EQ(offlineCalls, c.calls);
    EXPECT_GE(liveCalls, offlineCalls);
    EXPECT_EQ(audio_test::FirstBitDifference(
                  mixed, std::vector<double>(render.begin(), render.begin() + long(played))),
              -1)
        << "first sample mixed unlike the offline render";
  }
  for (auto& s : sound) s.reset();
}

// The same on the driven clock, the main thread at 60 Hz: the device writes what the producer
// mixed with no underrun, since it waits for a buffer it lacks and the producer mixes it at
// once; on a device that takes a buffer at a time that is the offline render, the usual queue
// kept, and so it is on those that take several back to back (a sound server's bursts) but
// where a pull took more than was queued as the producer held at a callback's step: the hold
// gives way to the device then, and that call is late.
TEST(DevicePlay, TheDrivenDeviceWritesTheOfflineRender) {
  // A sound server with a large buffer asks for several buffers at once: the queue keeps the
  // largest pull it has seen, so only a pull larger than all before it may find it short (the
  // first, and the first after the device's pull grew).
  const struct {
    const char* name;
    audio_test::DeviceSchedule device;
    size_t samples;  // played at least, for the pattern to come round
  } devices[] = {
      {"a buffer a pull", {1, 0}, 0},
      {"four buffers a pull", {4, 0}, 0},
      {"eight buffers a pull", {8, 0}, 0},
      // A server at 100 ms: its bursts mostly 3 buffers, a 4 after two seconds of them.
      {"a four after two seconds of threes",
       {3, 0, [](int64_t pull) { return pull % 59 == 0 ? 4 : 3; }},
       5 * 88200},
      // A server at 1000 ms: 488 ms at once, and once most of its buffer, 883 ms.
      {"42 buffers every 500 ms", {42, 22050}, 3 * 88200},
      {"42 buffers every 500 ms, once 76",
       {42, 22050, [](int64_t pull) { return pull == 4   ? 76
                                             : pull == 5 ? 8
                                                         : 42; }},
       4 * 88200},
      // A server at 2000 ms: once 192 buffers at a go, more than the queue keeps at most
      // (DEVICE_AHEAD_MAX): the device waits at each buffer past it for the producer to mix it,
      // and writes what was mixed with no underrun.
      {"42 buffers every 500 ms, once 192",
       {42, 22050, [](int64_t pull) { return pull == 4   ? 192
                                             : pull == 5 ? 8
                                                         : 42; }},
       6 * 88200},
      // A server whose buffer grew from 12 ms to 200 ms a second in.
      {"a pull growing from one buffer to eight",
       {1, 0, [](int64_t pull) { return pull < 87 ? 1 : 8; }},
       2 * 88200},
  };
  mojo::ScopedManualClock manual(1000000);
  LoadSounds();
  for (const auto& d : devices) {
    SCOPED_TRACE(d.name);
    for (const PlayCase& c : CASES) {
      SCOPED_TRACE(c.name);
      manual->Set(1000000);
      Synth synth(16, SynthOutput::Driven);
      std::vector<double> mixed;
      synth.Ring.Tap = &mixed;
      int liveCalls = 0;
      {
        auto hold = synth.Lock();
        c.start(synth, liveCalls);
      }
      audio_test::DrivenPlay play(synth, d.device);
      int64_t pulls = 0;
      int largest = 0;
      uint32_t shortPulls = 0;  // larger than any before and than the queue
      play.onPull = [&](uint32_t queuedBefore) {
        const int buffers = play.BuffersOf(pulls++);
        if (buffers > largest && queuedBefore < uint32_t(buffers) * 1024) ++shortPulls;
        largest = std::max(largest, buffers);
      };
      const size_t samples = std::max(c.samples, d.samples);
      ASSERT_TRUE(play.RunUntil([&] { return synth.Ring.ReadCount.load() >= samples; }));
      play.Close();
      const size_t played = synth.Ring.ReadCount.load();
      ASSERT_GE(mixed.size(), played);
      mixed.resize(played);
      EXPECT_EQ(synth.Underruns(), 0u);
      audio_test::ExpectPlayedAsRendered(play.Written(), mixed, synth.Underruns());
      Forget(synth);
      // Past the queue's bound the hold's floor is the bound, below what the device may take
      // at once: a pull may end a hold, the call late, the sound whole.
      if (largest * 1024 <= int(Synth::DEVICE_AHEAD_MAX)) {
        EXPECT_LE(synth.LateCalls(), shortPulls);
      }
      if (largest == 1) {
        EXPECT_EQ(synth.LateCalls(), 0u);
        EXPECT_EQ(synth.DeviceAhead(), Synth::WRITE_AHEAD);
      }
      int offlineCalls = 0;
      const std::vector<double> render = Offline(c, played, *manual, offlineCalls);
      if (samples == c.samples) {
        EXPECT_EQ(offlineCalls, c.calls);
      }
      EXPECT_GE(liveCalls, offlineCalls);
      if (synth.LateCalls() == 0)
        audio_test::ExpectPlayedAsRendered(play.Written(), render, synth.Underruns());
    }
  }
  for (auto& s : sound) s.reset();
}
