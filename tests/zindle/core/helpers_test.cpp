// Text placement and frames on the recorded batch (no GL), with the fixed-width test font.
#include <gtest/gtest.h>

#include <memory>

#include "platform/canvas.h"
#include "platform/image.h"
#include "support/fonts.h"
#include "zindle/helpers.h"

namespace {

using namespace zindle;

TEST(Helpers, SetTextAlignTable) {
  auto font = marrow_test::FixedFont(12);
  const std::string forty = "ABCDE";  // 5 x 8 pixels
  ASSERT_EQ(font->TextWidth(forty), 40);
  struct Row {
    int x, y, w, h;
    std::string text;
    int align;
    int left, top;
  } rows[] = {
      {100, 50, 100, 20, forty, ALIGN_CENTERED, 130, 54},
      {100, 50, 100, 20, forty, ALIGN_BOTTOMRIGHT, 160, 58},
      {100, 50, 100, 20, forty, ALIGN_TOPLEFT, 100, 50},
      {100, 50, 100, 20, forty, ALIGN_MIDDLE, 130, 50},  // horizontal only
      {100, 50, 100, 20, forty, ALIGN_RIGHT | ALIGN_MIDDLE, 160, 50},
      {100, 50, 100, 20, forty, ALIGN_FILL, 100, 50},
      // Wider than the box: the horizontal half is truncated before x is added...
      {0, 0, 15, 12, "A A", ALIGN_CENTERED, -2, 0},  // 20 wide: trunc(-2.5)
      // ...the vertical one after y is.
      {0, 10, 20, 5, "A", VALIGN_MIDDLE, 0, 6},  // trunc(10 - 3.5)
      {0, 10, 20, 5, "A", VALIGN_BOTTOM | VALIGN_MIDDLE, 0, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.align);
    SetTextAlign(r.x, r.y, r.w, r.h, r.text, r.align, font);
    EXPECT_EQ(g_TextLeft, r.left);
    EXPECT_EQ(g_TextTop, r.top);
  }
  // No font installed: measured as nothing, never dereferenced.
  SetTextAlign(100, 50, 100, 20, forty, ALIGN_CENTERED, nullptr);
  EXPECT_EQ(g_TextLeft, 150);
  EXPECT_EQ(g_TextTop, 60);
}

struct Batch : ::testing::Test {
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  void SetUp() override { canvas.Viewport(mojo::Recti(0, 0, 64, 64)); }
  mojo::Vec2f P(size_t i) const { return {canvas.Vertices().at(i).x, canvas.Vertices().at(i).y}; }
};

TEST_F(Batch, FrameShapes) {
  DrawFrame(canvas, 0, 0, 10, 10, 1);
  EXPECT_TRUE(canvas.Vertices().empty());
  DrawFrame(canvas, 0, 0, 10, 10, 2);  // top, bottom, left, right bars
  ASSERT_EQ(canvas.Vertices().size(), 16u);
  const float bars[4][4] = {{0, 0, 10, 2}, {0, 8, 10, 2}, {0, 2, 2, 6}, {8, 2, 2, 6}};
  for (size_t b = 0; b < 4; ++b) {
    EXPECT_EQ(P(b * 4), (mojo::Vec2f{bars[b][0], bars[b][1]})) << b;
    EXPECT_EQ(P(b * 4 + 2), (mojo::Vec2f{bars[b][0] + bars[b][2], bars[b][1] + bars[b][3]})) << b;
  }
  canvas.DiscardBatch();
  DrawFrame(canvas, 0, 0, 10, 10);
  ASSERT_EQ(canvas.Vertices().size(), 8u);  // four lines round the corners
  const mojo::Vec2f corners[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(P(k * 2), corners[k]);
    EXPECT_EQ(P(k * 2 + 1), corners[(k + 1) % 4]);
  }
  canvas.DiscardBatch();
  DrawFrame2(canvas, 0, 0, 10, 10);
  ASSERT_EQ(canvas.Vertices().size(), 16u);
  EXPECT_EQ(P(8), (mojo::Vec2f{1, 1}));
  EXPECT_EQ(P(9), (mojo::Vec2f{8, 1}));
}

TEST_F(Batch, RaisedFrameLeavesBlack) {
  Draw3dFrame(canvas, 0, 0, 10, 10);
  ASSERT_EQ(canvas.Vertices().size(), 8u);
  EXPECT_EQ(canvas.Vertices()[0].color, 0xffffffffu);  // white top and left
  EXPECT_EQ(canvas.Vertices()[4].color, 0xff000000u);  // black right and bottom
  EXPECT_EQ(canvas.Color(), mojo::Color::Black);
}

TEST_F(Batch, TextDrawnAtTheOrigin) {
  auto font = marrow_test::FixedFont(12);
  DrawTextBold(canvas, 100 - 90, 0, 40, 20, "AB", ALIGN_CENTERED, font);  // 16 wide in 40
  ASSERT_EQ(canvas.Vertices().size(), 16u);                               // two glyphs, twice
  // The glyph sits 1 right of the pen and 2 below the line top.
  EXPECT_EQ(P(0), (mojo::Vec2f{10 + 12 + 1, 4 + 2}));
  EXPECT_EQ(P(8), (mojo::Vec2f{10 + 12 + 2, 4 + 2}));
  EXPECT_EQ(canvas.Font(), font);
}

TEST(Helpers, ToRadian) {
  EXPECT_FLOAT_EQ(ToRadian(180), float(3.14159265358979323846));
  EXPECT_FLOAT_EQ(ToRadian(90), float(3.14159265358979323846 / 2));
}

}  // namespace
