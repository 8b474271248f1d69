// One vector shape: an open polyline or a filled polygon given as x, y pairs in shape units
// (one unit is half the smaller side of the box it is drawn into; y points down). It draws
// itself, measures its segments, resamples the outline into 1000 samples by arc length,
// smooths them, and reads and writes itself as one record:
//
//   filled  byte     1 = filled (only 1 reads as filled)
//   count   int32    Floats that follow
//   points  count x float32
//
// The shape list and the vector-shape entity read Points, Count, Segments and Filled
// directly. Points is shared so that an entity keeps its points when the list replaces the
// shape; nobody writes into an array once a shape holds it.
// In the toolkit's library `zindle` (layers.txt), not the widgets' `zindle_ux`.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace mojo {
class Canvas;
class Stream;
}  // namespace mojo

namespace zindle {

class Vector2d {
 public:
  static constexpr int LENGTHS = 50;    // entry k + 1 holds segment k, so 49 are measured
  static constexpr int SAMPLES = 1000;  // the resampled outline

  // The edge count of a shape read from the shape file.
  static int SegmentsWhenLoaded(int count) { return static_cast<int>(count * 0.5 - 1); }
  // The edge count of a shape built from an array of Floats.
  static int SegmentsWhenBuilt(int count) { return static_cast<int>((count - 2) * 0.5); }

  // An empty shape (no points array); Load fills it.
  Vector2d() = default;
  // A copy of the first `count` values (as many as there are, at most).
  Vector2d(std::span<const float> points, int count, bool filled);
  // Points, counts and flag; lengths and samples start afresh.
  Vector2d(const Vector2d& other);
  Vector2d& operator=(const Vector2d&) = delete;

  // Measures the segments at scale s and resamples the outline (offsets from the first
  // point). Does nothing without a segment or when every segment measures 0.
  void SetScale(float s);
  // Two in-place sweeps per pass over both sample arrays; the end samples never move.
  void Smooth(int passes);

  void Draw(mojo::Canvas& canvas, int x, int y, float scale) const;
  void Draw(mojo::Canvas& canvas, int x, int y) const { Draw(canvas, x, y, Scale); }
  // Fitted to the box (x0, y0)-(x1, y1): centred, one unit = half the smaller side.
  void Draw(mojo::Canvas& canvas, int x0, int y0, int x1, int y1) const;
  // Every point but the last, as one polygon; nothing below four points.
  void DrawFilled(mojo::Canvas& canvas, int x, int y, float scale) const;
  void DrawFilled(mojo::Canvas& canvas, int x0, int y0, int x1, int y1) const;

  void Save(mojo::Stream& stream) const;
  // Reads one record. A record cut short, or a count below 0 or beyond the bytes the stream
  // still holds, is refused (printed, false) and the shape is left as it was. Lengths and
  // samples are not touched.
  bool Load(mojo::Stream& stream);

  std::shared_ptr<std::vector<float>> Points;
  std::array<float, LENGTHS> Lengths{};
  float TotalLength = 0;
  int Count = 0;     // Floats in use: twice the number of points
  int Segments = 0;  // points - 1
  bool Filled = false;
  std::array<double, SAMPLES> SampleX{};
  std::array<double, SAMPLES> SampleY{};
  float Scale = 100.0f;

 private:
  // Whole points really held (Count and the array may disagree in a damaged shape).
  int PointCount() const;
  // Segments limited to the points that are there.
  int DrawnSegments() const;
  float X(int point) const { return (*Points)[static_cast<size_t>(point) * 2]; }
  float Y(int point) const { return (*Points)[static_cast<size_t>(point) * 2 + 1]; }
};

}  // namespace zindle
