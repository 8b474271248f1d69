// Vector-shape entities: transform and box, hit tests, the redraw protocol and what lands in
// the canvas's recorded batch, without GL.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/ux/vector2dshapes.h"
#include "zindle/zn1entity.h"

using namespace mojo;
using zindle::Vector2d;
using zindle::Vector2dShapes;
using zindle::Vector2dZn1Entity;

namespace {

constexpr float kPi = 3.14159265358979f;

// Puts a shape built from the pairs into the slot, as the editor does for an array.
void PutShape(Vector2dShapes& list, int slot, std::vector<float> xy, bool filled = false) {
  auto shape = std::make_unique<Vector2d>();
  // The count is taken before xy is moved into Points, since a moved-from vector can't be relied
  // on for its size.
  shape->Count = static_cast<int>(xy.size());
  // Uses the rule for built shapes, so the ten floats of kSquare5 give 10 / 2 - 1 = 4 segments.
  shape->Segments = Vector2d::SegmentsWhenBuilt(shape->Count);
  shape->Points = std::make_shared<std::vector<float>>(std::move(xy));
  shape->Filled = filled;
  list.Shapes[static_cast<size_t>(slot)] = std::move(shape);
}

// The same unit square twice: kSquare5 repeats its first point and has four edges, kSquare4 ends
// at (0, 1) and has three, with the left side open.
const std::vector<float> kSquare5 = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
const std::vector<float> kSquare4 = {0, 0, 1, 0, 1, 1, 0, 1};

// Counts the Recalc calls that drawing makes through the virtual method, then forwards to the base
// so that the transform still happens.
struct CountingEntity : Vector2dZn1Entity {
  using Vector2dZn1Entity::Vector2dZn1Entity;
  void Recalc(float a, float sx, float sy) override {
    ++recalcs;
    Vector2dZn1Entity::Recalc(a, sx, sy);
  }
  int recalcs = 0;
};

struct Zn1CanvasTest : ::testing::Test {
  std::shared_ptr<Image> target = std::make_shared<Image>(64, 64, TextureFlags::Dynamic);
  // Built from target, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  Canvas canvas{target};
  Vector2dShapes list;
};

TEST(Vector2dTest, SegmentRulesAgreeOnPointsMinusOne) {
  for (int floats : {2, 4, 10, 200}) {
    EXPECT_EQ(Vector2d::SegmentsWhenLoaded(floats), floats / 2 - 1) << floats;
    EXPECT_EQ(Vector2d::SegmentsWhenBuilt(floats), floats / 2 - 1) << floats;
  }
  EXPECT_EQ(Vector2d::SegmentsWhenLoaded(0), -1);
  // One float is half a point: 0.5 - 1 is -0.5, which becomes 0, where rounding down would give
  // -1.
  EXPECT_EQ(Vector2d::SegmentsWhenBuilt(1), 0);  // int() truncates towards zero
}

TEST(Zn1EntityTest, ConstructorSharesTheShapeAndZeroesItsOwnCopy) {
  Vector2dShapes list;
  PutShape(list, 7, {3, 4, 5, 6, 7, 8}, true);
  Vector2dZn1Entity e(list, 7);
  // Comparing the pointers, not the contents, proves that the array is shared and not copied.
  EXPECT_EQ(e.SourcePoints.get(), list.Shapes[7]->Points.get());
  EXPECT_TRUE(e.Filled);
  EXPECT_EQ(e.Segments, 2);
  EXPECT_EQ(e.FloatCount, 6);
  // The entity's own points get their size at once but stay zero until the first Recalc.
  EXPECT_EQ(e.Points, std::vector<float>(6, 0.0f));
  EXPECT_EQ(e.Heading.x, 0.0f);
  EXPECT_EQ(e.Heading.y, -1.0f);
  EXPECT_EQ(e.MinX, 0.0f);
  EXPECT_EQ(e.MaxY, 0.0f);
}

TEST(Zn1EntityTest, EmptySlotOrBadIndexGivesAnEmptyEntity) {
  Vector2dShapes list;
  PutShape(list, 0, kSquare5);
  for (int index : {1, -1, 100, 1000}) {
    // A bad slot must be reported on stdout. Each capture is closed by GetCapturedStdout in the
    // same round, because gtest allows only one at a time.
    testing::internal::CaptureStdout();
    Vector2dZn1Entity e(list, index);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "") << index;
    EXPECT_EQ(e.FloatCount, 0);
    EXPECT_EQ(e.Segments, 0);
    // Even an empty entity holds an array, and the two calls after this must cope with zero
    // points.
    ASSERT_NE(e.SourcePoints, nullptr);
    e.Recalc(1, 2, 2);
    EXPECT_FALSE(e.CollidePointHitPoly(0, 0, 0, 0));
  }
}

TEST(Zn1EntityTest, SquareHitTests) {
  Vector2dShapes list;
  PutShape(list, 0, kSquare5);
  PutShape(list, 1, kSquare4);
  Vector2dZn1Entity closed(list, 0), open(list, 1);
  // Without a Recalc the points and the box are still all zero. Angle 0 at scale 1 takes over the
  // shape as it is.
  closed.Recalc(0, 1, 1);
  open.Recalc(0, 1, 1);

  // The expected values follow from counting the edges to the right of the point, odd meaning
  // inside. From (-0.5, 0.5) the closed square has edges at x = 0 and x = 1, so the point is
  // outside; the open one has only x = 1, so it counts as inside.
  struct Case {
    float px, py;
    bool closedInside, openInside;
  } cases[] = {
      {0.5f, 0.5f, true, true},
      {1.5f, 0.5f, false, false},
      {-0.5f, 0.5f, false, true},  // open: only the right-hand edge lies to the right
  };
  for (const Case& c : cases) {
    EXPECT_EQ(closed.CollidePointHitPoly(0, 0, c.px, c.py), c.closedInside) << c.px << "," << c.py;
    EXPECT_EQ(open.CollidePointHitPoly(0, 0, c.px, c.py), c.openInside) << c.px << "," << c.py;
  }
  // Placing the shape moves the test with it.
  EXPECT_TRUE(closed.CollidePointHitPoly(10, 20, 10.5f, 20.5f));
  EXPECT_FALSE(closed.CollidePointHitPoly(10, 20, 0.5f, 0.5f));

  // The box includes its borders: both corners hit, while 1.01 and -0.01 miss.
  EXPECT_TRUE(closed.CollidePointHitBounds(0, 0, 1, 1));
  EXPECT_TRUE(closed.CollidePointHitBounds(0, 0, 0, 0));
  EXPECT_FALSE(closed.CollidePointHitBounds(0, 0, 1.01f, 1));
  EXPECT_FALSE(closed.CollidePointHitBounds(0, 0, 0.5f, -0.01f));
  EXPECT_TRUE(closed.CollidePointHitBounds(5, 5, 6, 6));
}

TEST(Zn1EntityTest, RecalcRotatesScalesAndKeepsTheFirstPointInTheBox) {
  Vector2dShapes list;
  PutShape(list, 0, {10, 10, 12, 10});
  Vector2dZn1Entity e(list, 0);
  e.Recalc(kPi, 1, 1);
  // kPi is a rounded float whose sine is not quite 0, so the turned points are compared with a
  // tolerance.
  EXPECT_NEAR(e.Points[0], -10, 1e-4);
  EXPECT_NEAR(e.Points[1], -10, 1e-4);
  EXPECT_NEAR(e.Points[2], -12, 1e-4);
  EXPECT_NEAR(e.Points[3], -10, 1e-4);
  EXPECT_NEAR(e.Heading.x, 0, 1e-6);
  EXPECT_NEAR(e.Heading.y, 1, 1e-6);
  EXPECT_NEAR(e.MinX, -12, 1e-4);
  EXPECT_NEAR(e.MinY, -10, 1e-4);
  // The box starts from the source's first point and then grows over the transformed ones: the
  // largest of 10, -10 and -12 stays 10, the smallest is -12. It can thus be larger than the
  // turned shape.
  EXPECT_EQ(e.MaxX, 10.0f);  // the untransformed first point
  EXPECT_EQ(e.MaxY, 10.0f);

  // A quarter turn with unequal scales: (2, 0) scaled by 3 turns to (0, 6).
  PutShape(list, 1, {0, 0, 2, 0, 0, 1});
  Vector2dZn1Entity q(list, 1);
  q.Recalc(kPi / 2, 3, 5);
  EXPECT_NEAR(q.Points[2], 0, 1e-4);
  EXPECT_NEAR(q.Points[3], 6, 1e-4);
  // Scaling comes before turning: (0, 1) becomes (0, 5) and turns to (-5, 0). Turning first would
  // give (-1, 0) and then -3.
  EXPECT_NEAR(q.Points[4], -5, 1e-4);
  EXPECT_NEAR(q.Points[5], 0, 1e-4);
  // Together with (0, -1) at angle 0 and (0, 1) at a half turn, this fits a heading of (sin a,
  // -cos a).
  EXPECT_NEAR(q.Heading.x, 1, 1e-6);
}

TEST_F(Zn1CanvasTest, DrawRecalcsOnlyWhenAngleOrScaleChanges) {
  PutShape(list, 0, {1, 2, 3, 4});
  CountingEntity e(list, 0);
  e.DrawPoints(canvas, 0, 0, 0, 0, 0);  // all equal to the stored zeros
  EXPECT_EQ(e.recalcs, 0);
  EXPECT_EQ(e.Points, std::vector<float>(4, 0.0f));
  EXPECT_EQ(e.MaxX, 0.0f);

  e.DrawPoints(canvas, 0, 0, 0.5f, 1, 1);
  // DrawPoints has stored the angle and both scales, and DrawLines compares with the same fields,
  // so the count stays at 1.
  e.DrawLines(canvas, 0, 0, 0.5f, 1, 1);
  EXPECT_EQ(e.recalcs, 1);
  EXPECT_EQ(e.Angle, 0.5f);
  EXPECT_EQ(e.ScaleX, 1.0f);
  // Each step changes one value against the step before: scale X from 1 to 2, scale Y from 1 to 3,
  // the angle from 0.5 to 0.25. That makes 1 + 3 = 4 calls.
  for (auto change : {std::array<float, 3>{0.5f, 2, 1}, {0.5f, 2, 3}, {0.25f, 2, 3}}) {
    e.DrawLines(canvas, 0, 0, change[0], change[1], change[2]);
  }
  EXPECT_EQ(e.recalcs, 4);
  EXPECT_EQ(e.ScaleY, 3.0f);
}

TEST_F(Zn1CanvasTest, RenderPointsTruncatesAndLinesStayOpen) {
  PutShape(list, 0, {0.5f, 1.75f, 2.25f, 3.5f, -0.5f, 0.5f});
  Vector2dZn1Entity e(list, 0);
  e.Recalc(0, 1, 1);

  e.RenderPoints(canvas, 10, 20);
  const auto& v = canvas.Vertices();
  ASSERT_EQ(v.size(), 3u);
  // The sum is cut, not the coordinate: 10 - 0.5 = 9.5 gives 9, while cutting -0.5 first would
  // give 0 and so 10.
  const float want[][2] = {{10, 21}, {12, 23}, {9, 20}};  // 9.5 -> 9, 20.5 -> 20
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v[i].x, want[i][0]) << i;
    EXPECT_EQ(v[i].y, want[i][1]) << i;
  }
  // Without this the points' draw op would still be in the batch and the count of one op below
  // would fail.
  canvas.DiscardBatch();

  e.RenderLines(canvas, 10, 20);
  ASSERT_EQ(canvas.DrawOps().size(), 1u);
  EXPECT_EQ(canvas.DrawOps()[0].primSize, 2);
  EXPECT_EQ(canvas.DrawOps()[0].count, 2);  // two edges, no closing one
  // Lines keep their fractions. Each edge has two vertices of its own, so index 1 ends the first
  // edge and index 3 the second.
  EXPECT_FLOAT_EQ(canvas.Vertices()[0].x, 10.5f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[1].y, 23.5f);
  EXPECT_FLOAT_EQ(canvas.Vertices()[3].x, 9.5f);
}

// Shape points come from files: NaN and values past any integer saturate on the way to pixels.
TEST_F(Zn1CanvasTest, RenderPointsSaturatesHostileCoordinates) {
  // The points are (NaN, 1e30) and (-infinity, 3e9). None of these fits a 32-bit int, and a plain
  // C++ conversion of such a value is undefined.
  PutShape(list, 0, {std::nanf(""), 1e30f, -HUGE_VALF, 3e9f});
  Vector2dZn1Entity e(list, 0);
  e.Recalc(0, 1, 1);
  e.RenderPoints(canvas, 10, 20);
  ASSERT_EQ(canvas.Vertices().size(), 2u);
  for (const auto& v : canvas.Vertices()) {
    EXPECT_TRUE(std::isfinite(v.x));
    EXPECT_TRUE(std::isfinite(v.y));
  }
}

TEST_F(Zn1CanvasTest, DrawLinesDrawsLinesThenPointsAtFullAlpha) {
  PutShape(list, 0, kSquare5);
  Vector2dZn1Entity e(list, 0);
  canvas.Alpha(0.25f);
  e.DrawLines(canvas, 0, 0, 0, 1, 1);
  // The call leaves the canvas at full alpha and does not restore the caller's 0.25.
  EXPECT_EQ(canvas.Alpha(), 1.0f);
  const auto& ops = canvas.DrawOps();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].primSize, 2);
  EXPECT_EQ(ops[0].count, 4);
  EXPECT_EQ(ops[1].primSize, 1);
  EXPECT_EQ(ops[1].count, 5);
  // Alpha is the top byte; a quarter of 255 is about 64, so 100 leaves room for rounding.
  EXPECT_LT(canvas.Vertices()[0].color >> 24, 100u);  // lines in the caller's alpha
  // Four edges with two vertices each fill indexes 0 to 7, so 8 is the first point.
  EXPECT_EQ(canvas.Vertices()[8].color >> 24, 255u);  // points at full alpha
}

TEST_F(Zn1CanvasTest, RenderBoundsDrawsTheBoxAsAClosedLoop) {
  PutShape(list, 0, {1, 2, 4, 6});
  Vector2dZn1Entity e(list, 0);
  e.Recalc(0, 1, 1);
  e.RenderBounds(canvas, 10, 10);
  const auto& v = canvas.Vertices();
  ASSERT_EQ(v.size(), 8u);
  // The box (1, 2)-(4, 6) moved by (10, 10): top, right, bottom, left, each edge starting where
  // the last one ended.
  const float want[][2] = {{11, 12}, {14, 12}, {14, 12}, {14, 16}, {14, 16}, {11, 16}, {11, 16}, {11, 12}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(v[i].x, want[i][0]) << i;
    EXPECT_EQ(v[i].y, want[i][1]) << i;
  }
}

TEST_F(Zn1CanvasTest, DamagedShapesReadOnlyWhatTheyHold) {
  // Counts that claim more than the array holds, an odd count, too many edges.
  struct Case {
    std::vector<float> xy;
    int floatCount, segments;
  } cases[] = {
      {{0, 0, 1, 0}, 40, 19}, {{0, 0, 1, 0, 1}, 5, 2}, {{0, 0, 1, 0, 1, 1}, 6, 50}, {{}, 0, -1}, {{}, -4, 3},
  };
  for (auto& c : cases) {
    // Built by hand, because PutShape derives both counts from the array and could not make them
    // disagree with it.
    auto shape = std::make_unique<Vector2d>();
    shape->Points = std::make_shared<std::vector<float>>(c.xy);
    shape->Count = c.floatCount;
    shape->Segments = c.segments;
    list.Shapes[3] = std::move(shape);
    Vector2dZn1Entity e(list, 3);
    e.DrawLines(canvas, 1, 1, 0.3f, 2, 2);
    e.RenderBounds(canvas, 0, 0);
    e.CollidePointHitPoly(0, 0, 0.5f, 0.1f);
    canvas.DiscardBatch();
  }
  // A shape that claims extra Floats still transforms the points it has.
  list.Shapes[3] = nullptr;
  auto shape = std::make_unique<Vector2d>();
  shape->Points = std::make_shared<std::vector<float>>(std::vector<float>{2, 0, 4, 0});
  shape->Count = 8;
  shape->Segments = 3;
  list.Shapes[3] = std::move(shape);
  Vector2dZn1Entity e(list, 3);
  e.Recalc(0, 1, 1);
  // The array takes the claimed size of 8; the two real points are transformed and the other four
  // floats stay zero.
  EXPECT_EQ(e.Points, (std::vector<float>{2, 0, 4, 0, 0, 0, 0, 0}));
}

}  // namespace
