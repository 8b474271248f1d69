// UXCheckGrid: a cell grid whose presses (and Return) toggle a check flag on the selected
// cell; checked cells carry a double outline. It draws with a simpler render of its own:
// no scroll, no selection frame, at most 255 cells, and the cell lines across the whole
// grid. WalkCheckCells is that render's cell layout, shared with the multi check grid.
#pragma once
#include <array>

#include "zindle/ux/grid.h"

namespace zindle {

// Where a walk over the check grid's layout ended: cells visited, the column counter after
// the last cell and the row count.
struct CheckWalk {
  int cells = 0;
  int column = 0;
  int row = 0;
};

// Visits logical cells 0, 1, ... from (bx, by): a row ends once x reaches InnerWidth less
// half a cell, rows go on while y stays below InnerHeight less half a cell (both measured
// without the border), and at most 255 cells are visited. visit(i, x, y, column, row).
template <typename Visit>
CheckWalk WalkCheckCells(const UXBaseGrid& g, Visit&& visit) {
  constexpr int LAST = 254;
  const double limitX = g.InnerWidth - g.HalfCellWidth;
  const double limitY = g.InnerHeight - g.HalfCellHeight;
  CheckWalk w;
  int i = 0;
  double y = g.by;
  for (;;) {
    double x = g.bx;
    w.column = 0;
    for (;;) {
      const int span = g.LogicalSpan[size_t(i)];
      visit(i, x, y, w.column, w.row);
      w.column += span;
      x += span * g.CellWidth;
      if (i == LAST) {
        w.cells = i + 1;
        return w;
      }
      ++i;
      if (x >= limitX) break;
    }
    ++w.row;
    y += g.CellHeight;
    if (!(y < limitY)) {
      w.cells = i;
      return w;
    }
  }
}

class UXCheckGrid : public UXBaseGrid {
 public:
  static constexpr int FLAGS = 257;

  UXCheckGrid();
  UXCheckGrid(int gx, int gy);

  std::array<bool, FLAGS> CheckFlags{};

  void Init() {}
  void OnRender(mojo::Canvas& canvas) override;
  // Toggles the flag of the selected logical cell; cells past the table have none.
  void OnNewSelect() override;
};

}  // namespace zindle
