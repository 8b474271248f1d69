#include "zindle/ux/imageicons.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/strings.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

UXImageIcons::UXImageIcons() : UXImageViewer(MIN_ZOOM, 0.1f) {
  OnInit();
  DesignText("Image");
}

UXImageIcons::UXImageIcons(const std::string& path) : UXImageIcons() { ImagePath(path); }

int UXImageIcons::IconCount() const {
  if (!image || image->Height() <= 0) return 0;
  return Trunc(float(image->Width()) / float(image->Height()));
}

UXImageIcons::Grid UXImageIcons::Lay() const {
  Grid g;
  if (!image) return g;
  g.size = image->Height();
  g.count = IconCount();
  g.cols = Trunc(std::sqrt(float(g.count)) * 1.7f);
  g.s = zoom * 10.0f;
  g.S = Trunc(float(g.size) * g.s);
  if (g.cols <= 0) return g;
  g.gx = HalfWidth + PanX + 10 - Trunc(float(g.cols * (g.S + 10)) * 0.5f);
  // A partly filled last row is left out of the centring.
  g.gy = HalfHeight + PanY + 10 - Trunc(float((g.count / g.cols) * (g.S + 40)) * 0.5f);
  return g;
}

bool UXImageIcons::PixelUnder(float px, float py, int& pickX, int& pickY) const {
  const Grid g = Lay();
  if (g.cols <= 0 || !(g.s > 0)) return false;
  // The pixel whose centre lies under the pointer's pixel's centre, as the icon is drawn:
  // size x size picture pixels from column i x size, each s screen pixels wide.
  bool found = false;
  for (int i = 0; i < g.count; ++i) {
    const float ix = std::floor((px + 0.5f - float(g.X(i))) / g.s);
    const float iy = std::floor((py + 0.5f - float(g.Y(i))) / g.s);
    if (ix >= 0 && iy >= 0 && ix < float(g.size) && iy < float(g.size)) {
      pickX = i * g.size + int(ix);
      pickY = int(iy);
      found = true;
    }
  }
  return found;
}

void UXImageIcons::DrawIcon(mojo::Canvas& canvas, const Grid& g, int i) const {
  // Icon i is the picture's columns i x size .. (i + 1) x size, however wide the strip: a
  // strip that is not a whole number of icons leaves its last columns out.
  const mojo::AffineMat3f saved = canvas.Matrix();
  canvas.Translate(float(g.X(i)), float(g.Y(i)));
  canvas.Scale(g.s, g.s);
  const float z = float(g.size);
  canvas.DrawImageQuadPure(0, 0, z, 0, z, z, 0, z, image.get(), i * g.size, 0, (i + 1) * g.size, g.size);
  canvas.Matrix(saved);
}

void UXImageIcons::OnRender(mojo::Canvas& canvas) {
  const float a = DrawAlpha();
  canvas.Alpha(a);
  if (!image) return;
  const bool filtering = canvas.TextureFilteringEnabled();
  canvas.TextureFilteringEnabled(false);
  const Grid g = Lay();
  // Without a whole icon there is no grid, only the caption.
  if (g.cols > 0) {
    for (int i = 0; i < g.count; ++i) {
      const int x = g.X(i), y = g.Y(i);
      DrawBG(canvas, a, x, y, g.S, g.S);
      canvas.Color(Color::White);
      DrawIcon(canvas, g, i);
      // A faint band under the icon with its number.
      canvas.Alpha(0.1f * a);
      canvas.DrawRect(float(x), float(y + g.S), float(g.S), 30);
      canvas.Alpha(a);
      canvas.DrawText(mojo::Str(i), float(x + 5), float(y + g.S + 8));
    }
  }
  DrawCaption(canvas, "    " + mojo::Str(g.count) + " Icons");
  int pickX = -1, pickY = -1;
  if (pickColors && Hover && PixelUnder(PointerX, PointerY, pickX, pickY)) DrawPick(canvas);
  canvas.TextureFilteringEnabled(filtering);
}

}  // namespace zindle
