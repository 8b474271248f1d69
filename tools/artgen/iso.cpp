/*
 * Draws diamonds, boxes and dithered shadows pixel by pixel. Box paints its sides first and then
 * calls Diamond, so the top face wins on the row they share. Both fill from Texture with
 * coordinates relative to the piece, so a pattern moves along with it.
 */
#include "iso.h"

namespace artgen {

int DiamondHalf(int w, int r) {
  const int hh = w / 2;
  if (r < 0 || r >= hh) return 0;
  // The rows mirror about the middle: for w = 32 the halves run 2, 4 up to 16 at row 7, 16 again
  // at row 8, and back to 2.
  const int t = r < hh / 2 ? r : hh - 1 - r;
  return (t + 1) * 2;
}

namespace {

bool Texture(int kind, int u, int v) {
  switch (kind) {
    case 1: {  // bricks: courses 5 high, joints every 8, staggered
      // Rounds down for negative v: -1 gives course -1, where v / 5 would give 0.
      const int course = v >= 0 ? v / 5 : (v - 4) / 5;
      if (((v % 5) + 5) % 5 == 0) return true;
      // Adding 8 keeps the remainder positive, as Diamond passes negative u left of its centre: -1
      // becomes 7.
      return (((u + (course & 1) * 4) % 8) + 8) % 8 == 0;
    }
    case 2: return (((u % 4) + 4) % 4 == 1) && (((v % 4) + 4) % 4 == 1) && ((((u / 4) + (v / 4)) & 1) == 0);
    case 3: return (((v % 3) + 3) % 3) == 0;
    case 4: return ((u + v) & 1) == 0;
    case 5: return (((v % 4) + 4) % 4) == 0 || (((u % 12) + 12) % 12) == 0;
    case 6: return true;
    default: return false;
  }
}

}  // namespace

void Diamond(Picture& p, int cx, int ty, int w, int pattern, bool edge, bool mask) {
  const int hh = w / 2;
  for (int r = 0; r < hh; ++r) {
    const int half = DiamondHalf(w, r);
    for (int x = cx - half; x < cx + half; ++x) {
      const bool rim = edge && (x < cx - half + 2 || x >= cx + half - 2);
      if (rim || Texture(pattern, x - cx, r)) p.Set(x, ty + r, INK);
      else if (mask) p.Set(x, ty + r, MASK);
    }
  }
}

void Box(Picture& p, int cx, int ty, int w, int h, const BoxLook& look) {
  const int hh = w / 2, x0 = cx - w / 2;
  // Sides: column by column below the top face's lower edges.
  for (int x = x0; x < cx + w / 2; ++x) {
    const bool left = x < cx;
    const int k = left ? (x - x0) / 2 : (cx + w / 2 - 1 - x) / 2;
    const int y0 = ty + hh / 2 + k;  // row of the top face's lower edge in this column
    for (int y = y0; y <= y0 + h; ++y) {
      // Counted from the outer corner inwards on both sides, so equal textures mirror at the front
      // edge.
      const int u = left ? x - x0 : cx + w / 2 - 1 - x;
      const int v = y - y0;
      const bool rim =
          look.edges && (y == y0 + h || x == x0 || x == cx + w / 2 - 1 || x == cx - 1 || x == cx);
      if (rim || (v > 0 && Texture(left ? look.left : look.right, u, v))) p.Set(x, y, INK);
      else if (look.mask) p.Set(x, y, MASK);
    }
  }
  Diamond(p, cx, ty, w, look.top, look.edges, look.mask);
}

void Shadow(Picture& p, int x, int y, int w, int h, int density) {
  const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const double u = (i + 0.5 - cx) / rx, v = (j + 0.5 - cy) / ry;
      const double d = u * u + v * v;
      if (d > 1.0) continue;
      // Denser towards the middle.
      const int level = int((1.0 - d) * density);
      if (Bayer4(i, j) < level) p.Set(i, j, INK);
    }
}

}  // namespace artgen
