// UXNumberCheckGrid: a check grid whose cells show consecutive numbers from GridStart.
#pragma once
#include "zindle/ux/checkgrid.h"

namespace zindle {

class UXNumberCheckGrid : public UXCheckGrid {
 public:
  UXNumberCheckGrid();
  UXNumberCheckGrid(int gx, int gy, int start);

  int gridStart = 0;  // the number in cell 0

  void GridStart(int v) { gridStart = StartFor(v); }
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
};

// The number cell of the number grids: cell + start centred in the cell, in the caption
// colour and the grid's text font.
void DrawNumberCell(UXBaseGrid& grid, mojo::Canvas& canvas, int x, int y, int w, int h, int number);

}  // namespace zindle
