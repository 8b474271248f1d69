// The canvas's recorded batch: corners, texture coordinates, colours and draw-op counts,
// all without a GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/shader.h"

using namespace mojo;

namespace {

struct CanvasBatch : ::testing::Test {
  std::shared_ptr<Image> target = std::make_shared<Image>(256, 192, TextureFlags::Dynamic);
  Canvas canvas{target};
  std::shared_ptr<Image> sheet = std::make_shared<Image>(128, 128, TextureFlags::FilterMipmap);

  const Vertex2f& V(size_t i) const { return canvas.Vertices().at(i); }
};

// A small font on a 64×64 page: 'A' is 4×6 at (0,0), 'B' 5×7 at (8,0); advances 6 and 7;
// offsets (1, 2); line height 10; kerning A→B of -1.
std::shared_ptr<Font> TestFont(std::shared_ptr<Image> page) {
  std::vector<Glyph> g(256);
  g['A'] = {Recti(0, 0, 4, 6), Vec2f(1, 2), 6};
  g['B'] = {Recti(8, 0, 13, 7), Vec2f(1, 2), 7};
  std::vector<float> kern(256 * 256, 0.0f);
  kern['A' * 256 + 'B'] = -1;
  return Font::FromGlyphs(std::move(page), 10, g, kern);
}

void ExpectQuad(const Canvas& c, size_t first, std::initializer_list<float> xy) {
  auto it = xy.begin();
  for (size_t k = 0; k < 4; ++k) {
    float x = *it++, y = *it++;
    EXPECT_FLOAT_EQ(c.Vertices().at(first + k).x, x) << "corner " << k;
    EXPECT_FLOAT_EQ(c.Vertices().at(first + k).y, y) << "corner " << k;
  }
}

}  // namespace

TEST_F(CanvasBatch, ImageQuadInsetAndPureTexCoords) {
  canvas.DrawImageQuad(0, 0, 8, 0, 8, 8, 0, 8, sheet.get(), 0, 0, 8, 8);
  canvas.DrawImageQuadPure(10, 0, 18, 0, 18, 8, 10, 8, sheet.get(), 0, 0, 8, 8);
  ASSERT_EQ(canvas.Vertices().size(), 8u);
  // Corner order TL, TR, BR, BL carries s0t0, s1t0, s1t1, s0t1.
  EXPECT_NEAR(V(0).s, 0.0015, 1e-6);
  EXPECT_NEAR(V(0).t, 0.0015, 1e-6);
  EXPECT_NEAR(V(1).s, 0.0625 - 0.0015, 1e-6);
  EXPECT_NEAR(V(1).t, 0.0015, 1e-6);
  EXPECT_NEAR(V(2).s, 0.061, 1e-6);
  EXPECT_NEAR(V(2).t, 0.061, 1e-6);
  EXPECT_NEAR(V(3).s, 0.0015, 1e-6);
  EXPECT_NEAR(V(3).t, 0.061, 1e-6);
  EXPECT_EQ(V(4).s, 0.0f);
  EXPECT_EQ(V(4).t, 0.0f);
  EXPECT_EQ(V(6).s, 0.0625f);
  EXPECT_EQ(V(6).t, 0.0625f);
  // Both quads share the sheet, so they are one op of two quads keyed on its material.
  ASSERT_EQ(canvas.DrawOps().size(), 1u);
  EXPECT_EQ(canvas.DrawOps()[0].count, 2);
  EXPECT_EQ(canvas.DrawOps()[0].material, sheet->Material());
  EXPECT_EQ(canvas.DrawOps()[0].primSize, 4);
}

TEST_F(CanvasBatch, SwappedCornersMirrorThePicture) {
  // The caller's corner 0 always gets the source's top-left texel.
  canvas.DrawImageQuadPure(8, 0, 0, 0, 0, 8, 8, 8, sheet.get(), 0, 0, 8, 8);
  EXPECT_EQ(V(0).x, 8.0f);
  EXPECT_EQ(V(0).s, 0.0f);
  EXPECT_EQ(V(1).x, 0.0f);
  EXPECT_EQ(V(1).s, 0.0625f);
}

TEST_F(CanvasBatch, ImageRectUsesSourceRectOfSubImage) {
  Image sub(*sheet, Recti(32, 16, 64, 48));
  EXPECT_EQ(sub.Width(), 32);
  canvas.DrawImageRect(1, 2, 11, 12, &sub, 0, 0, 8, 16);
  ExpectQuad(canvas, 0, {1, 2, 11, 2, 11, 12, 1, 12});
  EXPECT_FLOAT_EQ(V(0).s, 32.0f / 128);
  EXPECT_FLOAT_EQ(V(0).t, 16.0f / 128);
  EXPECT_FLOAT_EQ(V(2).s, 40.0f / 128);
  EXPECT_FLOAT_EQ(V(2).t, 32.0f / 128);
  canvas.DiscardBatch();
  canvas.DrawQuadImage(0, 0, 1, 0, 1, 1, 0, 1, &sub);  // the whole texture, not the sub-rect
  EXPECT_EQ(V(0).s, 0.0f);
  EXPECT_EQ(V(2).s, 1.0f);
}

TEST_F(CanvasBatch, IconOperations) {
  Image strip(64, 16, TextureFlags::Filter);  // four 16×16 icons
  canvas.DrawQuadImageIcon(0, 0, 16, 0, 16, 16, 0, 16, &strip, 2, 4);
  canvas.DrawImageIcon(&strip, 100, 50, 2, 4, 0.0f);
  canvas.DrawImageIcon(&strip, 100, 50, 2, 4, 1.0f);
  canvas.DrawImageIconSize(&strip, 5, 6, 20, 10, 2, 4);
  ASSERT_EQ(canvas.Vertices().size(), 16u);
  for (size_t q = 0; q < 4; ++q) {
    EXPECT_FLOAT_EQ(V(q * 4).s, 0.5f) << q;
    EXPECT_FLOAT_EQ(V(q * 4 + 1).s, 0.75f) << q;
  }
  ExpectQuad(canvas, 4, {100, 50, 116, 50, 116, 66, 100, 66});  // by its handle
  ExpectQuad(canvas, 8, {92, 42, 108, 42, 108, 58, 92, 58});    // centred on (x, y)
  ExpectQuad(canvas, 12, {5, 6, 25, 6, 25, 16, 5, 16});

  // A negative or zero icon count draws nothing in every icon operation, nor does an
  // emptied (discarded) strip with the count it had.
  canvas.DiscardBatch();
  Image emptied(64, 16, TextureFlags::Filter);
  emptied.Discard();
  for (auto [image, count] : {std::pair{&strip, -1}, std::pair{&strip, 0}, std::pair{&emptied, 4}}) {
    canvas.DrawQuadImageIcon(0, 0, 1, 0, 1, 1, 0, 1, image, 0, count);
    canvas.DrawImageIcon(image, 0, 0, 0, count, 0.0f);
    canvas.DrawImageIcon(image, 0, 0, 0, count, 2.0f, 2.0f);
    canvas.DrawImageIconRotate(image, 0, 0, 0, count, 1.0f, 1, 1);
    canvas.DrawImageIconSize(image, 0, 0, 8, 8, 0, count);
  }
  EXPECT_TRUE(canvas.Vertices().empty());
  EXPECT_TRUE(canvas.DrawOps().empty());
}

TEST_F(CanvasBatch, IconScaleAndRotateRestoreTheMatrix) {
  Image strip(64, 16, TextureFlags::Filter);
  canvas.Translate(3, 4);
  AffineMat3f before = canvas.Matrix();
  canvas.DrawImageIcon(&strip, 10, 10, 1, 4, 2.0f, 3.0f);
  ExpectQuad(canvas, 0, {13, 14, 45, 14, 45, 62, 13, 62});
  EXPECT_EQ(canvas.Matrix(), before);

  canvas.DiscardBatch();
  canvas.ClearMatrix();
  canvas.DrawImageIconRotate(&strip, 50, 60, 0, 4, 0, 1, 1);  // rotation 0: by the handle
  ExpectQuad(canvas, 0, {50, 60, 66, 60, 66, 76, 50, 76});
  canvas.DiscardBatch();
  canvas.DrawImageIconRotate(&strip, 50, 60, 0, 4, 1.3f, 1, 1);  // turns about its centre
  float cx = 0, cy = 0;
  for (size_t k = 0; k < 4; ++k) {
    cx += V(k).x / 4;
    cy += V(k).y / 4;
  }
  EXPECT_NEAR(cx, 50, 1e-4);
  EXPECT_NEAR(cy, 60, 1e-4);
  EXPECT_NEAR(std::hypot(V(0).x - 50, V(0).y - 60), std::hypot(8, 8), 1e-4);
  EXPECT_GT(std::fabs(V(0).x - 42), 0.5f);  // actually turned
  EXPECT_EQ(canvas.Matrix(), AffineMat3f{});
}

TEST_F(CanvasBatch, PackedColourPremultipliedAndSetColRaw) {
  canvas.Color(Color(1, 0.5f, 0, 0.5f));
  canvas.Alpha(0.5f);  // alpha = 0.25
  canvas.DrawRect(0, 0, 1, 1);
  uint32_t c = V(0).color;
  EXPECT_EQ(c & 255, 64u);
  EXPECT_EQ((c >> 8) & 255, 32u);
  EXPECT_EQ((c >> 16) & 255, 0u);
  EXPECT_EQ(c >> 24, 64u);

  canvas.SetCol(255, 0, 0, 128);
  canvas.DrawImageQuad(0, 0, 1, 0, 1, 1, 0, 1, sheet.get(), 0, 0, 8, 8);
  for (size_t k = 4; k < 8; ++k) EXPECT_EQ(V(k).color, 255u | 128u << 24);
  EXPECT_EQ(canvas.Color(), Color(1, 0.5f, 0, 0.5f));  // getters unchanged
  EXPECT_EQ(canvas.Alpha(), 0.5f);
  canvas.SetCol(300, 0, 0, 0);  // not masked
  EXPECT_EQ(canvas.PackedColor(), 300u);
  canvas.Color(Color(1, 1, 1, 1));               // the next colour call replaces it
  EXPECT_EQ(canvas.PackedColor(), 0x80808080u);  // white at alpha 0.5, premultiplied
}

// Colours and sizes from setters may be NaN or past any integer: the packed colour and the
// ellipse's segment count saturate instead.
TEST_F(CanvasBatch, HostileColourAndEllipseSizesSaturate) {
  const float nan = std::nanf("");
  canvas.Color(Color(nan, 1e30f, -1e30f, 1e30f));
  canvas.Alpha(nan);
  EXPECT_EQ(canvas.PackedColor(), 0u);
  canvas.Alpha(1.0f);
  EXPECT_EQ(canvas.PackedColor(), 0xFF00FF00u);
  const struct {
    float r;
    size_t segments;
  } cases[] = {{nan, 12}, {1e30f, 256}, {-HUGE_VALF, 256}};
  for (const auto& c : cases) {
    const size_t before = canvas.Vertices().size();
    canvas.DrawEllipse(10, 10, c.r, 4);
    EXPECT_EQ(canvas.Vertices().size() - before, 3 * c.segments) << c.r;
  }
}

TEST_F(CanvasBatch, TangentGoesIntoEveryVertex) {
  canvas.Tangent(Vec2f(0.25f, -2));
  canvas.DrawImageQuadPure(0, 0, 1, 0, 1, 1, 0, 1, sheet.get(), 0, 0, 8, 8);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(V(k).tx, 0.25f);
    EXPECT_EQ(V(k).ty, -2.0f);
  }
}

TEST_F(CanvasBatch, RectanglesAndShaderForms) {
  canvas.DrawRect(10, 10, -4, -3);  // leftwards and upwards
  ExpectQuad(canvas, 0, {10, 10, 6, 10, 6, 7, 10, 7});
  EXPECT_EQ(canvas.DrawOps()[0].material, nullptr);

  Shader own("own", "", "");
  Shader tint("tint", "", "");
  sheet->Shader(&own);
  canvas.DiscardBatch();
  canvas.DrawRect(0, 0, 16, 8, sheet.get(), static_cast<Shader*>(nullptr));
  canvas.DrawRect(Rectf(0, 0, 16, 8), sheet.get(), &tint);
  ASSERT_EQ(canvas.DrawOps().size(), 2u);
  EXPECT_EQ(canvas.DrawOps()[0].shader, &own);
  EXPECT_EQ(canvas.DrawOps()[1].shader, &tint);
  EXPECT_EQ(canvas.DrawOps()[1].material, sheet->Material());
  ExpectQuad(canvas, 4, {0, 0, 16, 0, 16, 8, 0, 8});
  EXPECT_EQ(V(6).s, 1.0f);

  // A source rectangle of the image, in its pixels.
  canvas.DiscardBatch();
  canvas.DrawRect(Rectf(0, 0, 8, 8), sheet.get(), Recti(64, 32, 96, 64));
  EXPECT_FLOAT_EQ(V(0).s, 0.5f);
  EXPECT_FLOAT_EQ(V(0).t, 0.25f);
  EXPECT_FLOAT_EQ(V(2).s, 0.75f);
  EXPECT_FLOAT_EQ(V(2).t, 0.5f);
}

TEST_F(CanvasBatch, DrawImageByHandleRotationAndScale) {
  Image img(20, 10, TextureFlags::Filter);
  canvas.DrawImage(&img, 5, 5);
  ExpectQuad(canvas, 0, {5, 5, 25, 5, 25, 15, 5, 15});
  img.Handle(Vec2f(0.5f, 0.5f));
  canvas.DrawImage(&img, 100, 100, 0, 2, 3);
  ExpectQuad(canvas, 4, {80, 85, 120, 85, 120, 115, 80, 115});
  canvas.DrawImage(&img, 0, 0, float(M_PI / 2), 1, 1);  // a quarter turn swaps the axes
  EXPECT_NEAR(V(8).x, 5, 1e-4);
  EXPECT_NEAR(V(8).y, -10, 1e-4);
}

TEST_F(CanvasBatch, FrameAndGrid) {
  canvas.DrawFrame(0, 0, 10, 5);
  ASSERT_EQ(canvas.DrawOps().size(), 2u);
  EXPECT_EQ(canvas.DrawOps()[0].primSize, 2);
  EXPECT_EQ(canvas.DrawOps()[0].count, 4);
  EXPECT_EQ(canvas.DrawOps()[1].primSize, 1);
  const float expect[] = {0, 0, 9, 0, 9, 0, 9, 4, 0, 4, 9, 4, 0, 0, 0, 4, 9, 4};
  ASSERT_EQ(canvas.Vertices().size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(V(i).x, expect[i * 2]) << i;
    EXPECT_EQ(V(i).y, expect[i * 2 + 1]) << i;
  }

  auto lines = [&](float step) {
    canvas.DiscardBatch();
    canvas.DrawGrid(0, 0, 17, 17, step);
    std::vector<std::array<float, 4>> out;
    for (size_t i = 0; i + 1 < canvas.Vertices().size(); i += 2)
      out.push_back({V(i).x, V(i).y, V(i + 1).x, V(i + 1).y});
    return out;
  };
  using L = std::vector<std::array<float, 4>>;
  EXPECT_EQ(lines(8), (L{{0, 0, 0, 16},
                         {8, 0, 8, 16},
                         {16, 0, 16, 16},
                         {0, 0, 16, 0},
                         {0, 8, 16, 8},
                         {0, 16, 16, 16},
                         {0, 16, 16, 16},
                         {16, 0, 16, 16}}));
  EXPECT_EQ(lines(0), (L{{0, 16, 16, 16}, {16, 0, 16, 16}}));
  EXPECT_EQ(lines(-8), (L{{0, 16, 16, 16}, {16, 0, 16, 16}}));  // steps away from x1: only the edges
  EXPECT_EQ(lines(1e-30f).size(), 2u);  // far too many lines: only the edges, and no hang
}

TEST_F(CanvasBatch, TextOperations) {
  auto page = std::make_shared<Image>(64, 64, TextureFlags::Filter);
  canvas.Font(TestFont(page));

  canvas.DrawTextBold("", 0, 0);
  canvas.DrawTextV("", 0, 0);
  canvas.DrawText("", 0, 0);
  EXPECT_TRUE(canvas.Vertices().empty());

  // Bold of one letter: the glyph twice, one pixel apart.
  canvas.DrawTextBold("A", 10, 20);
  ASSERT_EQ(canvas.Vertices().size(), 8u);
  ExpectQuad(canvas, 0, {11, 22, 15, 22, 15, 28, 11, 28});
  ExpectQuad(canvas, 4, {12, 22, 16, 22, 16, 28, 12, 28});
  EXPECT_FLOAT_EQ(V(1).s, 4.0f / 64);

  // Vertical: the second letter below the first by its source width, x moved by kerning only.
  canvas.DiscardBatch();
  canvas.DrawTextV("AB", 10, 10, 0, 0);
  ExpectQuad(canvas, 0, {11, 12, 15, 12, 15, 18, 11, 18});
  ExpectQuad(canvas, 4, {10, 16, 15, 16, 15, 23, 10, 23});

  // Size at 1×1 ends at x with its bottom on y (unscaled anchor), and grows right and down.
  canvas.DiscardBatch();
  canvas.DrawTextSize("AB", 40, 30, 1, 1);  // width 6 - 1 + 7 = 12, line 10
  ExpectQuad(canvas, 0, {29, 22, 33, 22, 33, 28, 29, 28});
  ExpectQuad(canvas, 4, {34, 22, 39, 22, 39, 29, 34, 29});
  canvas.DiscardBatch();
  canvas.DrawTextSize("A", 40, 30, 2, 3);
  ExpectQuad(canvas, 0, {35, 22, 43, 22, 43, 40, 35, 40});

  // Weighted bold grows each quad by weight / 10; handles move the anchor.
  canvas.DiscardBatch();
  canvas.DrawTextBold("A", 10, 20, 5, 0, 1);
  ExpectQuad(canvas, 0, {10.5f, 11.5f, 15.5f, 11.5f, 15.5f, 18.5f, 10.5f, 18.5f});

  // Glyph corners snap to the nearest integer, halves away from zero.
  canvas.DiscardBatch();
  canvas.DrawText("A", 0.5f, -2.5f);
  EXPECT_EQ(V(0).x, 2.0f);   // 1.5 -> 2
  EXPECT_EQ(V(0).y, -1.0f);  // -0.5 -> -1

  // Vertical size: height scaled by scaleY, advance down by width · scaleY.
  canvas.DiscardBatch();
  canvas.DrawTextVSize("AB", 0, 0, 2, 3);
  ExpectQuad(canvas, 0, {1, 2, 13, 2, 13, 14, 1, 14});
  EXPECT_EQ(V(4).y, 10.0f);  // 0 + 4·2 + offset 2
}

TEST_F(CanvasBatch, ThousandsOfGlyphQuadsBatchIntoOneOp) {
  auto page = std::make_shared<Image>(64, 64, TextureFlags::Filter);
  canvas.Font(TestFont(page));
  std::string line(100, 'A');
  for (int row = 0; row < 50; ++row) canvas.DrawText(line, 0, float(row * 10));
  for (int i = 0; i < 1000; ++i) canvas.DrawImageQuad(0, 0, 8, 0, 8, 8, 0, 8, page.get(), 0, 0, 8, 8);
  ASSERT_EQ(canvas.DrawOps().size(), 1u);
  EXPECT_EQ(canvas.DrawOps()[0].count, 6000);
  canvas.Flush();
  EXPECT_EQ(canvas.DrawCallCount(), 1);
  EXPECT_TRUE(canvas.Vertices().empty());
}

TEST_F(CanvasBatch, OpKeysSplitOnTextureBlendFilterAndClip) {
  Image other(8, 8, TextureFlags::Filter);
  canvas.DrawRect(0, 0, 1, 1, sheet.get());
  canvas.DrawRect(0, 0, 1, 1, &other);
  canvas.DrawRect(0, 0, 1, 1, &other);
  canvas.TextureFilteringEnabled(false);
  canvas.DrawRect(0, 0, 1, 1, &other);
  canvas.Viewport(Recti(10, 10, 20, 20));
  canvas.DrawRect(0, 0, 1, 1, &other);
  other.BlendMode(BlendMode::Additive);
  canvas.DrawRect(0, 0, 1, 1, &other);
  canvas.LineWidth(3);
  canvas.DrawLine(0, 0, 1, 1);
  canvas.LineWidth(1);
  canvas.DrawLine(0, 0, 1, 1);
  const auto& ops = canvas.DrawOps();
  ASSERT_EQ(ops.size(), 7u);
  EXPECT_EQ(ops[1].count, 2);
  EXPECT_TRUE(ops[1].filter);
  EXPECT_FALSE(ops[2].filter);
  EXPECT_EQ(ops[3].clip, Recti(10, 10, 20, 20));
  EXPECT_EQ(ops[4].blend, BlendMode::Additive);
  EXPECT_EQ(ops[5].lineWidth, 3.0f);
}

TEST_F(CanvasBatch, FullBufferFlushesFirst) {
  int quads = Canvas::MAX_VERTICES / 4;
  canvas.AddDrawOp(nullptr, nullptr, BlendMode::Alpha, 4, quads);
  EXPECT_EQ(canvas.FlushCount(), 0);
  canvas.DrawRect(0, 0, 1, 1);
  EXPECT_EQ(canvas.FlushCount(), 1);
  ASSERT_EQ(canvas.Vertices().size(), 4u);
  EXPECT_EQ(canvas.DrawOps()[0].count, 1);
}

TEST_F(CanvasBatch, ViewportIsAbsoluteMovesOriginAndClips) {
  canvas.Viewport(Recti(100, 50, 140, 70));
  canvas.Viewport(Recti(10, 20, 30, 40));  // not nested in the first
  canvas.DrawRect(0, 0, 5, 5);
  ExpectQuad(canvas, 0, {10, 20, 15, 20, 15, 25, 10, 25});
  EXPECT_EQ(canvas.DrawOps()[0].clip, Recti(10, 20, 30, 40));
  canvas.Viewport(Recti(240, 180, 300, 300));  // clipped to the target
  EXPECT_EQ(canvas.Clip(), Recti(240, 180, 256, 192));
}

TEST_F(CanvasBatch, ConcavePolygonTriangulatesInsideItsOutline) {
  // A "U" shape: a fan from vertex 0 would cover the notch.
  std::vector<float> u = {0, 0, 30, 0, 30, 30, 20, 30, 20, 10, 10, 10, 10, 30, 0, 30};
  canvas.DrawPoly(u);
  ASSERT_EQ(canvas.DrawOps().size(), 1u);
  EXPECT_EQ(canvas.DrawOps()[0].primSize, 3);
  EXPECT_EQ(canvas.DrawOps()[0].count, 6);
  double area = 0;
  for (size_t i = 0; i < canvas.Vertices().size(); i += 3) {
    const Vertex2f &a = V(i), &b = V(i + 1), &c = V(i + 2);
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    float cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
    EXPECT_FALSE(cx > 10 && cx < 20 && cy > 10) << "triangle in the notch";
  }
  EXPECT_DOUBLE_EQ(area, 30 * 30 - 10 * 20);
  canvas.DiscardBatch();
  canvas.DrawPoly(std::vector<float>{0, 0, 1, 1});  // fewer than three points
  EXPECT_TRUE(canvas.DrawOps().empty());
}

TEST(CanvasMaths, LerpSlerpAndAngles) {
  EXPECT_DOUBLE_EQ(Lerp(0, 10, 0.25), 2.5);
  EXPECT_DOUBLE_EQ(Slerp(0, 10, 0.25), 2.5);
  EXPECT_FLOAT_EQ(RadianToDegrees(float(M_PI)), 180.0f);
  EXPECT_FLOAT_EQ(DegreesToRadian(90), float(M_PI / 2));
}
