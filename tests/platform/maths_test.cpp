/*
 * Pins down the small numeric and geometry helpers by fixed inputs and expected results, with no
 * state shared between tests. Scalar helpers come first, then the distance overloads, then the
 * point-in-shape checks. The edges matter most here: crossed bounds, values no int can hold,
 * 32-bit wrap and points lying exactly on an outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "platform/maths.h"

using namespace mojo;

// With the bounds crossed as 0 and -1, a value at or below 0 gives 0 and a larger one gives -1. So
// the lower bound is tested first, and equality counts as a hit: testing the upper bound first
// would turn 0 into -1.
TEST(Maths, ClampLetsTheLowerBoundWinWhenBoundsCross) {
  for (int v : {-5, -1, 0}) EXPECT_EQ(Clamp(v, 0, -1), 0) << v;
  for (int v : {1, 7}) EXPECT_EQ(Clamp(v, 0, -1), -1) << v;
  EXPECT_EQ(Clamp(5, 0, 10), 5);
  EXPECT_EQ(Clamp(-3, 0, 10), 0);
  EXPECT_EQ(Clamp(12, 0, 10), 10);
  EXPECT_FLOAT_EQ(Clamp(1.5f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Min(3, -2), -2);
  EXPECT_EQ(Max(3, -2), 3);
  EXPECT_EQ(Abs(-4), 4);
  EXPECT_DOUBLE_EQ(Pi, std::acos(-1.0));
}

TEST(Maths, TruncationGoesTowardZeroAndSaturates) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(-0.5), 0);
  EXPECT_EQ(Trunc(1e20), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
  // wider type.
  EXPECT_EQ(Trunc(-1e20), -2147483647 - 1);
  EXPECT_EQ(Trunc(std::nan("")), 0);
}

TEST(Maths, LengthOverloadsKeepTheirPrecision) {
  static_assert(std::is_same_v<decltype(Length(3, 4)), float>);
  static_assert(std::is_same_v<decltype(Length(3.0, 4.0)), double>);
  // Four doubles still return float, unlike the two-double form.
  static_assert(std::is_same_v<decltype(Length(0.0, 0.0, 3.0, 4.0)), float>);
  EXPECT_EQ(Length(3, 4), 5.0f);
  EXPECT_EQ(Length(3.0, 4.0), 5.0);
  EXPECT_EQ(Length(0.0, 0.0, 3.0, 4.0), 5.0f);
  EXPECT_EQ(Length(3.0f, 4.0f), 5.0f);
  EXPECT_EQ(Length(2, 3, 6), 7.0f);
  EXPECT_EQ(Length(1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
  // Six arguments are two 3D points: the differences are 2, 2 and 2, so the squares sum to 12.
  EXPECT_EQ(Length(1, 2, 3, 3, 4, 5), std::sqrt(12.0f));
  EXPECT_EQ(Length(10, 10, 7, 6), 5.0f);
  // The Double distance is computed in double before it is rounded to float.
  EXPECT_EQ(Length(0.0, 0.0, 1e-30, 1e-30), static_cast<float>(std::sqrt(2e-60)));
  // Int squares wrap in 32 bits: 65536^2 is 0.
  EXPECT_EQ(Length(65536, 0), 0.0f);
  // The x difference squares to 0 after wrapping, which leaves only 3 * 3 under the root.
  EXPECT_EQ(Length(0, 0, 65536, 3), 3.0f);
}

TEST(Maths, PointInTriangleAndQuad) {
  // Anticlockwise and clockwise forms of one triangle.
  const float ccw[6] = {0, 0, 10, 0, 0, 10};
  const float cw[6] = {0, 0, 0, 10, 10, 0};
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {1, 1, true}, {0, 0, true},  {10, 0, true},  {5, 5, true},   {5, 0, true},
      {0, 5, true}, {6, 6, false}, {-1, 0, false}, {11, 0, false}, {5, -0.01f, false},
  };
  // Both windings must agree, edges and corners included: (5, 5) lies on the slanted side, where x
  // + y is 10.
  for (const auto* t : {ccw, cw})
    for (const auto& c : cases)
      EXPECT_EQ(PointInTriangle(c.x, c.y, t[0], t[1], t[2], t[3], t[4], t[5]), c.inside) << c.x << "," << c.y;
  // Degenerate triangle: only its pivot corner counts.
  EXPECT_TRUE(PointInTriangle(0, 0, 1, 1, 2, 2, 0, 0));
  EXPECT_FALSE(PointInTriangle(5, 0, 1, 1, 2, 2, 0, 0));

  // A square, corners in order; the diagonal 0-2 and both halves are inside.
  auto inQuad = [](float x, float y) { return PointInQuad(x, y, 0, 0, 10, 0, 10, 10, 0, 10); };
  EXPECT_TRUE(inQuad(5, 5));
  // (9, 1) lies only in the half with corner 1, and (1, 9) only in the half with corner 3, so
  // testing a single triangle would fail one of them.
  EXPECT_TRUE(inQuad(9, 1));
  EXPECT_TRUE(inQuad(1, 9));
  EXPECT_TRUE(inQuad(10, 10));
  EXPECT_FALSE(inQuad(10.5f, 5));
  EXPECT_FALSE(inQuad(-0.5f, 5));
}
