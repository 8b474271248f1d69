// The status bar: each mode's band and text, the fields of the two kinds, and the press
// split at the field area wherever the bar sits.
#include "zindle/ux/statusbar.h"

#include <gtest/gtest.h>

#include "support/batch.h"
#include "support/fonts.h"
#include "support/ui_stage.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using namespace zindle;

// Text with the fixed font: 8 px a letter, 4 a space, every character a quad (a space's
// empty), each glyph 1 px right of the pen and 2 px below the line's top.
struct StatusBars : ::testing::Test {
  marrow_test::UiStage p;
  std::shared_ptr<UXStatusBar> Put(int x = 0, int w = 400) {
    auto bar = std::make_shared<UXStatusBar>();
    bar->TextFont(marrow_test::FixedFont(12));
    p.Put(bar, x, 0, w, 24);
    return bar;
  }
  void Draw(UXStatusBar& bar) {
    p.canvas.DiscardBatch();
    bar.OnRender(p.canvas);
  }
  std::vector<marrow_test::QuadRect> Glyphs() { return Fills(p.canvas, true); }
};

TEST_F(StatusBars, NewBarIsReadyAndInactive) {
  auto bar = Put();
  EXPECT_FALSE(bar->isActive);
  EXPECT_EQ(bar->designText, "StatusBar");
  EXPECT_EQ(bar->TextColor(), mojo::Color::LightGrey);
  EXPECT_EQ(bar->FrameInset(), 0);
  Draw(*bar);
  const auto fills = Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, PackedColor({0.1f, 0.3f, 0.6f, 1.0f}));
  EXPECT_FLOAT_EQ(fills[0].w, 400);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 5u);  // "Ready", no fields
  EXPECT_FLOAT_EQ(g[0].x, 10 + 1);
  EXPECT_FLOAT_EQ(g[0].y, 6 + 2);
  EXPECT_EQ(g[0].color, PackedColor(mojo::Color::White));
  EXPECT_EQ(UXStatusBar("x", ALIGN_LEFT).TextAlign(), ALIGN_LEFT);
}

TEST_F(StatusBars, ModesAndTheirTexts) {
  auto bar = Put();
  bar->Message = "ab";
  struct Case {
    int mode;
    mojo::Color band;
    size_t glyphs;  // characters drawn
  } cases[] = {
      {STATUSBAR_DEBUG, {0.7f, 0.3f, 0.0f, 1.0f}, 8 + 2},
      {STATUSBAR_RUNNING, {0.1f, 0.5f, 0.1f, 1.0f}, 10},  // no message
      {STATUSBAR_ERROR, {0.4f, 0.0f, 0.0f, 1.0f}, 2},
  };
  for (const auto& c : cases) {
    bar->Mode = c.mode;
    Draw(*bar);
    EXPECT_EQ(Fills(p.canvas)[0].color, PackedColor(c.band)) << c.mode;
    EXPECT_EQ(Glyphs().size(), c.glyphs) << c.mode;
  }
  for (int outside : {-1, 5, 7}) {
    bar->Mode = outside;
    Draw(*bar);
    EXPECT_TRUE(p.canvas.Vertices().empty()) << outside;
  }
}

TEST_F(StatusBars, BuildingShowsProgress) {
  auto bar = Put();
  bar->Mode = STATUSBAR_BUILDING;
  bar->Progress = 0.456f;
  bar->Message = "m";
  bar->Kind = STATUSBARKIND_TEXT;  // fields only in normal mode
  Draw(*bar);
  const auto fills = Fills(p.canvas);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1].color, PackedColor({0.1f, 0.5f, 0.1f, 1.0f}));
  EXPECT_NEAR(fills[1].w, 400 * 0.456f, 1e-3);
  // "Building   45%     m": 8 letters, 3 spaces, "45%", 5 spaces, "m".
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 8u + 3 + 3 + 5 + 1);
  EXPECT_FLOAT_EQ(g[11].x, 10 + 64 + 12 + 1);
  EXPECT_FLOAT_EQ(g[19].x, 10 + 64 + 12 + 24 + 20 + 1);
}

TEST_F(StatusBars, FieldsOfEachKind) {
  auto bar = Put();
  bar->Message = "";
  bar->Kind = STATUSBARKIND_TEXT;
  bar->Line = 12, bar->Column = 4, bar->Chr = 65;
  Draw(*bar);
  auto g = Glyphs();
  // "Line  12", "Column  4", "Chr  65".
  ASSERT_EQ(g.size(), 8u + 9 + 7);
  EXPECT_FLOAT_EQ(g[0].x, 400 - 250 + 1);
  EXPECT_FLOAT_EQ(g[6].x, 400 - 250 + 32 + 8 + 1);
  EXPECT_FLOAT_EQ(g[8].x, 400 - 170 + 1);
  EXPECT_FLOAT_EQ(g[17].x, 400 - 70 + 1);

  bar->Kind = STATUSBARKIND_IMAGE;
  bar->ImageWidth = 64, bar->ImageHeight = 32, bar->Zoom = 2.5f;
  Draw(*bar);
  g = Glyphs();
  // "Width  64", "Height  32", "Zoom  2.5%".
  ASSERT_EQ(g.size(), 9u + 10 + 10);
  EXPECT_FLOAT_EQ(g[0].x, 400 - 290 + 1);
  EXPECT_FLOAT_EQ(g[9].x, 400 - 190 + 1);
  EXPECT_FLOAT_EQ(g[19].x, 400 - 90 + 1);
}

TEST_F(StatusBars, PressSplitsAtTheFieldsOfTheBarItself) {
  auto bar = Put(100, 300);
  std::string log;
  bar->TextClicked = [&] { log += "text "; };
  bar->FieldsClicked = [&] { log += "fields "; };
  p.Press(*p.page, 100 + 40, 10);
  EXPECT_EQ(log, "");  // inactive: the page passes it by
  bar->IsActive(true);
  for (int x : {50, 300 - 250, 300 - 249, 299}) {
    p.Press(*p.page, 100 + x, 10);
    p.Release(*p.page, 100 + x, 10);
  }
  EXPECT_EQ(log, "text text fields fields ");
  EXPECT_FALSE(bar->MouseHeld);  // the plain control's handling does not run
  EXPECT_EQ(bar->MouseX, 0);
}

}  // namespace
