/*
 * Turns an angle, a scale and a tilt into the screen axes and depth step a slice pile is drawn
 * with. SetCore works from the stored radians, not from Angle, so a new angle has to pass through
 * ModifyAngle to reach the axes.
 */
#include "zindle/faux3dcore.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/maths.h"

namespace zindle {

void Faux3dCore::SetAngle(int degrees) {
  Angle = degrees;
  ModifyAngle(0);
}

void Faux3dCore::ModifyAngle(int delta) {
  // 64 bits so that a huge step cannot overflow; the result is kept in Int range.
  int64_t a = int64_t(Angle) + delta;
  // From 350 a step of 20 gives 370, which is kept as 10.
  if (a < 0) a += 360;
  else if (a >= 360) a -= 360;
  Angle = mojo::SaturateInt(a);
  const double deg = double(float(Angle));
  AngleRad = float(deg * mojo::Pi / 180.0);
  AngleRad90 = float((deg - 90.0) * mojo::Pi / 180.0);
  SetCore();
}

void Faux3dCore::SetScale(float scale) {
  if (scale == Scale) return;
  Scale = scale;
  SetCore();
}

void Faux3dCore::ModifyScale(float delta) {
  Scale = mojo::Clamp(Scale + delta, 5.0f, 80.0f);
  SetCore();
}

void Faux3dCore::SetYAngle(float y) {
  if (y == YAngle) return;
  YAngle = y;
  SetCore();
}

void Faux3dCore::ModifyYAngle(float delta) {
  YAngle = mojo::Clamp(YAngle + delta, 0.0f, 1.0f);
  SetCore();
}

void Faux3dCore::SetCore() {
  const double a = AngleRad, b = AngleRad90, s = Scale, y = YAngle;
  AxisX = {float(std::cos(a) * s), float(std::sin(a) * s * y)};
  AxisY = {float(std::cos(b) * s), float(std::sin(b) * s * y)};
  NegAxisX = {-AxisX.x, -AxisX.y};
  NegAxisY = {-AxisY.x, -AxisY.y};
  // Scale 5 and YAngle 0.5 give 0.5 * 5 * -1.5 = -3.75; at YAngle 1 the slices do not shift.
  DepthStep = (1.0f - YAngle) * Scale * -1.5f;
}

float Faux3dCore::ToRadian(float degrees) { return mojo::ToRadian(degrees); }

}  // namespace zindle
