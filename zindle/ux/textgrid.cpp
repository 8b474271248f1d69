/*
 * Draws the cells of a text grid: a centred text from a fixed table of 30, over a faint tint when
 * the cell is the selected one. A cell number outside the table draws nothing, not even the tint.
 */
#include "zindle/ux/textgrid.h"

#include "platform/canvas.h"

namespace zindle {

UXTextGrid::UXTextGrid() {
  OnInit();
  DesignText("TextGrid");
  DesignColor(mojo::Color::UIGreen);
}

UXTextGrid::UXTextGrid(int gx, int gy) : UXTextGrid() {
  GridX(gx);
  GridY(gy);
}

void UXTextGrid::SetText(int i, const std::string& t) {
  if (i >= 0 && i < TEXTS) Texts[size_t(i)] = t;
}

void UXTextGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX,
                              int selY, int cell) {
  if (cell < 0 || cell >= TEXTS) return;
  const float a = ParentAlpha();
  canvas.Alpha(a);
  if (selX == column && selY == row) {
    // The tint takes 40% of the inherited alpha, so 0.5 gives 0.2.
    canvas.Alpha(a * 0.4f);
    canvas.Color(SelectColor());
    canvas.DrawRect(float(x), float(y), float(w), float(h));
    canvas.Alpha(a);
  }
  canvas.Color(textColor);
  OnDrawText(canvas, x, y, w, h, Texts[size_t(cell)], ALIGN_CENTERED);
}

}  // namespace zindle
