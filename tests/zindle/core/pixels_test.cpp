// An app view filling a hidden window, rendered into an off-screen image under the
// offscreen driver and read back: a docked page with sizers beside a grid page. The frame
// is saved as views.png in the scratch folder.
#include <gtest/gtest.h>

#include "core_support.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "zindle/core/sizers.h"
#include "zindle/helpers.h"

namespace {

using mojo::Color;

// A filled, framed box with its caption; it draws a little past its own rectangle on
// purpose, which the control's viewport must cut off.
struct Swatch : zindle::UXControl {
  Swatch(const std::string& caption, const Color& fill) {
    Text(caption);
    BGColor(fill);
    TextColor(Color::White);
  }
  void OnRender(mojo::Canvas& canvas) override {
    canvas.Alpha(ParentAlpha());
    canvas.Color(bgColor);
    canvas.DrawRect(-10, -10, float(ControlWidth + 20), float(ControlHeight + 20));
    canvas.Color(Color::LightGrey);
    zindle::DrawFrame(canvas, 0, 0, ControlWidth, ControlHeight);
    canvas.Color(textColor);
    zindle::DrawText(canvas, bx, by, InnerWidth, InnerHeight, text, textAlign, textFont);
  }
};

using marrow_test::Near;
using marrow_test::RGBA;

TEST(ViewPixels, DockedPageWithSizersAndGridPage) {
  ASSERT_TRUE(marrow_test::HasGL());
  Stage s(640, 400);
  s.view.Right(320);
  s.page->UseMargins = true;
  s.page->PageColor(Color::DarkGrey);
  auto header = std::make_shared<Swatch>("topfill", Color::UIBlue);
  auto panel = std::make_shared<Swatch>("bottom panel", Color::UIPurple);
  auto hsizer = std::make_shared<zindle::UXHorizontalSizer>();
  auto column = std::make_shared<Swatch>("leftfill", Color::UITeal);
  auto vsizer = std::make_shared<zindle::UXVerticalSizer>();
  auto plain = std::make_shared<zindle::UXControl>();
  header->SetPixelLayout("topfill", 30);
  panel->SetPixelLayout("bottomfill", 60);
  hsizer->SetPixelLayout("bottomfill", 6);
  column->SetPixelLayout("leftfill", 110);
  vsizer->SetPixelLayout("leftfill", 6);
  vsizer->SizerAlign = zindle::ALIGN_LEFT;  // widens the column before it
  plain->SetPixelLayout("fill");
  for (std::shared_ptr<zindle::UXControl> c :
       {std::shared_ptr<zindle::UXControl>(header), std::shared_ptr<zindle::UXControl>(panel),
        std::shared_ptr<zindle::UXControl>(hsizer), std::shared_ptr<zindle::UXControl>(column),
        std::shared_ptr<zindle::UXControl>(vsizer), plain})
    s.page->AddControl(c);

  auto grid = std::make_shared<zindle::UXPageView>("Grid");
  grid->SetGrid(8, 10);
  grid->ShowGrid(true);
  grid->PageColor(Color(0.1f, 0.1f, 0.15f, 1));
  auto a = std::make_shared<Swatch>("grid 1,1 3x2", Color::PicoRed);
  auto b = std::make_shared<Swatch>("4.5,4", Color::PicoGreen);
  a->SetGridLayout(1, 1, 3, 2);
  b->SetGridLayout(4.5f, 4, 2.5f, 3);
  b->ShowGrid(true);
  b->DesignText("designer label");
  grid->AddControl(a);
  grid->AddControl(b);
  s.view.AddUIPage(grid);

  auto target = std::make_shared<mojo::Image>(640, 400, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.Viewport(mojo::Recti(0, 0, 640, 400));
  s.view.InitLayout();
  grid->OnRecalcLayout(320, 0, 320, 400);
  ASSERT_EQ(plain->ControlRect, mojo::Recti(116, 30, 320, 334));

  // Widen the column by a drag on its sizer, lift the bottom panel, hover the fill.
  s.ui.Move(113, 100);
  s.ui.Press(113, 100);
  for (int x : {115, 117, 119, 121}) s.ui.Move(x, 100);
  s.ui.Release(121, 100);
  s.ui.Move(200, 337);
  s.ui.Press(200, 337);
  for (int y : {335, 333, 331}) s.ui.Move(200, y);
  s.ui.Release(200, 331);
  EXPECT_EQ(column->PixelWidth, 118);
  EXPECT_EQ(panel->PixelHeight, 66);
  s.ui.Move(250, 150);
  ASSERT_TRUE(plain->Hover);
  const mojo::Recti r = plain->ControlRect;
  ASSERT_EQ(r, mojo::Recti(124, 30, 320, 328));

  canvas.Clear(Color::Black);
  s.view.OnRender(canvas);
  auto pm = canvas.CopyPixmap(0, 0, 640, 400);
  ASSERT_TRUE(pm);
  pm->Save(marrow_test::ScratchDir("zindle_core") + "/views.png");

  const uint32_t green = 0x00FF00FF, red = 0xFF0000FF, grey = 0x404040FF;
  EXPECT_EQ(RGBA(*pm, r.minX, r.minY), green);  // the hover rectangle ...
  EXPECT_EQ(RGBA(*pm, r.minX + 1, r.maxY - 1), green);
  EXPECT_EQ(RGBA(*pm, r.minX + 2, r.minY + 2), red);  // ... with the inner one inside the border
  EXPECT_EQ(RGBA(*pm, r.maxX - 3, r.maxY - 3), red);
  EXPECT_EQ(RGBA(*pm, r.maxX - 2, r.maxY - 3), green);
  // The column's overdraw stops at its rectangle: the gap of the unhovered sizer shows
  // the page colour, as do the pixels just below the header.
  EXPECT_TRUE(Near(RGBA(*pm, column->ControlRect.maxX + 1, 200), grey))
      << std::hex << RGBA(*pm, column->ControlRect.maxX + 1, 200);
  EXPECT_TRUE(Near(RGBA(*pm, 60, 330), grey));  // the horizontal sizer, unhovered
  // The grid page sits on the right half and draws its own background.
  EXPECT_FALSE(Near(RGBA(*pm, 330, 5), grey));
}

}  // namespace
