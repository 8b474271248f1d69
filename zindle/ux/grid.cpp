/*
 * Lays out, draws and steers a grid of cells over the control's inner rectangle. Two numberings
 * run through it: physical cells are the places row * gridX + column that pointer, selection and
 * enable flags use, while the render loop walks logical cells, which may be joined; SetSpans fills
 * the maps between them. OnResize derives the cell size that drawing and hit testing share, so it
 * has to follow a change of either side. Events settle the hovered cell first, then copy it to the
 * selection and fire callbacks.
 */
#include "zindle/ux/grid.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Clamp;
using mojo::Color;
using mojo::Trunc;

// The default grid keeps its 4 x 4 but no cell total until a size is set.
UXBaseGrid::UXBaseGrid() { Setup(false, 0, 0); }

UXBaseGrid::UXBaseGrid(int gx, int gy) { Setup(true, gx, gy); }

// Runs inside the constructors, so the OnResize reached through the setters is this class's own,
// not that of a derived grid kind.
void UXBaseGrid::Setup(bool sized, int gx, int gy) {
  OnInit();
  if (sized) {
    GridX(gx);
    GridY(gy);
  }
  DesignText("Grid");
  DesignColor(Color::UILime);
  // Needed even without spans: the maps and enable flags start zeroed, and until this call every
  // cell counts as disabled.
  SetSpans("");
}

void UXBaseGrid::GridX(int v) {
  // At least 1 keeps the divisions by gridX valid; at most 32 a side keeps gridX * gridY within
  // the 1024 entries of the maps.
  gridX = Clamp(v, 1, MAX_SIDE);
  Cells = gridX * gridY;
  OnResize();
}

void UXBaseGrid::GridY(int v) {
  gridY = Clamp(v, 1, MAX_SIDE);
  Cells = gridX * gridY;
  OnResize();
}

void UXBaseGrid::SetGridXY(int x, int y) {
  ScrollCells = 0;
  LastDrawnCell = 0;
  gridX = Clamp(x, 1, MAX_SIDE);
  gridY = Clamp(y, 1, MAX_SIDE);
  Cells = gridX * gridY;
  OnResize();
}

// First maps each cell to itself, then lays the spans from the left. With "31", logical cell 0
// covers physical 0 to 2, all with start 0 and span 3, and logical cell 1 lands on physical 3.
void UXBaseGrid::SetSpans(const std::string& spans) {
  for (int k = 0; k < MAX_CELLS; ++k) {
    const size_t u = size_t(k);
    LogicalSpan[u] = PhysicalSpan[u] = 1;
    PhysicalStart[u] = PhysicalToLogical[u] = LogicalToPhysical[u] = k;
    CellEnabled[u] = true;
  }
  if (spans.empty()) return;
  int p = 0;
  for (int i = 0; i < MAX_CELLS; ++i) {
    const char ch = size_t(i) < spans.size() ? spans[size_t(i)] : '1';
    const int s = ch >= '2' && ch <= '9' ? ch - '0' : 1;
    LogicalSpan[size_t(i)] = s;
    for (int k = 0; k < s && p + k < MAX_CELLS; ++k) {
      const size_t q = size_t(p + k);
      PhysicalStart[q] = p;
      PhysicalSpan[q] = s;
      PhysicalToLogical[q] = i;
    }
    // Joined cells use up the physical ones early. Logical cells left without a place keep the
    // one-to-one entry from the first loop, so the index stays in range.
    if (p < MAX_CELLS) LogicalToPhysical[size_t(i)] = p;
    p += s;
  }
}

void UXBaseGrid::CellCount(int n) {
  // The maps end at MAX_CELLS: a larger total would let the hover row run past them.
  n = mojo::Min(n, MAX_CELLS);
  // A refused total leaves the earlier total and the scroll as they were.
  if (n < 2 || n <= gridX * gridY) return;
  cellCount = n;
  LastDrawnCell = 0;
  ScrollCells = 0;
}

void UXBaseGrid::Value(int i) {
  // Value() indexes a map with SelectedCell, so an index outside the maps must not get through.
  if (i < 0 || i >= MAX_CELLS) return;
  SelectedCellY = i / gridX;
  SelectedCellX = i % gridX;
  SelectedCell = i;
}

void UXBaseGrid::SetSelectedXY(int x, int y) {
  SelectedCellX = Clamp(x, 0, gridX - 1);
  SelectedCellY = Clamp(y, 0, gridY - 1);
}

void UXBaseGrid::SetEnabled(int p, bool flag) {
  // Flags belong to physical cells: a joined cell is off for the pointer only over those of its
  // columns that were disabled.
  if (p >= 0 && p < MAX_CELLS) CellEnabled[size_t(p)] = flag;
}

bool UXBaseGrid::GetEnabled(int p) const { return p >= 0 && p < MAX_CELLS && CellEnabled[size_t(p)]; }

int UXBaseGrid::HoverCell() const {
  if (HoverCellX < 0 || HoverCellY < 0) return -1;
  return HoverCellY * gridX + HoverCellX;
}

// Checks nothing itself; the event handlers test p with CellOn first.
void UXBaseGrid::SelectCell(int x, int y, int p) {
  SelectedCellX = x;
  SelectedCellY = y;
  SelectedCell = p;
}

void UXBaseGrid::OnResize() {
  CellWidth = double(float(InnerWidth) / float(gridX));
  CellHeight = double(float(InnerHeight) / float(gridY));
  HalfCellWidth = CellWidth * 0.5;
  HalfCellHeight = CellHeight * 0.5;
}

void UXBaseGrid::OnRenderBG(mojo::Canvas& canvas) {
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(gridX * CellWidth), float(gridY * CellHeight));
}

void UXBaseGrid::OnRender(mojo::Canvas& canvas) {
  OnRenderPre();
  const float a = ParentAlpha();
  canvas.Alpha(a);
  OnRenderBG(canvas);

  // The limits lie half a cell inside the edge, so rounding cannot start an extra column. Three
  // columns over a width of 100 step by 33.3 and stop near 100, well past the limit of 83.
  const int right = Trunc(bx + InnerWidth - HalfCellWidth);
  const int bottom = Trunc(by + InnerHeight - HalfCellHeight);
  ScrollY = ScrollOffset();
  double y = double(by) + double(ScrollY);

  int column = 0, row = 0;
  // Cells narrower or lower than nothing would never fill a row or the height.
  if (CellWidth > 0 && CellHeight > 0) {
    // Counts logical cells on across the rows, from 0 even when scrolled, so rows above the top
    // also reach OnRenderCell.
    int i = 0;
    bool done = false;
    while (!done) {
      double x = bx;
      const int yi = Trunc(y);
      column = 0;
      for (;;) {
        const size_t u = size_t(i);
        if (float(i) > LastDrawnCell) LastDrawnCell = float(i);
        const int xi = Trunc(x);
        OnRenderCell(canvas, xi, yi, Trunc(LogicalSpan[u] * CellWidth), Trunc(CellHeight), column, row,
                     SelectedCellX, SelectedCellY, LogicalToPhysical[u]);
        if (drawOver) {
          canvas.Color(Color::PicoBlack);
          canvas.DrawLine(float(xi - 1), float(yi), float(xi - 1), float(yi + CellHeight));
          canvas.DrawLine(float(xi - 1), float(yi), float(xi + LogicalSpan[u] * CellWidth), float(yi));
        }
        column += LogicalSpan[u];
        // Stops before i could step past the end of the maps.
        if (i == MAX_CELLS - 1) {
          done = true;
          break;
        }
        x += LogicalSpan[u] * CellWidth;
        ++i;
        if (x >= right) break;
      }
      if (done) break;
      ++row;
      y += CellHeight;
      if (y >= bottom) break;
    }
  }

  canvas.Color(SelectColor());
  if (SelectedCellX < 0 || SelectedCellX >= gridX) return;
  if (drawSelected) {
    // The frame starts at the first column of a joined cell and spans all of it, whichever of its
    // columns is selected, and lies one unit outside the cell.
    const size_t s = size_t(Clamp(SelectedCellY * gridX + SelectedCellX, 0, MAX_CELLS - 1));
    DrawFrame2(canvas, Trunc(bx + (PhysicalStart[s] % gridX) * CellWidth - 1),
               Trunc(by + SelectedCellY * CellHeight - 1 + ScrollY), Trunc(PhysicalSpan[s] * CellWidth + 2),
               Trunc(CellHeight + 2));
  }
  if (!Hover && !PageFocus) return;
  int hx = 0, hy = 0;
  ShownHover(hx, hy);
  const int p = hy * gridX + hx;
  if (drawOver && p >= 0 && p < MAX_CELLS) {
    const size_t u = size_t(p);
    // Goes from the physical cell to its logical one and back to that one's first column: with
    // "31", column 2 gives 0.
    const int c = LogicalToPhysical[size_t(PhysicalToLogical[u])] % gridX;
    const double left = bx + c * CellWidth - 1;
    const double top = by + hy * CellHeight - 1 + ScrollY;
    const double width = PhysicalSpan[u] * CellWidth + 2;
    const double height = CellHeight + 2;
    const bool hovered = hx >= 0 && hy >= 0;
    if (MouseHeld || KeyPressed) {
      if (hovered) {
        canvas.Alpha(a);
        canvas.DrawRect(float(left), float(top), float(width), float(height));
        OnRenderCellDown(canvas, Trunc(left), Trunc(top), Trunc(width), Trunc(height), column, row,
                         SelectedCellX, SelectedCellY, p);
      }
    } else {
      canvas.Alpha(a * 0.5f);
      if (hovered) canvas.DrawRect(float(left), float(top), float(width), float(height));
    }
  }
  OnRenderPost(canvas);
}

float UXBaseGrid::ScrollOffset() const {
  if (cellCount <= 0) return 0;
  // ScrollCells counts cells, not rows: with 4 columns and a cell height of 20, 8 cells give -40,
  // two rows up.
  return -float(CellHeight / gridX * ScrollCells);
}

// OnKeyEvent passes the hover members themselves as x and y, so there the clamping moves the real
// hovered cell into the grid.
void UXBaseGrid::ShownHover(int& x, int& y) const {
  x = HoverCellX, y = HoverCellY;
  if (!PageFocus) return;
  x = Clamp(x, 0, gridX - 1);
  y = Clamp(y, 0, gridY - 1);
}

bool UXBaseGrid::TrackPointer(int mx, int my) {
  if (mx < bx || mx > bx + InnerWidth || my < by || my > by + InnerHeight) {
    Hover = false;
    return false;
  }
  // The right edge itself counts as inside and would give column gridX, hence the clamp.
  const int column = CellWidth > 0 ? Clamp(Trunc((mx - bx) / CellWidth), 0, gridX - 1) : 0;
  const int rowIn = CellHeight > 0 ? Trunc((my - by - ScrollOffset()) / CellHeight) : 0;
  const int row = Trunc(Clamp(float(rowIn), 0.0f, RowLimit()));
  Hover = true;
  const int p = row * gridX + column;
  // Over a disabled cell no cell is hovered, so HoverCell gives -1 and presses there do nothing.
  if (!CellOn(p)) {
    HoverCellX = HoverCellY = -1;
  } else if (column != HoverCellX || row != HoverCellY) {
    HoverCellX = column;
    HoverCellY = row;
    return true;
  }
  return false;
}

void UXBaseGrid::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;
  const int mx = MouseX, my = MouseY;
  bool moved = false;

  // Presses, releases and wheel steps act on the cell under their own position (the
  // pointer may have come there, or the rows scrolled under it, with no move between).
  switch (event.Type()) {
    case mojo::EventType::MouseMove: moved = TrackPointer(mx, my); break;
    case mojo::EventType::MouseDown: {
      moved = TrackPointer(mx, my);
      const int p = HoverCell();
      if (!CellOn(p)) break;
      // Selected before the hooks and Pressed run, so they see the new cell.
      SelectCell(HoverCellX, HoverCellY, p);
      OnNewSelect();
      OnMouseDown(event);
      if (Pressed) Pressed();
      MouseHeld = true;
      break;
    }
    case mojo::EventType::MouseUp: {
      // Cleared before the cell test, so a release over a disabled cell also ends the held look.
      MouseHeld = false;
      moved = TrackPointer(mx, my);
      const int p = HoverCell();
      if (!CellOn(p)) break;
      SelectCell(HoverCellX, HoverCellY, p);
      OnMouseUp();
      if (Clicked) Clicked();
      if (Released) Released();
      break;
    }
    case mojo::EventType::MouseWheel: {
      const int wy = event.Wheel().y;
      if (wy == 0) break;
      WheelY = wy;
      if (cellCount > 0) {
        // The upper limit puts the last cell in the last shown row: 40 cells on a 4 x 4 grid
        // scroll by at most 24, six rows.
        ScrollCells = Clamp(ScrollCells - float(WheelY), ScrollMin, float(cellCount - gridY * gridX));
        ScrollY = ScrollOffset();
        moved = TrackPointer(mx, my);
      }
      OnMouseWheel();
      break;
    }
    default: break;
  }
  mouse.Changed(moved);
}

void UXBaseGrid::OnKeyEvent(mojo::KeyEvent& event) {
  const int key = event.Key();
  // The keys go on from the cell the grid shows hovered.
  ShownHover(HoverCellX, HoverCellY);
  if (event.Type() == mojo::EventType::KeyDown) {
    switch (key) {
      case mojo::Key::Right: HoverCellX = Clamp(HoverCellX + 1, 0, gridX - 1); break;
      case mojo::Key::Left: HoverCellX = Clamp(HoverCellX - 1, 0, gridX - 1); break;
      // The keys do not scroll; RowLimit stops them at the last row the present scroll shows.
      case mojo::Key::Down: HoverCellY = Trunc(Clamp(float(HoverCellY + 1), 0.0f, RowLimit())); break;
      case mojo::Key::Up: HoverCellY = Trunc(Clamp(float(HoverCellY - 1), 0.0f, RowLimit())); break;
      case mojo::Key::Enter: {
        // As the mouse: a disabled cell is not selected.
        const int p = HoverCell();
        if (CellOn(p)) {
          SelectCell(HoverCellX, HoverCellY, p);
          OnNewSelect();
          if (Pressed) Pressed();
          KeyPressed = true;
        }
        RequestRender();
        return;
      }
      default: return;
    }
    // The arrow keys move the hover and fire Clicked, but leave the selection alone.
    if (Clicked) Clicked();
    RequestRender();
  } else if (event.Type() == mojo::EventType::KeyUp && key == mojo::Key::Enter) {
    // Read afresh: if arrows moved the hover while Enter was down, the cell under it now is
    // selected.
    const int p = HoverCell();
    if (CellOn(p) && KeyPressed) {
      SelectCell(HoverCellX, HoverCellY, p);
      if (Clicked) Clicked();
    }
    KeyPressed = false;
    RequestRender();
  }
}

void UXBaseGrid::OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t,
                            int align) {
  DrawText(canvas, x, y, w, h, t, align, mojo::Font::Default());
}

// Between the control base's label and frame: the cell lines.
void UXBaseGrid::OnDrawGrid(mojo::Canvas& canvas, int x, int y, int w, int h) {
  (void)x, (void)y, (void)w, (void)h;
  // A grid before its first layout has no cells to line.
  if (CellWidth >= 1) {
    for (int k = 1;; ++k) {
      const double lx = bx + k * CellWidth;
      if (lx >= InnerWidth - HalfCellWidth) break;
      canvas.DrawLine(float(lx), float(by), float(lx), float(InnerBottom - by));
    }
  }
  // The loop has no bound of its own; a height of at least 1 makes ly grow until the break.
  if (CellHeight >= 1) {
    for (int k = 1;; ++k) {
      const double ly = by + k * CellHeight;
      if (ly >= InnerHeight - HalfCellHeight) break;
      canvas.DrawLine(float(bx), float(ly), float(InnerRight - bx), float(ly));
    }
  }
}

void UXBaseGrid::OnDrawFocus(mojo::Canvas& canvas) {
  canvas.Color(textColor);
  canvas.Alpha(ParentAlpha() * UXRoles().focusAlpha);
  DrawFrame2(canvas, bx, by, InnerWidth, InnerHeight);
}

}  // namespace zindle
