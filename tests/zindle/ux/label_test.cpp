// Labels, the image label, padding and glyph-sheet text on the recorded batch.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/ux/bitmapfonttext.h"
#include "zindle/ux/imagelabel.h"
#include "zindle/ux/label.h"
#include "zindle/ux/padding.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using mojo::Color;

struct Labels : ::testing::Test {
  marrow_test::UiStage p;
  template <typename T>
  std::shared_ptr<T> Put(std::shared_ptr<T> c, int w = 100, int h = 40) {
    p.Put(c, 0, 0, w, h);
    c->TextFont(marrow_test::FixedFont(12));
    p.canvas.DiscardBatch();
    return c;
  }
  void Draw(zindle::UXControl& c) {
    p.canvas.DiscardBatch();
    c.OnRender(p.canvas);
  }
};

TEST_F(Labels, PlainAndBold) {
  auto l = Put(std::make_shared<zindle::UXLabel>());
  EXPECT_EQ(l->text, "Label");
  EXPECT_EQ(l->TextColor(), Color::LightGrey);
  EXPECT_FALSE(l->isActive);
  Draw(*l);
  EXPECT_TRUE(Fills(p.canvas).empty());  // both colours unset
  const auto plain = Fills(p.canvas, true);
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[0].color, PackedColor(Color::LightGrey));
  for (auto set : {&zindle::UXLabel::Bold, &zindle::UXLabel::TextBold}) {
    auto b = Put(std::make_shared<zindle::UXLabel>());
    ((*b).*set)(true);
    Draw(*b);
    const auto bold = Fills(p.canvas, true);
    ASSERT_EQ(bold.size(), 10u);
    EXPECT_EQ(bold[5].x, bold[0].x + 1);
    EXPECT_EQ(bold[0].x, plain[0].x);
  }
}

TEST_F(Labels, ColoursAndDisabledAlphas) {
  auto l = Put(std::make_shared<zindle::UXLabel>("ab"));
  l->BGColor(Color::Blue);
  l->Enabled(false);
  Draw(*l);
  const auto fills = Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);  // the whole control, border included
  EXPECT_EQ(fills[0].w, 100);
  EXPECT_EQ(fills[0].h, 40);
  EXPECT_EQ(fills[0].color, PackedColor(Color::Blue, 0.3f));
  EXPECT_EQ(Fills(p.canvas, true)[0].color, PackedColor(Color::LightGrey, 0.2f));
}

TEST_F(Labels, ImageLabelDrawsAnUntintedPicture) {
  auto l = Put(std::make_shared<zindle::UXImageLabel>("ab"));
  EXPECT_EQ(l->designText, "ImageLabel");
  EXPECT_FALSE(l->isActive);
  l->BGImage(std::make_shared<mojo::Image>(8, 8));
  Draw(*l);
  const auto quads = Fills(p.canvas, true);
  ASSERT_EQ(quads.size(), 3u);  // the picture, then the caption
  EXPECT_EQ(quads[0].w, 100);
  EXPECT_EQ(quads[0].h, 40);
  EXPECT_EQ(quads[0].color, PackedColor(Color::White));
  l->FGColor(Color::Red);  // a colour without a picture fills the inner rectangle
  Draw(*l);
  const auto fills = Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].x, 2);
  EXPECT_EQ(fills[0].color, PackedColor(Color::Red));
}

TEST_F(Labels, Padding) {
  auto pad = Put(std::make_shared<zindle::UXPadding>());
  EXPECT_EQ(pad->Border(), 0);
  EXPECT_FALSE(pad->isActive);
  Draw(*pad);
  EXPECT_TRUE(p.canvas.Vertices().empty());
  pad->BGColor(Color::Green);
  Draw(*pad);
  const auto fills = Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].x, 0);
  EXPECT_EQ(fills[0].w, 100);
}

TEST_F(Labels, GlyphSheetText) {
  auto sheet = std::make_shared<zindle::ArcadeFont>(std::make_shared<mojo::Image>(128, 128));
  // 54 high with a border of 2: glyphs of 0.4 x 50 = 20; the frame at x 4, 100 wide.
  auto t = Put(std::make_shared<zindle::UXBitmapFontText>(sheet, "HELLO"), 109, 54);
  ASSERT_EQ(t->FrameX, 4);
  ASSERT_EQ(t->FrameWidth, 100);
  EXPECT_EQ(t->TextColor(), Color::White);
  t->FGColor(Color::Blue);
  Draw(*t);
  auto glyphs = Fills(p.canvas, true);
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(glyphs[0].x, 4);  // 54 - trunc(5 x 20 x 0.5)
  EXPECT_EQ(glyphs[0].w, 20);
  EXPECT_EQ(glyphs[1].x, 24);
  t->Enabled(false);  // 0.3 and 0.2 of the page alpha, not less
  Draw(*t);
  EXPECT_EQ(Fills(p.canvas)[0].color, PackedColor(Color::Blue, 0.3f));
  EXPECT_EQ(Fills(p.canvas, true)[0].color, PackedColor(Color::White, 0.2f));

  auto none = Put(std::make_shared<zindle::UXBitmapFontText>(nullptr, "HELLO"));
  EXPECT_EQ(none->text, "Control");
  none->FGColor(Color::Blue);
  Draw(*none);
  EXPECT_EQ(Fills(p.canvas).size(), 1u);
  EXPECT_TRUE(Fills(p.canvas, true).empty());
}

}  // namespace
