// Two small companions of the shape editor: UXVector2dView previews one shape centred in the
// control (one unit = half its height), UXVector2dGrid is a backdrop of roughly 60-pixel cells.
#pragma once
#include <memory>
#include <span>

#include "zindle/core/control.h"
#include "zindle/ux/vector2d.h"

namespace zindle {

class UXVector2dView : public UXControl {
 public:
  UXVector2dView();
  // Shows a copy of the shape.
  explicit UXVector2dView(const Vector2d& shape);

  // A copy of the first `count` values; nothing for fewer than two.
  void Transfer(std::span<const float> points, int count, bool filled);
  void Clear() { Shape.reset(); }

  void OnRender(mojo::Canvas& canvas) override;

  std::unique_ptr<Vector2d> Shape;
};

class UXVector2dGrid : public UXControl {
 public:
  static constexpr int CELL = 60;

  UXVector2dGrid();

  // Below one cell on an axis, that axis gets no lines.
  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
