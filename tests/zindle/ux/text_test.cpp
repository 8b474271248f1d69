// The text block and the help box: pen positions of titles, words, wraps and "/n" breaks
// with the fixed-width test font (letters 8 wide, the space 4; each glyph sits 1 right and
// 2 down of its pen), the help box's alignment, alphas and Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/strings.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/ui_stage.h"
#include "zindle/helpers.h"
#include "zindle/ux/help.h"
#include "zindle/ux/text.h"

namespace {

using marrow_test::PackedColor;
using mojo::Vec2i;
using zindle::UXHelp;
using zindle::UXText;

// The pen of every glyph drawn.
std::vector<Vec2i> Pens(const mojo::Canvas& canvas) {
  std::vector<Vec2i> out;
  for (const auto& g : marrow_test::Fills(canvas, true)) out.push_back({int(g.x) - 1, int(g.y) - 2});
  return out;
}

struct Text : ::testing::Test {
  marrow_test::UiStage p;
  // A block 200 x 64: inner 196 x 60, so a frame inset of 0.05 puts the frame 3 inside.
  std::shared_ptr<UXText> Block(const std::string& body, int inset = 10) {
    auto t = p.Put(std::make_shared<UXText>(body), 0, 0, 200, 64);
    t->TextFont(marrow_test::FixedFont(16));
    t->FrameInset(inset);
    p.page->LayoutControls();
    return t;
  }
  std::vector<Vec2i> Draw(zindle::UXControl& c) {
    p.canvas.DiscardBatch();
    c.OnRender(p.canvas);
    return Pens(p.canvas);
  }
};

TEST_F(Text, Defaults) {
  UXText t;
  EXPECT_EQ(t.TextColor(), mojo::Color::DarkGrey);
  EXPECT_EQ(t.FGColor(), mojo::Color::PicoWhite);
  EXPECT_EQ(t.SelectColor(), mojo::Color::UIBlue);
  EXPECT_EQ(t.DesignColor(), mojo::Color::UITeal);
  EXPECT_TRUE(t.isActive);
  EXPECT_EQ(t.text.rfind("The loopy parrot smiles with teeth", 0), 0u);
  EXPECT_EQ(t.text.size(), 146u);
  EXPECT_EQ(mojo::Split(t.text, "/n/n").size(), 3u);
}

TEST_F(Text, TitleAndWords) {
  auto t = Block("one two");
  ASSERT_EQ(t->FrameX, 5);
  t->Title("T");
  const auto pens = Draw(*t);
  ASSERT_EQ(pens.size(), 8u);
  EXPECT_EQ(pens[0], Vec2i(2, 5));  // bold title, half the inset further left
  EXPECT_EQ(pens[1], Vec2i(3, 5));
  EXPECT_EQ(pens[2], Vec2i(5, 26));   // the body 16 + 5 lower
  EXPECT_EQ(pens[5], Vec2i(33, 26));  // 5 + trunc(4 + 24)
  // The fill under it, in FGColor.
  const auto fills = marrow_test::Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, PackedColor(mojo::Color::PicoWhite));
}

TEST_F(Text, BreaksAndWraps) {
  auto t = Block("a/nb c/n d");
  auto pens = Draw(*t);
  ASSERT_EQ(pens.size(), 4u);
  EXPECT_EQ(pens[0], Vec2i(5, 5));
  EXPECT_EQ(pens[1], Vec2i(5, 25));   // trunc(1.3 x 16) lower
  EXPECT_EQ(pens[2], Vec2i(17, 25));  // "c", then a "/n" at the end of its word breaks twice
  EXPECT_EQ(pens[3], Vec2i(5, 65));
  // A "/n" part that happens to repeat the word's ending still breaks.
  t->Text("b/nb");
  pens = Draw(*t);
  ASSERT_EQ(pens.size(), 2u);
  EXPECT_EQ(pens[1], Vec2i(5, 25));

  // Frame 12 inside: the margin is the frame's right edge, 14 + 172 = 186 (not the inner
  // width, 196), in and outside "/n" words alike.
  const std::string as(20, 'a');
  t = Block(as + " bb " + as + " x/nbb", 40);
  ASSERT_EQ(t->FrameX, 14);
  ASSERT_EQ(t->FrameWidth, 172);
  pens = Draw(*t);
  ASSERT_EQ(pens.size(), 45u);
  EXPECT_EQ(pens[20], Vec2i(14, 14 + 19));  // "bb" would end at 194: a new line, LineHeight + 3 lower
  EXPECT_EQ(pens[42], Vec2i(178, 52));      // "x" fits
  EXPECT_EQ(pens[43], Vec2i(14, 72));       // broken, then "bb" on the new line
}

TEST_F(Text, DisabledAlphasAndFocusMarker) {
  auto t = Block("ab");
  t->Enabled(false);
  Draw(*t);
  const auto fills = marrow_test::Fills(p.canvas);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, PackedColor(mojo::Color::PicoWhite, 0.3f));
  EXPECT_EQ(marrow_test::Fills(p.canvas, true)[0].color, PackedColor(mojo::Color::DarkGrey, 0.2f));
  p.canvas.DiscardBatch();
  t->OnDrawFocus(p.canvas);  // visible against the fill: the caption's colour at half alpha
  const auto lines = marrow_test::Corners(p.canvas, 2, 0);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].color, PackedColor(mojo::Color::DarkGrey, 0.5f));
}

TEST_F(Text, EnterClicksOnRelease) {
  auto t = Block("ab");
  int clicks = 0;
  t->Clicked = [&] { ++clicks; };
  p.Focus(*t);
  for (int type : {mojo::EventType::KeyDown, mojo::EventType::KeyRepeat}) {
    p.Key(*t, type, mojo::Key::Enter);
    EXPECT_TRUE(t->KeyPressed);
  }
  EXPECT_EQ(clicks, 0);
  p.Key(*t, mojo::EventType::KeyUp, mojo::Key::Enter);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(t->KeyPressed);
}

TEST_F(Text, HelpBox) {
  auto h = p.Put(std::make_shared<UXHelp>(), 0, 0, 200, 44);  // inner height 40
  h->TextFont(marrow_test::FixedFont(16));
  EXPECT_FALSE(h->isActive);
  EXPECT_EQ(h->TextAlign(), zindle::ALIGN_NONE);
  zindle::g_helpText = "";
  Draw(*h);
  EXPECT_TRUE(p.canvas.Vertices().empty());  // not even the box

  zindle::g_helpText = "hi there";
  h->BGColor(mojo::Color::Blue);
  const int top = Draw(*h).at(0).y;
  EXPECT_EQ(top, h->FrameY);
  EXPECT_EQ(marrow_test::Fills(p.canvas)[0].color, PackedColor(mojo::Color::Blue, 0.3f));
  h->TextAlign(zindle::ALIGN_CENTERLEFT);
  EXPECT_EQ(Draw(*h).at(0).y, top + 12);  // trunc((40 - 16) / 2)
  h->TextAlign(zindle::ALIGN_CENTERED);
  EXPECT_EQ(Draw(*h).at(0).y, top);
  zindle::g_helpText = "";
}

}  // namespace
