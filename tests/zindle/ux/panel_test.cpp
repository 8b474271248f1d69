// The two panels: face, edge shades in their order and rectangles, the glyph block and its
// flip, and presses passing through to the control beneath.
#include "zindle/ux/panel.h"

#include <gtest/gtest.h>

#include "platform/image.h"
#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/ux/bitmapfontpanel.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using mojo::Color;
using namespace zindle;

// The stage is a member, so every test starts with a fresh page and canvas. Draw discards the
// batch before it calls OnRender directly, so what it returns comes from that one control and from
// that one render.
struct Panels : ::testing::Test {
  marrow_test::UiStage p;
  std::shared_ptr<ArcadeFont> font = std::make_shared<ArcadeFont>(std::make_shared<mojo::Image>(64, 64));
  std::vector<marrow_test::QuadRect> Draw(UXControl& c) {
    p.canvas.DiscardBatch();
    c.OnRender(p.canvas);
    return Fills(p.canvas);
  }
};

TEST_F(Panels, FaceAndEdges) {
  auto panel = std::make_shared<UXPanel>();
  EXPECT_FALSE(panel->isActive);
  EXPECT_EQ(panel->designText, "Panel");
  p.Put(panel, 0, 0, 104, 54);  // inner 100 x 50 at (2, 2)
  auto fills = Draw(*panel);
  ASSERT_EQ(fills.size(), 1u);  // no background, no edges
  EXPECT_EQ(fills[0].color, PackedColor(Color::PicoBlack));
  EXPECT_FLOAT_EQ(fills[0].x, 2);
  EXPECT_FLOAT_EQ(fills[0].w, 100);

  // With no edge set the face was the sole fill. Each edge adds three strips, so the count becomes
  // 1 + 4 x 3 = 13, and the face stays at index 0.
  panel->DrawRight(true), panel->DrawLeft(true), panel->DrawTop(true), panel->DrawBottom(true);
  fills = Draw(*panel);
  ASSERT_EQ(fills.size(), 1u + 4 * 3);
  // The strips of an edge overlap. On the left, widths 6, 4 and 2 all start at x 2, so x 2 to 4 is
  // shaded three times, 4 to 6 twice and 6 to 8 once. At the bottom, 44 + 6, 46 + 4 and 48 + 2 all
  // end at 50. The table is in drawing order, because the loop compares by index.
  struct Rect {
    float x, y, w, h;
  } want[] = {
      {94, 0, 6, 50},  {96, 0, 6, 50},  {98, 0, 6, 50},   // right: each 6 wide
      {2, 0, 6, 50},   {2, 0, 4, 50},   {2, 0, 2, 50},    // left
      {0, 2, 100, 6},  {0, 2, 100, 4},  {0, 2, 100, 2},   // top
      {0, 44, 100, 6}, {0, 46, 100, 4}, {0, 48, 100, 2},  // bottom
  };
  for (size_t i = 0; i < 12; ++i) {
    const auto& f = fills[1 + i];
    EXPECT_FLOAT_EQ(f.x, want[i].x) << i;
    EXPECT_FLOAT_EQ(f.y, want[i].y) << i;
    EXPECT_FLOAT_EQ(f.w, want[i].w) << i;
    EXPECT_FLOAT_EQ(f.h, want[i].h) << i;
    EXPECT_EQ(f.color, PackedColor(Color::Black * 0.04f)) << i;
  }
  const auto lines = marrow_test::Corners(p.canvas, 2, 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FLOAT_EQ(lines[0].x, 99);  // right, then left, top, bottom
  EXPECT_FLOAT_EQ(lines[1].x, 2);
  EXPECT_FLOAT_EQ(lines[2].y, 2);
  EXPECT_FLOAT_EQ(lines[3].y, 50);
  EXPECT_EQ(lines[0].color, PackedColor(Color::Black * 0.25f));
}

// The glyph quad is the 100 x 50 inner rectangle less 2.5 on each side, hence 95 x 45. Corners 0
// and 2 are opposite, so their difference gives the size.
TEST_F(Panels, GlyphBlockAndItsFlip) {
  auto panel = std::make_shared<UXBitmapFontPanel>(font, 17, 2, 3);
  EXPECT_FALSE(panel->isActive);
  EXPECT_EQ(panel->FGColor(), Color::PicoBlack);
  p.Put(panel, 0, 0, 104, 54);
  panel->FGColor(Color::Red);
  p.canvas.DiscardBatch();
  panel->OnRender(p.canvas);
  auto quads = marrow_test::Quads(p.canvas);
  ASSERT_EQ(quads.size(), 1u);
  // This is a copy because quads is assigned again after the flip, and the first result is still
  // needed for comparison.
  const auto up = quads[0];
  EXPECT_TRUE(up.textured);
  EXPECT_FLOAT_EQ(up.x[0], panel->FrameX + 2.5f);
  EXPECT_FLOAT_EQ(up.x[2] - up.x[0], 95);
  EXPECT_FLOAT_EQ(up.y[2] - up.y[0], 45);
  // The sheet has 16 cells a row: 17 % 16 = 1 and 17 / 16 = 1. A block three cells high therefore
  // ends at (1 + 3) / 16.
  EXPECT_FLOAT_EQ(up.s[0], 1.0f / 16);  // cell 17: column 1, row 1
  EXPECT_FLOAT_EQ(up.t[0], 1.0f / 16);
  EXPECT_FLOAT_EQ(up.t[2], 4.0f / 16);  // three cells down
  EXPECT_EQ(up.color[0], PackedColor(Color::Red));

  // The flip swaps the y of corners 0 and 2 and leaves the texture coordinate of corner 0 alone,
  // which turns the picture over without moving the block.
  panel->VerticalFlip(true);
  p.canvas.DiscardBatch();
  panel->OnRender(p.canvas);
  quads = marrow_test::Quads(p.canvas);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].x[0], up.x[0]);  // the block's top corner now at the bottom
  EXPECT_FLOAT_EQ(quads[0].y[0], up.y[2]);
  EXPECT_FLOAT_EQ(quads[0].y[2], up.y[0]);
  EXPECT_FLOAT_EQ(quads[0].t[0], up.t[0]);
}

TEST_F(Panels, WithoutAFontBackgroundAndEdgesOnly) {
  for (auto panel :
       {std::make_shared<UXBitmapFontPanel>(), std::make_shared<UXBitmapFontPanel>(nullptr, 3, 1, 1)}) {
    p.Put(panel, 0, 0, 104, 54);
    panel->BGColor(Color::Blue);
    panel->DrawTop(true);
    const auto fills = Draw(*panel);
    EXPECT_TRUE(Fills(p.canvas, true).empty());
    ASSERT_EQ(fills.size(), 1u + 3);
    EXPECT_EQ(fills[0].color, PackedColor(Color::Blue));
    EXPECT_FLOAT_EQ(fills[0].w, 104);
    // Each panel leaves the page before the next is put at the same place.
    p.page->RemoveControl(panel);
  }
  EXPECT_TRUE(UXBitmapFontPanel(nullptr, 3, 1, 1).isActive);  // kept from the plain control
}

// Both panels are put after the control and cover the point (20, 20). Their isActive is false, so
// the click must pass through two layers and arrive exactly once.
TEST_F(Panels, PressesReachTheControlBeneath) {
  auto beneath = std::make_shared<UXControl>();
  int clicks = 0;
  beneath->Clicked = [&] { ++clicks; };
  p.Put(beneath, 10, 10, 50, 50);
  p.Put(std::make_shared<UXPanel>(), 0, 0, 200, 200);
  p.Put(std::make_shared<UXBitmapFontPanel>(font, 0, 1, 1), 0, 0, 200, 200);
  p.Press(*p.page, 20, 20);
  p.Release(*p.page, 20, 20);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
