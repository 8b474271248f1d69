// The tile map's editing: the tools, the mouse that drives them and the keys.
#include <array>

#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/ux/tilemap.h"

namespace zindle {

using mojo::Clamp;

template <typename Fn>
void UXTileMap::ForBlock(int x, int y, Fn&& cell) {
  const bool masked = SelectWidth >= 1;
  for (int j = 0; j <= CharResY; ++j)
    for (int i = 0; i <= CharResX; ++i) {
      const int cx = x + i, cy = y + j;
      if (!InLayer(cx, cy)) continue;
      if (masked && (cx < SelectX0 || cx > SelectX1 || cy < SelectY0 || cy > SelectY1)) continue;
      cell(cx, cy, i, j);
    }
}

void UXTileMap::SelectTo(int x, int y) {
  if (!InLayer(x, y)) return;
  if (x < SelectX0) SelectX0 = x;
  else if (x > SelectX1) SelectX1 = x;
  if (y < SelectY0) SelectY0 = y;
  else if (y > SelectY1) SelectY1 = y;
  SelectWidth = SelectX1 + 1 - SelectX0;
  SelectHeight = SelectY1 + 1 - SelectY0;
}

void UXTileMap::Pencil(int x, int y) {
  ForBlock(x, y, [this](int cx, int cy, int i, int j) {
    // The block copies a rectangle of the 16 x 16 sheet: codes past its last glyph are left out.
    const int code = value + 16 * j + i;
    if (code > 255) return;
    Char(CurrentLayer, cx, cy) = int16_t(code);
    Colour(CurrentLayer, cx, cy) = int16_t(colRef);
  });
}

void UXTileMap::Brush(int x, int y) {
  ForBlock(x, y, [this](int cx, int cy, int, int) {
    int16_t& c = Colour(CurrentLayer, cx, cy);
    if (c > 0) c = int16_t(colRef);
  });
}

void UXTileMap::Dropper(int x, int y) {
  if (!InLayer(x, y)) return;
  ColRef(Colour(CurrentLayer, x, y));
  if (ColorPicked) ColorPicked();
}

void UXTileMap::Interact(int cellX, int cellY) {
  if (!LayerVisible[size_t(CurrentLayer)]) return;
  if (tool == TOOL_MOVE) {
    MoveX = HoverX - PressCellX;
    MoveY = HoverY - PressCellY;
    return;
  }
  using ToolFn = void (UXTileMap::*)(int, int);
  // By tool constant; the text and move tools do nothing at a cell.
  static constexpr auto kTools = std::to_array<ToolFn>({
      nullptr,
      &UXTileMap::SelectTo,
      &UXTileMap::Pencil,
      &UXTileMap::Brush,
      &UXTileMap::Dropper,
      nullptr,
      nullptr,
  });
  static_assert(kTools.size() == TOOL_MOVE + 1);
  if (tool >= kTools.size() || !kTools[tool]) return;
  (this->*kTools[tool])(offsetX + cellX, offsetY + cellY);
}

void UXTileMap::StampMove() {
  // The stored block is the selection where it was made: its corner is where the frame
  // stood before all the moves, whichever corner the selection was dragged from.
  const int fromX = SelectX0 - MovedX, fromY = SelectY0 - MovedY;
  for (int j = fromY; j < fromY + SelectHeight; ++j)
    for (int k = fromX; k < fromX + SelectWidth; ++k) {
      const int tx = k + MovedX, ty = j + MovedY;
      // The source is the store buffer: a frame near the edge must not read past it.
      // What lands beyond the layer would not be saved: it is not written.
      if (!InGrid(k, j) || !InLayer(tx, ty)) continue;
      Char(CurrentLayer, tx, ty) = StoreChars[size_t(k)][size_t(j)];
      Colour(CurrentLayer, tx, ty) = StoreColors[size_t(k)][size_t(j)];
    }
}

void UXTileMap::HoverAt(bool drag) {
  CellSizes();
  const int ch = mojo::Trunc(CellHeight);
  const int cw = mojo::Trunc(layerCells ? 2 * CellWidth : CellWidth);
  // Cells under a pixel have no whole-pixel size to divide by.
  if (cw < 1 || ch < 1) return;
  // The cells are drawn from the widget's corner, not from the border's inner edge.
  // Kept to the layer's last shown cell, the offset counted (the cell under the mask
  // beyond it is no layer cell); an offset past the layer leaves cell 0, outside it.
  const int x = Clamp(MouseX / cw, 0, mojo::Max(0, XRes() - 1 - offsetX));
  // An odd staggered column is drawn (and its cursor shown) this much lower.
  const int drop = offsetCells && ((offsetX + x) & 1) ? mojo::Trunc(CellHeight * 0.5f) : 0;
  const int y = Clamp((MouseY - drop) / ch, 0, mojo::Max(0, YRes() - 1 - offsetY));
  HoverX = x, HoverY = y;
  if (HoverX != LastCellX || HoverY != LastCellY) {
    LastCellX = HoverX, LastCellY = HoverY;
    if (CellChanged) CellChanged();
    if (drag && MouseHeld) Interact(HoverX, HoverY);
    RequestRender();
  }
}

void UXTileMap::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;

  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      // The cell under the press itself, in the cells of the layer as it is now.
      if (InInner()) HoverAt(false);
      SetUndo();
      PressCellX = HoverX, PressCellY = HoverY;
      MoveX = MoveY = 0;
      TextX = -1;
      if (tool == TOOL_TEXT) {
        TextX = offsetX + HoverX;
        TextY = offsetY + HoverY;
      } else if (tool == TOOL_SELECT) {
        SelectAnchorX = SelectX0 = SelectX1 = offsetX + HoverX;
        SelectAnchorY = SelectY0 = SelectY1 = offsetY + HoverY;
        MovedX = MovedY = 0;
        Store();
      }
      Interact(HoverX, HoverY);
      MouseHeld = true;
      break;
    case mojo::EventType::MouseUp:
      MouseHeld = false;
      if (tool == TOOL_SELECT) {
        if (SelectX1 == SelectX0 && SelectY1 == SelectY0) SelectOff();
        if (SelectionMade) SelectionMade();
      } else if (tool == TOOL_MOVE && IsSelected()) {
        SelectX0 += MoveX, SelectX1 += MoveX;
        SelectY0 += MoveY, SelectY1 += MoveY;
        MovedX += MoveX, MovedY += MoveY;
        MoveX = MoveY = 0;
        StampMove();
      }
      if (Clicked) Clicked();
      break;
    case mojo::EventType::MouseMove:
      Hover = InInner();
      if (Hover) HoverAt(true);
      break;
    default: break;
  }
}

namespace {
// "Enter Down" / "Enter Up" with the held modifiers in front, Alt first.
std::string EnterText(const std::string& what, int mods) {
  std::string s = "Enter " + what;
  if (mods & mojo::Modifier::Shift) s = "Shift + " + s;
  if (mods & mojo::Modifier::Alt) s = "Alt + " + s;
  return s;
}
}  // namespace

void UXTileMap::OnKeyEvent(mojo::KeyEvent& event) {
  const int key = event.Key(), mods = event.Modifiers();
  std::string diagnostic;
  switch (event.Type()) {
    case mojo::EventType::KeyDown:
      if (key == mojo::Key::Enter) {
        diagnostic = EnterText("Down", mods);
      } else if (key == 'z' && (mods & (mojo::Modifier::Gui | mojo::Modifier::Control))) {
        // The desktop keeps the Super key for itself: Control+Z undoes as well.
        Undo();
        RequestRender();
      }
      break;
    case mojo::EventType::KeyUp:
      if (key == mojo::Key::Enter) diagnostic = EnterText("Up", mods);
      break;
    case mojo::EventType::KeyChar:
      if (tool == TOOL_TEXT && TextX >= 0 && colRef > 0 && !event.Text().empty()) {
        if (InLayer(TextX, TextY)) {
          Char(CurrentLayer, TextX, TextY) = int16_t(uint8_t(event.Text()[0]));
          Colour(CurrentLayer, TextX, TextY) = int16_t(colRef);
        }
        ++TextX;
        RequestRender();
      }
      break;
    default: break;
  }
  if (!diagnostic.empty()) mojo::Print(diagnostic);
}

}  // namespace zindle
