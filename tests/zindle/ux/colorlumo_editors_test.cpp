#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "support/batch.h"
#include "support/ui_stage.h"
#include "zindle/ux/colorlumo_editors.h"

using marrow_test::Disc;
using marrow_test::Discs;
using zindle::ColorTags;
using zindle::UXColorTag;
using zindle::UXColorTags;

namespace {

uint32_t Packed(int r, int g, int b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

struct Editors : marrow_test::UiStage, ::testing::Test {
  std::shared_ptr<ColorTags> store = std::make_shared<ColorTags>();
  std::vector<Disc> Render(zindle::UXControl& c) {
    canvas.DiscardBatch();
    c.OnRender(canvas);
    return Discs(canvas);
  }
  // Nine tags whose shade 0 has red = 10 + tag.
  void NineTags() {
    for (int t = 0; t < 9; ++t) store->AddTag(uint8_t(10 + t), 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4);
  }
};

}  // namespace

// 96 px wide: the unit d is 10, the shades sit 50/3 apart from x = 15 at y = 12.5.
TEST_F(Editors, TagShowsUsedShadesAndPicksUnderThePointer) {
  for (int s = 0; s < 3; ++s) store->AddTagColor(0, s, uint8_t(50 * s + 10), 20, 30);
  auto w = Put(std::make_shared<UXColorTag>(store), 0, 0, 96, 40);
  int clicks = 0;
  w->Clicked = [&] { ++clicks; };

  // A press picks the shade under it, though no frame showed the pointer there.
  std::vector<Disc> d = Render(*w);
  Press(*w, 40, 10);
  Release(*w, 40, 10);
  EXPECT_EQ(w->SelectedShade, 2);
  EXPECT_EQ(clicks, 2);  // the widget's and the control's own on release
  w->ColorSelect(0);
  clicks = 0;
  Mouse(*w, mojo::EventType::MouseLeave, 200, 200);
  EXPECT_EQ(w->HoverShade, -1);
  d = Render(*w);
  // shade 0 selected: a blue ring of radius 10 under the shade at 8; then shades 1 and 2
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].color, marrow_test::PackedColor(mojo::Color::UIBlue));
  EXPECT_NEAR(d[0].r, 10.0f, 0.01f);
  const uint32_t want[] = {Packed(10, 20, 30), Packed(60, 20, 30), Packed(110, 20, 30)};
  for (int s = 0; s < 3; ++s) {
    const Disc& c = d[size_t(s) + 1];
    EXPECT_EQ(c.color, want[s]) << s;  // exact bytes, whatever the page alpha
    EXPECT_NEAR(c.x, 15.0f + s * 50.0f / 3.0f, 0.01f) << s;
    EXPECT_NEAR(c.y, 12.5f, 0.01f);
    EXPECT_NEAR(c.r, s == 0 ? 8.0f : 10.0f, 0.01f) << s;
  }

  // Far right: shade 4, over an empty place; a press selects it and fires.
  Move(*w, 95, 10);
  Render(*w);
  EXPECT_EQ(w->HoverShade, 4);
  Press(*w, 95, 10);
  EXPECT_EQ(w->SelectedShade, 4);
  EXPECT_EQ(clicks, 1);
  Release(*w, 95, 10);
  EXPECT_EQ(clicks, 2);  // the control's own click on release
  Move(*w, 95, 10);
  Render(*w);
  Press(*w, 95, 10);  // the selected shade again: nothing from the widget
  EXPECT_EQ(clicks, 2);
  Release(*w, 95, 10);

  // Over shade 1: a hover ring at 0.8 of the blue, radius 12.
  Move(*w, 32, 10);
  d = Render(*w);
  EXPECT_EQ(w->HoverShade, 1);
  ASSERT_GE(d.size(), 2u);
  EXPECT_EQ(d[1].color, marrow_test::PackedColor(mojo::Color::UIBlue * 0.8f));
  EXPECT_NEAR(d[1].r, 12.0f, 0.01f);

  w->Tag(300);
  EXPECT_EQ(w->Tag(), 255);
  EXPECT_EQ(w->SelectedShade, 0);
  w->ColorSelect(9);
  EXPECT_EQ(w->SelectedShade, 4);
  w->ColorSelect(-2);
  EXPECT_EQ(w->SelectedShade, 0);
}

// A tag deleted from the store, or never added, is no longer shown nor picked from: its
// leftover shades stay in the store's table, but past its last tag.
TEST_F(Editors, OneTagEditorStopsShowingADeletedTag) {
  store->AddTag();
  store->AddTag(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  store->AddTag(200, 0, 0, 200, 0, 0, 200, 0, 0, 200, 0, 0, 200, 0, 0);
  auto w = Put(std::make_shared<UXColorTag>(store), 0, 0, 96, 40);
  w->Tag(2);
  int clicks = 0;
  w->Clicked = [&] { ++clicks; };
  EXPECT_EQ(Render(*w).size(), 6u);  // the selected shade's ring and five shades
  store->DeleteTag(0);               // tag 2 moves to 1; the old tag 2 is past the last one
  EXPECT_TRUE(Render(*w).empty());
  Press(*w, 95, 10);
  Release(*w, 95, 10);
  EXPECT_EQ(w->SelectedShade, 0);
  EXPECT_EQ(clicks, 1) << "only the control's own click on release";
  Mouse(*w, mojo::EventType::MouseLeave, 200, 200);
  w->Tag(1);
  const auto d = Render(*w);
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[1].color, Packed(200, 0, 0));
  w->Tag(9);
  EXPECT_TRUE(Render(*w).empty());
}

TEST_F(Editors, TagsFollowTheStore) {
  store->AddTag();
  store->AddTag();
  store->AddTag();
  UXColorTags list(store);
  list.tag = 7;
  list.Tags(store);
  EXPECT_EQ(list.Tag(), 2);
  UXColorTag one(store);
  one.tag = 7;
  one.Tags(store);
  EXPECT_EQ(one.Tag(), 2);

  auto empty = std::make_shared<ColorTags>();
  list.Tags(empty);
  EXPECT_EQ(list.Tag(), -1);
  one.Tags(empty);
  EXPECT_EQ(one.Tag(), -1);
  auto w = Put(std::make_shared<UXColorTags>(empty), 0, 0, 200, 300);
  EXPECT_TRUE(Render(*w).empty());
  auto v = Put(std::make_shared<UXColorTag>(empty), 0, 0, 96, 40);
  v->Tags(empty);
  EXPECT_TRUE(Render(*v).empty());

  list.Rows(0);
  EXPECT_EQ(list.Rows(), 1);
  list.Rows(7);
  EXPECT_EQ(list.Rows(), 4);
  list.Tag(-5);
  EXPECT_EQ(list.Tag(), 0);
}

// 200 px wide with two tags a line: unit 10, lines 30 apart from y = 2.5, columns at x = 15
// and 115.
TEST_F(Editors, TagsLayOutLinesAndPick) {
  NineTags();
  auto w = Put(std::make_shared<UXColorTags>(store), 0, 0, 200, 300);
  int clicks = 0;
  w->Clicked = [&] { ++clicks; };
  const std::vector<Disc> d = Render(*w);
  std::set<float> lines;
  int lastLine = 0;
  for (const Disc& c : d) {
    if (c.color == marrow_test::PackedColor(mojo::Color::UIBlue)) continue;  // tag 0's halo
    lines.insert(c.y);
    if (c.y > 120) {
      ++lastLine;
      EXPECT_LT(c.x, 100.0f);  // tag 8 stands alone in the first column
    }
  }
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(lastLine, 5);
  EXPECT_EQ(*lines.begin(), 12.5f);
  EXPECT_EQ(d.size(), 9u * 5 + 5);

  // Over tag 5 (line 2, second column): highlighted, and a press selects it.
  Move(*w, 130, 75);
  Render(*w);
  EXPECT_EQ(w->HoverTag, 5);
  Press(*w, 130, 75);
  EXPECT_EQ(w->Tag(), 5);
  EXPECT_EQ(clicks, 1);
  Release(*w, 130, 75);
  Move(*w, 130, 75);
  Render(*w);
  Press(*w, 130, 75);
  EXPECT_EQ(clicks, 2);  // only the release's own click
  Release(*w, 130, 75);
}

TEST_F(Editors, TagsScrollByQuarterLines) {
  NineTags();
  auto fits = Put(std::make_shared<UXColorTags>(store), 0, 0, 200, 300);
  Move(*fits, 10, 10);
  Mouse(*fits, mojo::EventType::MouseWheel, 10, 10, 0, {0, -3});
  EXPECT_EQ(fits->Scroll, 0);  // everything fits: the limit holds at once
  EXPECT_EQ(Render(*fits).front().y, 12.5f);

  // 60 px high: two of five lines fit, the list scrolls by at most three lines.
  page->RemoveControl(fits);
  auto w = Put(std::make_shared<UXColorTags>(store), 0, 0, 200, 60);
  w->Tag(100);  // no halo
  Mouse(*w, mojo::EventType::MouseWheel, 10, 10, 0, {0, -1});
  EXPECT_NEAR(Render(*w).front().y, 12.5f - 7.5f, 0.01f);
  Mouse(*w, mojo::EventType::MouseWheel, 10, 10, 0, {0, -100});
  EXPECT_NEAR(Render(*w).front().y, 12.5f - 90.0f, 0.01f);
  EXPECT_EQ(w->Scroll, 12);
  Mouse(*w, mojo::EventType::MouseWheel, 10, 10, 0, {0, 40});
  EXPECT_EQ(w->Scroll, 0);

  // No width yet: nothing to lay out.
  auto none = Put(std::make_shared<UXColorTags>(store), 0, 0, 0, 60);
  EXPECT_TRUE(Render(*none).empty());
}
