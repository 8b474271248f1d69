/*
 * Draws filled rectangles, frames and aligned text on a canvas, and maps the canvas clip back into
 * drawing coordinates. The text calls share one origin, g_TextLeft and g_TextTop: SetTextAlign
 * overwrites it, and the box versions of DrawText and DrawTextBold read it straight afterwards.
 * DrawTextOffset only reads it, so SetTextAlign or a box call must have run first, with no other
 * text placed in between.
 */
#include "zindle/helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"

namespace zindle {

std::string g_helpText;
std::string g_hintText;
int g_TextLeft = 0;
int g_TextTop = 0;

void FillColor(mojo::Canvas& canvas, int x, int y, int w, int h, const mojo::Color& color) {
  // An unset colour returns before the canvas is touched, so the previous canvas colour stays in
  // force.
  if (color == mojo::Color::None) return;
  canvas.Color(color);
  canvas.DrawRect(float(x), float(y), float(w), float(h));
}

mojo::Rectf VisibleRect(const mojo::Canvas& canvas) {
  const mojo::AffineMat3f m = canvas.Matrix();
  const double det = double(m.ix) * m.jy - double(m.jx) * m.iy;
  // A matrix that folds the plane onto a line (or is not finite) has no inverse.
  if (!std::isfinite(det) || det == 0) return {-1e30f, -1e30f, 1e30f, 1e30f};
  const mojo::Recti c = canvas.Clip(), v = canvas.Viewport();
  // The clip's corners taken back through the inverse; their bounding box.
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // Each of the four corners is needed, since under a rotation any of them can hold an extreme.
  for (const int cx : {c.minX, c.maxX})
    for (const int cy : {c.minY, c.maxY}) {
      // The clip is measured from the target's origin but the matrix from the viewport's, so the
      // viewport corner comes off before the translation. With scale 2, tx 10 and a viewport at 0,
      // clip x 0..100 gives -5..45.
      const double dx = double(cx - v.minX) - m.tx, dy = double(cy - v.minY) - m.ty;
      const double x = (m.jy * dx - m.jx * dy) / det, y = (m.ix * dy - m.iy * dx) / det;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  // The limit of 1e30 fits in a float, so a nearly singular matrix cannot overflow the conversion.
  const auto f = [](double d) { return float(std::clamp(d, -1e30, 1e30)); };
  return {f(minX), f(minY), f(maxX), f(maxY)};
}

// Frame edges are worked out in doubles: an edge plus a size of any two ints is exact there.
void Draw3dFrame(mojo::Canvas& canvas, int x, int y, int w, int h) {
  const float x0 = float(x), y0 = float(y), x1 = float(double(x) + w - 1), y1 = float(double(y) + h - 1);
  canvas.Color(mojo::Color::White);
  canvas.DrawLine(x0, y1, x0, y0);
  canvas.DrawLine(x0, y0, x1, y0);
  canvas.Color(mojo::Color::Black);
  canvas.DrawLine(x1, y0, x1, y1);
  canvas.DrawLine(x1, y1, x0, y1);
}

void DrawFrame(mojo::Canvas& canvas, int x, int y, int w, int h, int t) {
  if (t < 2) return;
  const double dx = x, dy = y, dt = t;
  // The side bars run between the top and bottom bars, so no corner is painted twice, which would
  // show with a translucent colour. For h = 20 and t = 3 they are 14 high.
  const float side = float(double(h) - 2 * dt);
  canvas.DrawRect(float(x), float(y), float(w), float(t));
  canvas.DrawRect(float(x), float(dy + h - dt), float(w), float(t));
  canvas.DrawRect(float(x), float(dy + dt), float(t), side);
  canvas.DrawRect(float(dx + w - dt), float(dy + dt), float(t), side);
}

void DrawFrame(mojo::Canvas& canvas, int x, int y, int w, int h) {
  const float x0 = float(x), y0 = float(y), x1 = float(double(x) + w - 1), y1 = float(double(y) + h - 1);
  canvas.DrawLine(x0, y0, x1, y0);
  canvas.DrawLine(x1, y0, x1, y1);
  canvas.DrawLine(x1, y1, x0, y1);
  canvas.DrawLine(x0, y1, x0, y0);
}

void DrawFrame2(mojo::Canvas& canvas, int x, int y, int w, int h) {
  DrawFrame(canvas, x, y, w, h);
  const auto in = [](int v, int d) { return mojo::SaturateInt(int64_t(v) + d); };
  // Moving in by 1 and shrinking by 2 brings every edge in one pixel: x = 10, w = 8 spans 10..17,
  // the inner outline 11..16.
  DrawFrame(canvas, in(x, 1), in(y, 1), in(w, -2), in(h, -2));
}

void SetTextAlign(int x, int y, int w, int h, const std::string& text, int align,
                  const std::shared_ptr<mojo::Font>& font) {
  const int tw = font ? mojo::Trunc(font->TextWidth(text)) : 0;
  const int fh = font ? mojo::Trunc(font->Height()) : 0;
  g_TextLeft = x;
  g_TextTop = y;
  // Right wins over centre, bottom over middle; the horizontal half is truncated before
  // x is added, the vertical one after y is.
  if (align & ALIGN_RIGHT) g_TextLeft = x + w - tw;
  else if (align & ALIGN_MIDDLE) g_TextLeft = x + mojo::Trunc((w - tw) * 0.5);
  if (align & VALIGN_BOTTOM) g_TextTop = y + h - fh;
  else if (align & VALIGN_MIDDLE) g_TextTop = mojo::Trunc(y + (h - fh) * 0.5);
}

void DrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int align,
              const std::shared_ptr<mojo::Font>& font) {
  // The canvas must draw with the same font that SetTextAlign measures, or the alignment would be
  // off.
  canvas.Font(font);
  SetTextAlign(x, y, w, h, text, align, font);
  canvas.DrawText(text, float(g_TextLeft), float(g_TextTop), 0, 0);
}

void DrawTextBold(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int align,
                  const std::shared_ptr<mojo::Font>& font) {
  DrawText(canvas, x, y, w, h, text, align, font);
  // Reuses the origin and the canvas font that DrawText has just set.
  canvas.DrawText(text, float(g_TextLeft + 1), float(g_TextTop), 0, 0);
}

void DrawTextBold(mojo::Canvas& canvas, const std::string& text, int x, int y) {
  canvas.DrawText(text, float(x), float(y), 0, 0);
  canvas.DrawText(text, float(x + 1), float(y), 0, 0);
}

void DrawTextOffset(mojo::Canvas& canvas, const std::string& text, int x, int y) {
  canvas.DrawText(text, float(x + g_TextLeft), float(y + g_TextTop), 0, 0);
}

}  // namespace zindle
