// Projection state of the faux-3-D frame viewers, which draw a stack of picture slices as a
// rotated, tilted pile. The viewers read AxisX and AxisY (the screen-space edges of one
// slice's footprint) and DepthStep (the vertical offset from one slice to the next).
#pragma once
#include "platform/types.h"

namespace zindle {

class Faux3dCore {
 public:
  // The derived fields start at 0 although Angle is 45: nothing is derived until a setter runs.
  Faux3dCore() = default;

  void SetAngle(int degrees);
  // Wraps into 0..359 once (one step of 360 at most), then derives the radians and axes.
  void ModifyAngle(int delta);
  void SetScale(float scale);      // unclamped
  void ModifyScale(float delta);   // kept in 5..80
  void SetYAngle(float y);         // unclamped
  void ModifyYAngle(float delta);  // kept in 0..1
  // Recomputes the axes and depth step from the stored radians, scale and Y angle.
  void SetCore();
  static float ToRadian(float degrees);

  int Angle = 45;
  float AngleRad = 0;
  float AngleRad90 = 0;
  float Scale = 5;
  float YAngle = 0.5f;
  mojo::Vec2f AxisX, AxisY, NegAxisX, NegAxisY;
  float DepthStep = 0;
};

}  // namespace zindle
