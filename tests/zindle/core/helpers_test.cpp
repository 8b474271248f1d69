// Text placement and frames on the recorded batch (no GL), with the fixed-width test font.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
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

TEST_F(Batch, FramesAtTheEndsOfTheIntRange) {
  // Edge plus size is worked out exactly: nothing wraps, whatever the ints.
  const int big = INT_MAX, low = INT_MIN;
  DrawFrame(canvas, big, big, big, big);
  DrawFrame(canvas, low, low, low, low);
  DrawFrame(canvas, 0, big, 10, big, big);
  DrawFrame(canvas, 0, low, 10, low, big);
  DrawFrame2(canvas, low, low, low, low);
  Draw3dFrame(canvas, big, big, big, big);
  EXPECT_EQ(canvas.Vertices().size(), 8u + 8u + 16u + 16u + 16u + 8u);
  EXPECT_EQ(P(1).x, float(2.0 * big - 1));     // the first outline's right edge
  EXPECT_EQ(P(20).y, float(2.0 * big - big));  // the bottom bar: y + h - t
}

TEST_F(Batch, VisibleRectUndoesTheMatrix) {
  constexpr float kPi = 3.14159265358979f;
  const struct Row {
    const char* name;
    std::function<void(mojo::Canvas&)> set;
    mojo::Rectf seen;
  } rows[] = {
      {"plain", [](mojo::Canvas&) {}, {0, 0, 64, 64}},
      {"moved and scaled", [](mojo::Canvas& c) { c.Translate(10, 20), c.Scale(2, 4); }, {-5, -5, 27, 11}},
      {"mirrored", [](mojo::Canvas& c) { c.Translate(64, 0), c.Scale(-1, 1); }, {0, 0, 64, 64}},
      {"upside down", [](mojo::Canvas& c) { c.Scale(1, -2); }, {0, -32, 64, 0}},
      {"a quarter turn", [](mojo::Canvas& c) { c.Rotate(kPi / 2); }, {0, -64, 64, 0}},
      {"an eighth turn about the centre",
       [](mojo::Canvas& c) { c.Translate(32, 32), c.Rotate(kPi / 4), c.Translate(-32, -32); },
       {32 - 45.2548f, 32 - 45.2548f, 32 + 45.2548f, 32 + 45.2548f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    canvas.ClearMatrix();
    r.set(canvas);
    const mojo::Rectf v = VisibleRect(canvas);
    EXPECT_NEAR(v.minX, r.seen.minX, 1e-3);
    EXPECT_NEAR(v.minY, r.seen.minY, 1e-3);
    EXPECT_NEAR(v.maxX, r.seen.maxX, 1e-3);
    EXPECT_NEAR(v.maxY, r.seen.maxY, 1e-3);
  }
  // A viewport half off the target: only the part on it is seen.
  canvas.ClearMatrix();
  canvas.Viewport(mojo::Recti(32, 32, 96, 96));
  EXPECT_EQ(VisibleRect(canvas), (mojo::Rectf{0, 0, 32, 32}));
  // Flattened onto a line, anything may land on the target.
  canvas.Scale(0, 1);
  EXPECT_LT(VisibleRect(canvas).minX, -1e29f);
}

TEST(Helpers, ToRadian) {
  EXPECT_FLOAT_EQ(ToRadian(180), float(3.14159265358979323846));
  EXPECT_FLOAT_EQ(ToRadian(90), float(3.14159265358979323846 / 2));
}

}  // namespace
