/*
 * Draws each cell of a check grid as its index plus a start number. The drawing sits in a free
 * function that takes the base grid type, so the plain number grid can use it too.
 */
#include "zindle/ux/numbercheckgrid.h"

#include "platform/canvas.h"
#include "platform/strings.h"

namespace zindle {

UXNumberCheckGrid::UXNumberCheckGrid() {
  OnInit();
  DesignText("NumberCheckGrid");
  DesignColor(mojo::Color::UIGreen);
  Init();
}

UXNumberCheckGrid::UXNumberCheckGrid(int gx, int gy, int start) {
  OnInit();
  DesignText("NumberCheckGrid");
  DesignColor(mojo::Color::UIGreen);
  GridX(gx);
  GridY(gy);
  GridStart(start);
  Init();
}

void DrawNumberCell(UXBaseGrid& grid, mojo::Canvas& canvas, int x, int y, int w, int h, int number) {
  canvas.Alpha(grid.ParentAlpha());
  canvas.Color(grid.TextColor());
  grid.OnDrawText(canvas, x, y, w, h, mojo::Str(number), ALIGN_CENTERED);
}

void UXNumberCheckGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                     int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  // With gridStart 5, cell 0 shows 5 and cell 3 shows 8.
  DrawNumberCell(*this, canvas, x, y, w, h, cell + gridStart);
}

}  // namespace zindle
