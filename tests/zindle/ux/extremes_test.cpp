// Extreme setter values: every one is saturated where it is stored, or taken as it is by
// code that steps and draws without overflow, so laying out, drawing and handling events
// afterwards does no signed overflow or out-of-range conversion (the sanitizer builds trap
// them) and shows sane numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/image.h"
#include "support/slice_sheet.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/core/control.h"
#include "zindle/ux/arcadefontgrid.h"
#include "zindle/ux/backgroundimage.h"
#include "zindle/ux/bitmapfontbutton.h"
#include "zindle/ux/bitmapfontcheckbutton.h"
#include "zindle/ux/bitmapfontpanel.h"
#include "zindle/ux/faux3dframes.h"
#include "zindle/ux/image.h"
#include "zindle/ux/imagebutton.h"
#include "zindle/ux/imagecheckbutton.h"
#include "zindle/ux/imagegrid.h"
#include "zindle/ux/imageicon.h"
#include "zindle/ux/imageiconbutton.h"
#include "zindle/ux/imageiconcheckbutton.h"
#include "zindle/ux/imageiconduobutton.h"
#include "zindle/ux/imageicons.h"
#include "zindle/ux/imagepure.h"
#include "zindle/ux/label.h"
#include "zindle/ux/list.h"
#include "zindle/ux/multigrid.h"
#include "zindle/ux/numbergrid.h"
#include "zindle/ux/scrolllist.h"
#include "zindle/ux/togglebutton.h"
#include "zindle/ux/vector2dshapes.h"
#include "zindle/zn1entity.h"

namespace {

using zindle::UXControl;

// The rows are data for one loop at the bottom: each widget is built with its extreme value,
// placed on a fresh page, laid out and drawn once, and only then checked. The drawing is itself
// part of the test, since a sanitizer build traps an overflow on the way; the checks add that the
// stored or derived number is still sensible.
TEST(Extremes, SettersSaturateSoLayoutAndDrawingStayInRange) {
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto glyphs = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  // A row's make and check belong together: check gets the base class and casts down with
  // static_cast, which does not test the type, so changing the widget in make means changing the
  // cast too. The loop calls check for every row, and calling an empty std::function throws, so a
  // row with nothing to assert still needs an empty lambda.
  const struct Case {
    const char* name;
    std::function<std::shared_ptr<UXControl>()> make;
    std::function<void(UXControl&)> check;
  } cases[] = {
      {"number grid start",
       [] {
         auto g = std::make_shared<zindle::UXNumberGrid>(4, 4);
         // A 4 by 4 grid counting up from INT_MAX would overflow at its second cell. The check
         // allows the stored start to be trimmed by less than 2048, so a setter that fell back to
         // 0 would fail.
         g->GridStart(INT_MAX);
         return g;
       },
       [](UXControl& c) { EXPECT_GT(static_cast<zindle::UXNumberGrid&>(c).gridStart, INT_MAX - 2048); }},
      {"glyph grid start",
       [=] {
         auto g = std::make_shared<zindle::UXArcadeFontGrid>(glyphs);
         g->GridStart(INT_MAX);
         return g;
       },
       [](UXControl&) {}},
      {"multi grid start", [] { return std::make_shared<zindle::UXMultiGrid>(4, 4, INT_MAX); },
       [](UXControl&) {}},
      {"icon grid start",
       [=] {
         auto g = std::make_shared<zindle::UXImageGrid>(4, 4, sheet, 4);
         g->IconStart(INT_MAX);
         return g;
       },
       [](UXControl& c) {
         const auto& refs = static_cast<zindle::UXImageGrid&>(c).IconRefs;
         // Strictly greater rules out two wrong results: a start that wrapped, which would leave
         // the last number negative, and numbers that all stuck at INT_MAX, which would leave the
         // last equal to the first.
         EXPECT_GT(refs.back(), refs.front()) << "icon numbers run on, not round";
       }},
      {"list count",
       [] {
         auto s = std::make_shared<zindle::UXVerticalScroller>();
         s->List(std::make_shared<zindle::UXList>());
         s->List()->Count(INT_MAX);
         return s;
       },
       [](UXControl& c) {
         auto& s = static_cast<zindle::UXVerticalScroller&>(c);
         EXPECT_EQ(s.List()->Count(), zindle::UXList::MAX_INDEX);
         // A row count multiplied by a row height can wrap to a negative int even after the count
         // is limited, so the range worked out from it is checked as well.
         EXPECT_GT(s.ScrollRange, 0);
       }},
      {"width on a page at x 10",
       [] {
         auto l = std::make_shared<zindle::UXLabel>("wide");
         // This row sets its own pixel layout, which sends it down the first branch of the loop.
         // With x at 10, a width of INT_MAX would put the right edge 10 past the largest int.
         l->SetPixelLayout(10, 10, INT_MAX, 20);
         return l;
       },
       [](UXControl& c) {
         EXPECT_GT(c.ControlWidth, 1000);
         // Limiting the edge alone or the width alone would break this: both have to come from the
         // same limited value.
         EXPECT_EQ(c.ControlX1() - c.ControlX(), c.ControlWidth);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marrow_test::UiStage s;
    auto w = c.make();
    // A control that already has a pixel layout is added as it stands, because Put would give it
    // the ordinary 200 by 120 rectangle and the extreme width would be lost.
    if (w->layoutMode == zindle::LayoutMode::Pixel) {
      s.page->AddControl(w);
      s.Layout();
    } else {
      s.Put(w, 10, 10, 200, 120);
    }
    s.app.UpdateWindows();
    c.check(*w);
  }
}

// A control that draws a shape entity at its position, angle and scales and hit-tests a
// press against it, so the entity meets the values through a page's render and events.
struct EntityHost : UXControl {
  // Declared before the entity that is built on it: members are destroyed in reverse order, so the
  // entity goes first.
  zindle::Vector2dShapes shapes;
  std::unique_ptr<zindle::Vector2dZn1Entity> entity;
  // The defaults are ordinary values, so a row that overrides one field after construction tests
  // that field alone.
  int x = 50, y = 50;
  float angle = 0.5f, scaleX = 10, scaleY = 10;
  bool hit = false;
  EntityHost() {
    auto shape = std::make_unique<zindle::Vector2d>();
    shape->Points = std::make_shared<std::vector<float>>(std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1, 0, 0});
    // Counts floats, not points: the list holds five x, y pairs, a unit square that returns to its
    // first corner.
    shape->Count = 10;
    // Reads Count, so Count has to be set first.
    shape->Segments = zindle::Vector2d::SegmentsWhenBuilt(shape->Count);
    // The move leaves the local pointer null, so the shape must be complete by now. The key 3 is
    // the one the entity is given on the next line.
    shapes.Shapes[3] = std::move(shape);
    entity = std::make_unique<zindle::Vector2dZn1Entity>(shapes, 3);
  }
  void OnRender(mojo::Canvas& canvas) override {
    entity->DrawLines(canvas, x, y, angle, scaleX, scaleY);
    entity->DrawPoints(canvas, x, y, angle, scaleX, scaleY);
    entity->RenderBounds(canvas, x, y);
  }
  void OnMouseEvent(mojo::MouseEvent& event) override {
    MouseScope mouse(*this, event);
    if (!mouse || event.Type() != mojo::EventType::MouseDown) return;
    // The bounds test runs only when the polygon test finds no hit. Positions are passed as float,
    // which can take INT_MAX and INT_MIN without overflow.
    hit = entity->CollidePointHitPoly(float(x), float(y), float(MouseX), float(MouseY)) ||
          entity->CollidePointHitBounds(float(x), float(y), float(MouseX), float(MouseY));
  }
};

// Each setter meets 0, a negative value, INT_MAX and INT_MIN (an Int) or those and NaN and
// the infinities (a Float), then a render, a press and release, a wheel step and the Right
// key through the page, and a render again.
TEST(Extremes, WidgetsTakeEveryValueThroughRenderPressWheelAndKey) {
  mojo::ScopedManualClock clock(1'000'000);  // playback is due at the first render
  auto picture = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto glyphs = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  auto sheet = marrow_test::SliceSheet(3, 4);
  using Make = std::function<std::shared_ptr<UXControl>(double)>;
  // Converting NaN or an infinity to int is undefined, so those give 0 here. A double holds every
  // 32-bit int exactly, so INT_MAX and INT_MIN come through unchanged.
  const auto I = [](double v) { return std::isfinite(v) ? int(v) : 0; };  // only Int values reach it
  // isFloat chooses the list of values a row meets. A row without a check passes by getting
  // through its renders and events.
  const struct Setter {
    const char* name;
    bool isFloat;
    Make make;
    std::function<void(UXControl&, double)> check = nullptr;
  } setters[] = {
      {"toggle width", false,
       [&](double v) {
         auto t = std::make_shared<zindle::UXToggleButton>("T");
         t->ToggleWidth(I(v));
         return t;
       },
       [](UXControl& c, double) {
         const int w = static_cast<zindle::UXToggleButton&>(c).ToggleWidth();
         // The limit is 16777216, the magnitude up to which a float holds every whole number
         // exactly.
         EXPECT_LE(std::abs(w), 1 << 24);
       }},
      {"glyph button caption scale", true,
       [&](double v) {
         auto b = std::make_shared<zindle::UXBitmapFontButton>(glyphs, "AB", glyphs, 65, 1, 1);
         b->Fit(true);
         // As a float, INT_MAX rounds up to 2147483648, one more than an int can hold, so the
         // Float rows also try a value just out of int range.
         b->FontScale(float(v));
         return b;
       },
       [](UXControl& c, double) {
         const float scale = static_cast<zindle::UXBitmapFontButton&>(c).fontScale;
         // isfinite is needed beside the comparison, because positive infinity is also >= 0.
         EXPECT_TRUE(std::isfinite(scale) && scale >= 0) << scale;
       }},
      {"glyph block caption scale", true,
       [&](double v) {
         auto b = std::make_shared<zindle::UXBitmapFontButton>(glyphs, "AB", glyphs, 0, 2, 2);
         b->FontScale(float(v));
         return b;
       }},
      {"glyph button glyphs", false,
       [&](double v) {
         auto b = std::make_shared<zindle::UXBitmapFontButton>(glyphs, "AB", glyphs, I(v), 1, 1);
         b->BGNumber(I(v));
         b->Fit(true);
         return b;
       }},
      {"glyph block glyphs", false,
       [&](double v) {
         auto b = std::make_shared<zindle::UXBitmapFontButton>(glyphs, I(v), 2, 2);
         b->BGNumber(I(v));
         b->OverNumber(I(v));
         b->DownNumber(I(v));
         return b;
       }},
      {"glyph block size", false,
       [&](double v) {
         // The value is used for both sides of the block: 0 and -7 leave no glyphs to draw, and
         // INT_MAX times INT_MAX does not fit an int.
         return std::make_shared<zindle::UXBitmapFontButton>(glyphs, "AB", glyphs, 17, I(v), I(v));
       }},
      {"glyph button icon alignment", false,
       [&](double v) {
         auto b = std::make_shared<zindle::UXBitmapFontButton>(65, glyphs);
         b->IconAlign(I(v));
         return b;
       }},
      {"glyph check glyph", false,
       [&](double v) {
         auto b = std::make_shared<zindle::UXBitmapFontCheckButton>("C", I(v), glyphs);
         // Deriving the flag from the value covers both modes in one row: only INT_MAX is fitted,
         // while 0, -7 and INT_MIN are not.
         b->Fit(v > 0);
         return b;
       }},
      {"glyph panel block", false,
       [&](double v) { return std::make_shared<zindle::UXBitmapFontPanel>(glyphs, I(v), I(v), I(v)); }},
      {"image zoom", true,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImage>(picture);
         w->Checkered(true);
         w->PickColors(true);
         w->Zoom(float(v));
         return w;
       },
       [](UXControl& c, double) {
         const float z = static_cast<zindle::UXImage&>(c).Zoom();
         // A stored NaN fails too, since both comparisons are false for it.
         EXPECT_TRUE(z >= 0 && z <= 1) << z;
       }},
      {"image picture alpha", true,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImage>(picture);
         w->Reset();
         w->FGAlpha(float(v));
         w->Fit(true);
         return w;
       },
       [](UXControl& c, double) {
         const float a = static_cast<zindle::UXImage&>(c).fgAlpha;
         EXPECT_TRUE(a >= 0 && a <= 1) << a;
       }},
      {"icon strip zoom", true,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageIcons>();
         w->image = picture;
         w->Checkered(true);
         w->PickColors(true);
         w->Zoom(float(v));
         return w;
       },
       [](UXControl& c, double) {
         const float z = static_cast<zindle::UXImageIcons&>(c).Zoom();
         // Unlike the single image above, whose zoom may be 0, the strip has a lower limit of its
         // own.
         EXPECT_TRUE(z >= zindle::UXImageIcons::MIN_ZOOM && z <= 1) << z;
       }},
      {"pure picture alpha", true,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImagePure>(picture);
         w->ImageAlpha(float(v));
         return w;
       }},
      {"icon number and count", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageIcon>("I", I(v), picture);
         w->IconCount(I(v));
         w->image = picture;
         w->ImageAlign(I(v));
         return w;
       }},
      {"picture button alignment", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageButton>(picture);
         w->ImageAlign(I(v));
         return w;
       }},
      {"picture check alignment", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageCheckButton>(picture);
         w->ImageAlign(I(v));
         w->selected = true;
         return w;
       }},
      {"icon button number and count", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageIconButton>(I(v), picture);
         w->IconCount(I(v));
         // Here the negative values are fitted, and 0 and INT_MAX are not; the icon check below
         // does it the other way for negatives and INT_MAX.
         w->Fit(v < 0);
         return w;
       }},
      {"icon check number and count", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageIconCheckButton>(I(v), picture);
         w->IconCount(I(v));
         w->Fit(v > 0);
         return w;
       }},
      {"duo icons and count", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageIconDuoButton>("", "", I(v), I(v), picture);
         w->IconCount(I(v));
         return w;
       }},
      {"duo division", true,
       [&](double v) {
         auto w = std::make_shared<zindle::UXImageIconDuoButton>("L", "R", 0, 1, picture);
         w->Division(float(v));
         return w;
       }},
      {"background picture", false,
       [&](double) {
         // No setter takes the value here; the row sends a picture over a white background through
         // the same renders and events.
         auto w = std::make_shared<zindle::UXBackgroundImage>();
         w->image = picture;
         w->BGColor(mojo::Color::White);
         return w;
       }},
      {"stack frame, playing", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXFaux3dFrame>(sheet);
         w->CurrentFrame(I(v));
         // Playback moves the frame once in the first render and the Right key moves it once more:
         // 0 ends at 2, -7 at -5, and INT_MAX wraps to 0 and ends at 1. Negative frames are thus
         // kept as given, not raised to 0.
         w->Playing(true);
         return w;
       },
       [](UXControl& c, double v) {
         // One frame played, one stepped by the key: a frame past the last wraps to 0 first.
         EXPECT_EQ(static_cast<zindle::UXFaux3dFrame&>(c).CurrentFrame(), v >= 3 ? 1 : int64_t(v) + 2);
       }},
      {"stack slices and delay", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXFaux3dFrame>(sheet);
         w->ShowMaxSlice(I(v));
         w->FrameDelay = I(v);
         // Playing is on so that the delay takes part in the render.
         w->Playing(true);
         return w;
       }},
      {"stack strip frame", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXFaux3dFrames>(sheet);
         w->CurrentFrame(I(v));
         // Written straight to the field, so the first render meets the value before a pointer
         // event can replace it.
         w->HoverFrame = I(v);
         return w;
       }},
      {"stack strip turned", false,
       [&](double v) {
         auto w = std::make_shared<zindle::UXFaux3dFrames>(sheet);
         w->Core.SetAngle(I(v));
         return w;
       }},
      {"stack tilt", true,
       [&](double v) {
         auto w = std::make_shared<zindle::UXFaux3dFrame>(sheet);
         w->Core.SetYAngle(float(v));
         return w;
       }},
      {"shape entity position", false,
       [&](double v) {
         auto e = std::make_shared<EntityHost>();
         e->x = e->y = I(v);
         return e;
       }},
      {"shape entity angle", true,
       [&](double v) {
         auto e = std::make_shared<EntityHost>();
         // The sine and cosine of an infinity are NaN, so the infinite angles turn into NaN
         // coordinates as well.
         e->angle = float(v);
         return e;
       }},
      {"shape entity scales", true,
       [&](double v) {
         auto e = std::make_shared<EntityHost>();
         // Scale 0 shrinks the square to a point and -7 mirrors it, so the hit tests also meet a
         // shape without area.
         e->scaleX = e->scaleY = float(v);
         return e;
       }},
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double ints[] = {0, -7, INT_MAX, INT_MIN};
  const double floats[] = {0, -7, INT_MAX, INT_MIN, std::nan(""), inf, -inf};
  for (const Setter& setter : setters) {
    // The two arrays differ in length, so each is copied into a vector to give the conditional one
    // type; the loop keeps that temporary alive until it ends.
    for (double v : setter.isFloat ? std::vector<double>(std::begin(floats), std::end(floats))
                                   : std::vector<double>(std::begin(ints), std::end(ints))) {
      SCOPED_TRACE(std::string(setter.name) + " " + std::to_string(v));
      // A new stage for each value keeps focus, hover and layout from passing to the next one. The
      // clock is shared and simply runs on.
      marrow_test::UiStage s;
      auto w = setter.make(v);
      s.Put(w, 10, 10, 200, 120);
      // Rendered before the events, so the widget is laid out when the press arrives and the
      // playing stack has already moved its one frame.
      s.app.UpdateWindows();
      // The page takes the events when the widget does not (an inactive one).
      mojo::View& at = w->isActive ? static_cast<mojo::View&>(*w) : *s.page;
      // The middle of the widget: 10 + 200 / 2 and 10 + 120 / 2.
      s.Press(at, 110, 70);
      s.Release(at, 110, 70);
      s.Mouse(at, mojo::EventType::MouseWheel, 110, 70, 0, {0, 1});
      s.Key(*s.page, mojo::EventType::KeyDown, mojo::Key::Right);
      s.Key(*s.page, mojo::EventType::KeyUp, mojo::Key::Right);
      // One millisecond is too short for the playing stack to move again; a longer step could add
      // a frame and break the count its check expects.
      clock->AdvanceMillis(1);
      s.app.UpdateWindows();
      // Checked last, so a value that the press, wheel or key has changed must still be within its
      // limits.
      if (setter.check) setter.check(*w, v);
    }
  }
}

}  // namespace
