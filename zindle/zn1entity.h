// Game objects drawn as vector shapes. Zn1Entity fixes the protocol: the transform is
// recomputed only when angle or scale changed since the last draw. Vector2dZn1Entity keeps
// a rotated, scaled copy of one editor shape with its bounding box, draws it and hit-tests
// points against it. Library classes; nothing in the game creates them.
#pragma once
#include <memory>
#include <vector>

#include "platform/types.h"

namespace mojo {
class Canvas;
}

namespace zindle {

class Vector2dShapes;

class Zn1Entity {
 public:
  virtual ~Zn1Entity() = default;

  virtual void RenderPoints(mojo::Canvas& canvas, int x, int y);
  virtual void RenderLines(mojo::Canvas& canvas, int x, int y);
  virtual void Recalc(float angle, float scaleX, float scaleY);
  virtual void DrawPoints(mojo::Canvas& canvas, int x, int y, float angle, float scaleX, float scaleY);
  // Lines, then full alpha, then the points over them.
  virtual void DrawLines(mojo::Canvas& canvas, int x, int y, float angle, float scaleX, float scaleY);

  float ScaleX = 0, ScaleY = 0;
  float Angle = 0;  // radians
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

 protected:
  // Stores angle and scales and recomputes when any of them differs from the stored ones.
  void Update(float angle, float scaleX, float scaleY);
};

class Vector2dZn1Entity : public Zn1Entity {
 public:
  // Takes the shape in slot index of the list. An empty slot or a bad index gives an
  // entity with no points (and a printed line).
  Vector2dZn1Entity(const Vector2dShapes& shapes, int index);  // ux/vector2dshapes.cpp

  void Recalc(float angle, float scaleX, float scaleY) override;
  void RenderPoints(mojo::Canvas& canvas, int x, int y) override;
  // The edges of the polyline; it is not closed back to the first point.
  void RenderLines(mojo::Canvas& canvas, int x, int y) override;
  void RenderBounds(mojo::Canvas& canvas, int x, int y);

  // Even-odd test over the stored edges only, the shape placed at (ox, oy).
  bool CollidePointHitPoly(float ox, float oy, float px, float py) const;
  // Edges of the box count as inside.
  bool CollidePointHitBounds(float ox, float oy, float px, float py) const;

  mojo::Vec2f Heading{0, -1};  // (sin Angle, -cos Angle) after Recalc
  std::shared_ptr<const std::vector<float>> SourcePoints;
  bool Filled = false;
  int Segments = 0;
  int FloatCount = 0;
  std::vector<float> Points;  // transformed x, y pairs

 private:
  // Whole points held both by the source and by Points; edges usable among them.
  int PointCount() const;
  int EdgeCount() const;
};

}  // namespace zindle
