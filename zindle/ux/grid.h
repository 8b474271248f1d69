// UXBaseGrid: the cell grid every grid kind builds on. Up to 32 x 32 physical cells over
// the inner rectangle; runs of physical cells can be joined into wider logical cells
// (spans); each cell can be disabled. The grid keeps a hovered and a selected cell, draws
// the background, each logical cell through OnRenderCell, the cell lines, the selection
// frame and the hover highlight, and can scroll its rows when told it holds more cells
// than it shows. A grid kind only draws one cell at a time.
#pragma once
#include <array>
#include <climits>
#include <string>

#include "zindle/ux/button.h"

namespace zindle {

class UXBaseGrid : public UXBaseButton {
 public:
  static constexpr int MAX_CELLS = 1024;
  static constexpr int MAX_SIDE = 32;  // columns or rows
  // A first number (or glyph, or icon) for cell 0, kept low enough that every cell's
  // start + cell is still an int.
  static constexpr int StartFor(int v) { return v < INT_MAX - MAX_CELLS ? v : INT_MAX - MAX_CELLS; }

  UXBaseGrid();
  UXBaseGrid(int gx, int gy);

  Callback Pressed;   // a press on an enabled cell, and Return down
  Callback Released;  // a release over an enabled cell

  std::array<int, MAX_CELLS> LogicalSpan{};
  std::array<int, MAX_CELLS> PhysicalToLogical{};
  std::array<int, MAX_CELLS> LogicalToPhysical{};
  std::array<int, MAX_CELLS> PhysicalStart{};
  std::array<int, MAX_CELLS> PhysicalSpan{};
  int SelectedCell = 0;
  double CellWidth = 0, CellHeight = 0;
  double HalfCellWidth = 0, HalfCellHeight = 0;
  int gridX = 4, gridY = 4;
  int Cells = -1;
  int SelectedCellX = 0, SelectedCellY = 0;
  int HoverCellX = -1, HoverCellY = -1;
  std::array<bool, MAX_CELLS + 1> CellEnabled{};
  int cellCount = -1;
  float ScrollY = 0;
  float ScrollCells = 0;
  float ScrollMin = 0;
  float LastDrawnCell = 0;
  bool drawSelected = true;
  bool drawOver = true;

  // --- grid size and cells ------------------------------------------------------------
  void GridX(int v);
  void GridY(int v);
  // Also puts the scroll back to the start.
  void SetGridXY(int x, int y);
  void SetGridSize(int x, int y) { SetGridXY(x, y); }
  // One character per logical cell in reading order: "2".."9" join that many columns,
  // anything else is a single cell. Re-enables every cell.
  void SetSpans(const std::string& spans);
  // A scrolling total; taken only when above the shown cells, and at most MAX_CELLS.
  void CellCount(int n);
  int CellCount() const { return cellCount != -1 ? cellCount : gridX * gridY; }

  // --- selection ----------------------------------------------------------------------
  // Selects physical cell i; indices outside the maps are ignored.
  void Value(int i);
  // The logical cell of the selection.
  int Value() const { return PhysicalToLogical[size_t(SelectedCell)]; }
  // Column and row only: Value() keeps the earlier selection.
  void SetSelectedXY(int x, int y);

  // --- enable flags (reading outside the maps gives false) -----------------------------
  void SetEnabled(bool flag) { SetEnabled(SelectedCellY * gridX + SelectedCellX, flag); }
  bool GetEnabled() const { return GetEnabled(SelectedCellY * gridX + SelectedCellX); }
  void SetEnabled(int p, bool flag);
  bool GetEnabled(int p) const;
  void SetEnabled(int x, int y, bool flag) { SetEnabled(y * gridX + x, flag); }
  bool GetEnabled(int x, int y) const { return GetEnabled(y * gridX + x); }

  void DrawSelected(bool flag) { drawSelected = flag; }
  void DrawOver(bool flag) { drawOver = flag; }

  // --- hooks added here, in order -------------------------------------------------------
  virtual void OnRenderPre() {}
  virtual void OnRenderPost(mojo::Canvas& canvas) { (void)canvas; }
  virtual void OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                int selX, int selY, int cell) {
    (void)canvas, (void)x, (void)y, (void)w, (void)h, (void)column, (void)row, (void)selX, (void)selY,
        (void)cell;
  }
  virtual void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX,
                            int selY, int cell) {
    (void)canvas, (void)x, (void)y, (void)w, (void)h, (void)column, (void)row, (void)selX, (void)selY,
        (void)cell;
  }
  virtual void OnRenderBG(mojo::Canvas& canvas);
  virtual void OnNewSelect() {}

  // --- replaced hooks -------------------------------------------------------------------
  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  bool TakesKeys() const override { return true; }
  void OnResize() override;
  // In the application's default font, not the caption font.
  void OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                  int align) override;
  void OnDrawGrid(mojo::Canvas& canvas, int x, int y, int w, int h) override;
  void OnDrawFocus(mojo::Canvas& canvas) override;

 protected:
  // The rows' offset for the scroll: 0, or negative while scrolled.
  float ScrollOffset() const;
  // The hovered cell as shown: a grid with the page's focus always shows one.
  void ShownHover(int& x, int& y) const;

 private:
  // Hover and the hovered cell from a pointer at (mx, my); true when it moved to another
  // enabled cell.
  bool TrackPointer(int mx, int my);
  void Setup(bool sized, int gx, int gy);
  // The hovered physical cell, or -1 when none is hovered.
  int HoverCell() const;
  bool CellOn(int p) const { return p >= 0 && p < MAX_CELLS && CellEnabled[size_t(p)]; }
  void SelectCell(int x, int y, int p);
  // The highest row the hover may reach: the scrolled rows and those shown.
  float RowLimit() const { return ScrollCells / float(gridX) + float(gridY) - 1.0f; }
};

}  // namespace zindle
