// The one line of an editable text field: its characters, block caret and selection, and
// the character under a pointer x.
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

const mojo::Color kSelection(0, 0.25f, 0.75f, 1);

mojo::Color CaretColor() {
  return mojo::Millisecs() % CARET_BLINK_MS < CARET_BLINK_MS / 2 ? UXRoles().accent : UXRoles().accent * 0.5f;
}

int CharWidth(const mojo::Font* font, const std::string& text, size_t i) {
  if (!font || i >= text.size()) return 0;
  return mojo::Trunc(font->TextWidth(text.substr(i, 1)));
}

// The selection's inclusive cell range; the empty cell after the end is left out unless
// the selection is one character long.
void SelectionCells(int cursor, int anchor, int length, int& lo, int& hi) {
  lo = mojo::Min(cursor, anchor);
  hi = mojo::Max(cursor, anchor);
  if (hi == length && lo < hi - 1) --hi;
}

// Draws the characters one by one; cell(i, pen, cw) puts down the cell under character i
// (i = length is the empty position after the last one) before it is drawn.
template <typename Cell>
void DrawCells(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
               const mojo::Color& color, const std::shared_ptr<mojo::Font>& font, Cell cell) {
  const std::shared_ptr<mojo::Font> f = font ? font : mojo::Font::Default();
  canvas.Font(f);
  SetTextAlign(x, y, w, h, text, ALIGN_CENTERLEFT, f);
  const float top = float(g_TextTop);
  int pen = g_TextLeft;
  const int length = int(text.size());
  // Characters starting beyond the clip show nothing; a line height of slack covers a
  // glyph drawn left of its pen.
  const float right = VisibleRect(canvas).maxX + f->Height();
  for (int i = 0; i <= length && float(pen) <= right; ++i) {
    const int cw = CharWidth(f.get(), text, size_t(i));
    cell(i, pen, cw);
    canvas.Color(color);
    if (i < length) canvas.DrawText(text.substr(size_t(i), 1), float(pen), top);
    pen += cw;
  }
  canvas.Color(color);
}

void Cell(mojo::Canvas& canvas, const mojo::Color& c, int pen, int top, int cw, int h) {
  canvas.Color(c);
  canvas.DrawRect(float(pen), float(top), float(mojo::Clamp(cw, 5, 255)), float(h - 11));
}

}  // namespace

void DrawEditTextOff(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int cursor,
                     int anchor, const mojo::Color& color, const std::shared_ptr<mojo::Font>& font) {
  int lo = 0, hi = -1;
  if (anchor != -1) SelectionCells(cursor, anchor, int(text.size()), lo, hi);
  DrawCells(canvas, x, y, w, h, text, color, font, [&](int i, int pen, int cw) {
    if (anchor != -1 && lo != hi && lo <= i && i <= hi) Cell(canvas, kSelection, pen, y - 2, cw, h);
  });
}

void DrawEditTextOn(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int cursor,
                    int anchor, const mojo::Color& color, const std::shared_ptr<mojo::Font>& font) {
  int lo = 0, hi = -1;
  if (anchor != -1) SelectionCells(cursor, anchor, int(text.size()), lo, hi);
  DrawCells(canvas, x, y, w, h, text, color, font, [&](int i, int pen, int cw) {
    if (anchor == -1) {
      if (i == cursor) Cell(canvas, CaretColor(), pen, y + 4, cw, h);
    } else if (lo <= i && i <= hi) {
      // A selection of the first cell alone looks like the caret.
      Cell(canvas, lo == 0 && hi == 0 ? CaretColor() : kSelection, pen, y + 4, cw, h);
    }
  });
}

int GetTextPosFromX(int x, int startX, const std::string& text, const std::shared_ptr<mojo::Font>& font) {
  const std::shared_ptr<mojo::Font> f = font ? font : mojo::Font::Default();
  const int length = int(text.size());
  int right = startX;
  for (int j = 0; j < length; ++j) {
    right += CharWidth(f.get(), text, size_t(j));
    if (right >= x) return j;
  }
  return length;
}

}  // namespace zindle
