// Colour displays: the name's readable text colours and values text, the ramp's cells and
// picked colour, and the colour box's checkerboard under its alpha.
#include <gtest/gtest.h>

#include "cell_support.h"
#include "support/ui_stage.h"
#include "zindle/ux/colorbox.h"
#include "zindle/ux/colorname.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::UiStage;
using mojo::Color;
using ux_test::ExpectColor;

struct ColorDisplayTest : UiStage, ::testing::Test {};

TEST(ColorValues, ShortTexts) {
  using zindle::UXColorName;
  EXPECT_EQ(UXColorName::GetColorFloat({0.25f, 1, 0.1f, 1}), ".25, 1, .10");
  EXPECT_EQ(UXColorName::GetColorFloat({0.5f, 0.75f, 0, 1}), "0.5, .75, 0");
  zindle::UXColorName name;
  name.Name("Sky");
  name.Col({0.5f, 0.25f, 1, 1});
  EXPECT_EQ(name.Name(), "");
  EXPECT_EQ(UXColorName::GetColorFloat(name.Col()), "0.5, .25, 1");

  // Each component reads as itself rounded to hundredths, never as a cut-off digit string.
  const struct {
    float v;
    const char* text;
  } cases[] = {
      {0.0001f, "0"}, {0.2f - 0.15f, ".05"}, {0.999f, "1"},   {0.994f, ".99"},  {0.125f, ".13"},
      {0.01f, ".01"}, {0.3f, ".30"},         {-0.5f, "-0.5"}, {-0.25f, "-.25"}, {-0.001f, "0"},
      {1.5f, "1.5"},  {1.25f, "1.25"},       {2.0f, "2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UXColorName::GetColorFloat({c.v, 0, 1, 1}), std::string(c.text) + ", 0, 1") << c.v;
}

TEST_F(ColorDisplayTest, NameTextStaysReadable) {
  struct Case {
    Color color;
    Color text, shadow;
  };
  const Case cases[] = {
      {{1, 1, 0.2f, 1}, Color::PicoBlack, Color::PicoWhite},        // mean 0.73
      {{0.2f, 0.2f, 0.6f, 1}, Color::PicoWhite, Color::PicoBlack},  // mean 0.33
      {{0.4f, 0.4f, 0.4f, 1}, Color::PicoWhite, Color::PicoBlack},  // 0.4 is not above 0.4
  };
  for (const Case& c : cases) {
    auto n = Put(std::make_shared<zindle::UXColorName>(), 0, 0, 120, 60);
    n->Col(c.color);
    n->Name("Sun");
    canvas.DiscardBatch();
    n->OnRender(canvas);
    const auto glyphs = marrow_test::Fills(canvas, true);
    ASSERT_FALSE(glyphs.empty());
    // The first glyph is the shadow at half alpha, the last the values text.
    EXPECT_EQ(glyphs.front().color, PackedColor(c.shadow, 0.5f));
    EXPECT_EQ(glyphs.back().color, PackedColor(c.text));
  }
}

TEST(ColorRamp, CellsAndPickedColour) {
  zindle::UXColorRamp ramp;
  EXPECT_EQ(ramp.gridX, 1);
  EXPECT_EQ(ramp.gridY, 9);
  ramp.Col({0.5f, 0.5f, 0.5f, 1});
  const float grey[] = {1, 0.95f, 0.8f, 0.65f, 0.5f, 0.35f, 0.2f, 0.05f, 0};
  for (int cell = 0; cell < 9; ++cell) {
    ramp.Value(cell);
    ExpectColor(ramp.RampColor(), {grey[cell], grey[cell], grey[cell], 1});
  }
  ramp.Col({0.2f, 0.9f, 0.5f, 0.5f});
  ramp.Value(0);
  ExpectColor(ramp.RampColor(), {0.8f, 1, 1, 1});
  ramp.Value(8);
  ExpectColor(ramp.RampColor(), {0, 0.3f, 0, 1});
  ramp.Value(4);
  ExpectColor(ramp.RampColor(), {0.2f, 0.9f, 0.5f, 0.5f});  // the base colour, its own alpha
}

TEST_F(ColorDisplayTest, RampPaintsNineCellsWithReadableValues) {
  auto ramp = Put(std::make_shared<zindle::UXColorRamp>(), 0, 0, 100, 184);  // 20-px rows
  ramp->Col({0.5f, 0.5f, 0.5f, 1});
  ramp->Name("Mid");
  ramp->DrawOver(false);
  canvas.DiscardBatch();
  ramp->OnRender(canvas);
  const auto fills = marrow_test::Fills(canvas);
  ASSERT_EQ(fills.size(), 1u + 9u);
  EXPECT_FLOAT_EQ(fills[1].y, 2);
  EXPECT_FLOAT_EQ(fills[9].y, 2 + 8 * 20);
  EXPECT_EQ(fills[1].color, PackedColor({1, 1, 1, 1}));
  EXPECT_EQ(fills[9].color, PackedColor({0, 0, 0, 1}));
  // Top cells are light: black values; bottom cells dark: white.
  const auto glyphs = marrow_test::Fills(canvas, true);
  ASSERT_FALSE(glyphs.empty());
  EXPECT_EQ(glyphs.front().color, PackedColor(Color::PicoBlack));
  EXPECT_EQ(glyphs.back().color, PackedColor(Color::PicoWhite));
}

TEST_F(ColorDisplayTest, BoxCheckerboardUnderItsAlpha) {
  auto box = Put(std::make_shared<zindle::UXColorBox>(), 0, 0, 50, 30);
  EXPECT_FALSE(box->isActive);
  box->FGColor(Color::Red);
  EXPECT_EQ(box->BoxColor(), Color::Red);
  box->BoxAlpha(0.5f);
  canvas.DiscardBatch();
  box->OnRender(canvas);
  const auto fills = marrow_test::Fills(canvas);
  ASSERT_GE(fills.size(), 3u);
  EXPECT_FLOAT_EQ(fills.front().w, 46);  // the white inner area
  EXPECT_FLOAT_EQ(fills.front().h, 26);
  float right = 0, bottom = 0;
  int squares = 0;
  for (const auto& f : fills)
    if (f.color == PackedColor(Color::LightGrey)) {
      ++squares;
      right = std::max(right, f.x + f.w);
      bottom = std::max(bottom, f.y + f.h);
      EXPECT_GT(f.w, 0);
      EXPECT_GT(f.h, 0);
    }
  // Blocks at x 2, 22, 42 and y 2, 22: three top-left squares in each row of blocks; of the
  // bottom-right ones only two of the first row are left after the cuts at the inner edges.
  EXPECT_EQ(squares, 3 + 3 + 2);
  EXPECT_FLOAT_EQ(right, 48);
  EXPECT_FLOAT_EQ(bottom, 28);
  EXPECT_EQ(fills.back().color, PackedColor(Color::Red, 0.5f));

  // Inactive: the page passes the pointer on.
  int clicks = 0;
  box->Clicked = [&] { ++clicks; };
  Press(*page, 10, 10);
  Release(*page, 10, 10);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
