/*
 * Checks a colour grid from four sides: what it draws, what its editing calls do to the colour
 * table, what its palette files hold, and where the selection goes when a palette is loaded. The
 * drawing tests share a fixture that places one grid on a stage and reads the fills back from the
 * canvas batch. The editing tests need no stage and work on the table directly. The file tests
 * save, compare bytes and load into a second grid of another shape, then feed in hand-built files
 * that must be refused. The last test drives real clicks through the event queue before each load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "support/batch.h"
#include "support/bytes.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/colorgrid.h"

using marrow_test::LE32;
using marrow_test::LEF32;
using mojo::Color;
using zindle::UXColorGrid;

namespace {

std::string Scratch(const std::string& name) {
  return marrow_test::ScratchDir("colorgrid_test") + "/" + name;
}

// UiStage is a base and so is built before g, whose initialiser calls its Put. Each test gets a
// fixture, and with it a grid, of its own.
struct ColorGridDraw : marrow_test::UiStage, ::testing::Test {
  // 4 x 5 cells of 20 px inside a border of 2.
  std::shared_ptr<UXColorGrid> g = Put(std::make_shared<UXColorGrid>(4, 5), 0, 0, 84, 104);
  // The cell fills, in drawing order.
  std::vector<marrow_test::QuadRect> Cells() {
    // Without this, a second call in the same test would return the fills of the earlier render
    // first.
    canvas.DiscardBatch();
    g->OnRender(canvas);
    std::vector<marrow_test::QuadRect> out;
    // Size alone tells a cell from the other fills, so the grid's rectangle must keep giving cells
    // of exactly 20 x 20.
    for (const auto& f : marrow_test::Fills(canvas))
      if (f.w == 20 && f.h == 20) out.push_back(f);
    return out;
  }
};

}  // namespace

TEST_F(ColorGridDraw, ShowsTheDefaultSetInReadingOrder) {
  const Color first[] = {Color::PicoBlack, Color::PicoOrange, Color::PicoRed, Color::Red, Color::PicoBlue};
  const auto cells = Cells();
  // Stops the test here if cells are missing, since cells[19] is read below.
  ASSERT_GE(cells.size(), 20u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(cells[size_t(k)].color, marrow_test::PackedColor(first[k])) << k;
  EXPECT_EQ(cells[0].x, 2.0f);
  EXPECT_EQ(cells[4].x, 2.0f);  // the second row starts with colour 4
  EXPECT_EQ(cells[4].y, 22.0f);
  EXPECT_EQ(cells[19].color, marrow_test::PackedColor(Color::VicSea));

  // White in the table and black on the canvas show that the null look, not the stored colour,
  // decides how cell 0 is drawn.
  g->Colors[0] = Color::White;
  g->ZeroNull(true);
  canvas.DiscardBatch();
  g->OnRender(canvas);
  EXPECT_EQ(Cells()[0].color, marrow_test::PackedColor(Color::Black));
  // Cells() has just emptied the batch and rendered again, so the canvas holds one render and each
  // stroke of the cross is counted once, by its first corner.
  const auto lines = marrow_test::Corners(canvas, 2, 0);
  int red = 0;
  for (const auto& v : lines) red += v.color == marrow_test::PackedColor(Color::Red) ? 1 : 0;
  EXPECT_EQ(red, 2);  // the cross
}

// The steps share one grid and run in order: later ones rely on the colours earlier ones left.
TEST(ColorGrid, EditingOperations) {
  UXColorGrid g;
  const Color c(0.2f, 0.4f, 0.6f, 0.5f);
  g.PasteColor(7);  // nothing copied yet
  EXPECT_EQ(g.Colors[7], Color::PicoPurple);
  g.CopyColor(3);
  g.PasteColor(7);
  EXPECT_EQ(g.Colors[7], Color::Red);
  g.Colors[30] = Color::None;
  g.CopyColor(30);
  g.PasteColor(8);  // a copied (0, 0, 0, 0) is an empty clipboard
  EXPECT_EQ(g.Colors[8], Color::PicoMaroon);

  g.Colors[4] = Color(0, 0, 0, 1);
  g.Colors[10] = Color(1, 1, 1, 1);
  // The ends may come in either order: given as 10 and 4, the fade still rises from 4 to 10.
  // Colour 7 is 3 of 6 steps along, so its r is 0.5.
  g.FadeColor(10, 4);
  for (int k = 5; k <= 9; ++k) {
    EXPECT_NEAR(g.Colors[size_t(k)].r, (k - 4) / 6.0f, 1e-5f) << k;
    EXPECT_EQ(g.Colors[size_t(k)].a, 1.0f);
  }
  const Color before = g.Colors[5];
  // Neighbours have nothing between them and 300 is past the palette, so neither call may change
  // colour 5.
  g.FadeColor(4, 5);
  g.FadeColor(4, 300);
  EXPECT_EQ(g.Colors[5], before);

  // Marks the last palette colour so its move shows: the insertion at 0 pushes 0 to 1 and 255 to
  // 256, which needs a slot beyond the palette's 256.
  g.Colors[255] = Color::Yellow;
  const Color old0 = g.Colors[0];
  g.InsertColor(0, c);
  EXPECT_EQ(g.Colors[0], c);
  EXPECT_EQ(g.Colors[1], old0);
  EXPECT_EQ(g.Colors[256], Color::Yellow);  // out of the palette

  // Writing and reading treat a bad index differently. A write to 300 lands in colour 255 with
  // alpha raised from 0.5 to 1; a read gives PicoBlack, which is not colour 0, as that is c by
  // now.
  g.SetColor(300, c);
  EXPECT_EQ(g.Colors[255], Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(g.GetColor(300), Color::PicoBlack);
  EXPECT_EQ(g.GetColor(-1), Color::PicoBlack);

  g.SwapColor(0, 1);
  EXPECT_EQ(g.Colors[1], c);
  // Source first, then destination. The copy keeps c's alpha of 0.5, which MonoColor then sets to
  // 1.
  g.CpyColor(1, 2);
  EXPECT_EQ(g.Colors[2], c);
  g.MonoColor(2);
  EXPECT_NEAR(g.Colors[2].g, 0.4f, 1e-6f);
  EXPECT_EQ(g.Colors[2].a, 1.0f);

  int clicks = 0;
  g.Clicked = [&] { ++clicks; };
  g.Value(3);
  g.Col(c);
  EXPECT_EQ(g.Colors[3], c);  // alpha kept
  EXPECT_EQ(g.Col(), c);
  EXPECT_EQ(clicks, 1);

  // A 32 x 32 palette: the grid takes its shape but only the 256 colours there are.
  zindle::ColorPalette p;
  p.SetGridXY(32, 32);
  p.SetRGBA(255, Color::Red);
  UXColorGrid big(p);
  EXPECT_EQ(big.Cells, 1024);
  EXPECT_EQ(big.Colors[255], Color::Red);
  EXPECT_EQ(big.Colors[256], Color::None);
}

TEST(ColorGrid, PaletteIsSavedWholeOrNotAtAll) {
  UXColorGrid g(4, 5);
  g.Colors[19] = Color(0.25f, 0.5f, 0.75f, 0.5f);
  // The save is passed as a callback taking the path, so the helper decides where it runs.
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("colorgrid-faults"), "g.zt5palette",
                                    [&](const std::string& p) { return g.SavePalette(p); });
}

TEST(ColorGrid, PaletteFilesLoadBack) {
  UXColorGrid g(4, 5);
  // An alpha of 0.5 in the last colour shows that alpha is stored and that the last entry is
  // reached.
  g.Colors[19] = Color(0.25f, 0.5f, 0.75f, 0.5f);
  ASSERT_TRUE(g.SavePalette(Scratch("g.zt5palette")));
  const std::string bytes = marrow_test::ReadScratch(Scratch("g.zt5palette"));
  // 11 header bytes, three 4-byte numbers and 20 colours of four 4-byte floats: 11 + 12 + 320 =
  // 343.
  EXPECT_EQ(bytes.size(), 343u);
  // The literal has ten letters; a length of 11 takes in its terminating zero, which the file
  // holds too. Count, width and height follow.
  EXPECT_EQ(bytes.substr(0, 23), std::string("zt5palette", 11) + LE32(20) + LE32(4) + LE32(5));
  UXColorGrid back(2, 2);
  EXPECT_TRUE(back.LoadPalette(Scratch("g.zt5palette")));
  EXPECT_EQ(back.gridX, 4);
  EXPECT_EQ(back.gridY, 5);
  EXPECT_EQ(back.Colors[19], g.Colors[19]);

  // A full 16 x 16 grid writes 256 colours, which load back.
  UXColorGrid full(16, 16);
  full.Colors[255] = Color::Green;
  ASSERT_TRUE(full.SavePalette(Scratch("full.zt5palette")));
  UXColorGrid f2;
  EXPECT_TRUE(f2.LoadPalette(Scratch("full.zt5palette")));
  EXPECT_EQ(f2.Cells, 256);
  EXPECT_EQ(f2.Colors[255], Color::Green);

  // Every shape the grid takes loads back, here and into the toolkit's palette.
  const struct { int w, h; } shapes[] = {{17, 1}, {32, 2}, {8, 32}, {32, 32}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + " x " + std::to_string(shape.h));
    UXColorGrid out(shape.w, shape.h);
    // The file stops at 256 colours even when the shape has more cells: 17 x 1 gives 16, 32 x 32
    // gives min(1024, 256) - 1 = 255.
    const int last = std::min(shape.w * shape.h, 256) - 1;
    out.Colors[size_t(last)] = Color(0, 1, 0, 1);
    ASSERT_TRUE(out.SavePalette(Scratch("shape.zt5palette")));
    UXColorGrid in(4, 5);
    EXPECT_TRUE(in.LoadPalette(Scratch("shape.zt5palette")));
    EXPECT_EQ(in.gridX, shape.w);
    EXPECT_EQ(in.gridY, shape.h);
    EXPECT_EQ(in.Colors[size_t(last)], out.Colors[size_t(last)]);
    zindle::ColorPalette palette;
    EXPECT_TRUE(palette.LoadPalette(Scratch("shape.zt5palette")));
    EXPECT_EQ(palette.GridX(), shape.w);
    EXPECT_EQ(palette.GridY(), shape.h);
    EXPECT_EQ(palette.GetRGBA(last), Color(0, 1, 0, 1));
  }

  // A grid without a size writes no colours (count 0), and that loads too.
  UXColorGrid none;
  ASSERT_TRUE(none.SavePalette(Scratch("none.zt5palette")));
  EXPECT_EQ(marrow_test::ReadScratch(Scratch("none.zt5palette")).substr(11, 4), LE32(0));
  EXPECT_TRUE(UXColorGrid().LoadPalette(Scratch("none.zt5palette")));

  // Refused files leave the grid as it was.
  const std::string head = std::string("zt5palette", 11);
  const std::string colour = LEF32(1) + LEF32(0) + LEF32(0) + LEF32(1);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 33 and 257 are one past the largest side and count that load above. The cut files promise two
  // colours and carry one or none, or end right after the count.
  const Case cases[] = {
      {"width 33", head + LE32(1) + LE32(33) + LE32(1) + colour},
      {"height 33", head + LE32(1) + LE32(1) + LE32(33) + colour},
      {"count 257", head + LE32(257) + LE32(16) + LE32(16) + colour},
      {"cut after the header", head + LE32(2) + LE32(2) + LE32(1)},
      {"one colour short", head + LE32(2) + LE32(2) + LE32(1) + colour},
      {"cut inside the header", head + LE32(2)},
      {"another header", std::string("zt5palettx", 11) + LE32(1) + LE32(1) + LE32(1) + colour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UXColorGrid t(4, 5);
    EXPECT_FALSE(t.LoadPalette(marrow_test::WriteScratch("colorgrid_test", "bad.zt5palette", c.bytes)));
    EXPECT_EQ(t.gridX, 4);
    EXPECT_EQ(t.gridY, 5);
    // Loading the red colour that most of these files carry would show here.
    EXPECT_EQ(t.Colors[0], Color::PicoBlack);
  }
  EXPECT_FALSE(g.LoadPalette(Scratch("missing.zt5palette")));
}

// A cell picked by hand, then a palette of fewer colours loaded: a selection past them goes
// back to cell 0 (editing the selected colour edits a colour of the palette), one within
// them keeps its cell, placed on the new grid's width.
TEST(ColorGrid, LoadingFewerColoursDropsASelectionPastThem) {
  marrow_test::UiStage stage(400, 300);
  // 16 x 2 cells of 20 px inside a border of 2.
  auto g = stage.Put(std::make_shared<UXColorGrid>(16, 2), 0, 0, 324, 44);
  std::string twenty = std::string("zt5palette", 11) + LE32(20) + LE32(4) + LE32(5);
  for (int k = 0; k < 20; ++k) twenty += LEF32(k / 20.0f) + LEF32(0) + LEF32(0) + LEF32(1);
  // Ten colours in a 4 x 5 shape: cell 12 fits the grid but has no colour in the file, so the
  // selection has to be judged by the count, not by the number of cells.
  std::string ten = std::string("zt5palette", 11) + LE32(10) + LE32(4) + LE32(5);
  for (int k = 0; k < 10; ++k) ten += LEF32(0) + LEF32(k / 10.0f) + LEF32(0) + LEF32(1);
  const struct {
    const char* name;
    const std::string& file;
    int cell;  // picked: column cell % 16, row cell / 16
    // The selection expected after the load, with its column and row at width 4: cell 7 is 7 % 4 =
    // 3, 7 / 4 = 1.
    int after, x, y;
  } cases[] = {
      {"25 of 20 colours", twenty, 25, 0, 0, 0}, {"20 of 20 colours", twenty, 20, 0, 0, 0},
      {"7 of 20 colours", twenty, 7, 7, 3, 1},   {"12 of a 4 x 5 grid of 10 colours", ten, 12, 0, 0, 0},
      {"9 of 10 colours", ten, 9, 9, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the grid 4 x 5. At 16 x 2 the cells are 20 px again, and cell 25,
    // column 9 of row 1, is clicked at (192, 32).
    g->SetGridXY(16, 2);
    marrow_test::SdlQueue in(stage.window);
    in.Click(2 + (c.cell % 16) * 20 + 10, 2 + (c.cell / 16) * 20 + 10);
    in.Turn();
    // If the click missed, the load would be tested with the wrong selection, so the test ends
    // here.
    ASSERT_EQ(g->Value(), c.cell);
    ASSERT_TRUE(g->LoadPalette(marrow_test::WriteScratch("colorgrid_test", "fewer.zt5palette", c.file)));
    EXPECT_EQ(g->Value(), c.after);
    EXPECT_EQ(g->SelectedCellX, c.x);
    EXPECT_EQ(g->SelectedCellY, c.y);
    g->Col(Color::White);
    EXPECT_EQ(g->Colors[size_t(c.after)], Color::White);
  }
}
