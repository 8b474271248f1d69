// UXSelectGrid: a size picker. Every cell up and to the left of the selected cell is marked
// and every cell up and to the left of the hovered one tinted, as when picking a table of
// columns x rows.
#pragma once
#include "zindle/ux/grid.h"

namespace zindle {

class UXSelectGrid : public UXBaseGrid {
 public:
  UXSelectGrid(int gx, int gy) : UXBaseGrid(gx, gy) {}

  // Sizes in cells: 1 marks the first column (row); 0 clears the marking. Not clamped.
  void SelectedX(int v) { SelectedCellX = v - 1; }
  void SelectedY(int v) { SelectedCellY = v - 1; }
  int SelectedX() const { return SelectedCellX + 1; }
  int SelectedY() const { return SelectedCellY + 1; }

  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
};

}  // namespace zindle
