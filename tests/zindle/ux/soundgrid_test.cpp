#include "zindle/ux/soundgrid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas.h"
#include "platform/colors.h"
#include "support/batch.h"
#include "support/printed.h"
#include "support/ui_stage.h"

using Tonequirk::UXSoundGrid;

TEST(SoundGrid, EditsTheSelectedSlotOnly) {
  UXSoundGrid grid(10, 10);
  grid.Value(12);
  grid.Add(4, 2, 0, 0, 0, 0, 0);
  grid.SetPortamento(5);
  EXPECT_TRUE(grid.Bank.Used[12]);
  EXPECT_EQ(grid.Bank.Portamento[12], 5);
  std::string printed = marrow_test::Printed([&] { grid.SetPath("/a/b.wav", false, true); });
  EXPECT_EQ(printed.find("soundgrid SetPath /a/b.wav"), 0u);
  grid.Bin();
  EXPECT_FALSE(grid.Bank.Used[12]);
  EXPECT_EQ(grid.Bank.Kind[12], 2);  // only hidden

  grid.Value(60);  // past the bank: edits nothing
  grid.Add(1, 1, 0, 0, 0, 0, 0);
  grid.SetPortamento(9);
  for (bool used : grid.Bank.Used) EXPECT_FALSE(used);
}

TEST(SoundGrid, CellsShowSlots) {
  auto target = std::make_shared<mojo::Image>(200, 200, mojo::TextureFlags::Dynamic);
  UXSoundGrid grid(10, 5);
  grid.CellWidth = 40;
  grid.CellHeight = 30;
  auto fills = [&](int cell) {
    mojo::Canvas canvas(target);
    grid.OnRenderCell(canvas, 0, 0, 40, 30, 0, 0, 0, 0, cell);
    return std::make_pair(marrow_test::Fills(canvas), marrow_test::Fills(canvas, true).size());
  };
  auto [empty, emptyText] = fills(3);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].color, marrow_test::PackedColor(grid.EmptyColor));
  EXPECT_EQ(emptyText, 0u);

  grid.Value(3);
  grid.Add(4, 2, 0, 0, 0, 0, 0);
  auto [used, usedText] = fills(3);
  EXPECT_EQ(used[0].color, marrow_test::PackedColor(mojo::Color::PicoBlue));
  EXPECT_EQ(used.size(), 1u);  // no marker without portamento
  grid.SetPortamento(-1);
  EXPECT_EQ(fills(3).first.size(), 1u);
  grid.SetPortamento(127);
  EXPECT_EQ(fills(3).first.size(), 2u);
  grid.Bank.ColorCode[3] = 10;
  EXPECT_EQ(fills(3).first[0].color, marrow_test::PackedColor(mojo::Color::Grey));
  EXPECT_TRUE(fills(55).first.empty());
}

TEST(SoundGrid, IconByWaveKindOrOneForAll) {
  auto target = std::make_shared<mojo::Image>(200, 200, mojo::TextureFlags::Dynamic);
  auto strip = std::make_shared<mojo::Image>(96, 4, mojo::TextureFlags::Dynamic);  // 24 icons
  UXSoundGrid grid(10, 5, strip, 24, 7);
  grid.CellWidth = 40;
  grid.CellHeight = 30;
  grid.Value(0);
  // The icon drawn in cell 0: its number from the strip's texture span, and its rectangle.
  auto icon = [&](marrow_test::Quad* quad = nullptr) {
    mojo::Canvas canvas(target);
    grid.OnRenderCell(canvas, 10, 20, 40, 30, 0, 0, 0, 0, 0);
    for (const marrow_test::Quad& q : marrow_test::Quads(canvas))
      if (q.textured) {
        if (quad) *quad = q;
        return int(std::lround(q.s[0] / (strip->TexCoords().maxX / 24)));
      }
    return -1;
  };
  struct Case {
    int kind;
    bool flag2, useIcons;
    int icon;
  } cases[] = {
      {0, false, true, 0}, {4, true, true, 4},   {5, false, true, 20}, {5, true, true, 22},
      {9, true, true, 22}, {2, false, false, 7}, {5, true, false, 7},
  };
  for (const Case& c : cases) {
    grid.Add(0, int8_t(c.kind), 0, 0, 0, 0, 0);
    grid.Bank.PathFlag2[0] = c.flag2;
    grid.UseIcons(c.useIcons);
    EXPECT_EQ(icon(), c.icon) << "kind " << c.kind << " flag2 " << c.flag2 << " icons " << c.useIcons;
  }
  // Three pixels in from the left and above the top, six smaller than the cell, in LightGrey.
  marrow_test::Quad q{};
  icon(&q);
  EXPECT_FLOAT_EQ(q.x[0], 13);
  EXPECT_FLOAT_EQ(q.y[0], 17);
  EXPECT_FLOAT_EQ(q.x[2], 13 + 34);
  EXPECT_FLOAT_EQ(q.y[2], 17 + 24);
  EXPECT_EQ(q.color[0], marrow_test::PackedColor(mojo::Color::LightGrey));
  auto textured = [&] {
    mojo::Canvas canvas(target);
    grid.OnRenderCell(canvas, 10, 20, 40, 30, 0, 0, 0, 0, 0);
    return marrow_test::Fills(canvas, true).size();
  };
  const size_t withStrip = textured();
  grid.IconImage.reset();
  EXPECT_EQ(textured(), withStrip - 1) << "no strip, no icon: only the number";
}

namespace {

// A 4 x 2 grid whose inner rectangle is 80 x 40 at (2, 2): 20-px cells.
struct SpannedSoundGrid : marrow_test::UiStage, ::testing::Test {
  std::shared_ptr<UXSoundGrid> grid = Put(std::make_shared<UXSoundGrid>(4, 2), 0, 0, 84, 44);
  void ClickCell(int col, int row) {
    Move(*grid, 12 + 20 * col, 12 + 20 * row);
    Press(*grid, 12 + 20 * col, 12 + 20 * row);
    Release(*grid, 12 + 20 * col, 12 + 20 * row);
  }
};

}  // namespace

// With column spans a cell's logical index names another slot than the one it shows (that of
// its first physical cell): an edit fills the slot shown.
TEST_F(SpannedSoundGrid, AnEditFillsTheSlotItsCellShows) {
  grid->SetSpans("2");  // row 0: cells of slots 0 (two columns), 2 and 3; row 1: slots 4 to 7
  const struct { int col, row, slot; } cases[] = {{0, 1, 4}, {3, 1, 7}, {2, 0, 2}, {1, 0, 0}};
  for (const auto& c : cases) {
    grid->BinAll();
    ClickCell(c.col, c.row);
    grid->Add(4, 2, 0, 0, 0, 0, 0);
    grid->SetPortamento(3);
    for (int slot = 0; slot < Tonequirk::SoundBank::SLOTS; ++slot)
      EXPECT_EQ(grid->Bank.Used[size_t(slot)], slot == c.slot)
          << "column " << c.col << " row " << c.row << " slot " << slot;
    EXPECT_EQ(grid->Bank.Portamento[size_t(c.slot)], 3);
  }
  // Pressed, the wide cell is drawn again with its own slot, wherever in it the pointer is.
  grid->BinAll();
  ClickCell(0, 0);
  grid->Add(4, 2, 0, 0, 0, 0, 0);
  mojo::Canvas canvas(std::make_shared<mojo::Image>(100, 100, mojo::TextureFlags::Dynamic));
  grid->OnRenderCellDown(canvas, 0, 0, 42, 22, 0, 0, 0, 0, 1);
  const auto fills = marrow_test::Fills(canvas);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].color, marrow_test::PackedColor(mojo::Color::PicoBlue));
}
