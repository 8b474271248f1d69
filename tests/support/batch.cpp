/*
 * Turns a canvas's recorded draw ops and vertices back into shapes a test can compare. The batch
 * readers walk the ops in order and find primitive k of an op at firstVertex + k * primSize; Fills
 * builds on Quads. Vertices past the end of the array are not read, whereas Primitives trusts the
 * ops' counts.
 */
#include "support/batch.h"

#include <cmath>

namespace marrow_test {

std::vector<Quad> Quads(const mojo::Canvas& canvas) {
  std::vector<Quad> quads;
  const auto& v = canvas.Vertices();
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    if (op.primSize != 4) continue;
    for (int k = 0; k < op.count; ++k) {
      const size_t first = size_t(op.firstVertex) + size_t(k) * 4;
      if (first + 3 >= v.size()) break;
      Quad q;
      q.textured = op.material != nullptr;
      for (size_t c = 0; c < 4; ++c) {
        q.x[c] = v[first + c].x;
        q.y[c] = v[first + c].y;
        q.s[c] = v[first + c].s;
        q.t[c] = v[first + c].t;
        q.color[c] = v[first + c].color;
      }
      quads.push_back(q);
    }
  }
  return quads;
}

int Primitives(const mojo::Canvas& canvas, int primSize) {
  int n = 0;
  for (const mojo::DrawOp& op : canvas.DrawOps()) n += op.primSize == primSize ? op.count : 0;
  return n;
}

std::vector<mojo::Vertex2f> Corners(const mojo::Canvas& canvas, int primSize, int corner) {
  std::vector<mojo::Vertex2f> out;
  const auto& v = canvas.Vertices();
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    if (op.primSize != primSize) continue;
    for (int k = 0; k < op.count; ++k) {
      const size_t at = size_t(op.firstVertex) + size_t(k) * size_t(primSize) + size_t(corner);
      if (at < v.size()) out.push_back(v[at]);
    }
  }
  return out;
}

// Sizes keep their sign: a first corner at x = 10 and a third at x = 4 give w = -6.
std::vector<QuadRect> Fills(const mojo::Canvas& canvas, bool textured) {
  std::vector<QuadRect> out;
  for (const Quad& q : Quads(canvas))
    if (q.textured == textured) out.push_back({q.x[0], q.y[0], q.x[2] - q.x[0], q.y[2] - q.y[0], q.color[0]});
  return out;
}

std::vector<Disc> Discs(const mojo::Canvas& canvas) {
  std::vector<Disc> out;
  const auto& v = canvas.Vertices();
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    if (op.primSize != 3) continue;
    int run = 0;
    // Goes one step past the last triangle so that a run reaching the op's end is recorded too.
    for (int k = 0; k <= op.count; ++k) {
      const size_t at = size_t(op.firstVertex) + size_t(k) * 3;
      // Compares with the run's first triangle: at = 15 and run = 5 look back to vertex 0.
      const bool same = k < op.count && at + 2 < v.size() && run > 0 &&
                        v[at].x == v[at - 3 * size_t(run)].x && v[at].y == v[at - 3 * size_t(run)].y &&
                        v[at].color == v[at - 3 * size_t(run)].color;
      if (same) {
        ++run;
        continue;
      }
      if (run >= 12) {
        const mojo::Vertex2f& c = v[at - 3 * size_t(run)];
        const mojo::Vertex2f& rim = v[at - 3 * size_t(run) + 1];
        out.push_back({c.x, c.y, std::hypot(rim.x - c.x, rim.y - c.y), c.color});
      }
      // The triangle that ended a run starts the next, unless the op or the vertices are used up.
      run = k < op.count && at + 2 < v.size() ? 1 : 0;
    }
  }
  return out;
}

uint32_t PackedColor(const mojo::Color& c, float alpha) {
  // A throwaway canvas packs the colour, so expected values follow the canvas's own packing.
  mojo::Canvas canvas(1, 1);
  canvas.Color(c);
  canvas.Alpha(alpha);
  return canvas.PackedColor();
}

}  // namespace marrow_test
