// Control layout on a 400 x 300 page: every mode, the dock keywords that matter, the
// size-adding setters, and the app view's margins and relayouts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_support.h"

namespace {

using mojo::Recti;
using zindle::UXControl;

// controls and expected run in parallel: expected[i] is the rectangle of the i-th control added,
// so both lists need the same length.
struct LayoutRow {
  const char* name;
  std::vector<std::function<void(UXControl&)>> controls;
  std::vector<Recti> expected;
};

// The lambda copies the pointer, not the text, and runs later, so keyword has to outlive it; the
// table passes string literals.
auto Dock(const char* keyword, int w, int h) {
  return [=](UXControl& c) { c.SetPixelLayout(keyword, w, h); };  // a new control adds to 0 x 0
}

// Rectangles are left, top, right, bottom, so 70 x 80 at (5, 6) ends at (75, 86). Percent takes
// 10% of 400 and 300 for the corner (40, 30) and half of each for the size, 200 x 150. Docked
// controls use up the free area in the order they are added: topfill takes 20 rows off the top, a
// left box of 100 x 40 then moves the free corner to (100, 60), and fill takes what remains. A
// bottom box moves the free area both right and up, so the second one sits at (100, 240).
const LayoutRow kRows[] = {
    {"no layout covers the page", {[](UXControl&) {}}, {Recti(0, 0, 400, 300)}},
    {"pixel", {[](UXControl& c) { c.SetPixelLayout(5, 6, 70, 80); }}, {Recti(5, 6, 75, 86)}},
    {"percent", {[](UXControl& c) { c.SetPercentLayout(10, 10, 50, 50); }}, {Recti(40, 30, 240, 180)}},
    {"grid cells of 40 x 30",
     {[](UXControl& c) { c.SetGridLayout(1, 2, 3, 1.5f); }},
     {Recti(40, 60, 160, 105)}},
    {"topfill then fill",
     {Dock("topfill", 100, 20), Dock("fill", 100, 40)},
     {Recti(0, 0, 400, 20), Recti(0, 20, 400, 300)}},
    {"topfill, left, fill",
     {Dock("topfill", 100, 20), Dock("left", 100, 40), Dock("fill", 100, 40)},
     {Recti(0, 0, 400, 20), Recti(0, 20, 100, 60), Recti(100, 60, 400, 300)}},
    {"left then leftdown twice",
     {Dock("left", 100, 40), Dock("leftdown", 100, 40), Dock("leftdown", 100, 40), Dock("fill", 100, 40)},
     {Recti(0, 0, 100, 40), Recti(0, 40, 100, 80), Recti(0, 80, 100, 120), Recti(100, 120, 400, 300)}},
    {"bottomfill, rightfill, fill",
     {Dock("bottomfill", 100, 30), Dock("rightfill", 50, 40), Dock("fill", 100, 40)},
     {Recti(0, 270, 400, 300), Recti(350, 0, 400, 270), Recti(0, 0, 350, 270)}},
    // "right" leaves the sub area's top at the free top, so "rightdown" starts there too.
    {"right then rightdown",
     {Dock("right", 60, 40), Dock("rightdown", 60, 20), Dock("rightdown", 60, 20)},
     {Recti(340, 0, 400, 40), Recti(340, 0, 400, 20), Recti(340, 20, 400, 40)}},
    {"bottom boxes in a row",
     {Dock("bottom", 100, 30), Dock("bottom", 50, 30)},
     {Recti(0, 270, 100, 300), Recti(100, 240, 150, 270)}},
    {"an unknown keyword stays empty", {Dock("sideways", 100, 40)}, {Recti()}},
    {"preserved topfill takes no space",
     {[](UXControl& c) { Dock("topfill", 100, 20)(c), c.PreserveLayout(true); }, Dock("topfill", 100, 30)},
     {Recti(0, 0, 400, 20), Recti(0, 0, 400, 30)}},
    {"reset before fill",
     {Dock("topfill", 100, 20), Dock("resetfill", 100, 40)},
     {Recti(0, 0, 400, 20), Recti(0, 0, 400, 300)}},
};

TEST(ControlLayout, Table) {
  for (const LayoutRow& row : kRows) {
    SCOPED_TRACE(row.name);
    // A new page for each row, so no docked control of an earlier row takes space from this one.
    zindle::UXPageView page;
    std::vector<std::shared_ptr<UXControl>> cs;
    for (auto& make : row.controls) {
      auto c = std::make_shared<UXControl>();
      make(*c);
      page.AddControl(c);
      // Kept in the order of adding, which is the order of docking and of the expected rectangles.
      cs.push_back(c);
    }
    // Twice: every layout must come out like the first ("reset" used to be used up).
    for (int pass = 0; pass < 2; ++pass) {
      page.OnRecalcLayout(0, 0, 400, 300);
      for (size_t i = 0; i < cs.size(); ++i)
        EXPECT_EQ(cs[i]->ControlRect, row.expected[i]) << "control " << i;
    }
  }
}

TEST(ControlLayout, DerivedRectanglesOnAnOffsetPage) {
  zindle::UXPageView page;
  auto c = std::make_shared<UXControl>();
  c->SetPixelLayout(10, 20, 104, 44);
  page.AddControl(c);
  // The last two arguments are a size, not a corner.
  page.OnRecalcLayout(50, 60, 400, 300);
  // ControlRect includes the page's offset: 50 + 10 and 60 + 20 give (60, 80). The Page fields
  // leave it out, so PageBottom is 20 + 44.
  EXPECT_EQ(c->ControlRect, Recti(60, 80, 164, 124));
  EXPECT_EQ(c->PageLeft, 10);
  EXPECT_EQ(c->PageBottom, 64);
  EXPECT_EQ(c->HalfWidth, 52);
  // The border of 2 comes off both sides, 104 - 4, while InnerRight is a position, 104 - 2.
  EXPECT_EQ(c->InnerWidth, 100);
  EXPECT_EQ(c->InnerHeight, 40);
  EXPECT_EQ(c->InnerRight, 102);
  // Frame inset 0.05 of the inner 100 x 40 is 2 pixels.
  EXPECT_EQ(c->FrameX, 4);
  // The inset comes off both sides as well, 100 - 4. It is taken from the smaller inner side, 0.05
  // * 40, and FrameX is the border plus that inset.
  EXPECT_EQ(c->FrameWidth, 96);
  EXPECT_EQ(c->FrameHeight, 36);
  c->bx = 9;  // a layout puts the border back
  page.LayoutControls();
  EXPECT_EQ(c->bx, 2);
}

TEST(ControlLayout, SizeAddingSetters) {
  UXControl c;
  // The keyword is stored in lower case, and without sizes a new control gets 100 x 40.
  c.SetPixelLayout("LEFT");
  EXPECT_EQ(c.DockKeyword, "left");
  EXPECT_EQ(c.layoutMode, zindle::LayoutMode::Dock);
  EXPECT_EQ(c.PixelWidth, 100);
  EXPECT_EQ(c.PixelHeight, 40);
  EXPECT_EQ(c.minWidth, 100);
  // Sizes add to the present ones, so repeating a call makes the control grow: 100 + 20 and 40 +
  // 10.
  c.SetPixelLayout("left", 20, 10);
  EXPECT_EQ(c.PixelWidth, 120);
  EXPECT_EQ(c.PixelHeight, 50);
  // 120 - 30 would be 90, under the minimum of 100 that docking left has set.
  c.SetPixelLayout("left", -30, 0);  // below the docked minimum: refused
  EXPECT_EQ(c.PixelWidth, 120);

  UXControl r, b;
  // A single size is the extent away from the docked edge: the width for right, the height for
  // bottom. The other side takes its default.
  r.SetPixelLayout("right", 30);
  b.SetPixelLayout("bottom", 30);
  EXPECT_EQ(r.PixelWidth, 30);
  EXPECT_EQ(r.PixelHeight, 40);
  EXPECT_EQ(b.PixelWidth, 100);
  EXPECT_EQ(b.PixelHeight, 30);

  UXControl w;
  w.SetPixelLayout(0, 0, 100, 40);
  w.MinWidth(100);
  // Adds to the width too: 90 would fall below the minimum, so the width stays, while the +10
  // further down gives 110.
  w.SetPixelWidth(-10);
  EXPECT_EQ(w.PixelWidth, 100);
  w.SetPixelWidth(10);
  EXPECT_EQ(w.PixelWidth, 110);
  w.MinWidth(9);  // ignored
  EXPECT_EQ(w.minWidth, 100);
}

// A page that counts its layouts.
struct CountingPage : zindle::UXPageView {
  int layouts = 0;
  std::vector<mojo::Recti> rects;
  void OnRecalcLayout(int x, int y, int w, int h) override {
    ++layouts;
    rects.push_back(mojo::Recti(x, y, x + w, y + h));
    // Without the call to the base the page would be counted but its controls would get no
    // rectangles.
    UXPageView::OnRecalcLayout(x, y, w, h);
  }
};

TEST(AppViewLayout, MarginsAndOneRelayoutPerSize) {
  zindle::UXAppView view;
  view.Frame(Recti(0, 0, 800, 600));
  view.Left(10), view.Top(20), view.Right(30), view.Bottom(40);
  auto normal = std::make_shared<CountingPage>();
  auto ui = std::make_shared<CountingPage>();
  view.AddPage(normal);
  view.AddUIPage(ui);
  // An image as target lets the canvas draw without a window.
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(800, 600, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  view.OnRender(canvas);
  // Same size as before, so this render must not lay out again.
  view.OnRender(canvas);
  EXPECT_EQ(normal->layouts, 1);
  EXPECT_EQ(normal->ViewRect, Recti(10, 20, 770, 560));  // 760 x 540
  // The margins apply to normal pages only; a UI page covers the whole frame.
  EXPECT_EQ(ui->ViewRect, Recti(0, 0, 800, 600));
  view.Frame(Recti(0, 0, 801, 600));
  view.OnRender(canvas);
  EXPECT_EQ(normal->layouts, 2);
  normal->Visible(false);  // laid out all the same
  // CheckSize lays out and returns true for a new size; the same size again does neither.
  EXPECT_TRUE(view.CheckSize(700, 500));
  EXPECT_FALSE(view.CheckSize(700, 500));
  EXPECT_EQ(normal->layouts, 3);
}

TEST(AppViewLayout, GridSettersAndCells) {
  zindle::UXPageView page;
  page.SetGridX(0.5f);
  EXPECT_EQ(page.GridAlign, zindle::ALIGN_TOP | zindle::ALIGN_LEFT);
  page.SetGridX(4);
  EXPECT_EQ(page.GridAlign, zindle::ALIGN_TOP);
  page.OnRecalcLayout(0, 0, 400, 300);
  EXPECT_FLOAT_EQ(page.CellWidth, 100);
  // With only the columns given, 400 / 4 sets the width and the height copies it.
  EXPECT_FLOAT_EQ(page.CellHeight, 100);  // square, from the width
  page.SetGridY(3);
  page.OnRecalcLayout(0, 0, 400, 300);
  EXPECT_FLOAT_EQ(page.CellWidth, 100);  // square, from the height
  page.SetGrid(12, 0);
  // Zero rows leave ALIGN_LEFT here, whereas SetGridX alone left ALIGN_TOP.
  EXPECT_EQ(page.GridAlign, zindle::ALIGN_LEFT);
  page.SetGrid(8, 6);
  page.OnRecalcLayout(0, 0, 400, 300);
  // Both counts are given, so each side has its own division: 400 / 8 and 300 / 6.
  EXPECT_FLOAT_EQ(page.CellWidth, 50);
  EXPECT_FLOAT_EQ(page.CellHeight, 50);
}

}  // namespace
