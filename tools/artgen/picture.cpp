/*
 * Implements drawing, transforming and saving for a picture of 32-bit pixels with alpha in the top
 * byte. Shapes are written through Set, and Draw copies one picture onto another, going through
 * Transformed first when the placing turns, mirrors or scales it. Save converts to a Pixmap and
 * lets that write the file.
 */
#include "picture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/pixmap.h"

namespace artgen {

// Negative sizes become 0 and give an empty picture. The width is widened before the product so
// that it can't overflow int.
Picture::Picture(int width, int height, uint32_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), px_(size_t(width_) * height_, fill) {}

void Picture::Fill(uint32_t c) { std::fill(px_.begin(), px_.end(), c); }

void Picture::FillRect(int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Picture::Frame(int x, int y, int w, int h, uint32_t c) {
  for (int i = x; i < x + w; ++i) Set(i, y, c), Set(i, y + h - 1, c);
  for (int j = y; j < y + h; ++j) Set(x, j, c), Set(x + w - 1, j, c);
}

void Picture::Line(int x0, int y0, int x1, int y1, uint32_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Fixed before the two tests so that both see the same error; when both pass, the step is
    // diagonal. From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Picture::Ellipse(int x, int y, int w, int h, uint32_t c, int pattern) {
  const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const double u = (i + 0.5 - cx) / rx, v = (j + 0.5 - cy) / ry;
      // The pattern follows the picture's coordinates, not the ellipse's, so neighbouring ellipses
      // share one raster.
      if (u * u + v * v <= 1.0 && PatternAt(pattern, i, j)) Set(i, j, c);
    }
}

// The order is fixed: mirror and flip, then turns, then scale. Mirroring after a quarter turn
// would give a different picture.
Picture Picture::Transformed(const Placing& how) const {
  Picture out = *this;
  if (how.mirror || how.flip) {
    Picture t(width_, height_);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        t.Set(how.mirror ? width_ - 1 - x : x, how.flip ? height_ - 1 - y : y, At(x, y));
    out = std::move(t);
  }
  // Brings the turns into 0 to 3, so -1 becomes three turns. Each pass is a quarter clockwise: the
  // top left pixel goes to the top right.
  for (int k = 0; k < ((how.turns % 4) + 4) % 4; ++k) {
    Picture t(out.height_, out.width_);
    for (int y = 0; y < out.height_; ++y)
      for (int x = 0; x < out.width_; ++x) t.Set(out.height_ - 1 - y, x, out.At(x, y));
    out = std::move(t);
  }
  if (how.scale > 1) {
    Picture t(out.width_ * how.scale, out.height_ * how.scale);
    for (int y = 0; y < t.height_; ++y)
      for (int x = 0; x < t.width_; ++x) t.Set(x, y, out.At(x / how.scale, y / how.scale));
    out = std::move(t);
  }
  return out;
}

void Picture::Draw(const Picture& src, int x, int y, const Placing& how) {
  // A copy in either case, so a picture can be drawn onto itself without reading pixels already
  // overwritten.
  const Picture p = how.mirror || how.flip || how.turns || how.scale > 1 ? src.Transformed(how) : src;
  for (int j = 0; j < p.height_; ++j)
    for (int i = 0; i < p.width_; ++i) {
      uint32_t c = p.At(i, j);
      if (how.over && (c >> 24) == 0) continue;
      // A recolor of 0 keeps the source's colours. Clear pixels stay clear, and without over they
      // are written too and erase what was there.
      if (how.recolor && (c >> 24) != 0) c = how.recolor;
      Set(x + i, y + j, c);
    }
}

Picture Picture::Crop(int x, int y, int w, int h) const {
  Picture out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, At(x + i, y + j));
  return out;
}

void Picture::Outline(uint32_t c) {
  // Neighbours are tested on a copy; otherwise an outline colour that counts as ink would spread
  // further with each pixel. Diagonal neighbours do not count.
  Picture src = *this;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (src.Inked(x, y)) continue;
      if (src.Inked(x - 1, y) || src.Inked(x + 1, y) || src.Inked(x, y - 1) || src.Inked(x, y + 1))
        Set(x, y, c);
    }
}

void Picture::Replace(uint32_t from, uint32_t to) {
  for (auto& p : px_)
    if (p == from) p = to;
}

std::shared_ptr<mojo::Pixmap> Picture::ToPixmap() const {
  auto pm = std::make_shared<mojo::Pixmap>(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint32_t c = At(x, y);
      pm->SetPixel(x, y, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24));
    }
  return pm;
}

bool Picture::Save(const std::string& path) const { return ToPixmap()->Save(path); }

int Bayer4(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The values 0 to 15 each occur once, so testing for less than n picks n pixels in every 4 x 4
  // block. The added 4 keeps negative coordinates in range.
  return m[((y % 4) + 4) % 4][((x % 4) + 4) % 4];
}

bool PatternAt(int pattern, int x, int y) {
  switch (pattern) {
    case 1: return ((x + y) & 1) == 0;
    // Picks (0, 0) and (2, 2) but not (2, 0) in each 4 x 4 block: staggered dots, one pixel in
    // eight.
    case 2: return (x % 2 == 0) && (y % 2 == 0) && ((x + y) % 4 == 0);
    case 3: return (y & 1) == 0;
    case 4: return ((x + y) % 4) == 0;
    case 5: return !((x & 1) && (y & 1));
    case 6: return (x % 4 == 0) && (y % 4 == 0) && ((x / 4 + y / 4) % 2 == 0);
    // Pattern 0 and unknown numbers fill solidly.
    default: return true;
  }
}

}  // namespace artgen
