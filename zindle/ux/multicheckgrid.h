// UXMultiCheckGrid: the multi-kind grid that marks its selected cell with a double outline
// and draws disabled cells at full strength.
#pragma once
#include "zindle/ux/multigrid.h"

namespace zindle {

class UXMultiCheckGrid : public UXMultiGrid {
 public:
  UXMultiCheckGrid();
  UXMultiCheckGrid(int gx, int gy, int start = 0);
  UXMultiCheckGrid(int gx, int gy, int start, std::shared_ptr<mojo::Image> sheet, int count);
  UXMultiCheckGrid(int gx, int gy, std::shared_ptr<mojo::Image> sheet, int count);

  // The cell, then the outline of the selected cell over the check grid's layout. The
  // outline is drawn again after every cell, so it ends on top of them all.
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;

 private:
  void Setup();
};

}  // namespace zindle
