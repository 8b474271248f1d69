// The piano keyboard: octave count, the press map (white keys, black keys, the tolerance
// band, the E-F gap), the callbacks, and what it draws on the recorded batch.
#include "zindle/ux/piano.h"

#include <gtest/gtest.h>

#include <string>

#include "support/batch.h"
#include "support/ui_stage.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using mojo::Color;
using zindle::UXPiano;

struct Piano : ::testing::Test {
  marrow_test::UiStage p;
  std::string log;
  // 280 x 90 inside the default border of 2: octave width 70, key width 10, black keys 58 high.
  std::shared_ptr<UXPiano> Put(int innerWidth = 280, int octaves = 3) {
    auto piano = std::make_shared<UXPiano>(octaves);
    piano->NoteDown = [this] { log += "down "; };
    piano->NoteUp = [this] { log += "up "; };
    piano->NoteChanged = [this] { log += "changed "; };
    p.Put(piano, 0, 0, innerWidth + 4, 94);
    return piano;
  }
  // A press at (x, y) from the inner rectangle's top-left corner, then the release.
  int NoteAt(UXPiano& piano, int x, int y) {
    p.Press(*p.page, x + 2, y + 2);
    const int n = piano.note;
    p.Release(*p.page, x + 2, y + 2);
    return n;
  }
};

TEST_F(Piano, OctaveCountHasAFloorOfThree) {
  for (int asked : {0, 1, 2}) EXPECT_EQ(UXPiano(asked).Octaves, 3);
  EXPECT_EQ(UXPiano(4).Octaves, 4);
  UXPiano piano(3);
  EXPECT_EQ(piano.octave, 5);
  EXPECT_EQ(piano.note, -1);
  EXPECT_EQ(piano.KeyColor(), Color::UIBlue);
}

TEST_F(Piano, PressMapsToOctaveAndNote) {
  auto piano = Put();
  struct Case {
    int x, y, note;
  } cases[] = {
      {150, 80, 26},                // D of octave 2 below the black keys
      {150, 20, 25},                // C sharp of octave 2 inside them
      {5, 80, 0},                   // C of octave 0
      {16, 20, 1},                  // C sharp
      {22, 20, 3},                  // D sharp
      {18, 20, 2},                  // left of the tolerance band: the white D under the pointer
      {29, 20, 4},                  // the E-F gap gives E or F, never a black key
      {35, 20, 5},   {62, 20, 10},  // A sharp
      {69, 20, 11},                 // the B-C gap: B
      {275, 80, 47},                // B of octave 3
  };
  for (const auto& c : cases) EXPECT_EQ(NoteAt(*piano, c.x, c.y), c.note) << "at " << c.x << ", " << c.y;
  NoteAt(*piano, 150, 80);
  EXPECT_EQ(piano->octave, 2);
  EXPECT_EQ(piano->note, -1);  // the release cleared it, the octave stays
}

TEST_F(Piano, CallbacksOnPressReleaseAndLeave) {
  auto piano = Put();
  p.Press(*p.page, 152, 82);
  EXPECT_EQ(log, "down changed ");
  EXPECT_EQ(piano->note, 26);
  log.clear();
  p.Release(*p.page, 152, 82);
  EXPECT_EQ(log, "up changed ");
  p.Press(*p.page, 152, 82);
  log.clear();
  p.Move(*p.page, 350, 82);  // off the piano: a leave, no change callback
  EXPECT_EQ(log, "up ");
  EXPECT_EQ(piano->note, -1);
  p.Move(*p.page, 360, 90);  // held further out, then released there: the note is up already
  p.Move(*p.page, 152, 82);
  p.Move(*p.page, 370, 82);
  p.Release(*p.page, 370, 82);
  EXPECT_EQ(log, "up ");
  p.Move(*p.page, 152, 82);  // hovering with nothing down lets nothing go
  p.Move(*p.page, 350, 82);
  p.Press(*p.page, 152, 82);  // a new note goes up once more
  p.Release(*p.page, 152, 82);
  EXPECT_EQ(log, "up down changed up changed ");
  log.clear();
  piano->Note(30);  // setters fire nothing
  piano->Octave(1);
  EXPECT_EQ(log, "");
}

TEST_F(Piano, KeysUnderAPixelIgnorePresses) {
  for (int width : {20, 0}) {
    auto piano = Put(width);
    p.Press(*p.page, 3, 20);
    EXPECT_EQ(piano->note, -1) << width;
    EXPECT_EQ(log, "") << width;
    p.Release(*p.page, 3, 20);
    log.clear();
    p.page->RemoveControl(piano);
  }
}

TEST_F(Piano, DrawsKeyboardBandAndMarkedKey) {
  auto piano = Put();
  piano->Octave(2);
  piano->Note(25);  // C sharp of octave 2
  p.canvas.DiscardBatch();
  piano->OnRender(p.canvas);
  const auto fills = Fills(p.canvas);
  // Keyboard, band, then five black keys a block over four blocks.
  ASSERT_EQ(fills.size(), 2u + 4 * 5);
  EXPECT_EQ(fills[0].color, PackedColor(piano->WhiteKeyColor));
  EXPECT_FLOAT_EQ(fills[0].w, 280);
  EXPECT_EQ(fills[1].color, PackedColor(piano->OctaveColor));
  EXPECT_FLOAT_EQ(fills[1].x, 2 + 140);
  EXPECT_FLOAT_EQ(fills[1].w, 71);
  int marked = 0;
  for (size_t i = 2; i < fills.size(); ++i) {
    EXPECT_FLOAT_EQ(fills[i].h, 58);
    if (fills[i].color == PackedColor(Color::UIBlue)) {
      ++marked;
      EXPECT_FLOAT_EQ(fills[i].x, 2 + 140 + 10 - 2.5f);  // block 2, right of C
    }
  }
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(marrow_test::Primitives(p.canvas, 2), 4 * 7);  // the separators

  piano->Note(26);   // a white key: its own fill after the band, no black key marked
  piano->Octave(9);  // beyond the keyboard: the band still drawn
  p.canvas.DiscardBatch();
  piano->OnRender(p.canvas);
  const auto white = Fills(p.canvas);
  ASSERT_EQ(white.size(), 3u + 4 * 5);
  EXPECT_FLOAT_EQ(white[1].x, 2 + 630);
  EXPECT_EQ(white[2].color, PackedColor(Color::UIBlue));
  EXPECT_FLOAT_EQ(white[2].x, 2 + 140 + 10);
  EXPECT_FLOAT_EQ(white[2].w, 10);
  for (size_t i = 3; i < white.size(); ++i) EXPECT_EQ(white[i].color, PackedColor(Color::Black));
}

}  // namespace
