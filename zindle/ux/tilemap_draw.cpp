// The tile map's drawing: visible layers, grid lines and masks, the selection with the
// block being moved, and the cursor with a preview of the current glyph.
#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/farpixels.h"
#include "zindle/ux/tilemap.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

// Pixel positions are cell counts times whole-pixel cell sizes, worked out in 64 bits and
// kept Far: a huge Scale neither overflows nor makes a loop step wrap, and every loop below
// ends within the widget's size.

void UXTileMap::CellColour(mojo::Canvas& canvas, int index) const {
  canvas.Color(Palette ? Palette->GetRGBA(index) : Color::White);
}

void UXTileMap::CellSizes() {
  CellWidth = float(PageWidth) / float(XRes()) * scale;
  CellHeight = float(PageHeight) / float(YRes()) * scale;
  if (squareCells) CellWidth = CellHeight = mojo::Min(CellWidth, CellHeight);
  // A cell wider than any widget looks the same at every larger size.
  CellWidth = std::min(CellWidth, float(FAR_PIXELS));
  CellHeight = std::min(CellHeight, float(FAR_PIXELS));
}

void UXTileMap::OnRender(mojo::Canvas& canvas) {
  const int W = PageWidth, H = PageHeight;
  canvas.Alpha(1);
  canvas.Color(Color::Black);
  canvas.DrawRect(0, 0, float(W), float(H));

  CellSizes();
  const int64_t cw = FarTrunc(CellWidth), ch = FarTrunc(CellHeight);
  // The loops below advance by whole pixels: cells under a pixel (a zero, negative or
  // undefined scale, a small widget over a wide layer) draw only the background and masks.
  const bool whole = cw >= 1 && ch >= 1;
  const ArcadeFont* font = Font();

  if (whole && font) {
    const float lx = layerCells ? 2.0f : 1.0f;
    for (int layer = 0; layer < LAYERS; ++layer) {
      if (!LayerVisible[size_t(layer)]) continue;
      int r = offsetY;
      for (int64_t y = 0; y <= H && r < GRID; ++r, y += ch) {
        int c = offsetX;
        for (int64_t x = 0; x <= W && c < GRID; ++c, x += cw) {
          const int colour = Colour(layer, c, r);
          if (colour <= 0) continue;
          CellColour(canvas, colour);
          const float gy = offsetCells && (c & 1) ? float(y) + CellHeight * 0.5f : float(y);
          font->DrawCharSizeWH(canvas, Char(layer, c, r), float(x) * lx, gy, CellWidth * lx, CellHeight * lx);
        }
      }
    }
  }

  if (GridLines) {
    canvas.Alpha(0.15f);
    if (whole) DrawGrid(canvas, W, H, cw, ch);
    canvas.Alpha(1);
    canvas.Color(Color::PicoBlack);
    const int64_t right = Far((int64_t(XRes()) * (layerCells ? 2 : 1) - offsetX) * cw);
    if (right < W) canvas.DrawRect(float(right), 0, float(W - right), float(H));
    const int64_t below = Far((int64_t(YRes()) - offsetY) * ch);
    if (below < H) canvas.DrawRect(0, float(below), float(W), float(H - below));
  }

  DrawSelection(canvas, cw, ch);
  DrawCursor(canvas, cw, ch);
}

void UXTileMap::DrawGrid(mojo::Canvas& canvas, int W, int H, int64_t cw, int64_t ch) const {
  const float fw = float(W), fh = float(H);
  const int64_t step = layerCells ? 4 * cw : 2 * cw;
  const float second = layerCells ? 2 * CellWidth : CellWidth;
  for (int64_t x = 0; x <= W; x += step) {
    canvas.Color(Color::LightGrey);  // itself, not a role
    canvas.DrawLine(float(x), 0, float(x), fh);
    canvas.Color(Color::Grey);
    canvas.DrawLine(float(x) + second, 0, float(x) + second, fh);
  }
  const float m = float(Far((int64_t(XRes() / 2) - offsetX) * cw));
  canvas.Color(Color::Grey);
  canvas.DrawLine(m, 0, m, fh);

  canvas.Color(Color::LightGrey);  // itself, not a role
  if (!offsetCells) {
    for (int64_t y = 0; y <= H; y += 2 * ch) {
      canvas.DrawLine(0, float(y), fw, float(y));
      canvas.DrawLine(0, float(y) + CellHeight, fw, float(y) + CellHeight);
    }
    return;
  }
  // Staggered columns: each pair of an even and an odd map column steps down half a cell.
  const int p = offsetX % 2;
  int64_t a, b, e;
  if (layerCells) {
    const int64_t c2 = FarTrunc(2.0 * CellWidth);
    a = -p * c2;
    b = c2 - p * c2;
    e = c2 + b;
  } else {
    a = FarTrunc(-p * double(CellWidth));
    b = FarTrunc(double(float(a) + CellWidth));
    e = FarTrunc(double(float(b) + CellWidth));
  }
  const int64_t k = FarTrunc(CellHeight * 0.5f);
  while (a < W) {
    for (int64_t y = p; y <= H; y += 2 * ch) {
      const int64_t y2 = FarTrunc(double(float(y) + CellHeight));
      for (int64_t yy : {y, y2}) {
        canvas.DrawLine(float(a), float(yy), float(b), float(yy));
        canvas.DrawLine(float(b), float(yy + k), float(e), float(yy + k));
      }
    }
    const int64_t d = e - a;
    a += d, b += d, e += d;
  }
}

void UXTileMap::DrawSelection(mojo::Canvas& canvas, int64_t cw, int64_t ch) const {
  if (SelectX1 < 0) return;
  const int64_t x = Far((int64_t(SelectX0) - offsetX) * cw), y = Far((int64_t(SelectY0) - offsetY) * ch);
  const int64_t w = Far(int64_t(SelectWidth) * cw), h = Far(int64_t(SelectHeight) * ch);
  const int64_t tx = FarTrunc(CellWidth * 0.4f), ty = FarTrunc(CellHeight * 0.4f);
  auto bars = [&](int64_t dx, int64_t dy) {
    canvas.DrawRect(float(x + dx), float(y + dy), float(w), float(ty));
    canvas.DrawRect(float(x + dx), float(y + dy), float(tx), float(h));
    canvas.DrawRect(float(x + dx), float(y + dy + h - ty), float(w), float(ty));
    canvas.DrawRect(float(x + dx + w - tx), float(y + dy), float(tx), float(h));
  };
  canvas.Alpha(0.3f);
  canvas.Color(Color::Yellow);
  bars(0, 0);
  if (!MouseHeld) return;
  const int64_t dx = FarTrunc(double(MoveX * CellWidth)), dy = FarTrunc(double(MoveY * CellHeight));
  bars(dx, dy);
  const ArcadeFont* font = Font();
  if (cw < 1 || ch < 1 || !font) return;
  canvas.Alpha(0.5f);
  const int64_t lastRow = Far((int64_t(SelectY1) - offsetY) * ch),
                lastCol = Far((int64_t(SelectX1) - offsetX) * cw);
  // The block the release will stamp: the store from where the selection was made.
  int sj = SelectY0 - MovedY;
  for (int64_t py = y; py <= lastRow; py += ch, ++sj) {
    int sk = SelectX0 - MovedX;
    for (int64_t px = x; px <= lastCol; px += cw, ++sk) {
      if (!InGrid(sk, sj) || StoreColors[size_t(sk)][size_t(sj)] <= 0) continue;
      CellColour(canvas, StoreColors[size_t(sk)][size_t(sj)]);
      font->DrawCharSizeWH(canvas, StoreChars[size_t(sk)][size_t(sj)], float(px + dx), float(py + dy),
                           CellWidth, CellHeight);
    }
  }
}

void UXTileMap::DrawCursor(mojo::Canvas& canvas, int64_t cw, int64_t ch) const {
  int64_t cy = Far(ch * HoverY);
  if (offsetCells && ((offsetX + HoverX) & 1)) cy += FarTrunc(CellHeight * 0.5f);
  const float size = layerCells ? 2.0f : 1.0f;
  const int64_t x = Far(layerCells ? cw * HoverX * 2 : cw * HoverX);
  canvas.Color(UXRoles().hover);
  if (layerCells && TextX >= 0) {
    canvas.Alpha(0.6f);
    canvas.DrawRect(float(Far(cw * TextX * 2)), float(cy), 2 * CellWidth, 2 * CellHeight);
  }
  canvas.Alpha(0.3f);
  canvas.DrawRect(float(x), float(cy), CellWidth * size, CellHeight * size);
  canvas.Alpha(1);
  CellColour(canvas, colRef);
  const ArcadeFont* font = Font();
  if (value <= 255 && font)
    font->DrawCharSizeWH(canvas, value, float(x), float(cy), CellWidth * size, CellHeight * size);
}

}  // namespace zindle
