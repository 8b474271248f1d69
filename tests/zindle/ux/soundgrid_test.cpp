#include "zindle/ux/soundgrid.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/colors.h"
#include "support/batch.h"
#include "support/printed.h"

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
