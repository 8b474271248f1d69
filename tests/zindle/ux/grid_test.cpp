// The cell grid base: sizes, spans and the maps they build, hover and selection by mouse and
// keys, enable flags, wheel scrolling, and what a render puts on the batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mouse.h"
#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/ux/grid.h"

namespace {

using marrow_test::UiStage;
using mojo::Color;
using mojo::EventType;
using zindle::UXBaseGrid;

// Records the hooks and callbacks.
struct Recorder : UXBaseGrid {
  Recorder(int x, int y) : UXBaseGrid(x, y) {
    Pressed = [this] { log += "P"; };
    Released = [this] { log += "R"; };
    Clicked = [this] { log += "C"; };
  }
  struct Cell {
    int x, w, column, row, cell;
  };
  std::vector<Cell> cells;
  std::string log;
  int downs = 0, posts = 0;
  void OnRenderCell(mojo::Canvas&, int x, int, int w, int, int column, int row, int, int, int cell) override {
    cells.push_back({x, w, column, row, cell});
  }
  void OnRenderCellDown(mojo::Canvas&, int, int, int, int, int, int, int, int, int) override { ++downs; }
  void OnRenderPost(mojo::Canvas&) override { ++posts; }
  void OnNewSelect() override { log += "N"; }
};

// A 4 x 2 grid whose inner rectangle is 80 x 40 at (2, 2): 20-px cells.
struct GridTest : UiStage, ::testing::Test {
  std::shared_ptr<Recorder> g = Put(std::make_shared<Recorder>(4, 2), 0, 0, 84, 44);
  // The centre of a cell, in page coordinates.
  void MoveTo(int col, int row) { Move(*g, 12 + 20 * col, 12 + 20 * row); }
  void ClickCell(int col, int row) {
    MoveTo(col, row);
    Press(*g, 12 + 20 * col, 12 + 20 * row);
    Release(*g, 12 + 20 * col, 12 + 20 * row);
  }
  void Render() {
    canvas.DiscardBatch();
    g->cells.clear();
    g->OnRender(canvas);
  }
};

TEST(GridSize, ClampsAndDefaults) {
  UXBaseGrid g(0, 40);
  EXPECT_EQ(g.gridX, 1);
  EXPECT_EQ(g.gridY, 32);
  EXPECT_EQ(g.Cells, 32);
  g.GridX(33);
  EXPECT_EQ(g.gridX, 32);
  UXBaseGrid d;
  EXPECT_EQ(d.Cells, -1);
  EXPECT_EQ(d.gridX, 4);
  EXPECT_EQ(d.CellWidth, 0.0);
  EXPECT_EQ(d.designText, "Grid");
  EXPECT_EQ(d.DesignColor(), Color::UILime);
  EXPECT_EQ(d.SelectColor(), Color::UIBlue);  // the button look
  EXPECT_EQ(d.CellCount(), 16);
  // No cell size yet: the designer overlay draws its label and frames but no cell lines.
  mojo::Canvas canvas(100, 100);
  d.RenderGrid(canvas);
  EXPECT_EQ(marrow_test::Primitives(canvas, 2), 3 * 4);  // control, border and frame outlines
}

TEST(GridSpans, MapsFromTheSpanString) {
  UXBaseGrid g(4, 2);
  g.SetSpans("2");
  const std::vector<int> p2l(g.PhysicalToLogical.begin(), g.PhysicalToLogical.begin() + 8);
  EXPECT_EQ(p2l, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g.LogicalToPhysical[1], 2);
  EXPECT_EQ(g.PhysicalStart[1], 0);
  EXPECT_EQ(g.PhysicalSpan[1], 2);
  g.SetSpans("x9");  // a letter is a plain cell, the nine joins nine columns
  EXPECT_EQ(g.LogicalSpan[0], 1);
  EXPECT_EQ(g.LogicalSpan[1], 9);
  EXPECT_EQ(g.PhysicalToLogical[9], 1);
  EXPECT_EQ(g.PhysicalToLogical[10], 2);
  g.SetEnabled(2, 1, false);
  EXPECT_FALSE(g.GetEnabled(6));
  EXPECT_FALSE(g.GetEnabled(5000));
  g.SetSpans("");
  EXPECT_TRUE(g.GetEnabled(2, 1));
}

TEST(GridSelection, ValueAndSelectedXY) {
  UXBaseGrid g(4, 4);
  g.Value(6);
  EXPECT_EQ(g.SelectedCellX, 2);
  EXPECT_EQ(g.SelectedCellY, 1);
  g.Value(5000);  // outside the maps: ignored, so Value() still reads inside them
  g.Value(-1);
  EXPECT_EQ(g.Value(), 6);
  g.SetSelectedXY(9, 9);
  EXPECT_EQ(g.SelectedCellX, 3);
  EXPECT_EQ(g.SelectedCellY, 3);
  EXPECT_EQ(g.Value(), 6);
}

TEST_F(GridTest, SpansDrawHitAndHighlight) {
  g->SetSpans("2");
  Render();
  ASSERT_EQ(g->cells.size(), 7u);  // row 0: three cells, row 1: four
  EXPECT_EQ(g->cells[0].w, 40);
  EXPECT_EQ(g->cells[1].x, 42);
  EXPECT_EQ(g->cells[1].column, 2);
  EXPECT_EQ(g->cells[1].cell, 2);
  EXPECT_EQ(g->cells[3].row, 1);
  ClickCell(1, 0);
  EXPECT_EQ(g->Value(), 0);
  ClickCell(0, 1);
  EXPECT_EQ(g->Value(), 3);
  // The hover over column 1 of row 0 lights the whole joined cell, columns 0-1.
  MoveTo(1, 0);
  mojo::Mouse.Reset();
  Render();
  const auto& v = canvas.Vertices();
  ASSERT_GE(v.size(), 4u);
  const size_t h = v.size() - 4;
  EXPECT_FLOAT_EQ(v[h].x, 1);
  EXPECT_FLOAT_EQ(v[h + 1].x, 43);
  EXPECT_EQ(v[h].color, marrow_test::PackedColor(Color::UIBlue, 0.5f));
  EXPECT_EQ(g->posts, 1);
}

TEST_F(GridTest, PressReleaseAndDisabledCells) {
  MoveTo(0, 0);
  Press(*g, 12, 12);
  EXPECT_EQ(g->log, "NP");
  EXPECT_TRUE(g->MouseHeld);
  MoveTo(2, 1);
  Release(*g, 52, 32);
  EXPECT_EQ(g->log, "NPCR");  // A by the press, B by the release
  EXPECT_EQ(g->SelectedCell, 6);
  EXPECT_FALSE(g->selected) << "grids leave Selected alone";

  g->log.clear();
  g->SetEnabled(1, 0, false);
  MoveTo(1, 0);
  EXPECT_EQ(g->HoverCellX, -1);
  Press(*g, 32, 12);
  Release(*g, 32, 12);
  EXPECT_EQ(g->log, "");
  EXPECT_FALSE(g->MouseHeld);
  // Return over a disabled cell reached by the arrows selects nothing either.
  g->HoverCellX = 0, g->HoverCellY = 0;
  Key(*g, EventType::KeyDown, mojo::Key::Right);
  EXPECT_EQ(g->HoverCellX, 1);
  g->log.clear();
  Key(*g, EventType::KeyDown, mojo::Key::Enter);
  Key(*g, EventType::KeyUp, mojo::Key::Enter);
  EXPECT_EQ(g->log, "");
  EXPECT_EQ(g->SelectedCell, 6);
}

TEST_F(GridTest, ArrowsAndReturn) {
  // Never hovered, but focused: it shows cell (0, 0) hovered, and the keys go on from
  // there, drawn or not.
  Focus(*g);
  Key(*g, EventType::KeyDown, mojo::Key::Right);
  EXPECT_EQ(g->HoverCellX, 1);
  EXPECT_EQ(g->HoverCellY, 0);
  Key(*g, EventType::KeyDown, mojo::Key::Down);
  Key(*g, EventType::KeyDown, mojo::Key::Down);
  EXPECT_EQ(g->HoverCellY, 1);  // two rows
  EXPECT_EQ(g->log, "CCC");
  g->log.clear();
  Key(*g, EventType::KeyDown, mojo::Key::Enter);
  EXPECT_TRUE(g->KeyPressed);
  Key(*g, EventType::KeyUp, mojo::Key::Enter);
  EXPECT_EQ(g->log, "NPC");
  EXPECT_EQ(g->SelectedCell, 5);
  EXPECT_FALSE(g->KeyPressed);
  Key(*g, EventType::KeyUp, mojo::Key::Enter);  // no down first: nothing
  EXPECT_EQ(g->log, "NPC");
}

TEST_F(GridTest, WheelScrollsWithinTheCount) {
  g->SetGridXY(4, 4);  // 80 x 40 inner: 20 x 10 cells
  g->CellCount(16);
  EXPECT_EQ(g->cellCount, -1);
  g->CellCount(100);
  auto wheel = [this](int y) { Mouse(*g, EventType::MouseWheel, 10, 10, 0, mojo::Vec2i(0, y)); };
  wheel(-3);
  EXPECT_FLOAT_EQ(g->ScrollCells, 3);
  Render();
  EXPECT_FLOAT_EQ(g->ScrollY, -7.5f);  // three quarters of a 10-px row
  wheel(3);
  wheel(3);
  EXPECT_FLOAT_EQ(g->ScrollCells, 0);
  for (int i = 0; i < 40; ++i) wheel(-3);
  EXPECT_FLOAT_EQ(g->ScrollCells, 84);
  g->CellCount(2000);  // more than the maps hold: clamped
  EXPECT_EQ(g->cellCount, 1024);
  for (int i = 0; i < 400; ++i) wheel(-3);
  Render();
  // The hover row reaches the last cell of the maps, no further.
  Move(*g, 80, 40);
  EXPECT_EQ(g->HoverCellY * 4 + g->HoverCellX, 1023);
}

TEST_F(GridTest, DrawSwitches) {
  MoveTo(1, 1);
  Press(*g, 32, 32);
  Move(*g, 32, 32);
  Render();
  EXPECT_EQ(g->downs, 1);
  EXPECT_EQ(marrow_test::Primitives(canvas, 2), 16 + 8);  // two per cell, the selection's double outline
  g->DrawOver(false);
  g->DrawSelected(false);
  Render();
  EXPECT_EQ(g->downs, 1);
  // Only the background and the cells remain: no lines, frame or highlight.
  EXPECT_EQ(canvas.Vertices().size(), 4u);
  EXPECT_EQ(g->posts, 2);
}

}  // namespace
