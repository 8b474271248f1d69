// The edit-text line on the recorded batch with the fixed-width test font (letters 8 wide):
// caret and selection cells, the blink, and the character under a pointer x.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "zindle/helpers.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::QuadRect;
const uint32_t kSelection = PackedColor(mojo::Color(0, 0.25f, 0.75f, 1));

struct EditText : ::testing::Test {
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(128, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  std::shared_ptr<mojo::Font> font = marrow_test::FixedFont(12);
  mojo::ScopedManualClock clock;
  void SetUp() override { canvas.Viewport(mojo::Recti(0, 0, 128, 64)); }
  // The cells of one draw in a box at (10, 20) of 100 x 20: x, width and colour, with the
  // common top and height checked.
  std::vector<QuadRect> Cells(bool on, const std::string& text, int cursor, int anchor) {
    canvas.DiscardBatch();
    (on ? zindle::DrawEditTextOn : zindle::DrawEditTextOff)(canvas, 10, 20, 100, 20, text, cursor, anchor,
                                                            mojo::Color::White, font);
    auto cells = marrow_test::Fills(canvas);
    for (const QuadRect& c : cells) {
      EXPECT_EQ(c.y, on ? 24 : 18);  // 4 below the box top, or 2 above it
      EXPECT_EQ(c.h, 9);             // h - 11
    }
    return cells;
  }
};

TEST_F(EditText, CaretCellAndBlink) {
  clock->Set(1000 * 1000);  // 1000 mod 800 = 200: bright
  auto cells = Cells(true, "abc", 3, -1);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].x, 34);  // right after "c"
  EXPECT_EQ(cells[0].w, 5);
  EXPECT_EQ(cells[0].color, PackedColor(mojo::Color::UIBlue));
  clock->Set(1500 * 1000);  // 700: dim
  cells = Cells(true, "abc", 1, -1);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].x, 18);
  EXPECT_EQ(cells[0].w, 8);  // the width of "b"
  EXPECT_EQ(cells[0].color, PackedColor(mojo::Color::UIBlue * 0.5f));
  // Each character on its own pen position, vertically centred (the glyph sits 1 right,
  // 2 down of its pen).
  const auto glyphs = marrow_test::Fills(canvas, true);
  ASSERT_EQ(glyphs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(glyphs[i].x, 11 + 8 * float(i));
    EXPECT_EQ(glyphs[i].y, 24 + 2);
  }
}

TEST_F(EditText, SelectionCells) {
  struct Row {
    bool on;
    int cursor, anchor;
    std::vector<float> xs;  // cell lefts
    float lastWidth;
  } rows[] = {
      {false, 1, 3, {18, 26, 34}, 8},      // b, c, d
      {false, 2, 6, {26, 34, 42, 50}, 8},  // c..f, no cell after the end
      {false, 5, 6, {50, 58}, 5},          // f and the empty cell after it
      {false, 3, 3, {}, 0},                // nothing for an empty selection
      {true, 2, 2, {26}, 8},               // one selection cell on "c"
      {true, 6, 2, {26, 34, 42, 50}, 8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.cursor) + "/" + std::to_string(r.anchor));
    const auto cells = Cells(r.on, "abcdef", r.cursor, r.anchor);
    ASSERT_EQ(cells.size(), r.xs.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].x, r.xs[i]);
      EXPECT_EQ(cells[i].color, kSelection);
    }
    if (!cells.empty()) {
      EXPECT_EQ(cells.back().w, r.lastWidth);
    }
  }
  // Both ends on the first cell: it blinks like the caret.
  clock->Set(0);
  const auto first = Cells(true, "abc", 0, 0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].color, PackedColor(mojo::Color::UIBlue));
  EXPECT_EQ(canvas.Font(), font);
}

TEST(GetTextPosFromX, CharacterUnderThePointer) {
  auto font = marrow_test::FixedFont(12);
  struct Row {
    int x;
    int pos;
  } rows[] = {{5, 0}, {18, 0}, {19, 1}, {34, 2}, {35, 3}, {500, 3}};
  for (const Row& r : rows) EXPECT_EQ(zindle::GetTextPosFromX(r.x, 10, "abc", font), r.pos) << r.x;
  EXPECT_EQ(zindle::GetTextPosFromX(40, 10, "", font), 0);
  // Long texts are reachable to their end.
  EXPECT_EQ(zindle::GetTextPosFromX(100000, 0, std::string(300, 'a'), font), 300);
}

}  // namespace
