// The score display on the recorded batch: columns, row heights with and without a
// heading, the waving highlighted row, the row count kept to the table, and no font.
#include "zindle/ux/bitmapfontscore.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/image.h"
#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using mojo::Color;
using zindle::UXBitmapFontScore;

struct ScoreDisplay : ::testing::Test {
  marrow_test::UiStage p;
  std::shared_ptr<zindle::ArcadeFont> font =
      std::make_shared<zindle::ArcadeFont>(std::make_shared<mojo::Image>(128, 128));
  std::shared_ptr<zindle::ArcadeScore> table = std::make_shared<zindle::ArcadeScore>();
  // Inner 100 x 70 at (2, 2): font scale 1, inner right 102.
  std::shared_ptr<UXBitmapFontScore> Put(std::shared_ptr<UXBitmapFontScore> s) {
    p.Put(s, 0, 0, 104, 74);
    s->TextColor(Color::White);
    return s;
  }
  std::vector<marrow_test::QuadRect> Glyphs(UXBitmapFontScore& s) {
    p.canvas.DiscardBatch();
    s.OnRender(p.canvas);
    return Fills(p.canvas, true);
  }
};

TEST_F(ScoreDisplay, ConstructorsAndActivity) {
  UXBitmapFontScore plain;
  EXPECT_EQ(plain.designText, "Score");
  EXPECT_FALSE(plain.isActive);
  EXPECT_FALSE(plain.Font);
  UXBitmapFontScore full(font, table);
  EXPECT_EQ(full.Score, table);
  EXPECT_FALSE(full.isActive);
  UXBitmapFontScore half(font, nullptr);
  EXPECT_FALSE(half.Font);
  EXPECT_TRUE(half.isActive);
  EXPECT_EQ(half.Score->Scores[0], 10000);
}

TEST_F(ScoreDisplay, ColumnsAndRowsWithoutHeading) {
  auto s = Put(std::make_shared<UXBitmapFontScore>(font, table));
  s->Text("");
  s->HighlightScore = -5;
  s->FontScale(7.0f);  // replaced by the width at the render
  auto g = Glyphs(*s);
  ASSERT_EQ(g.size(), 10u + 4 * 8);  // "10000" "10" "XOT", then four rows of 4 + 1 + 3
  EXPECT_FLOAT_EQ(s->fontScale, 1.0f);
  EXPECT_FLOAT_EQ(g[0].x, 102 - 53 - 40);  // score ends 53 from the right
  EXPECT_FLOAT_EQ(g[0].w, 8);
  EXPECT_FLOAT_EQ(g[5].x, 102 - 33 - 16);  // level
  EXPECT_FLOAT_EQ(g[7].x, 102 - 1 - 24);   // name
  EXPECT_FLOAT_EQ(g[0].y, 2);
  EXPECT_FLOAT_EQ(g[10].y, 2 + 14);  // rows InnerHeight / 5 apart
  EXPECT_EQ(g[0].color, PackedColor(Color::White));

  s->NameShown(false);
  g = Glyphs(*s);
  EXPECT_FLOAT_EQ(g[0].x, 102 - 43 - 50);
  EXPECT_FLOAT_EQ(g[0].w, 10);
  EXPECT_FLOAT_EQ(g[5].x, 102 - 1 - 20);
  s->LevelShown(false);
  g = Glyphs(*s);
  EXPECT_FLOAT_EQ(g[0].x, 52 - 30);  // centred on 52
  EXPECT_FLOAT_EQ(g[0].w, 12);
}

TEST_F(ScoreDisplay, HeadingAndHighlightedRow) {
  mojo::ScopedManualClock clock;  // the wave's phase starts at 0: the first glyph 1 px down
  auto s = Put(std::make_shared<UXBitmapFontScore>(font, table));
  s->Text("HI");
  s->HighlightScore = 9000;
  auto g = Glyphs(*s);
  ASSERT_EQ(g.size(), 2u + 10 + 4 * 8);
  EXPECT_FLOAT_EQ(g[0].x, 52 - 14);  // the heading at 14 x scale, centred
  EXPECT_FLOAT_EQ(g[0].w, 14);
  EXPECT_FLOAT_EQ(g[2].y, 2 + 15);            // rows InnerHeight / 7 apart, 1.5 rows down
  EXPECT_FLOAT_EQ(g[12].y, 2 + 15 + 10 + 1);  // row 1 waves
  EXPECT_FLOAT_EQ(g[20].y, 2 + 15 + 20);
}

TEST_F(ScoreDisplay, RowCountKeptToTheTable) {
  auto s = Put(std::make_shared<UXBitmapFontScore>(font, table));
  s->Text("");
  for (auto [asked, kept] : {std::pair{0, 1}, {-4, 1}, {10, 10}, {25, 10}}) {
    s->ScoresShown(asked);
    EXPECT_EQ(s->scoresShown, kept);
  }
  s->scoresShown = 40;  // even written directly, only the table's ten rows
  auto g = Glyphs(*s);
  EXPECT_FLOAT_EQ(g.back().y, 2 + 9 * 7);
  s->scoresShown = 0;
  EXPECT_FALSE(Glyphs(*s).empty());
}

TEST_F(ScoreDisplay, WithoutAFontOnlyTheBackground) {
  auto s = Put(std::make_shared<UXBitmapFontScore>());
  s->BGColor(Color::Blue);
  EXPECT_TRUE(Glyphs(*s).empty());
  const auto fills = Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FLOAT_EQ(fills[0].w, 104);
  EXPECT_EQ(fills[0].color, PackedColor(Color::Blue));
}

}  // namespace
