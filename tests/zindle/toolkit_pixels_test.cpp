// A glyph sheet, a palette file and a map file made here, loaded through their readers and
// drawn through the real canvas into an off-screen image; the pixels are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/app.h"
#include "support/bytes.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/fontmap.h"

using namespace mojo;
namespace fs = std::filesystem;

namespace {

using marrow_test::LE16;
using marrow_test::LE32;
using marrow_test::RGBA;

std::string Scratch(const std::string& name) {
  return marrow_test::ScratchDir("toolkit_pixels") + "/" + name;
}

}  // namespace

TEST(ToolkitPixels, TextAndMapLayerDrawnHeadless) {
  // One application (and GL context) for the whole program, as the game has.
  marrow_test::TestApp();

  // Glyph sheet: 128 x 128, 8 x 8 cells. Glyph 1 is a solid block; glyph 65 ("A") has its
  // left half solid and its right half clear.
  Pixmap sheetPixels(128, 128);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      sheetPixels.SetPixel(8 + x, y, uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(255));
      if (x < 4) sheetPixels.SetPixel(8 + x, 32 + y, uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(255));
    }
  const std::string sheetPath = Scratch("sheet.png");
  ASSERT_TRUE(sheetPixels.Save(sheetPath));
  auto sheet = Image::Load(sheetPath, nullptr, TextureFlags::None);
  ASSERT_TRUE(sheet);
  auto font = std::make_shared<zindle::ArcadeFont>(sheet);
  ASSERT_EQ(font->CellWidth(), 8);

  // Palette file: entry 1 red, entry 2 green, written by the writer and read back.
  zindle::ColorPalette made;
  made.SetGridXY(2, 2);
  made.SetRGBA(1, Color(1, 0, 0));
  made.SetRGBA(2, Color(0, 1, 0));
  const std::string palettePath = Scratch("colours.zt5palette");
  ASSERT_TRUE(made.SavePalette(palettePath));
  auto palette = std::make_shared<zindle::ColorPalette>(palettePath);
  ASSERT_EQ(palette->count, 4);

  // Map file: one 4 x 2 layer; a red block at (0, 0), a green one at (2, 1), the rest empty.
  std::string mapBytes = LE32(-9999) + LE32(1) + LE32(3) + LE32(1);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) {
      const int colour = x == 0 && y == 0 ? 1 : x == 2 && y == 1 ? 2 : 0;
      mapBytes += LE16(1) + LE16(int16_t(colour));
    }
  const std::string mapPath = marrow_test::WriteScratch("toolkit_pixels", "room.zt5map", mapBytes);
  zindle::FontMap map(font, palette);
  map.Load(mapPath);
  ASSERT_EQ(map.Layers(), 1);
  map.SetDivRes(8, 8, 64, 32);

  auto target = std::make_shared<Image>(64, 32, TextureFlags::Dynamic);
  Canvas canvas(target);
  canvas.TextureFilteringEnabled(false);
  canvas.Clear(Color(0, 0, 0, 1));
  map.Render(canvas, 0, 0, 0, 0);
  canvas.Color(Color(0, 0, 1, 1));
  font->DrawText(canvas, "A", 32, 16, 8, 1, 0);
  auto pm = canvas.CopyPixmap(0, 0, 64, 32);
  ASSERT_TRUE(pm) << "no GL context";
  pm->Save(Scratch("frame.png"));

  EXPECT_EQ(RGBA(*pm, 4, 4), 0xFF0000FFu);    // map cell (0, 0): red
  EXPECT_EQ(RGBA(*pm, 12, 4), 0x000000FFu);   // (1, 0) is empty
  EXPECT_EQ(RGBA(*pm, 20, 12), 0x00FF00FFu);  // (2, 1): green
  EXPECT_EQ(RGBA(*pm, 0, 0), 0xFF0000FFu);    // the block covers its whole cell
  EXPECT_EQ(RGBA(*pm, 7, 7), 0xFF0000FFu);
  EXPECT_EQ(RGBA(*pm, 8, 8), 0x000000FFu);
  EXPECT_EQ(RGBA(*pm, 33, 20), 0x0000FFFFu);  // the solid half of "A", in the canvas colour
  EXPECT_EQ(RGBA(*pm, 35, 23), 0x0000FFFFu);
  EXPECT_EQ(RGBA(*pm, 37, 20), 0x000000FFu);  // its clear half
  EXPECT_EQ(RGBA(*pm, 33, 15), 0x000000FFu);  // above the text
}

// Glyphs drawn 1:1 through the inset quad show every pixel of their cell, on the game's
// 128- and 256-pixel sheets and on wider ones, whose inset would otherwise reach past half a
// pixel and drop the cell's edge columns and rows.
TEST(ToolkitPixels, GlyphsDrawnOneToOneKeepEveryPixelOfTheirCell) {
  marrow_test::TestApp();
  for (int side : {128, 256, 320, 384, 512}) {
    SCOPED_TRACE(side);
    // Every pixel a colour of its own position, opaque.
    Pixmap pixels(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        pixels.SetPixel(x, y, uint8_t(x * 5), uint8_t(y * 3), uint8_t((x + y) & 0xFF), uint8_t(255));
    auto sheet = std::make_shared<Image>(pixels, TextureFlags::None);
    zindle::ArcadeFont font(sheet);
    const int cell = font.CellWidth();
    auto target = std::make_shared<Image>(4 * cell, cell, TextureFlags::Dynamic);
    Canvas canvas(target);
    canvas.TextureFilteringEnabled(false);
    canvas.Clear(Color(0, 0, 0, 1));
    canvas.Color(Color::White);
    const int glyphs[] = {0, 17, 136, 255};
    for (int i = 0; i < 4; ++i) font.DrawChar(canvas, glyphs[i], float(i * cell), 0, float(cell), 0);
    auto pm = canvas.CopyPixmap(0, 0, 4 * cell, cell);
    ASSERT_TRUE(pm) << "no GL context";
    int wrong = 0;
    for (int i = 0; i < 4; ++i) {
      const auto r = font.GlyphRect(glyphs[i]);
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
          if (RGBA(*pm, i * cell + x, y) != RGBA(pixels, r[0] + x, r[1] + y)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}
