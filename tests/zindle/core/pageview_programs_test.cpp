// Programs a tool's author builds from pages, driven through the run loop (events in SDL's
// queue) at both paces: a frame after each event, and every event in one loop turn. Keys
// and clicks go to what is on screen when they come: a wizard's hidden step, a closed
// dialog, a menu shown by a click and a page shown by a tab press take nothing of the
// event that changed them; sizers stay where a press reaches them; the designer drags
// from the events; layouts and the help text survive pages going away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core_support.h"
#include "platform/keyboard.h"
#include "platform/maths.h"
#include "support/app.h"
#include "support/pixels.h"
#include "support/ui_stage_paced.h"
#include "zindle/core/sizers.h"
#include "zindle/helpers.h"

namespace {

using zindle::UXPageView;

// A probe that runs a program's code on a press, on a key or at the end of its layout.
struct Hooked : Probe {
  std::function<void()> onPress, onRelease, onKey, onResize;
  void OnMouseDown(mojo::MouseEvent& e) override {
    Probe::OnMouseDown(e);
    if (onPress) onPress();
  }
  // Any release, with or without a press before it, as a grid's cells take it.
  void OnMouseUp() override {
    Probe::OnMouseUp();
    if (onRelease) onRelease();
  }
  void OnKeyEvent(mojo::KeyEvent& e) override {
    Probe::OnKeyEvent(e);
    if (onKey && e.Type() == mojo::EventType::KeyDown) onKey();
  }
  void OnResize() override {
    Probe::OnResize();
    // A copy: the hook may clear itself.
    if (const auto hook = onResize) hook();
  }
};

std::shared_ptr<Hooked> Put(UXPageView& page, int x, int y, int w, int h) {
  auto p = std::make_shared<Hooked>();
  p->SetPixelLayout(x, y, w, h);
  p->Clicked = [q = p.get()] { ++q->clicks; };
  page.AddControl(p);
  page.LayoutControls();
  return p;
}

std::shared_ptr<UXPageView> AddPage(Stage& s, const std::string& title, bool visible) {
  auto page = std::make_shared<UXPageView>(title);
  s.view.AddUIPage(page, visible);
  s.view.InitLayout();
  return page;
}

using marrow_test::AtBothPaces;
using marrow_test::Paced;

// Two steps with their "Next" at one place: the click that leaves step 1 is step 1's
// alone, and Enter after it fires neither step; step 2 takes keys once it is pressed.
TEST(PagePrograms, AWizardsHiddenStepTakesNoKeys) {
  AtBothPaces([](bool framed) {
    Stage s;
    auto one = AddPage(s, "Step 1", true), two = AddPage(s, "Step 2", false);
    auto next1 = Put(*one, 300, 250, 80, 30), next2 = Put(*two, 300, 250, 80, 30);
    next1->Clicked = [&] {
      ++next1->clicks;
      one->Visible(false);
      two->Visible(true);
    };
    Paced in(s, framed);
    in.Click(340, 265);
    in.Tap(mojo::Key::Enter);
    in.Type('x');
    in.Done();
    EXPECT_EQ(next1->clicks, 1);
    EXPECT_EQ(next2->clicks, 0);
    EXPECT_TRUE(next1->keys.empty());
    EXPECT_TRUE(next2->keys.empty());
    EXPECT_NE(s.app.KeyView(), one.get());
    EXPECT_FALSE(next1->Hover);
    EXPECT_TRUE(next2->Hover) << "the pointer is over the shown step's button";
    EXPECT_EQ(next2->ControlRect, mojo::Recti(300, 250, 380, 280));

    in.Click(340, 265);
    in.Tap(mojo::Key::Enter);
    in.Done();
    EXPECT_EQ(next2->clicks, 1);
    EXPECT_EQ(s.app.KeyView(), two.get());
    EXPECT_EQ(next2->keys, (std::vector<int>{mojo::Key::Enter, mojo::Key::Enter}));
    EXPECT_TRUE(next1->keys.empty());
  });
}

// A dialog over a page: its field takes the typing until OK removes the dialog, and
// nothing after.
TEST(PagePrograms, AClosedDialogTakesNoTyping) {
  AtBothPaces([](bool framed) {
    Stage s;
    auto below = Put(*s.page, 10, 10, 100, 30);
    below->TextControl(true);
    auto dialog = AddPage(s, "Dialog", true);
    auto field = Put(*dialog, 100, 100, 200, 30), ok = Put(*dialog, 250, 200, 60, 30);
    field->TextControl(true);
    ok->Clicked = [&] { s.view.RemovePage(dialog); };
    dialog->Focus(field.get());
    dialog->MakeKeyView();
    Paced in(s, framed);
    in.Type('a');
    in.Click(280, 215);
    in.Type('b');
    in.Tap(mojo::Key::Enter);
    in.Done();
    EXPECT_EQ(field->keys, (std::vector<int>{'a', 'a', 'a'}));  // its key-down, text and key-up
    EXPECT_TRUE(below->keys.empty());
    EXPECT_NE(s.app.KeyView(), dialog.get());
    EXPECT_EQ(dialog->AppView, nullptr);
    EXPECT_EQ(s.view.Pages.Length(), 1);
    EXPECT_FALSE(ok->Hover) << "it saw the pointer leave once it was gone";
    EXPECT_EQ(ok->Hooks().find("leave"), ok->Hooks().rfind("leave"));
  });
}

// Menus of cells that act on a release, as grids do, each shown by the one before: a click
// goes down one level.
TEST(PagePrograms, AGridMenuGoesDownOneLevelAClick) {
  AtBothPaces([](bool framed) {
    Stage s;
    std::shared_ptr<UXPageView> menus[3] = {AddPage(s, "Top", true), AddPage(s, "Middle", false),
                                            AddPage(s, "Bottom", false)};
    std::shared_ptr<Hooked> cells[3];
    for (int i = 0; i < 3; ++i) cells[i] = Put(*menus[i], 100, 100, 50, 50);
    for (int i = 0; i < 3; ++i) {
      cells[i]->Clicked = nullptr;
      cells[i]->onRelease = [&menus, &cells, i] {
        ++cells[i]->clicks;
        if (i == 2) return;
        menus[i]->Visible(false);
        menus[i + 1]->Visible(true);
      };
    }
    Paced in(s, framed);
    in.Click(120, 120);
    in.Done();
    EXPECT_EQ(cells[0]->clicks, 1);
    EXPECT_EQ(cells[1]->clicks, 0);
    EXPECT_TRUE(menus[1]->Visible());
    EXPECT_FALSE(menus[2]->Visible());
    in.Click(121, 121);
    in.Done();
    EXPECT_EQ(cells[1]->clicks, 1);
    EXPECT_TRUE(menus[2]->Visible());
    EXPECT_EQ(cells[2]->clicks, 0);
  });
}

// A tab strip whose press shows a page above it: the page's button under the pointer
// takes neither the press nor, without its press, the release.
TEST(PagePrograms, APageShownByATabPressTakesNothingOfTheClick) {
  AtBothPaces([](bool framed) {
    Stage s;
    auto strip = AddPage(s, "Tabs", true), page = AddPage(s, "Files", false);
    auto tab = Put(*strip, 0, 0, 100, 30), deleteAll = Put(*page, 0, 0, 200, 60);
    tab->onPress = [&] { page->Visible(true); };
    Paced in(s, framed);
    in.Click(50, 15);
    in.Done();
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(tab->clicks, 1);
    EXPECT_EQ(deleteAll->clicks, 0);
    EXPECT_FALSE(deleteAll->MouseHeld);
    EXPECT_EQ(deleteAll->Hooks().find("down"), std::string::npos);
    in.Click(60, 20);
    in.Done();
    EXPECT_EQ(deleteAll->clicks, 1);
  });
}

// A bottom panel under a sizer, dragged past the window's top, then grabbed again where it
// stopped; then the window shrinks below the tall panel. And a sizer widening the panel
// at its left, dragged past the window's right edge.
TEST(PagePrograms, ASizerStaysWhereAPressReachesIt) {
  AtBothPaces([](bool framed) {
    Stage s;
    auto fill = std::make_shared<Probe>(), panel = std::make_shared<Probe>();
    auto sizer = std::make_shared<zindle::UXHorizontalSizer>();
    panel->SetPixelLayout("bottomfill", 400, 100);
    sizer->SetPixelLayout("bottomfill", 400, 6);
    fill->SetPixelLayout("fill");
    for (auto c : {std::shared_ptr<zindle::UXControl>(panel), std::shared_ptr<zindle::UXControl>(sizer),
                   std::shared_ptr<zindle::UXControl>(fill)})
      s.page->AddControl(c);
    s.Layout();
    ASSERT_EQ(sizer->ControlRect, mojo::Recti(0, 194, 400, 200));
    Paced in(s, framed);
    in.Drag(200, 197, 200, -63);
    in.Done();
    EXPECT_EQ(sizer->ControlRect, mojo::Recti(0, 0, 400, 6));
    EXPECT_EQ(panel->ControlRect, mojo::Recti(0, 6, 400, 300));
    EXPECT_EQ(fill->ControlRect.Height(), 0);

    in.Drag(200, 3, 200, 150);
    in.Done();
    EXPECT_EQ(sizer->ControlRect, mojo::Recti(0, 147, 400, 153));
    EXPECT_EQ(panel->ControlRect, mojo::Recti(0, 153, 400, 300));

    panel->PixelHeight = 280;  // dragged tall, then the window shrinks
    s.view.OnRecalcLayout(0, 0, 400, 150);
    EXPECT_EQ(sizer->ControlRect, mojo::Recti(0, 0, 400, 6));
    EXPECT_EQ(panel->ControlRect, mojo::Recti(0, 6, 400, 150));
    EXPECT_EQ(panel->PixelHeight, 280) << "squeezed, not set";
    s.view.OnRecalcLayout(0, 0, 400, 300);
    EXPECT_EQ(panel->ControlRect, mojo::Recti(0, 20, 400, 300));
  });
  AtBothPaces([](bool framed) {
    Stage s;
    auto panel = std::make_shared<Probe>();
    auto sizer = std::make_shared<zindle::UXVerticalSizer>();
    panel->SetPixelLayout("leftfill", 100);
    sizer->SetPixelLayout("leftfill", 6);
    sizer->SizerAlign = zindle::ALIGN_LEFT;
    s.page->AddControl(panel);
    s.page->AddControl(sizer);
    s.Layout();
    ASSERT_EQ(sizer->ControlRect, mojo::Recti(100, 0, 106, 300));
    Paced in(s, framed);
    in.Drag(103, 150, 897, 150);
    in.Done();
    EXPECT_EQ(sizer->ControlRect, mojo::Recti(394, 0, 400, 300));
    EXPECT_EQ(panel->ControlRect, mojo::Recti(0, 0, 394, 300));
  });
}

// On a page: a top panel of 100 with a sizer under it that resizes it, a bottom panel of
// 100 with a sizer over it, and the area between; laid out.
struct TwoPanels {
  std::shared_ptr<Probe> topPanel = std::make_shared<Probe>();
  std::shared_ptr<zindle::UXHorizontalSizer> topBar = std::make_shared<zindle::UXHorizontalSizer>();
  std::shared_ptr<Probe> bottomPanel = std::make_shared<Probe>();
  std::shared_ptr<zindle::UXHorizontalSizer> bottomBar = std::make_shared<zindle::UXHorizontalSizer>();
  std::shared_ptr<Probe> area = std::make_shared<Probe>();

  explicit TwoPanels(Stage& s) {
    const int w = mojo::Trunc(s.page->ViewWidth);
    topPanel->SetPixelLayout("topfill", w, 100);
    topBar->SetPixelLayout("topfill", w, 6);
    topBar->SizerAlign = zindle::ALIGN_TOP;
    bottomPanel->SetPixelLayout("bottomfill", w, 100);
    bottomBar->SetPixelLayout("bottomfill", w, 6);
    area->SetPixelLayout("fill");
    for (const std::shared_ptr<zindle::UXControl>& c :
         std::initializer_list<std::shared_ptr<zindle::UXControl>>{topPanel, topBar, bottomPanel, bottomBar,
                                                                   area})
      s.page->AddControl(c);
    s.Layout();
  }
  // The panels' heights as shown, top/bottom.
  std::string Heights() const {
    return std::to_string(topPanel->ControlRect.Height()) + "/" +
           std::to_string(bottomPanel->ControlRect.Height());
  }
};

// A left panel under a sizer and a right panel beside one, 100 wide each.
struct TwoColumns {
  std::shared_ptr<Probe> left = std::make_shared<Probe>();
  std::shared_ptr<zindle::UXVerticalSizer> leftBar = std::make_shared<zindle::UXVerticalSizer>();
  std::shared_ptr<Probe> right = std::make_shared<Probe>();
  std::shared_ptr<zindle::UXVerticalSizer> rightBar = std::make_shared<zindle::UXVerticalSizer>();

  explicit TwoColumns(Stage& s) {
    left->SetPixelLayout("leftfill", 100);
    leftBar->SetPixelLayout("leftfill", 6);
    leftBar->SizerAlign = zindle::ALIGN_LEFT;
    right->SetPixelLayout("rightfill", 100);
    rightBar->SetPixelLayout("rightfill", 6);
    for (const std::shared_ptr<zindle::UXControl>& c :
         std::initializer_list<std::shared_ptr<zindle::UXControl>>{left, leftBar, right, rightBar})
      s.page->AddControl(c);
    s.Layout();
  }
  // The columns' widths as shown, left/right.
  std::string Widths() const {
    return std::to_string(left->ControlRect.Width()) + "/" + std::to_string(right->ControlRect.Width());
  }
};

// A top panel under a sizer that resizes it, a bottom panel over one, and the area between:
// each drag stops where it meets the other sizer, and a window shrunk under both panels
// takes the room off them, the bar docked last first, until a drag frees it again; no
// rectangle turns inside out, and both bars stay where a press reaches them. Then the same across, with a
// left and a right panel.
TEST(PagePrograms, TwoSizersStopAtEachOther) {
  using zindle::UXControl;
  const auto none = [](const std::shared_ptr<UXControl>& c) {
    return c->ControlRect.Width() >= 0 && c->ControlRect.Height() >= 0;
  };
  AtBothPaces([&](bool framed) {
    Stage s(800, 600);
    const auto [topPanel, topBar, bottomPanel, bottomBar, area] = TwoPanels(s);
    const std::shared_ptr<UXControl> all[] = {topPanel, topBar, bottomPanel, bottomBar, area};
    ASSERT_EQ(topBar->ControlRect, mojo::Recti(0, 100, 800, 106));
    ASSERT_EQ(bottomBar->ControlRect, mojo::Recti(0, 494, 800, 500));
    Paced in(s, framed);
    in.Drag(400, 103, 400, 453);
    in.Drag(400, 497, 400, 147);  // far past the top bar
    in.Done();
    EXPECT_EQ(topBar->ControlRect, mojo::Recti(0, 450, 800, 456));
    EXPECT_EQ(bottomBar->ControlRect, mojo::Recti(0, 456, 800, 462));
    EXPECT_EQ(bottomPanel->ControlRect, mojo::Recti(0, 462, 800, 600));
    EXPECT_EQ(area->ControlRect, mojo::Recti(0, 456, 800, 456));
    for (const auto& c : all) EXPECT_TRUE(none(c));

    s.view.OnRecalcLayout(0, 0, 800, 300);
    EXPECT_EQ(topPanel->ControlRect, mojo::Recti(0, 0, 800, 188));
    EXPECT_EQ(topBar->ControlRect, mojo::Recti(0, 188, 800, 194));
    EXPECT_EQ(bottomBar->ControlRect, mojo::Recti(0, 194, 800, 200));
    EXPECT_EQ(bottomPanel->ControlRect, mojo::Recti(0, 200, 800, 300)) << "at its docked height";
    for (const auto& c : all) EXPECT_TRUE(none(c));
    in.Drag(400, 191, 400, 141);
    in.Done();
    EXPECT_EQ(topBar->ControlRect, mojo::Recti(0, 138, 800, 144));
    EXPECT_EQ(bottomBar->ControlRect, mojo::Recti(0, 156, 800, 162))
        << "the squeezed panel takes its room back";
    in.Drag(400, 159, 400, 169);
    in.Done();
    EXPECT_EQ(bottomBar->ControlRect, mojo::Recti(0, 166, 800, 172));
    EXPECT_EQ(area->ControlRect, mojo::Recti(0, 144, 800, 166));
  });
  AtBothPaces([&](bool framed) {
    Stage s(800, 600);
    const TwoColumns p(s);
    ASSERT_EQ(p.rightBar->ControlRect, mojo::Recti(694, 0, 700, 600));
    Paced in(s, framed);
    in.Drag(103, 300, 753, 300);
    in.Done();
    EXPECT_EQ(p.left->ControlRect, mojo::Recti(0, 0, 688, 600));
    EXPECT_EQ(p.leftBar->ControlRect, mojo::Recti(688, 0, 694, 600));
    EXPECT_EQ(p.rightBar->ControlRect, mojo::Recti(694, 0, 700, 600));
    EXPECT_EQ(p.right->ControlRect, mojo::Recti(700, 0, 800, 600));
    EXPECT_EQ(s.page->FreeLeft, s.page->FreeRight);
  });
}

// The panels of TwoSizersStopAtEachOther dragged to 250 and 200, the window shrunk below
// them and grown back, through the loop: what the shrink took to fit comes back. A drag in
// the shrunk window sets the size from what it shows, and that stays the hand's.
TEST(PagePrograms, AWindowGrownBackGivesTheSizesBack) {
  AtBothPaces([](bool framed) {
    Stage s(800, 600);
    const TwoPanels p(s);
    const mojo::Vec2i at = s.window.WindowXY();
    Paced in(s, framed);
    in.Drag(400, 103, 400, 253);
    in.Drag(400, 497, 400, 397);
    in.Done();
    ASSERT_EQ(p.Heights(), "250/200");

    const struct {
      int height;
      std::string heights;
    } windows[] = {{400, "250/138"}, {600, "250/200"}, {300, "188/100"}, {600, "250/200"}};
    for (const auto& w : windows) {
      s.window.WindowResize(at.x, at.y, 800, w.height);
      in.Done();
      EXPECT_EQ(p.Heights(), w.heights) << "at " << w.height;
      EXPECT_EQ(p.bottomPanel->ControlRect.maxY, w.height);
      EXPECT_GE(p.topBar->ControlRect.minY, 0);
      EXPECT_LE(p.bottomBar->ControlRect.maxY, w.height);
    }
    EXPECT_EQ(p.topPanel->PixelHeight, 250);
    EXPECT_EQ(p.bottomPanel->PixelHeight, 200);

    s.window.WindowResize(at.x, at.y, 800, 400);
    in.Done();
    in.Drag(400, 259, 400, 269);  // the squeezed bottom panel, 10 lower
    in.Done();
    EXPECT_EQ(p.Heights(), "250/128");
    s.window.WindowResize(at.x, at.y, 800, 600);
    in.Done();
    EXPECT_EQ(p.Heights(), "250/128");
    EXPECT_EQ(p.bottomPanel->ControlRect, mojo::Recti(0, 472, 800, 600));
  });
}

// The page of AWindowGrownBackGivesTheSizesBack shrunk to 400 (250/138), then a drag on
// the top bar; and the same across (left 300, right 250 at 500 wide): a drag moves its bar
// to the pointer as far as the free room goes, sets only its panel, and the page grown back
// reads what the hand set.
TEST(PagePrograms, ADragInASqueezedWindowSetsOnlyItsPanel) {
  const struct {
    int by;
    std::string shrunk, dragged, grown;
  } downs[] = {{-10, "250/138", "240/148", "240/200"},
               {-50, "250/138", "200/188", "200/200"},
               {0, "250/138", "250/138", "250/200"},
               {10, "250/138", "250/138", "250/200"}};
  for (const auto& row : downs) {
    SCOPED_TRACE(row.by);
    AtBothPaces([&](bool framed) {
      Stage s(800, 600);
      const TwoPanels p(s);
      const mojo::Vec2i at = s.window.WindowXY();
      Paced in(s, framed);
      in.Drag(400, 103, 400, 253);
      in.Drag(400, 497, 400, 397);
      in.Done();
      s.window.WindowResize(at.x, at.y, 800, 400);
      in.Done();
      ASSERT_EQ(p.Heights(), row.shrunk);
      in.Drag(400, 253, 400, 253 + row.by);
      in.Done();
      EXPECT_EQ(p.Heights(), row.dragged);
      EXPECT_EQ(p.topBar->ControlRect.minY, p.topPanel->ControlRect.maxY);
      s.window.WindowResize(at.x, at.y, 800, 600);
      in.Done();
      EXPECT_EQ(p.Heights(), row.grown);
    });
  }
  AtBothPaces([](bool framed) {
    Stage s(800, 600);
    const TwoColumns p(s);
    const mojo::Vec2i at = s.window.WindowXY();
    Paced in(s, framed);
    in.Drag(103, 300, 303, 300);
    in.Drag(697, 300, 547, 300);
    in.Done();
    s.window.WindowResize(at.x, at.y, 500, 600);
    in.Done();
    ASSERT_EQ(p.Widths(), "300/188");
    in.Drag(303, 300, 293, 300);
    in.Done();
    EXPECT_EQ(p.Widths(), "290/198");
    s.window.WindowResize(at.x, at.y, 800, 600);
    in.Done();
    EXPECT_EQ(p.Widths(), "290/250");
  });
}

// A model of docked panels with sizers: two to four panels on any sides, random windows
// and random drags (a press on a bar, one to three moves, a release), through the loop at
// both paces. After each step the sizes read are those the hand set wherever the window
// has room for them, else the panels fill it exactly; a drag sets only its own panel, from
// what it shows, and leaves its bar where the pointer took it, within its panel's least
// and the room that was free at the press.
TEST(PagePrograms, SizersFollowTheHandInAnyWindow) {
  using zindle::UXControl;
  enum Side { TOP, BOTTOM, LEFT, RIGHT, SIDES };
  // A row a side: its dock keyword, whether it stacks down, the sign of a move that grows
  // the panel, and its bar's alignment.
  struct SideRow {
    const char* keyword;
    bool down;
    int grows;
    int align;
  };
  static constexpr SideRow kSides[] = {{"topfill", true, 1, zindle::ALIGN_TOP},
                                       {"bottomfill", true, -1, zindle::ALIGN_NONE},
                                       {"leftfill", false, 1, zindle::ALIGN_LEFT},
                                       {"rightfill", false, -1, zindle::ALIGN_NONE}};
  static_assert(std::size(kSides) == SIDES);
  constexpr int BAR = 6, SEEDS = 24, STEPS = 24;

  struct Panel {
    Side side;
    int least, set;
    std::shared_ptr<Probe> panel = std::make_shared<Probe>();
    std::shared_ptr<UXControl> bar;
    const SideRow& Row() const { return kSides[side]; }
    // Along its axis: the panel's size as set and as shown, the bar's near edge.
    int Set() const { return Row().down ? panel->PixelHeight : panel->PixelWidth; }
    int Shown() const { return Row().down ? panel->ControlRect.Height() : panel->ControlRect.Width(); }
    int BarAt() const { return Row().down ? bar->ControlRect.minY : bar->ControlRect.minX; }
    // The bar against its panel's inner edge.
    bool Flush() const {
      const mojo::Recti &p = panel->ControlRect, &b = bar->ControlRect;
      switch (side) {
        case TOP: return b.minY == p.maxY;
        case BOTTOM: return b.maxY == p.minY;
        case LEFT: return b.minX == p.maxX;
        default: return b.maxX == p.minX;
      }
    }
  };

  // What the runs met: drags, those pressed in a window too small for the sizes set, those
  // stopped by the room free at the press.
  int drags = 0, squeezed = 0, stopped = 0;
  for (int seed = 1; seed <= SEEDS; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    AtBothPaces([&](bool framed) {
      std::mt19937 rnd(seed);
      const auto pick = [&](int lo, int hi) { return lo + int(rnd() % unsigned(hi - lo + 1)); };
      Stage s(800, 600);
      std::vector<Panel> panels(size_t(pick(2, 4)));
      for (Panel& p : panels) p.side = Side(pick(0, SIDES - 1)), p.least = pick(20, 80);
      // A bottom strip docked after a left one goes to the sub area's foot: keep them first.
      std::stable_partition(panels.begin(), panels.end(), [](const Panel& p) { return p.side == BOTTOM; });
      for (Panel& p : panels) {
        if (p.Row().down) {
          p.panel->SetPixelLayout(p.Row().keyword, 800, p.least);
          auto bar = std::make_shared<zindle::UXHorizontalSizer>();
          bar->SetPixelLayout(p.Row().keyword, 800, BAR);
          p.bar = bar;
        } else {
          p.panel->SetPixelLayout(p.Row().keyword, p.least);
          auto bar = std::make_shared<zindle::UXVerticalSizer>();
          bar->SetPixelLayout(p.Row().keyword, BAR);
          p.bar = bar;
        }
        p.bar->SizerAlign = p.Row().align;
        p.set = p.least + pick(0, 150);
        (p.Row().down ? p.panel->PixelHeight : p.panel->PixelWidth) = p.set;
        s.page->AddControl(p.panel);
        s.page->AddControl(p.bar);
      }
      s.Layout();
      // The window's extent along an axis; the sums of the least and set sizes with bars.
      const auto extent = [&](bool down) {
        return mojo::Trunc(down ? s.page->ViewHeight : s.page->ViewWidth);
      };
      const auto sum = [&](bool down, auto size) {
        int total = 0;
        for (const Panel& p : panels)
          if (p.Row().down == down) total += size(p) + BAR;
        return total;
      };
      const auto least = [](const Panel& p) { return p.least; };
      const auto set = [](const Panel& p) { return p.set; };
      const auto shown = [](const Panel& p) { return p.Shown(); };
      const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        for (const Panel& p : panels) {
          EXPECT_EQ(p.Set(), p.set) << "the size the hand set, side " << p.side;
          EXPECT_TRUE(p.Flush()) << "side " << p.side;
        }
        for (const bool down : {true, false}) {
          const int room = extent(down);
          if (sum(down, set) <= room) {
            for (const Panel& p : panels) {
              if (p.Row().down != down) continue;
              EXPECT_EQ(p.Shown(), p.set) << "room for it, side " << p.side;
            }
            continue;
          }
          EXPECT_EQ(sum(down, shown), room) << (down ? "down" : "across");
          for (const Panel& p : panels) {
            if (p.Row().down != down) continue;
            EXPECT_GE(p.Shown(), p.least);
            EXPECT_LE(p.Shown(), p.set);
          }
        }
      };
      const mojo::Vec2i at = s.window.WindowXY();
      Paced in(s, framed);
      check("laid out");
      for (int n = 0; n < STEPS; ++n) {
        if (pick(0, 2) == 0) {
          // A window with room for every least size, often too little for the sizes set.
          const auto size = [&](bool down) {
            const int base = std::max(sum(down, least) + 10, 120);
            return pick(base, std::max(base, sum(down, set) + 60));
          };
          const int w = size(false), h = size(true);
          s.window.WindowResize(at.x, at.y, w, h);
          in.Done();
          check("window " + std::to_string(w) + "x" + std::to_string(h));
          continue;
        }
        Panel& p = panels[size_t(pick(0, int(panels.size()) - 1))];
        const mojo::Recti bar = p.bar->ControlRect;
        const bool down = p.Row().down;
        // A bar squeezed to nothing across (the other axis full) takes no press.
        if ((down ? bar.Width() : bar.Height()) < 4) continue;
        const int offset = pick(1, BAR - 2),
                  across = down ? (bar.minX + bar.maxX) / 2 : (bar.minY + bar.maxY) / 2;
        const int bar0 = p.BarAt(), shown0 = p.Shown();
        const int room0 = std::max(0, extent(down) - sum(down, shown));
        const auto point = [&](int along) {
          return down ? mojo::Vec2i(across, along) : mojo::Vec2i(along, across);
        };
        mojo::Vec2i to = point(bar0 + offset);
        in.Move(to.x, to.y);
        in.Press(to.x, to.y);
        // Each move resizes by the pointer's distance from where the bar is, when the panel
        // keeps its least, and the panel grows no further than the room free at the press.
        int want = shown0;
        bool hit = false;
        std::string moves;
        for (int m = pick(1, 3); m > 0; --m) {
          const int along = std::clamp(bar0 + offset + pick(-150, 150), 0, extent(down) - 1);
          const int bar1 = bar0 + p.Row().grows * (want - shown0);
          const int next = want + p.Row().grows * (along - offset - bar1);
          if (next >= p.least) want = std::min(next, shown0 + room0);
          hit = hit || next > shown0 + room0;
          to = point(along);
          in.Move(to.x, to.y);
          moves += " " + std::to_string(along);
        }
        in.Release(to.x, to.y);
        in.Done();
        ++drags, stopped += int(hit);
        if (sum(down, set) > extent(down)) ++squeezed;
        p.set = want;
        const std::string step = "drag side " + std::to_string(p.side) + " from " +
                                 std::to_string(bar0 + offset) + " to" + moves + " (shown " +
                                 std::to_string(shown0) + ", room " + std::to_string(room0) + ")";
        EXPECT_EQ(p.Shown(), want) << step;
        EXPECT_EQ(p.BarAt(), bar0 + p.Row().grows * (want - shown0)) << step;
        check(step);
      }
      // Grown to hold everything: every panel shows what the hand set.
      s.window.WindowResize(at.x, at.y, sum(false, set) + 40, sum(true, set) + 40);
      in.Done();
      check("grown");
    });
  }
  EXPECT_GT(squeezed, drags / 8) << "of " << drags;
  EXPECT_GT(stopped, drags / 8) << "of " << drags;
}

// A designer session: a fast move drag let go while moving, then a resize drag, with a
// hidden control lying over the first; the layout as saved is its grid fields.
TEST(PagePrograms, TheDesignerDragsFromTheEvents) {
  AtBothPaces([](bool framed) {
    Stage s;  // 400 x 300 in 10 x 10 cells: 40 x 30 pixels
    auto a = std::make_shared<Probe>(), hidden = std::make_shared<Probe>();
    a->SetGridLayout(1, 1, 2, 2);
    hidden->SetGridLayout(1, 1, 2, 2);
    hidden->Visible(false);
    s.page->AddControl(a);
    s.page->AddControl(hidden);
    s.page->Designer(true);
    s.Layout();
    ASSERT_EQ(a->ControlRect, mojo::Recti(40, 30, 120, 90));
    Paced in(s, framed);
    in.Move(50, 40);  // (10, 10) in it
    in.Press(50, 40);
    in.Move(150, 100);     // 2.75 - 0.25 cells across, 2.25 - 0.25 down
    in.Release(170, 100);  // still moving: 0.75 - 0.25 across, 0.25 - 0.25 down
    in.Done();
    EXPECT_FLOAT_EQ(a->GridX, 4);
    EXPECT_FLOAT_EQ(a->GridY, 3);
    EXPECT_EQ(a->ControlRect, mojo::Recti(160, 90, 240, 150));
    EXPECT_FALSE(a->MouseHeld || a->DesignMoveGrab);
    EXPECT_FALSE(hidden->MouseHeld || hidden->Hover);
    EXPECT_FLOAT_EQ(hidden->GridX, 1);

    in.Move(230, 140);  // in the corner square
    in.Press(230, 140);
    in.Move(261, 149);  // 101 x 59 from the corner: 2.5 x 1.75 cells
    in.Release(261, 149);
    in.Done();
    EXPECT_FLOAT_EQ(a->GridWidth, 2.5f);
    EXPECT_FLOAT_EQ(a->GridHeight, 1.75f);
    EXPECT_EQ(a->ControlRect, mojo::Recti(160, 90, 260, 142));

    in.Click(200, 100);  // a click with no move is no drag
    in.Done();
    EXPECT_EQ(a->ControlRect, mojo::Recti(160, 90, 260, 142));
  });
}

// A control resized past the page's corner, then moved past its top-left and bottom-right
// corners: it stays on the page, as the grid fields saved with it say, and its body and
// resize corner are still there to grab.
TEST(PagePrograms, TheDesignerKeepsAControlOnThePage) {
  AtBothPaces([](bool framed) {
    Stage s;  // 400 x 300 in 10 x 10 cells: 40 x 30 pixels
    auto a = std::make_shared<Probe>();
    a->SetGridLayout(1, 1, 2, 2);
    s.page->AddControl(a);
    s.page->Designer(true);
    s.Layout();
    const auto grid = [&] {
      return std::to_string(a->GridX) + " " + std::to_string(a->GridY) + " " + std::to_string(a->GridWidth) +
             " " + std::to_string(a->GridHeight);
    };
    Paced in(s, framed);
    const struct {
      int fromX, fromY, toX, toY;
      std::string grid;
      mojo::Recti rect;
    } drags[] = {
        {110, 80, 900, 700, "1.000000 1.000000 9.000000 9.000000", {40, 30, 400, 300}},  // the corner
        {50, 40, -200, -150, "0.000000 0.000000 9.000000 9.000000", {0, 0, 360, 270}},
        {10, 10, 600, 500, "1.000000 1.000000 9.000000 9.000000", {40, 30, 400, 300}},
        {390, 290, 300, 200, "1.000000 1.000000 6.500000 5.500000", {40, 30, 300, 195}},  // the corner again
    };
    for (const auto& d : drags) {
      in.Drag(d.fromX, d.fromY, d.toX, d.toY);
      in.Done();
      EXPECT_EQ(grid(), d.grid) << "from " << d.fromX << "," << d.fromY;
      EXPECT_EQ(a->ControlRect, d.rect) << "from " << d.fromX << "," << d.fromY;
    }
  });
}

// A control larger than its page (as a layout made for a larger page loads): its corner
// on the page resizes it, where the handle is drawn, and it moves again once it fits.
// The designer's frame of the stage's page, read back.
std::shared_ptr<mojo::Pixmap> DesignerFrame(Stage& s) {
  s.canvas.Viewport(mojo::Recti(0, 0, 400, 300));
  s.canvas.Clear(mojo::Color::Black);
  s.view.OnRender(s.canvas);
  return s.canvas.CopyPixmap(0, 0, 400, 300);
}

// A control wholly off the page, past its right or its bottom edge, has no resize handle
// drawn on the page's edge.
TEST(PagePrograms, TheDesignerShowsNoHandleForAControlOffThePage) {
  if (!marrow_test::HasGL()) GTEST_SKIP() << "no GL";
  const struct {
    float x, y;
    int cornerX, cornerY;  // where the page's edges would cut its corner
  } rows[] = {{12, 2, 400, 180}, {2, 11, 200, 300}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.x);
    Stage s;  // 400 x 300 in 10 x 10 cells: 40 x 30 pixels
    auto a = std::make_shared<Probe>();
    s.page->AddControl(a);
    s.page->Designer(true);
    a->SetGridLayout(r.x, r.y, 3, 4);
    s.Layout();
    auto pm = DesignerFrame(s);
    ASSERT_TRUE(pm);
    // Where the middle stroke would run, and beside it.
    EXPECT_EQ(marrow_test::RGBA(*pm, r.cornerX - 11, r.cornerY - 12),
              marrow_test::RGBA(*pm, r.cornerX - 21, r.cornerY - 22));
  }
}

TEST(PagePrograms, TheDesignerResizesAControlLargerThanItsPage) {
  AtBothPaces([](bool framed) {
    Stage s;  // 400 x 300 in 10 x 10 cells: 40 x 30 pixels
    auto a = std::make_shared<Probe>();
    s.page->AddControl(a);
    s.page->Designer(true);
    const struct {
      float x, y;
      int toX, toY;
      float w, h;
    } rows[] = {{0, 0, 200, 150, 5, 5}, {2, 1, 240, 180, 4, 5}};
    Paced in(s, framed);
    for (const auto& r : rows) {
      SCOPED_TRACE(r.x);
      a->SetGridLayout(r.x, r.y, 14, 13);
      s.Layout();
      if (r.x == 0 && marrow_test::HasGL()) {  // the handle's middle stroke, at the page's corner
        auto pm = DesignerFrame(s);
        ASSERT_TRUE(pm);
        EXPECT_NE(marrow_test::RGBA(*pm, 389, 288), marrow_test::RGBA(*pm, 379, 278))
            << "the stroke, beside it";
      }
      in.Drag(390, 290, r.toX, r.toY);
      in.Done();
      EXPECT_FLOAT_EQ(a->GridWidth, r.w);
      EXPECT_FLOAT_EQ(a->GridHeight, r.h);
      EXPECT_FLOAT_EQ(a->GridX, r.x);
    }
    in.Drag(150, 100, 270, 190);  // the body: 3 cells across, 3 down
    in.Done();
    EXPECT_FLOAT_EQ(a->GridX, 5);
    EXPECT_FLOAT_EQ(a->GridY, 4);
    EXPECT_EQ(a->ControlRect, mojo::Recti(200, 120, 360, 270));
  });
}

// A control that takes itself off the page from a callback fired inside its render (as a
// viewer's Clicked from its playback): the controls after it are drawn in that frame too.
TEST(PagePrograms, ARenderThatRemovesItsControlDrawsTheNext) {
  struct Drawn : Probe {
    int frames = 0;
    std::function<void()> onRender;
    void OnRender(mojo::Canvas&) override {
      ++frames;
      if (const auto hook = onRender) hook();
    }
  };
  AtBothPaces([](bool framed) {
    Stage s;
    std::shared_ptr<Drawn> c[3];
    for (int i = 0; i < 3; ++i) {
      c[i] = std::make_shared<Drawn>();
      c[i]->SetPixelLayout(10 + 100 * i, 10, 80, 40);
      s.page->AddControl(c[i]);
    }
    s.Layout();
    bool armed = false;
    c[0]->Clicked = [&] { armed = true; };
    c[0]->onRender = [&] {
      if (armed) s.page->RemoveControl(c[0]);
    };
    Paced in(s, framed);
    in.Click(50, 30);
    in.Done();
    in.Done();
    EXPECT_EQ(s.page->Controls.Length(), 2);
    EXPECT_GE(c[2]->frames, 2);
    EXPECT_EQ(c[1]->frames, c[2]->frames) << "every visible control is drawn each frame";
  });
}

// A control or a page taken away during a layout pass: the next one is still laid out.
TEST(PagePrograms, ALayoutPassSurvivesARemoval) {
  Stage s;
  auto first = Put(*s.page, 0, 0, 10, 10);
  auto next = std::make_shared<Probe>();
  next->SetPercentLayout(0, 50, 50, 50);
  s.page->AddControl(next);
  s.Layout();
  ASSERT_EQ(next->ControlRect, mojo::Recti(0, 150, 200, 300));
  auto gone = AddPage(s, "Gone", true), after = AddPage(s, "After", true);
  auto remover = Put(*gone, 0, 0, 10, 10);
  first->onResize = [&] {
    first->onResize = nullptr;
    s.page->RemoveControl(first);
  };
  remover->onResize = [&] {
    remover->onResize = nullptr;
    s.view.RemovePage(gone);
  };
  s.view.OnRecalcLayout(0, 0, 200, 100);
  EXPECT_EQ(next->ControlRect, mojo::Recti(0, 50, 100, 100));
  EXPECT_EQ(s.page->Controls.Length(), 1);
  EXPECT_EQ(after->ViewRect, mojo::Recti(0, 0, 200, 100));
  EXPECT_EQ(s.view.Pages.Length(), 2);
}

// Two pages at one place switched by a key: the help text and the hover are those of what
// is under the pointer on the page shown.
TEST(PagePrograms, HelpAndHoverFollowThePageShown) {
  AtBothPaces([](bool framed) {
    Stage s;
    auto switcher = Put(*s.page, 380, 280, 20, 20);
    switcher->TextControl(true);
    auto a = AddPage(s, "A", true), b = AddPage(s, "B", false);
    auto onA = Put(*a, 10, 10, 100, 40), onB = Put(*b, 200, 200, 100, 40);
    onA->HelpText("Saves the file");
    onB->HelpText("Loads a file");
    switcher->onKey = [&] {
      a->Visible(!a->Visible());
      b->Visible(!b->Visible());
    };
    s.page->Focus(switcher.get());
    s.page->MakeKeyView();
    Paced in(s, framed);
    in.Move(50, 30);
    in.Done();
    EXPECT_EQ(zindle::g_helpText, "Saves the file");
    in.Tap(mojo::Key::F1);  // B on, A off
    in.Done();
    EXPECT_EQ(zindle::g_helpText, "");
    EXPECT_FALSE(onA->Hover);
    in.Move(250, 220);
    in.Tap(mojo::Key::F1);  // A back, under a pointer that is elsewhere
    in.Done();
    EXPECT_FALSE(onA->Hover);
    EXPECT_FALSE(onB->Hover);
    EXPECT_EQ(zindle::g_helpText, "");
    in.Move(60, 30);
    in.Tap(mojo::Key::F1);  // B again: its control is not under the pointer either
    in.Tap(mojo::Key::F1);  // A again, under the pointer now
    in.Done();
    EXPECT_TRUE(onA->Hover);
    EXPECT_EQ(zindle::g_helpText, "Saves the file");
  });
}

}  // namespace
