// The status bar: each mode's band and text, the fields of the two kinds, and the press
// split at the field area wherever the bar sits.
#include "zindle/ux/statusbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// At ordinary values and past them, in the test font and the one the bar draws with by
// default, no field runs into the next or past the bar's end; at small values each stands
// at its place (FieldsOfEachKind).
TEST_F(StatusBars, FieldsNeverRunIntoEachOther) {
  std::vector<std::shared_ptr<mojo::Font>> fonts = {marrow_test::FixedFont(12)};
  if (auto f = mojo::Font::Default()) fonts.push_back(f);
  const struct {
    int kind;
    int a, b, c;
    float zoom;
  } cases[] = {
      {STATUSBARKIND_TEXT, 123, 45, 255, 0},
      {STATUSBARKIND_TEXT, 123456789, 99999, 65535, 0},
      {STATUSBARKIND_TEXT, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 0},
      {STATUSBARKIND_IMAGE, 1920, 1080, 0, 100.0f},
      {STATUSBARKIND_IMAGE, 65536, 65536, 0, 0.123456789f},
  };
  for (size_t fi = 0; fi < fonts.size(); ++fi)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "font " << fi << ", kind " << c.kind << ": " << c.a << " " << c.b);
      auto bar = Put(0, 400);
      bar->TextFont(fonts[fi]);
      bar->Message = "";
      bar->Kind = c.kind;
      bar->Line = bar->ImageWidth = c.a;
      bar->Column = bar->ImageHeight = c.b;
      bar->Chr = c.c;
      bar->Zoom = c.zoom;
      Draw(*bar);
      const auto f = bar->LayFields();
      ASSERT_TRUE(f.laid);
      // The glyphs of each field, in drawing order (spaces may draw no quad).
      const auto g = Glyphs();
      size_t all = 0, inked = 0;
      for (const auto& t : f.text) {
        all += t.size();
        inked += size_t(std::count_if(t.begin(), t.end(), [](char ch) { return ch != ' '; }));
      }
      ASSERT_TRUE(g.size() == all || g.size() == inked) << g.size();
      size_t k = 0;
      float lastRight = -1e9f;
      for (int i = 0; i < UXStatusBar::FIELDS; ++i) {
        float left = 1e9f, right = -1e9f;
        for (char ch : f.text[size_t(i)]) {
          if (g.size() == inked && ch == ' ') continue;
          const auto& q = g[k++];
          if (q.w > 0) left = std::min(left, q.x), right = std::max(right, q.x + q.w);
        }
        EXPECT_GT(left, lastRight) << "field " << i << " runs into the one before";
        lastRight = right;
      }
      EXPECT_LE(lastRight, 400.0f) << "the last field is cut";
    }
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

  // Fields moved left to make room take the press area with them: "Line  123456789" is 112
  // px and must end 10 before Column at 130, so it starts at 8 instead of 50.
  bar->Kind = STATUSBARKIND_TEXT;
  bar->Line = 123456789;
  EXPECT_FLOAT_EQ(bar->LayFields().x[0], 8);
  log.clear();
  for (int x : {7, 8, 9, 49}) {
    p.Press(*p.page, 100 + x, 10);
    p.Release(*p.page, 100 + x, 10);
  }
  EXPECT_EQ(log, "text text fields fields ");
}

}  // namespace
