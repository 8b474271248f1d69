#include "zindle/helpers.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"

namespace zindle {

std::string g_helpText;
std::string g_hintText;
int g_TextLeft = 0;
int g_TextTop = 0;

void FillColor(mojo::Canvas& canvas, int x, int y, int w, int h, const mojo::Color& color) {
  if (color == mojo::Color::None) return;
  canvas.Color(color);
  canvas.DrawRect(float(x), float(y), float(w), float(h));
}

mojo::Rectf VisibleRect(const mojo::Canvas& canvas) {
  const mojo::AffineMat3f m = canvas.Matrix();
  if (m.ix <= 0 || m.jy <= 0 || m.iy != 0 || m.jx != 0) return {-1e30f, -1e30f, 1e30f, 1e30f};
  const mojo::Recti c = canvas.Clip(), v = canvas.Viewport();
  return {(float(c.minX - v.minX) - m.tx) / m.ix, (float(c.minY - v.minY) - m.ty) / m.jy,
          (float(c.maxX - v.minX) - m.tx) / m.ix, (float(c.maxY - v.minY) - m.ty) / m.jy};
}

void Draw3dFrame(mojo::Canvas& canvas, int x, int y, int w, int h) {
  canvas.Color(mojo::Color::White);
  canvas.DrawLine(float(x), float(y + h - 1), float(x), float(y));
  canvas.DrawLine(float(x), float(y), float(x + w - 1), float(y));
  canvas.Color(mojo::Color::Black);
  canvas.DrawLine(float(x + w - 1), float(y), float(x + w - 1), float(y + h - 1));
  canvas.DrawLine(float(x + w - 1), float(y + h - 1), float(x), float(y + h - 1));
}

void DrawFrame(mojo::Canvas& canvas, int x, int y, int w, int h, int t) {
  if (t < 2) return;
  canvas.DrawRect(float(x), float(y), float(w), float(t));
  canvas.DrawRect(float(x), float(y + h - t), float(w), float(t));
  canvas.DrawRect(float(x), float(y + t), float(t), float(h - 2 * t));
  canvas.DrawRect(float(x + w - t), float(y + t), float(t), float(h - 2 * t));
}

void DrawFrame(mojo::Canvas& canvas, int x, int y, int w, int h) {
  const float x0 = float(x), y0 = float(y), x1 = float(x + w - 1), y1 = float(y + h - 1);
  canvas.DrawLine(x0, y0, x1, y0);
  canvas.DrawLine(x1, y0, x1, y1);
  canvas.DrawLine(x1, y1, x0, y1);
  canvas.DrawLine(x0, y1, x0, y0);
}

void DrawFrame2(mojo::Canvas& canvas, int x, int y, int w, int h) {
  DrawFrame(canvas, x, y, w, h);
  DrawFrame(canvas, x + 1, y + 1, w - 2, h - 2);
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
  canvas.Font(font);
  SetTextAlign(x, y, w, h, text, align, font);
  canvas.DrawText(text, float(g_TextLeft), float(g_TextTop), 0, 0);
}

void DrawTextBold(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int align,
                  const std::shared_ptr<mojo::Font>& font) {
  DrawText(canvas, x, y, w, h, text, align, font);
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
