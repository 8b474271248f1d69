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
      {"a clip change splits where the clip cuts an op",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4, x);
         k.Viewport(Recti(10, 10, 20, 20));
         k.DrawLine(0, 0, 14, 4);  // runs out of the viewport
         k.DrawRect(2, 2, 4, 4);   // same clip: joins
       },
       2},
      {"clips that cut nothing off join, and the run's clip grows to hold them",
       [](Canvas& k, Image* x, Image*) {
         k.DrawRect(0, 0, 4, 4, x);
         k.Viewport(Recti(10, 10, 20, 20));
         k.DrawLine(0, 0, 4, 4);
         k.Viewport(Recti(30, 10, 60, 20));
         k.DrawRect(0, 0, 30, 10, x);
         k.DrawPoint(29, 9);
       },
       1},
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

// An op joins an earlier run only past ops whose pixels it does not meet (line widths and
// point pixels included) and never past a clear; within a run ops keep their order.
TEST(BatchPlan, OpsJoinEarlierRunsOnlyPastOpsTheyDoNotMeet) {
  static Shader other("other", "", "");
  auto x = Sheet(8, Color::Red);
  struct Case {
    const char* what;
    void (*after)(Canvas&);  // drawn after a fill at (0, 0) and the other shader's op at (50, 50)-(60, 60)
    int draws;
  };
  const Case cases[] = {
      {"a fill apart from it joins the first run", [](Canvas& k) { k.DrawRect(20, 0, 10, 10); }, 2},
      {"a fill over it does not", [](Canvas& k) { k.DrawRect(55, 55, 10, 10); }, 3},
      {"a fill meeting it on one pixel does not", [](Canvas& k) { k.DrawRect(59, 59, 10, 10); }, 3},
      {"a fill touching its edge joins", [](Canvas& k) { k.DrawRect(60, 50, 10, 10); }, 2},
      {"a thin line beside it joins", [](Canvas& k) { k.DrawLine(40, 47, 70, 47); }, 2},
      {"a wide line reaching it does not",
       [](Canvas& k) {
         k.LineWidth(8);
         k.DrawLine(40, 47, 70, 47);
       },
       3},
      {"a point on its last pixel does not", [](Canvas& k) { k.DrawPoint(59, 59); }, 3},
      {"a point beside it joins", [](Canvas& k) { k.DrawPoint(60, 59); }, 2},
      {"a fill apart from it does not pass a clear",
       [](Canvas& k) {
         k.Viewport(Recti(200, 100, 220, 120));
         k.Clear(Color::Black);
         k.Viewport(Recti(0, 0, 256, 192));
         k.DrawRect(20, 0, 10, 10);
       },
       3},
      {"a fill apart from it and from a later op of the other shader joins the first run",
       [](Canvas& k) {
         static auto z = Sheet(4, Color::Green);
         k.DrawRect(100, 100, 10, 10, z.get(), &other);
         k.DrawRect(20, 0, 10, 10);
       },
       3},
  };
  for (const Case& cs : cases) {
    Canvas k(256, 192);
    k.DrawRect(0, 0, 10, 10);
    k.DrawRect(50, 50, 10, 10, x.get(), &other);
    cs.after(k);
    EXPECT_EQ(Plan(k).Draws(), cs.draws) << cs.what;
  }

  // Overlapping fills of two sheets past a third shader's op: the first run takes the later
  // fills in the order they were recorded.
  Canvas k(256, 192);
  auto y = Sheet(8, Color::Blue);
  k.DrawRect(0, 0, 10, 10, x.get());
  k.DrawRect(100, 100, 10, 10, y.get(), &other);
  k.DrawRect(5, 5, 10, 10, y.get());
  k.DrawRect(8, 8, 10, 10, x.get());
  BatchPlan plan = Plan(k);
  ASSERT_EQ(plan.Draws(), 2);
  const DrawRun& run = plan.runs[0];
  ASSERT_EQ(run.vertexCount, 18);
  const float order[3][2] = {{0, 0}, {5, 5}, {8, 8}};
  for (int q = 0; q < 3; ++q) {
    const GLVertex& v = plan.vertices[size_t(run.firstVertex + q * 6)];
    EXPECT_EQ(v.x, order[q][0]) << q;
    EXPECT_EQ(v.y, order[q][1]) << q;
    EXPECT_EQ(run.textures[int(v.unit)], (q == 1 ? y : x)->Texture()) << q;
  }
}

// How far back an op looks: the latest run and 64 before it, and at most 512 earlier ops
// of the runs whose reach it meets (past either it takes them to meet, and starts a run).
TEST(BatchPlan, LookBackStopsAtSixtyFiveRunsAndFiveHundredTwelveOps) {
  for (int between : {64, 65}) {
    Canvas k(256, 192);
    k.DrawRect(0, 0, 4, 4);
    // Each meets the one before and changes blend: a run apiece.
    for (int i = 0; i < between; ++i) {
      k.BlendMode(i % 2 ? BlendMode::Additive : BlendMode::Multiply);
      k.DrawRect(100, 100, 4, 4);
    }
    k.BlendMode(BlendMode::Alpha);
    k.DrawRect(0, 10, 4, 4);
    EXPECT_EQ(Plan(k).Draws(), 1 + between + (between > 64 ? 1 : 0)) << between;
  }
  for (int ops : {512, 513}) {
    Canvas k(256, 192);
    k.DrawRect(0, 0, 4, 4);
    // One additive run whose reach holds the last op's pixel, none of whose ops meets it:
    // points and lines take turns, so that each is an op of its own.
    k.BlendMode(BlendMode::Additive);
    for (int i = 0; i < ops; ++i) {
      const float px = float(100 + i % 100), py = float(20 + 2 * (i / 100));
      if (i % 2) k.DrawPoint(px, py);
      else k.DrawLine(px, py, px + 0.5f, py);
    }
    k.BlendMode(BlendMode::Alpha);
    k.DrawRect(150, 21, 1, 1);  // inside the run's reach, on no pixel of it
    ASSERT_EQ(k.DrawOps().size(), size_t(ops) + 2);
    EXPECT_EQ(Plan(k).Draws(), ops > 512 ? 3 : 2) << ops;
  }
}

// Shapes whose every coordinate lies beyond what an int holds on one axis reach no pixel:
// they meet nothing, and later ops join earlier runs past them.
TEST(BatchPlan, ShapesFarPastTheClipReachNothing) {
  const struct {
    const char* what;
    void (*draw)(Canvas&);
  } cases[] = {
      {"rect", [](Canvas& k) { k.DrawRect(-3e9f, 10, 5, 5); }},
      {"point", [](Canvas& k) { k.DrawPoint(3e9f, 3e9f); }},
      {"line", [](Canvas& k) { k.DrawLine(-3e9f, 0, -3e9f, 10); }},
      {"below", [](Canvas& k) { k.DrawRect(10, 3e9f, 5, 5); }},
  };
  for (const auto& c : cases) {
    Canvas k(256, 192);
    k.DrawRect(0, 0, 20, 20);
    k.BlendMode(BlendMode::Additive);
    c.draw(k);
    k.BlendMode(BlendMode::Alpha);
    k.DrawRect(5, 5, 20, 20);
    BatchPlan plan = Plan(k);
    EXPECT_EQ(plan.Draws(), 2) << c.what;
    ASSERT_EQ(plan.placed.size(), 3u) << c.what;
    EXPECT_TRUE(plan.placed[1].reach.Empty()) << c.what;
  }
}

TEST(BatchPlan, JoinedDrawsReadBackTheSamePixelsAsOneDrawPerOp) {
  ASSERT_TRUE(HasGL());
  auto a = Sheet(8, Color::Red), b = Sheet(16, Color::Green, TextureFlags::FilterMipmap),
       c = Sheet(4, Color::Blue);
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
    // Widgets in viewports of their own, some cut by them, with additive glows between them:
    // later ops go back past those they do not meet.
    for (int i = 0; i < 12; ++i) {
      canvas.Viewport(Recti(i * 20, 100, i * 20 + 20, 140));
      canvas.BlendMode(i % 3 ? BlendMode::Alpha : BlendMode::Additive);
      canvas.Color(Color(0.1f * float(i % 5), 0.4f, 0.9f, 0.7f));
      canvas.DrawRect(2, 2, 16, 12);
      canvas.DrawRect(10, 20, 16, 12, c.get());  // runs out of the viewport
      canvas.BlendMode(BlendMode::Alpha);
      canvas.LineWidth(float(1 + i % 3));
      canvas.DrawLine(1, 36, 18, 30);
      canvas.DrawPoint(float(i), 38);
    }
    canvas.Viewport(Recti(0, 0, 256, 192));
    canvas.LineWidth(1);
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
