#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duzozarer/synth/sequencer.h"
#include "platform/clock.h"

using namespace audio;

namespace {

// A sequencer whose voices only write down what they are told.
class RecordingSequencer : public Sequencer {
 public:
  RecordingSequencer() {
    for (int i = 0; i < VOICE_COUNT; ++i) ref[i] = i;
  }
  int ref[VOICE_COUNT];
  bool slot[VOICE_COUNT] = {true, true, true, true};
  std::vector<std::string> log;
  std::vector<int64_t> startTimes;
  int lastKey[VOICE_COUNT] = {};

  // Advances the clock step by step and runs the handler as the 200 Hz timer would.
  void RunSteps(mojo::ManualClock& clock, int steps) {
    for (int s = 0; s < steps; ++s) {
      clock.Set(NextStepTime);
      UpdateSong();
    }
  }

 protected:
  bool HasVoice(int) override { return true; }
  int VoiceRef(int i) override { return ref[i]; }
  bool SlotHasSample(int s) override { return s >= 0 && s < VOICE_COUNT && slot[s]; }
  void VoiceStepNote(int i, int key, float, float, bool) override {
    lastKey[i] = key;
    log.push_back("note " + std::to_string(i) + " " + std::to_string(key));
  }
  void VoiceStart(int i, int s, int layer) override {
    startTimes.push_back(mojo::Microsecs());
    log.push_back("on " + std::to_string(i) + " " + std::to_string(s) + " " + std::to_string(layer));
  }
  void VoiceRelease(int i) override { log.push_back("off " + std::to_string(i)); }
  void VoiceStop(int i) override { log.push_back("stop " + std::to_string(i)); }
  void SequencerLog(const char*) override {}
};

int Count(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (const auto& l : log) n += l == line;
  return n;
}

}  // namespace

TEST(Sequencer, TempoAndStepLength) {
  RecordingSequencer s;
  EXPECT_EQ(s.StepLength(), 23120);
  s.SongBPM(62);
  EXPECT_EQ(s.Speed, 25334);
  EXPECT_EQ(s.SongBPM(), 62);
  EXPECT_EQ(s.SongSpeed(), 5066);
  EXPECT_EQ(s.StepLength(), 40395);
  s.SongBPM(0);  // no tempo: ignored
  EXPECT_EQ(s.Speed, 25334);
  s.PatternPlayhead(-1);
  EXPECT_EQ(s.PatternStep, 95);
  s.PatternPlayhead(100);
  EXPECT_EQ(s.PatternStep, 4);
}

TEST(Sequencer, StepsFallOnTheMicrosecondClockAt62Bpm) {
  mojo::ScopedManualClock clock(1000000);
  RecordingSequencer s;
  s.SongBPM(62);
  s.SongRecord(true);
  for (int step : {0, 24, 48, 72}) s.RecordNote(5, 0, step, 4, 0, 1.0, 100, 64, 2);
  s.SongPattern(5);
  s.PatternPlay(true);
  EXPECT_EQ(s.NextStepTime, 1000000 + 253340);
  // A late timer: nothing happens early, then one step per call catches up without drift.
  clock->Set(s.NextStepTime - 1);
  s.UpdateSong();
  EXPECT_TRUE(s.startTimes.empty());
  clock->Set(s.NextStepTime + 5 * 40395 + 300);
  for (int i = 0; i < 6; ++i) s.UpdateSong();
  EXPECT_EQ(s.PatternStep, 6);
  s.RunSteps(*clock, 96 + 90);
  ASSERT_EQ(s.startTimes.size(), 8u);
  EXPECT_EQ(s.startTimes[2] - s.startTimes[1], 24 * 40395);
  EXPECT_EQ(s.startTimes[5] - s.startTimes[1], 96 * 40395);  // the pattern loops in mode 0
}

TEST(Sequencer, SectionEntriesRepeatAndRaiseSectionStep) {
  mojo::ScopedManualClock clock;
  RecordingSequencer s;
  s.SongRecord(true);
  for (int p = 0; p < 3; ++p) s.RecordNote(10 + p, 0, 0, 4, p, 1.0, 100, 64, 1);
  s.SectionOverwrite(3, 0, 10, 2);
  s.SectionOverwrite(3, 1, 11, 1);
  s.SectionOverwrite(3, 2, 12, 3);
  std::vector<int> entryAtStep;
  s.OnSectionStep = [&] { entryAtStep.push_back(s.Sections[3].Position); };
  s.SetSectionPos(3);
  s.SectionPlay(true);
  s.RunSteps(*clock, 96 * 6 + 1);
  std::vector<int> keys;
  for (const auto& l : s.log)
    if (l.rfind("note 0 ", 0) == 0) keys.push_back(std::stoi(l.substr(7)));
  // entry 0 twice, entry 1 once, entry 2 three times, then entry 0 again
  EXPECT_EQ(keys, (std::vector<int>{48, 48, 49, 50, 50, 50, 48}));
  EXPECT_EQ(entryAtStep, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(s.CurrentSection, 3);
}

TEST(Sequencer, StartingOnAnEntryWithoutRepeatsEndsTheSong) {
  RecordingSequencer s;
  int ends = 0;
  s.OnSongEnd = [&] { ++ends; };
  s.SectionOverwrite(0, 0, 1, 0);
  s.SetSectionPos(0);
  s.SectionPlay(true);
  EXPECT_FALSE(s.Playing);
  EXPECT_EQ(ends, 1);
  // A song block without repeats neither plays nor calls back.
  int steps = 0;
  s.OnSectionStep = [&] { ++steps; };
  s.BlockRef[0] = 1;
  s.BlockRepeat[0] = 0;
  s.SongPlay(true);
  EXPECT_FALSE(s.Playing);
  EXPECT_EQ(steps + ends, 1);
}

TEST(Sequencer, SongBlocksPlaySectionsAndPatterns) {
  mojo::ScopedManualClock clock;
  RecordingSequencer s;
  s.SongRecord(true);
  s.RecordNote(1, 0, 0, 4, 1, 1.0, 100, 64, 1);
  s.RecordNote(2, 0, 0, 4, 2, 1.0, 100, 64, 1);
  s.RecordNote(7, 0, 0, 4, 7, 1.0, 100, 64, 1);
  s.SectionOverwrite(3, 0, 1, 1);
  s.SectionOverwrite(3, 1, 2, 1);
  s.SongPosition(0);
  s.BlockOverwrite(1003, 2);  // section 3, twice
  s.BlockOverwrite(7, 1);
  s.BlockOverwrite(7, 0);  // no repeats: the song has ended
  s.SongPosition(0);
  int sectionSteps = 0, ends = 0;
  s.OnSectionStep = [&] { ++sectionSteps; };
  s.OnSongEnd = [&] { ++ends; };
  s.SongPlay(true);
  EXPECT_EQ(sectionSteps, 1);  // raised when playback starts
  s.RunSteps(*clock, 96 * 5 + 1);
  std::vector<int> keys;
  for (const auto& l : s.log)
    if (l.rfind("note 0 ", 0) == 0) keys.push_back(std::stoi(l.substr(7)));
  EXPECT_EQ(keys, (std::vector<int>{49, 50, 49, 50, 55, 55}));
  EXPECT_EQ(sectionSteps, 1 + 4);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(s.Playing);
}

// A block the song file holds may name no pattern or section: the song plays nothing there.
TEST(Sequencer, ABlockNamingNothingPlaysNothing) {
  for (int ref : {-32768, -1, 256, 999, 1026, 32767}) {
    mojo::ScopedManualClock clock;
    RecordingSequencer s;
    s.SongRecord(true);
    for (int step = 0; step < 96; step += 8) s.RecordNote(0, 0, step, 4, 1, 1.0, 100, 64, 1);
    s.SongPosition(0);
    s.BlockOverwrite(ref, 2);
    s.SongPosition(0);
    s.SongPlay(true);
    s.RunSteps(*clock, 96 * 3);
    EXPECT_EQ(Count(s.log, "on 0 0 -1"), 0) << ref;
    EXPECT_EQ(s.SongPos, 0) << ref;
  }
}

TEST(Sequencer, MutedTrackSetsNotesAndStillReleases) {
  mojo::ScopedManualClock clock;
  RecordingSequencer s;
  s.SongRecord(true);
  s.RecordNote(0, 1, 0, 4, 0, 1.0, 100, 64, 4);   // steps 0..3 on track 1
  s.RecordNote(0, 1, 10, 4, 2, 1.0, 100, 64, 1);  // one-step note at 10
  s.SongTrackMute(1, 1);
  s.PatternPlay(true);
  s.RunSteps(*clock, 12);
  EXPECT_EQ(Count(s.log, "on 1 1 -1"), 0);
  EXPECT_EQ(Count(s.log, "note 1 48"), 1);
  EXPECT_EQ(Count(s.log, "note 1 50"), 1);
  EXPECT_EQ(Count(s.log, "off 1"), 2);  // the end step of the first note, the step after the second
}

TEST(Sequencer, NoNoteIsLeftSoundingAtThePatternEnd) {
  mojo::ScopedManualClock clock;
  RecordingSequencer s;
  s.SongRecord(true);
  s.RecordNote(0, 0, 95, 4, 0, 1.0, 100, 64, 1);  // one-step note on the last step
  s.RecordNote(0, 1, 94, 4, 0, 1.0, 100, 64, 4);  // runs past the end: no end step
  s.PatternPlayhead(90);
  s.PatternPlay(true);
  s.RunSteps(*clock, 6);
  EXPECT_EQ(Count(s.log, "on 0 0 -1"), 1);
  EXPECT_EQ(Count(s.log, "on 1 1 -1"), 1);
  EXPECT_EQ(Count(s.log, "off 0"), 0);
  s.RunSteps(*clock, 1);  // step 0 of the next pass
  EXPECT_EQ(Count(s.log, "off 0"), 1);
  EXPECT_EQ(Count(s.log, "off 1"), 1);
  // A pattern that goes missing holds the step but lets go of the held notes.
  s.RunSteps(*clock, 95);
  s.PatternClear(0);
  s.log.clear();
  s.RunSteps(*clock, 3);
  EXPECT_EQ(Count(s.log, "off 0"), 1);
  EXPECT_EQ(Count(s.log, "off 1"), 1);
  // Stopping silences every voice at once.
  s.PatternPlay(false);
  EXPECT_EQ(Count(s.log, "stop 15"), 1);
}

TEST(Sequencer, SampleSlotsDecideWhatStarts) {
  mojo::ScopedManualClock clock;
  RecordingSequencer s;
  s.SongRecord(true);
  for (int t : {0, 1, 2, 6}) s.RecordNote(0, t, 0, 4, 0, 1.0, 100, 64, 1);
  s.ref[1] = 3;   // layered: slot 3's sample with slot 1's
  s.ref[2] = 40;  // beyond the slots: plays its own sample
  s.ref[6] = 2;   // slot 6 empty: plays slot 2's sample alone
  s.PatternPlay(true);
  s.RunSteps(*clock, 1);
  EXPECT_EQ(Count(s.log, "on 0 0 -1"), 1);
  EXPECT_EQ(Count(s.log, "on 1 3 1"), 1);
  EXPECT_EQ(Count(s.log, "on 2 2 -1"), 1);
  EXPECT_EQ(Count(s.log, "on 6 2 -1"), 1);
}
