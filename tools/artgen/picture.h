// A picture being drawn by the asset tool: 8-bit RGBA pixels packed r | g << 8 | b << 16 |
// a << 24, rows top first, with the few drawing operations the sheets are built from.
// Reads outside give CLEAR and writes outside are dropped, so art may hang over an edge.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mojo {
class Pixmap;
}

namespace artgen {

constexpr uint32_t CLEAR = 0x00000000u;
constexpr uint32_t INK = 0xFFFFFFFFu;   // white: the game tints it
constexpr uint32_t MASK = 0xFF000000u;  // opaque black: see-through on the sprite layer

constexpr uint32_t RGBA(int r, int g, int b, int a = 255) {
  return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a & 255) << 24;
}

// How a picture is laid onto another.
struct Placing {
  bool mirror = false;   // left to right
  bool flip = false;     // top to bottom
  int turns = 0;         // quarter turns clockwise, after mirror and flip
  int scale = 1;         // each source pixel becomes scale x scale
  bool over = true;      // CLEAR source pixels leave the target alone
  uint32_t recolor = 0;  // when set, every non-clear source pixel is drawn in this colour
};

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, uint32_t fill = CLEAR);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint32_t At(int x, int y) const { return Contains(x, y) ? px_[size_t(y) * width_ + x] : CLEAR; }
  void Set(int x, int y, uint32_t c) {
    if (Contains(x, y)) px_[size_t(y) * width_ + x] = c;
  }
  bool Inked(int x, int y) const { return (At(x, y) >> 24) != 0; }

  void Fill(uint32_t c);
  void FillRect(int x, int y, int w, int h, uint32_t c);
  void Frame(int x, int y, int w, int h, uint32_t c);
  void Line(int x0, int y0, int x1, int y1, uint32_t c);
  // A filled ellipse inside the box; pattern(x, y) decides which of its pixels are set.
  void Ellipse(int x, int y, int w, int h, uint32_t c, int pattern = 0);
  void Draw(const Picture& src, int x, int y, const Placing& how = {});
  Picture Crop(int x, int y, int w, int h) const;
  Picture Transformed(const Placing& how) const;

  // Black outline: every clear pixel beside (4-neighbour) an inked one becomes MASK.
  void Outline(uint32_t c = MASK);
  // Pixels of one colour become another.
  void Replace(uint32_t from, uint32_t to);

  std::shared_ptr<mojo::Pixmap> ToPixmap() const;
  bool Save(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> px_;
};

// Ordered-dither threshold of the 4x4 Bayer matrix, 0..15.
int Bayer4(int x, int y);
// Fill patterns by number: 0 solid, 1 checker, 2 sparse dots, 3 rows, 4 diagonal hatch,
// 5 dense (three in four), 6 very sparse.
bool PatternAt(int pattern, int x, int y);

}  // namespace artgen
