// Designer mode: corner and body grabs, quarter-cell resizing and moving through the
// page's own mouse route, one drag step per mouse event.
#include <gtest/gtest.h>

#include "core_support.h"
#include "platform/canvas.h"
#include "platform/image.h"

namespace {

// A 400 x 400 page of 40-pixel cells; the control sits at cell (2, 1), 2 x 2 cells:
// (80, 40)-(160, 120).
struct Designer : ::testing::Test {
  Stage s{400, 400};
  std::shared_ptr<Probe> c = std::make_shared<Probe>();
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(400, 400, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};

  void SetUp() override {
    c->SetGridLayout(2, 1, 2, 2);
    s.page->AddControl(c);
    s.page->Designer(true);
    s.Layout();
    ASSERT_FLOAT_EQ(s.page->CellWidth, 40);
    ASSERT_EQ(c->ControlRect, mojo::Recti(80, 40, 160, 120));
  }
  void Render() {
    s.view.OnRender(canvas);
    canvas.DiscardBatch();
  }
};

TEST_F(Designer, CornerOrBodyGrab) {
  struct Row {
    int x, y;  // relative to the control
    bool size, move;
  } rows[] = {{70, 70, true, false}, {50, 70, false, true}, {80, 80, false, true}, {-5, 10, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    s.ui.Press(80 + r.x, 40 + r.y);
    EXPECT_EQ(c->DesignSizeGrab, r.size);
    EXPECT_EQ(c->DesignMoveGrab, r.move);
    EXPECT_TRUE(c->MouseHeld);
    s.ui.Release(80 + r.x, 40 + r.y);
    EXPECT_FALSE(c->DesignSizeGrab || c->DesignMoveGrab);
  }
}

TEST_F(Designer, ResizeInQuarterCells) {
  s.ui.Move(150, 110);
  s.ui.Press(150, 110);
  ASSERT_TRUE(c->DesignSizeGrab);
  s.ui.Move(80 + 101, 40 + 59);
  EXPECT_TRUE(c->DesignSizing);
  Render();
  EXPECT_FLOAT_EQ(c->GridWidth, 2.5f);
  EXPECT_FLOAT_EQ(c->GridHeight, 1.25f);
  EXPECT_EQ(c->ControlRect, mojo::Recti(80, 40, 180, 90));
  // Less than a quarter cell right of the left edge leaves the width.
  s.ui.Move(80 + 5, 40 + 59);
  Render();
  EXPECT_FLOAT_EQ(c->GridWidth, 2.5f);
}

TEST_F(Designer, MoveOncePerMouseEvent) {
  s.ui.Move(90, 50);
  s.ui.Press(90, 50);  // (10, 10) in the control
  ASSERT_TRUE(c->DesignMoveGrab);
  s.ui.Move(80 + 52, 50);
  Render();
  EXPECT_FLOAT_EQ(c->GridX, 3);
  Render();  // no new event: no second step
  EXPECT_FLOAT_EQ(c->GridX, 3);
  s.ui.Move(80 + 52, 50);  // now (12, 10) in the moved control
  EXPECT_EQ(c->MouseX, 12);
  Render();
  EXPECT_FLOAT_EQ(c->GridX, 3);
  s.ui.Release(132, 50);
  Render();
  EXPECT_FLOAT_EQ(c->GridX, 3);
}

TEST_F(Designer, APageOfNoSizeDrawsAndDragsNothing) {
  s.ui.Move(90, 50);
  s.ui.Press(90, 50);
  s.page->ShowGrid(true);
  s.page->OnRecalcLayout(0, 0, 0, 0);  // cells of 0
  s.ui.Move(140, 50);
  s.page->OnRender(canvas);
  EXPECT_FLOAT_EQ(c->GridX, 2);
  canvas.DiscardBatch();
  s.page->Designer(false);
  s.page->OnRecalcLayout(0, 0, 100, -50);  // margins larger than the view
  s.page->OnRender(canvas);
  EXPECT_LT(canvas.Vertices().size(), 200u);
}

TEST_F(Designer, KeysAreNotRoutedButTabStillMoves) {
  auto d = std::make_shared<Probe>();
  d->SetGridLayout(6, 6, 1, 1);
  s.page->AddControl(d);
  s.Layout();
  s.page->MakeKeyView();
  s.page->Focus(d.get());
  s.ui.Tap(mojo::Key::Tab);
  EXPECT_EQ(s.page->FocusedControl, c.get());
  EXPECT_TRUE(c->keys.empty());
  EXPECT_TRUE(d->keys.empty());
}

}  // namespace
