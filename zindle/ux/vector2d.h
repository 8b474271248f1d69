// One polyline shape of the vector-shape editor: x, y pairs, how many Floats are in use,
// the number of edges and whether it is drawn filled: the data that the shape list and the
// vector-shape entity share.
#pragma once
#include <memory>
#include <vector>

namespace zindle {

class Vector2d {
 public:
  // The edge count of a shape read from the shape file.
  static int SegmentsWhenLoaded(int floatCount) { return static_cast<int>(floatCount * 0.5 - 1); }
  // The edge count of a shape built from an array of Floats.
  static int SegmentsWhenBuilt(int floatCount) { return static_cast<int>((floatCount - 2) * 0.5); }

  // Shared with whoever draws the shape (entities read it, never write it).
  std::shared_ptr<std::vector<float>> Points = std::make_shared<std::vector<float>>();
  int FloatCount = 0;  // Floats in use: twice the number of points
  int Segments = 0;    // points - 1
  bool Filled = false;
};

}  // namespace zindle
