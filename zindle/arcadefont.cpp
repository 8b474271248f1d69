/*
 * Draws glyphs from a sheet of 16 by 16 equal cells onto a canvas as textured quads. Load cuts the
 * sheet into cells and must have been given an image before anything shows. The draw methods
 * differ mainly in the four target corners, which mostly come from Corners, and in the source
 * area: Glyph takes one cell and Block several. Both end in Quad, where a flag chooses between two
 * canvas calls. Bad glyph numbers and a missing sheet draw nothing.
 */
#include "zindle/arcadefont.h"

#include <cmath>
#include <limits>

#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "platform/maths.h"

namespace zindle {

namespace {

using mojo::Trunc;

// Brings a pixel position worked out in 64 bits back into int range instead of letting it wrap.
int ClampInt(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The glyph tables are indexed by this number, so it has to be checked before each lookup.
bool ValidGlyph(int g) { return g >= 0 && g <= 255; }

}  // namespace

// Returns four x, y pairs. The order of the points, not the source area, does the mirroring and
// turning: Square lists upper left, upper right, lower right, lower left, and SquareMirrored swaps
// left and right in each pair. The skew k moves the upper edge sideways by k times the size, so
// size 16 with k 0.25 puts that edge at x + 4 to x + 20. Square shapes ignore b, Rect shapes
// ignore k.
std::array<float, 8> ArcadeFont::Corners(Shape shape, float x, float y, float a, float b, float k) {
  const float s = a, ks = k * a, w = a, h = b;
  switch (shape) {
    case Shape::Square: return {x + ks, y, x + s + ks, y, x + s, y + s, x, y + s};
    case Shape::SquareMirrored: return {x + s + ks, y, x + ks, y, x, y + s, x + s, y + s};
    case Shape::SquareFlipped: return {x, y + s, x + s, y + s, x + s + ks, y, x + ks, y};
    case Shape::SquareHalfTurn: return {x + s, y + s, x, y + s, x + ks, y, x + s + ks, y};
    case Shape::SquareTopLeft: return {x, y + s, x + ks, y, x + s + ks, y, x + s, y + s};
    case Shape::SquareTopRight: return {x + s + ks, y, x + s, y + s, x, y + s, x + ks, y};
    case Shape::Rect: return {x, y, x + w, y, x + w, y + h, x, y + h};
    case Shape::RectMirrored: return {x + w, y, x, y, x, y + h, x + w, y + h};
    case Shape::RectFlipped: return {x, y + h, x + w, y + h, x + w, y, x, y};
    case Shape::RectTopRight: return {x + w, y, x + w, y + h, x, y + h, x, y};
    case Shape::RectHalfTurn: return {x + w, y + h, x, y + h, x, y, x + w, y};
    case Shape::RectTopLeft: return {x, y + h, x, y, x + w, y, x + w, y + h};
  }
  return {};
}

ArcadeFont::ArcadeFont() = default;

ArcadeFont::ArcadeFont(std::shared_ptr<mojo::Image> image) { Load(std::move(image)); }

// Replaces the sheet and recomputes all 256 cells. A null image is allowed: the cell size becomes
// 0 and each glyph rectangle is empty.
void ArcadeFont::Load(std::shared_ptr<mojo::Image> image) {
  sheetImage_ = std::move(image);
  path_ = sheetImage_ ? sheetImage_->FilePath() : std::string();
  // Remembered so that Reload can tell whether the file has changed since.
  sheetFileTime_ = mojo::GetFileTime(path_);
  // 0.0625 is one sixteenth. A sheet 260 pixels wide gives 16.25, cut to 16, so the last 4 columns
  // of pixels belong to no cell.
  cellWidth_ = sheetImage_ ? Trunc(sheetImage_->Width() * 0.0625) : 0;
  cellHeight_ = sheetImage_ ? Trunc(sheetImage_->Height() * 0.0625) : 0;
  for (int g = 0; g < 256; ++g) {
    // Glyphs run row by row. With 16-pixel cells glyph 65 is column 1, row 4, and covers (16, 64)
    // to (32, 80).
    glyphX0_[g] = cellWidth_ * (g % 16);
    glyphY0_[g] = (g / 16) * cellHeight_;
    glyphX1_[g] = glyphX0_[g] + cellWidth_;
    glyphY1_[g] = glyphY0_[g] + cellHeight_;
  }
}

// Only reports that the file is newer than the loaded sheet; the caller has to call Load. An image
// without a file path never asks for it.
bool ArcadeFont::Reload() const {
  if (!sheetImage_) return false;
  const std::string& p = sheetImage_->FilePath();
  if (p.empty()) return false;
  return mojo::GetFileTime(p) > sheetFileTime_;
}

int ArcadeFont::Width() const { return sheetImage_ ? sheetImage_->Width() : 0; }
int ArcadeFont::Height() const { return sheetImage_ ? sheetImage_->Height() : 0; }

// Left, top, right and bottom in sheet pixels, with right and bottom one past the cell. An invalid
// glyph gives zeros.
std::array<int, 4> ArcadeFont::GlyphRect(int g) const {
  if (!ValidGlyph(g)) return {0, 0, 0, 0};
  return {glyphX0_[g], glyphY0_[g], glyphX1_[g], glyphY1_[g]};
}

// Counts bytes, not characters, so a multi-byte UTF-8 character is as wide as its byte count.
// Spacing is a factor on the size: 5 bytes at size 16 and spacing 0.5 give 40.
float ArcadeFont::TextWidth(const std::string& text, float size, float spacing) const {
  return size * float(text.size()) * spacing;
}

// Height on a sine wave around y, for instance for wavy text. The phase is added to x before the
// frequency scales it, so it is a distance and not an angle. The product is in radians: where the
// sine is 0.5, amplitude 8 and y 100 give 104.
int ArcadeFont::GetY(float x, float y, int phase, float frequency, float amplitude) {
  return Trunc(amplitude * std::sin(double(x + float(phase)) * double(frequency)) + y);
}

void ArcadeFont::Quad(mojo::Canvas& c, bool pure, const std::array<float, 8>& k, int sx0, int sy0, int sx1,
                      int sy1) const {
  if (!sheetImage_) return;
  if (pure)
    c.DrawImageQuadPure(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], sheetImage_.get(), sx0, sy0, sx1,
                        sy1);
  else c.DrawImageQuad(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], sheetImage_.get(), sx0, sy0, sx1, sy1);
}

// Checks the number before the tables are read, so callers may pass any int.
void ArcadeFont::Glyph(mojo::Canvas& c, bool pure, int g, const std::array<float, 8>& k) const {
  if (!ValidGlyph(g)) return;
  Quad(c, pure, k, glyphX0_[g], glyphY0_[g], glyphX1_[g], glyphY1_[g]);
}

// Takes an area of cellsW by cellsH cells whose upper left cell is g. With 16-pixel cells, g 33
// (column 1, row 2) and 2 by 3 cells give (16, 32) to (48, 80). Nothing stops the area at the
// sheet's edge; the caller has to choose counts that fit.
void ArcadeFont::Block(mojo::Canvas& c, bool pure, int g, int cellsW, int cellsH,
                       const std::array<float, 8>& k) const {
  if (!ValidGlyph(g)) return;
  const int col = g % 16, row = g / 16;
  Quad(c, pure, k, col * cellWidth_, row * cellHeight_,
       ClampInt(int64_t(cellWidth_) * (int64_t(cellsW) + col)),
       ClampInt(int64_t(cellHeight_) * (int64_t(cellsH) + row)));
}

// --- one glyph into a skewed square ---------------------------------------------------

using S = ArcadeFont::Shape;

// The size is passed for both sides, though the Square shapes read only the first.
void ArcadeFont::DrawChar(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, false, g, Corners(S::Square, x, y, size, size, skew));
}
void ArcadeFont::DrawCharPure(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, true, g, Corners(S::Square, x, y, size, size, skew));
}
void ArcadeFont::DrawCharR(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, false, g, Corners(S::SquareMirrored, x, y, size, size, skew));
}
void ArcadeFont::DrawCharRPure(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, true, g, Corners(S::SquareMirrored, x, y, size, size, skew));
}
// The skew still moves the upper edge on screen, which after the flip holds the bottom of the
// glyph.
void ArcadeFont::DrawCharI(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, false, g, Corners(S::SquareFlipped, x, y, size, size, skew));
}
void ArcadeFont::DrawCharIPure(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, true, g, Corners(S::SquareFlipped, x, y, size, size, skew));
}
void ArcadeFont::DrawCharIR(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, false, g, Corners(S::SquareHalfTurn, x, y, size, size, skew));
}
void ArcadeFont::DrawChar180(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  DrawCharIR(c, g, x, y, size, skew);
}
// The first edge, along the top in Square, runs up the left side here: a quarter turn.
void ArcadeFont::DrawChar90(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, false, g, Corners(S::SquareTopLeft, x, y, size, size, skew));
}
// Here the first edge runs down the right side, from upper right to lower right.
void ArcadeFont::DrawChar270(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  Glyph(c, false, g, Corners(S::SquareTopRight, x, y, size, size, skew));
}

// --- a block into a skewed square ------------------------------------------------------

void ArcadeFont::DrawCharSize(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                              float skew) const {
  Block(c, false, g, cw, ch, Corners(S::Square, x, y, size, size, skew));
}
void ArcadeFont::DrawCharPureSize(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                                  float skew) const {
  Block(c, true, g, cw, ch, Corners(S::Square, x, y, size, size, skew));
}
void ArcadeFont::DrawCharSizePure(mojo::Canvas& c, int g, float cw, int ch, float x, float y, float size,
                                  float skew) const {
  // The width in cells may be fractional, which Block cannot take, so the area is worked out here
  // and the check repeated. From column 1 with 16-pixel cells, cw 1.5 ends at 16 * 1.5 + 16 = 40.
  if (!ValidGlyph(g)) return;
  const int col = g % 16, row = g / 16;
  const int sx0 = col * cellWidth_;
  Quad(c, true, Corners(S::Square, x, y, size, size, skew), sx0, row * cellHeight_,
       Trunc(float(cellWidth_) * cw + float(sx0)), ClampInt(int64_t(cellHeight_) * (int64_t(ch) + row)));
}
void ArcadeFont::DrawCharRSize(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                               float skew) const {
  Block(c, false, g, cw, ch, Corners(S::SquareMirrored, x, y, size, size, skew));
}
void ArcadeFont::DrawCharRPureSize(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                                   float skew) const {
  Block(c, true, g, cw, ch, Corners(S::SquareMirrored, x, y, size, size, skew));
}
void ArcadeFont::DrawCharISize(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                               float skew) const {
  Block(c, false, g, cw, ch, Corners(S::SquareFlipped, x, y, size, size, skew));
}
void ArcadeFont::DrawCharIRSize(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                                float skew) const {
  Block(c, false, g, cw, ch, Corners(S::SquareHalfTurn, x, y, size, size, skew));
}
void ArcadeFont::DrawChar180Size(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                                 float skew) const {
  DrawCharIRSize(c, g, cw, ch, x, y, size, skew);
}
void ArcadeFont::DrawChar90Size(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                                float skew) const {
  Block(c, false, g, cw, ch, Corners(S::SquareTopLeft, x, y, size, size, skew));
}
void ArcadeFont::DrawChar270Size(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float size,
                                 float skew) const {
  Block(c, false, g, cw, ch, Corners(S::SquareTopRight, x, y, size, size, skew));
}

// --- into a w x h rectangle ------------------------------------------------------------

void ArcadeFont::DrawCharSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const {
  // Rect shapes take width and height separately and have no skew, hence the 0.
  Glyph(c, false, g, Corners(S::Rect, x, y, w, h, 0));
}
void ArcadeFont::DrawCharSizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                float h) const {
  Block(c, false, g, cw, ch, Corners(S::Rect, x, y, w, h, 0));
}
void ArcadeFont::DrawCharPureSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const {
  Glyph(c, true, g, Corners(S::Rect, x, y, w, h, 0));
}
void ArcadeFont::DrawCharPureSizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                    float h) const {
  Block(c, true, g, cw, ch, Corners(S::Rect, x, y, w, h, 0));
}
void ArcadeFont::DrawCharRSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const {
  Glyph(c, false, g, Corners(S::RectMirrored, x, y, w, h, 0));
}
void ArcadeFont::DrawCharRSizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                 float h) const {
  Block(c, false, g, cw, ch, Corners(S::RectMirrored, x, y, w, h, 0));
}
void ArcadeFont::DrawCharRPureSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const {
  Glyph(c, false, g, Corners(S::RectMirrored, x, y, w, h, 0));
}
void ArcadeFont::DrawCharRPureSizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                     float h) const {
  Block(c, true, g, cw, ch, Corners(S::RectMirrored, x, y, w, h, 0));
}
void ArcadeFont::DrawCharVPureSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const {
  Glyph(c, true, g, Corners(S::RectFlipped, x, y, w, h, 0));
}
void ArcadeFont::DrawCharVPureSizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                     float h) const {
  Block(c, true, g, cw, ch, Corners(S::RectFlipped, x, y, w, h, 0));
}
// The first corner is the upper right and the second the lower right, so what Rect puts along the
// top runs down the right side.
void ArcadeFont::DrawChar90SizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                  float h) const {
  Block(c, false, g, cw, ch, Corners(S::RectTopRight, x, y, w, h, 0));
}
void ArcadeFont::DrawChar180SizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                   float h) const {
  Block(c, false, g, cw, ch, Corners(S::RectHalfTurn, x, y, w, h, 0));
}
// The first corner is the lower left and the second the upper left, so the top of the block runs
// up the left side.
void ArcadeFont::DrawChar270SizeWH(mojo::Canvas& c, int g, int cw, int ch, float x, float y, float w,
                                   float h) const {
  Block(c, false, g, cw, ch, Corners(S::RectTopLeft, x, y, w, h, 0));
}
void ArcadeFont::DrawCharWH(mojo::Canvas& c, int g, float x, float y, float w, int h) const {
  Glyph(c, false, g, Corners(S::Rect, x, y, w, float(h), 0));
}
void ArcadeFont::DrawCharRWH(mojo::Canvas& c, int g, float x, float y, float w, int h) const {
  Glyph(c, false, g, Corners(S::RectMirrored, x, y, w, float(h), 0));
}

// --- onto four corners -----------------------------------------------------------------

void ArcadeFont::DrawCharQuad(mojo::Canvas& c, int g, float x0, float y0, float x1, float y1, float x2,
                              float y2, float x3, float y3) const {
  // The caller's corners go through untouched, in the order Square uses: upper left, upper right,
  // lower right, lower left.
  Glyph(c, false, g, {x0, y0, x1, y1, x2, y2, x3, y3});
}
void ArcadeFont::DrawCharRQuad(mojo::Canvas& c, int g, float x0, float y0, float x1, float y1, float x2,
                               float y2, float x3, float y3) const {
  // Swapping the points within the upper and the lower pair mirrors the glyph without touching its
  // outline.
  Glyph(c, false, g, {x1, y1, x0, y0, x3, y3, x2, y2});
}
void ArcadeFont::DrawCharQuadSize(mojo::Canvas& c, int g, int cw, int ch, float x0, float y0, float x1,
                                  float y1, float x2, float y2, float x3, float y3) const {
  Block(c, false, g, cw, ch, {x0, y0, x1, y1, x2, y2, x3, y3});
}

// --- composite and turned ---------------------------------------------------------------

void ArcadeFont::DrawCharBold(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  DrawChar(c, g, x, y, size, skew);
  // The second copy thickens the strokes sideways by a tenth of the size, cut to whole pixels: 3
  // at size 32. Below size 10 the shift is 0 and both copies coincide.
  DrawChar(c, g, x + float(Trunc(size / 10)), y, size, skew);
}

// Thickens one glyph with four copies shifted diagonally by a fourteenth of the size, 2 pixels at
// size 28. Below size 14 all four land on the same spot. Nothing is drawn at the unshifted
// position otherwise.
void ArcadeFont::DrawCharBlock(mojo::Canvas& c, int g, float x, float y, float size, float skew) const {
  const float n = float(Trunc(size / 14));
  DrawChar(c, g, x - n, y - n, size, skew);
  DrawChar(c, g, x + n, y - n, size, skew);
  DrawChar(c, g, x + n, y + n, size, skew);
  DrawChar(c, g, x - n, y + n, size, skew);
}

// Turns a square block around its centre (cx, cy). The corners lie on a circle of half the
// diagonal: size 16 gives a radius of about 11.31.
void ArcadeFont::DrawCharSizeRot(mojo::Canvas& c, int g, int cw, int ch, float cx, float cy, float size,
                                 float angle) const {
  const float half = size / 2;
  const float r = std::sqrt(2 * half * half);
  // The quarter turn makes angle 0 upright: the first corner then lies at -135 degrees, which is
  // (cx - 8, cy - 8) for size 16, and the others follow as in Square. A growing angle turns +x
  // towards +y.
  const float a = angle - PIHALF;
  const float angles[4] = {a - PIQUARTER, a + PIQUARTER, a + PI - PIQUARTER, a + PI + PIQUARTER};
  std::array<float, 8> k;
  for (int i = 0; i < 4; ++i) {
    k[2 * i] = cx + r * std::cos(angles[i]);
    k[2 * i + 1] = cy + r * std::sin(angles[i]);
  }
  Block(c, false, g, cw, ch, k);
}

// Turns a w by h block around a pivot given as an offset from its upper left corner (x, y); half
// of w and h turns it around its centre. At angle 0 the offsets cancel out and the plain rectangle
// remains.
void ArcadeFont::DrawCharSizeWHOffset(mojo::Canvas& c, int g, int cw, int ch, float w, float h, float x,
                                      float y, float offsetX, float offsetY, float angle) const {
  const float px = x + offsetX, py = y + offsetY;
  // The negated angle turns +x towards -y. With w and h 20, offsets 10 and a quarter turn, the
  // upper left corner lands at (px - 10, py + 10), the lower left.
  const float co = std::cos(-angle), si = std::sin(-angle);
  const float rel[8] = {0, 0, w, 0, w, h, 0, h};
  std::array<float, 8> k;
  for (int i = 0; i < 4; ++i) {
    const float a = rel[2 * i] - offsetX, b = rel[2 * i + 1] - offsetY;
    k[2 * i] = px + (a * co - b * si);
    k[2 * i + 1] = py + (a * si + b * co);
  }
  Block(c, false, g, cw, ch, k);
}

// Draws one frame of an animation whose frames lie side by side from glyph g on, each frameWidth
// cells wide. The row stays the same for all frames.
void ArcadeFont::DrawCharFrame(mojo::Canvas& c, int g, int frame, float frameWidth, int cellsH, float x,
                               float y, float size) const {
  if (!ValidGlyph(g)) return;
  const int c0 = (g % 16) * cellWidth_;
  const float fw = float(cellWidth_) * frameWidth;
  // Cut to whole pixels once and added to both edges, so that all frames keep the same width. From
  // column 2 with 16-pixel cells and frameWidth 1.5, frame 2 is shifted by 48 and covers 80 to
  // 104.
  const int step = Trunc(float(frame) * fw);
  Quad(c, true, Corners(S::Square, x, y, size, size, 0), ClampInt(int64_t(c0) + step), (g / 16) * cellHeight_,
       ClampInt(int64_t(Trunc(float(c0) + fw)) + step),
       ClampInt(int64_t(cellHeight_) * (int64_t(cellsH) + g / 16)));
}

}  // namespace zindle
