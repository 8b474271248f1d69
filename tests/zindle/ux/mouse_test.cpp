// The mouse behaviour every widget with its own handler shares, through the application's
// dispatch: a press and release inside, a press that leaves and is released outside, then a
// plain move back, and a disabled widget, each with the Hover, MouseHeld, clicks and render
// requests it leaves. The page keeps a press with the widget that took it, so a drag follows
// the pointer off the widget, the release outside reaches it and ends the press, and the
// move back with no button held drags nothing.
// A pointer that leaves the window clears Hover everywhere (the shared bracket does it for
// every handler).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/imageslice.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/button.h"
#include "zindle/ux/eyelistbin.h"
#include "zindle/ux/faux3dframes.h"
#include "zindle/ux/horizontal.h"
#include "zindle/ux/image.h"
#include "zindle/ux/imageiconduobutton.h"
#include "zindle/ux/list.h"
#include "zindle/ux/numbergrid.h"
#include "zindle/ux/paintpad.h"
#include "zindle/ux/piano.h"
#include "zindle/ux/scrolllist.h"
#include "zindle/ux/soundgrid.h"
#include "zindle/ux/textfield.h"
#include "zindle/ux/tilemap.h"
#include "zindle/ux/vector2ddraw.h"
#include "zindle/ux/vertical.h"

namespace {

using zindle::UXControl;

// What a script leaves: the flags, the clicks and the render requests it made.
struct Seen {
  bool hover, held;
  int clicks, renders;
};

// What a drag still held would change on the move back (a widget without one: none).
using Drag = std::function<float(UXControl&)>;
template <typename W, typename F>
Drag Reads(F f) {
  return [f](UXControl& c) { return float(f(dynamic_cast<W&>(c))); };
}

TEST(WidgetMouse, PressReleaseLeaveAndDisabledByWidget) {
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto glyphs = std::make_shared<zindle::ArcadeFont>(std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  auto palette = std::make_shared<zindle::ColorPalette>();
  using Make = std::function<std::shared_ptr<UXControl>()>;
  const auto listed = [](auto scroller) {
    auto l = std::make_shared<zindle::UXList>();
    l->Count(3);
    scroller->List(l);
    return scroller;
  };
  const Drag insertAt = Reads<zindle::UXVerticalScroller>([](auto& w) { return w.InsertAt; });
  const struct Row {
    const char* widget;
    Make make;
    Seen inside, leave, disabled, gone = {0, 0, 0, 2};  // gone: hovered, then out of the window
    Drag drag = nullptr;
    bool follows = false;  // the drag reading moves with the pointer off the widget
  } rows[] = {
      {"control", [] { return std::make_shared<UXControl>(); }, {1, 0, 1, 4}, {1, 0, 1, 4}, {0, 0, 0, 0}},
      {"button", [] { return std::make_shared<zindle::UXButton>("B"); }, {1, 0, 1, 4}, {1, 0, 1, 4}, {0, 0, 0, 0}},
      {"number grid", [] { return std::make_shared<zindle::UXNumberGrid>(4, 4); }, {1, 0, 1, 3}, {1, 0, 1, 5}, {0, 0, 0, 0}},
      {"sound grid", [] { return std::make_shared<Tonequirk::UXSoundGrid>(); }, {1, 0, 1, 3}, {1, 0, 1, 5}, {0, 0, 0, 0}},
      {"tile map", [=] { return std::make_shared<zindle::UXTileMap>(glyphs, palette); }, {1, 0, 1, 3}, {1, 0, 1, 5}, {0, 0, 0, 0}},
      {"text field",
       [] {
         auto f = std::make_shared<zindle::UXTextField>();
         f->FieldText = "some text to select";
         return f;
       },
       {1, 0, 1, 6}, {1, 0, 1, 8}, {0, 0, 0, 0},
       {0, 0, 0, 2}, Reads<zindle::UXTextField>([](auto& w) { return w.Cursor; }), true},
      {"scroller", [=] { return listed(std::make_shared<zindle::UXVerticalScroller>()); }, {1, 0, 1, 4}, {1, 0, 1, 6},
       {0, 0, 0, 0}, {0, 0, 0, 3}, insertAt},
      {"layer list", [=] { return listed(std::make_shared<zindle::UXEyeListView>()); }, {1, 0, 1, 4}, {1, 0, 1, 6},
       {0, 0, 0, 0}, {0, 0, 0, 3}, insertAt},
      {"faux-3-D frame", [] { return std::make_shared<zindle::UXFaux3dFrame>(std::make_shared<mojo::ImageSlice>()); }, {1, 0, 0, 5}, {1, 0, 0, 8}, {0, 0, 0, 0}, {0, 0, 0, 3},
       Reads<zindle::UXFaux3dFrame>([](auto& w) { return w.Core.Angle; }), true},
      {"faux-3-D frames", [] { return std::make_shared<zindle::UXFaux3dFrames>(std::make_shared<mojo::ImageSlice>()); }, {1, 0, 1, 5}, {1, 0, 1, 7}, {0, 0, 0, 0}, {0, 0, 0, 3}},
      {"image", [=] { return std::make_shared<zindle::UXImage>(sheet); }, {1, 0, 1, 2}, {1, 0, 1, 4}, {0, 0, 0, 0},
       {0, 0, 0, 2}, Reads<zindle::UXImage>([](auto& w) { return w.PanX; }), true},
      {"shape editor", [] { return std::make_shared<zindle::UXVector2dDraw>(); }, {1, 0, 1, 7}, {1, 0, 1, 9}, {0, 0, 0, 0},
       {0, 0, 0, 3}, Reads<zindle::UXVector2dDraw>([](auto& w) { return w.PanX; })},
      {"paint pad", [] { return std::make_shared<zindle::UXPaintPad>(); }, {0, 0, 0, 3}, {0, 0, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 2}},
      {"piano", [] { return std::make_shared<zindle::UXPiano>(3); }, {1, 0, 1, 4}, {1, 0, 1, 4}, {0, 0, 0, 0}},
      {"duo button", [=] { return std::make_shared<zindle::UXImageIconDuoButton>("L", "R", 0, 1, sheet); }, {1, 0, 1, 3}, {1, 0, 1, 5}, {0, 0, 0, 0}},
      {"vertical slider", [] { return std::make_shared<zindle::UXVertical>(); }, {1, 0, 0, 3}, {1, 0, 0, 5}, {0, 0, 0, 0},
       {0, 0, 0, 2}, Reads<zindle::UXVertical>([](auto& w) { return w.Value(); }), true},
      {"horizontal slider", [] { return std::make_shared<zindle::UXHorizontal>(); }, {1, 0, 0, 3}, {1, 0, 0, 5}, {0, 0, 0, 0},
       {0, 0, 0, 2}, Reads<zindle::UXHorizontal>([](auto& w) { return w.Value(); }), true},
  };
  float dragged = 0;  // the drag reading before the move back
  const struct Script {
    const char* name;
    bool enabled;
    std::function<void(marrow_test::UiDriver&, UXControl&, const Row&)> run;
    Seen Row::*want;
  } scripts[] = {
      {"press and release inside", true,
       [](marrow_test::UiDriver& u, UXControl&, const Row&) {
         u.Move(60, 60);
         u.Press(60, 60);
         u.Move(62, 61);
         u.Release(62, 61);
       },
       &Row::inside},
      {"press, leave, release outside, move back", true,
       [&dragged](marrow_test::UiDriver& u, UXControl& w, const Row& row) {
         const Drag& drag = row.drag;
         u.Move(60, 60);
         u.Press(60, 60);
         const float pressed = drag ? drag(w) : 0;
         u.Move(300, 250);
         u.Release(300, 250);
         if (drag) dragged = drag(w);
         if (row.follows) {
           EXPECT_NE(dragged, pressed) << "the drag stopped at the edge";
         }
         u.Move(90, 80);
         if (drag) {
           EXPECT_EQ(drag(w), dragged) << "a drag went on with no button held";
         }
       },
       &Row::leave},
      {"disabled", false,
       [](marrow_test::UiDriver& u, UXControl&, const Row&) {
         u.Move(60, 60);
         u.Press(60, 60);
         u.Release(60, 60);
       },
       &Row::disabled},
      {"pointer leaves the window", true,
       [](marrow_test::UiDriver& u, UXControl&, const Row&) {
         u.Move(60, 60);
         u.Move(-1, -1);
       },
       &Row::gone},
  };
  for (const Row& row : rows) {
    for (const Script& script : scripts) {
      SCOPED_TRACE(std::string(row.widget) + ": " + script.name);
      marrow_test::UiStage s;
      auto w = row.make();
      s.Put(w, 20, 20, 120, 100);
      int clicks = 0;
      w->Clicked = [&] { ++clicks; };
      if (auto duo = std::dynamic_pointer_cast<zindle::UXImageIconDuoButton>(w)) {
        duo->LeftClicked = [&] { ++clicks; };
        duo->RightClicked = [&] { ++clicks; };
      }
      w->Enabled(script.enabled);
      s.ResetCounts();
      script.run(s.ui, *w, row);
      const Seen want = row.*script.want;
      EXPECT_EQ(w->Hover, want.hover);
      EXPECT_EQ(w->MouseHeld, want.held);
      EXPECT_EQ(clicks, want.clicks);
      EXPECT_EQ(s.Renders(), want.renders);
      EXPECT_EQ(s.page->PressHolder(), nullptr);
    }
  }
}

}  // namespace
