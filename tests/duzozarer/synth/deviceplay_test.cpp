// What a real device path plays: SDL's disk driver writes every buffer the device's callback
// filled, so the bytes written, played live through the producer, are compared with the
// offline render converted to the device's samples, buffer for buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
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

}  // namespace

// Played live through the producer, the main thread running the queued callbacks at 60 Hz of
// the audio clock, what the device wrote is the offline render (the sound tool's loop, the
// callbacks run inside their steps) sample for sample, the silent buffers before the data and
// those of underruns aside.
TEST(DevicePlay, TheDiskDeviceWritesTheOfflineRender) {
  mojo::ScopedManualClock manual(1000000);  // held still live: the producer's frames time the song
  for (int i = 0; i < 4; ++i)
    sound[size_t(i)] = std::make_shared<SampleData>(audio_test::MakeSine(900, 330.0 * (i + 1), 9000));
  sound[4] = std::make_shared<SampleData>(audio_test::MakeSine(600, 1760, 6000));
  const std::string path = audio_test::ScratchDir() + "/written.raw";
  for (const PlayCase& c : CASES) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto owned = audio_test::DiskSynth(path, why);
    if (!owned) GTEST_SKIP() << why;
    Synth& synth = *owned;
    int liveCalls = 0;
    {
      auto hold = synth.Lock();
      c.start(synth, liveCalls);
    }
    ASSERT_TRUE(audio_test::PlayLive(synth, uint32_t(c.samples)));
    EXPECT_EQ(synth.LateCalls(), 0u);
    const size_t played = synth.Ring.ReadCount.load();
    const uint32_t underruns = synth.Underruns();
    Forget(synth);

    manual->Set(1000000);
    Synth offline(16, SynthOutput::None);
    int offlineCalls = 0;
    {
      auto hold = offline.Lock();
      c.start(offline, offlineCalls);
    }
    const std::vector<double> render = audio_test::RenderOffline(offline, played);
    Forget(offline);
    // The producer mixes on past what the device took, its calls with it.
    EXPECT_EQ(offlineCalls, c.calls);
    EXPECT_GE(liveCalls, offlineCalls);
    audio_test::ExpectPlayedAsRendered(marrow_test::ReadScratch(path), render, underruns);
  }
  for (auto& s : sound) s.reset();
}
