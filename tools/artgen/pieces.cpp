#include "pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "iso.h"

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

void DrawPlate(Picture& block, bool rim, int height) {
  const int w = block.Width(), h = std::clamp(height, 0, block.Height());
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

namespace artgen {

namespace {

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
  return u * u + v * v <= 1.0;
}

}  // namespace

void DrawSpeakerHead(Picture& block) {
  Picture p(64, 48);
  // Cranium and cheekbones.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool cranium = InEllipse(x, y, 32, 24, 24, 20) && y < 40;
      const bool cheeks = y >= 30 && y < 41 && x >= 14 && x < 50;
      if (cranium || cheeks) p.Set(x, y, INK);
    }
  // The sockets under the eyes, the nose, the upper teeth.
  p.Ellipse(14, 19, 19, 18, MASK);
  p.Ellipse(35, 19, 19, 18, MASK);
  p.FillRect(29, 34, 6, 4, MASK);
  p.FillRect(30, 33, 4, 1, MASK);
  for (int x = 17; x < 48; x += 4) p.FillRect(x, 38, 1, 3, MASK);
  p.FillRect(14, 41, 36, 2, CLEAR);
  // The hat: a wide brim and a crown with marigolds.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool brim = y >= 10 && y < 14 && InEllipse(x, y, 32, 12, 32, 3);
      const bool crown = y < 11 && InEllipse(x, y, 32, 10, 16, 11);
      if (brim || crown) p.Set(x, y, INK);
    }
  p.FillRect(16, 8, 32, 2, MASK);  // the band
  for (int x : {20, 28, 36, 44}) {
    p.FillRect(x - 1, 2, 3, 3, MASK);
    p.Set(x, 3, INK);
  }
  p.FillRect(0, 14, 64, 1, MASK);
  block.Draw(p, 0, 0);
}

void DrawSpeakerJaw(Picture& block) {
  Picture p(32, 32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      if (InEllipse(x, y, 16, 2, 16, 13) && y >= 0) p.Set(x, y, INK);
  for (int x = 1; x < 32; x += 4) p.FillRect(x, 0, 1, 4, MASK);
  p.FillRect(0, 4, 32, 1, MASK);
  block.Draw(p, 0, 0);
}

void DrawSpeakerEye(Picture& block) {
  Picture p(16, 16);
  p.Ellipse(3, 3, 10, 10, INK);
  p.Ellipse(5, 5, 6, 6, MASK);
  p.FillRect(7, 7, 2, 2, INK);
  block.Draw(p, 0, 0);
}

void DrawHealthFace(Picture& block, int mood) {
  Picture p(48, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool cranium = InEllipse(x, y, 24, 13, 16, 13);
      const bool jaw = y >= 18 && y < 30 && x >= 13 && x < 35;
      if (cranium || jaw) p.Set(x, y, INK);
    }
  // Sockets: wide when well, narrowing and then one of them broken.
  const int eyeH = mood < 2 ? 8 : mood < 4 ? 6 : 4;
  p.Ellipse(13, 9, 9, eyeH, MASK);
  p.Ellipse(26, 9, 9, eyeH, MASK);
  if (mood >= 2) {  // worried brows
    p.Line(13, 7, 20, 9, MASK);
    p.Line(34, 7, 27, 9, MASK);
  }
  p.FillRect(22, 17, 4, 3, MASK);  // the nose
  // The mouth: a grin that drops to a grimace.
  const int curve[5] = {3, 2, 0, -2, -3};
  for (int x = 14; x < 34; ++x) {
    const double t = (x - 24) / 10.0;
    const int y = 24 - int(curve[mood] * (1.0 - t * t));
    p.FillRect(x, y, 1, 2, MASK);
    if (x % 3 == 0) p.FillRect(x, y - 2, 1, 6, MASK);
  }
  if (mood >= 3) {  // a crack across the crown
    p.Line(30, 0, 27, 4, MASK);
    p.Line(27, 4, 31, 7, MASK);
    p.Line(31, 7, 29, 9, MASK);
  }
  if (mood >= 4) {  // a knocked-out tooth and a cross for an eye
    p.FillRect(26, 21, 4, 5, MASK);
    p.Line(14, 10, 20, 16, INK);
    p.Line(20, 10, 14, 16, INK);
  }
  block.Draw(p, 0, 0);
}

}  // namespace artgen

namespace artgen {

void DrawPit(Picture& block, int cx, int cy) {
  Diamond(block, cx, cy - 14, 56, 0, true, true);
  Diamond(block, cx, cy - 12, 52, 0, false, true);
  // Rings of the shaft, dotted and closer together further down.
  const int rings[] = {40, 30, 22, 16, 12};
  for (int k = 0; k < 5; ++k) {
    const int w = rings[k];
    const int hh = w / 2;
    for (int r = 0; r < hh; ++r) {
      const int half = DiamondHalf(w, r);
      const int y = cy - hh / 2 + r + k;
      if ((r + k) % 2 == 0) {
        block.Set(cx - half, y, INK);
        block.Set(cx + half - 1, y, INK);
      }
    }
  }
}

void DrawHatch(Picture& block, int cx, int cy, bool open) {
  if (open) {
    Diamond(block, cx, cy - 14, 56, 0, true, true);
    Diamond(block, cx, cy - 11, 44, 0, true, true);
    Diamond(block, cx, cy - 9, 36, 0, false, true);
    return;
  }
  Diamond(block, cx, cy - 14, 56, 0, true, true);
  // Planks across the door, a band and two bolts.
  for (int r = 2; r < 26; ++r) {
    const int half = DiamondHalf(56, r);
    for (int x = cx - half + 2; x < cx + half - 2; ++x) {
      const int u = (x - cx) + 2 * (r - 14);  // along one iso axis
      if (((u % 10) + 10) % 10 == 0) block.Set(x, cy - 14 + r, INK);
    }
  }
  block.Line(cx - 22, cy - 3, cx + 4, cy + 10, INK);
  block.Line(cx - 22, cy - 2, cx + 4, cy + 11, INK);
  block.FillRect(cx - 2, cy - 2, 4, 4, INK);
  block.FillRect(cx + 12, cy - 9, 4, 4, INK);
}

void DrawFlap(Picture& block, int x0, int y0, int x1, int y1, int lx, int ly) {
  // Fill the parallelogram hinge -> hinge + lift, then planks and rim.
  const int steps = std::max(std::abs(lx), std::abs(ly)) * 2 + 1;
  for (int s = 0; s <= steps; ++s) {
    const double t = double(s) / steps;
    const int ax = x0 + int(lx * t), ay = y0 + int(ly * t);
    const int bx = x1 + int(lx * t), by = y1 + int(ly * t);
    block.Line(ax, ay, bx, by, (s % 6 == 0 || s == steps) ? INK : MASK);
  }
  block.Line(x0, y0, x0 + lx, y0 + ly, INK);
  block.Line(x1, y1, x1 + lx, y1 + ly, INK);
  block.Line(x0, y0, x1, y1, INK);
}

}  // namespace artgen
