/*
 * Keeps a shape as a flat array of x, y floats and serves two independent paths from it. Drawing
 * scales the stored points straight onto the canvas, while SetScale turns them into evenly spaced
 * samples that Smooth then relaxes, so Smooth needs an earlier SetScale to have anything to work
 * on. Both paths take their edge count from DrawnSegments, which keeps the point reads inside the
 * array. Save and Load move only the flag, the count and the points.
 */
#include "zindle/ux/vector2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace zindle {

namespace {

struct BoxFit {
  int x, y;
  float scale;
};

// The box (10, 20)-(110, 80) has half sides 50 and 30, which gives centre (60, 50) and scale 30.
BoxFit FitBox(int x0, int y0, int x1, int y1) {
  const float hw = static_cast<float>(x1 - x0) * 0.5f;
  const float hh = static_cast<float>(y1 - y0) * 0.5f;
  return {mojo::Trunc(x0 + hw), mojo::Trunc(y0 + hh), std::min(hw, hh)};
}

}  // namespace

Vector2d::Vector2d(std::span<const float> points, int count, bool filled) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  const size_t n = std::min(points.size(), static_cast<size_t>(std::max(count, 0)));
  Points =
      std::make_shared<std::vector<float>>(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
  Count = count;
  Segments = SegmentsWhenBuilt(count);
  Filled = filled;
}

// The copy gets an array of its own, an empty one when the source has none, and Scale returns to
// its default.
Vector2d::Vector2d(const Vector2d& other)
    : Points(std::make_shared<std::vector<float>>(other.Points ? *other.Points : std::vector<float>{})),
      Count(other.Count),
      Segments(other.Segments),
      Filled(other.Filled) {}

// An odd trailing float is dropped: 7 floats make 3 points.
int Vector2d::PointCount() const {
  if (!Points || Count <= 0) return 0;
  return static_cast<int>(std::min(Points->size(), static_cast<size_t>(Count)) / 2);
}

// Gives -1 for a shape without points, so callers must treat anything below 1 as nothing to draw.
int Vector2d::DrawnSegments() const { return std::min(Segments, PointCount() - 1); }

void Vector2d::SetScale(float s) {
  // Lengths holds 49 segments; a longer shape is measured and resampled over its first 49.
  const int segments = std::min(DrawnSegments(), LENGTHS - 1);
  if (segments < 1) return;
  TotalLength = 0;
  for (int k = 0; k < segments; ++k) {
    const int dx = mojo::Trunc(X(k + 1) * s - X(k) * s);
    const int dy = mojo::Trunc(Y(k + 1) * s - Y(k) * s);
    // Whole-unit differences; the sum in double so that no difference can overflow it.
    const float length = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
    Lengths[static_cast<size_t>(k) + 1] = length;
    TotalLength += length;
  }
  if (TotalLength == 0) return;
  // Samples per unit of length: segments of 30 and 10 give f = 25, hence 750 and 250 samples.
  const float f = 1000.0f / TotalLength;
  int at = 0;
  float startX = 0, startY = 0;
  for (int k = 0; k < segments && at < SAMPLES; ++k) {
    const int n = std::min(mojo::Trunc(Lengths[static_cast<size_t>(k) + 1] * f), SAMPLES - at);
    // A segment too short for one sample is skipped, which also keeps the divisions below from
    // dividing by zero.
    if (n <= 0) continue;
    const float stepX = (X(k + 1) * s - X(k) * s) / static_cast<float>(n);
    const float stepY = (Y(k + 1) * s - Y(k) * s) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      SampleX[static_cast<size_t>(at + i)] = startX + static_cast<float>(i) * stepX;
      SampleY[static_cast<size_t>(at + i)] = startY + static_cast<float>(i) * stepY;
    }
    startX = static_cast<float>(SampleX[static_cast<size_t>(at + n - 1)]);
    startY = static_cast<float>(SampleY[static_cast<size_t>(at + n - 1)]);
    at += n;
  }
}

void Vector2d::Smooth(int passes) {
  for (int p = 0; p < passes; ++p) {
    for (auto* samples : {&SampleX, &SampleY}) {
      auto& v = *samples;
      // Each step already uses the neighbour just changed, so the second sweep runs backwards to
      // balance the pull. With four values, 0, 8, 0, 4 becomes 0, 0, 2, 4 and then 0, 1, 2, 4.
      for (size_t e = 1; e <= SAMPLES - 2; ++e) v[e] = (v[e - 1] + v[e + 1]) * 0.5;
      for (size_t e = SAMPLES - 2; e >= 1; --e) v[e] = (v[e + 1] + v[e - 1]) * 0.5;
    }
  }
}

void Vector2d::Draw(mojo::Canvas& canvas, int x, int y, float scale) const {
  const int segments = DrawnSegments();
  for (int k = 0; k < segments; ++k)
    canvas.DrawLine(x + X(k) * scale, y + Y(k) * scale, x + X(k + 1) * scale, y + Y(k + 1) * scale);
}

void Vector2d::Draw(mojo::Canvas& canvas, int x0, int y0, int x1, int y1) const {
  const BoxFit b = FitBox(x0, y0, x1, y1);
  Draw(canvas, b.x, b.y, b.scale);
}

void Vector2d::DrawFilled(mojo::Canvas& canvas, int x, int y, float scale) const {
  // One corner per segment leaves out the last point, which in a closed outline repeats the first.
  const int corners = DrawnSegments();
  if (corners <= 2) return;
  std::vector<float> xy(static_cast<size_t>(corners) * 2);
  for (int i = 0; i < corners; ++i) {
    xy[static_cast<size_t>(i) * 2] = x + X(i) * scale;
    xy[static_cast<size_t>(i) * 2 + 1] = y + Y(i) * scale;
  }
  canvas.DrawPoly(xy);
}

void Vector2d::DrawFilled(mojo::Canvas& canvas, int x0, int y0, int x1, int y1) const {
  const BoxFit b = FitBox(x0, y0, x1, y1);
  DrawFilled(canvas, b.x, b.y, b.scale);
}

void Vector2d::Save(mojo::Stream& stream) const {
  // The record carries what the array holds, so a damaged count cannot claim more.
  const int n =
      Points ? static_cast<int>(std::min(Points->size(), static_cast<size_t>(std::max(Count, 0)))) : 0;
  stream.WriteUByte(Filled ? 1 : 0);
  stream.WriteInt(n);
  for (int i = 0; i < n; ++i) stream.WriteFloat((*Points)[static_cast<size_t>(i)]);
}

bool Vector2d::Load(mojo::Stream& stream) {
  const int64_t left = stream.Length() - stream.Position();
  if (left < 5) {
    mojo::Print("shape record cut short");
    return false;
  }
  const bool filled = stream.ReadUByte() == 1;
  const int32_t count = stream.ReadInt();
  // The flag and count take 5 bytes, so 25 bytes left allow 5 floats and a count of 6 is refused.
  // Checking before the allocation keeps a damaged count from reserving memory. The stream stays
  // past those 5 bytes after a refusal.
  if (count < 0 || count > (left - 5) / 4) {
    mojo::Print("shape record of " + std::to_string(count) + " Floats refused");
    return false;
  }
  // Fills a new array instead of the old one, which other holders may still share.
  auto points = std::make_shared<std::vector<float>>(static_cast<size_t>(count));
  for (auto& v : *points) v = stream.ReadFloat();
  Points = std::move(points);
  Filled = filled;
  Count = count;
  Segments = SegmentsWhenLoaded(count);
  return true;
}

}  // namespace zindle
