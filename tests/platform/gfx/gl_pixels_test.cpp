// Real pixels: draw under the offscreen video driver on Mesa's software GL and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "platform/window.h"

using namespace mojo;

namespace {

constexpr uint32_t kBlack = 0x000000ff, kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff,
                   kWhite = 0xffffffff;

struct GLPixels : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(HasGL()) << "no GL context under the offscreen driver"; }
  std::shared_ptr<Image> target = std::make_shared<Image>(256, 192, TextureFlags::FilterMipmap);
  Canvas canvas{target};

  std::shared_ptr<Pixmap> Read() {
    auto pm = canvas.CopyPixmap(0, 0, 256, 192);
    EXPECT_TRUE(pm);
    return pm ? pm : std::make_shared<Pixmap>(256, 192);
  }
  // Counts pixels of the colour inside r.
  static int Count(const Pixmap& pm, const Recti& r, uint32_t c) {
    int n = 0;
    for (int y = r.minY; y < r.maxY; ++y)
      for (int x = r.minX; x < r.maxX; ++x) n += RGBA(pm, x, y) == c;
    return n;
  }
};

std::shared_ptr<Image> Checker2x2(int flags) {
  Pixmap pm(2, 2);
  pm.SetPixel(0, 0, Color(1, 0, 0));
  pm.SetPixel(1, 0, Color(0, 1, 0));
  pm.SetPixel(0, 1, Color(0, 0, 1));
  pm.SetPixel(1, 1, Color(1, 1, 1));
  return std::make_shared<Image>(pm, flags);
}

}  // namespace

TEST_F(GLPixels, FilledRectangleExactEdges) {
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(1, 0, 0, 1));
  canvas.DrawRect(10, 20, 30, 5);
  canvas.DrawRect(100, 100, -10, -10);  // upwards and leftwards: 90..99
  auto pm = Read();
  EXPECT_EQ(Count(*pm, Recti(10, 20, 40, 25), kRed), 150);
  EXPECT_EQ(Count(*pm, Recti(0, 0, 256, 192), kRed), 250);
  EXPECT_EQ(RGBA(*pm, 9, 20), kBlack);
  EXPECT_EQ(RGBA(*pm, 40, 24), kBlack);
  EXPECT_EQ(RGBA(*pm, 90, 90), kRed);
  EXPECT_EQ(RGBA(*pm, 99, 99), kRed);
  EXPECT_EQ(RGBA(*pm, 100, 100), kBlack);
}

TEST_F(GLPixels, FilteringSwitchOverridesTheTextureFilter) {
  auto img = Checker2x2(TextureFlags::FilterMipmap);
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(1, 1, 1, 1));
  canvas.TextureFilteringEnabled(false);
  canvas.DrawRect(0, 0, 16, 16, img.get());
  canvas.TextureFilteringEnabled(true);
  canvas.DrawRect(32, 0, 16, 16, img.get());
  auto pm = Read();
  // Off: four solid 8×8 blocks, exactly.
  EXPECT_EQ(Count(*pm, Recti(0, 0, 8, 8), kRed), 64);
  EXPECT_EQ(Count(*pm, Recti(8, 0, 16, 8), kGreen), 64);
  EXPECT_EQ(Count(*pm, Recti(0, 8, 8, 16), kBlue), 64);
  EXPECT_EQ(Count(*pm, Recti(8, 8, 16, 16), kWhite), 64);
  // On: the texture's own linear filter blends across the middle.
  uint32_t mid = RGBA(*pm, 32 + 7, 3);
  EXPECT_NE(mid, kRed);
  EXPECT_NE(mid, kGreen);
}

TEST_F(GLPixels, ViewportMovesTheOriginAndClips) {
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Viewport(Recti(50, 40, 60, 50));
  canvas.Color(Color(0, 1, 0, 1));
  canvas.DrawRect(-100, -100, 1000, 1000);
  canvas.Color(Color(1, 0, 0, 1));
  canvas.DrawPoint(0, 0);
  canvas.Viewport(Recti(0, 0, 256, 192));
  auto pm = Read();
  EXPECT_EQ(Count(*pm, Recti(0, 0, 256, 192), kGreen), 99);
  EXPECT_EQ(RGBA(*pm, 50, 40), kRed);
  EXPECT_EQ(RGBA(*pm, 59, 49), kGreen);
  EXPECT_EQ(RGBA(*pm, 60, 49), kBlack);
  EXPECT_EQ(RGBA(*pm, 49, 45), kBlack);
}

TEST_F(GLPixels, PremultipliedBlending) {
  canvas.Clear(Color(0, 0, 1, 1));
  canvas.Color(Color(1, 0, 0, 0.5f));
  canvas.DrawRect(0, 0, 10, 10);
  // A half-transparent texel of a loaded picture is premultiplied on upload.
  Pixmap half(1, 1);
  half.SetPixel(0, 0, uint8_t(0), uint8_t(255), uint8_t(0), uint8_t(128));
  Image img(half, TextureFlags::None);
  canvas.Color(Color(1, 1, 1, 1));
  canvas.DrawRect(20, 0, 10, 10, &img);
  auto pm = Read();
  EXPECT_TRUE(Near(RGBA(*pm, 5, 5), 0x80007fff)) << std::hex << RGBA(*pm, 5, 5);
  EXPECT_TRUE(Near(RGBA(*pm, 25, 5), 0x00807fff)) << std::hex << RGBA(*pm, 25, 5);
}

TEST_F(GLPixels, LinesPointsAndFrame) {
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(1, 1, 1, 1));
  canvas.DrawLine(10, 100, 19, 100);  // between pixel centres: 10..18
  canvas.LineWidth(3);
  canvas.DrawLine(30, 100, 40, 100);
  canvas.LineWidth(1);
  canvas.DrawPoint(5, 5);
  canvas.DrawFrame(100, 10, 10, 5);
  auto pm = Read();
  EXPECT_EQ(Count(*pm, Recti(0, 99, 25, 102), kWhite), 9);
  EXPECT_EQ(RGBA(*pm, 10, 100), kWhite);
  EXPECT_EQ(RGBA(*pm, 18, 100), kWhite);
  EXPECT_EQ(Count(*pm, Recti(30, 98, 41, 103), kWhite), 30);  // 3 rows of 10
  EXPECT_EQ(Count(*pm, Recti(0, 0, 20, 20), kWhite), 1);
  EXPECT_EQ(RGBA(*pm, 5, 5), kWhite);
  // The frame: a closed one-pixel outline of 10×5, nothing inside.
  EXPECT_EQ(Count(*pm, Recti(100, 10, 110, 15), kWhite), 2 * 10 + 2 * 3);
  EXPECT_EQ(Count(*pm, Recti(101, 11, 109, 14), kWhite), 0);
  EXPECT_EQ(RGBA(*pm, 109, 14), kWhite);
}

TEST_F(GLPixels, ConcavePolygonAndOval) {
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(0, 1, 0, 1));
  canvas.DrawPoly({0, 0, 30, 0, 30, 30, 20, 30, 20, 10, 10, 10, 10, 30, 0, 30});
  canvas.DrawOval(100, 100, 40, 20);
  auto pm = Read();
  EXPECT_EQ(Count(*pm, Recti(0, 0, 30, 30), kGreen), 900 - 200);
  EXPECT_EQ(Count(*pm, Recti(10, 10, 20, 30), kGreen), 0);  // the notch stays empty
  EXPECT_EQ(RGBA(*pm, 120, 110), kGreen);
  EXPECT_EQ(RGBA(*pm, 101, 101), kBlack);
  EXPECT_EQ(RGBA(*pm, 138, 118), kBlack);
  EXPECT_EQ(RGBA(*pm, 138, 110), kGreen);
}

TEST_F(GLPixels, TextInTheDefaultFont) {
  auto font = Font::Default();
  ASSERT_TRUE(font) << "no default font";
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(1, 1, 1, 1));
  canvas.DrawText("Hello", 10, 10);
  auto pm = Read();
  int w = int(font->TextWidth("Hello")), h = int(font->Height());
  int lit = 0;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      bool on = (RGBA(*pm, x, y) >> 8) != 0;
      bool inside = x >= 10 && x < 10 + w + 1 && y >= 10 && y < 10 + h + 1;
      if (on && !inside) ADD_FAILURE() << "ink outside the text box at " << x << "," << y;
      lit += on;
    }
  EXPECT_GT(lit, 30);
  // An 'H' has two upright strokes: the column through its left stroke is inked.
  const Glyph& g = font->GetGlyph('H');
  int strokeX = 10 + int(g.offset.x) + 1;
  EXPECT_NE(RGBA(*pm, strokeX, 10 + int(g.offset.y) + g.rect.Height() / 2) >> 8, 0u);
}

TEST_F(GLPixels, OffscreenImageKeepsItsPixelsAcrossFlushes) {
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(1, 0, 0, 1));
  canvas.DrawRect(0, 0, 4, 4);
  canvas.Flush();
  canvas.Color(Color(0, 0, 1, 1));
  canvas.DrawRect(8, 0, 4, 4);
  canvas.Flush();
  Canvas again(target);  // a new canvas on the same image does not clear it either
  again.Color(Color(0, 1, 0, 1));
  again.DrawRect(16, 0, 4, 4);
  auto pm = again.CopyPixmap(0, 0, 32, 4);
  ASSERT_TRUE(pm);
  EXPECT_EQ(RGBA(*pm, 1, 1), kRed);
  EXPECT_EQ(RGBA(*pm, 9, 1), kBlue);
  EXPECT_EQ(RGBA(*pm, 17, 1), kGreen);
}

TEST_F(GLPixels, ShadersFromTextAndFailures) {
  EXPECT_FALSE(Shader::FromText("no sections", "void main() {}"));
  EXPECT_FALSE(
      Shader::FromText("bad", "//@vertex\nvoid main() { nonsense; }\n//@fragment\nvoid main() {}\n"));
  EXPECT_FALSE(Shader::Load("asset::no-such-shader.glsl"));
  // A shader that ignores the texture and paints the vertex colour's green as red.
  auto own = Shader::FromText("swap", R"(//@vertex
attribute vec2 a_Position;
attribute vec4 a_Color;
uniform mat4 u_Matrix;
varying vec4 v_Color;
void main() { v_Color = a_Color; gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0); }
//@fragment
varying vec4 v_Color;
void main() { gl_FragColor = vec4(v_Color.g, 0.0, 0.0, 1.0); }
)");
  ASSERT_TRUE(own);
  auto img = Checker2x2(TextureFlags::None);
  canvas.Clear(Color(0, 0, 0, 1));
  canvas.Color(Color(0, 1, 0, 1));
  canvas.DrawRect(0, 0, 8, 8, img.get(), own.get());
  canvas.DrawRect(10, 0, 8, 8, img.get(), static_cast<Shader*>(nullptr));  // the image's own
  auto pm = Read();
  EXPECT_EQ(RGBA(*pm, 1, 1), kRed);
  EXPECT_EQ(RGBA(*pm, 11, 1), 0x000000ff);  // red texel × green colour
  EXPECT_EQ(RGBA(*pm, 17, 1), kGreen);      // green texel × green colour
}

// The canvas's programs take each attribute they are fed: the position places the quad, the
// texture coordinate picks the texel, the colour tints it. One image draws with the default
// shader; two images in one batch share one draw of the multi-texture program.
TEST_F(GLPixels, CanvasProgramsTakePositionTextureAndColour) {
  // Every attribute the vertex program declares is one the canvas binds and feeds.
  std::istringstream lines(Shader::CanvasVertexSource(true));
  int declared = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("attribute ", 0) != 0) continue;
    const std::string name = line.substr(line.rfind(' ') + 1, line.size() - line.rfind(' ') - 2);
    EXPECT_NE(std::find(std::begin(SHADER_ATTRIBUTE_NAMES), std::end(SHADER_ATTRIBUTE_NAMES), name),
              std::end(SHADER_ATTRIBUTE_NAMES))
        << name;
    ++declared;
  }
  EXPECT_EQ(declared, 4);  // all but the tangent
  auto first = Checker2x2(TextureFlags::None), second = Checker2x2(TextureFlags::None);
  const uint32_t kYellow = 0xffff00ff;
  for (int images : {1, 2}) {
    canvas.Clear(Color(0, 0, 0, 1));
    const int cleared = canvas.BatchDrawCalls();
    canvas.Color(Color(1, 1, 0, 1));  // red and green stay, blue goes black, white turns yellow
    canvas.DrawRect(8, 8, 8, 8, first.get());
    if (images == 2) canvas.DrawRect(24, 8, 8, 8, second.get());
    EXPECT_EQ(canvas.BatchDrawCalls() - cleared, 1) << images;
    auto pm = Read();
    for (int x0 : {8, 24}) {
      if (x0 == 24 && images == 1) continue;
      EXPECT_EQ(RGBA(*pm, x0 + 1, 9), kRed) << images << " " << x0;
      EXPECT_EQ(RGBA(*pm, x0 + 6, 9), kGreen) << images << " " << x0;
      EXPECT_EQ(RGBA(*pm, x0 + 1, 14), kBlack) << images << " " << x0;
      EXPECT_EQ(RGBA(*pm, x0 + 6, 14), kYellow) << images << " " << x0;
      EXPECT_EQ(Count(*pm, Recti(x0, 8, x0 + 8, 16), kBlack), 16) << images << " " << x0;
    }
    EXPECT_EQ(Count(*pm, Recti(0, 0, 256, 8), kBlack), 256 * 8) << images;  // nothing above the quads
  }
}

TEST_F(GLPixels, CopyPixmapSavesAndLoadsAsPng) {
  canvas.Clear(Color(0, 0, 0, 0));
  canvas.Color(Color(1, 0.5f, 0, 1));
  canvas.DrawRect(1, 1, 2, 2);
  auto pm = canvas.CopyPixmap(0, 0, 4, 4);
  ASSERT_TRUE(pm);
  std::string path = ScratchDir() + "copy.png";
  ASSERT_TRUE(pm->Save(path));
  auto back = Pixmap::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 4);
  EXPECT_EQ(back->GetPixelARGB(1, 1), 0xffff8000u);
  EXPECT_EQ(back->GetPixelARGB(0, 0), 0u);
  auto img = Image::Load(path);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->FilePath(), "");
  EXPECT_EQ(img->Width(), 4);
}

// The target keeps premultiplied colour; what comes back is straight, so a saved copy of a
// half-transparent drawing is not darker than the drawing.
TEST_F(GLPixels, CopiedPixelsHaveStraightAlphaSoASaveWritesWhatWasDrawn) {
  canvas.Clear(Color(0, 0, 0, 0));
  canvas.Color(Color(243 / 255.0f, 10 / 255.0f, 128 / 255.0f, 243 / 255.0f));
  canvas.DrawRect(0, 0, 4, 4);
  canvas.Color(Color(1, 1, 1, 0.25f));
  canvas.DrawRect(4, 0, 4, 4);
  auto pm = canvas.CopyPixmap(0, 0, 8, 4);
  ASSERT_TRUE(pm);
  EXPECT_TRUE(Near(RGBA(*pm, 1, 1), 0xf30a80f3, 1)) << std::hex << RGBA(*pm, 1, 1);
  EXPECT_TRUE(Near(RGBA(*pm, 5, 1), 0xffffff40, 1)) << std::hex << RGBA(*pm, 5, 1);
  const std::string path = ScratchDir() + "straight.png";
  ASSERT_TRUE(pm->Save(path));
  auto back = Pixmap::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(RGBA(*back, 1, 1), RGBA(*pm, 1, 1));

  // Drawn again, the saved picture gives the pixels the first drawing gave.
  auto again = Image::Load(path, nullptr, TextureFlags::None);
  ASSERT_TRUE(again);
  auto first = marrow_test::RenderOffscreen(8, 4, [&](Canvas& c) {
    c.Color(Color(243 / 255.0f, 10 / 255.0f, 128 / 255.0f, 243 / 255.0f));
    c.DrawRect(0, 0, 4, 4);
  });
  auto redrawn = marrow_test::RenderOffscreen(8, 4, [&](Canvas& c) { c.DrawRect(0, 0, 8, 4, again.get()); });
  ASSERT_TRUE(first && redrawn);
  EXPECT_EQ(RGBA(*redrawn, 1, 1), RGBA(*first, 1, 1));
}

// The whole road: a window draws an off-screen layer and every primitive; the window's own
// framebuffer is read back inside its render pass.
TEST_F(GLPixels, WindowComposesAnOffscreenLayer) {
  struct TestWindow : Window {
    using Window::Window;
    std::shared_ptr<Image> layer;
    std::shared_ptr<Pixmap> seen;
    void OnRender(Canvas& c) override {
      c.TextureFilteringEnabled(false);
      c.Color(Color(1, 1, 1, 1));
      c.DrawRect(40, 30, 256, 192, layer.get());
      c.Color(Color(1, 1, 0, 1));
      c.DrawLine(0, 300, 100, 300);
      c.DrawPoint(310, 5);
      c.DrawCircle(300, 200, 10);
      c.DrawPoly({200, 250, 260, 250, 230, 290});
      c.Color(Color(1, 1, 1, 1));
      c.DrawText("Marrowfest", 10, 250);
      seen = c.CopyPixmap(0, 0, c.Width(), c.Height());
    }
  };
  // Draw the layer: the same primitives in an image.
  canvas.Clear(Color(0, 0, 0.5f, 1));
  canvas.Color(Color(1, 0, 0, 1));
  canvas.DrawRect(0, 0, 128, 96);
  canvas.Color(Color(0, 1, 0, 1));
  canvas.DrawLine(0, 100, 255, 100);
  canvas.DrawCircle(200, 150, 20);
  canvas.Color(Color(1, 1, 1, 1));
  canvas.DrawText("layer", 140, 10);
  canvas.Flush();

  TestWindow w("gfx test", 320, 320, WindowFlags::Resizable);
  w.ClearColor(Color(0.2f, 0.2f, 0.2f, 1));
  w.layer = target;
  TestApp().UpdateWindows();
  ASSERT_TRUE(w.seen);
  const Pixmap& pm = *w.seen;
  ASSERT_EQ(pm.Width(), 320);
  EXPECT_TRUE(Near(RGBA(pm, 2, 2), 0x333333ff));  // the clear colour
  EXPECT_EQ(RGBA(pm, 40, 30), kRed);              // layer's top-left lands upright
  EXPECT_EQ(RGBA(pm, 40 + 127, 30 + 95), kRed);
  EXPECT_TRUE(Near(RGBA(pm, 40 + 130, 30 + 5), 0x000080ff));
  EXPECT_EQ(RGBA(pm, 40 + 50, 30 + 100), kGreen);
  EXPECT_EQ(RGBA(pm, 40 + 200, 30 + 150), kGreen);
  EXPECT_EQ(RGBA(pm, 50, 300), 0xffff00ff);
  EXPECT_EQ(RGBA(pm, 310, 5), 0xffff00ff);
  EXPECT_EQ(RGBA(pm, 300, 200), 0xffff00ff);
  EXPECT_EQ(RGBA(pm, 230, 260), 0xffff00ff);
  ASSERT_TRUE(pm.Save(ScratchDir() + "window.png"));
}

// An image released between its draw and the flush is still drawn (the batch holds its
// texture); afterwards the batch lets it go.
TEST_F(GLPixels, ImageReleasedBeforeFlushIsStillDrawn) {
  canvas.Clear(Color(0, 0, 0, 1));
  std::weak_ptr<Texture> texture;
  {
    Pixmap pm(4, 4);
    pm.Clear(Color(0, 1, 0, 1));
    auto image = std::make_shared<Image>(pm, TextureFlags::None);
    texture = image->SharedTexture();
    canvas.DrawRect(20, 30, 40, 10, image.get());
  }
  EXPECT_FALSE(texture.expired());
  auto pm = Read();
  EXPECT_TRUE(texture.expired());
  EXPECT_EQ(Count(*pm, Recti(20, 30, 60, 40), kGreen), 400);
  EXPECT_EQ(RGBA(*pm, 61, 35), kBlack);
}

// Mesa's software GL left to its worker threads can have a worker unlock a fence that the
// drawing thread has already freed, which corrupts the heap after minutes of play; the
// application keeps the driver on the drawing thread whatever the environment says, so a
// frame of the game's kind (a layer, then a window composing it) starts no worker.
TEST_F(GLPixels, TheSoftwareGLDrawsOnTheDrawingThread) {
  canvas.Clear(Color(0, 0, 1, 1));
  canvas.Flush();
  struct LayerWindow : Window {
    using Window::Window;
    std::shared_ptr<Image> layer;
    void OnRender(Canvas& c) override { c.DrawRect(0, 0, 64, 48, layer.get()); }
  } w("gfx test", 64, 48, 0);
  w.layer = target;
  TestApp().UpdateWindows();
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "0");
  std::vector<std::string> workers;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    std::getline(in, name);
    if (name.rfind("llvmpipe", 0) == 0) workers.push_back(name);
  }
  EXPECT_TRUE(workers.empty()) << workers.size() << " rasterising threads, the first " << workers[0];
}
