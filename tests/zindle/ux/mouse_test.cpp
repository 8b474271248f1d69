// The mouse behaviour every widget with its own handler shares, through the application's
// dispatch: a press and release inside, a press that leaves and is released outside, and a
// disabled widget, each with the Hover, MouseHeld, clicks and render requests it leaves.
// A release outside reaches no widget (the page let go of it when the pointer left), so
// MouseHeld stays set until the next event finds the button up. A pointer that leaves the
// window clears Hover everywhere (the shared bracket does it for every handler).
#include <gtest/gtest.h>

#include <string>
#include <functional>
#include <memory>

#include "platform/image.h"
#include "platform/imageslice.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/button.h"
#include "zindle/ux/faux3dframes.h"
#include "zindle/ux/horizontal.h"
#include "zindle/ux/image.h"
#include "zindle/ux/imageiconduobutton.h"
#include "zindle/ux/list.h"
#include "zindle/ux/numbergrid.h"
#include "zindle/ux/scrolllist.h"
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

TEST(WidgetMouse, PressReleaseLeaveAndDisabledByWidget) {
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto glyphs = std::make_shared<zindle::ArcadeFont>(std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  auto palette = std::make_shared<zindle::ColorPalette>();
  using Make = std::function<std::shared_ptr<UXControl>()>;
  const struct Row {
    const char* widget;
    Make make;
    Seen inside, leave, disabled, gone = {0, 0, 0, 2};  // gone: hovered, then out of the window
  } rows[] = {
      {"control", [] { return std::make_shared<UXControl>(); }, {1, 0, 1, 4}, {0, 1, 0, 2}, {0, 0, 0, 0}},
      {"button", [] { return std::make_shared<zindle::UXButton>("B"); }, {1, 0, 1, 4}, {0, 1, 0, 2}, {0, 0, 0, 0}},
      {"number grid", [] { return std::make_shared<zindle::UXNumberGrid>(4, 4); }, {1, 0, 1, 3}, {0, 1, 0, 3}, {0, 0, 0, 0}},
      {"tile map", [=] { return std::make_shared<zindle::UXTileMap>(glyphs, palette); }, {1, 0, 1, 3}, {0, 1, 0, 3}, {0, 0, 0, 0}},
      {"text field", [] { return std::make_shared<zindle::UXTextField>(); }, {1, 0, 1, 6}, {0, 1, 0, 5}, {0, 0, 0, 0}},
      {"scroller",
       [] {
         auto s = std::make_shared<zindle::UXVerticalScroller>();
         auto l = std::make_shared<zindle::UXList>();
         l->Count(3);
         s->List(l);
         return s;
       },
       {1, 0, 1, 4}, {0, 1, 1, 4}, {0, 0, 0, 0}, {0, 0, 0, 3}},
      {"faux-3-D frame", [] { return std::make_shared<zindle::UXFaux3dFrame>(std::make_shared<mojo::ImageSlice>()); }, {1, 0, 0, 5}, {0, 1, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 3}},
      {"faux-3-D frames", [] { return std::make_shared<zindle::UXFaux3dFrames>(std::make_shared<mojo::ImageSlice>()); }, {1, 0, 1, 5}, {0, 1, 1, 4}, {0, 0, 0, 0}, {0, 0, 0, 3}},
      {"image", [=] { return std::make_shared<zindle::UXImage>(sheet); }, {1, 0, 1, 2}, {0, 1, 1, 3}, {0, 0, 0, 0}},
      {"shape editor", [] { return std::make_shared<zindle::UXVector2dDraw>(); }, {1, 0, 1, 6}, {0, 1, 1, 5}, {0, 0, 0, 0}, {0, 0, 0, 3}},
      {"duo button", [=] { return std::make_shared<zindle::UXImageIconDuoButton>("L", "R", 0, 1, sheet); }, {1, 0, 1, 3}, {0, 1, 0, 3}, {0, 0, 0, 0}},
      {"vertical slider", [] { return std::make_shared<zindle::UXVertical>(); }, {1, 0, 0, 3}, {0, 1, 0, 4}, {0, 0, 0, 0}},
      {"horizontal slider", [] { return std::make_shared<zindle::UXHorizontal>(); }, {1, 0, 0, 3}, {0, 1, 0, 4}, {0, 0, 0, 0}},
  };
  const struct Script {
    const char* name;
    bool enabled;
    std::function<void(marrow_test::UiDriver&)> run;
    Seen Row::*want;
  } scripts[] = {
      {"press and release inside", true,
       [](marrow_test::UiDriver& u) {
         u.Move(60, 60);
         u.Press(60, 60);
         u.Move(62, 61);
         u.Release(62, 61);
       },
       &Row::inside},
      {"press, leave, release outside", true,
       [](marrow_test::UiDriver& u) {
         u.Move(60, 60);
         u.Press(60, 60);
         u.Move(300, 250);
         u.Release(300, 250);
       },
       &Row::leave},
      {"disabled", false,
       [](marrow_test::UiDriver& u) {
         u.Move(60, 60);
         u.Press(60, 60);
         u.Release(60, 60);
       },
       &Row::disabled},
      {"pointer leaves the window", true,
       [](marrow_test::UiDriver& u) {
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
      script.run(s.ui);
      const Seen want = row.*script.want;
      EXPECT_EQ(w->Hover, want.hover);
      EXPECT_EQ(w->MouseHeld, want.held);
      EXPECT_EQ(clicks, want.clicks);
      EXPECT_EQ(s.Renders(), want.renders);
    }
  }
}

}  // namespace
