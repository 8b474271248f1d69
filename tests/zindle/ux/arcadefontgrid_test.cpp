// The glyph grid: blocks picked by a press and a release in any direction, their outlines,
// the glyph numbering, and releases the base does not pass on.
#include <gtest/gtest.h>

#include "cell_support.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/ux/arcadefontgrid.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::UiStage;
using mojo::Color;
using zindle::UXArcadeFontGrid;

struct GlyphGridTest : UiStage, ::testing::Test {
  std::shared_ptr<zindle::ArcadeFont> font = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  // 16 x 16 over 160 x 160: 10-px cells.
  std::shared_ptr<UXArcadeFontGrid> g = Put(std::make_shared<UXArcadeFontGrid>(font), 0, 0, 164, 164);
  int changes = 0;
  GlyphGridTest() {
    g->SelectionChanged = [this] { ++changes; };
  }

  static int X(int cell) { return 2 + 10 * (cell % 16) + 5; }
  static int Y(int cell) { return 2 + 10 * (cell / 16) + 5; }
  void PressOn(int cell) {
    Move(*g, X(cell), Y(cell));
    Press(*g, X(cell), Y(cell));
  }
  void ReleaseOn(int cell) {
    Move(*g, X(cell), Y(cell));
    Release(*g, X(cell), Y(cell));
  }
  void Render() {
    canvas.DiscardBatch();
    g->OnRender(canvas);
  }
};

TEST_F(GlyphGridTest, DragsPickTheRectangleBetweenTwoCells) {
  struct Case {
    int press, release, first, last, width, height;
  };
  const Case cases[] = {
      {17, 52, 17, 52, 4, 3},                      // down-right
      {52, 17, 17, 52, 4, 3},                      // up-left: the ends exchanged
      {20, 49, 17, 52, 4, 3},                      // down-left: columns 4 and 1
      {49, 20, 17, 52, 4, 3},                      // up-right
      {33, 4, 1, 36, 4, 3},   {7, 7, 7, 7, 1, 1},  // a click
  };
  for (const Case& c : cases) {
    changes = 0;
    PressOn(c.press);
    ReleaseOn(c.release);
    EXPECT_EQ(g->FirstChar, c.first) << c.press << " -> " << c.release;
    EXPECT_EQ(g->LastChar, c.last);
    EXPECT_EQ(g->CharWidth, c.width);
    EXPECT_EQ(g->CharHeight, c.height);
    EXPECT_EQ(changes, 2);
    // The selection frame on the block's first cell; Value() is the release cell.
    EXPECT_EQ(g->SelectedCellY * 16 + g->SelectedCellX, c.first);
    EXPECT_EQ(g->Value(), c.release);
  }
}

TEST_F(GlyphGridTest, EveryBlockCellIsOutlined) {
  PressOn(17);
  ReleaseOn(52);
  Move(*g, 500, 500);
  Render();
  // Twelve double outlines, and the base's selection frame on the first cell.
  EXPECT_EQ(ux_test::CountLines(canvas, PackedColor(Color::UIBlue)), 12 * 8 + 8);
}

TEST_F(GlyphGridTest, APressAloneIsOneCell) {
  PressOn(17);
  ReleaseOn(52);
  PressOn(40);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(g->FirstChar, 40);
  EXPECT_EQ(g->CharWidth, 1);
  EXPECT_EQ(g->CharHeight, 1);
  EXPECT_EQ(g->BlockRight, 8);
  EXPECT_EQ(g->BlockBottom, 2);
  // A release over a disabled cell does not reach the grid: still 1 x 1 on 40.
  g->SetEnabled(60, false);
  Move(*g, X(60), Y(60));
  Release(*g, X(60), Y(60));
  EXPECT_EQ(g->FirstChar, 40);
  EXPECT_EQ(g->CharWidth, 1);
  EXPECT_EQ(changes, 3);
}

TEST_F(GlyphGridTest, GridStartShiftsTheGlyphs) {
  g->GridStart(32);
  g->DrawOver(false);
  Render();
  const auto glyphs = marrow_test::Fills(canvas, true);
  ASSERT_EQ(glyphs.size(), 256u - 32u);  // glyphs past 255 are not drawn
  const auto quads = marrow_test::Quads(canvas);
  for (const auto& q : quads)
    if (q.textured) {
      EXPECT_NEAR(q.t[0], 2.0f / 16, 1e-2f);  // glyph 32: row 2 of the sheet
      break;
    }
  EXPECT_FALSE(canvas.TextureFilteringEnabled());
  g->SetArcadeFont(font);
  EXPECT_EQ(g->gridStart, 0);
  EXPECT_EQ(g->SelectedCell, 0);
}

}  // namespace
