// Extreme setter values: every one is saturated where it is stored, so laying out and
// drawing afterwards does no signed overflow (the sanitizer builds trap it) and shows sane
// numbers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/image.h"
#include "support/ui_stage.h"
#include "zindle/arcadefont.h"
#include "zindle/core/control.h"
#include "zindle/ux/arcadefontgrid.h"
#include "zindle/ux/imagegrid.h"
#include "zindle/ux/label.h"
#include "zindle/ux/list.h"
#include "zindle/ux/multigrid.h"
#include "zindle/ux/numbergrid.h"
#include "zindle/ux/scrolllist.h"

namespace {

using zindle::UXControl;

TEST(Extremes, SettersSaturateSoLayoutAndDrawingStayInRange) {
  auto sheet = std::make_shared<mojo::Image>(64, 16, mojo::TextureFlags::Dynamic);
  auto glyphs = std::make_shared<zindle::ArcadeFont>(std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic));
  const struct Case {
    const char* name;
    std::function<std::shared_ptr<UXControl>()> make;
    std::function<void(UXControl&)> check;
  } cases[] = {
      {"number grid start",
       [] {
         auto g = std::make_shared<zindle::UXNumberGrid>(4, 4);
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
      {"multi grid start", [] { return std::make_shared<zindle::UXMultiGrid>(4, 4, INT_MAX); }, [](UXControl&) {}},
      {"icon grid start",
       [=] {
         auto g = std::make_shared<zindle::UXImageGrid>(4, 4, sheet, 4);
         g->IconStart(INT_MAX);
         return g;
       },
       [](UXControl& c) {
         const auto& refs = static_cast<zindle::UXImageGrid&>(c).IconRefs;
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
         EXPECT_GT(s.ScrollRange, 0);
       }},
      {"width on a page at x 10",
       [] {
         auto l = std::make_shared<zindle::UXLabel>("wide");
         l->SetPixelLayout(10, 10, INT_MAX, 20);
         return l;
       },
       [](UXControl& c) {
         EXPECT_GT(c.ControlWidth, 1000);
         EXPECT_EQ(c.ControlX1() - c.ControlX(), c.ControlWidth);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marrow_test::UiStage s;
    auto w = c.make();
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

}  // namespace
