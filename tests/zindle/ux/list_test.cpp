// The list model on its own: the selection clamp, the row-height guard and the default
// header painter.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/ux/list.h"

namespace {

using zindle::UXList;

TEST(List, SelectionIsClampedToTheRows) {
  UXList l;
  EXPECT_EQ(l.Count(), -1);
  EXPECT_EQ(l.itemSelected, 0);
  EXPECT_EQ(l.ItemSelected(), -1);  // stored 0, but there are no rows
  l.Count(4);
  l.ItemSelected(9);
  EXPECT_EQ(l.itemSelected, 4);
  l.ItemSelected(-5);
  EXPECT_EQ(l.itemSelected, -1);
  l.ItemSelected(3);
  l.Clear();
  EXPECT_EQ(l.itemSelected, 3);
  EXPECT_EQ(l.ItemSelected(), -1);
  EXPECT_EQ(l.FooterHeight(), 0);
  EXPECT_EQ(l.FooterTop, -1);
}

TEST(List, RowHeightBelowOneIsRefused) {
  UXList l;
  for (int h : {0, -3}) l.ItemHeight(h);
  EXPECT_EQ(l.ItemHeight(), 18);
  l.ItemHeight(7);
  EXPECT_EQ(l.ItemHeight(), 7);
}

TEST(List, HeaderBarFollowsTheHeaderHeight) {
  auto target = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  canvas.Viewport(mojo::Recti(0, 0, 64, 64));
  UXList l;
  l.HeaderHeight(30);
  l.OnRenderHeader(canvas, 50);
  ASSERT_GE(canvas.Vertices().size(), 4u);
  EXPECT_EQ(canvas.Vertices()[2].x, 50);
  EXPECT_EQ(canvas.Vertices()[2].y, 30);
  canvas.DiscardBatch();
  l.HeaderHeight(0);
  l.OnRenderHeader(canvas, 50);
  EXPECT_TRUE(canvas.Vertices().empty());
}

}  // namespace
