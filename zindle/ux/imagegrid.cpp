/*
 * Draws a sheet icon in each grid cell through the IconRefs table. IconStart and CreateIconRefs
 * fill the table with consecutive numbers, SetIconRef changes single entries, and OnRenderCell
 * looks the cell up when drawing.
 */
#include "zindle/ux/imagegrid.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/maths.h"

namespace zindle {

using mojo::Trunc;

UXImageGrid::UXImageGrid() {
  OnInit();
  DesignText("ImageGrid");
  DesignColor(mojo::Color::UIGreen);
}

UXImageGrid::UXImageGrid(int gx, int gy) : UXImageGrid() {
  GridX(gx);
  GridY(gy);
}

UXImageGrid::UXImageGrid(int gx, int gy, std::shared_ptr<mojo::Image> sheet, int count, int start)
    : UXImageGrid(gx, gy) {
  icon = std::move(sheet);
  iconCount = count;
  IconStart(start);
}

void UXImageGrid::IconStart(int start) {
  iconStart = StartFor(start);
  CreateIconRefs(iconStart);
}

void UXImageGrid::CreateIconRefs(int start) {
  start = StartFor(start);
  // This overwrites entries set by SetIconRef, so those must be set afterwards. Numbers are not
  // limited to iconCount: from a start of 5 the last cell, 255, gets 260.
  for (int k = 0; k < REFS; ++k) IconRefs[size_t(k)] = start + k;
}

void UXImageGrid::SetIconRef(int cell, int iconIndex) {
  if (cell >= 0 && cell < REFS) IconRefs[size_t(cell)] = iconIndex;
}

void UXImageGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                               int selX, int selY, int cell) {
  (void)h, (void)column, (void)row, (void)selX, (void)selY;
  // Cells past the table's 256 entries stay without an icon.
  if (!icon || cell < 0 || cell >= REFS) return;
  canvas.TextureFilteringEnabled(false);
  canvas.Color(mojo::Color::White);
  // A cell 100 wide with CellWidth 40 shifts its icon right by 30; a cell of one column's width is
  // not shifted.
  const int ix = w > CellWidth ? x + Trunc((w - CellWidth) * 0.5) : x;
  canvas.DrawImageIconSize(icon.get(), float(ix), float(y), Trunc(CellWidth), Trunc(CellHeight),
                           IconRefs[size_t(cell)], iconCount);
}

void UXImageGrid::OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                   int selX, int selY, int cell) {
  OnRenderCell(canvas, x, y, w, h, column, row, selX, selY, cell);
}

}  // namespace zindle
