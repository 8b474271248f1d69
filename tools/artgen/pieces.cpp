#include "pieces.h"

#include <cmath>

namespace artgen {

namespace {

void Bone(Picture& p, int x0, int x1, int y) {
  p.FillRect(x0 + 2, y - 1, x1 - x0 - 3, 2, INK);
  for (int x : {x0, x1 - 2}) {
    p.FillRect(x, y - 3, 2, 3, INK);
    p.FillRect(x, y + 1, 2, 3, INK);
    p.FillRect(x + (x == x0 ? 1 : -1) + (x == x0 ? 0 : 1), y - 2, 2, 5, INK);
  }
}

}  // namespace

void DrawPanel(Picture& block) {
  Picture p(128, 64);
  // Body: black, with a double rim of ink.
  p.FillRect(0, 2, 127, 62, MASK);
  p.FillRect(0, 2, 127, 2, INK);
  p.FillRect(0, 6, 127, 1, INK);
  p.FillRect(0, 2, 2, 62, INK);
  p.FillRect(4, 6, 1, 58, INK);
  // Knuckles of bone along the top rim.
  for (int x = 8; x < 96; x += 16) {
    p.FillRect(x, 0, 4, 2, INK);
    p.FillRect(x, 4, 4, 2, CLEAR);
    p.FillRect(x + 1, 4, 2, 2, INK);
  }
  // The display window (health face, or the clock in the mirrored panel).
  p.FillRect(12, 10, 48, 36, INK);
  p.FillRect(14, 12, 44, 32, MASK);
  for (int x = 16; x < 56; x += 4) p.Set(x, 12, INK);
  // Rivets at its corners and a plate of dots beneath it.
  for (int x : {9, 61})
    for (int y : {10, 44}) p.FillRect(x, y, 2, 2, INK);
  for (int x = 14; x < 58; x += 4) p.FillRect(x, 50, 2, 2, INK), p.FillRect(x + 2, 54, 2, 2, INK);
  // A spine between the window and the skull.
  for (int x = 64; x < 96; x += 6) {
    p.FillRect(x, 24, 4, 8, INK);
    p.FillRect(x + 1, 22, 2, 2, INK);
    p.FillRect(x + 1, 32, 2, 2, INK);
    p.FillRect(x + 4, 27, 2, 2, INK);
  }
  Bone(p, 64, 96, 44);
  Bone(p, 66, 94, 54);
  // Half of the big skull: cranium to the right edge, eye socket where the game draws
  // the lids (cell 112..127, 35..50), the nose on the middle line, the mouth slot where
  // the HUD key lies.
  for (int y = 4; y < 64; ++y)
    for (int x = 96; x < 128; ++x) {
      const double dx = (x + 0.5 - 128) / 31.0, dy = (y + 0.5 - 30) / 26.0;
      const bool cranium = dx * dx + dy * dy <= 1.0 && y < 50;
      const bool jaw = y >= 50 && x >= 104;
      if (cranium || jaw) p.Set(x, y, INK);
    }
  p.Ellipse(111, 35, 16, 15, MASK);
  p.FillRect(124, 49, 4, 5, MASK);
  p.FillRect(122, 51, 2, 2, MASK);
  p.FillRect(110, 55, 18, 9, MASK);
  for (int x = 110; x < 128; x += 4) p.FillRect(x + 1, 55, 2, 3, INK);
  p.FillRect(96, 62, 32, 2, INK);
  // The last column stays clear: the game repeats it over the panel's 17th cell.
  p.FillRect(127, 0, 1, 64, CLEAR);
  Placing twice;
  twice.scale = 2;
  block.Draw(p, 0, 0, twice);
}

void DrawBubble(Picture& block) {
  Picture p(112, 64);
  // A round-cornered balloon with a tail to the speaker at the left.
  auto balloon = [&](int inset, uint32_t c) {
    const int x0 = 16 + inset, y0 = 20 + inset, x1 = 110 - inset, y1 = 56 - inset, r = 8 - inset;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int cx = x < x0 + r ? x0 + r : x > x1 - r ? x1 - r : x;
        const int cy = y < y0 + r ? y0 + r : y > y1 - r ? y1 - r : y;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) p.Set(x, y, c);
      }
  };
  balloon(0, INK);
  balloon(2, MASK);
  balloon(3, INK);
  for (int k = 0; k < 12; ++k) {
    p.FillRect(4 + k, 52 - k / 2, 12 - k, 2, INK);
  }
  p.Line(3, 53, 18, 45, INK);
  block.Draw(p, 0, 0);
}

void DrawPlate(Picture& block, bool rim) {
  const int w = block.Width(), h = block.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Notched corners: a plaque, not a box.
      const int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
      if (cx + cy < 6) continue;
      const bool edge = cx + cy < 8 || cx < 2 || cy < 2;
      const bool inner = (cx + cy >= 10 && cx + cy < 11) || ((cx == 4 || cy == 4) && cx >= 4 && cy >= 4);
      if (!rim || edge || inner) block.Set(x, y, INK);
    }
}

}  // namespace artgen
