/*
 * Draws into an off-screen image, reads the pixels back, and packs pixels and colours into one
 * 32-bit layout, red highest, so that Near can compare them.
 */
#include "support/pixels.h"

#include <cmath>
#include <cstdlib>

#include "platform/image.h"
#include "support/app.h"

namespace marrow_test {

std::shared_ptr<mojo::Pixmap> RenderOffscreen(int w, int h, const std::function<void(mojo::Canvas&)>& draw,
                                              mojo::Color clear) {
  if (!HasGL() || w <= 0 || h <= 0) return nullptr;
  auto target = std::make_shared<mojo::Image>(w, h, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.Viewport(mojo::Recti(0, 0, w, h));
  canvas.Clear(clear);
  if (draw) draw(canvas);
  return canvas.CopyPixmap(0, 0, w, h);
}

uint32_t RGBA(const mojo::Pixmap& pm, int x, int y) {
  if (!pm.Contains(x, y)) return 0;
  const uint8_t* p = pm.PixelPtr(x, y);
  // Widened before the shift: a byte of 128 or more moved up 24 bits would overflow int.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t OpaqueRGBA(const mojo::Color& c) {
  // Channels must lie in 0 to 1, or they spill into their neighbours; 0.5 gives 127.5, rounded to
  // 128.
  auto ch = [](float v) { return uint32_t(std::lround(v * 255.0f)); };
  return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | 255;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int s = 0; s < 32; s += 8) {
    const int ca = int((a >> s) & 255), cb = int((b >> s) & 255);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

}  // namespace marrow_test
