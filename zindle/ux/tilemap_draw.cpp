// The tile map's drawing: visible layers, grid lines and masks, the selection with the
// block being moved, and the cursor with a preview of the current glyph.
#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/tilemap.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

void UXTileMap::CellColour(mojo::Canvas& canvas, int index) const {
  canvas.Color(Palette ? Palette->GetRGBA(index) : Color::White);
}

void UXTileMap::OnRender(mojo::Canvas& canvas) {
  const int W = PageWidth, H = PageHeight;
  canvas.Alpha(1);
  canvas.Color(Color::Black);
  canvas.DrawRect(0, 0, float(W), float(H));

  CellWidth = float(W) / float(XRes()) * scale;
  CellHeight = float(H) / float(YRes()) * scale;
  if (squareCells) CellWidth = CellHeight = mojo::Min(CellWidth, CellHeight);
  const int cw = Trunc(CellWidth), ch = Trunc(CellHeight);
  // The loops below advance by whole pixels: cells under a pixel (a zero, negative or
  // undefined scale, a small widget over a wide layer) draw only the background and masks.
  const bool whole = cw >= 1 && ch >= 1;
  const ArcadeFont* font = Font();

  if (whole && font) {
    const float lx = layerCells ? 2.0f : 1.0f;
    for (int layer = 0; layer < LAYERS; ++layer) {
      if (!LayerVisible[size_t(layer)]) continue;
      for (int r = offsetY, y = 0; y <= H && r < GRID; ++r, y += ch)
        for (int c = offsetX, x = 0; x <= W && c < GRID; ++c, x += cw) {
          const int colour = Colour(layer, c, r);
          if (colour <= 0) continue;
          CellColour(canvas, colour);
          const float gy = offsetCells && (c & 1) ? float(y) + CellHeight * 0.5f : float(y);
          font->DrawCharSizeWH(canvas, Char(layer, c, r), float(x) * lx, gy, CellWidth * lx, CellHeight * lx);
        }
    }
  }

  if (GridLines) {
    canvas.Alpha(0.15f);
    if (whole) DrawGrid(canvas, W, H, cw, ch);
    canvas.Alpha(1);
    canvas.Color(Color::PicoBlack);
    const int right = (XRes() * (layerCells ? 2 : 1) - offsetX) * cw;
    if (right < W) canvas.DrawRect(float(right), 0, float(W - right), float(H));
    const int below = (YRes() - offsetY) * ch;
    if (below < H) canvas.DrawRect(0, float(below), float(W), float(H - below));
  }

  DrawSelection(canvas, cw, ch);
  DrawCursor(canvas, cw, ch);
}

void UXTileMap::DrawGrid(mojo::Canvas& canvas, int W, int H, int cw, int ch) const {
  const float fw = float(W), fh = float(H);
  const int step = layerCells ? 4 * cw : 2 * cw;
  const float second = layerCells ? 2 * CellWidth : CellWidth;
  for (int x = 0; x <= W; x += step) {
    canvas.Color(Color::LightGrey);
    canvas.DrawLine(float(x), 0, float(x), fh);
    canvas.Color(Color::Grey);
    canvas.DrawLine(float(x) + second, 0, float(x) + second, fh);
  }
  const float m = float((XRes() / 2 - offsetX) * cw);
  canvas.Color(Color::Grey);
  canvas.DrawLine(m, 0, m, fh);

  canvas.Color(Color::LightGrey);
  if (!offsetCells) {
    for (int y = 0; y <= H; y += 2 * ch) {
      canvas.DrawLine(0, float(y), fw, float(y));
      canvas.DrawLine(0, float(y) + CellHeight, fw, float(y) + CellHeight);
    }
    return;
  }
  // Staggered columns: each pair of an even and an odd map column steps down half a cell.
  const int p = offsetX % 2;
  int a, b, e;
  if (layerCells) {
    const int c2 = Trunc(2 * CellWidth);
    a = -p * c2;
    b = c2 - p * c2;
    e = c2 + b;
  } else {
    a = Trunc(-p * CellWidth);
    b = Trunc(float(a) + CellWidth);
    e = Trunc(float(b) + CellWidth);
  }
  const int k = Trunc(CellHeight * 0.5f);
  while (a < W) {
    for (int y = p; y <= H; y += 2 * ch) {
      const int y2 = Trunc(float(y) + CellHeight);
      for (int yy : {y, y2}) {
        canvas.DrawLine(float(a), float(yy), float(b), float(yy));
        canvas.DrawLine(float(b), float(yy + k), float(e), float(yy + k));
      }
    }
    const int d = e - a;
    a += d, b += d, e += d;
  }
}

void UXTileMap::DrawSelection(mojo::Canvas& canvas, int cw, int ch) const {
  if (SelectX1 < 0) return;
  const int x = (SelectX0 - offsetX) * cw, y = (SelectY0 - offsetY) * ch;
  const int w = SelectWidth * cw, h = SelectHeight * ch;
  const int tx = Trunc(CellWidth * 0.4f), ty = Trunc(CellHeight * 0.4f);
  auto bars = [&](int dx, int dy) {
    canvas.DrawRect(float(x + dx), float(y + dy), float(w), float(ty));
    canvas.DrawRect(float(x + dx), float(y + dy), float(tx), float(h));
    canvas.DrawRect(float(x + dx), float(y + dy + h - ty), float(w), float(ty));
    canvas.DrawRect(float(x + dx + w - tx), float(y + dy), float(tx), float(h));
  };
  canvas.Alpha(0.3f);
  canvas.Color(Color::Yellow);
  bars(0, 0);
  if (!MouseHeld) return;
  const int dx = Trunc(MoveX * CellWidth), dy = Trunc(MoveY * CellHeight);
  bars(dx, dy);
  const ArcadeFont* font = Font();
  if (cw < 1 || ch < 1 || !font) return;
  canvas.Alpha(0.5f);
  const int lastRow = (SelectY1 - offsetY) * ch, lastCol = (SelectX1 - offsetX) * cw;
  for (int py = y, sj = SelectAnchorY; py <= lastRow; py += ch, ++sj)
    for (int px = x, sk = SelectAnchorX; px <= lastCol; px += cw, ++sk) {
      if (!InGrid(sk, sj) || StoreColors[size_t(sk)][size_t(sj)] <= 0) continue;
      CellColour(canvas, StoreColors[size_t(sk)][size_t(sj)]);
      font->DrawCharSizeWH(canvas, StoreChars[size_t(sk)][size_t(sj)], float(px + dx), float(py + dy), CellWidth,
                           CellHeight);
    }
}

void UXTileMap::DrawCursor(mojo::Canvas& canvas, int cw, int ch) const {
  int cy = ch * HoverY;
  if (offsetCells && ((offsetX + HoverX) & 1)) cy += Trunc(CellHeight * 0.5f);
  const float size = layerCells ? 2.0f : 1.0f;
  const int x = layerCells ? cw * HoverX * 2 : cw * HoverX;
  canvas.Color(Color::UIBlue);
  if (layerCells && TextX >= 0) {
    canvas.Alpha(0.6f);
    canvas.DrawRect(float(cw * TextX * 2), float(cy), 2 * CellWidth, 2 * CellHeight);
  }
  canvas.Alpha(0.3f);
  canvas.DrawRect(float(x), float(cy), CellWidth * size, CellHeight * size);
  canvas.Alpha(1);
  CellColour(canvas, colRef);
  const ArcadeFont* font = Font();
  if (value <= 255 && font) font->DrawCharSizeWH(canvas, value, float(x), float(cy), CellWidth * size, CellHeight * size);
}

}  // namespace zindle
