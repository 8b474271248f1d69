// The shapes behind the shape list (vector2dlist.h): up to 100 slots, one user flag each,
// and the rows of the shape file:
//
//   slots   int32          rows at saving; ignored on reading
//   shapes  one shape record per row, in row order, to the end of the file
//
// An empty slot is written as an empty record (not filled, count 0) and a count-0 record
// reads back as an empty slot, so rows keep their places through a save and a load: the
// vector-shape entity takes its shape by slot. The list widget adds the rows, selection and
// drawing.
// In the toolkit's library `zindle` (layers.txt), not the widgets' `zindle_ux`.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "zindle/ux/vector2d.h"

namespace mojo {
class Stream;
}  // namespace mojo

namespace zindle {

class Vector2dShapes {
 public:
  static constexpr int MAX_SHAPES = 100;

  // The shape in a slot, or null for an empty slot or an index outside 0..99.
  Vector2d* Shape(int index) const {
    if (index < 0 || index >= MAX_SHAPES) return nullptr;
    return Shapes[static_cast<size_t>(index)].get();
  }

  // Writes slots 0..last (at most 99) after their count.
  void WriteShapes(mojo::Stream& stream, int last) const;
  // Why slots 0..last would not read back as they are ("" when they would): more rows than
  // the file's 100, or a shape whose count is not the Floats it holds (a record carries the
  // Floats there are) or is 0 (a record of no Floats reads back as an empty slot).
  std::string Unsaveable(int last) const;
  // Reads the records to the end of the stream into slots 0.. (at most 100; the rest is
  // reported, not read), and returns how many were read; those slots lose their flags. A
  // damaged file gives -1 and nothing changes.
  int ReadShapes(mojo::Stream& stream);

  std::array<std::unique_ptr<Vector2d>, MAX_SHAPES> Shapes;
  std::array<bool, MAX_SHAPES> Flags{};
};

}  // namespace zindle
