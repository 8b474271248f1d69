#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "duzozarer/synth/song.h"

using namespace audio;

namespace {
// Statuses of steps [from, to] as digits, for compact expectations.
std::string Steps(const Track& t, int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += static_cast<char>('0' + t.Status[i]);
  return s;
}
}  // namespace

TEST(Track, RecordingLaysOutNotesAndCutsOlderOnes) {
  Track t;
  t.RecordNote(10, 4, 2, 1.5, 64, 32, 4);
  EXPECT_EQ(Steps(t, 9, 14), "012230");
  EXPECT_EQ(t.Length[10], 4);
  EXPECT_EQ(t.Key[10], 50);
  EXPECT_FLOAT_EQ(t.VelocityLevel[10], 64 / 127.0f);
  EXPECT_FLOAT_EQ(t.PanLevel[10], 32 / 127.0f);

  // A note inside the older one shortens it; its tail is overwritten.
  t.RecordNote(12, 4, 0, 1.0, 64, 64, 2);
  EXPECT_EQ(t.Length[10], 2);
  EXPECT_EQ(Steps(t, 10, 14), "12130");

  // A long note at the end of the pattern has no end step.
  Track end;
  end.RecordNote(94, 3, 0, 1.0, 100, 64, 4);
  EXPECT_EQ(Steps(end, 93, 97), "01200");

  // Length 1 is a one-step note; length 0 changes nothing.
  Track one;
  one.RecordNote(5, 3, 0, 1.0, 100, 64, 1);
  one.RecordNote(7, 3, 0, 1.0, 100, 64, 0);
  EXPECT_EQ(Steps(one, 4, 8), "04000");
}

TEST(Track, RemovingNotes) {
  Track t;
  t.RecordNote(10, 4, 0, 1, 64, 64, 4);
  t.RecordNote(12, 4, 0, 1, 64, 64, 3);  // 10 ON, 11 PLAYING, 12 ON, 13 PLAYING, 14 OFF
  EXPECT_EQ(Steps(t, 10, 15), "121230");
  t.RemoveNote(12);
  EXPECT_EQ(Steps(t, 10, 15), "130000");
  t.RecordNote(20, 4, 0, 1, 64, 64, 1);
  t.RemoveNote(20);
  EXPECT_EQ(t.Status[20], NOTE_OFF);
  t.RemoveNote(11);  // an end step is not a note
  EXPECT_EQ(t.Status[11], NOTE_OFF);
  // A value no editor writes clears from there on without touching the step before.
  t.Status[30] = 9;
  t.Status[31] = NOTE_PLAYING;
  t.Status[29] = NOTE_PLAYING;
  t.RemoveNote(30);
  EXPECT_EQ(Steps(t, 29, 32), "2000");
}

TEST(Track, VelocityAndPanSettersUseTheirOwnScale) {
  Track t;
  t.SetNoteVel(3, 64);
  t.SetNotePan(3, 64);
  EXPECT_FLOAT_EQ(t.VelocityLevel[3], 63 / 127.0f);
  EXPECT_FLOAT_EQ(t.PanLevel[3], 63 / 127.0f);
  t.SetNotePitch(3, 2, 5, 0.5f);
  EXPECT_EQ(t.Key[3], 29);
}

TEST(Track, MoveNotesRotatesThePlayedSteps) {
  Track src;
  src.RecordNote(0, 4, 0, 1, 64, 64, 1);
  src.RecordNote(50, 4, 0, 1, 64, 64, 1);
  Track moved;
  moved.MoveNotes(50, src);
  EXPECT_EQ(moved.Status[0], NOTE_ONOFF);
  EXPECT_EQ(moved.Status[46], NOTE_ONOFF);  // step 0 comes back round after step 95
  EXPECT_EQ(moved.Status[96], NOTE_ONOFF);  // slots past 95 take the wrapped steps
}

TEST(SongModel, RecordingNeedsRecordMode) {
  SongModel m;
  m.RecordNote(3, 1, 0, 4, 0, 1, 100, 64, 2);
  EXPECT_FALSE(m.PatternExists(3));
  EXPECT_EQ(m.DownStep, -1);
  m.SongRecord(true);
  m.DownStep = 7;
  m.RecordNote(3, 1, 0, 4, -1, 1, 100, 64, 2);  // negative note: nothing, not even DownStep
  EXPECT_EQ(m.DownStep, 7);
  m.RecordNote(3, 1, 8, 4, 0, 1, 100, 64, 2);
  EXPECT_EQ(m.DownStep, 8);
  EXPECT_EQ(m.GetNoteStatus(3, 1, 8), NOTE_ON);
  EXPECT_EQ(m.GetNoteVelocity(3, 1, 8), 100);
  EXPECT_EQ(m.GetNoteLength(3, 1, 8), 2);
  // Getters of an empty step answer their neutral values; the status query makes the track.
  EXPECT_EQ(m.GetNotePan(3, 1, 20), -1);
  EXPECT_FLOAT_EQ(m.GetNotePitch(3, 1, 20), 1.0f);
  EXPECT_EQ(m.GetNoteStatus(3, 5, 0), NOTE_NULL);
  EXPECT_NE(m.GetTrack(3, 5), nullptr);
}

TEST(SongModel, FillNotesWritesEveryIntervalUpToStep96) {
  SongModel m;
  m.FillNotes(2, 0, 4, 0, 1.0, 0.5f, 0.5f, 24);
  const Track& t = *m.GetTrack(2, 0);
  for (int s : {0, 24, 48, 72}) EXPECT_EQ(t.Status[s], NOTE_ON) << s;
  EXPECT_EQ(t.Status[96], NOTE_ON);
  EXPECT_EQ(t.Velocity[0], 63);
  m.FillNotes(4, 0, 4, 0, 1.0, 0.5f, 0.5f, 0);
  EXPECT_TRUE(m.PatternExists(4));  // made even when nothing is written
}

TEST(SongModel, CopyPasteAndMutes) {
  SongModel m;
  m.FillNotes(1, 2, 4, 0, 1.0, 1.0f, 0.5f, 12);
  m.SetTrackMute(1, 2, 1);
  m.TrackCopy(1, 2);
  m.MakePattern(5);
  m.TrackPaste(5, 7);
  EXPECT_EQ(m.GetNoteStatus(5, 7, 12), NOTE_ON);
  EXPECT_EQ(m.GetTrackMute(5, 7), 0);  // slots move, the mute flag does not
  m.PatternCopy(1);
  m.PatternPaste(6);
  EXPECT_EQ(m.GetNoteStatus(6, 2, 24), NOTE_ON);
  EXPECT_EQ(m.GetTrack(6, 7), nullptr);
  m.SongTrackMute(2, 1);
  EXPECT_EQ(m.GetTrackMute(6, 2), 1);
  m.PatternClear(6);
  EXPECT_FALSE(m.PatternExists(6));
}

TEST(Section, EditingEntries) {
  Section s;
  for (int i = 0; i < 5; ++i) s.Overwrite(i, 10 + i, 1);
  EXPECT_EQ(s.Count, 4);
  s.Overwrite(2, 30, 127);
  EXPECT_EQ(s.Count, 2);
  EXPECT_EQ(s.EntryRepeat[2], 127);
  s.Overwrite(8, 1, 1);    // out of range: ignored
  s.Overwrite(1, 256, 1);  // ignored
  EXPECT_EQ(s.EntryPattern[1], 11);
  s.Insert(0, 40, 2);
  EXPECT_EQ(s.Count, 3);
  EXPECT_EQ(s.EntryPattern[0], 40);
  EXPECT_EQ(s.EntryPattern[1], 10);
  s.SetPosition(1);
  s.DeletePattern(2);
  EXPECT_EQ(s.Count, 1);
  EXPECT_EQ(s.EntryPattern[1], 30);
  s.SetPosition(99);
  EXPECT_EQ(s.Position, 2);
  s.DeletePattern(50);
  EXPECT_EQ(s.Count, -1);
}

// The largest counts: no overflow past the end of the list, and a delete stops once the
// section is empty rather than running n passes.
TEST(Section, HugeCountsStayInBounds) {
  constexpr int kHuge = std::numeric_limits<int>::max();
  Section s;
  for (int i = 0; i < 4; ++i) s.Overwrite(i, 10 + i, 1);
  s.SetPosition(2);
  s.ZeroPattern(kHuge);
  EXPECT_EQ(s.EntryPattern[1], 11);
  for (int k = 2; k < SECTION_ENTRIES; ++k) EXPECT_EQ(s.EntryPattern[k], 0) << k;
  s.SetPosition(1);
  s.DeletePattern(kHuge);
  EXPECT_EQ(s.Count, -1);
  EXPECT_EQ(s.EntryPattern[0], 10);
  EXPECT_EQ(s.EntryPattern[1], 0);

  SongModel m;
  m.SongPosition(0);
  m.BlockOverwrite(5, 1);
  m.BlockOverwrite(6, 1);
  m.SongPosition(1);
  m.ZeroBlocks(kHuge);
  EXPECT_EQ(m.GetBlockPattern(0), 5);
  EXPECT_EQ(m.GetBlockPattern(1), 0);
}

TEST(SongModel, Blocks) {
  SongModel m;
  m.SongPosition(0);
  EXPECT_EQ(m.SongPosition(), 1);
  m.BlockOverwrite(1003, 2);
  m.BlockOverwrite(7, 1);
  m.SongPosition(0);
  m.BlockInsert(9, 3);
  EXPECT_EQ(m.GetBlockPattern(0), 9);
  EXPECT_EQ(m.GetBlockPattern(1), 1003);
  EXPECT_EQ(m.GetBlockRepeat(2), 1);
  m.SongPosition(1);
  m.DeleteBlocks(5);  // one block whatever the count
  EXPECT_EQ(m.GetBlockPattern(1), 7);
  m.SongPosition(700);
  EXPECT_EQ(m.SongPos, 611);
  m.BlockOverwrite(4, 4);
  EXPECT_EQ(m.SongPos, 611);
  m.ZeroBlocks(10);  // stays inside the list
  EXPECT_EQ(m.GetBlockPattern(611), 0);
}
