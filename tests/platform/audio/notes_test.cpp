// The note-pitch table.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/notes.h"

TEST(Notes, PitchOfNotesAndOctaveSemitonePairs) {
  mojo::CreateNotes();
  ASSERT_TRUE(mojo::NotesHaveBeenSet());
  struct Case {
    int note;
    float ratio;
  } notes[] = {
      {53, 1.0f},
      {65, 2.0f},
      {0, 10.3f / 220.0f},
      {-5, 10.3f / 220.0f},
      {131, 19912.0f / 220.0f},
      {140, 19912.0f / 220.0f},
      {64, 415.3f / 220.0f},
      {71, 622.3f / 220.0f},
      {108, 5274.0f / 220.0f},
  };
  for (const Case& c : notes) EXPECT_FLOAT_EQ(mojo::GetPitch(c.note), c.ratio) << c.note;

  struct Pair {
    int octave, semitone, note;
  } pairs[] = {
      {12, 3, 9 * 12 + 3},  // the octave is clamped to 9, not 10
      {2, 15, 15},          // an absolute note: the octave is ignored
      {4, -1, 48},          // a negative semitone counts as 0
      {-3, 5, 5},          {10, 0, 108},
  };
  for (const Pair& p : pairs)
    EXPECT_EQ(mojo::GetPitch(p.octave, p.semitone), mojo::GetPitch(p.note)) << p.octave;
  // Every stored frequency is within 0.04 % of equal temperament.
  for (int n = 0; n < 132; ++n)
    EXPECT_NEAR(mojo::PureNotes[n] / (440.0 * std::pow(2.0, (n - 65) / 12.0)), 1.0, 0.0004) << n;
}
