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
};

// Every quad of the batch, in drawing order.
std::vector<Quad> Quads(const mojo::Canvas& canvas);
// How many primitives of `primSize` vertices (1 point, 2 line, 3 triangle, 4 quad) it holds.
int Primitives(const mojo::Canvas& canvas, int primSize);
// Vertex `corner` of every primitive of `primSize` vertices, in drawing order.
std::vector<mojo::Vertex2f> Corners(const mojo::Canvas& canvas, int primSize, int corner);

}  // namespace marrow_test
