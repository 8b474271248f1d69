/*
 * Numbers the cells of a plain grid, handing the drawing to DrawNumberCell from the check grid's
 * file so both grids look alike.
 */
#include "zindle/ux/numbergrid.h"

#include "platform/image.h"
#include "zindle/ux/numbercheckgrid.h"

namespace zindle {

UXNumberGrid::UXNumberGrid() {
  OnInit();
  DesignText("NumberGrid");
  DesignColor(mojo::Color::UIGreen);
}

UXNumberGrid::UXNumberGrid(int gx, int gy) : UXNumberGrid(gx, gy, 1) {}

// The default constructor runs first, so size and start are applied after OnInit.
UXNumberGrid::UXNumberGrid(int gx, int gy, int start) : UXNumberGrid() {
  GridX(gx);
  GridY(gy);
  GridStart(start);
}

void UXNumberGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  DrawNumberCell(*this, canvas, x, y, w, h, cell + gridStart);
}

}  // namespace zindle
