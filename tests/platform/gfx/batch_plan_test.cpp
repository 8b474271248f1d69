// How a recorded batch becomes GL draws: runs that share shader, blend and clip join, the
// default shader's runs share textures (untextured drawing reads the white texture), and a
// joined frame reads back the same pixels as one draw per op.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx_support.h"
#include "platform/batchplan.h"
#include "platform/canvas.h"
#include "platform/gl_canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"

using namespace mojo;

namespace {

std::shared_ptr<Image> Sheet(int size, const Color& c, int flags = TextureFlags::None) {
  Pixmap pm(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pm.SetPixel(x, y, (x + y) % 3 ? c : Color(0, 0, 0, 0.5f));
  return std::make_shared<Image>(pm, flags);
}

BatchPlan Plan(const Canvas& canvas, int units = BATCH_TEXTURE_UNITS) {
  BatchPlan plan;
  PlanBatch(canvas.Vertices(), canvas.DrawOps(), units, true, plan);
  return plan;
}

// Alternating lines, points, fills, triangles and quads of three sheets: a widget's drawing.
void Interleaved(Canvas& canvas, const std::vector<std::shared_ptr<Image>>& sheets) {
  for (int i = 0; i < 40; ++i) {
    const float x = float(i * 6 % 240), y = float(i * 11 % 180);
    canvas.Color(Color(0.2f + 0.02f * float(i), 0.5f, 1 - 0.02f * float(i), i % 3 ? 1.0f : 0.6f));
    canvas.DrawLine(x, y, x + 13, y + 7);
    canvas.DrawPoint(x + 2, y + 9);
    Image* s = sheets[size_t(i) % sheets.size()].get();
    canvas.DrawImageQuad(x, y, x + 4, y, x + 4, y + 4, x, y + 4, s, 0, 0, 4, 4);
    canvas.DrawRect(x + 3, y + 3, 4, 2);
    canvas.DrawTriangle(x, y + 12, x + 6, y + 12, x + 3, y + 16);
  }
}

}  // namespace

TEST(BatchPlan, RunsJoinUntilShaderBlendClipOrTextureUnitsChange) {
  auto a = Sheet(8, Color::Red), b = Sheet(8, Color::Green), c = Sheet(8, Color::Blue);
  Canvas canvas(256, 192);
  Interleaved(canvas, {a, b, c});
  ASSERT_GT(canvas.DrawOps().size(), 100u);
  BatchPlan plan = Plan(canvas);
  ASSERT_EQ(plan.Draws(), 1);
  EXPECT_EQ(plan.runs[0].units, 4);  // white and the three sheets
  EXPECT_EQ(canvas.BatchDrawCalls(), 1);

  // Every vertex names the unit of its own op's texture.
  for (const GLVertex& v : plan.vertices) {
    ASSERT_GE(v.unit, 0.0f);
    ASSERT_LT(v.unit, 4.0f);
  }

  struct Case {
    const char* what;
    void (*draw)(Canvas&, Image*, Image*);
    int draws;
  };
  static Shader other("other", "", "");
  const Case cases[] = {
      {"a shader of its own splits, and reads one texture",
       [](Canvas& k, Image* x, Image* y) {
         k.DrawRect(0, 0, 8, 8, x);
         k.DrawRect(0, 0, 8, 8, x, &other);
         k.DrawRect(0, 0, 8, 8, x, &other);
         k.DrawRect(0, 0, 8, 8, y, &other);
         k.DrawRect(0, 0, 4, 4);
       },
       4},
      {"a blend change splits",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4);
         k.BlendMode(BlendMode::Additive);
         k.DrawRect(0, 0, 4, 4);
         k.DrawRect(0, 0, 4, 4, x);
       },
       3},  // the image keeps its own blend mode
      {"a clip change splits",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4, x);
         k.Viewport(Recti(10, 10, 20, 20));
         k.DrawLine(0, 0, 4, 4);
       },
       2},
      {"a clear splits and is no draw",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4, x);
         k.Viewport(Recti(10, 10, 20, 20));
         k.Clear(Color::Black);
         k.Viewport(Recti(0, 0, 256, 192));
         k.DrawRect(0, 0, 4, 4, x);
       },
       2},
      {"one texture under two filter states splits",
       [](Canvas& k, Image*, Image*) {
         static auto filtered = Sheet(8, Color::White, TextureFlags::Filter);
         k.TextureFilteringEnabled(false);
         k.DrawRect(0, 0, 8, 8, filtered.get());
         k.DrawRect(0, 0, 4, 4);
         k.TextureFilteringEnabled(true);
         k.DrawRect(0, 0, 8, 8, filtered.get());
       },
       2},
      {"nearest-sampled pictures join at any scale, centres on texel edges and turned ones too",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4);
         k.DrawRect(10, 10, 20, 20, x);  // 8 texels over 20 pixels: the third centre is on an edge
         k.DrawRect(40, 10, 24, 24, x);
         k.DrawImageQuad(0, 8, 0, 0, 8, 0, 8, 8, x, 0, 0, 8, 8);
         k.DrawRect(0, 0, 4, 4);
       },
       1},
      {"a filtered picture not at one texel a pixel, a turned one or a mipmapped one keeps the default "
       "program",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4);
         static auto filtered = Sheet(8, Color::White, TextureFlags::Filter);
         static auto mipmapped = Sheet(8, Color::White, TextureFlags::FilterMipmap);
         k.TextureFilteringEnabled(true);
         k.DrawRect(0, 0, 12, 12, filtered.get());
         k.DrawRect(0, 0, 4, 4);
         k.DrawRect(20, 20, 8, 8, filtered.get());  // one texel a pixel: joins
         k.DrawImageQuad(0, 8, 0, 0, 8, 0, 8, 8, filtered.get(), 0, 0, 8, 8);
         k.DrawRect(0, 0, 4, 4, x);
         k.DrawRect(0, 0, 8, 8, mipmapped.get());
         k.DrawRect(0, 0, 4, 4);
       },
       7},
      {"nothing drawn costs no draw",
       [](Canvas& k, Image*, Image*) {
         k.DrawLine(5, 5, 5, 5);
         k.Viewport(Recti(10, 10, 10, 20));
         k.DrawRect(0, 0, 4, 4);
       },
       0},
  };
  for (const Case& cs : cases) {
    Canvas k(256, 192);
    cs.draw(k, a.get(), b.get());
    EXPECT_EQ(Plan(k).Draws(), cs.draws) << cs.what;
  }

  // Nine textures (and white) overflow eight units; one unit makes a draw per texture change.
  std::vector<std::shared_ptr<Image>> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(Sheet(4, Color(0.1f * float(i), 0.5f, 0.5f)));
  Canvas many(256, 192);
  for (auto& s : nine) many.DrawRect(0, 0, 4, 4, s.get());
  many.DrawRect(0, 0, 4, 4);
  EXPECT_EQ(Plan(many).Draws(), 2);
  EXPECT_EQ(Plan(many, 1).Draws(), 10);
}

TEST(BatchPlan, JoinedDrawsReadBackTheSamePixelsAsOneDrawPerOp) {
  ASSERT_TRUE(HasGL());
  auto a = Sheet(8, Color::Red), b = Sheet(16, Color::Green, TextureFlags::FilterMipmap), c = Sheet(4, Color::Blue);
  auto picture = Sheet(64, Color::White, TextureFlags::FilterMipmap);
  auto odd = Sheet(12, Color(0.9f, 0.6f, 0.1f));  // its texel edges are no binary fractions
  auto render = [&](bool join) {
    Canvas::JoinDraws(join);
    auto target = std::make_shared<Image>(256, 192, TextureFlags::Dynamic);
    Canvas canvas(target);
    canvas.Clear(Color(0.1f, 0.1f, 0.1f, 1));
    Interleaved(canvas, {a, b, c});  // b filtered: on its own
    canvas.TextureFilteringEnabled(false);
    Interleaved(canvas, {c, b});
    // A border and a picture scaled over it, as a game window composes its layers.
    canvas.Color(Color(0.3f, 0.2f, 0.8f));
    canvas.DrawRect(0, 0, 256, 192);
    canvas.Color(Color::White);
    canvas.DrawRect(20, 10, 174, 140, picture.get());
    canvas.DrawRect(20, 150, 32, 32, a.get());
    // Nearest-sampled pictures joined with untextured drawing: pixel centres on texel edges,
    // a texture of no power-of-two size, off-pixel corners and a quarter turn.
    canvas.DrawRect(0, 186, 4, 4);
    canvas.DrawRect(60, 150, 20, 20, a.get());
    canvas.DrawRect(84, 150, 29, 27, odd.get());
    canvas.DrawRect(116.25f, 150.5f, 37, 37, odd.get());
    canvas.DrawImageQuad(156, 182, 156, 150, 188, 150, 188, 182, c.get(), 0, 0, 4, 4);
    canvas.DrawImageQuad(192.5f, 177, 192.5f, 151, 218.5f, 151, 218.5f, 177, odd.get(), 0, 0, 12, 12);
    canvas.DrawLine(60, 150, 230, 185);
    const int planned = canvas.BatchDrawCalls();
    const uint64_t before = GLDrawCalls();
    auto pm = canvas.CopyPixmap(0, 0, 256, 192);
    EXPECT_EQ(GLDrawCalls() - before, uint64_t(planned));
    EXPECT_EQ(canvas.DrawCallCount(), planned);
    Canvas::JoinDraws(true);
    return std::pair{pm, planned};
  };
  auto [separate, opDraws] = render(false);
  auto [joined, draws] = render(true);
  ASSERT_TRUE(separate && joined);
  EXPECT_GT(opDraws, 300);
  EXPECT_LT(draws, 90);
  EXPECT_TRUE(separate->EncodePNG() == joined->EncodePNG());
}
