/*
 * Computes lengths and tests whether a point lies in a triangle or quad, keeping no state between
 * calls. Integer lengths pass through Sub, Sq and Add, each wrapping to 32 bits, before IntRoot
 * takes the root in double; the float and double overloads call std::sqrt directly. PointInQuad is
 * two PointInTriangle tests.
 */
#include "platform/maths.h"

#include <cmath>
#include <limits>

namespace mojo {

namespace {
// 32-bit wrapping arithmetic, done unsigned to stay defined.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int32_t Sq(int32_t v) { return Wrap(static_cast<int64_t>(v) * v); }
int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) - b); }
int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) + b); }
// A two-component sum is exact while each side is at most 32767 (2 * 32767 squared is 2147352578).
// Larger sides can wrap, and a negative sum gives NaN.
float IntRoot(int32_t sum) { return static_cast<float>(std::sqrt(static_cast<double>(sum))); }
}  // namespace

float Length(float x, float y) { return std::sqrt(x * x + y * y); }
float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }
double Length(double x, double y) { return std::sqrt(x * x + y * y); }
double Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
float Length(int x, int y) { return IntRoot(Add(Sq(x), Sq(y))); }
float Length(int x, int y, int z) { return IntRoot(Add(Add(Sq(x), Sq(y)), Sq(z))); }

float Length(float x1, float y1, float x2, float y2) {
  float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}
float Length(float x1, float y1, float z1, float x2, float y2, float z2) {
  float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
float Length(double x1, double y1, double x2, double y2) {
  double dx = x1 - x2, dy = y1 - y2;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
float Length(double x1, double y1, double z1, double x2, double y2, double z2) {
  double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
float Length(int x1, int y1, int x2, int y2) { return IntRoot(Add(Sq(Sub(x1, x2)), Sq(Sub(y1, y2)))); }
float Length(int x1, int y1, int z1, int x2, int y2, int z2) {
  return IntRoot(Add(Add(Sq(Sub(x1, x2)), Sq(Sub(y1, y2))), Sq(Sub(z1, z2))));
}

bool PointInTriangle(float px, float py, float x0, float y0, float x1, float y1, float x2, float y2) {
  float dx = px - x2, dy = py - y2;
  // d scales the weights s and t of corners 0 and 1, which avoids a division. For corners (0,0),
  // (4,0), (0,4) and point (1,1), d = 16, s = 8 and t = 4; s + t = 12 is within d, so the point is
  // inside.
  float d = (y0 - y2) * (x2 - x1) + (x0 - x2) * (y1 - y2);
  float s = (x2 - x1) * dy + (y1 - y2) * dx;
  float t = (x0 - x2) * dy + (y2 - y0) * dx;
  if (d >= 0) return s >= 0 && t >= 0 && s + t <= d;
  // The opposite winding makes d negative and flips s and t with it, so each comparison is
  // mirrored.
  return s <= 0 && t <= 0 && s + t >= d;
}

bool PointInQuad(float px, float py, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                 float y3) {
  return PointInTriangle(px, py, x0, y0, x1, y1, x2, y2) || PointInTriangle(px, py, x2, y2, x3, y3, x0, y0);
}

}  // namespace mojo
