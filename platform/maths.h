// Maths helpers: constants, clamping, truncation, lengths and point-in-shape tests.
//
//   Pi, TwoPi, HalfPi           doubles
//   ToRadian(degrees)           degrees to radians, worked in double
//   Clamp(v, lo, hi)            v <= lo gives lo, else v >= hi gives hi, else v; so when the
//                               bounds cross, Clamp(v, 0, -1) is 0 for v <= 0 and -1 above
//   Min, Max, Abs, Sgn
//   Trunc(x)                    float to int toward zero; NaN gives 0, out of range saturates
//   SaturateInt(v)              a 64-bit integer kept to the int range
//   Length(...)                 twelve overloads, magnitudes and distances (see below)
//   PointInTriangle, PointInQuad  inside or on an edge, either winding
#pragma once
#include <cstdint>

namespace mojo {

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double TwoPi = Pi * 2.0;
inline constexpr double HalfPi = Pi * 0.5;

inline float ToRadian(float degrees) { return float(double(degrees) * Pi / 180.0); }

template <typename T>
constexpr T Clamp(T v, T lo, T hi) {
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return v;
}
template <typename T>
constexpr T Min(T a, T b) {
  return b < a ? b : a;
}
template <typename T>
constexpr T Max(T a, T b) {
  return a < b ? b : a;
}
template <typename T>
constexpr T Abs(T v) {
  return v < T(0) ? -v : v;
}
template <typename T>
constexpr int Sgn(T v) {
  return (T(0) < v) - (v < T(0));
}
constexpr int SaturateInt(int64_t v) { return int(Clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Inline: these sit on per-sample and per-pixel paths.
inline int Trunc(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}
inline int64_t TruncLong(double v) {
  if (v != v) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// Magnitudes.
float Length(float x, float y);
float Length(float x, float y, float z);
double Length(double x, double y);
double Length(double x, double y, double z);
float Length(int x, int y);  // squares and sum wrap in 32 bits
float Length(int x, int y, int z);
// Distances from the first point to the second.
float Length(float x1, float y1, float x2, float y2);
float Length(float x1, float y1, float z1, float x2, float y2, float z2);
float Length(double x1, double y1, double x2, double y2);  // computed in double, returned as float
float Length(double x1, double y1, double z1, double x2, double y2, double z2);
float Length(int x1, int y1, int x2, int y2);
float Length(int x1, int y1, int z1, int x2, int y2, int z2);

bool PointInTriangle(float px, float py, float x0, float y0, float x1, float y1, float x2, float y2);
// Split along the diagonal 0-2: covers a convex quad given in order around its outline.
bool PointInQuad(float px, float py, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                 float y3);

}  // namespace mojo
