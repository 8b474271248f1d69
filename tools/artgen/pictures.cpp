#include "pictures.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Lays a library picture centred on (cx, y), or nothing when the library lacks it.
void Centered(Picture& dst, const Library& lib, const std::string& name, int cx, int y, Placing how = {}) {
  const Picture* p = lib.Find(name);
  if (!p) return;
  const int w = how.turns % 2 ? p->Height() : p->Width();
  dst.Draw(*p, cx - w * std::max(1, how.scale) / 2, y, how);
}

// One ink colour per 8x8 cell: every lit pixel of the cell takes the cell's colour.
template <typename F>
void Attributes(Picture& p, F colourOfCell) {
  for (int cy = 0; cy < p.Height() / 8; ++cy)
    for (int cx = 0; cx < p.Width() / 8; ++cx) {
      const uint32_t ink = colourOfCell(cx, cy);
      for (int y = cy * 8; y < cy * 8 + 8; ++y)
        for (int x = cx * 8; x < cx * 8 + 8; ++x) p.Set(x, y, p.At(x, y) == INK ? ink : RGBA(0, 0, 0));
    }
}

}  // namespace

Picture TitlePicture(const PictureContext& ctx) {
  const auto& pal = ctx.palette.colors;
  Picture p(256, 192);
  // Frame of bones round the screen.
  for (int x = 8; x < 248; x += 16) {
    Centered(p, ctx.library, "title_bone", x + 8, 1);
    Centered(p, ctx.library, "title_bone", x + 8, 184);
  }
  for (int y = 16; y < 176; y += 16) {
    Centered(p, ctx.library, "title_bone", 4, y, Placing{false, false, 1});
    Centered(p, ctx.library, "title_bone", 251, y, Placing{false, false, 1});
  }
  // The name in big letters, then the skull and bones, then the line under it.
  Font8::Style big;
  big.scale = 3;
  big.tight = true;
  const std::string name = "MARROWFEST";
  ctx.font.Text(p, name, 128 - ctx.font.TextWidth(name, big) / 2, 16, big);
  Placing twice;
  twice.scale = 2;
  Centered(p, ctx.library, "title_skull", 128, 56, twice);
  Centered(p, ctx.library, "title_candle", 56, 88, twice);
  Centered(p, ctx.library, "title_candle", 200, 88, twice);
  Font8::Style small;
  const std::string line1 = "A FIESTA OF BONES", line2 = "FIND THE FIVE RUNES";
  ctx.font.Text(p, line1, 128 - ctx.font.TextWidth(line1, small) / 2, 144, small);
  ctx.font.Text(p, line2, 128 - ctx.font.TextWidth(line2, small) / 2, 160, small);
  Attributes(p, [&](int cx, int cy) {
    if (cy == 0 || cy == 23 || cx == 0 || cx == 31) return pal[(cx + cy) % 2 ? 15 : 7];
    if (cy >= 2 && cy <= 4) return pal[cy == 2 ? 14 : cy == 3 ? 14 : 10];  // the name: yellow over red
    if (cy >= 7 && cy <= 16 && cx >= 10 && cx <= 21) return pal[15];       // the skull
    if (cy >= 10 && cy <= 16) return pal[cy <= 12 ? 14 : 10];              // candle flames and wax
    if (cy == 18) return pal[13];
    if (cy == 20) return pal[12];
    return pal[13];
  });
  return p;
}

Picture LoadTextPicture(const PictureContext& ctx) {
  // Black type on clear: the game lays it over a screen of colour 7 at (0, 8).
  Picture p(256, 184);
  Font8::Style style;
  style.color = MASK;
  ctx.font.Text(p, "Program: MARROWFEST", 0, 0, style);
  return p;
}

Picture LoaderPicture(const PictureContext& ctx) {
  const auto& pal = ctx.palette.colors;
  Picture p(256, 192, pal[7]);
  const uint32_t ink = RGBA(0, 0, 0);
  // A cassette: the shell, the label, the two reels and the window between them.
  p.FillRect(48, 40, 160, 100, ink);
  p.FillRect(52, 44, 152, 92, pal[7]);
  p.FillRect(60, 50, 136, 46, pal[2]);
  p.FillRect(60, 66, 136, 14, pal[6]);
  p.FillRect(92, 100, 72, 24, ink);
  p.FillRect(94, 102, 68, 20, pal[5]);
  for (int k = 0; k < 2; ++k) {
    const int cx = k ? 146 : 110;
    p.Ellipse(cx - 9, 103, 18, 18, ink);
    p.Ellipse(cx - 5, 107, 10, 10, pal[7]);
    p.Ellipse(cx - 2, 110, 4, 4, ink);
  }
  p.FillRect(64, 126, 128, 14, ink);
  p.FillRect(76, 128, 104, 10, pal[7]);
  for (int x = 86; x < 172; x += 20) p.Ellipse(x - 2, 130, 6, 6, ink);
  Font8::Style style;
  style.color = ink;
  const std::string name = "MARROWFEST";
  ctx.font.Text(p, name, 128 - ctx.font.TextWidth(name, style) / 2, 69, style);
  ctx.font.Text(p, "LOAD \"\"", 0, 176, style);
  p.FillRect(56, 176, 8, 8, ink);  // the cursor
  return p;
}

}  // namespace artgen
