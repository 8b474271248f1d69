// Number, text and size grids: what each cell shows.
#include <gtest/gtest.h>

#include "cell_support.h"
#include "support/ui_stage.h"
#include "zindle/ux/numbergrid.h"
#include "zindle/ux/selectgrid.h"
#include "zindle/ux/textgrid.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::UiStage;
using mojo::Color;
using ux_test::CountFills;
using ux_test::TextRecorder;

struct CellKindsTest : UiStage, ::testing::Test {
  template <typename G>
  void Render(G& g) {
    // Without this, a second render in the same test would add its fills to those of the first.
    canvas.DiscardBatch();
    g.OnRender(canvas);
  }
};

TEST_F(CellKindsTest, NumberGridsCountFromTheirStart) {
  using Grid = TextRecorder<zindle::UXNumberGrid>;
  struct Case {
    std::shared_ptr<Grid> grid;
    int start;  // GridStart set afterwards, or -1
    std::string first, last;
  };
  // The last number is the start plus 15 for 16 cells: a default start of 1 ends at 16. In the
  // third case the later GridStart replaces the start given to the constructor.
  const Case cases[] = {
      {std::make_shared<Grid>(4, 4), -1, "1", "16"},
      {std::make_shared<Grid>(4, 4, 0), -1, "0", "15"},
      {std::make_shared<Grid>(4, 4, 0), 100, "100", "115"},
  };
  for (const Case& c : cases) {
    Put(c.grid, 0, 0, 84, 84);
    if (c.start >= 0) c.grid->GridStart(c.start);
    Render(*c.grid);
    ASSERT_EQ(c.grid->texts.size(), 16u);
    EXPECT_EQ(c.grid->texts.front().text, c.first);
    EXPECT_EQ(c.grid->texts.back().text, c.last);
  }
}

TEST_F(CellKindsTest, TextGridShowsItsTextsAndTintsTheSelectedCell) {
  using Grid = TextRecorder<zindle::UXTextGrid>;
  auto g = Put(std::make_shared<Grid>(3, 3), 0, 0, 64, 64);  // 20-px cells
  g->SetText(4, "t");
  // Indices 30 and -1 lie outside the nine cells; neither text may turn up in the drawing.
  g->SetText(30, "x");
  g->SetText(-1, "x");
  g->Value(4);
  Render(*g);
  // Cells without a text still record an empty string, so the index in this list equals the cell
  // number.
  ASSERT_EQ(g->texts.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(g->texts[i].text, i == 4 ? "t" : "");
  // Cell 4 is column 1, row 1, so its corner is 2 + 20 = 22 on both axes.
  EXPECT_EQ(g->texts[4].x, 22);
  EXPECT_EQ(g->texts[4].y, 22);
  const auto fills = marrow_test::Fills(canvas);
  int tints = 0;
  for (const auto& f : fills)
    if (f.color == PackedColor(Color::UIBlue, 0.4f)) {
      ++tints;
      EXPECT_FLOAT_EQ(f.x, 22);
      EXPECT_FLOAT_EQ(f.y, 22);
    }
  EXPECT_EQ(tints, 1);
}

TEST_F(CellKindsTest, SizePickerMarksAndTintsUpAndLeft) {
  auto g = Put(std::make_shared<zindle::UXSelectGrid>(5, 5), 0, 0, 104, 104);
  // The selected values are counts starting at 1, not cell indices: 3 and 2 mark a block three
  // wide and two high.
  g->SelectedX(3);
  g->SelectedY(2);
  EXPECT_EQ(g->SelectedX(), 3);
  EXPECT_EQ(g->SelectedY(), 2);
  Render(*g);
  // Columns 0-2 of rows 0-1: a faint fill and a frame of four bars each.
  EXPECT_EQ(CountFills(canvas, PackedColor(Color::UIBlue, 0.15f)), 6);
  EXPECT_EQ(CountFills(canvas, PackedColor(Color::UIBlue, 0.8f)), 6 * 4);

  Move(*g, 2 + 20 + 10, 2 + 80 + 10);  // column 1, row 4
  Render(*g);
  // Hovering column 1, row 4 tints columns 0-1 of rows 0-4, ten cells, including the one under the
  // pointer.
  EXPECT_EQ(CountFills(canvas, PackedColor(Color::UIBlue, 0.4f)), 2 * 5);

  // A press moves the corner of the marked block.
  Press(*g, 32, 92);
  Release(*g, 32, 92);
  // The pressed cell's zero-based column 1 and row 4 become 2 and 5.
  EXPECT_EQ(g->SelectedX(), 2);
  EXPECT_EQ(g->SelectedY(), 5);
}

}  // namespace
