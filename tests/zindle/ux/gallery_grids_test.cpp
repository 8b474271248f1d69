// The grids page of the widget gallery, driven and rendered for real: a block picked on the
// glyph grid is what a pencil stroke writes on the tile map, a colour picked in the list
// fills the ramp, name and box, and the page is saved as a PNG and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "gallery.h"
#include "platform/gl_canvas.h"
#include "support/pixels.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/arcadefontgrid.h"
#include "zindle/ux/colorbox.h"
#include "zindle/ux/colorlist.h"
#include "zindle/ux/colorname.h"
#include "zindle/ux/tilemap.h"

namespace {

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

TEST(GalleryGrids, PickBlockPaintItAndPickAColour) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::GalleryStage s(GalleryGridsPage(), 880, 600);
  zindle::UXPageView& page = *s.gallery;
  auto glyphs = marrow_test::PageControl<zindle::UXArcadeFontGrid>(page);
  auto map = marrow_test::PageControl<zindle::UXTileMap>(page);
  auto list = marrow_test::PageControl<zindle::UXColorListView>(page);
  auto ramp = marrow_test::PageControl<zindle::UXColorRamp>(page);
  auto name = marrow_test::PageControl<zindle::UXColorName>(page);
  auto box = marrow_test::PageControl<zindle::UXColorBox>(page);
  ASSERT_TRUE(glyphs && map && list && ramp && name && box);
  ASSERT_TRUE(s.Shot("grids_start"));  // lays out and sizes the map's cells

  // Press on glyph 20 and release on glyph 49: the block of columns 1-4, rows 1-3.
  auto glyphAt = [&](int cell) {
    return std::pair{glyphs->ControlX() + glyphs->bx + int((cell % 16 + 0.5) * glyphs->CellWidth),
                     glyphs->ControlY() + glyphs->by + int((cell / 16 + 0.5) * glyphs->CellHeight)};
  };
  const auto [x0, y0] = glyphAt(20);
  const auto [x1, y1] = glyphAt(49);
  s.ui.Move(x0, y0);
  s.ui.Drag(x0, y0, x1, y1, 4);
  EXPECT_EQ(glyphs->FirstChar, 17);
  EXPECT_EQ(glyphs->CharWidth, 4);
  EXPECT_EQ(glyphs->CharHeight, 3);
  EXPECT_EQ(map->Value(), 17);
  EXPECT_EQ(map->CharResX, 3);
  EXPECT_EQ(map->CharResY, 2);

  // One pencil stroke at map cell (2, 9) writes the whole 4 x 3 house.
  const int mx = map->ControlX() + map->bx + int(2.5f * map->CellWidth);
  const int my = map->ControlY() + map->by + int(9.5f * map->CellHeight);
  s.ui.Move(mx, my);
  s.ui.Click(mx, my);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(map->Char(0, 2 + i, 9 + j), 17 + 16 * j + i) << i << "," << j;
      EXPECT_EQ(map->Colour(0, 2 + i, 9 + j), 3);
    }

  // A colour row: the ramp, the name and the box take it. The page shows the list from row
  // 27 with the Pico group open.
  auto rowY = [&](int row) { return list->ControlY() + row * 18 - list->ScrollY + 9; };
  const int lx = list->ControlX() + 60;
  s.ui.Move(lx, rowY(41));
  s.ui.Click(lx, rowY(41));
  ASSERT_EQ(list->Name(), "PicoBlue");
  const Color picked = Color::PicoBlue;
  EXPECT_EQ(ramp->Col(), picked);
  EXPECT_EQ(name->Name(), "PicoBlue");
  EXPECT_EQ(box->BoxColor(), picked);

  auto pm = s.Shot("grids");
  ASSERT_TRUE(pm);
  // The house on the map in the pencil's palette colour (its wall, glyph 33's solid part).
  const Color yellow = map->Palette->GetRGBA(3);
  const int cw = int(map->CellWidth), ch = int(map->CellHeight);  // drawn in whole pixels
  const int hx = map->ControlX() + 2 * cw + cw / 2, hy = map->ControlY() + 11 * ch + ch - 2;
  EXPECT_TRUE(Near(RGBA(*pm, hx, hy), marrow_test::OpaqueRGBA(yellow), 8)) << std::hex << RGBA(*pm, hx, hy);
  // The ramp's lightest cell: the colour lifted by 0.6, clamped.
  const uint32_t top = RGBA(*pm, ramp->ControlX() + ramp->InnerRight - 3, ramp->ControlY() + ramp->by + 3);
  EXPECT_TRUE(Near(
      top, marrow_test::OpaqueRGBA(zindle::UXColorRamp::GetColor(picked.r, picked.g, picked.b, 0.6f)), 8))
      << std::hex << top;
  // The box: the colour at 0.6 over its white ground, between two grey squares.
  const uint32_t boxed = RGBA(*pm, box->ControlX() + box->bx + 15, box->ControlY() + box->by + 5);
  const Color over = Color::White * 0.4f + picked * 0.6f;
  EXPECT_TRUE(Near(boxed, marrow_test::OpaqueRGBA(over), 8)) << std::hex << boxed;
  // Each cell of the glyph block is outlined in the select colour.
  // Each cell of the glyph block is outlined in the select colour, the cells outside not.
  auto outlined = [&](int col, int row) {
    const int ox = glyphs->ControlX() + glyphs->bx + int(col * glyphs->CellWidth);
    const int oy = glyphs->ControlY() + glyphs->by + int((row + 0.5) * glyphs->CellHeight);
    for (int x = ox - 2; x <= ox + 2; ++x)
      if (Near(RGBA(*pm, x, oy), marrow_test::OpaqueRGBA(Color::UIBlue), 8)) return true;
    return false;
  };
  EXPECT_TRUE(outlined(3, 2));
  EXPECT_TRUE(outlined(1, 3));
  EXPECT_FALSE(outlined(7, 2));
  EXPECT_FALSE(outlined(3, 5));

  // A header row opens and closes its group (the page calls CheckOpen for headers).
  ASSERT_EQ(list->ColorList->Count(), 56);
  s.ui.Click(lx, rowY(37));  // "PicoBlack"
  s.gallery->MakeKeyView();
  s.ui.Tap(mojo::Key::Up);  // onto the header: it stays open
  ASSERT_EQ(list->ColorList->ItemSelected(), 36);
  EXPECT_EQ(list->ColorList->Count(), 56);
  s.ui.Click(lx, rowY(36));
  EXPECT_EQ(list->ColorList->Count(), 40);
}

}  // namespace

// Lines, glyph quads, icons and fills alternate all over the page (over 800 ops); joined,
// they cost GL at most 30 draws, as the canvas plans them and as GL counts them.
TEST(GalleryGrids, ThePageIsAtMostThirtyDraws) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::GalleryStage s(GalleryGridsPage(), 880, 600);
  ASSERT_TRUE(s.Shot("grids_draws"));  // lays out the page
  auto target = std::make_shared<mojo::Image>(880, 600, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.Clear(Color::Black);
  s.view.OnRender(canvas);
  const int planned = canvas.BatchDrawCalls();
  EXPECT_GT(canvas.DrawOps().size(), 500u);
  EXPECT_LE(planned, 30);
  const uint64_t before = mojo::GLDrawCalls();
  canvas.Flush();
  EXPECT_EQ(mojo::GLDrawCalls() - before, uint64_t(planned));
}
