// Vector shapes: drawing on the recorded batch, the record and its refusals, measuring and
// resampling, smoothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "support/batch.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "zindle/ux/vector2d.h"

namespace {

using marrow_test::Corners;
using marrow_test::LE16;
using marrow_test::LE32;
using marrow_test::LEF32;
using marrow_test::Primitives;
using zindle::Vector2d;

struct Vector2dDrawTest : ::testing::Test {
  std::shared_ptr<mojo::Image> target = std::make_shared<mojo::Image>(128, 128, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
};

TEST_F(Vector2dDrawTest, LinesAndPolygonFollowThePoints) {
  const std::vector<float> two = {0, 0, 1, 0.5f};
  Vector2d line(two, 4, true);
  line.Draw(canvas, 10, 20, 10);
  line.DrawFilled(canvas, 10, 20, 10);
  ASSERT_EQ(Primitives(canvas, 2), 1);
  EXPECT_EQ(Primitives(canvas, 3), 0);  // one segment fills nothing
  EXPECT_FLOAT_EQ(Corners(canvas, 2, 1)[0].x, 20);
  EXPECT_FLOAT_EQ(Corners(canvas, 2, 1)[0].y, 25);
  canvas.DiscardBatch();

  // Four points: the polygon is the first three, the last point is left out.
  const std::vector<float> four = {0, 0, 1, 0, 0, 1, 5, 5};
  Vector2d shape(four, 8, true);
  EXPECT_EQ(shape.Segments, 3);
  shape.DrawFilled(canvas, 0, 0, 10);
  ASSERT_EQ(Primitives(canvas, 3), 1);
  for (int c = 0; c < 3; ++c) {
    const auto v = Corners(canvas, 3, c)[0];
    EXPECT_LE(v.x, 10.0f);
    EXPECT_LE(v.y, 10.0f);
  }
  canvas.DiscardBatch();

  // The box forms: (40, 10)-(80, 50) draws around (60, 30) at scale 20.
  shape.Draw(canvas, 40, 10, 80, 50);
  ASSERT_EQ(Primitives(canvas, 2), 3);
  EXPECT_FLOAT_EQ(Corners(canvas, 2, 0)[0].x, 60);
  EXPECT_FLOAT_EQ(Corners(canvas, 2, 0)[0].y, 30);
  EXPECT_FLOAT_EQ(Corners(canvas, 2, 1)[0].x, 80);
  canvas.DiscardBatch();
  shape.DrawFilled(canvas, 40, 10, 80, 50);
  float maxY = 0;
  for (int c = 0; c < 3; ++c) maxY = std::max(maxY, Corners(canvas, 3, c)[0].y);
  EXPECT_FLOAT_EQ(maxY, 50);
}

TEST_F(Vector2dDrawTest, OddAndDamagedCountsDrawOnlyWhatIsThere) {
  const std::vector<float> five = {0, 0, 1, 0, 7};
  Vector2d odd(five, 5, false);
  EXPECT_EQ(odd.Segments, 1);
  odd.Draw(canvas, 0, 0, 1);
  EXPECT_EQ(Primitives(canvas, 2), 1);
  canvas.DiscardBatch();

  // Fields set by hand beyond the array, and an empty shape: nothing read past the points.
  Vector2d claims(five, 4, false);
  claims.Count = 40;
  claims.Segments = 19;
  claims.Draw(canvas, 0, 0, 1);
  claims.DrawFilled(canvas, 0, 0, 1);
  claims.SetScale(10);
  Vector2d empty;
  empty.Draw(canvas, 0, 0, 1);
  empty.SetScale(1);
  EXPECT_EQ(Primitives(canvas, 2), 1);
  EXPECT_EQ(Primitives(canvas, 3), 0);
}

TEST(Vector2dRecordTest, RoundTripAndFilledByte) {
  const std::vector<float> pts = {0.5f, -0.25f, 1, 1, -1, 0.1f};
  Vector2d shape(pts, 6, true);
  mojo::MemoryStream out;
  shape.Save(out);
  const std::string bytes = std::string(1, '\1') + LE32(6) + LEF32(0.5f) + LEF32(-0.25f) + LEF32(1) +
                            LEF32(1) + LEF32(-1) + LEF32(0.1f);
  ASSERT_EQ(out.Length(), int64_t(bytes.size()));

  mojo::MemoryStream in(bytes);
  Vector2d back;
  ASSERT_TRUE(back.Load(in));
  EXPECT_TRUE(back.Filled);
  EXPECT_EQ(back.Count, 6);
  EXPECT_EQ(back.Segments, 2);
  EXPECT_EQ(*back.Points, pts);

  mojo::MemoryStream two(std::string(1, '\2') + LE32(4) + LEF32(0) + LEF32(0) + LEF32(1) + LEF32(1));
  ASSERT_TRUE(back.Load(two));
  EXPECT_FALSE(back.Filled);
  EXPECT_EQ(back.Segments, 1);
}

TEST(Vector2dRecordTest, BadCountsAreRefusedAndLeaveTheShape) {
  const std::string cases[] = {
      std::string(1, '\1') + LE32(-1), std::string(1, '\1') + LE32(1 << 30),
      std::string(1, '\1') + LE32(3) + LEF32(1) + LEF32(2),  // one Float short
      std::string(1, '\1') + LE16(2),                        // the count cut
  };
  for (const std::string& bytes : cases) {
    const std::vector<float> pts = {1, 2, 3, 4};
    Vector2d shape(pts, 4, false);
    const auto* before = shape.Points.get();
    mojo::MemoryStream in(bytes);
    bool ok = true;
    const std::string said = marrow_test::Printed([&] { ok = shape.Load(in); });
    EXPECT_FALSE(ok) << bytes.size();
    EXPECT_FALSE(said.empty());
    EXPECT_EQ(shape.Points.get(), before);
    EXPECT_EQ(shape.Count, 4);
    EXPECT_FALSE(shape.Filled);
  }
}

TEST(Vector2dScaleTest, MeasuresWholeUnitDifferences) {
  const std::vector<float> pts = {0, 0, 0.5f, 0.5f};
  Vector2d shape(pts, 4, false);
  shape.SetScale(1);  // both differences truncate to 0: nothing measured, nothing divided
  EXPECT_EQ(shape.TotalLength, 0);
  EXPECT_EQ(shape.SampleX[1], 0);
  shape.SetScale(10);
  EXPECT_FLOAT_EQ(shape.Lengths[1], std::sqrt(50.0f));
  EXPECT_FLOAT_EQ(shape.TotalLength, std::sqrt(50.0f));
  EXPECT_EQ(shape.Lengths[0], 0);
  EXPECT_EQ(shape.Scale, 100.0f);  // SetScale does not store its argument
}

TEST(Vector2dScaleTest, ResamplesByArcLength) {
  const std::vector<float> straight = {0, 0, 100, 0};
  Vector2d line(straight, 4, false);
  line.SetScale(1);
  for (int i : {0, 1, 500, 999}) {
    EXPECT_NEAR(line.SampleX[size_t(i)], i * 0.1, 1e-3) << i;
    EXPECT_EQ(line.SampleY[size_t(i)], 0) << i;
  }

  // Two equal segments get 500 samples each; the second starts where the first ended.
  const std::vector<float> corner = {0, 0, 100, 0, 100, 100};
  Vector2d bend(corner, 6, false);
  bend.SetScale(1);
  EXPECT_EQ(bend.SampleX[500], bend.SampleX[499]);
  EXPECT_EQ(bend.SampleY[500], bend.SampleY[499]);
  EXPECT_NEAR(bend.SampleX[999], 99.8, 1e-3);
  EXPECT_NEAR(bend.SampleY[999], 99.8, 1e-3);
}

TEST(Vector2dScaleTest, LongAndBrokenShapesStayInTheirTables) {
  // 60 points: the first 49 segments are measured, the table's 50 entries hold.
  std::vector<float> zigzag;
  for (int i = 0; i < 60; ++i) zigzag.insert(zigzag.end(), {float(i), float(i % 2)});
  Vector2d longShape(zigzag, 120, false);
  longShape.SetScale(10);
  EXPECT_FLOAT_EQ(longShape.Lengths[49], std::sqrt(200.0f));
  EXPECT_NEAR(longShape.TotalLength, 49 * std::sqrt(200.0f), 1e-2);
  // 20 samples a segment: 980 written, the rest keep their old values.
  // Each segment starts on the last sample of the one before: 19 steps of 0.5 each.
  EXPECT_NEAR(longShape.SampleX[979], 49 * 19 * 0.5, 1e-3);
  EXPECT_EQ(longShape.SampleX[980], 0);

  // Coordinates from a file may be anything; nothing past the samples, no crash.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> wild = {0, 0, inf, 0, nan, 3, -inf, 1e30f, 0, 0};
  Vector2d broken(wild, 10, false);
  broken.SetScale(1e6f);
  broken.Smooth(2);
  EXPECT_TRUE(std::isfinite(broken.TotalLength));
}

TEST(Vector2dSmoothTest, RampStaysAndEndsNeverMove) {
  Vector2d shape;
  for (int i = 0; i < Vector2d::SAMPLES; ++i) {
    shape.SampleX[size_t(i)] = i;
    shape.SampleY[size_t(i)] = (i * 37) % 11;
  }
  const double y0 = shape.SampleY[0], y999 = shape.SampleY[999];
  shape.Smooth(1);
  for (int i : {0, 1, 2, 500, 998, 999}) EXPECT_DOUBLE_EQ(shape.SampleX[size_t(i)], i);
  shape.Smooth(5);
  EXPECT_EQ(shape.SampleY[0], y0);
  EXPECT_EQ(shape.SampleY[999], y999);
  EXPECT_NE(shape.SampleY[500], (500 * 37) % 11);
  shape.Smooth(0);
  shape.Smooth(-3);
}

}  // namespace
