// The mouse behaviour every widget with its own handler shares, through the application's
// dispatch: a press and release inside, a press that leaves and is released outside, then a
// plain move back, and a disabled widget, each with the Hover, MouseHeld, clicks and render
// requests it leaves. The page keeps a press with the widget that took it, so a drag follows
// the pointer off the widget, the release outside reaches it and ends the press, and the
// move back with no button held drags nothing.
// A pointer that leaves the window clears Hover everywhere (the shared bracket does it for
// every handler).
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "platform/image.h"
#include "platform/imageslice.h"
#include "support/scratch.h"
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
  auto glyphs = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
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
    Seen inside, leave, disabled;
    // Hovered, then out of the window.
    Seen gone = {.hover = false, .held = false, .clicks = 0, .renders = 2};
    Drag drag = nullptr;
    bool follows = false;  // the drag reading moves with the pointer off the widget
  } rows[] = {
      {.widget = "control",
       .make = [] { return std::make_shared<UXControl>(); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0}},
      {.widget = "button",
       .make = [] { return std::make_shared<zindle::UXButton>("B"); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0}},
      {.widget = "number grid",
       .make = [] { return std::make_shared<zindle::UXNumberGrid>(4, 4); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 3},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 5},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0}},
      {.widget = "sound grid",
       .make = [] { return std::make_shared<Tonequirk::UXSoundGrid>(); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 3},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 5},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0}},
      {.widget = "tile map",
       .make = [=] { return std::make_shared<zindle::UXTileMap>(glyphs, palette); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 5},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 7},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 3}},
      {.widget = "text field",
       .make =
           [] {
             auto f = std::make_shared<zindle::UXTextField>();
             f->FieldText = "some text to select";
             return f;
           },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 6},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 8},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 2},
       .drag = Reads<zindle::UXTextField>([](auto& w) { return w.Cursor; }),
       .follows = true},
      {.widget = "scroller",
       .make = [=] { return listed(std::make_shared<zindle::UXVerticalScroller>()); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 6},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 3},
       .drag = insertAt},
      {.widget = "layer list",
       .make = [=] { return listed(std::make_shared<zindle::UXEyeListView>()); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 6},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 3},
       .drag = insertAt},
      {.widget = "faux-3-D frame",
       .make = [] { return std::make_shared<zindle::UXFaux3dFrame>(std::make_shared<mojo::ImageSlice>()); },
       .inside = {.hover = true, .held = false, .clicks = 0, .renders = 5},
       .leave = {.hover = true, .held = false, .clicks = 0, .renders = 8},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 3},
       .drag = Reads<zindle::UXFaux3dFrame>([](auto& w) { return w.Core.Angle; }),
       .follows = true},
      {.widget = "faux-3-D frames",
       .make = [] { return std::make_shared<zindle::UXFaux3dFrames>(std::make_shared<mojo::ImageSlice>()); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 5},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 7},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 3}},
      {.widget = "image",
       .make = [=] { return std::make_shared<zindle::UXImage>(sheet); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 2},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 2},
       .drag = Reads<zindle::UXImage>([](auto& w) { return w.PanX; }),
       .follows = true},
      {.widget = "shape editor",
       .make = [] { return std::make_shared<zindle::UXVector2dDraw>(); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 7},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 9},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 3},
       .drag = Reads<zindle::UXVector2dDraw>([](auto& w) { return w.PanX; })},
      {.widget = "paint pad",
       .make = [] { return std::make_shared<zindle::UXPaintPad>(); },
       .inside = {.hover = false, .held = false, .clicks = 0, .renders = 3},
       .leave = {.hover = false, .held = false, .clicks = 0, .renders = 4},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 2}},
      {.widget = "piano",
       .make = [] { return std::make_shared<zindle::UXPiano>(3); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 4},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0}},
      {.widget = "duo button",
       .make = [=] { return std::make_shared<zindle::UXImageIconDuoButton>("L", "R", 0, 1, sheet); },
       .inside = {.hover = true, .held = false, .clicks = 1, .renders = 3},
       .leave = {.hover = true, .held = false, .clicks = 1, .renders = 5},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0}},
      {.widget = "vertical slider",
       .make = [] { return std::make_shared<zindle::UXVertical>(); },
       .inside = {.hover = true, .held = false, .clicks = 0, .renders = 3},
       .leave = {.hover = true, .held = false, .clicks = 0, .renders = 5},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 2},
       .drag = Reads<zindle::UXVertical>([](auto& w) { return w.Value(); }),
       .follows = true},
      {.widget = "horizontal slider",
       .make = [] { return std::make_shared<zindle::UXHorizontal>(); },
       .inside = {.hover = true, .held = false, .clicks = 0, .renders = 3},
       .leave = {.hover = true, .held = false, .clicks = 0, .renders = 5},
       .disabled = {.hover = false, .held = false, .clicks = 0, .renders = 0},
       .gone = {.hover = false, .held = false, .clicks = 0, .renders = 2},
       .drag = Reads<zindle::UXHorizontal>([](auto& w) { return w.Value(); }),
       .follows = true},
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

// --- the pace table ------------------------------------------------------------------------
// One rule for every widget with a press, hover or drag state: what a sequence of events
// leaves in its model does not hang on when frames are drawn. Each row is a short script of
// what a hand does, pushed into SDL's queue and taken by the real run loop twice: once with
// a frame after every event, once with every event in a single loop turn (the loop hands
// over all that waits, then draws one frame). Both must leave the model the script means.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <typeindex>
#include <vector>

#include "platform/app.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/pixmap.h"
#include "support/printed.h"
#include "support/sdl_queue.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/sizers.h"
#include "zindle/ux/arcadefontgrid.h"
#include "zindle/ux/checkgrid.h"
#include "zindle/ux/colorlist.h"
#include "zindle/ux/colorlumo_editors.h"
#include "zindle/ux/imageicons.h"
#include "zindle/ux/statusbar.h"
#include "zindle/ux/tab.h"
#include "zindle/ux/text.h"
#include "zindle/ux/vector2dlist.h"
#include "zindle/ux/verticalc.h"

namespace {

using zindle::UXControl;

enum class Ev { Move, Press, Release, Wheel, KeyDown, KeyUp, Text, LeaveWindow, Do, Note };
struct Step {
  Ev ev = Ev::Move;
  int x = 0, y = 0;  // page pixels; the wheel's step in y
  int key = 0, mods = 0;
  std::string text;
  std::function<void(UXControl&)> act;          // Do: what the program does between two events
  std::function<std::string(UXControl&)> note;  // Note: what the widget shows then, for the log
};
Step Make(Ev ev, int x = 0, int y = 0, int key = 0, int mods = 0) {
  Step e;
  e.ev = ev, e.x = x, e.y = y, e.key = key, e.mods = mods;
  return e;
}
Step Move(int x, int y) { return Make(Ev::Move, x, y); }
Step Press(int x, int y) { return Make(Ev::Press, x, y); }
Step Release(int x, int y) { return Make(Ev::Release, x, y); }
Step Wheel(int dy) { return Make(Ev::Wheel, 0, dy); }
Step KeyDown(int key, int mods = 0) { return Make(Ev::KeyDown, 0, 0, key, mods); }
Step KeyUp(int key, int mods = 0) { return Make(Ev::KeyUp, 0, 0, key, mods); }
Step Type(char c) {
  Step e = Make(Ev::Text);
  e.text = std::string(1, c);
  return e;
}
Step LeaveWindow() { return Make(Ev::LeaveWindow); }
// The widget's lit state after the events so far, added to the row's log.
Step Lit() {
  Step e = Make(Ev::Note);
  e.note = [](UXControl& c) { return std::string(c.Hover ? "1" : "0"); };
  return e;
}
Step Do(std::function<void(UXControl&)> act) {
  Step e = Make(Ev::Do);
  e.act = std::move(act);
  return e;
}
using Script = std::vector<Step>;
// A click where the pointer is going; a key tapped.
Script Click(int x, int y) { return {Move(x, y), Press(x, y), Release(x, y)}; }
Script Tap(int key, int mods = 0) { return {KeyDown(key, mods), KeyUp(key, mods)}; }
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a row reads of its widget, and the tally every row keeps: Clicked and its own log.
struct Tally {
  int clicks = 0;
  std::string log;
};
using Made = std::shared_ptr<UXControl>;

struct PaceRow {
  const char* name;
  std::type_index type;                                     // the widget class the row stands for
  std::function<Made(marrow_test::UiStage&, Tally&)> make;  // puts the widget on the stage
  Script script;
  std::function<std::string(UXControl&, const Tally&)> model;
  std::string want;
  const char* skip = nullptr;  // a fault being mended elsewhere, in one line
};

template <typename W>
W& As(UXControl& c) {
  return dynamic_cast<W&>(c);
}

template <typename... T>
std::string Str(const T&... parts) {
  std::ostringstream o;
  ((o << parts << ' '), ...);
  std::string s = o.str();
  if (!s.empty()) s.pop_back();
  return s;
}

// One frame as the loop draws it: a render asked for, the waiting events, then the frame.
void Turn(marrow_test::UiStage& s) {
  s.app.RequestRender();
  s.app.Step(0);
}

std::string RunPace(const PaceRow& row, bool frameEach) {
  marrow_test::UiStage s(400, 300);
  Tally tally;
  Made w = row.make(s, tally);
  s.Layout();
  w->Clicked = [&tally, old = w->Clicked] {
    ++tally.clicks;
    if (old) old();
  };
  s.page->MakeKeyView();
  marrow_test::SdlQueue q(s.window);
  Turn(s);  // the widget as it first shows
  for (const Step& e : row.script) {
    switch (e.ev) {
      case Ev::Move: q.Move(e.x, e.y); break;
      case Ev::Press: q.Press(e.x, e.y); break;
      case Ev::Release: q.Release(e.x, e.y); break;
      case Ev::Wheel: q.Wheel(0, e.y); break;
      case Ev::KeyDown: q.KeyDown(e.key, e.mods); break;
      case Ev::KeyUp: q.KeyUp(e.key, e.mods); break;
      case Ev::Text: q.Text(e.text); break;
      case Ev::LeaveWindow: q.LeaveWindow(); break;
      case Ev::Do:
        s.app.Step(0);  // what waits is taken first: the program acts between events
        e.act(*w);
        break;
      case Ev::Note:
        s.app.Step(0);
        tally.log += e.note(*w);
        break;
    }
    if (frameEach) Turn(s);
  }
  Turn(s);
  EXPECT_EQ(marrow_test::SdlQueue::Waiting(), 0);
  return row.model(*w, tally);
}

// A picture whose pixel (x, y) is red x, green y, blue 7.
std::shared_ptr<mojo::Pixmap> Ramp(int w, int h) {
  auto pm = std::make_shared<mojo::Pixmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pm->SetPixel(x, y, mojo::Color(float(x) / 255.0f, float(y) / 255.0f, 7 / 255.0f, 1));
  return pm;
}

std::string Hex(const mojo::Color& c) {
  char b[16];
  std::snprintf(b, sizeof b, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                int(c.b * 255 + 0.5f));
  return b;
}

template <typename W, typename... A>
std::function<Made(marrow_test::UiStage&, Tally&)> Plain(int w, int h, A... args) {
  return [=](marrow_test::UiStage& s, Tally&) { return s.Put(std::make_shared<W>(args...), 20, 20, w, h); };
}

// The shape editor on the stage at (20, 20), 400 x 300 less the margin, zoom 0.1: a unit is
// 100 pixels and the grid's 0.1 steps are 10 pixels from its centre (200, 150) in page pixels.
std::function<Made(marrow_test::UiStage&, Tally&)> Editor(zindle::VectorStatus status,
                                                          std::vector<float> points,
                                                          std::vector<int> selected = {}) {
  return [=](marrow_test::UiStage& s, Tally&) {
    auto e = s.Put(std::make_shared<zindle::UXVector2dDraw>(), 20, 20, 360, 260);
    e->Reset();
    if (!points.empty()) e->Transfer(points, int(points.size()), false);
    for (int i : selected) e->PointSelected[size_t(i)] = true;
    e->Status = status;
    return e;
  };
}
std::string EditorModel(UXControl& c, const Tally&) {
  auto& e = As<zindle::UXVector2dDraw>(c);
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(1);
  for (int i = 0; i < e.PointCount; ++i)
    o << '(' << e.Points[size_t(i) * 2] << ',' << e.Points[size_t(i) * 2 + 1]
      << (e.PointSelected[size_t(i)] ? "*" : "") << ')';
  o << " pan " << e.PanX << ',' << e.PanY << (e.GrabPage ? " grab" : "");
  return o.str();
}

// A shape list of shapes tagged by their first x, in a scroller; its footer adds shape n.
std::function<Made(marrow_test::UiStage&, Tally&)> ShapeRows(int rows) {
  return [=](marrow_test::UiStage& s, Tally&) {
    auto list = std::make_shared<zindle::UXVector2dList>();
    for (int i = rows - 1; i >= 0; --i) {
      const std::vector<float> p = {float(i), 0, 1, 1};
      list->Add(p, 4, false);  // each at the selection, row 0: the order comes out 0, 1, ...
    }
    auto sc = std::make_shared<zindle::UXVerticalScroller>();
    sc->List(list);
    sc->FooterClicked = [list, next = rows]() mutable {
      const std::vector<float> p = {float(next++), 0, 1, 1};
      list->Add(p, 4, false);
    };
    return s.Put(sc, 20, 20, 200, 260);
  };
}
std::string ShapeOrder(UXControl& c, const Tally&) {
  auto& list = dynamic_cast<zindle::UXVector2dList&>(*As<zindle::UXVerticalScroller>(c).List());
  std::string order;
  for (int i = 0; i <= list.Count(); ++i)
    order += (i ? " " : "") +
             (list.Shape(i) ? std::to_string(int((*list.Shape(i)->Points)[0])) : std::string("-"));
  return order + " sel " + std::to_string(list.ItemSelected());
}

std::string ScrollerModel(UXControl& c, const Tally& t) {
  auto& sc = As<zindle::UXVerticalScroller>(c);
  return Str("list", sc.List()->ItemSelected(), "keys", sc.ItemSelected(), "scroll", sc.ScrollY, "drops",
             t.log.empty() ? "-" : t.log);
}

std::string GridModel(UXControl& c, const Tally&) {
  auto& g = As<zindle::UXBaseGrid>(c);
  return Str("cell", g.SelectedCell, "hover", g.HoverCellX, g.HoverCellY);
}

// Page pixel of a 4 x 4 grid's cell centre, the grid at (20, 20), 120 x 100, border 2.
int GridX(int column) { return 20 + 2 + column * 29 + 14; }
int GridY(int row) { return 20 + 2 + row * 24 + 12; }

// A control that runs the program's code on a press.
struct PressHook : UXControl {
  std::function<void()> onPress;
  void OnMouseDown(mojo::MouseEvent&) override {
    if (onPress) onPress();
  }
};

// A bottom panel under a horizontal sizer, or a left panel before a vertical one that
// widens it; the sizer is the widget, the panel the page's first control.
std::function<Made(marrow_test::UiStage&, Tally&)> Sized(bool horizontal) {
  return [=](marrow_test::UiStage& s, Tally&) {
    auto panel = std::make_shared<UXControl>();
    Made sizer;
    if (horizontal) {
      panel->SetPixelLayout("bottomfill", 400, 100);
      sizer = std::make_shared<zindle::UXHorizontalSizer>();
      sizer->SetPixelLayout("bottomfill", 400, 6);
    } else {
      panel->SetPixelLayout("leftfill", 100);
      sizer = std::make_shared<zindle::UXVerticalSizer>();
      sizer->SetPixelLayout("leftfill", 6);
      sizer->SizerAlign = zindle::ALIGN_LEFT;
    }
    s.page->AddControl(panel);
    s.page->AddControl(sizer);
    s.Layout();
    return sizer;
  };
}
std::string SizerModel(UXControl& c, const Tally&) {
  const UXControl& panel = *c.ParentView()->Controls[0];
  return Str("sizer", c.ControlRect.minX, c.ControlRect.minY, "panel", panel.ControlRect.maxX,
             panel.ControlRect.minY);
}

// A slider 200 long at (20, 20) on the page, the pointer 15 across it: on at its far end,
// then slowly back to a pixel inside its near end, a pixel past it, and 20 beyond; the log
// has the lit state at the far end, inside the near end, past it and far off.
Script LeavesSlowly(bool vertical) {
  Script s;
  for (const int along : {218, -1, 120, 60, 30, 21, -1, 19, -1, 10, 0, -1})
    s.push_back(along < 0 ? Lit() : vertical ? Move(35, along) : Move(along, 35));
  return s;
}
std::string LitLog(UXControl&, const Tally& t) { return Str("lit", t.log); }

std::vector<PaceRow> PaceRows() {
  using zindle::VectorStatus;
  const auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  const auto glyphs = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(256, 256, mojo::TextureFlags::Dynamic));
  const auto palette = std::make_shared<zindle::ColorPalette>();
  const auto held = [](UXControl& c, const Tally& t) { return Str("sel", c.selected, "clicks", t.clicks); };
  const std::vector<float> three = {-0.5f, 0, 0, 0, 0.5f, 0};  // at page (150, 150), (200, 150), (250, 150)
  std::vector<PaceRow> rows = {
      {.name = "control",
       .type = typeid(UXControl),
       .make = Plain<UXControl>(120, 100),
       .script = Click(60, 60) + Click(70, 65),
       .model = held,
       .want = "sel 0 clicks 2"},
      {.name = "button",
       .type = typeid(zindle::UXButton),
       .make = Plain<zindle::UXButton>(120, 100, std::string("B")),
       .script = Click(60, 60) + Tap(mojo::Key::Enter),
       .model = held,
       .want = "sel 1 clicks 2"},
      {.name = "number grid: press on one cell, release on another",
       .type = typeid(zindle::UXNumberGrid),
       .make = Plain<zindle::UXNumberGrid>(120, 100, 4, 4),
       .script = {Move(GridX(0), GridY(0)), Press(GridX(0), GridY(0)), Move(GridX(3), GridY(3)),
                  Release(GridX(3), GridY(3))},
       .model = GridModel,
       .want = "cell 15 hover 3 3"},
      {.name = "number grid: a wheel under a still pointer, then a click",
       .type = typeid(zindle::UXNumberGrid),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto g = s.Put(std::make_shared<zindle::UXNumberGrid>(4, 4), 20, 20, 120, 100);
             g->CellCount(32);
             return g;
           },
       .script = {Move(GridX(1), GridY(1)), Wheel(-4), Press(GridX(1), GridY(1)),
                  Release(GridX(1), GridY(1))},
       .model = GridModel,
       .want = "cell 9 hover 1 2"},
      {.name = "check grid",
       .type = typeid(zindle::UXCheckGrid),
       .make = Plain<zindle::UXCheckGrid>(120, 100, 4, 4),
       .script = Click(GridX(2), GridY(1)) + Click(GridX(3), GridY(0)) + Click(GridX(2), GridY(1)),
       .model =
           [](UXControl& c, const Tally&) {
             auto& g = As<zindle::UXCheckGrid>(c);
             std::string on;
             for (int i = 0; i < 16; ++i) on += g.CheckFlags[size_t(i)] ? '1' : '0';
             return on;
           },
       .want = "0001000000000000"},
      {.name = "sound grid",
       .type = typeid(Tonequirk::UXSoundGrid),
       .make = Plain<Tonequirk::UXSoundGrid>(120, 100, 4, 4),
       .script = Click(GridX(1), GridY(2)),
       .model = GridModel,
       .want = "cell 9 hover 1 2"},
      {.name = "scroller: wheel, press, drag to a row, keys",
       .type = typeid(zindle::UXVerticalScroller),
       .make =
           [](marrow_test::UiStage& s, Tally& t) {
             auto l = std::make_shared<zindle::UXList>();
             l->Count(29);
             l->ItemDropped = [&t](int row) { t.log += std::to_string(row); };
             auto sc = std::make_shared<zindle::UXVerticalScroller>();
             sc->List(l);
             return s.Put(sc, 20, 20, 120, 100);
           },
       .script = Script{Move(60, 50), Wheel(-5), Press(60, 50), Move(60, 100), Release(60, 100)} +
                 Tap(mojo::Key::Down),
       .model = ScrollerModel,
       .want = "list 2 keys 2 scroll 20 drops 4"},
      {.name = "scroller: the list shrinks under its selection",
       .type = typeid(zindle::UXVerticalScroller),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto l = std::make_shared<zindle::UXList>();
             l->Count(29);
             auto sc = std::make_shared<zindle::UXVerticalScroller>();
             sc->List(l);
             return s.Put(sc, 20, 20, 120, 100);
           },
       .script = Script{Move(60, 60)} + Tap(mojo::Key::Down, mojo::Modifier::LeftControl) +
                 Script{Do([](UXControl& c) { As<zindle::UXVerticalScroller>(c).List()->Count(4); })} +
                 Tap(mojo::Key::Up),
       .model = ScrollerModel,
       .want = "list 3 keys 3 scroll 10 drops -"},
      {.name = "scroller: keys and a press on a list of no rows pick and fire nothing, then rows come",
       .type = typeid(zindle::UXVerticalScroller),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto sc = std::make_shared<zindle::UXVerticalScroller>();
             sc->List(std::make_shared<zindle::UXList>());
             return s.Put(sc, 20, 20, 120, 100);
           },
       .script = Script{Move(60, 60)} + Tap(mojo::Key::Down) + Tap(mojo::Key::Up) +
                 Tap(mojo::Key::Down, mojo::Modifier::LeftControl) +
                 Tap(mojo::Key::Up, mojo::Modifier::LeftControl) + Tap(mojo::Key::Down) + Click(60, 60) +
                 Script{Do([](UXControl& c) {
                   auto& sc = As<zindle::UXVerticalScroller>(c);
                   sc.ItemSelected(3);
                   sc.List()->Count(2);
                 })} +
                 Tap(mojo::Key::Down),
       .model = [](UXControl& c, const Tally& t) { return Str(ScrollerModel(c, t), "clicks", t.clicks); },
       .want = "list 0 keys 0 scroll 0 drops - clicks 1"},
      {.name = "shape list: the footer adds at the end, also after a removal",
       .type = typeid(zindle::UXVector2dList),
       .make = ShapeRows(3),
       .script = Click(100, 20 + 3 * 40 + 20) + Click(100, 20 + 40 + 20) +
                 Script{Do([](UXControl& c) { As<zindle::UXVerticalScroller>(c).RemoveItem(); })} +
                 Click(100, 20 + 3 * 40 + 20) + Click(100, 20 + 4 * 40 + 20),
       .model = ShapeOrder,
       .want = "0 2 3 4 5 sel 4"},
      {.name = "shape editor: clicks at speed add the points under them",
       .type = typeid(zindle::UXVector2dDraw),
       .make = Editor(VectorStatus::Draw, {}),
       .script = Click(225, 175) + Click(265, 135) + Click(305, 175),
       .model = EditorModel,
       .want = "(0.2,0.2)(0.6,-0.2)(1.0,0.2) pan 0,0"},
      {.name = "shape editor: a select drag at speed",
       .type = typeid(zindle::UXVector2dDraw),
       .make = Editor(VectorStatus::Select, three),
       .script = {Move(145, 145), Press(145, 145), Move(225, 165), Release(225, 165)},
       .model = EditorModel,
       .want = "(-0.5,0.0*)(0.0,0.0*)(0.5,0.0) pan 0,0"},
      {.name = "shape editor: a move drag at speed",
       .type = typeid(zindle::UXVector2dDraw),
       .make = Editor(VectorStatus::Move, three, {1}),
       .script = {Move(205, 155), Press(205, 155), Move(235, 135), Release(235, 135)},
       .model = EditorModel,
       .want = "(-0.5,0.0)(0.3,-0.2*)(0.5,0.0) pan 0,0"},
      {.name = "shape editor: Space let go off the editor ends the grab",
       .type = typeid(zindle::UXVector2dDraw),
       .make = Editor(VectorStatus::Select, three),
       .script = Script{Move(200, 150), KeyDown(mojo::Key::Space), Move(395, 295), KeyUp(mojo::Key::Space),
                        Move(150, 150)} +
                 Script{Move(145, 145), Press(145, 145), Move(225, 165), Release(225, 165)},
       .model = EditorModel,
       .want = "(-0.5,0.0*)(0.0,0.0*)(0.5,0.0) pan 0,0"},
      {.name = "colour tag: the shade under the press",
       .type = typeid(zindle::UXColorTag),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto tags = std::make_shared<zindle::ColorTags>();
             tags->AddTag(10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0, 50, 0, 0);
             return s.Put(std::make_shared<zindle::UXColorTag>(tags), 20, 20, 96, 40);
           },
       .script = {Move(20 + 30, 30), Move(20 + 60, 30), Press(20 + 60, 30), Release(20 + 60, 30)},
       .model =
           [](UXControl& c, const Tally& t) {
             auto& w = As<zindle::UXColorTag>(c);
             return Str("shade", w.SelectedShade, "hover", w.HoverShade, "clicks", t.clicks);
           },
       .want = "shade 3 hover 3 clicks 2"},
      {.name = "colour tags: a wheel, then a press without a move",
       .type = typeid(zindle::UXColorTags),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto tags = std::make_shared<zindle::ColorTags>();
             for (int t = 0; t < 9; ++t)
               tags->AddTag(uint8_t(10 + t), 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4);
             return s.Put(std::make_shared<zindle::UXColorTags>(tags), 20, 20, 200, 60);
           },
       .script = {Move(20 + 30, 20 + 20), Wheel(-4), Press(20 + 30, 20 + 20), Release(20 + 30, 20 + 20)},
       .model =
           [](UXControl& c, const Tally&) {
             auto& w = As<zindle::UXColorTags>(c);
             return Str("tag", w.Tag(), "hover", w.HoverTag, "scroll", w.Scroll);
           },
       .want = "tag 2 hover 2 scroll 4"},
      {.name = "tab strip: press on a tab, then the pointer leaves the window",
       .type = typeid(zindle::UXTab),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto t = std::make_shared<zindle::UXTab>();
             t->TextFont(mojo::Font::Default());
             t->AddTab("one", 1);
             t->AddTab("two", 2);
             t->ShowAddTab(true);
             return s.Put(t, 20, 20, 300, 24);
           },
       .script = Click(30, 30) + Script{LeaveWindow()},
       .model =
           [](UXControl& c, const Tally&) {
             auto& t = As<zindle::UXTab>(c);
             return Str("selected", t.TabSelected(), "hover", t.HoverTab, "add", t.AddHover, "lit", c.Hover);
           },
       .want = "selected 1 hover -1 add 0 lit 0"},
      {.name = "picture: the colour under the press",
       .type = typeid(zindle::UXImage),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto pm = Ramp(100, 80);
             auto im = std::make_shared<zindle::UXImage>(std::make_shared<mojo::Image>(*pm, 0));
             im->ImagePixels = pm;
             im->PickColors(true);
             im->Zoom(0.1f);
             return s.Put(im, 20, 20, 200, 160);
           },
       .script = {Move(20 + 60, 20 + 50), Move(20 + 90, 20 + 70), Press(20 + 90, 20 + 70),
                  Release(20 + 90, 20 + 70)},
       .model =
           [](UXControl& c, const Tally&) {
             auto& im = As<zindle::UXImage>(c);
             return Str("picked", Hex(im.PickedColor()), "pan", im.PanX, im.PanY);
           },
       .want = "picked 281e07 pan 0 0"},
      {.name = "picture: a drag at speed pans",
       .type = typeid(zindle::UXImage),
       .make = Plain<zindle::UXImage>(200, 160, sheet),
       .script = {Move(100, 100), Press(100, 100), Move(140, 80), Release(140, 80), Move(10, 10)},
       .model =
           [](UXControl& c, const Tally&) {
             return Str("pan", As<zindle::UXImage>(c).PanX, As<zindle::UXImage>(c).PanY);
           },
       .want = "pan 40 -20"},
      {.name = "picture icons: the colour under the press",
       .type = typeid(zindle::UXImageIcons),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto pm = Ramp(32, 16);  // two icons of 16
             auto im = std::make_shared<zindle::UXImageIcons>();
             im->image = std::make_shared<mojo::Image>(*pm, 0);
             im->ImagePixels = pm;
             im->PickColors(true);
             return s.Put(im, 20, 20, 200, 160);
           },
       .script =  // Icon 0 is drawn at (84, 62) in the control, 16 pixels a side.
       {Move(20 + 60, 20 + 50), Move(20 + 90, 20 + 70), Press(20 + 90, 20 + 70), Release(20 + 90, 20 + 70)},
       .model = [](UXControl& c,
                   const Tally&) { return Str("picked", Hex(As<zindle::UXImageIcons>(c).PickedColor())); },
       .want = "picked 060807"},
      {.name = "faux-3-D frame: a drag turns it",
       .type = typeid(zindle::UXFaux3dFrame),
       .make = Plain<zindle::UXFaux3dFrame>(120, 100, std::make_shared<mojo::ImageSlice>()),
       .script = {Move(60, 60), Press(60, 60), Move(90, 60), Move(100, 70), Release(100, 70)},
       .model = [](UXControl& c,
                   const Tally&) { return Str("angle", As<zindle::UXFaux3dFrame>(c).Core.Angle); },
       .want = "angle 42"},
      {.name = "faux-3-D frames: a press picks the column under it",
       .type = typeid(zindle::UXFaux3dFrames),
       .make = Plain<zindle::UXFaux3dFrames>(120, 100, std::make_shared<mojo::ImageSlice>()),
       .script = Click(30, 60) + Script{Move(125, 60)},
       .model =
           [](UXControl& c, const Tally& t) {
             auto& f = As<zindle::UXFaux3dFrames>(c);
             return Str("frame", f.currentFrame, "clicks", t.clicks);
           },
       .want = "frame 0 clicks 1"},
      {.name = "paint pad: a stroke",
       .type = typeid(zindle::UXPaintPad),
       .make = Plain<zindle::UXPaintPad>(120, 100),
       .script = {Move(40, 40), Press(40, 40), Move(80, 60), Move(100, 90), Release(100, 90), Move(200, 200)},
       .model =
           [](UXControl& c, const Tally&) {
             auto& p = As<zindle::UXPaintPad>(c);
             return Str("pointer", p.PointerX, p.PointerY, "held", p.MouseHeld);
           },
       .want = "pointer 180 180 held 0"},
      {.name = "piano: the key under each press",
       .type = typeid(zindle::UXPiano),
       .make =
           [](marrow_test::UiStage& s, Tally& t) {
             auto p = std::make_shared<zindle::UXPiano>(3);
             p->NoteDown = [&t, raw = p.get()] { t.log += std::to_string(raw->note) + " "; };
             return s.Put(p, 20, 20, 240, 100);
           },
       .script = Click(25, 100) + Click(140, 100) + Click(255, 100),
       .model = [](UXControl& c,
                   const Tally& t) { return Str("notes", t.log, "now", As<zindle::UXPiano>(c).note); },
       .want = "notes 0 24 47  now -1"},
      {.name = "duo button: the half under each click",
       .type = typeid(zindle::UXImageIconDuoButton),
       .make =
           [sheet](marrow_test::UiStage& s, Tally& t) {
             auto d = std::make_shared<zindle::UXImageIconDuoButton>("L", "R", 0, 1, sheet);
             d->LeftClicked = [&t] { t.log += "L"; };
             d->RightClicked = [&t] { t.log += "R"; };
             return s.Put(d, 20, 20, 120, 40);
           },
       .script = Click(30, 40) + Click(130, 40) + Click(35, 40),
       .model = [](UXControl&, const Tally& t) { return Str(t.log); },
       .want = "LRL"},
      {.name = "vertical slider: a drag at speed",
       .type = typeid(zindle::UXVertical),
       .make = Plain<zindle::UXVertical>(30, 200),
       .script = {Move(35, 30), Press(35, 30), Move(35, 160), Release(35, 160), Move(100, 100)},
       .model =
           [](UXControl& c, const Tally&) {
             return Str("value", int(As<zindle::UXVertical>(c).Value() * 100 + 0.5f));
           },
       .want = "value 26"},
      {.name = "centred slider: a drag at speed",
       .type = typeid(zindle::UXVerticalC),
       .make = Plain<zindle::UXVerticalC>(30, 200),
       .script = {Move(35, 30), Press(35, 30), Move(35, 160), Release(35, 160), Move(100, 100)},
       .model =
           [](UXControl& c, const Tally&) {
             return Str("value", int(As<zindle::UXVerticalC>(c).Value() * 100 + 100.5f) - 100);
           },
       .want = "value -48"},
      {.name = "vertical slider: lit at its bottom end, put out a pixel past its top",
       .type = typeid(zindle::UXVertical),
       .make = Plain<zindle::UXVertical>(30, 200),
       .script = LeavesSlowly(true),
       .model = LitLog,
       .want = "lit 1100"},
      {.name = "horizontal slider: lit at its right end, put out a pixel past its left",
       .type = typeid(zindle::UXHorizontal),
       .make = Plain<zindle::UXHorizontal>(200, 30),
       .script = LeavesSlowly(false),
       .model = LitLog,
       .want = "lit 1100"},
      {.name = "horizontal slider: a drag at speed",
       .type = typeid(zindle::UXHorizontal),
       .make = Plain<zindle::UXHorizontal>(200, 30),
       .script = {Move(200, 35), Press(200, 35), Move(60, 35), Release(60, 35), Move(100, 100)},
       .model =
           [](UXControl& c, const Tally&) {
             return Str("value", int(As<zindle::UXHorizontal>(c).Value() * 100 + 0.5f));
           },
       .want = "value 17"},
      {.name = "status bar: the part under each press",
       .type = typeid(zindle::UXStatusBar),
       .make =
           [](marrow_test::UiStage& s, Tally& t) {
             auto b = std::make_shared<zindle::UXStatusBar>();
             b->IsActive(true);  // a bar starts inactive: the page gives it nothing until then
             b->TextClicked = [&t] { t.log += "T"; };
             b->FieldsClicked = [&t] { t.log += "F"; };
             return s.Put(b, 20, 20, 360, 24);
           },
       .script = Click(30, 30) + Click(370, 30),
       .model = [](UXControl&, const Tally& t) { return Str(t.log); },
       .want = "TF"},
      {.name = "text block: Return held and let go",
       .type = typeid(zindle::UXText),
       .make = Plain<zindle::UXText>(200, 100),
       .script = Script{Move(60, 60)} + Tap(mojo::Key::Enter) + Tap(mojo::Key::Enter),
       .model = [](UXControl& c, const Tally& t) { return Str("clicks", t.clicks, "held", c.KeyPressed); },
       .want = "clicks 2 held 0"},
      {.name = "glyph grid: a block dragged out",
       .type = typeid(zindle::UXArcadeFontGrid),
       .make =
           [glyphs](marrow_test::UiStage& s, Tally&) {
             return s.Put(std::make_shared<zindle::UXArcadeFontGrid>(glyphs), 20, 20, 120, 100);
           },
       .script = {Move(GridX(0), GridY(0)), Press(GridX(0), GridY(0)), Move(GridX(1), GridY(1)),
                  Move(GridX(2), GridY(2)), Release(GridX(2), GridY(2))},
       .model =
           [](UXControl& c, const Tally&) {
             auto& g = As<zindle::UXArcadeFontGrid>(c);
             return Str("block", g.FirstChar, g.LastChar);
           },
       .want = "block 33 169"},
      {.name = "named-colour list: the row under a press after a wheel",
       .type = typeid(zindle::UXColorListView),
       .make = Plain<zindle::UXColorListView>(160, 100),
       .script = {Move(60, 60), Wheel(-5), Press(60, 60), Release(60, 60)},
       .model = [](UXControl& c, const Tally&) { return Str(As<zindle::UXColorListView>(c).Name()); },
       .want = "Grey"},
      {.name = "tile map: a pencil stroke at speed",
       .type = typeid(zindle::UXTileMap),
       .make =
           [glyphs, palette](marrow_test::UiStage& s, Tally&) {
             auto m = std::make_shared<zindle::UXTileMap>(glyphs, palette);
             marrow_test::Printed([&] { m->Reset(); });
             m->Value(65);
             m->ColRef(3);
             return s.Put(m, 20, 20, 128, 112);
           },
       .script = {Move(30, 30), Press(30, 30), Move(60, 50), Move(100, 100), Release(100, 100),
                  Move(200, 200)},
       .model =
           [](UXControl& c, const Tally&) {
             auto& m = As<zindle::UXTileMap>(c);
             std::string cells;
             for (int x = 0; x < zindle::UXTileMap::GRID; ++x)
               for (int y = 0; y < zindle::UXTileMap::GRID; ++y)
                 if (m.CharGrid[0][size_t(x)][size_t(y)] == 65) cells += Str(x, y) + ";";
             return cells;
           },
       .want = "2 2;10 7;20 20;"},  // cells of 4 x 4 drawn from the widget's corner: the press and each move
      {.name = "layer list: a row picked by press, then by key",
       .type = typeid(zindle::UXEyeListView),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto v = std::make_shared<zindle::UXEyeListView>();
             for (const char* n : {"a", "b", "c", "d"}) v->AddLayer(n);
             return s.Put(v, 20, 20, 160, 200);
           },
       .script = Click(100, 20 + 20 + 18 + 9) + Tap(mojo::Key::Down),
       .model =
           [](UXControl& c, const Tally&) {
             auto& v = As<zindle::UXEyeListView>(c);
             return Str("row", v.EyeList->ItemSelected(), "keys", v.ItemSelected());
           },
       .want = "row 2 keys 2"},
      {.name = "text field: a click, then typing",
       .type = typeid(zindle::UXTextField),
       .make = Plain<zindle::UXTextField>(200, 30),
       .script =
           Click(100, 35) + Script{KeyDown('h'), Type('h'), KeyUp('h'), KeyDown('i'), Type('i'), KeyUp('i')},
       .model =
           [](UXControl& c, const Tally&) {
             auto& f = As<zindle::UXTextField>(c);
             return Str("text", f.FieldText, "caret", f.Cursor);
           },
       .want = "text hi caret 2"},
      {.name = "horizontal sizer: dragged past the window's top, then grabbed where it stopped",
       .type = typeid(zindle::UXHorizontalSizer),
       .make = Sized(true),
       .script = {Move(200, 197), Press(200, 197), Move(200, -63), Release(200, -63), Move(200, 3),
                  Press(200, 3), Move(200, 100), Release(200, 100)},
       .model = SizerModel,
       .want = "sizer 0 97 panel 400 103"},
      {.name = "vertical sizer: dragged past the window's right edge, then grabbed where it stopped",
       .type = typeid(zindle::UXVerticalSizer),
       .make = Sized(false),
       .script = {Move(103, 150), Press(103, 150), Move(897, 150), Release(897, 150), Move(397, 150),
                  Press(397, 150), Move(200, 150), Release(200, 150)},
       .model = SizerModel,
       .want = "sizer 197 0 panel 197 0"},
      {.name = "designer: a fast move let go while moving, a resize, a hidden control over it",
       .type = typeid(zindle::UXPageView),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto c = std::make_shared<UXControl>(), hidden = std::make_shared<UXControl>();
             c->SetGridLayout(1, 1, 2, 2);  // cells of 40 x 30
             hidden->SetGridLayout(1, 1, 2, 2);
             hidden->Visible(false);
             s.page->AddControl(c);
             s.page->AddControl(hidden);
             s.page->Designer(true);
             return c;
           },
       .script = {Move(50, 40), Press(50, 40), Move(150, 100), Release(170, 100), Move(230, 140),
                  Press(230, 140), Move(261, 149), Release(261, 149)},
       .model =
           [](UXControl& c, const Tally&) {
             const mojo::Recti& r = c.ControlRect;
             return Str("grid", c.GridX, c.GridY, c.GridWidth, c.GridHeight, "rect", r.minX, r.minY, r.maxX,
                        r.maxY);
           },
       .want = "grid 4 3 2.5 1.75 rect 160 90 260 142"},
      {.name = "app view: a page a press shows takes none of that click",
       .type = typeid(zindle::UXAppView),
       .make =
           [](marrow_test::UiStage& s, Tally& t) {
             auto shown = std::make_shared<zindle::UXPageView>("Shown");
             auto under = std::make_shared<UXControl>();
             under->SetPixelLayout(20, 20, 120, 100);
             under->Clicked = [&t] { t.log += "s"; };
             shown->AddControl(under);
             s.view.AddUIPage(shown, false);
             s.view.InitLayout();
             auto w = s.Put(std::make_shared<PressHook>(), 20, 20, 120, 100);
             w->onPress = [page = shown.get()] { page->Visible(true); };
             return w;
           },
       .script = Click(60, 60) + Click(60, 60),
       .model = [](UXControl&, const Tally& t) { return Str("clicks", t.clicks, "shown", t.log); },
       .want = "clicks 2 shown s"},
      {.name = "layer list: a press on a row's eye turns it and keeps the pick",
       .type = typeid(zindle::UXEyeList),
       .make =
           [](marrow_test::UiStage& s, Tally&) {
             auto v = std::make_shared<zindle::UXEyeListView>();
             for (const char* n : {"a", "b", "c", "d"}) v->AddLayer(n);
             return s.Put(v, 20, 20, 160, 200);
           },
       .script =
           Click(30, 20 + 20 + 18 * 2 + 9) + Click(30, 20 + 20 + 18 * 2 + 9) + Click(30, 20 + 20 + 18 + 9),
       .model =
           [](UXControl& c, const Tally&) {
             auto& v = As<zindle::UXEyeListView>(c);
             return Str("eyes", v.EyeList->GetEye(0), v.EyeList->GetEye(1), v.EyeList->GetEye(2), "row",
                        v.EyeList->ItemSelected());
           },
       .want = "eyes 1 0 1 row 0"},
  };
  return rows;
}

// The classes of the toolkit's headers and sources that handle input themselves, each with the class it
// derives from: every class whose declaration overrides a mouse or key handler. Read from
// the sources, so a widget added later is among them without anyone listing it.
struct InputClasses {
  std::set<std::string> handlers;              // classes with a handler of their own
  std::map<std::string, std::string> derives;  // every class read: its first base
  std::set<std::string> handlerMacros;         // macros whose expansion declares a handler
};

// The handlers' names, for the finder's patterns.
const std::string HANDLER_NAMES =
    "OnMouseEvent|OnDesignerMouseEvent|OnKeyEvent|OnMouseDown|OnMouseUp|OnMouseMove|OnMouseEnter|"
    "OnMouseLeave|"
    "OnMouseWheel|OnMouseWheelX|OnMouseClicked|OnPreMouseClicked";

std::string StripComments(const std::string& text) {
  static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
  return std::regex_replace(text, comments, "");
}

// A handler marked override, final or both, after a const, a reference qualifier and a
// noexcept (with its condition or none).
const std::regex& HandlerDeclaration() {
  static const std::regex handler(
      R"(\b(?:)" + HANDLER_NAMES +
      R"()\s*\([^;{)]*\)\s*(?:const\s*)?(?:&&?\s*)?(?:noexcept\s*(?:\([^)]*\)\s*)?)?(?:override|final)\b)");
  return handler;
}

// Reads the macros of one text that declare a handler into c: one whose body declares it
// (or uses such a macro), or one called with a handler's name in a class body (below).
void ReadHandlerMacros(const std::string& source, InputClasses& c) {
  const std::string text = std::regex_replace(StripComments(source), std::regex(R"(\\\n)"), " ");
  static const std::regex define(R"(#[ \t]*define[ \t]+(\w+)([^\n]*))");
  std::vector<std::pair<std::string, std::string>> macros;
  for (std::sregex_iterator m(text.begin(), text.end(), define), end; m != end; ++m)
    macros.emplace_back((*m)[1], (*m)[2]);
  for (bool more = true; more;) {
    more = false;
    for (const auto& [name, body] : macros) {
      if (c.handlerMacros.count(name)) continue;
      bool declares = std::regex_search(body, HandlerDeclaration());
      for (const std::string& used : c.handlerMacros)
        declares = declares || std::regex_search(body, std::regex("\\b" + used + "\\b"));
      if (declares) more = c.handlerMacros.insert(name).second || more;
    }
  }
}

// Reads the classes of one header's text into c.
void ReadClasses(const std::string& source, InputClasses& c) {
  ReadHandlerMacros(source, c);
  // Any access, or none (a struct's public base), and a class marked final; before the name,
  // any run of attributes ([[...]], alignas(...), __attribute__((...))) and upper-case macros
  // (an export mark, with arguments or none).
  static const std::regex head(
      R"(\b(?:class|struct)\s+(?:(?:\[\[[^\]]*\]\]|alignas\s*\([^)]*\)|__attribute__\s*\(\([^)]*\)\)|[A-Z][A-Z0-9_]*\b(?:\s*\([^)]*\))?)\s*)*(?!final\b)(\w+)\s*(?:final\s*)?:\s*(?:(?:public|protected|private|virtual)\s+)*(?:\w+::)*(\w+))");
  // A macro that declares a handler, or a macro called with a handler's name.
  std::string macros = R"(\b[A-Z][A-Z0-9_]*\s*\([^;{)]*\b(?:)" + HANDLER_NAMES + R"()\b)";
  for (const std::string& m : c.handlerMacros) macros += "|\\b" + m + "\\b";
  const std::regex handlerMacro(macros);
  const std::string text = StripComments(source);
  for (std::sregex_iterator m(text.begin(), text.end(), head), end; m != end; ++m) {
    // The class's body: from its brace to the one that closes it.
    size_t open = text.find_first_of("{;", size_t(m->position() + m->length()));
    if (open == std::string::npos || text[open] != '{') continue;
    size_t close = open;
    for (int depth = 0; close < text.size(); ++close) {
      if (text[close] == '{') ++depth;
      if (text[close] == '}' && --depth == 0) break;
    }
    const std::string name = (*m)[1];
    c.derives[name] = (*m)[2];
    const auto from = text.begin() + long(open), to = text.begin() + long(close);
    if (std::regex_search(from, to, HandlerDeclaration()) || std::regex_search(from, to, handlerMacro))
      c.handlers.insert(name);
  }
}

// The classes of every header and source under a folder: a widget of a source file's own
// handles input as well. The macros of every file first, as one file may declare a handler
// through another's.
InputClasses ReadTree(const std::filesystem::path& folder) {
  InputClasses c;
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inc") continue;
    std::ifstream in(entry.path());
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ReadHandlerMacros(texts.back(), c);
  }
  for (const std::string& text : texts) ReadClasses(text, c);
  return c;
}

const InputClasses& ClassesWithInputState() {
  static const InputClasses found = [] { return ReadTree(MARROW_SOURCE_DIR "/zindle"); }();
  return found;
}

// A row's class by its own name, without its namespace.
std::string ClassName(const std::type_index& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                              std::free);
  const std::string name = status == 0 && full ? full.get() : t.name();
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The finder reads each way a widget is declared: a struct's base without an access, a
// class or a handler marked final, a protected base, a handler with a const or none.
TEST(WidgetPace, TheClassFinderReadsEveryFormOfDeclaration) {
  struct Case {
    const char* declaration;
    const char* name;
    const char* base;
    bool handles;
  };
  // clang-format off
  const Case cases[] = {
      {"class A : public UXControl { void OnMouseEvent() override; };",            "A", "UXControl", true},
      {"struct B : UXControl { void OnKeyEvent(int k) final; };",                   "B", "UXControl", true},
      {"class C final : public zindle::UXButton { void OnMouseDown() override final {} };", "C", "UXButton", true},
      {"class D : protected UXList { int Rows() const override; };",                "D", "UXList", false},
      {"struct E : UXList { void OnMouseClicked(int row) const override; };",       "E", "UXList", true},
      {"class F : public UXControl { // void OnMouseEvent() override;\n };",        "F", "UXControl", false},
      {"class alignas(16) G : public UXControl { void OnMouseEvent() override; };", "G", "UXControl", true},
      {"class [[nodiscard]] H : public UXControl { void OnMouseUp() override; };",  "H", "UXControl", true},
      {"class ZINDLE_EXPORT I : public UXButton { void OnKeyEvent() override; };",  "I", "UXButton", true},
      {"class [[deprecated(\"x\")]] ZX_API(1) J final : UXControl { void OnMouseMove() final; };", "J", "UXControl", true},
      {"struct K : UXControl { void OnMouseEvent(MouseEvent& e) noexcept override; };", "K", "UXControl", true},
      {"struct L : UXControl { void OnMouseDown() const noexcept(true) final {} };", "L", "UXControl", true},
      {"#define MOUSE_HANDLERS void OnMouseDown(MouseEvent& e) override;\n"
       "class M : public UXControl { MOUSE_HANDLERS };",                             "M", "UXControl", true},
      {"#define HANDLES(name) void name(MouseEvent&) override\n"
       "struct N : UXButton { HANDLES(OnMouseUp); };",                               "N", "UXButton", true},
      {"#define KEYS \\\n  void OnKeyEvent() override;\n#define INPUT KEYS\n"
       "struct O : UXList { INPUT };",                                               "O", "UXList", true},
      {"#define ROWS int Rows() const override;\nstruct P : UXList { ROWS };",    "P", "UXList", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declaration);
    InputClasses found;
    ReadClasses(c.declaration, found);
    EXPECT_EQ(found.derives[c.name], c.base);
    EXPECT_EQ(found.handlers.count(c.name) > 0, c.handles);
  }
}

// The finder reads every header's kind and a handler declared through another file's macro.
TEST(WidgetPace, TheClassFinderReadsEveryFileOfTheTree) {
  const std::filesystem::path tree = marrow_test::SaveScratchDir("pacetree");
  marrow_test::WriteScratch(
      "pacetree", "handlers.h",
      "#pragma once\n#define PRESS_HANDLERS \\\n  void OnMouseDown(MouseEvent&) override;\n");
  marrow_test::WriteScratch("pacetree", "knob.hpp", "class Knob : public UXControl { PRESS_HANDLERS };\n");
  marrow_test::WriteScratch("pacetree", "dial.inc", "struct Dial : Knob { void OnKeyEvent() override; };\n");
  marrow_test::WriteScratch("pacetree", "plain.h",
                            "struct Plain : UXControl { int Rows() const override; };\n");
  const InputClasses found = ReadTree(tree);
  EXPECT_EQ(found.handlers, (std::set<std::string>{"Dial", "Knob"}));
  EXPECT_EQ(found.derives.at("Plain"), "UXControl");
}

// Every class with a press, hover, drag or key state of its own has a row; a row stands for
// such a class or one derived from it.
TEST(WidgetPace, EveryWidgetWithInputStateHasARow) {
  const InputClasses& found = ClassesWithInputState();
  ASSERT_GT(found.handlers.size(), 20u) << "the headers under " MARROW_SOURCE_DIR "/zindle were not read";
  // A row covers its class and the bases whose handlers it runs.
  std::set<std::string> rowed;
  for (const PaceRow& r : PaceRows()) {
    bool handles = false;
    for (std::string c = ClassName(r.type); !c.empty();) {
      rowed.insert(c);
      handles = handles || found.handlers.count(c) > 0;
      const auto up = found.derives.find(c);
      c = up == found.derives.end() || up->second == c ? "" : up->second;
    }
    EXPECT_TRUE(handles) << r.name << ": " << ClassName(r.type)
                         << " handles no input, itself or through a base";
  }
  for (const std::string& c : found.handlers)
    EXPECT_TRUE(rowed.count(c)) << c << " has no row in the pace table";
}

TEST(WidgetPace, TheModelHangsOnTheEventsNotOnTheFrames) {
  for (const PaceRow& row : PaceRows()) {
    SCOPED_TRACE(row.name);
    if (row.skip) {
      std::printf("[ SKIPPED  ] %s: %s\n", row.name, row.skip);
      continue;
    }
    const std::string framed = RunPace(row, true);
    const std::string oneTurn = RunPace(row, false);
    EXPECT_EQ(framed, oneTurn) << "a frame between the events changed what they did";
    EXPECT_EQ(framed, row.want);
  }
}

}  // namespace
