// The built graphic assets, read back through the loaders the game uses: sheet sizes and
// cells, 1-bit art on the tinted sheets, every glyph block the game draws holding art,
// the palette's sixteen colours, the pictures' sizes and ink, and both shaders keying
// out black before they tint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/gl_context.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"

using namespace mojo;

namespace {

// One square sheet: name is the file name that gets the "asset::" prefix when it is loaded.
struct SheetFile {
  const char* name;
  // Edge length in pixels, for both width and height. A sheet is 16 cells across and down, so 128
  // means 8-pixel cells and 256 means 16-pixel cells.
  int size;
};
// The first two tests walk this table, so a sheet added here gets both the size check and the
// pixel check. The block tests further down name their sheets themselves.
const SheetFile SHEETS[] = {
    {"spectrum8x8_font.png", 128}, {"spectrum16x16_font.png", 256}, {"dressing16x16_font.png", 256},
    {"heads16x16_font.png", 256},  {"critter16x16_font.png", 256},  {"mon16x16_font.png", 256},
    {"assets16x16_font.png", 256}, {"skulls16x16_font.png", 256},   {"finish16x16_font.png", 256},
};

// Loads the file again on each call and keeps nothing. The result can be null, so callers assert
// it before they read pixels.
std::shared_ptr<Pixmap> Sheet(const std::string& name) { return Pixmap::Load("asset::" + name); }

// Ink needs a non-zero alpha and a first channel above 128, so the opaque black mask does not
// count. One channel is enough to tell them apart because the tint test holds these sheets to pure
// white, pure black and clear.
bool Inked(const Pixmap& pm, int x, int y) { return pm.PixelPtr(x, y)[3] != 0 && pm.PixelPtr(x, y)[0] > 128; }

// White pixels inside a block of cells.
int InkIn(const Pixmap& pm, int glyph, int cellsW, int cellsH) {
  // The cell size comes from the sheet's width, so the same glyph number works on both sheet
  // sizes. Glyph 114 is column 2, row 7: its corner is (32, 112) with 16-pixel cells and (16, 56)
  // with 8-pixel cells.
  const int cell = pm.Width() / 16, x0 = (glyph % 16) * cell, y0 = (glyph / 16) * cell;
  int n = 0;
  // A block that runs past the right or bottom edge is cut off there. It does not wrap to the next
  // row of cells, and no pixel outside the sheet is read.
  for (int y = y0; y < y0 + cellsH * cell && y < pm.Height(); ++y)
    for (int x = x0; x < x0 + cellsW * cell && x < pm.Width(); ++x) n += Inked(pm, x, y);
  return n;
}

// The application, made once and kept: its GL context compiles the shaders.
AppInstance& TestApp() {
  // A function-local static runs the lambda on the first call, and later calls return the same
  // instance. It is not deleted, so no application destructor runs when the test process exits.
  static AppInstance* app = [] {
    // The empty handler goes in before the instance is constructed, so it is already in place
    // while the application starts.
    AppInstance::SetTerminateHandler([] {});
    return new AppInstance();
  }();
  return *app;
}

}  // namespace

TEST(ArtConstraints, SheetsLoadAsFontsOfSixteenBySixteenCells) {
  // The application has to exist before an Image is loaded. The tests that read just pixmaps or
  // the palette do without it.
  TestApp();
  for (const auto& s : SHEETS) {
    SCOPED_TRACE(s.name);
    auto pm = Sheet(s.name);
    // A failed ASSERT leaves the whole test, so the sheets after a missing one are not checked. A
    // wrong size is an EXPECT, and the loop goes on.
    ASSERT_TRUE(pm);
    EXPECT_EQ(pm->Width(), s.size);
    EXPECT_EQ(pm->Height(), s.size);
    // The sheet is loaded a second time as an image because the font is built from an image, not
    // from the pixmap measured above.
    auto image = Image::Load(std::string("asset::") + s.name, nullptr, TextureFlags::FilterMipmap);
    ASSERT_TRUE(image);
    zindle::ArcadeFont font(image);
    // The font has to find the 16 by 16 division from the image: 128 / 16 = 8 and 256 / 16 = 16.
    EXPECT_EQ(font.CellWidth(), s.size / 16);
    EXPECT_EQ(font.CellHeight(), s.size / 16);
  }
}

TEST(ArtConstraints, TintedArtIsWhiteInkAndBlackMaskOnClear) {
  for (const auto& s : SHEETS) {
    SCOPED_TRACE(s.name);
    auto pm = Sheet(s.name);
    ASSERT_TRUE(pm);
    // Counts the offending pixels so that a bad sheet gives one failure with a total, not one
    // failure per pixel.
    int odd = 0;
    for (int y = 0; y < pm->Height(); ++y)
      for (int x = 0; x < pm->Width(); ++x) {
        const uint8_t* p = pm->PixelPtr(x, y);
        // Clear looks at alpha alone, so the colour stored under a transparent pixel does not
        // matter. Ink and mask need exact values: a soft edge such as (255, 255, 255, 128) fits
        // none of the three and is counted as odd.
        const bool clear = p[3] == 0, ink = p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255,
                   mask = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
        odd += !(clear || ink || mask);
      }
    EXPECT_EQ(odd, 0);
  }
}

TEST(ArtConstraints, EveryBlockTheGameDrawsHoldsArt) {
  struct Use {
    const char* sheet;
    // The glyph is the block's top left cell, numbered row by row with 16 to a row; w and h count
    // cells. Glyph 114 at 2 by 2 covers cells 114, 115, 130 and 131.
    int glyph, w, h;
  };
  // Sheet, first glyph, cells across and down: every block a screen or object draws.
  const Use uses[] = {
      {"spectrum8x8_font.png", 18, 4, 1},    {"spectrum8x8_font.png", 27, 1, 1},
      {"spectrum8x8_font.png", 29, 1, 1},    {"spectrum8x8_font.png", 36, 4, 1},
      {"spectrum8x8_font.png", 94, 1, 1},    {"spectrum8x8_font.png", 206, 1, 1},
      {"spectrum8x8_font.png", 221, 3, 1},   {"spectrum8x8_font.png", 241, 1, 1},
      {"spectrum8x8_font.png", 236, 4, 1},   {"spectrum8x8_font.png", 252, 4, 1},
      {"spectrum16x16_font.png", 2, 2, 1},   {"spectrum16x16_font.png", 4, 2, 1},
      {"spectrum16x16_font.png", 6, 2, 1},   {"spectrum16x16_font.png", 8, 2, 1},
      {"spectrum16x16_font.png", 12, 2, 1},  {"spectrum16x16_font.png", 14, 2, 1},
      {"spectrum16x16_font.png", 28, 2, 1},  {"spectrum16x16_font.png", 190, 2, 1},
      {"spectrum16x16_font.png", 46, 2, 1},  {"spectrum16x16_font.png", 92, 2, 1},
      {"spectrum16x16_font.png", 76, 2, 1},  {"spectrum16x16_font.png", 189, 1, 1},
      {"spectrum16x16_font.png", 112, 1, 3}, {"spectrum16x16_font.png", 113, 1, 2},
      {"spectrum16x16_font.png", 114, 2, 2}, {"spectrum16x16_font.png", 116, 1, 2},
      {"spectrum16x16_font.png", 117, 1, 2}, {"spectrum16x16_font.png", 118, 2, 2},
      {"spectrum16x16_font.png", 120, 2, 2}, {"spectrum16x16_font.png", 122, 2, 2},
      {"spectrum16x16_font.png", 160, 2, 3}, {"spectrum16x16_font.png", 146, 2, 4},
      {"spectrum16x16_font.png", 148, 2, 4}, {"spectrum16x16_font.png", 150, 2, 2},
      {"spectrum16x16_font.png", 152, 2, 2}, {"spectrum16x16_font.png", 62, 2, 4},
      {"spectrum16x16_font.png", 182, 2, 4}, {"spectrum16x16_font.png", 187, 2, 4},
      {"spectrum16x16_font.png", 184, 3, 4}, {"spectrum16x16_font.png", 205, 3, 4},
      {"spectrum16x16_font.png", 208, 2, 3}, {"spectrum16x16_font.png", 154, 2, 2},
      {"spectrum16x16_font.png", 141, 3, 3}, {"spectrum16x16_font.png", 210, 2, 1},
      {"spectrum16x16_font.png", 212, 2, 1}, {"spectrum16x16_font.png", 108, 2, 1},
      {"spectrum16x16_font.png", 124, 2, 1}, {"spectrum16x16_font.png", 126, 2, 1},
      {"spectrum16x16_font.png", 185, 2, 1}, {"spectrum16x16_font.png", 226, 2, 1},
      {"spectrum16x16_font.png", 228, 2, 1}, {"spectrum16x16_font.png", 242, 6, 1},
      {"spectrum16x16_font.png", 248, 2, 1}, {"spectrum16x16_font.png", 250, 2, 1},
      {"dressing16x16_font.png", 0, 2, 4},   {"dressing16x16_font.png", 2, 2, 3},
      {"dressing16x16_font.png", 12, 2, 4},  {"dressing16x16_font.png", 14, 2, 3},
      {"dressing16x16_font.png", 76, 2, 4},  {"dressing16x16_font.png", 78, 2, 3},
      {"dressing16x16_font.png", 74, 1, 2},  {"dressing16x16_font.png", 75, 1, 2},
      {"dressing16x16_font.png", 96, 4, 1},  {"dressing16x16_font.png", 128, 16, 8},
      {"heads16x16_font.png", 1, 1, 1},      {"heads16x16_font.png", 2, 1, 1},
      {"heads16x16_font.png", 3, 1, 1},      {"heads16x16_font.png", 4, 1, 1},
      {"heads16x16_font.png", 5, 1, 1},      {"heads16x16_font.png", 6, 2, 2},
      {"heads16x16_font.png", 8, 2, 2},      {"heads16x16_font.png", 10, 2, 2},
      {"heads16x16_font.png", 14, 1, 1},     {"heads16x16_font.png", 15, 1, 1},
      {"heads16x16_font.png", 30, 1, 1},     {"heads16x16_font.png", 31, 1, 1},
      {"heads16x16_font.png", 18, 2, 1},     {"heads16x16_font.png", 20, 2, 1},
      {"heads16x16_font.png", 32, 2, 2},     {"heads16x16_font.png", 34, 4, 2},
      {"heads16x16_font.png", 38, 2, 2},     {"heads16x16_font.png", 40, 1, 2},
      {"heads16x16_font.png", 41, 1, 2},     {"heads16x16_font.png", 42, 2, 2},
      {"heads16x16_font.png", 72, 2, 2},     {"heads16x16_font.png", 46, 2, 2},
      {"heads16x16_font.png", 76, 2, 2},     {"heads16x16_font.png", 78, 2, 3},
      {"heads16x16_font.png", 108, 2, 2},    {"heads16x16_font.png", 126, 1, 3},
      {"heads16x16_font.png", 127, 1, 3},    {"heads16x16_font.png", 140, 2, 3},
      {"heads16x16_font.png", 174, 1, 3},    {"heads16x16_font.png", 175, 1, 3},
      {"heads16x16_font.png", 188, 2, 3},    {"heads16x16_font.png", 224, 3, 2},
      {"heads16x16_font.png", 227, 3, 2},    {"heads16x16_font.png", 230, 3, 2},
      {"heads16x16_font.png", 233, 3, 2},    {"heads16x16_font.png", 236, 3, 2},
      {"critter16x16_font.png", 8, 2, 3},    {"critter16x16_font.png", 10, 6, 3},
      {"critter16x16_font.png", 38, 2, 2},   {"critter16x16_font.png", 56, 2, 3},
      {"critter16x16_font.png", 58, 2, 3},   {"critter16x16_font.png", 60, 4, 3},
      {"critter16x16_font.png", 64, 2, 2},   {"critter16x16_font.png", 66, 2, 2},
      {"critter16x16_font.png", 68, 2, 2},   {"critter16x16_font.png", 70, 1, 2},
      {"critter16x16_font.png", 71, 1, 2},   {"critter16x16_font.png", 106, 2, 3},
      {"critter16x16_font.png", 126, 2, 4},  {"critter16x16_font.png", 136, 2, 3},
      {"critter16x16_font.png", 140, 2, 4},  {"critter16x16_font.png", 154, 2, 3},
      {"critter16x16_font.png", 160, 2, 3},  {"critter16x16_font.png", 162, 1, 3},
      {"critter16x16_font.png", 163, 1, 3},  {"critter16x16_font.png", 164, 1, 3},
      {"critter16x16_font.png", 181, 4, 2},  {"critter16x16_font.png", 216, 3, 3},
      {"critter16x16_font.png", 219, 3, 3},  {"critter16x16_font.png", 222, 2, 3},
      {"critter16x16_font.png", 224, 4, 2},  {"critter16x16_font.png", 228, 4, 2},
      {"mon16x16_font.png", 80, 2, 2},       {"mon16x16_font.png", 133, 4, 1},
      {"mon16x16_font.png", 137, 1, 1},      {"mon16x16_font.png", 138, 2, 2},
      {"mon16x16_font.png", 140, 4, 3},      {"mon16x16_font.png", 148, 2, 3},
      {"mon16x16_font.png", 152, 2, 2},      {"mon16x16_font.png", 185, 7, 4},
      {"mon16x16_font.png", 192, 2, 2},      {"mon16x16_font.png", 194, 2, 1},
      {"mon16x16_font.png", 199, 1, 1},      {"mon16x16_font.png", 210, 1, 3},
      {"mon16x16_font.png", 211, 3, 3},      {"mon16x16_font.png", 214, 3, 3},
      {"mon16x16_font.png", 224, 2, 1},      {"assets16x16_font.png", 0, 3, 4},
      {"assets16x16_font.png", 5, 11, 3},    {"assets16x16_font.png", 53, 11, 3},
      {"assets16x16_font.png", 112, 6, 6},   {"assets16x16_font.png", 118, 7, 6},
      {"assets16x16_font.png", 208, 1, 3},   {"assets16x16_font.png", 209, 1, 3},
      {"assets16x16_font.png", 210, 1, 3},   {"assets16x16_font.png", 218, 6, 3},
      {"skulls16x16_font.png", 135, 5, 2},   {"finish16x16_font.png", 0, 11, 8},
      {"finish16x16_font.png", 11, 4, 3},    {"finish16x16_font.png", 112, 7, 4},
      {"finish16x16_font.png", 135, 5, 2},   {"finish16x16_font.png", 176, 4, 2},
      {"finish16x16_font.png", 180, 6, 2},   {"finish16x16_font.png", 186, 4, 2},
      {"finish16x16_font.png", 208, 4, 2},   {"finish16x16_font.png", 212, 4, 2},
      {"finish16x16_font.png", 216, 2, 2},   {"finish16x16_font.png", 218, 4, 2},
  };
  // Animation runs: each frame of a run is a block of its own.
  struct Run {
    const char* sheet;
    // Frame k starts at glyph first + k * step, and w and h are the cells of one frame. With first
    // 96, step 2 and count 6 the frames start at 96, 98 and so on up to 106. With a count of 1 the
    // step has no effect.
    int first, step, count, w, h;
  };
  const Run runs[] = {
      {"spectrum16x16_font.png", 16, 2, 6, 2, 1}, {"spectrum16x16_font.png", 64, 2, 6, 2, 1},
      {"spectrum8x8_font.png", 226, 1, 10, 1, 2}, {"heads16x16_font.png", 96, 2, 6, 2, 2},
      {"heads16x16_font.png", 128, 2, 6, 2, 2},   {"heads16x16_font.png", 160, 2, 6, 2, 2},
      {"heads16x16_font.png", 192, 2, 6, 2, 2},   {"dressing16x16_font.png", 4, 2, 4, 2, 2},
      {"dressing16x16_font.png", 36, 2, 4, 2, 2}, {"dressing16x16_font.png", 64, 2, 5, 2, 2},
      {"critter16x16_font.png", 0, 2, 3, 2, 2},   {"critter16x16_font.png", 32, 2, 3, 2, 2},
      {"critter16x16_font.png", 96, 2, 5, 2, 2},  {"critter16x16_font.png", 128, 1, 4, 1, 2},
      {"mon16x16_font.png", 0, 2, 8, 2, 2},       {"mon16x16_font.png", 32, 2, 8, 2, 1},
      {"mon16x16_font.png", 48, 2, 8, 2, 2},      {"mon16x16_font.png", 82, 2, 7, 2, 2},
      {"mon16x16_font.png", 114, 1, 8, 1, 1},     {"mon16x16_font.png", 121, 1, 2, 1, 1},
      {"mon16x16_font.png", 124, 1, 4, 1, 1},     {"mon16x16_font.png", 130, 1, 3, 1, 1},
      {"mon16x16_font.png", 144, 2, 2, 2, 1},     {"mon16x16_font.png", 160, 2, 2, 2, 2},
      {"mon16x16_font.png", 170, 1, 2, 1, 1},     {"mon16x16_font.png", 196, 1, 3, 1, 1},
      {"finish16x16_font.png", 0, 3, 2, 3, 4},    {"finish16x16_font.png", 6, 4, 1, 4, 4},
      {"finish16x16_font.png", 10, 3, 1, 3, 4},   {"finish16x16_font.png", 13, 1, 1, 3, 3},
      {"finish16x16_font.png", 61, 3, 2, 3, 3},   {"finish16x16_font.png", 68, 1, 1, 3, 3},
      {"finish16x16_font.png", 71, 3, 2, 3, 4},
  };
  for (const auto& u : uses) {
    auto pm = Sheet(u.sheet);
    ASSERT_TRUE(pm) << u.sheet;
    // One inked pixel anywhere in the block is enough to pass. This catches a block that is
    // missing or moved away, not one that is partly drawn.
    EXPECT_GT(InkIn(*pm, u.glyph, u.w, u.h), 0) << u.sheet << " block " << u.glyph;
  }
  for (const auto& r : runs) {
    auto pm = Sheet(r.sheet);
    ASSERT_TRUE(pm) << r.sheet;
    // Each frame is measured by itself. Summed over the whole run, the ink of its neighbours would
    // hide a blank frame.
    for (int k = 0; k < r.count; ++k)
      EXPECT_GT(InkIn(*pm, r.first + k * r.step, r.w, r.h), 0)
          << r.sheet << " block " << r.first + k * r.step;
  }
}

// The glyph number is the character code: 'A' is 65, so column 1, row 4, with its corner at pixel
// (8, 32) and its last row at y = 39. The last-row check at the end leaves out Q, so that letter
// may use the row.
TEST(ArtConstraints, TextFontHasEveryPrintableCharacter) {
  auto pm = Sheet("spectrum8x8_font.png");
  ASSERT_TRUE(pm);
  EXPECT_EQ(InkIn(*pm, 32, 1, 1), 0);  // the blank
  // Codes 33 to 126 are the visible ASCII characters; 127 is a control code and is not asked for.
  for (int c = 33; c < 127; ++c) EXPECT_GT(InkIn(*pm, c, 1, 1), 0) << "character " << c;
  // Capitals and digits keep the cell's last row clear, so lines and underlines stay apart.
  for (const char* run : {"ABCDEFGHIJKLMNOPRSTUVWXYZ", "0123456789"})
    for (const char* c = run; *c; ++c)
      for (int x = 0; x < 8; ++x) EXPECT_FALSE(Inked(*pm, (*c % 16) * 8 + x, (*c / 16) * 8 + 7)) << *c;
}

TEST(ArtConstraints, SpecialBlocksOfTheSheets) {
  // The dissolve: sixteen steps that cover more and more, the last one all.
  auto assets = Sheet("assets16x16_font.png");
  ASSERT_TRUE(assets);
  int last = 0;
  // The steps are glyphs 96 to 111, the seventh row of cells. Starting from 0, the first step must
  // already have ink, and two steps with equal ink fail.
  for (int s = 0; s < 16; ++s) {
    const int ink = InkIn(*assets, 96 + s, 1, 1);
    EXPECT_GT(ink, last) << "step " << s;
    // Updated even after a failed step, so each step is compared with the one just before it.
    last = ink;
  }
  // 256 is the full 16 x 16 cell.
  EXPECT_EQ(last, 256);
  // The HUD panel's 17th column is the sheet's last pixel column repeated: clear.
  auto dressing = Sheet("dressing16x16_font.png");
  ASSERT_TRUE(dressing);
  // Rows 128 to 255 are the lower half of the sheet, the 16 by 8 block at glyph 128 in the table
  // above. Alpha alone decides, whatever colour is stored there.
  for (int y = 128; y < 256; ++y) EXPECT_EQ(dressing->PixelPtr(255, y)[3], 0) << "row " << y;
  // The dim stipple lets half the layer through.
  auto heads = Sheet("heads16x16_font.png");
  ASSERT_TRUE(heads);
  // Half of the cell's 256 pixels. The count is checked, not how the pixels are arranged.
  EXPECT_EQ(InkIn(*heads, 5, 1, 1), 128);
}

TEST(ArtConstraints, PaletteHoldsTheSixteenColours) {
  zindle::ColorPalette palette("asset::spectrum48.zt5palette");
  // Stops the test on a wrong count, so the loop below asks just for indices the palette has.
  ASSERT_EQ(palette.ColorCount(), 16);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const Color c = palette.GetRGBA(i);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Bit 0 blue, bit 1 red, bit 2 green; the bright forms are brighter.
    const int k = i & 7;
    // Normal colours use 215/255, about 0.843, and indices 8 to 15 use 1.0. Index 6 has bits 1 and
    // 2 set, so red and green at 0.843; index 10 is red at 1.0. Indices 0 and 8 are both black.
    const float on = i >= 8 ? 1.0f : 215.0f / 255.0f;
    // The tolerance is below one 8-bit step (1/255 is about 0.0039), so a channel that is off by a
    // single step fails.
    EXPECT_NEAR(c.b, (k & 1) ? on : 0.0f, 0.003f);
    EXPECT_NEAR(c.r, (k & 2) ? on : 0.0f, 0.003f);
    EXPECT_NEAR(c.g, (k & 4) ? on : 0.0f, 0.003f);
  }
}

TEST(ArtConstraints, PicturesHaveTheirSizesAndInk) {
  auto title = Pixmap::Load("asset::title.png");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->Width(), 256);
  EXPECT_EQ(title->Height(), 192);
  // Bright ink on dark paper, one ink colour per character cell, as the reveal paints it.
  int ink = 0, mixed = 0;
  // 24 rows of 32 cells, 8 pixels each way, cover the 256 x 192 picture exactly.
  for (int cy = 0; cy < 24; ++cy)
    for (int cx = 0; cx < 32; ++cx) {
      // Zero stands for no ink seen yet in this cell. It cannot be confused with a real ink, since
      // a pixel that passes the brightness test below has a non-zero colour byte.
      uint32_t cellInk = 0;
      for (int y = cy * 8; y < cy * 8 + 8; ++y)
        for (int x = cx * 8; x < cx * 8 + 8; ++x) {
          const Color c = title->GetPixel(x, y);
          // One channel above half is enough for ink, so a pure blue counts. Paper is dark in all
          // three.
          if (c.r <= 0.5f && c.g <= 0.5f && c.b <= 0.5f) continue;
          ++ink;
          const uint32_t argb = title->GetPixelARGB(x, y);
          // Compares each ink pixel with the previous one in the same cell. The total counts
          // changes of colour, not colours, and stays zero just when each cell keeps to one.
          if (cellInk && cellInk != argb) ++mixed;
          cellInk = argb;
        }
    }
  // Of 49152 pixels, more than 4915 and fewer than 24576 must be ink. An empty picture and one
  // with ink and paper swapped both fall outside.
  EXPECT_GT(ink, 256 * 192 / 10);
  EXPECT_LT(ink, 256 * 192 / 2);
  EXPECT_EQ(mixed, 0);

  auto loadtext = Pixmap::Load("asset::loadtext.png");
  ASSERT_TRUE(loadtext);
  // These are upper limits, with the height 8 pixels short of the title's 192. The loader picture
  // below has lower limits instead.
  EXPECT_LE(loadtext->Width(), 256);
  EXPECT_LE(loadtext->Height(), 184);
  auto loader = Pixmap::Load("asset::loader.png");
  ASSERT_TRUE(loader);
  EXPECT_GE(loader->Width(), 64);
  EXPECT_GE(loader->Height(), 48);
}

TEST(ArtConstraints, ShadersKeyOutBlackBeforeTinting) {
  TestApp();
  // Shader loading and drawing below depend on a current context, so the test ends here with a
  // clear message if there is none.
  ASSERT_TRUE(gl::Current()) << "no GL context under the offscreen driver";
  auto tint = Shader::Load("asset::basic2.glsl");
  auto plain = Shader::Load("asset::basic3.glsl");
  ASSERT_TRUE(tint);
  ASSERT_TRUE(plain);
  // Both run the canvas's vertex program, so they take what the canvas feeds.
  EXPECT_EQ(tint->VertexSource(), Shader::CanvasVertexSource());
  EXPECT_EQ(plain->VertexSource(), Shader::CanvasVertexSource());
  // A texture of an opaque black texel and a white one, over a red layer.
  Pixmap texels(2, 1);
  // The black texel is fully opaque on purpose: if it comes out clear, the shader did that from
  // its colour, not from the texture's alpha.
  texels.SetPixel(0, 0, Color(0, 0, 0, 1));
  texels.SetPixel(1, 0, Color(1, 1, 1, 1));
  auto image = std::make_shared<Image>(texels, TextureFlags::None);
  // Drawing goes to an image, so the result can be read back without a window. Its 32 pixels of
  // width hold the two 16-pixel rectangles side by side.
  auto target = std::make_shared<Image>(32, 8, TextureFlags::None);
  Canvas canvas(target);
  // Red is in neither the texture nor the tint, so a red pixel in the result means the layer
  // beneath shows through.
  canvas.Clear(Color(1, 0, 0, 1));
  // The green stays set for both rectangles. The tinting shader must apply it and the plain one
  // must ignore it.
  canvas.Color(Color(0, 1, 0, 1));
  // The two texels are stretched over 16 pixels, 8 each: black on x 0 to 7, white on 8 to 15. The
  // second rectangle repeats this from x = 16. The samples at 2, 12, 18 and 28 therefore fall on
  // black, white, black, white, and row 1 is inside the 4-pixel height.
  canvas.DrawRect(0, 0, 16, 4, image.get(), tint.get());
  canvas.DrawRect(16, 0, 16, 4, image.get(), plain.get());
  auto pm = canvas.CopyPixmap(0, 0, 32, 8);
  ASSERT_TRUE(pm);
  EXPECT_EQ(pm->GetPixelARGB(2, 1), 0xffff0000u);   // tint: black is clear, red shows
  EXPECT_EQ(pm->GetPixelARGB(12, 1), 0xff00ff00u);  // tint: white times green
  EXPECT_EQ(pm->GetPixelARGB(18, 1), 0xffff0000u);  // plain: black is clear
  // White here, although the canvas colour is still green, shows that the plain shader leaves the
  // tint out.
  EXPECT_EQ(pm->GetPixelARGB(28, 1), 0xffffffffu);  // plain: white as it is
}
