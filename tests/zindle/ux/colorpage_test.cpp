// The colour widgets on one page, rendered for real: a palette grid loaded from a palette
// file, both tag editors over one store filled from the same file, and the paint pad
// painting in the colour picked from the grid and exporting a sheet.
#include <gtest/gtest.h>

#include <memory>

#include "gallery.h"
#include "platform/colors.h"
#include "platform/image.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "zindle/ux/colorgrid.h"
#include "zindle/ux/colorlumo_editors.h"
#include "zindle/ux/paintpad.h"

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

namespace {

template <typename T>
std::shared_ptr<T> Put(zindle::UXPageView& page, std::shared_ptr<T> c, int x, int y, int w, int h) {
  c->SetPixelLayout(x, y, w, h);
  page.AddControl(c);
  return c;
}

uint32_t Bytes(const Color& c) {
  auto b = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | 255;
}

}  // namespace

TEST(ColorPage, PickPaintAndExport) {
  ASSERT_TRUE(marrow_test::HasGL());
  // 32 colours in eight columns: hue across, brightness down; saved by one grid and read
  // back by another and by the store.
  zindle::UXColorGrid maker(8, 4);
  for (int k = 0; k < 32; ++k) {
    const int col = k % 8, row = k / 8;
    maker.Colors[size_t(k)] = mojo::ColorI(float(30 + 28 * col), float(60 + 50 * row), float(230 - 25 * col));
  }
  const std::string palette = marrow_test::ScratchDir("gallery") + "/colour_page.zt5palette";
  ASSERT_TRUE(maker.SavePalette(palette));

  auto page = std::make_shared<zindle::UXPageView>("Colours");
  page->PageColor(Color(0.10f, 0.11f, 0.16f));
  auto store = std::make_shared<zindle::ColorTags>();
  store->LoadPalette(palette);
  ASSERT_EQ(store->LastTag, 6);

  auto grid = Put(*page, std::make_shared<zindle::UXColorGrid>(), 10, 10, 324, 164);
  ASSERT_TRUE(grid->LoadPalette(palette));
  auto tags = Put(*page, std::make_shared<zindle::UXColorTags>(store), 10, 190, 320, 270);
  auto tag = Put(*page, std::make_shared<zindle::UXColorTag>(store), 350, 10, 280, 80);
  auto pad = Put(*page, std::make_shared<zindle::UXPaintPad>(), 350, 100, 280, 220);
  mojo::Pixmap brushSheet(64, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) brushSheet.SetPixel(x, y, Color::White);
  pad->Brush(std::make_shared<mojo::Image>(brushSheet, mojo::TextureFlags::None));
  grid->Released = [&] { pad->BrushColor(grid->Col()); };
  tags->Clicked = [&] { tag->Tag(tags->Tag()); };

  marrow_test::GalleryStage s(page, 640, 480);
  ASSERT_TRUE(s.Shot("colour_page_start"));  // the first render makes the painting

  s.ui.Click(112, 72);  // grid cell (2, 1): colour 10
  EXPECT_EQ(pad->BrushColor(), grid->Colors[10]);
  s.ui.Drag(400, 200, 560, 200, 10);

  s.ui.Move(260, 265);  // tag 3 in the list (line 1, second column)
  s.Shot("colour_page_hover");
  s.ui.Click(260, 265);
  EXPECT_EQ(tags->Tag(), 3);
  EXPECT_EQ(tag->Tag(), 3);

  s.ui.Move(20, 470);  // away from the editors
  auto shot = s.Shot("colour_page");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(RGBA(*shot, 112, 72), Bytes(grid->Colors[10])));
  EXPECT_TRUE(Near(RGBA(*shot, 480, 200), Bytes(grid->Colors[10])));      // the stroke
  EXPECT_TRUE(Near(RGBA(*shot, 490, 46), Bytes(store->GetColor(3, 2))));  // shade 2 of tag 3
  EXPECT_TRUE(Near(RGBA(*shot, 34, 210), Bytes(store->GetColor(0, 0))));  // tag 0, first shade

  const std::string sheet = marrow_test::ScratchDir("gallery") + "/colour_sheet.png";
  ASSERT_TRUE(pad->SaveImageLumo(sheet, nullptr, *store, 640, 400));
  auto pm = mojo::Pixmap::Load(sheet);
  ASSERT_TRUE(pm);
  EXPECT_TRUE(Near(RGBA(*pm, 581, 18 + 6 * 33), Bytes(store->GetColor(6, 0))));  // the last tag
}
