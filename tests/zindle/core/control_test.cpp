// The control base: defaults, the setters with rules, the free functions, and what the
// default drawing and the designer overlay put on the batch.
#include <gtest/gtest.h>

#include "core_support.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/random.h"

namespace {

using mojo::Color;
using zindle::UXControl;

// Pins the values a control has before any setter or layout; other tests rely on the border of 2
// and the frame inset of 0.05.
TEST(Control, Defaults) {
  UXControl c;
  EXPECT_EQ(c.text, "Control");
  EXPECT_EQ(c.Border(), 2);
  EXPECT_EQ(c.DoubleBorder, 4);
  EXPECT_EQ(c.TextAlign(), zindle::ALIGN_CENTERED);
  EXPECT_FLOAT_EQ(c.frameInset, 0.05f);
  EXPECT_FLOAT_EQ(c.bgAlpha, 1.0f);
  EXPECT_TRUE(c.isActive);
  EXPECT_TRUE(c.Visible());
  EXPECT_EQ(c.DesignColor(), Color::Yellow);
  for (const Color& unset : {c.textColor, c.BGColor(), c.FGColor(), c.SelectColor()})
    EXPECT_EQ(unset, Color::None);
  EXPECT_EQ(c.TextFont(), mojo::Font::Default());
  EXPECT_EQ(c.ControlRect, mojo::Recti());
  EXPECT_EQ(c.SizerAlign, zindle::ALIGN_NONE);
  EXPECT_FLOAT_EQ(c.ParentAlpha(), 1.0f);  // on no page
}

TEST(Control, SettersWithRules) {
  UXControl c;
  // The integer counts steps of 0.005: 10 is stored as 0.05 and 1 as 0.005, and the getter turns
  // it back.
  c.FrameInset(10);
  EXPECT_FLOAT_EQ(c.frameInset, 0.05f);
  EXPECT_EQ(c.FrameInset(), 10);
  c.FrameInset(1);
  EXPECT_FLOAT_EQ(c.frameInset, 0.005f);
  EXPECT_EQ(c.FrameInset(), 1);
  // Widths below 10 are ignored, not raised to 10, so the old value stays.
  c.MinWidth(9);
  EXPECT_EQ(c.minWidth, 0);
  c.MinWidth(10);
  EXPECT_EQ(c.minWidth, 10);
  // Padding and Border are two names for one value, and DoubleBorder has to follow it.
  c.Padding(3);
  EXPECT_EQ(c.Border(), 3);
  EXPECT_EQ(c.DoubleBorder, 6);
  c.Border(4);
  EXPECT_EQ(c.Padding(), 4);
  c.TextControl(true);
  EXPECT_TRUE(c.TextControl());
  EXPECT_FLOAT_EQ(c.textControl, 1.0f);
  c.SetColor(Color::Red, Color::Blue);
  EXPECT_EQ(c.FGColor(), Color::Red);
  EXPECT_EQ(c.TextColor(), Color::Blue);
}

// A changed border lays out the whole page, and that layout sets the border of every shown control
// back to its default. A hidden control is passed over, so its value lasts.
TEST(Control, BxRelaysOutThePage) {
  zindle::UXPageView page;
  auto shown = std::make_shared<Probe>(), hidden = std::make_shared<Probe>();
  page.AddControl(shown);
  page.AddControl(hidden);
  hidden->Visible(false);
  page.OnRecalcLayout(0, 0, 100, 100);
  // The first layout has already resized the probe, so counting starts from here.
  shown->resizes = 0;
  shown->Bx(2);  // the same value: nothing
  EXPECT_EQ(shown->resizes, 0);
  // The fraction is cut, not rounded: 7.9 becomes 7.
  hidden->Bx(7.9f);
  EXPECT_EQ(hidden->bx, 7);  // lasts on a hidden control
  EXPECT_EQ(shown->resizes, 1);
  shown->By(5);
  EXPECT_EQ(shown->by, 2);  // the layout put the border back
  UXControl alone;
  alone.Bx(3);  // on no page: only stored
  EXPECT_EQ(alone.bx, 3);
}

// The float nearest to 0.29 lies slightly below it, so a conversion that merely cuts the digits
// could show 0.28.
TEST(Control, FreeFunctions) {
  struct Row {
    float v;
    const char* text;
  } rows[] = {{0.05f, "0.05"}, {0.5f, "0.50"}, {1.234f, "1.23"},
              {0.29f, "0.29"}, {12.5f, "0.0"}, {0, "0.00"}};
  for (const Row& r : rows) EXPECT_EQ(zindle::GetFloatText(r.v), r.text) << r.v;
  // A fixed seed makes the five draws the same on each run.
  mojo::SeedRnd(7);
  for (int i = 0; i < 5; ++i) {
    const double v = zindle::Random();
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 5);
  }
}

// gtest builds a new fixture for each test, so the batch starts empty. target has to stay declared
// before canvas, which is initialised from it.
struct ControlBatch : ::testing::Test {
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(200, 100, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  zindle::UXPageView page;
  std::shared_ptr<UXControl> c = std::make_shared<UXControl>();
  void SetUp() override {
    c->SetPixelLayout(10, 10, 50, 30);
    page.Frame(mojo::Recti(0, 0, 200, 100));  // a page on its own lays out at its view size
    page.AddControl(c);
    page.OnRecalcLayout(0, 0, 200, 100);
  }
};

// Calls the control directly, so the coordinates are its own. Eight vertices are two rectangles of
// four, the second inset by the border: from 2 to 50 - 2 = 48.
TEST_F(ControlBatch, DefaultDrawingIsAHoverHighlight) {
  c->OnRender(canvas);
  EXPECT_TRUE(canvas.Vertices().empty());
  c->Hover = true;
  c->OnRender(canvas);
  ASSERT_EQ(canvas.Vertices().size(), 8u);
  EXPECT_EQ(canvas.Vertices()[0].color, 0xff00ff00u);  // green
  EXPECT_EQ(canvas.Vertices()[4].color, 0xff0000ffu);  // red inner
  EXPECT_FLOAT_EQ(canvas.Vertices()[4].x, 2);
  EXPECT_FLOAT_EQ(canvas.Vertices()[6].x, 48);
  // Empties the batch so that index 0 below belongs to the next drawing.
  canvas.DiscardBatch();
  c->MouseHeld = true;
  c->OnRender(canvas);
  // Sets the canvas colour only to get Pine in the packed form that vertices use.
  canvas.Color(Color::Pine);
  EXPECT_EQ(canvas.Vertices()[0].color, canvas.PackedColor());
}

TEST_F(ControlBatch, PageDrawsEachControlInItsViewport) {
  // With the grid on, the first vertices could belong to the grid and not to the control.
  page.ShowGrid(false);
  c->Hover = true;
  page.OnRender(canvas);
  // The control's drawing is moved to its rectangle: (0, 0) lands on (10, 10).
  ASSERT_FALSE(canvas.Vertices().empty());
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].x, 10);
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].y, 10);
  EXPECT_EQ(canvas.Clip(), mojo::Recti(10, 10, 60, 40));
}

TEST_F(ControlBatch, DesignerOverlayOutlinesAndLabel) {
  // Records the area given to the grid hook and draws nothing, so the vertices counted are those
  // of the outlines alone.
  struct Gridded : UXControl {
    int gridCalls = 0, gx = -1, gw = -1;
    void OnDrawGrid(mojo::Canvas&, int x, int, int w, int) override { ++gridCalls, gx = x, gw = w; }
  } g;
  g.SetPixelLayout(0, 0, 50, 30);
  g.OnRecalcLayout(0, 0, 200, 100, 200, 100, 20, 10);
  // An empty label adds no vertices to the count.
  g.DesignText("");
  g.RenderGrid(canvas);
  EXPECT_EQ(canvas.Vertices().size(), 16u);  // two outlines of four lines
  EXPECT_EQ(g.gridCalls, 1);
  // The grid area is the inside of the border: it starts at 2 and is 50 - 4 = 46 wide.
  EXPECT_EQ(g.gx, 2);
  EXPECT_EQ(g.gw, 46);
  canvas.DiscardBatch();
  g.Border(0);
  g.RenderGrid(canvas);
  EXPECT_EQ(canvas.Vertices().size(), 8u);  // no inner outline
}

}  // namespace
