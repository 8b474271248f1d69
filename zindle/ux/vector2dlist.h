// The vector-shape editor's shape list: 100 slots, each empty or holding one shape.
#pragma once
#include <array>
#include <memory>

#include "zindle/ux/vector2d.h"

namespace zindle {

class UXVector2dList {
 public:
  static constexpr int ShapeCount = 100;

  // The shape in a slot, or null for an empty slot or an index outside 0..99.
  Vector2d* Shape(int index) const {
    if (index < 0 || index >= ShapeCount) return nullptr;
    return Shapes[static_cast<size_t>(index)].get();
  }

  std::array<std::unique_ptr<Vector2d>, ShapeCount> Shapes;
};

}  // namespace zindle
