/*
 * Turns a press and a release into a rectangle of grid cells, then draws the glyphs with a frame
 * round the chosen cells. The press stores an anchor cell that the release combines with its own,
 * so the two handlers must run in that order. Both read the cell from Value(), and OnRenderCell
 * tests against the block edges they leave behind.
 */
#include "zindle/ux/arcadefontgrid.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"
#include "zindle/helpers.h"

namespace zindle {

UXArcadeFontGrid::UXArcadeFontGrid(std::shared_ptr<zindle::ArcadeFont> font) {
  OnInit();
  ArcadeFont = std::move(font);
  DesignText("ArcadeGrid");
  DesignColor(mojo::Color::Sky);
  GridX(16);
  GridY(16);
}

void UXArcadeFontGrid::SetArcadeFont(std::shared_ptr<zindle::ArcadeFont> font) {
  ArcadeFont = std::move(font);
  gridStart = 0;
  SelectedCell = 0;
}

// FirstChar and LastChar are left as they are; just the size follows from the edges.
void UXArcadeFontGrid::SetCharWidth() {
  CharWidth = BlockRight - BlockLeft + 1;
  CharHeight = BlockBottom - BlockTop + 1;
  SetSelectedXY(BlockLeft, BlockTop);
  if (SelectionChanged) SelectionChanged();
}

void UXArcadeFontGrid::OnMouseDown(mojo::MouseEvent& event) {
  (void)event;
  const int v = Value();
  FirstChar = v;
  // Cells are numbered row by row: with 16 columns, cell 35 is column 3 (35 % 16) of row 2 (35 /
  // 16).
  BlockLeft = BlockRight = anchorX_ = v % gridX;
  BlockTop = BlockBottom = anchorY_ = v / gridX;
  CharWidth = CharHeight = 1;
  SetSelectedXY(BlockLeft, BlockTop);
  if (SelectionChanged) SelectionChanged();
}

void UXArcadeFontGrid::OnMouseUp() {
  const int v = Value();
  const int x = v % gridX, y = v / gridX;
  // Min and max put the corners in order whichever way the drag went: a press on cell 35 and a
  // release on cell 17 give columns 1 to 3 and rows 1 to 2, so FirstChar is 17, LastChar 35 and
  // the size 3 x 2.
  BlockLeft = mojo::Min(anchorX_, x);
  BlockRight = mojo::Max(anchorX_, x);
  BlockTop = mojo::Min(anchorY_, y);
  BlockBottom = mojo::Max(anchorY_, y);
  FirstChar = BlockTop * gridX + BlockLeft;
  LastChar = BlockBottom * gridX + BlockRight;
  CharWidth = BlockRight + 1 - BlockLeft;
  CharHeight = BlockBottom + 1 - BlockTop;
  // The selection frame on the block's first cell; Value() keeps the release cell.
  SetSelectedXY(BlockLeft, BlockTop);
  if (SelectionChanged) SelectionChanged();
}

void UXArcadeFontGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                    int selX, int selY, int cell) {
  (void)selX, (void)selY;
  canvas.Alpha(ParentAlpha());
  canvas.TextureFilteringEnabled(false);
  canvas.Color(mojo::Color::White);
  const int g = cell + gridStart;
  // gridStart shifts the glyphs but not the block, which is kept in cells; a cell whose glyph
  // falls outside 0..255 draws no glyph.
  if (ArcadeFont && g >= 0 && g <= 255) ArcadeFont->DrawChar(canvas, g, float(x), float(y), float(h), 0);
  if (column >= BlockLeft && column <= BlockRight && row >= BlockTop && row <= BlockBottom) {
    canvas.Color(SelectColor());
    DrawFrame2(canvas, x - 1, y - 1, w + 2, h + 2);
  }
}

}  // namespace zindle
