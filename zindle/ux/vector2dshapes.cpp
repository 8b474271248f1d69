/*
 * Writes the slot table to a stream, reads it back, and builds an entity from a single slot.
 * Writing and reading mirror each other record by record, so a change to one layout needs the same
 * change in the other. Unsaveable is the check to make before writing, since WriteShapes itself
 * refuses nothing.
 */
#include "zindle/ux/vector2dshapes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "platform/strings.h"
#include "zindle/zn1entity.h"

namespace zindle {

void Vector2dShapes::WriteShapes(mojo::Stream& stream, int last) const {
  // A last of -1 writes a count of 0 and no records.
  last = std::min(last, MAX_SHAPES - 1);
  stream.WriteInt(last + 1);
  for (int i = 0; i <= last; ++i) {
    if (const Vector2d* shape = Shape(i)) {
      shape->Save(stream);
    } else {
      // Holds the place of an empty slot. Without it, shapes in slots 0 and 2 would come back in
      // slots 0 and 1.
      stream.WriteUByte(0);
      stream.WriteInt(0);
    }
  }
}

std::string Vector2dShapes::Unsaveable(int last) const {
  if (last >= MAX_SHAPES)
    return std::to_string(last + 1) + " rows, past the " + std::to_string(MAX_SHAPES) + " a file holds";
  for (int i = 0; i <= last; ++i) {
    const Vector2d* shape = Shape(i);
    if (!shape) continue;
    const size_t held = shape->Points ? shape->Points->size() : 0;
    if (shape->Count <= 0 || static_cast<size_t>(shape->Count) != held)
      return "shape " + std::to_string(i) + " counts " + std::to_string(shape->Count) + " Floats and holds " +
             std::to_string(held);
  }
  return "";
}

int Vector2dShapes::ReadShapes(mojo::Stream& stream) {
  if (stream.Length() - stream.Position() < 4) return -1;
  stream.ReadInt();  // the slot count: the records say how many rows there are
  // Records are gathered here first, so a damaged one halfway through leaves the slots untouched.
  std::array<std::unique_ptr<Vector2d>, MAX_SHAPES> rows;
  int n = 0;
  while (!stream.Eof()) {
    // Tested only while bytes remain, so a file of exactly 100 records ends without the message.
    if (n == MAX_SHAPES) {
      mojo::Print("only the first " + std::to_string(MAX_SHAPES) + " shapes are read; " +
                  std::to_string(stream.Length() - stream.Position()) + " bytes left");
      break;
    }
    mojo::Print("vector " + std::to_string(n));
    auto shape = std::make_unique<Vector2d>();
    if (!shape->Load(stream)) return -1;
    if (shape->Count > 0) rows[static_cast<size_t>(n)] = std::move(shape);
    // Counts empty records too, which leaves a null in their row and keeps later shapes at their
    // index.
    ++n;
  }
  for (int i = 0; i < n; ++i) {
    Shapes[static_cast<size_t>(i)] = std::move(rows[static_cast<size_t>(i)]);
    Flags[static_cast<size_t>(i)] = false;
  }
  return n;
}

// The entity's constructor lives with the shapes it reads, so that the entity itself needs
// nothing but its own file.
Vector2dZn1Entity::Vector2dZn1Entity(const Vector2dShapes& shapes, int index) {
  const Vector2d* shape = shapes.Shape(index);
  if (!shape) {
    mojo::Print("Vector2dZn1Entity: no shape in slot " + std::to_string(index));
    SourcePoints = std::make_shared<const std::vector<float>>();
    return;
  }
  // Shares the shape's points instead of copying them. Either way SourcePoints is never null after
  // construction, while Points is the entity's own array of FloatCount zeros.
  SourcePoints = shape->Points ? shape->Points : std::make_shared<const std::vector<float>>();
  Filled = shape->Filled;
  Segments = shape->Segments;
  FloatCount = std::max(0, shape->Count);
  Points.assign(static_cast<size_t>(FloatCount), 0.0f);
}

}  // namespace zindle
