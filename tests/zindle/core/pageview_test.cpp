// Page routing: hot control, hit search, alpha cut-off, Tab focus, key priority, offsets
// and removal.
#include <gtest/gtest.h>

#include "core_support.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "support/printed.h"
#include "support/sdl_queue.h"
#include "zindle/helpers.h"

namespace {

namespace Key = mojo::Key;

TEST(PageRouting, HotControlKeepsTheMouseOverALaterControl) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);    // (50, 50)-(150, 150)
  auto b = s.Add(100, 100, 100, 100);  // (100, 100)-(200, 200), on top
  a->HelpText("help A");
  s.ui.Move(120, 120);
  EXPECT_EQ(s.page->HotControl, b.get());
  s.ui.Move(300, 250);  // empty page: B sees the pointer leave
  EXPECT_EQ(s.page->HotControl, nullptr);
  EXPECT_FALSE(b->Hover);
  s.ui.Move(70, 70);
  EXPECT_EQ(s.page->HotControl, a.get());
  EXPECT_EQ(zindle::g_helpText, "help A");
  s.ui.Move(120, 120);  // over B too
  EXPECT_EQ(s.page->HotControl, a.get());
  EXPECT_TRUE(a->Hover);
  s.ui.Move(300, 250);
  EXPECT_EQ(s.page->HotControl, nullptr);
  EXPECT_EQ(zindle::g_helpText, "");
}

TEST(PageRouting, SearchExcludesEdgesHotControlIncludesThem) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);
  s.ui.Move(50, 70);  // on the left edge
  EXPECT_EQ(s.page->HotControl, nullptr);
  s.ui.Move(60, 70);
  s.ui.Move(50, 70);
  EXPECT_EQ(s.page->HotControl, a.get());
  EXPECT_EQ(a->MouseX, 0);
}

TEST(PageRouting, AlphaCutOffAndInactivePage) {
  struct Row {
    float alpha;
    bool active;
    bool reaches;
  } rows[] = {{0.0009f, true, false}, {0.001f, true, true}, {1, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.alpha);
    Stage s;
    auto a = s.Add(50, 50, 100, 100);
    s.page->PageAlpha(r.alpha);
    s.page->IsActive(r.active);
    s.ui.Move(70, 70);
    EXPECT_EQ(a->Hover, r.reaches);
  }
}

TEST(PageRouting, EveryVisibleEnabledPageGetsTheEvent) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);
  auto over = std::make_shared<zindle::UXPageView>("Over");
  auto b = MakeProbe(50, 50, 100, 100);
  over->AddControl(b);
  s.view.AddUIPage(over);
  s.view.InitLayout();
  s.ui.Move(70, 70);
  EXPECT_TRUE(a->Hover);  // the overlay does not stop it
  EXPECT_TRUE(b->Hover);
  over->Enabled(false);
  s.ui.Move(300, 250);
  EXPECT_FALSE(a->Hover);
  EXPECT_TRUE(b->Hover);  // a disabled page hears nothing
}

TEST(PageRouting, RemovingTheHotOrFocusedControlForgetsIt) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);
  s.ui.Move(70, 70);
  s.page->Focus(a.get());
  ASSERT_EQ(s.page->HotControl, a.get());
  s.page->RemoveControl(a);
  EXPECT_EQ(s.page->HotControl, nullptr);
  EXPECT_EQ(s.page->FocusedControl, nullptr);
  EXPECT_EQ(a->ParentView(), nullptr);
  a.reset();  // gone for good: the next events must not reach it
  s.ui.Move(80, 80);
  s.ui.Tap(Key::Tab);
  auto b = s.Add(0, 0, 10, 10);
  s.page->Focus(b.get());
  s.page->RemoveAllControls();
  EXPECT_EQ(s.page->Controls.Length(), 0);
  EXPECT_EQ(s.page->FocusedControl, nullptr);
  b->ForceFocus();  // no page any more: only its own flag
  EXPECT_TRUE(b->focus);
}

TEST(PageRouting, ClickHandlerThatRemovesItsControl) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);
  zindle::UXPageView* page = s.page.get();
  Probe* raw = a.get();
  a->Clicked = [page, raw] { page->RemoveControl(page->Hold(raw)); };
  std::weak_ptr<Probe> weak = a;
  a.reset();
  s.ui.Click(70, 70);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(page->Controls.Length(), 0);
}

TEST(PageRouting, TheControlPressedKeepsTheMouseUntilTheButtonIsUp) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);
  auto b = s.Add(200, 50, 100, 100);
  a->HelpText("help A");
  s.Move(*a, 70, 70);
  s.Press(*a, 70, 70);
  EXPECT_EQ(s.page->PressHolder(), a.get());
  // Over B, past the page and out of the window: every move is A's, seen where it is.
  for (mojo::Vec2i p : {mojo::Vec2i(250, 70), mojo::Vec2i(399, 299), mojo::Vec2i(-40, 500)}) {
    s.Move(*a, p.x, p.y);
    EXPECT_EQ(a->MouseX, p.x - 50);
    EXPECT_FALSE(a->Hover);
    EXPECT_TRUE(a->MouseHeld);
    EXPECT_EQ(zindle::g_helpText, "");
  }
  s.Move(*a, 60, 60);
  EXPECT_EQ(zindle::g_helpText, "help A");
  a->hooks.clear();
  s.Release(*a, 250, 70);  // over B
  EXPECT_EQ(a->clicks, 1);
  EXPECT_FALSE(a->MouseHeld);
  EXPECT_EQ(a->Hooks(), "up");
  EXPECT_EQ(s.page->PressHolder(), nullptr);
  EXPECT_EQ(s.page->HotControl, nullptr);
  EXPECT_TRUE(b->hooks.empty());
  s.Move(*b, 251, 70);  // the ordinary routing again
  EXPECT_TRUE(b->Hover);
  EXPECT_EQ(a->Hooks(), "up");
}

TEST(PageRouting, AHoldEndsWithoutTheReleaseAndOnlyTheLeftButtonHolds) {
  Stage s;
  auto a = s.Add(50, 50, 100, 100);
  auto b = s.Add(200, 50, 100, 100);
  // The release came while the page heard nothing: the next event finds the button up.
  s.Move(*a, 70, 70);
  s.Press(*a, 70, 70);
  s.page->IsActive(false);
  s.ui.Release(250, 70);
  s.page->IsActive(true);
  s.Move(*b, 250, 70);  // A sees the pointer leave, B takes it
  EXPECT_FALSE(a->MouseHeld);
  EXPECT_TRUE(b->Hover);
  EXPECT_EQ(s.page->PressHolder(), nullptr);
  // A right press is no hold.
  s.Move(*a, 70, 70);
  s.Press(*a, 70, 70, mojo::MouseButton::Right);
  EXPECT_EQ(s.page->PressHolder(), nullptr);
  s.Move(*b, 250, 70);
  s.Release(*b, 250, 70, mojo::MouseButton::Right);
  // A holder taken off the page lets go at once.
  s.Move(*a, 70, 70);
  s.Press(*a, 70, 70);
  s.page->RemoveControl(a);
  EXPECT_EQ(s.page->PressHolder(), nullptr);
  s.Move(*b, 250, 70);
  EXPECT_TRUE(b->Hover);
  s.Release(*b, 250, 70);
}

// Five controls in a row; `focus` is where the focus starts, `spoil` the index made
// ineligible (or -1) and how.
TEST(PageFocus, TabAndShiftTabWithoutWrap) {
  enum Spoil { None, Disabled, Hidden, Inactive };
  struct Row {
    const char* name;
    int focus;
    bool shift;
    int spoil;
    Spoil how;
    int expected;
  } rows[] = {
      {"tab goes to the earlier added", 2, false, -1, None, 1},
      {"shift tab to the later added", 2, true, -1, None, 3},
      {"tab on the first stays", 0, false, -1, None, 0},
      {"shift tab on the last stays", 4, true, -1, None, 4},
      {"tab skips a disabled control", 2, false, 1, Disabled, 0},
      {"tab skips a hidden control", 2, false, 1, Hidden, 0},
      {"shift tab skips an inactive control", 2, true, 3, Inactive, 4},
      {"an ineligible focus blocks tab", 2, false, 2, Disabled, 2},
      {"but not shift tab", 2, true, 2, Disabled, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Stage s;
    std::vector<std::shared_ptr<Probe>> c;
    for (int i = 0; i < 5; ++i) c.push_back(s.Add(10 + 60 * i, 10, 50, 20));
    if (r.spoil >= 0) {
      Probe& p = *c[size_t(r.spoil)];
      if (r.how == Disabled) p.Enabled(false);
      if (r.how == Hidden) p.Visible(false);
      if (r.how == Inactive) p.IsActive(false);
    }
    s.page->MakeKeyView();
    s.page->Focus(c[size_t(r.focus)].get());
    s.ResetCounts();
    s.ui.Tap(Key::Tab, r.shift ? mojo::Modifier::LeftShift : 0);
    Probe* now = c[size_t(r.expected)].get();
    EXPECT_EQ(s.page->FocusedControl, now);
    for (auto& p : c) {
      EXPECT_EQ(p->PageFocus, p.get() == now);
      EXPECT_EQ(p->focus, p.get() == now);  // the old one loses its flag, the new one gets it
    }
  }
}

TEST(PageFocus, KeyPriority) {
  Stage s;
  auto text = s.Add(10, 10, 50, 20);
  auto button = s.Add(100, 10, 50, 20);
  auto other = s.Add(200, 10, 50, 20);
  text->TextControl(true);
  s.page->MakeKeyView();

  // A focused text control gets the key while the pointer is on another control.
  s.page->Focus(text.get());
  s.ui.Move(220, 20);
  s.ui.Tap('a');
  EXPECT_EQ(text->keys, (std::vector<int>{'a', 'a'}));  // down and up
  EXPECT_TRUE(other->keys.empty());

  // Otherwise the control under the pointer comes first.
  s.page->Focus(button.get());
  s.ui.KeyDown('b');
  EXPECT_EQ(other->keys, (std::vector<int>{'b'}));
  EXPECT_TRUE(button->keys.empty());

  // Under no pointer the focused button gets it, and it is eaten.
  s.ui.Move(300, 250);
  mojo::KeyEvent key(mojo::EventType::KeyDown, s.page.get(), 'c', 0);
  s.page->OnKeyEvent(key);
  EXPECT_EQ(button->keys, (std::vector<int>{'c'}));
  EXPECT_TRUE(key.Eaten());

  // Nothing focused, nothing under the pointer: only eaten.
  s.page->Focus(nullptr);
  mojo::KeyEvent lost(mojo::EventType::KeyDown, s.page.get(), 'd', 0);
  s.page->OnKeyEvent(lost);
  EXPECT_TRUE(lost.Eaten());
  EXPECT_EQ(button->keys.size(), 1u);
}

TEST(PageFocus, TabIntoATextControlMakesItTakeKeys) {
  Stage s;
  auto text = s.Add(10, 10, 50, 20);
  auto button = s.Add(100, 10, 50, 20);
  text->TextControl(true);
  button->ForceFocus();  // makes the page the key view and the button focused
  EXPECT_EQ(s.app.KeyView(), s.page.get());
  EXPECT_EQ(s.page->FocusedControl, button.get());
  s.ui.Move(120, 20);  // the pointer rests on the button
  s.ui.Tap(Key::Tab);
  EXPECT_EQ(s.page->FocusedControl, text.get());
  EXPECT_TRUE(text->focus);
  EXPECT_FALSE(button->focus);
  EXPECT_FALSE(button->PageFocus);
  text->keys.clear();
  button->keys.clear();
  s.ui.Type("x");
  EXPECT_EQ(text->keys, (std::vector<int>{'x'}));
  EXPECT_TRUE(button->keys.empty());
}

// A text field keeps the keys while the pointer goes elsewhere, until a press on a control
// that edits by keys takes them; a press on a button leaves them with the field. Through
// the run loop, each script in one turn.
TEST(PageFocus, APressOnAKeyControlTakesTheKeysFromATextField) {
  Stage s;
  marrow_test::SdlQueue in(s.window);
  auto field = s.Add(10, 10, 80, 20);
  auto editor = s.Add(100, 10, 80, 80);
  auto button = s.Add(200, 10, 50, 20);
  field->TextControl(true);
  editor->takesKeys = true;
  field->ForceFocus();  // the page is the key view, the field focused

  in.Click(220, 20);  // the button
  in.Tap('z', mojo::Modifier::LeftControl);
  in.Turn();
  EXPECT_EQ(s.page->FocusedControl, field.get());
  EXPECT_EQ(field->keys, (std::vector<int>{'z', 'z'}));
  EXPECT_TRUE(button->keys.empty());

  in.Click(120, 40);  // the editor
  in.Tap('z', mojo::Modifier::LeftControl);
  in.Move(300, 250);  // off every control: the focused editor still gets the keys
  in.Tap(Key::Delete);
  in.Turn();
  EXPECT_EQ(s.page->FocusedControl, editor.get());
  EXPECT_FALSE(field->focus);
  EXPECT_EQ(editor->keys, (std::vector<int>{'z', 'z', Key::Delete, Key::Delete}));
  EXPECT_EQ(field->keys.size(), 2u);
}

// Keys reach a page once it is the key view, and a press inside it makes it so: of two
// pages over each other, the one whose control took the press, else the upper one.
TEST(PageKeys, APressMakesItsPageTheKeyView) {
  Stage s;
  marrow_test::SdlQueue in(s.window);
  auto upper = std::make_shared<zindle::UXPageView>("Upper");
  s.view.AddUIPage(upper);
  s.view.OnRecalcLayout(0, 0, s.view.Width(), s.view.Height());
  auto lower = s.Add(10, 10, 80, 80);  // on the stage's page, under the upper one
  auto onUpper = MakeProbe(200, 10, 80, 80);
  upper->AddControl(onUpper);
  upper->LayoutControls();
  s.app.KeyView(nullptr);

  in.Move(50, 50);
  in.Tap('z', mojo::Modifier::LeftControl);
  in.Tap(Key::Up);
  in.Turn();
  EXPECT_EQ(s.app.KeyView(), nullptr);
  EXPECT_TRUE(lower->keys.empty()) << "no page is the key view before a press";

  const struct {
    const char* name;
    int x, y;
    zindle::UXPageView* keyView;
    Probe* gets;
  } presses[] = {
      {"on the upper page's control", 240, 50, upper.get(), onUpper.get()},
      {"on the lower page's control", 50, 50, s.page.get(), lower.get()},
      {"on no control", 350, 250, upper.get(), nullptr},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.name);
    lower->keys.clear();
    onUpper->keys.clear();
    in.Click(p.x, p.y);
    in.Tap(Key::Space);
    in.Turn();
    EXPECT_EQ(s.app.KeyView(), p.keyView);
    if (p.gets) {
      EXPECT_EQ(p.gets->keys, (std::vector<int>{Key::Space, Key::Space}));
    }
    EXPECT_EQ(lower->keys.size() + onUpper->keys.size(), p.gets ? 2u : 0u);
  }
  s.app.KeyView(nullptr);
}

TEST(PageLayout, OffsetsAndRectangle) {
  Stage s;
  s.page->OnRecalcLayout(10, 20, 300, 200);
  EXPECT_EQ(s.page->ViewRect, mojo::Recti(10, 20, 310, 220));

  zindle::UXAppView view;
  view.Frame(mojo::Recti(0, 0, 400, 300));
  auto page = std::make_shared<zindle::UXPageView>();
  view.Left(10);
  view.AddPage(page);
  view.InitLayout();
  ASSERT_EQ(page->ViewRect, mojo::Recti(10, 0, 400, 300));  // 390 wide

  page->SetPercentOffset(50, 0);
  EXPECT_EQ(page->PixelOffsetX, 195);
  EXPECT_EQ(page->ViewRect.minX, 205);  // the margin holds
  page->SetFloatOffset(1.5f, -1);
  EXPECT_EQ(page->PixelOffsetX, 390);
  EXPECT_EQ(page->PixelOffsetY, 0);

  page->SetPixelOffset(0, 0);
  page->SetOffsetX(0.5f);
  EXPECT_EQ(page->ViewRect.minX, 10 + 195);
  view.Frame(mojo::Recti(0, 0, 210, 300));
  view.InitLayout();
  EXPECT_EQ(page->ViewRect.minX, 10 + 100);  // still half the width
}

}  // namespace

namespace {

TEST(AppViewStatus, ListingAndDebugRoute) {
  zindle::UXAppView view;
  auto menu = std::make_shared<zindle::UXPageView>("Menu");
  auto off = std::make_shared<zindle::UXPageView>("Menu");
  off->IsActive(false);
  off->Enabled(false);
  view.AddPage(menu);
  view.AddPage(off);
  view.AddPage(nullptr);
  EXPECT_EQ(view.Pages.Length(), 2);
  const std::string listing = "App Pages:\n Menu  Active  Enabled\n Menu  Off     -\n";
  EXPECT_EQ(marrow_test::Printed([&] { view.ShowStatus(); }), listing);
  EXPECT_TRUE(view.DebugMouse);
  mojo::MouseEvent move(mojo::EventType::MouseMove, &view, {5, 5});
  const std::string traced = marrow_test::Printed([&] { view.OnMouseEvent(move); });
  EXPECT_NE(traced.find("Menu <"), std::string::npos);
  EXPECT_NE(traced.find("page alpha = 1"), std::string::npos);
  EXPECT_EQ(traced.find("not enabled"), std::string::npos);  // a disabled page is not walked
  EXPECT_EQ(marrow_test::Printed([&] { view.ShowStatus(); }), listing);
  EXPECT_FALSE(view.DebugMouse);
  view.AddPage(menu);
  view.RemovePage(menu);  // only the first entry
  EXPECT_EQ(view.Pages.Length(), 2);
  EXPECT_EQ(view.Pages[0], off);
  EXPECT_EQ(menu->AppView, &view);  // still listed once
  view.RemovePage(menu);
  EXPECT_EQ(menu->AppView, nullptr);  // off the view: no link left to outlive it
}

}  // namespace
