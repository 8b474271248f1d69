// UXArcadeFontGrid: the 256 glyphs of a glyph sheet in a 16 x 16 grid. Pressing on one glyph
// and releasing on another picks the rectangular block of glyph cells the two span (a single
// glyph, or a character made of several cells, as a map editor's pencil writes it).
// FirstChar is the block's top-left cell (its glyph is FirstChar + GridStart), CharWidth and
// CharHeight its size in cells; SelectionChanged fires at every change.
#pragma once
#include <memory>

#include "zindle/ux/grid.h"

namespace zindle {

class ArcadeFont;

class UXArcadeFontGrid : public UXBaseGrid {
 public:
  explicit UXArcadeFontGrid(std::shared_ptr<zindle::ArcadeFont> font);

  Callback SelectionChanged;
  std::shared_ptr<zindle::ArcadeFont> ArcadeFont;
  int gridStart = 0;  // the glyph in cell 0
  int FirstChar = 0;  // top-left cell of the block
  int LastChar = 0;   // bottom-right cell of the block
  int BlockLeft = 0, BlockTop = 0, BlockRight = 0, BlockBottom = 0;
  int CharWidth = 1, CharHeight = 1;

  // Restarts the numbering at glyph 0; the block stays.
  void SetArcadeFont(std::shared_ptr<zindle::ArcadeFont> font);
  void GridStart(int v) { gridStart = StartFor(v); }
  // The size from the four corners; the selection frame to the block's first cell.
  void SetCharWidth();
  void Init() {}

  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
  // A press starts a 1 x 1 block on the pressed cell.
  void OnMouseDown(mojo::MouseEvent& event) override;
  // A release spans the block from the press cell to the release cell, by columns and rows
  // separately, so a drag in any direction picks the rectangle between them.
  void OnMouseUp() override;

 private:
  int anchorX_ = 0, anchorY_ = 0;  // the cell of the last press
};

}  // namespace zindle
