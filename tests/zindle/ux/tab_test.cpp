// The tab strip: filling and shortening, widths from the caption, hover with strict edges,
// presses on tabs and on the add button, and the selected tab's drawing.
#include "zindle/ux/tab.h"

#include <gtest/gtest.h>

#include "support/batch.h"
#include "support/fonts.h"
#include "support/printed.h"
#include "support/ui_stage.h"

namespace {

using marrow_test::Fills;
using marrow_test::PackedColor;
using mojo::Color;
using zindle::UXTab;

struct Tabs : ::testing::Test {
  marrow_test::UiStage p;
  int chosen = 0;
  // 300 x 24: margin 6, text line 7, a tab is 8 px a letter plus 18.
  std::shared_ptr<UXTab> Put() {
    auto t = std::make_shared<UXTab>();
    t->TextFont(marrow_test::FixedFont(12));
    t->TabChosen = [this] { ++chosen; };
    p.Put(t, 0, 0, 300, 24);
    return t;
  }
  std::vector<marrow_test::QuadRect> Draw(UXTab& t) {
    p.canvas.DiscardBatch();
    t.OnRender(p.canvas);
    return Fills(p.canvas);
  }
  void Click(int x, int y) {
    p.Move(*p.page, x, y);
    p.Press(*p.page, x, y);
    p.Release(*p.page, x, y);
  }
};

TEST_F(Tabs, AddAndSetKeepTheCount) {
  UXTab t;
  EXPECT_EQ(t.designText, "Tab");
  EXPECT_EQ(t.BGColor(), Color::UIBlue);
  t.AddTab("", 1);
  EXPECT_EQ(t.TabCount, 0);
  for (int i = 1; i <= 30; ++i) t.AddTab("t" + std::to_string(i), i * 10);
  EXPECT_EQ(t.TabCount, 29);
  EXPECT_EQ(t.TabNames[29], "t29");
  EXPECT_EQ(t.TabValues[29], 290);
  EXPECT_EQ(t.TabValues[0], -1);

  UXTab s;
  s.SetTab(0, "x", 1);
  s.SetTab(30, "x", 1);
  EXPECT_EQ(s.TabCount, 0);
  s.SetTab(5, "five", 5);
  EXPECT_EQ(s.TabCount, 5);
  s.SetTab(3, "", 0);  // an earlier tab only hides
  EXPECT_EQ(s.TabCount, 5);
  s.SetTab(5, "", 0);  // the last one shortens by one, not past the empty ones
  EXPECT_EQ(s.TabCount, 4);
}

TEST_F(Tabs, WidthsAndPlacement) {
  auto t = Put();
  t->SetTab(5, "abc", 0);  // tabs 1..4 take no room
  auto fills = Draw(*t);
  ASSERT_GE(fills.size(), 3u);
  EXPECT_FLOAT_EQ(fills[0].w, 300);  // the strip background
  EXPECT_EQ(fills[0].color, PackedColor(t->BackColor()));
  EXPECT_FLOAT_EQ(fills[1].x, 1);  // tab 5 first
  EXPECT_FLOAT_EQ(fills[1].w, 3 * 8 + 18);
  EXPECT_EQ(fills[1].color, PackedColor(t->TabColor()));
  EXPECT_EQ(fills.back().color, PackedColor(Color::UIBlue));  // the bottom strip
  EXPECT_FLOAT_EQ(fills.back().y, 22);
  EXPECT_EQ(fills.size(), 3u);  // TabSelected 0: nothing drawn as selected
  EXPECT_EQ(t->TabWidth(5), 42);
  EXPECT_EQ(t->TabWidth(0), 0);
  EXPECT_EQ(t->TabWidth(30), 0);
}

TEST_F(Tabs, HoverAndPressUseStrictEdges) {
  auto t = Put();
  t->AddTab("ab", 1);  // 1 .. 35
  t->AddTab("c", 2);   // 35 .. 61
  struct Case {
    int x, hover;
  } cases[] = {{1, -1}, {2, 1}, {34, 1}, {35, -1}, {36, 2}, {60, 2}, {61, -1}, {200, -1}};
  for (const auto& c : cases) {
    p.Move(*p.page, c.x, 10);
    EXPECT_EQ(t->HoverTab, c.hover) << c.x;
  }
  Click(35, 10);
  EXPECT_EQ(t->TabSelected(), 0);
  EXPECT_EQ(chosen, 0);
  Click(40, 10);
  EXPECT_EQ(t->TabSelected(), 2);
  EXPECT_EQ(chosen, 1);

  auto fills = Draw(*t);  // tab 2 in the background colour, its caption bold
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[3].color, PackedColor(Color::UIBlue));
  EXPECT_FLOAT_EQ(fills[3].x, 35);
  const auto glyphs = Fills(p.canvas, true);
  ASSERT_EQ(glyphs.size(), 2u + 2);
  EXPECT_FLOAT_EQ(glyphs[3].x, glyphs[2].x + 1);
}

TEST_F(Tabs, HoveredTabIsShaded) {
  auto t = Put();
  t->AddTab("ab", 1);
  t->AddTab("c", 2);
  p.Move(*p.page, 10, 10);
  auto fills = Draw(*t);
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[2].color, PackedColor(Color::UIBlue * 0.5f));
}

TEST_F(Tabs, AddButtonOnlyPrints) {
  auto t = Put();
  t->AddTab("ab", 1);
  t->ShowAddTab(true);
  p.Move(*p.page, 40, 10);  // the button: side 22 - 6 = 16 at (35, 6)
  Draw(*t);
  EXPECT_TRUE(t->AddHover);
  const std::string printed = marrow_test::Printed([&] {
    p.Press(*p.page, 40, 10);
    p.Release(*p.page, 40, 10);
  });
  EXPECT_EQ(printed, "click add\n");
  EXPECT_EQ(t->TabSelected(), 0);
  EXPECT_EQ(chosen, 0);
  p.Move(*p.page, 100, 10);
  auto fills = Draw(*t);
  EXPECT_FALSE(t->AddHover);
  EXPECT_EQ(fills[2].color, PackedColor(Color::DarkGrey, 0.5f));
}

}  // namespace
