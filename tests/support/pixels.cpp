#include "support/pixels.h"

#include <cstdlib>

namespace marrow_test {

uint32_t RGBA(const mojo::Pixmap& pm, int x, int y) {
  if (!pm.Contains(x, y)) return 0;
  const uint8_t* p = pm.PixelPtr(x, y);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int s = 0; s < 32; s += 8) {
    const int ca = int((a >> s) & 255), cb = int((b >> s) & 255);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

}  // namespace marrow_test
