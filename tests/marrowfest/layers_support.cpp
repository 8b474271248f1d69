/*
 * Copies a 256 x 192 area of either canvas and turns red levels at cell centres back into text.
 */
#include "layers_support.h"

#include <cmath>

#include "platform/canvas.h"

namespace marrow_test {

std::shared_ptr<mojo::Pixmap> MainLayer(my2dApp::MyWindow& w) {
  return w.MainCanvas->CopyPixmap(0, 0, 256, 192);
}
std::shared_ptr<mojo::Pixmap> SpriteLayer(my2dApp::MyWindow& w) {
  return w.SpriteCanvas->CopyPixmap(0, 0, 256, 192);
}

int Red(const mojo::Pixmap& pm, int x, int y) { return pm.Contains(x, y) ? int(pm.PixelPtr(x, y)[0]) : -1; }

std::string ReadLine(const mojo::Pixmap& pm, int x, int y, float red, int max, const std::string& expected) {
  std::string text;
  for (int i = 0; i < max; ++i) {
    const int r = Red(pm, x + 8 * i + 4, y + 4);
    // Red gives -1 outside the pixmap, so running off the edge also ends the text.
    if (r <= 0) break;
    const size_t at = size_t(i);
    // At 0.8, 'C' (53.6) and 'D' (54.4) both round to 54; the expected character decides.
    if (at < expected.size() && std::lround(float(uint8_t(expected[at])) * red) == r) text += expected[at];
    else text += char(std::lround(float(r) / red));
  }
  return text;
}

}  // namespace marrow_test
