// The score display on the recorded batch: columns, row heights with and without a
// heading, the waving highlighted row, the row count kept to the table, and no font; and
// read back, a table a player names through the run loop, whose columns keep their places.
#include "zindle/ux/bitmapfontscore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/ux/textfield.h"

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

// A sheet whose glyph g is a solid 16 x 16 cell that says g: red (g mod 16) x 17, green
// (g div 16) x 17, blue full.
std::shared_ptr<zindle::ArcadeFont> CodedSheet() {
  mojo::Pixmap pm(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int g = (y / 16) * 16 + x / 16;
      pm.SetPixel(x, y, uint8_t((g % 16) * 17), uint8_t((g / 16) * 17), uint8_t(255), uint8_t(255));
    }
  return std::make_shared<zindle::ArcadeFont>(std::make_shared<mojo::Image>(pm, 0));
}

// The glyph whose cell covers the pixel, -1 for none.
int GlyphAt(const mojo::Pixmap& pm, int x, int y) {
  const uint32_t c = marrow_test::RGBA(pm, x, y);
  if (((c >> 8) & 0xFF) < 200) return -1;
  const int r = int(c >> 24), g = int((c >> 16) & 0xFF);
  return (g + 8) / 17 * 16 + (r + 8) / 17;
}

// A ten-digit score, a 300-letter name, names with letters above 127 in Latin-1 (typed) and
// in UTF-8 (an author's text), and one beyond Latin-1. Score 0..190, level 190..270 and name
// 270..398 keep their places: a number too wide is drawn smaller, a name is cut to the
// letters that fit, a letter is one glyph.
TEST(ScoreTable, ColumnsKeepTheirPlacesAndALetterIsOneGlyph) {
  for (const bool framed : {true, false}) {
    SCOPED_TRACE(framed ? "a frame after each key" : "the keys in one turn");
    marrow_test::UiStage s(420, 300);
    s.page->PageColor(Color::Black);
    auto field = s.Put(std::make_shared<zindle::UXTextField>(), 0, 0, 420, 30);
    auto table = std::make_shared<zindle::ArcadeScore>();
    std::string longName;
    for (int i = 0; i < 300; ++i) longName += char('a' + i % 26);
    table->Add(1234567890, 3, longName);
    table->Add(555555, 1, "zo\xC3\xAB");     // UTF-8
    table->Add(444444, 1, "\xC5\x81ukasz");  // an L with a stroke: no byte holds it
    table->Add(999999, 2, "");               // the player's, named below
    auto board = s.Put(std::make_shared<UXBitmapFontScore>(CodedSheet(), table), 0, 40, 404, 254);
    board->Text("");
    board->ScoresShown(4);
    board->TextColor(Color::White);
    field->EnterPressed = [&] { table->UpdateName(field->FieldText); };
    s.page->MakeKeyView();
    field->ForceFocus();

    marrow_test::SdlQueue q(s.window);
    const auto then = [&] {
      if (framed) s.app.RequestRender(), q.Turn();
    };
    for (const char c : std::string("zo\xEB")) q.Text(std::string(1, c)), then();  // e with diaeresis
    q.Tap(mojo::Key::Enter), then();
    s.app.RequestRender(), q.Turn();
    EXPECT_EQ(marrow_test::SdlQueue::Waiting(), 0);
    EXPECT_EQ(table->Names[1], "ZO\xCB");
    EXPECT_EQ(table->Names[2], "ZO\xCB");
    EXPECT_EQ(table->Names[3], "?UKASZ");

    auto pm = marrow_test::RenderOffscreen(420, 300, [&](mojo::Canvas& c) { s.view.OnRender(c); });
    ASSERT_TRUE(pm);
    if (framed) pm->Save(marrow_test::ScratchDir("zindle_ux") + "/score_table.png");
    // Rows 62 px apart from y 42; the middle of each row's 32 px glyphs.
    const auto mid = [](int row) { return 40 + 2 + 62 * row + 16; };
    const std::vector<int> names[] = {
        {'A', 'B', 'C', 'D'}, {-1, 'Z', 'O', 0xCB}, {-1, 'Z', 'O', 0xCB}, {'?', 'U', 'K', 'A'}};
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      std::vector<int> got;
      for (int k = 0; k < 4; ++k) got.push_back(GlyphAt(*pm, 270 + 32 * k + 16, mid(row)));
      EXPECT_EQ(got, names[row]);
      EXPECT_EQ(GlyphAt(*pm, 399, mid(row)), -1) << "nothing right of the name";
      EXPECT_EQ(GlyphAt(*pm, 1, mid(row)), -1) << "nothing left of the inner edge";
      EXPECT_EQ(GlyphAt(*pm, 254, mid(row)), '0' + table->Levels[row]) << "the level at its place";
      EXPECT_EQ(GlyphAt(*pm, 220, mid(row)), -1) << "the gap before the level";
    }
    // Ten digits in the score column's 188 px, 18.8 px each, down to its right end.
    std::string digits;
    for (int k = 0; k < 10; ++k) digits += char(GlyphAt(*pm, 2 + int(18.8 * k + 9.4), mid(0)));
    EXPECT_EQ(digits, "1234567890");
    EXPECT_EQ(GlyphAt(*pm, 189, mid(0)), '0');
    EXPECT_EQ(GlyphAt(*pm, 192, mid(0)), -1);
  }
}

}  // namespace
