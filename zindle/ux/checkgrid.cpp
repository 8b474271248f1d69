/*
 * Keeps one on/off flag per logical cell and draws the grid with those flags as outlines.
 * OnNewSelect flips the flag at Value(), and the next OnRender reads it. Rendering walks the same
 * cell layout twice, first for the cells and then for the outlines, and ends with the hovered
 * cell.
 */
#include "zindle/ux/checkgrid.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

UXCheckGrid::UXCheckGrid() {
  OnInit();
  DesignText("CheckGrid");
  DesignColor(Color::UIGreen);
  SetSpans("");
}

UXCheckGrid::UXCheckGrid(int gx, int gy) {
  OnInit();
  DesignText("CheckGrid");
  DesignColor(Color::UIGreen);
  GridX(gx);
  GridY(gy);
  SetSpans("");
}

void UXCheckGrid::OnNewSelect() {
  const int v = Value();
  // The range check also covers a negative Value(), which would otherwise index outside the array.
  if (v >= 0 && v < FLAGS) CheckFlags[size_t(v)] = !CheckFlags[size_t(v)];
}

void UXCheckGrid::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  canvas.Alpha(a);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(gridX * CellWidth), float(gridY * CellHeight));

  const CheckWalk drawn = WalkCheckCells(*this, [&](int i, double x, double y, int c, int r) {
    const int span = LogicalSpan[size_t(i)];
    OnRenderCell(canvas, Trunc(x), Trunc(y), Trunc(span * CellWidth), Trunc(CellHeight), c, r, SelectedCellX,
                 SelectedCellY, i);
    // The line at the cell's right edge; none after the sixteenth column.
    if (c + span <= 15) {
      // With span 1, column 14 ends at 15 and gets its line, while column 15 ends at 16 and gets
      // none.
      const float rx = float(x + span * CellWidth);
      canvas.Color(Color::PicoBlack);
      canvas.DrawLine(rx, float(by), rx, float(by + InnerHeight));
    }
  });
  Cells = drawn.cells;

  canvas.Color(Color::PicoBlack);
  if (CellHeight > 0) {
    for (double yy = by + CellHeight; yy < InnerHeight - HalfCellHeight; yy += CellHeight)
      canvas.DrawLine(float(bx), float(yy), float(bx + InnerWidth), float(yy));
  }

  canvas.Color(SelectColor());
  // A second walk, so that the outlines lie over every cell and black line; in one walk, later
  // cells could paint over them.
  const CheckWalk checks = WalkCheckCells(*this, [&](int i, double x, double y, int, int) {
    if (CheckFlags[size_t(i)])
      DrawFrame2(canvas, Trunc(x), Trunc(y), Trunc(LogicalSpan[size_t(i)] * CellWidth), Trunc(CellHeight));
  });

  if (!Hover && !PageFocus) return;
  int hx = 0, hy = 0;
  ShownHover(hx, hy);
  if (hx < 0 || hy < 0) return;
  // With gridX 4, hover (2, 1) gives p = 6. If PhysicalStart[6] is 5, the rectangle starts at
  // column 5 % 4 = 1, so a merged cell lights up from its first column. It reaches one pixel past
  // the cell on each side.
  const int p = hy * gridX + hx;
  if (p >= MAX_CELLS) return;
  const double left = bx + (PhysicalStart[size_t(p)] % gridX) * CellWidth - 1;
  const double top = by + hy * CellHeight - 1;
  const double width = PhysicalSpan[size_t(p)] * CellWidth + 2;
  const double height = CellHeight + 2;
  if (MouseHeld || KeyPressed) {
    canvas.Alpha(a);
    canvas.DrawRect(float(left), float(top), float(width), float(height));
    OnRenderCellDown(canvas, Trunc(left), Trunc(top), Trunc(width), Trunc(height), checks.column, checks.row,
                     SelectedCellX, SelectedCellY, p);
  } else {
    canvas.Alpha(a * 0.5f);
    canvas.DrawRect(float(left), float(top), float(width), float(height));
  }
}

}  // namespace zindle
