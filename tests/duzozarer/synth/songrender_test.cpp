// The game's road end to end: a sound set and a song built here are saved to files, loaded
// into a fresh synthesizer, played as a section at 62 BPM on a manual clock and rendered
// offline; the notes start where the pattern puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/stream.h"
#include "render_support.h"

using namespace audio;
using namespace audio_test;

namespace {

constexpr int kFrames = 512;

// Frame of each rise out of silence (threshold on |left| + |right|, 20 ms of quiet before).
std::vector<long> LoudOnsets(const std::vector<double>& out) {
  std::vector<long> onsets;
  long quiet = 100000;
  for (size_t f = 0; f * 2 + 1 < out.size(); ++f) {
    double a = std::fabs(out[2 * f]) + std::fabs(out[2 * f + 1]);
    if (a > 0.01) {
      if (quiet > 882) onsets.push_back(long(f));
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

}  // namespace

TEST(SongRender, SavedSongAndSoundSetPlayTheirNotesOnTime) {
  const std::string dir = ScratchDir();
  const std::string inPath = dir + "/test_sounds.in", rsPath = dir + "/test_tune.rs";
  {
    mojo::ScopedManualClock clock;
    Synth maker(16, SynthOutput::None);
    sound[0] = std::make_shared<SampleData>(MakeSine(1200, 441, 12000));
    sound[1] = std::make_shared<SampleData>(MakeSine(1200, 882, 12000));
    sound[0]->Name = "low.wav";
    sound[1]->Name = "high.wav";
    maker.SetTorvoVolume(1, 100);
    maker.SongRecord(true);
    for (int step : {0, 24, 48, 72}) maker.RecordNote(0, 0, step, 4, 9, 1.0, 100, 64, 2);
    for (int step : {12, 60}) maker.RecordNote(1, 1, step, 4, 9, 1.0, 100, 64, 2);
    maker.SectionOverwrite(2, 0, 0, 1);
    maker.SectionOverwrite(2, 1, 1, 2);
    auto in = mojo::Stream::Open(inPath, "w");
    ASSERT_TRUE(in);
    maker.SaveIN(*in);
    in->Close();
    auto rs = mojo::Stream::Open(rsPath, "w");
    ASSERT_TRUE(rs);
    maker.SaveRS(*rs);
    rs->Close();
    for (auto& s : sound) s.reset();
  }

  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  ASSERT_TRUE(synth.LoadIN(inPath));
  ASSERT_TRUE(synth.LoadRS(rsPath));
  ASSERT_TRUE(sound[0] && sound[1]);
  EXPECT_EQ(sound[1]->Data->Length(), 1200);  // every frame came back
  EXPECT_EQ(_voiceName[0], "low     ");
  EXPECT_EQ(synth.GetTorvoVolume(1), 100);
  {
    // Saved again, the set is the file it came from, voice names included.
    auto file = mojo::Stream::Open(inPath, "r");
    ASSERT_TRUE(file);
    mojo::MemoryStream again;
    synth.SaveIN(again);
    EXPECT_EQ(again.Bytes(), file->ReadAll());
  }
  int sectionSteps = 0;
  synth.OnSectionStep = [&] { ++sectionSteps; };
  synth.SongBPM(62);
  synth.SetSectionPos(2);
  const int64_t start = mojo::Microsecs();
  synth.SectionPlay(true);

  // Each fragment: the sequencer catches up to the fragment's start, then the fragment mixes.
  std::vector<double> out;
  const int fragments = int(12.2 * 44100 / kFrames);
  for (int f = 0; f < fragments; ++f) {
    clock->Set(start + int64_t(f) * kFrames * 1000000 / 44100);
    for (int k = 0; k < 4; ++k) synth.UpdateSong();
    double* b = synth.FillAudioBuffer(kFrames);
    out.insert(out.end(), b, b + 2 * kFrames);
  }
  EXPECT_TRUE(WriteWav(dir + "/song_section.wav", out));

  // Steps of the section: pattern 0 (track 0) once, then pattern 1 (track 1) twice.
  const double first = 253340e-6, step = 40395e-6;
  std::vector<double> expected;
  for (int s : {0, 24, 48, 72}) expected.push_back(first + s * step);
  for (int pass = 1; pass <= 2; ++pass)
    for (int s : {12, 60}) expected.push_back(first + (96 * pass + s) * step);
  std::vector<long> onsets = LoudOnsets(out);
  ASSERT_EQ(onsets.size(), expected.size() + 1);  // and pattern 0 again after the wrap
  for (size_t i = 0; i < expected.size(); ++i) {
    // A step sounds from the first fragment at or after its time.
    long due = long(std::ceil(expected[i] * 44100 / kFrames)) * kFrames;
    EXPECT_NEAR(onsets[i], due, 2) << "note " << i;
  }
  EXPECT_EQ(sectionSteps, 2);
  for (auto& s : sound) s.reset();
}

TEST(SongRender, TheSynthesizersTimersStepTheSequencer) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  sound[4] = std::make_shared<SampleData>(MakeSine(4000, 441, 8000));
  synth.SongRecord(true);
  synth.RecordNote(9, 4, 2, 4, 0, 1.0, 100, 64, 3);
  synth.SectionOverwrite(0, 0, 9, 1);
  synth.SongBPM(62);
  synth.SetSectionPos(0);
  synth.SectionPlay(true);
  // Run the main thread's timers for half a second of clock, a millisecond at a time.
  bool started = false;
  for (int ms = 0; ms < 500 && !started; ++ms) {
    clock->AdvanceMillis(1);
    while (mojo::TimerQueue::Get().FireDue() > 0) {}
    started = synth.Voices[4]->playing;
    if (started) {
      // Step 2 falls at 253340 + 2 x 40395 us; the 200 Hz timer is at most 5 ms late.
      EXPECT_GE(mojo::Microsecs(), 253340 + 2 * 40395);
      EXPECT_LE(mojo::Microsecs(), 253340 + 2 * 40395 + 5000);
    }
  }
  EXPECT_TRUE(started);
  synth.SectionPlay(false);  // a stop fades over a few ms, then the voice is done
  double l[512] = {}, r[512] = {};
  synth.Voices[4]->Mix(l, r, Voice::FADE_FRAMES);
  EXPECT_FALSE(synth.Voices[4]->playing);
  for (auto& s : sound) s.reset();
}
