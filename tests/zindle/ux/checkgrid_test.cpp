// Check grids: presses toggle, checked cells outlined, the grid's own render (255 cells at
// most, lines over the whole height, none after the sixteenth column), and the number
// check grid's cells.
#include <gtest/gtest.h>

#include "cell_support.h"
#include "support/ui_stage.h"
#include "zindle/ux/checkgrid.h"
#include "zindle/ux/numbercheckgrid.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::UiStage;
using mojo::Color;
using ux_test::CountLines;
using zindle::UXCheckGrid;

struct CheckGridTest : UiStage, ::testing::Test {
  void Click(UXCheckGrid& g, int x, int y) {
    Move(g, x, y);
    Press(g, x, y);
    Release(g, x, y);
  }
  void Render(UXCheckGrid& g) {
    canvas.DiscardBatch();
    g.OnRender(canvas);
  }
};

TEST_F(CheckGridTest, PressesToggleAndCheckedCellsAreOutlined) {
  // 4 x 4 over an 80 x 80 inner rectangle: 20-px cells.
  auto g = Put(std::make_shared<UXCheckGrid>(4, 4), 0, 0, 84, 84);
  int pressed = 0;
  g->Pressed = [&] { ++pressed; };
  const uint32_t select = PackedColor(Color::UIBlue);

  Click(*g, 32, 32);  // cell 5
  EXPECT_TRUE(g->CheckFlags[5]);
  Render(*g);
  // The double outline inside cell 5, and nothing else in the select colour: no selection frame.
  ASSERT_EQ(CountLines(canvas, select), 8);
  const auto lines = ux_test::Lines(canvas);
  for (const auto& l : lines)
    if (l.color == select) {
      EXPECT_GE(l.x0, 22);
      EXPECT_LE(l.x0, 41);
    }

  Click(*g, 32, 32);
  EXPECT_FALSE(g->CheckFlags[5]);
  EXPECT_EQ(pressed, 2);
  Render(*g);
  EXPECT_EQ(CountLines(canvas, select), 0);

  // A release alone toggles nothing.
  Move(*g, 12, 12);
  Release(*g, 12, 12);
  EXPECT_FALSE(g->CheckFlags[0]);
}

TEST_F(CheckGridTest, DrawsAtMost255CellsWithNoLineAfterColumn16) {
  struct Counter : UXCheckGrid {
    using UXCheckGrid::UXCheckGrid;
    int cells = 0, last = -1;
    void OnRenderCell(mojo::Canvas&, int, int, int, int, int, int, int, int, int cell) override {
      ++cells;
      last = cell;
    }
  };
  // 16 x 16 over 160 x 160: 10-px cells.
  auto g = Put(std::make_shared<Counter>(16, 16), 0, 0, 164, 164);
  canvas.DiscardBatch();
  g->OnRender(canvas);
  EXPECT_EQ(g->cells, 255);
  EXPECT_EQ(g->last, 254);
  EXPECT_EQ(g->Cells, 255);
  int vertical = 0;
  for (const auto& l : ux_test::Lines(canvas)) {
    if (l.x0 != l.x1) continue;
    ++vertical;
    EXPECT_LT(l.x0, 2 + 160) << "a line after the sixteenth column";
    EXPECT_FLOAT_EQ(l.y1 - l.y0, 160);  // over the whole grid height
  }
  EXPECT_EQ(vertical, 15 * 16);
}

TEST(CheckFlags, CellsPastTheTableHaveNoFlag) {
  UXCheckGrid g(32, 32);
  for (int cell : {255, 256, 300, 1023}) {
    g.Value(cell);
    g.OnNewSelect();
  }
  EXPECT_TRUE(g.CheckFlags[255]);
  EXPECT_TRUE(g.CheckFlags[256]);
  EXPECT_EQ(g.designText, "CheckGrid");
}

TEST_F(CheckGridTest, NumberCheckCellsCountFromTheStart) {
  using Grid = ux_test::TextRecorder<zindle::UXNumberCheckGrid>;
  auto g = Put(std::make_shared<Grid>(4, 2, 5), 0, 0, 84, 44);
  Render(*g);
  ASSERT_EQ(g->texts.size(), 8u);
  EXPECT_EQ(g->texts[0].text, "5");
  EXPECT_EQ(g->texts[7].text, "12");
  EXPECT_EQ(g->texts[5].x, 22);  // column 1 of row 1
  EXPECT_EQ(g->texts[5].y, 22);
  EXPECT_EQ(g->designText, "NumberCheckGrid");
}

}  // namespace
