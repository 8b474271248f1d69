// Canvas::DrawRectCopy against the draw it stands for: DrawRect of the image in white, unblended.
// The copy is scaled on the CPU and blitted, so every pixel is compared with the draw's, on
// images and on a window, at scales whose pixel centres fall on texel edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "platform/canvas.h"
#include "platform/gl_copy.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/window.h"

using namespace mojo;

namespace {

// A source of texels no two neighbours share, alpha included (premultiplied: colour <= alpha).
std::shared_ptr<Image> Texels(int w, int h, int flags) {
  Pixmap pm(w, h);
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      uint8_t* p = pm.PixelPtr(x, y);
      p[3] = uint8_t(128 + (state >> 25));
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(((state >> (8 * c)) & 255) * p[3] / 255);
    }
  auto image = std::make_shared<Image>(pm, flags);
  image->BlendMode(BlendMode::Opaque);
  return image;
}

struct Case {
  const char* what;
  int targetW, targetH;
  Rectf rect;
  int texW, texH;
  Recti sub;  // the image's rectangle of the texture (empty: all of it)
  int flags;
  bool turned;
  uint64_t blits;  // the copy's blits: 0 where it is drawn the plain way
};

const Case CASES[] = {
    {"the default window's screen",
     856,
     640,
     {80, 40, 776, 600},
     256,
     192,
     {},
     TextureFlags::FilterMipmap,
     false,
     1},
    {"1280 x 1024's screen",
     1280,
     1024,
     {80, 40, 1200, 984},
     256,
     192,
     {},
     TextureFlags::FilterMipmap,
     false,
     1},
    {"1920 x 1080's screen",
     1920,
     1080,
     {80, 40, 1840, 1040},
     256,
     192,
     {},
     TextureFlags::FilterMipmap,
     false,
     1},
    {"shrunk", 300, 200, {10, 20, 110, 95}, 256, 192, {}, 0, false, 1},
    {"mirrored", 300, 200, {250, 10, 30, 190}, 64, 48, {}, 0, false, 1},
    {"part of a texture", 300, 200, {5, 5, 295, 195}, 64, 48, {8, 4, 40, 30}, 0, false, 1},
    {"half pixels", 300, 200, {10.5f, 20, 110, 95}, 64, 48, {}, 0, false, 0},
    {"turned", 300, 200, {10, 20, 110, 95}, 64, 48, {}, 0, true, 0},
    {"wrapping", 300, 200, {10, 20, 110, 95}, 64, 48, {}, TextureFlags::WrapS, false, 0},
};

// The case drawn on the canvas, the copy's way or the draw's, with a bar under it and one over it.
void DrawCase(Canvas& c, const Case& k, Image* image, bool copy) {
  c.Clear(Color(0.1f, 0.2f, 0.3f, 1));
  c.TextureFilteringEnabled(false);
  c.Color(Color(1, 0, 0, 1));
  c.DrawRect(0, k.rect.minY + 3, float(k.targetW), 4);
  if (k.turned) {
    c.Translate(k.rect.minX, k.rect.minY);
    c.Rotate(0.3f);
    c.Translate(-k.rect.minX, -k.rect.minY);
  }
  const float w = k.rect.Width(), h = k.rect.Height();
  c.Color(copy ? Color(0, 1, 0, 0.5f) : Color(1, 1, 1, 1));  // the copy ignores the colour
  if (copy) c.DrawRectCopy(k.rect.minX, k.rect.minY, w, h, image);
  else c.DrawRect(k.rect.minX, k.rect.minY, w, h, image);
  c.ClearMatrix();
  c.Color(Color(0, 0, 1, 1));
  c.DrawRect(k.rect.minX + 2, 0, 3, float(k.targetH));
}

std::shared_ptr<Image> Source(const Case& k) {
  auto texels = Texels(k.texW, k.texH, k.flags);
  if (k.sub.Empty()) return texels;
  auto part = std::make_shared<Image>(*texels, k.sub);
  part->BlendMode(BlendMode::Opaque);
  return part;
}

// The first pixel where the two differ, or "".
std::string FirstDifference(const Pixmap& a, const Pixmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (RGBA(a, x, y) != RGBA(b, x, y)) return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return "";
}

}  // namespace

TEST(GLCopy, CopiesOnImagesReadBackAsTheDraw) {
  ASSERT_TRUE(HasGL());
  for (const Case& k : CASES) {
    auto image = Source(k);
    std::shared_ptr<Pixmap> seen[2];
    uint64_t blits = 0;
    for (int copy = 0; copy < 2; ++copy) {
      Canvas c(std::make_shared<Image>(k.targetW, k.targetH, 0));
      const uint64_t before = GLCopyBlits();
      // Three times: a new shape is drawn the plain way, learnt when it comes again, and then
      // copied by what was learnt.
      for (int frame = 0; frame < 3; ++frame) {
        DrawCase(c, k, image.get(), copy == 1);
        c.Flush();
      }
      blits = GLCopyBlits() - before;
      seen[copy] = c.CopyPixmap(0, 0, k.targetW, k.targetH);
      ASSERT_TRUE(seen[copy]);
    }
    EXPECT_EQ(blits, 2 * k.blits) << k.what;
    EXPECT_EQ(FirstDifference(*seen[0], *seen[1]), "") << k.what;
  }
}

TEST(GLCopy, CopiesOnAWindowReadBackAsTheDraw) {
  ASSERT_TRUE(HasGL());
  struct CopyWindow : Window {
    using Window::Window;
    const Case* k = nullptr;
    Image* image = nullptr;
    bool copy = false;
    std::shared_ptr<Pixmap> seen;
    void OnRender(Canvas& c) override {
      DrawCase(c, *k, image, copy);
      seen = c.CopyPixmap(0, 0, c.Width(), c.Height());
    }
  };
  // The window is made the size of the first case; the offscreen driver keeps its first surface.
  const Case& k = CASES[0];
  auto image = Source(k);
  CopyWindow w("gfx test", k.targetW, k.targetH, 0);
  w.k = &k;
  w.image = image.get();
  std::shared_ptr<Pixmap> seen[2];
  const uint64_t before = GLCopyBlits();
  for (int copy = 0; copy < 2; ++copy) {
    w.copy = copy == 1;
    for (int frame = 0; frame < 3; ++frame) {
      w.seen.reset();
      w.RequestRender();
      TestApp().UpdateWindows();
      ASSERT_TRUE(w.seen);
    }
    seen[copy] = w.seen;
  }
  EXPECT_EQ(GLCopyBlits() - before, 2u);
  EXPECT_EQ(FirstDifference(*seen[0], *seen[1]), "");
}
