/*
 * Draw calls go through Update, which may run Recalc, and then render from the transformed copy in
 * Points. The render and hit-test methods do not refresh that copy, so called directly they use
 * the pose of the latest Recalc. Position is added only while drawing or testing, so moving an
 * object needs no recomputation.
 */
#include "zindle/zn1entity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace zindle {

void Zn1Entity::RenderPoints(mojo::Canvas&, int, int) {}
void Zn1Entity::RenderLines(mojo::Canvas&, int, int) {}
void Zn1Entity::Recalc(float, float, float) {}

void Zn1Entity::Update(float angle, float scaleX, float scaleY) {
  // The stored scales start at 0, so a first draw at a nonzero scale recomputes.
  if (angle != Angle || scaleX != ScaleX || scaleY != ScaleY) {
    Angle = angle;
    ScaleX = scaleX;
    ScaleY = scaleY;
    Recalc(angle, scaleX, scaleY);
  }
}

void Zn1Entity::DrawPoints(mojo::Canvas& canvas, int x, int y, float angle, float scaleX, float scaleY) {
  Update(angle, scaleX, scaleY);
  RenderPoints(canvas, x, y);
}

void Zn1Entity::DrawLines(mojo::Canvas& canvas, int x, int y, float angle, float scaleX, float scaleY) {
  Update(angle, scaleX, scaleY);
  RenderLines(canvas, x, y);
  canvas.Alpha(1.0f);
  RenderPoints(canvas, x, y);
}

// A damaged shape may claim more Floats than its array holds, an odd count or more edges
// than points; only what is really there is read.
int Vector2dZn1Entity::PointCount() const {
  // The shorter array decides, and halving drops an odd float: 7 floats give 3 points.
  size_t floats = std::min(Points.size(), SourcePoints->size());
  return static_cast<int>(floats / 2);
}

int Vector2dZn1Entity::EdgeCount() const {
  // Three points allow at most 2 edges even if Segments is 5; with no points the result is
  // negative and the edge loops do not run.
  return std::min(Segments, static_cast<int>(Points.size() / 2) - 1);
}

void Vector2dZn1Entity::Recalc(float angle, float scaleX, float scaleY) {
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  // Set before the return for an empty shape, so an entity without points still gets its heading.
  Heading = mojo::Vec2f{s, -c};

  const std::vector<float>& src = *SourcePoints;
  const int n = PointCount();
  if (n == 0) return;
  // The box starts from the untransformed first point, so it always holds that point too.
  MinX = MaxX = src[0];
  MinY = MaxY = src[1];
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i) * 2;
    const float X = src[k] * scaleX;
    const float Y = src[k + 1] * scaleY;
    // Scaling comes before rotation: at a quarter turn with scale 2, (1, 0) becomes about (0, 2).
    const float xr = X * c - Y * s;
    const float yr = Y * c + X * s;
    Points[k] = xr;
    Points[k + 1] = yr;
    if (xr < MinX) MinX = xr;
    else if (xr > MaxX) MaxX = xr;
    if (yr < MinY) MinY = yr;
    else if (yr > MaxY) MaxY = yr;
  }
}

void Vector2dZn1Entity::RenderPoints(mojo::Canvas& canvas, int x, int y) {
  const int n = static_cast<int>(Points.size() / 2);
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i) * 2;
    canvas.DrawPoint(static_cast<float>(mojo::Trunc(Points[k] + x)),
                     static_cast<float>(mojo::Trunc(Points[k + 1] + y)));
  }
}

void Vector2dZn1Entity::RenderLines(mojo::Canvas& canvas, int x, int y) {
  const int edges = EdgeCount();
  for (int i = 0; i < edges; ++i) {
    const size_t k = static_cast<size_t>(i) * 2;
    canvas.DrawLine(Points[k] + x, Points[k + 1] + y, Points[k + 2] + x, Points[k + 3] + y);
  }
}

void Vector2dZn1Entity::RenderBounds(mojo::Canvas& canvas, int x, int y) {
  const float x0 = MinX + x, x1 = MaxX + x, y0 = MinY + y, y1 = MaxY + y;
  canvas.DrawLine(x0, y0, x1, y0);
  canvas.DrawLine(x1, y0, x1, y1);
  canvas.DrawLine(x1, y1, x0, y1);
  canvas.DrawLine(x0, y1, x0, y0);
}

bool Vector2dZn1Entity::CollidePointHitPoly(float ox, float oy, float px, float py) const {
  bool inside = false;
  const int edges = EdgeCount();
  for (int i = 0; i < edges; ++i) {
    const size_t k = static_cast<size_t>(i) * 2;
    const float xa = Points[k] + ox, ya = Points[k + 1] + oy;
    const float xb = Points[k + 2] + ox, yb = Points[k + 3] + oy;
    // The two height comparisons differ only if the edge's ends have different heights, so the
    // division never meets a zero. For edge (4, 0)-(4, 10) and point (1, 5) the crossing is at x =
    // 4, right of the point, and inside flips.
    if ((ya > py) != (yb > py) && (py - ya) * (xb - xa) / (yb - ya) + xa > px) inside = !inside;
  }
  return inside;
}

bool Vector2dZn1Entity::CollidePointHitBounds(float ox, float oy, float px, float py) const {
  return MinX + ox <= px && px <= MaxX + ox && MinY + oy <= py && py <= MaxY + oy;
}

}  // namespace zindle
