// Readers of the canvas's recorded batch, for checking drawing without GL: the quads drawn,
// and the primitives of one size with one of their corners.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace marrow_test {

// One quad's corners in recorded order (for images: top-left, top-right, bottom-right,
// bottom-left of the source).
struct Quad {
  float x[4], y[4], s[4], t[4];
  uint32_t color[4];
  bool textured = false;  // an image or glyph; false for a plain fill
};

// A quad as a rectangle: its first corner, the size to its third, the first corner's colour.
struct QuadRect {
  float x = 0, y = 0, w = 0, h = 0;
  uint32_t color = 0;
};

// Every quad of the batch, in drawing order.
std::vector<Quad> Quads(const mojo::Canvas& canvas);
// How many primitives of `primSize` vertices (1 point, 2 line, 3 triangle, 4 quad) it holds.
int Primitives(const mojo::Canvas& canvas, int primSize);
// Vertex `corner` of every primitive of `primSize` vertices, in drawing order.
std::vector<mojo::Vertex2f> Corners(const mojo::Canvas& canvas, int primSize, int corner);
// The plain fills as rectangles, in drawing order; with `textured` the images and glyphs.
std::vector<QuadRect> Fills(const mojo::Canvas& canvas, bool textured = false);
// A filled circle or ellipse of the batch: its centre, its radius (to the first rim
// vertex) and colour.
struct Disc {
  float x = 0, y = 0, r = 0;
  uint32_t color = 0;
};
// The discs in drawing order: runs of at least 12 triangles that share their first vertex
// (the centre) and colour, as Canvas::DrawCircle and DrawEllipse record them.
std::vector<Disc> Discs(const mojo::Canvas& canvas);
// The packed colour a colour drawn at an alpha gives.
uint32_t PackedColor(const mojo::Color& c, float alpha = 1.0f);

}  // namespace marrow_test
