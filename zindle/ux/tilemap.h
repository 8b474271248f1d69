// UXTileMap: the editor of layered character maps, the one widget that writes a file the
// game reads (its world map, by fixed layer index). Up to 32 layers of 128 x 128 cells, each
// a glyph code of an ArcadeFont sheet and a colour index of a ColorPalette (0 = empty).
// The model, buffers and map files are in tilemap.cpp, the tools, mouse and keys in
// tilemap_edit.cpp, the drawing in tilemap_draw.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zindle/core/control.h"

namespace mojo {
class Stream;
}

namespace zindle {

class ArcadeFont;
class ColorPalette;

class UXTileMap : public UXControl {
 public:
  static constexpr uint8_t TOOL_NONE = 0;
  static constexpr uint8_t TOOL_SELECT = 1;
  static constexpr uint8_t TOOL_PENCIL = 2;
  static constexpr uint8_t TOOL_BRUSH = 3;
  static constexpr uint8_t TOOL_DROPPER = 4;
  static constexpr uint8_t TOOL_TEXT = 5;
  static constexpr uint8_t TOOL_MOVE = 6;
  static constexpr int LAYERS = 32;
  static constexpr int GRID = 128;
  static constexpr int DEFAULT_XRES = 32, DEFAULT_YRES = 28;

  // One layer's cells, indexed [x][y].
  using Plane = std::array<std::array<int16_t, GRID>, GRID>;

  UXTileMap(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ColorPalette> palette);
  UXTileMap(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ArcadeFont> font2,
            std::shared_ptr<ColorPalette> palette);

  Callback CellChanged;    // the hovered cell changed
  Callback ColorPicked;    // the dropper took a colour
  Callback SelectionMade;  // a release with the select tool
  Callback Loaded;         // a load succeeded

  std::vector<Plane> CharGrid;   // [layer][x][y]
  std::vector<Plane> ColorGrid;  // 0 = empty cell
  std::array<bool, LAYERS> LayerVisible{};
  std::shared_ptr<ColorPalette> Palette;
  int CurrentLayer = 0;
  std::array<std::shared_ptr<ArcadeFont>, 2> Fonts;
  int FontSet = 0;
  std::string MapPath;
  uint8_t tool = TOOL_PENCIL;
  float scale = 1.0f;
  int offsetX = 0, offsetY = 0;
  Plane StoreChars{}, StoreColors{};
  Plane ClipChars{}, ClipColors{};
  int UndoLayer = 0;
  Plane UndoChars{}, UndoColors{};
  int SelectAnchorX = 0, SelectAnchorY = 0;
  int SelectX0 = 0, SelectY0 = 0, SelectX1 = 0, SelectY1 = 0;
  int SelectWidth = 0, SelectHeight = 0;
  int colRef = 0;
  int value = 0;
  int CharResX = 0, CharResY = 0;
  bool squareCells = false;
  bool layerCells = false;
  bool offsetCells = false;
  bool GridLines = true;
  std::array<int, LAYERS> LayerXRes{};
  std::array<int, LAYERS> LayerYRes{};
  std::array<bool, LAYERS> LayerUsed{};
  float CellWidth = 0, CellHeight = 0;  // from the layout, worked out by CellSizes
  int LastCellX = 0, LastCellY = 0;
  int PressCellX = 0, PressCellY = 0;
  int TextX = -1, TextY = 0;
  int MoveX = 0, MoveY = 0;
  int MovedX = 0, MovedY = 0;
  int HoverX = 0, HoverY = 0;
  // Whether the undo and clip buffers hold a snapshot yet: before one, undo and paste do
  // nothing rather than emptying the layer.
  bool undoTaken = false;
  bool clipTaken = false;

  // --- settings -----------------------------------------------------------------------
  // Widths and heights are kept within 4..127.
  void XRes(int w);
  void YRes(int h);
  int XRes() const { return LayerXRes[size_t(CurrentLayer)]; }
  int YRes() const { return LayerYRes[size_t(CurrentLayer)]; }
  void SetXYRes(int w, int h) {
    XRes(w);
    YRes(h);
  }
  // 0 outside 0..31.
  int GetXRes(int layer) const;
  int GetYRes(int layer) const;
  void Value(int v);
  int Value() const { return value; }
  // Kept within 0..255, the colours a map file takes back.
  void ColRef(int c);
  int ColRef() const { return colRef; }
  void Tool(uint8_t t) { tool = t; }
  uint8_t Tool() const { return tool; }
  void SetCharRes(int x, int y);
  void Scale(float f) { scale = f; }
  float Scale() const { return scale; }
  // Kept within the grid, 0..127; other values are ignored.
  void OffsetX(int v);
  void OffsetY(int v);
  int OffsetX() const { return offsetX; }
  int OffsetY() const { return offsetY; }
  void SquareCells(bool b) { squareCells = b; }
  void LayerCells(bool b) { layerCells = b; }
  void OffsetCells(bool b) { offsetCells = b; }
  void SetPalette(std::shared_ptr<ColorPalette> p) { Palette = std::move(p); }
  void SetArcadeFont(std::shared_ptr<ArcadeFont> f) { Fonts[0] = std::move(f); }
  void SetArcadeFont1(std::shared_ptr<ArcadeFont> f) { Fonts[1] = std::move(f); }
  void SetArcadeFont(std::shared_ptr<ArcadeFont> f1, std::shared_ptr<ArcadeFont> f2) {
    Fonts[0] = std::move(f1);
    Fonts[1] = std::move(f2);
  }
  void SetFontSet(int i);
  void SelectOff() {
    SelectX1 = -1;
    SelectWidth = 0;
  }
  bool IsSelected() const { return SelectWidth > 0; }
  void ResetMove();
  int CellX() const { return offsetX + HoverX; }
  int CellY() const { return offsetY + HoverY; }

  // --- cells (x, y within 0..127, layer within 0..31) -----------------------------------
  int16_t& Char(int layer, int x, int y) { return CharGrid[size_t(layer)][size_t(x)][size_t(y)]; }
  int16_t& Colour(int layer, int x, int y) { return ColorGrid[size_t(layer)][size_t(x)][size_t(y)]; }
  int16_t Char(int layer, int x, int y) const { return CharGrid[size_t(layer)][size_t(x)][size_t(y)]; }
  int16_t Colour(int layer, int x, int y) const { return ColorGrid[size_t(layer)][size_t(x)][size_t(y)]; }
  static bool InGrid(int x, int y) { return x >= 0 && x < GRID && y >= 0 && y < GRID; }
  // Within the current layer's size: the cells the tools change and Save writes.
  bool InLayer(int x, int y) const { return InGrid(x, y) && x < XRes() && y < YRes(); }
  // A cell with a colour counts as content, whatever its glyph.
  bool LayerHasCells(int layer) const;

  // --- layers -------------------------------------------------------------------------
  void Layer(int i);
  void NewLayer(int i, int sizeFrom);
  // Moves every later layer, with its size, down one place; layer 31 becomes an empty
  // default-sized layer. Layers outside 0..31 are ignored.
  void BinLayer(int first);
  void Reset();
  void Clear();

  // --- buffers ------------------------------------------------------------------------
  void Store();
  void Copy();
  void Paste();
  void SetUndo();
  void Undo();

  // --- files --------------------------------------------------------------------------
  // Writes layers 0 .. the highest in use, each at its index, so a reader that takes
  // layers by number finds them where they were. Refused, with a line and nothing written,
  // for a name Load would not take, a layer size outside 1..128 or a cell value outside
  // 0..255: what is saved loads back as it is.
  bool Save(const std::string& path);
  // Appends one layer record.
  void SaveLayer(std::string& bytes, int layer) const;
  // Reads a map into consecutive layers from the current one. A load at layer 0 replaces
  // the map; a load further up fills only the layers it reaches. A file whose records do
  // not fit is refused with nothing changed.
  bool Load(const std::string& path);
  // Reads a map from an open stream (what Load does once the file is open).
  bool Read(mojo::Stream& stream, const std::string& path);
  // Reads one record into `layer` (0..31); sizes are kept within 1..128.
  void LoadLayer(mojo::Stream& stream, int layer);

  // --- editing (tilemap_edit.cpp) -------------------------------------------------------
  void Interact(int cellX, int cellY);
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;

  bool TakesKeys() const override { return true; }

  // --- drawing (tilemap_draw.cpp) -------------------------------------------------------
  void OnRender(mojo::Canvas& canvas) override;
  // CellWidth and CellHeight for the widget's size, the current layer and the zoom: what
  // a render draws with and what an event divides by, so a press between a change and
  // the next frame lands on the cell that frame will show.
  void CellSizes();

 private:
  void Init(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ArcadeFont> font2,
            std::shared_ptr<ColorPalette> palette);
  void ClearLayer(int layer);
  // The tools that act on a map cell, one per tool constant (tilemap_edit.cpp).
  void SelectTo(int x, int y);
  void Pencil(int x, int y);
  void Brush(int x, int y);
  void Dropper(int x, int y);
  // Calls cell(x, y, i, j) for each cell of the pencil block at (x, y) that lies in the
  // layer and, with a selection, inside it.
  template <typename Fn>
  void ForBlock(int x, int y, Fn&& cell);
  void StampMove();
  // The hovered cell for a pointer at MouseX, MouseY inside the inner rectangle: the cell
  // drawn under it (a staggered odd column sits half a cell lower). Fires CellChanged and
  // drags the tool when the cell changes. Cells under a pixel leave the hover as it was.
  void HoverAt(bool drag);
  // MouseX, MouseY lie in the inner rectangle (its edges included).
  bool InInner() const {
    return MouseX >= bx && MouseX <= bx + InnerWidth && MouseY >= by && MouseY <= by + InnerHeight;
  }
  // A load, a reset or a binned layer: the undo snapshot and the block a move would stamp
  // belong to what was there before.
  void ForgetEdits();
  // Why layers 0..top would not load back as they are ("" when they would).
  std::string Unsaveable(int top) const;
  const ArcadeFont* Font() const { return Fonts[size_t(FontSet)].get(); }
  void CellColour(mojo::Canvas& canvas, int index) const;
  // Cell sizes and positions in 64 bits (see tilemap_draw.cpp).
  void DrawGrid(mojo::Canvas& canvas, int W, int H, int64_t cw, int64_t ch) const;
  void DrawSelection(mojo::Canvas& canvas, int64_t cw, int64_t ch) const;
  void DrawCursor(mojo::Canvas& canvas, int64_t cw, int64_t ch) const;
};

}  // namespace zindle
