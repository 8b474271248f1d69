// Glyph-sheet font: one picture cut into 16 x 16 equal cells, cell g at column g mod 16
// and row g div 16, drawn as textured quads on the canvas in some sixty ways: one glyph
// or a block of cells; into a skewed square, a w x h rectangle or any four corners;
// upright, mirrored, flipped or turned; with inset or exact texture coordinates; and texts
// built from them. Nothing here changes canvas state: colour and blending are the caller's.
// Glyph codes outside 0..255 draw nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/maths.h"

namespace mojo {
class Canvas;
class Image;
}  // namespace mojo

namespace zindle {

class ArcadeFont {
 public:
  static constexpr float PI = float(mojo::Pi);
  static constexpr float PIHALF = float(mojo::HalfPi);
  static constexpr float PIHALFISH = 1.3823009f;
  static constexpr float PIQUARTER = float(mojo::Pi / 4);
  static constexpr float PITHIRD = float(mojo::Pi * 1.5);  // three halves of pi

  // The screen corners a source quad is laid on (for source TL, TR, BR, BL).
  enum class Shape {
    Square,
    SquareMirrored,
    SquareFlipped,
    SquareHalfTurn,
    SquareTopLeft,
    SquareTopRight,
    Rect,
    RectMirrored,
    RectFlipped,
    RectTopRight,
    RectHalfTurn,
    RectTopLeft,
  };
  // Corners for a shape: squares use size a (b ignored) and skew k, rectangles a x b.
  static std::array<float, 8> Corners(Shape shape, float x, float y, float a, float b, float k);

  ArcadeFont();
  explicit ArcadeFont(std::shared_ptr<mojo::Image> image);

  void Load(std::shared_ptr<mojo::Image> image);
  void FilePath(const std::string& path) { path_ = path; }
  const std::string& FilePath() const { return path_; }
  // Loads nothing: true when the sheet's file is newer than when it was loaded.
  bool Reload() const;
  const std::shared_ptr<mojo::Image>& Image() const { return sheetImage_; }
  const std::shared_ptr<mojo::Image>& GetImage() const { return sheetImage_; }
  int Width() const;
  int Height() const;
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  int64_t SheetFileTime() const { return sheetFileTime_; }
  // The source rectangle of a glyph: x0, y0, x1, y1 (zeros outside 0..255).
  std::array<int, 4> GlyphRect(int g) const;
  float TextWidth(const std::string& text, float size, float spacing) const;
  static int GetY(float x, float y, int phase, float frequency, float amplitude);

  // --- one glyph into a skewed square -------------------------------------------------
  void DrawChar(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharPure(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharR(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharRPure(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharI(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharIPure(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharIR(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawChar180(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawChar90(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawChar270(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;

  // --- a block of cellsW x cellsH cells into a skewed square --------------------------
  void DrawCharSize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                    float skew) const;
  void DrawCharPureSize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                        float skew) const;
  // The block may be a fraction of a cell wide.
  void DrawCharSizePure(mojo::Canvas& c, int g, float cellsW, int cellsH, float x, float y, float size,
                        float skew) const;
  void DrawCharRSize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                     float skew) const;
  void DrawCharRPureSize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                         float skew) const;
  void DrawCharISize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                     float skew) const;
  void DrawCharIRSize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                      float skew) const;
  void DrawChar180Size(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                       float skew) const;
  void DrawChar90Size(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                      float skew) const;
  void DrawChar270Size(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float size,
                       float skew) const;

  // --- into a w x h rectangle ---------------------------------------------------------
  void DrawCharSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const;
  void DrawCharSizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                      float h) const;
  void DrawCharPureSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const;
  void DrawCharPureSizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                          float h) const;
  void DrawCharRSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const;
  void DrawCharRSizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                       float h) const;
  // The single-glyph form draws with the inset, like DrawCharRSizeWH.
  void DrawCharRPureSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const;
  void DrawCharRPureSizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                           float h) const;
  void DrawCharVPureSizeWH(mojo::Canvas& c, int g, float x, float y, float w, float h) const;
  void DrawCharVPureSizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                           float h) const;
  // Turned blocks; w and h are the footprint on screen. 90 puts the source top on the
  // right, 270 on the left (the square forms turn the other way).
  void DrawChar90SizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                        float h) const;
  void DrawChar180SizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                         float h) const;
  void DrawChar270SizeWH(mojo::Canvas& c, int g, int cellsW, int cellsH, float x, float y, float w,
                         float h) const;
  void DrawCharWH(mojo::Canvas& c, int g, float x, float y, float w, int h) const;
  void DrawCharRWH(mojo::Canvas& c, int g, float x, float y, float w, int h) const;

  // --- onto four corners --------------------------------------------------------------
  void DrawCharQuad(mojo::Canvas& c, int g, float x0, float y0, float x1, float y1, float x2, float y2,
                    float x3, float y3) const;
  void DrawCharRQuad(mojo::Canvas& c, int g, float x0, float y0, float x1, float y1, float x2, float y2,
                     float x3, float y3) const;
  void DrawCharQuadSize(mojo::Canvas& c, int g, int cellsW, int cellsH, float x0, float y0, float x1,
                        float y1, float x2, float y2, float x3, float y3) const;

  // --- composite and turned -----------------------------------------------------------
  void DrawCharBold(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  void DrawCharBlock(mojo::Canvas& c, int g, float x, float y, float size, float skew) const;
  // A block in a size x size square centred on (cx, cy), turned clockwise by angle.
  void DrawCharSizeRot(mojo::Canvas& c, int g, int cellsW, int cellsH, float cx, float cy, float size,
                       float angle) const;
  // A block in the w x h rectangle at (x, y), turned anticlockwise by angle about
  // (x + offsetX, y + offsetY).
  void DrawCharSizeWHOffset(mojo::Canvas& c, int g, int cellsW, int cellsH, float w, float h, float x,
                            float y, float offsetX, float offsetY, float angle) const;
  // One frame of an animation strip starting at cell g, frames frameWidth cells wide.
  void DrawCharFrame(mojo::Canvas& c, int g, int frame, float frameWidth, int cellsH, float x, float y,
                     float size) const;

  // --- texts (each character's code is its glyph) -------------------------------------
  void DrawText(mojo::Canvas& c, const std::string& text, float x, float y, float size, float spacing,
                float skew) const;
  void DrawTextBold(mojo::Canvas& c, const std::string& text, float x, float y, float size, float spacing,
                    float skew) const;
  void DrawTextBlock(mojo::Canvas& c, const std::string& text, float x, float y, float size, float spacing,
                     float skew) const;
  void DrawTextLeft(mojo::Canvas& c, const std::string& text, float x, float y, float size, float spacing,
                    float skew) const;
  void DrawTextCentered(mojo::Canvas& c, const std::string& text, int x, int y, float size, float spacing,
                        float skew) const;
  void DrawTextCenteredBold(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                            float spacing, float skew) const;
  void DrawTextCenteredBlock(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                             float spacing, float skew) const;
  void DrawTextWH(mojo::Canvas& c, const std::string& text, float x, float y, float w, int h,
                  float spacing) const;
  void DrawTextCenteredWH(mojo::Canvas& c, const std::string& text, float x, float y, float w, int h,
                          float spacing) const;
  void DrawTextBoldWH(mojo::Canvas& c, const std::string& text, float x, float y, float w, int h,
                      float spacing) const;
  void DrawTextOutline(mojo::Canvas& c, const std::string& text, float x, float y, float size, float spacing,
                       float skew) const;
  // fx 0: a row that waves by a pixel with the clock; any other fx: a plain row.
  void DrawTextFX(mojo::Canvas& c, int fx, const std::string& text, float x, float y, float size, float step,
                  float skew) const;
  void DrawTextLeftFX(mojo::Canvas& c, int fx, const std::string& text, float x, float y, float size,
                      float spacing, float skew) const;
  void DrawTextCenteredFX(mojo::Canvas& c, int fx, const std::string& text, int x, int y, float size,
                          float spacing, float skew) const;
  void DrawTextSin(mojo::Canvas& c, const std::string& text, int x, int y, int size, int phase,
                   float frequency, float amplitude) const;

 private:
  // One quad of a source rectangle laid on the corners.
  void Quad(mojo::Canvas& c, bool pure, const std::array<float, 8>& k, int sx0, int sy0, int sx1,
            int sy1) const;
  void Glyph(mojo::Canvas& c, bool pure, int g, const std::array<float, 8>& k) const;
  void Block(mojo::Canvas& c, bool pure, int g, int cellsW, int cellsH, const std::array<float, 8>& k) const;

  std::shared_ptr<mojo::Image> sheetImage_;
  std::string path_;
  int64_t sheetFileTime_ = 0;
  int cellWidth_ = 0, cellHeight_ = 0;
  std::array<int, 256> glyphX0_{}, glyphY0_{}, glyphX1_{}, glyphY1_{};
};

}  // namespace zindle
