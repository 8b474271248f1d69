// The icon grid: which icon each cell shows, where a wide cell puts it, and the pressed
// cell's icon drawn again over the press highlight.
#include <gtest/gtest.h>

#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/ux/imagegrid.h"

namespace {

using marrow_test::UiStage;
using zindle::UXImageGrid;

struct ImageGridTest : UiStage, ::testing::Test {
  std::shared_ptr<mojo::Image> sheet = std::make_shared<mojo::Image>(128, 8, mojo::TextureFlags::Dynamic);
  std::vector<marrow_test::Quad> Icons(UXImageGrid& g) {
    canvas.DiscardBatch();
    g.OnRender(canvas);
    std::vector<marrow_test::Quad> out;
    for (const auto& q : marrow_test::Quads(canvas))
      if (q.textured) out.push_back(q);
    return out;
  }
  // The icon a quad shows, from its first texture coordinate.
  static int IconOf(const marrow_test::Quad& q, int count) { return int(q.s[0] * count + 0.5f); }
};

TEST_F(ImageGridTest, CellsShowTheirReferencedIcons) {
  // 4 x 2 over 80 x 40: 20-px cells.
  auto g = Put(std::make_shared<UXImageGrid>(4, 2, sheet, 8), 0, 0, 84, 44);
  auto shown = [&](int count) {
    std::vector<int> icons;
    for (const auto& q : Icons(*g)) icons.push_back(IconOf(q, count));
    return icons;
  };
  EXPECT_EQ(shown(8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(canvas.TextureFilteringEnabled());

  auto g16 = Put(std::make_shared<UXImageGrid>(4, 2, sheet, 16, 8), 0, 50, 84, 44);
  std::vector<int> icons;
  for (const auto& q : Icons(*g16)) icons.push_back(IconOf(q, 16));
  EXPECT_EQ(icons, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));

  g->SetIconRef(0, 5);
  g->SetIconRef(256, 1);  // past the table: ignored
  EXPECT_EQ(shown(8)[0], 5);
  g->IconStart(0);
  EXPECT_EQ(shown(8)[0], 0);
  g->CreateIconRefs(2);
  EXPECT_EQ(shown(8), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(g->iconStart, 0);
}

TEST_F(ImageGridTest, NoSheetNoIconsUntilOneIsSet) {
  auto g = Put(std::make_shared<UXImageGrid>(4, 4), 0, 0, 84, 84);
  EXPECT_TRUE(Icons(*g).empty());
  g->Icon(sheet);
  g->IconCount(16);
  const auto icons = Icons(*g);
  ASSERT_EQ(icons.size(), 16u);
  for (const auto& q : icons) EXPECT_EQ(IconOf(q, 16), 0);
}

TEST_F(ImageGridTest, WideCellsCentreAOneColumnIcon) {
  auto g = Put(std::make_shared<UXImageGrid>(4, 2, sheet, 8), 0, 0, 84, 44);
  g->SetSpans("2");
  const auto icons = Icons(*g);
  ASSERT_EQ(icons.size(), 7u);
  EXPECT_FLOAT_EQ(icons[0].x[0], 12);  // a 40-px cell at x 2: the 20-px icon 10 px in
  EXPECT_FLOAT_EQ(icons[0].x[1] - icons[0].x[0], 20);
  EXPECT_FLOAT_EQ(icons[1].x[0], 42);
}

TEST_F(ImageGridTest, APressedCellShowsItsIconOnePixelHigher) {
  auto g = Put(std::make_shared<UXImageGrid>(4, 2, sheet, 8), 0, 0, 84, 44);
  Move(*g, 32, 32);  // column 1, row 1: the cell at (22, 22)
  Press(*g, 32, 32);
  const auto icons = Icons(*g);
  ASSERT_EQ(icons.size(), 9u);
  EXPECT_EQ(IconOf(icons.back(), 8), 5);
  EXPECT_FLOAT_EQ(icons.back().x[0], 22);
  EXPECT_FLOAT_EQ(icons.back().y[0], 21);
  EXPECT_FLOAT_EQ(icons.back().x[1] - icons.back().x[0], 20);
}

}  // namespace
