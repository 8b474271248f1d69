// Multi-kind grids: layout strings, the cell setters and their blends, the mixed-colour
// chain, dimmed disabled cells, tables never read past their 257 entries, and the check
// variant's outline.
#include <gtest/gtest.h>

#include "cell_support.h"
#include "support/ui_stage.h"
#include "zindle/ux/multicheckgrid.h"
#include "zindle/ux/multigrid.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::UiStage;
using mojo::Color;
using ux_test::CountFills;
using ux_test::CountLines;
using ux_test::ExpectColor;
using zindle::UXMultiGrid;

struct MultiGridTest : UiStage, ::testing::Test {
  // Drops whatever is still batched before drawing, so the fills and lines a test counts come from
  // this one render. Tests that render two grids in turn rely on it.
  void Render(UXMultiGrid& g) {
    canvas.DiscardBatch();
    g.OnRender(canvas);
  }
};

TEST_F(MultiGridTest, ContentsLettersInEitherCase) {
  using Grid = ux_test::TextRecorder<UXMultiGrid>;
  for (const char* contents : {"tinc", "TINC"}) {
    auto g = Put(std::make_shared<Grid>(4, 1, 10), 0, 0, 84, 24);
    // Cell 5 lies past the four letters. The stale 9 must come back as 5, which shows that
    // SetContents renumbers icons beyond the end of the string too.
    g->CellIcons[5] = 9;
    g->SetContents(contents);
    EXPECT_EQ(g->CellKinds[0], UXMultiGrid::GRID_TEXT);
    EXPECT_EQ(g->CellKinds[1], UXMultiGrid::GRID_IMAGE);
    EXPECT_EQ(g->CellKinds[2], UXMultiGrid::GRID_NUMBER);
    EXPECT_EQ(g->CellKinds[3], UXMultiGrid::GRID_COLOR);
    EXPECT_EQ(g->CellKinds[4], UXMultiGrid::GRID_NONE);
    EXPECT_EQ(g->CellIcons[1], 1);
    EXPECT_EQ(g->CellIcons[5], 5);
    g->SetGridText(0, "ab");
    Render(*g);
    // Only the text and number cells put out text; the image and colour cells add nothing, so
    // index 1 here is logical cell 2.
    ASSERT_EQ(g->texts.size(), 2u);
    EXPECT_EQ(g->texts[0].text, "ab");
    EXPECT_EQ(g->texts[1].text, "12");  // logical cell 2 plus the start
  }
}

TEST(MultiGridCells, SettersAndBlends) {
  UXMultiGrid g(4, 4);
  const Color red(1, 0, 0, 1);
  struct Case {
    std::function<void()> set;
    uint8_t kind;
    Color color;
  };
  // All cases write cell 0 of the same grid in order, so each setter must replace both kind and
  // colour left by the one before. Red and blue carry their value in alpha as well, while
  // SetGridColor forces alpha to 1. Saturation 0 gives the channel mean, (1 + 0 + 0) / 3. White
  // 0.5 is neutral; 0.25 gives 0.45, half of 0.9, and 1.0 lifts green and blue only to 0.9, so
  // neither end reaches plain black or white.
  const Case cases[] = {
      {[&] { g.SetGridRed(0, 0.5f); }, UXMultiGrid::GRID_COLORRED, {0.5f, 0, 0, 0.5f}},
      {[&] { g.SetGridBlue(0, 0.25f); }, UXMultiGrid::GRID_COLORBLUE, {0, 0, 0.25f, 0.25f}},
      {[&] {
         g.SetGridColor(0, {0.2f, 0.4f, 0.6f, 0.1f});
       },
       UXMultiGrid::GRID_COLOR,
       {0.2f, 0.4f, 0.6f, 1}},
      {[&] { g.SetGridSat(0, red, 0); }, UXMultiGrid::GRID_COLORSAT, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1}},
      {[&] { g.SetGridSat(0, red, 1); }, UXMultiGrid::GRID_COLORSAT, red},
      {[&] { g.SetGridWhite(0, red, 0.25f); }, UXMultiGrid::GRID_COLORSAT, {0.45f, 0, 0, 1}},
      {[&] { g.SetGridWhite(0, red, 0.5f); }, UXMultiGrid::GRID_COLORSAT, red},
      {[&] { g.SetGridWhite(0, red, 1.0f); }, UXMultiGrid::GRID_COLORSAT, {1, 0.9f, 0.9f, 1}},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(g.CellKinds[0], c.kind);
    ExpectColor(g.CellColors[0], c.color);
  }
  // Outside 0..255 every setter does nothing.
  g.SetGridText(256, "x");
  g.SetGridColorNone(-1);
  // A refused index must leave the shared RGBColor alone too, not just the cell tables.
  g.SetRGBColor(300, red);
  // The tables have 257 entries, so reading entry 256 is valid even though the setters stop at
  // 255.
  EXPECT_EQ(g.CellTexts[256], "");
  EXPECT_EQ(g.CellKinds[256], UXMultiGrid::GRID_NONE);
  ExpectColor(g.RGBColor, Color::Black);
}

// The steps build on each other: a base colour, then saturation, then white, with GetRGBColor
// giving the end of the chain. Saturation 0 yields the mean, (0.2 + 0.4 + 0.6) / 3 = 0.4. Unlike
// the cell blend, white reaches full white at 1 and full black at 0.
TEST(MultiGridCells, MixedColourChain) {
  UXMultiGrid g(4, 4);
  g.SetRGBColor(5, {0.2f, 0.4f, 0.6f, 0.3f});
  EXPECT_EQ(g.CellKinds[5], UXMultiGrid::GRID_COLORRGB);
  ExpectColor(g.GetRGBColor(), {0.2f, 0.4f, 0.6f, 1});
  g.SetRGBSat(0);
  ExpectColor(g.GetRGBColor(), {0.4f, 0.4f, 0.4f, 1});
  g.SetRGBWhite(1);
  ExpectColor(g.GetRGBColor(), {1, 1, 1, 1});
  g.SetRGBWhite(0);
  ExpectColor(g.GetRGBColor(), {0, 0, 0, 1});
  g.SetRGBWhite(0.5f);
  ExpectColor(g.GetRGBColor(), g.GetRGBColorWhite());
  // The base colour survives the saturation and white changes above, so moving those sliders loses
  // nothing.
  ExpectColor(g.GetRGBColorSat(), {0.2f, 0.4f, 0.6f, 1});
  // Setting one channel must show in all three getters, whatever saturation is in force.
  g.SetRGBRed(0.9f);
  EXPECT_FLOAT_EQ(g.GetRGBColor().r, 0.9f);
  EXPECT_FLOAT_EQ(g.GetRGBColorSat().r, 0.9f);
  EXPECT_FLOAT_EQ(g.GetRGBColorWhite().r, 0.9f);
}

TEST(MultiGridCells, SecondSheetCountsSquareIcons) {
  UXMultiGrid g;
  g.Icon2(std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic));
  // The count is width over height: 64 / 16 = 4.
  EXPECT_EQ(g.icon2Count, 4);
  g.Icon2(nullptr);
  EXPECT_EQ(g.icon2, nullptr);
  // Clearing the sheet keeps the old count, so a count above zero does not prove that a sheet is
  // set.
  EXPECT_EQ(g.icon2Count, 4);
  // A sheet without height must give 0 icons rather than divide by zero.
  g.Icon2(std::make_shared<mojo::Image>(0, 0, mojo::TextureFlags::Dynamic));
  EXPECT_EQ(g.icon2Count, 0);
}

TEST_F(MultiGridTest, PrimariesOverBlackAndTheNoColourCross) {
  auto g = Put(std::make_shared<UXMultiGrid>(2, 1), 0, 0, 44, 24);
  g->SetGridRed(0, 0.5f);
  g->SetGridColorNone(1);
  // Hover and selection drawing are switched off so that the fill list holds just the background
  // and the cells.
  g->DrawOver(false);
  g->DrawSelected(false);
  Render(*g);
  const auto fills = marrow_test::Fills(canvas);
  ASSERT_EQ(fills.size(), 4u);  // background; black and red; black
  EXPECT_EQ(fills[1].color, PackedColor(Color::Black));
  // The red is half transparent, so the black fill before it decides how it looks; the order of
  // the two matters.
  EXPECT_EQ(fills[2].color, PackedColor({0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(fills[3].color, PackedColor(Color::Black));
  EXPECT_EQ(CountLines(canvas, PackedColor(Color::Red)), 2);
}

TEST_F(MultiGridTest, DisabledCellsDimOnlyInThePlainGrid) {
  const Color c(0.2f, 0.6f, 0.4f, 1);
  auto plain = Put(std::make_shared<UXMultiGrid>(2, 1), 0, 0, 44, 24);
  auto check = Put(std::make_shared<zindle::UXMultiCheckGrid>(2, 1), 0, 30, 44, 24);
  // Both grids get identical calls through the base type, so the differing alpha below comes from
  // the check variant's own drawing.
  for (UXMultiGrid* g : {static_cast<UXMultiGrid*>(plain.get()), static_cast<UXMultiGrid*>(check.get())}) {
    g->SetGridColor(1, c);
    g->SetEnabled(1, false);
  }
  Render(*plain);
  EXPECT_EQ(CountFills(canvas, PackedColor(c, 0.4f)), 1);
  Render(*check);
  EXPECT_EQ(CountFills(canvas, PackedColor(c, 1.0f)), 1);
}

TEST_F(MultiGridTest, LargeGridsDrawNoLogicalCellPast255) {
  // 20 x 20: 400 cells, logical cells up to 399 against tables of 257.
  auto g = Put(std::make_shared<UXMultiGrid>(20, 20), 0, 0, 204, 204);
  g->SetContents(std::string(256, 'c'));
  for (int i = 0; i < 256; ++i) g->CellColors[size_t(i)] = Color(0.5f, 0.5f, 0.5f, 1);
  g->DrawOver(false);
  Render(*g);
  // Of the 400 cells, only logical cells 0 to 255 are painted; the other 144 must stay blank.
  EXPECT_EQ(CountFills(canvas, PackedColor({0.5f, 0.5f, 0.5f, 1})), 256);
}

TEST_F(MultiGridTest, CheckVariantOutlinesTheSelectedCell) {
  // 3 x 3 over 60 x 60: 20-px cells.
  auto g = Put(std::make_shared<zindle::UXMultiCheckGrid>(3, 3), 0, 0, 64, 64);
  g->SetContents("ccccccccc");
  // Less the border of 2, the point is (30, 30): column 1, row 1, hence cell 1 * 3 + 1 = 4.
  Move(*g, 32, 32);
  Press(*g, 32, 32);
  Release(*g, 32, 32);
  Move(*g, 100, 100);  // away, so no hover highlight
  Render(*g);
  EXPECT_EQ(g->SelectedCell, 4);
  // The outline once per drawn cell, and the base's selection frame a pixel outside it;
  // nothing in the select colour anywhere else.
  int lines = 0;
  for (const auto& l : ux_test::Lines(canvas)) {
    if (l.color != PackedColor(Color::UIBlue)) continue;
    ++lines;
    // Cell 4 spans 22 to 42, and the frame one pixel outside it brings the lower bound to 21.
    EXPECT_TRUE(std::min(l.x0, l.x1) >= 21 && std::max(l.x0, l.x1) <= 42);
    EXPECT_TRUE(std::min(l.y0, l.y1) >= 21 && std::max(l.y0, l.y1) <= 42);
  }
  // Each of the 9 drawn cells repeats the 8-line outline, 72 lines, and the selection frame adds 8
  // more.
  EXPECT_EQ(lines, 9 * 8 + 8);
}

}  // namespace
