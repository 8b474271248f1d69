/*
 * Shades one cell per call by comparing its column and row with the selected and hovered cells;
 * the two tints overlap where both apply.
 */
#include "zindle/ux/selectgrid.h"

#include "platform/canvas.h"
#include "zindle/helpers.h"

namespace zindle {

void UXSelectGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                int selX, int selY, int cell) {
  (void)selX, (void)selY, (void)cell;
  const float a = ParentAlpha();
  canvas.Color(SelectColor());
  // With cell (2, 1) selected, columns 0 to 2 of rows 0 and 1 pass.
  if (SelectedCellX >= column && SelectedCellY >= row) {
    canvas.Alpha(a * 0.8f);
    DrawFrame(canvas, x, y, w, h, 3);
    canvas.Alpha(a * 0.15f);
    canvas.DrawRect(float(x), float(y), float(w), float(h));
  }
  if (HoverCellX >= column && HoverCellY >= row) {
    canvas.Alpha(a * 0.4f);
    canvas.DrawRect(float(x), float(y), float(w), float(h));
  }
  canvas.Alpha(a);
}

}  // namespace zindle
