/*
 * Paints a multi-kind grid and frames its selected cell. Each constructor applies its sizes and
 * icon sheet between Setup and Init. Every cell drawn walks the whole check layout again, looking
 * for the selected cell to outline.
 */
#include "zindle/ux/multicheckgrid.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/helpers.h"
#include "zindle/ux/checkgrid.h"

namespace zindle {

using mojo::Trunc;

UXMultiCheckGrid::UXMultiCheckGrid() {
  Setup();
  Init();
}

UXMultiCheckGrid::UXMultiCheckGrid(int gx, int gy, int start) {
  Setup();
  GridX(gx);
  GridY(gy);
  GridStart(start);
  Init();
}

UXMultiCheckGrid::UXMultiCheckGrid(int gx, int gy, int start, std::shared_ptr<mojo::Image> sheet, int count) {
  Setup();
  GridX(gx);
  GridY(gy);
  GridStart(start);
  icon = std::move(sheet);
  iconCount = count;
  iconStart = start;
  Init();
}

UXMultiCheckGrid::UXMultiCheckGrid(int gx, int gy, std::shared_ptr<mojo::Image> sheet, int count)
    : UXMultiCheckGrid(gx, gy, 0, std::move(sheet), count) {}

void UXMultiCheckGrid::Setup() {
  OnInit();
  DesignText("MultiGrid");
  DesignColor(mojo::Color::UIGreen);
}

void UXMultiCheckGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                    int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  canvas.Alpha(ParentAlpha());
  // A cell with nothing to draw it with ends here, so it does not repeat the outline either.
  if (!DrawKind(canvas, x, y, w, h, cell)) return;
  canvas.Color(SelectColor());
  // The width is the cell's span times the column width: a span of 2 over 30-wide columns gives
  // 60.
  WalkCheckCells(*this, [&](int i, double cx, double cy, int, int) {
    if (i == SelectedCell)
      DrawFrame2(canvas, Trunc(cx), Trunc(cy), Trunc(LogicalSpan[size_t(i)] * CellWidth), Trunc(CellHeight));
  });
}

}  // namespace zindle
