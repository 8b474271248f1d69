// Sizer drags through the page, the refused drag at the docked minimum, the spacer.
#include <gtest/gtest.h>

#include "core_support.h"
#include "zindle/core/sizers.h"

namespace {

using mojo::Recti;

// A bottom panel 50 high with a horizontal sizer above it and a fill over both.
struct BottomPanel : ::testing::Test {
  Stage s;
  std::shared_ptr<Probe> panel = std::make_shared<Probe>();
  std::shared_ptr<zindle::UXHorizontalSizer> sizer = std::make_shared<zindle::UXHorizontalSizer>();
  std::shared_ptr<Probe> fill = std::make_shared<Probe>();

  void SetUp() override {
    panel->SetPixelLayout("bottomfill", 50);
    sizer->SetPixelLayout("bottomfill", 6);
    fill->SetPixelLayout("fill");
    s.page->AddControl(panel);
    s.page->AddControl(sizer);
    s.page->AddControl(fill);
    s.Layout();
    ASSERT_EQ(panel->ControlRect, Recti(0, 250, 400, 300));
    ASSERT_EQ(sizer->ControlRect, Recti(0, 244, 400, 250));
    s.ResetCounts();
    panel->resizes = 0;
  }
};

TEST_F(BottomPanel, DragUpInStepsMakesThePanelTallerAndTheSizerFollows) {
  s.ui.Move(200, 247);
  s.ui.Press(200, 247);
  // Each step is measured from the bar's new place, so the pointer stays on it.
  for (int y : {245, 243, 241}) s.ui.Move(200, y);
  EXPECT_EQ(panel->PixelHeight, 56);
  EXPECT_EQ(panel->ControlRect, Recti(0, 244, 400, 300));
  EXPECT_EQ(sizer->ControlRect, Recti(0, 238, 400, 244));
  EXPECT_EQ(fill->ControlRect, Recti(0, 0, 400, 238));
  EXPECT_TRUE(sizer->Hover);
  s.ui.Release(200, 241);
  EXPECT_FALSE(sizer->MouseHeld);
}

TEST_F(BottomPanel, AMoveThatOutrunsTheBarStillResizes) {
  s.ui.Move(200, 247);
  s.ui.Press(200, 247);
  s.ui.Move(200, 237);  // 10 up, off the bar
  EXPECT_EQ(panel->PixelHeight, 60);
  EXPECT_EQ(sizer->ControlRect, Recti(0, 234, 400, 240));
  // The same event, searched on after the bar let go, finds the moved bar under the
  // pointer: it is hot and hovered again and the drag goes on.
  EXPECT_TRUE(sizer->Hover);
  EXPECT_EQ(s.page->HotControl, sizer.get());
  s.ui.Move(200, 236);
  EXPECT_EQ(panel->PixelHeight, 61);
}

TEST_F(BottomPanel, DragDownIsRefusedAtTheDockedHeightButLaysOut) {
  s.ui.Press(200, 247);
  const int afterPress = s.Renders();
  EXPECT_EQ(afterPress, 1);  // held changed
  s.ui.Move(200, 257);
  EXPECT_EQ(panel->PixelHeight, 50);
  EXPECT_EQ(panel->resizes, 1);
  EXPECT_GT(s.Renders(), afterPress);
}

TEST_F(BottomPanel, PressAndReleaseWithoutMoveChangesNoSize) {
  s.ui.Press(200, 247);
  s.ui.Release(200, 247);
  EXPECT_EQ(panel->PixelHeight, 50);
  EXPECT_EQ(panel->resizes, 0);
  EXPECT_EQ(s.Renders(), 2);  // held on, held off
}

TEST_F(BottomPanel, NoMatchingEdgeNoLayout) {
  s.page->ControlBottomResize(123, 5);
  s.page->ControlLeftResize(123, 5);
  EXPECT_EQ(panel->resizes, 0);
  EXPECT_EQ(s.Renders(), 0);
}

TEST(Sizers, VerticalSizerWithLeftAlignWidensTheControlBeforeIt) {
  Stage s;
  auto left = std::make_shared<Probe>();
  auto bar = std::make_shared<zindle::UXVerticalSizer>();
  left->SetPixelLayout("leftfill", 100);
  bar->SetPixelLayout("leftfill", 6);
  bar->SizerAlign = zindle::ALIGN_LEFT;
  s.page->AddControl(left);
  s.page->AddControl(bar);
  s.Layout();
  ASSERT_EQ(bar->ControlRect, Recti(100, 0, 106, 300));
  s.ui.Drag(103, 100, 113, 100);
  EXPECT_EQ(left->PixelWidth, 110);
  EXPECT_EQ(bar->ControlRect, Recti(110, 0, 116, 300));
}

TEST(Sizers, BordersStayZeroAndTheSpacerTakesSpace) {
  zindle::UXHorizontalSizer h;
  zindle::UXVerticalSizer v;
  zindle::UXSpacer sp;
  for (zindle::UXControl* c : {static_cast<zindle::UXControl*>(&h), static_cast<zindle::UXControl*>(&v),
                               static_cast<zindle::UXControl*>(&sp)}) {
    c->Border(3);
    c->Padding(3);
    EXPECT_EQ(c->Border(), 0);
    EXPECT_EQ(c->DoubleBorder, 4);
  }
  EXPECT_EQ(h.DesignColor(), mojo::Color::Orange);
  EXPECT_EQ(sp.DesignColor(), mojo::Color::Pine);

  zindle::UXPageView page;
  auto spacer = std::make_shared<zindle::UXSpacer>();
  auto next = std::make_shared<zindle::UXControl>();
  spacer->SetPixelLayout("left", 20);
  next->SetPixelLayout("left");
  page.AddControl(spacer);
  page.AddControl(next);
  page.OnRecalcLayout(0, 0, 400, 300);
  EXPECT_EQ(next->ControlRect.minX, 20);
}

}  // namespace

namespace {

// Each way a sizer's neighbour grows, dragged far past the page's edge that way: the bar
// stops inside the page, flush with the neighbour, and a press there grabs it again.
TEST(Sizers, ADragPastThePageLeavesTheBarOnIt) {
  const struct Row {
    const char* name;
    bool horizontal;
    int align;
    const char* dock;
    int from, to;  // along the drag, across at 150
    Recti bar, neighbour;
  } rows[] = {
      {"under a bottom panel, up", true, zindle::ALIGN_NONE, "bottomfill", 197, -500, Recti(0, 0, 400, 6),
       Recti(0, 6, 400, 300)},
      {"over a top panel, down", true, zindle::ALIGN_TOP, "topfill", 103, 900, Recti(0, 294, 400, 300),
       Recti(0, 0, 400, 294)},
      {"before a right panel, left", false, zindle::ALIGN_NONE, "rightfill", 297, -500, Recti(0, 0, 6, 300),
       Recti(6, 0, 400, 300)},
      {"after a left panel, right", false, zindle::ALIGN_LEFT, "leftfill", 103, 900, Recti(394, 0, 400, 300),
       Recti(0, 0, 394, 300)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Stage s;
    auto neighbour = std::make_shared<Probe>();
    std::shared_ptr<zindle::UXControl> bar;
    if (r.horizontal) bar = std::make_shared<zindle::UXHorizontalSizer>();
    else bar = std::make_shared<zindle::UXVerticalSizer>();
    neighbour->SetPixelLayout(r.dock, r.horizontal ? 400 : 100, r.horizontal ? 100 : 300);
    bar->SetPixelLayout(r.dock, r.horizontal ? 400 : 6, r.horizontal ? 6 : 300);
    bar->SizerAlign = r.align;
    s.page->AddControl(neighbour);
    s.page->AddControl(bar);
    s.Layout();
    const auto at = [&](int along) {
      return r.horizontal ? mojo::Vec2i(150, along) : mojo::Vec2i(along, 150);
    };
    s.ui.Drag(at(r.from).x, at(r.from).y, at(r.to).x, at(r.to).y);
    EXPECT_EQ(bar->ControlRect, r.bar);
    EXPECT_EQ(neighbour->ControlRect, r.neighbour);
    // Grabbed where it stopped, it drags back.
    const int mid = r.horizontal ? r.bar.minY + 3 : r.bar.minX + 3;
    const int back = r.to < 0 ? mid + 50 : mid - 50;
    s.ui.Drag(at(mid).x, at(mid).y, at(back).x, at(back).y);
    EXPECT_EQ(r.horizontal ? bar->ControlRect.minY : bar->ControlRect.minX,
              (r.horizontal ? r.bar.minY : r.bar.minX) + (back - mid));
  }
}

}  // namespace
