// The tile map's model: construction, settings, layers, buffers and map files.
#include "zindle/ux/tilemap.h"

#include <algorithm>

#include "platform/bytecursor.h"
#include "platform/filesystem.h"
#include "platform/maths.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/mapfile.h"

namespace zindle {

using mojo::Clamp;

UXTileMap::UXTileMap(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ColorPalette> palette) {
  // Copied before font is moved from, so both font slots share the one sheet and either FontSet
  // can draw.
  auto second = font;
  Init(std::move(font), std::move(second), std::move(palette));
}

UXTileMap::UXTileMap(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ArcadeFont> font2,
                     std::shared_ptr<ColorPalette> palette) {
  Init(std::move(font), std::move(font2), std::move(palette));
}

void UXTileMap::Init(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ArcadeFont> font2,
                     std::shared_ptr<ColorPalette> palette) {
  // Char and Colour index the planes unchecked, so all 32 must exist before any cell is touched.
  // resize zero-fills them, which makes every layer start empty.
  CharGrid.resize(LAYERS);
  ColorGrid.resize(LAYERS);
  OnInit();
  Fonts = {std::move(font), std::move(font2)};
  Palette = std::move(palette);
  DesignText("ArcadeGrid");
  DesignColor(mojo::Color::Sky);
  LayerXRes.fill(DEFAULT_XRES);
  LayerYRes.fill(DEFAULT_YRES);
  LayerUsed[0] = true;
  TextX = -1;
  CurrentLayer = 0;
}

// --- settings ---------------------------------------------------------------------------

void UXTileMap::XRes(int w) { LayerXRes[size_t(CurrentLayer)] = Clamp(w, 4, 127); }
// Changes the size alone. Shrinking from 28 to 10 keeps rows 10 to 27 in the plane, unsaved, and
// growing again brings them back.
void UXTileMap::YRes(int h) { LayerYRes[size_t(CurrentLayer)] = Clamp(h, 4, 127); }

int UXTileMap::GetXRes(int layer) const {
  return layer >= 0 && layer < LAYERS ? LayerXRes[size_t(layer)] : 0;
}
int UXTileMap::GetYRes(int layer) const {
  return layer >= 0 && layer < LAYERS ? LayerYRes[size_t(layer)] : 0;
}

void UXTileMap::Value(int v) { value = Clamp(v, 0, 255); }
void UXTileMap::ColRef(int c) { colRef = Clamp(c, 0, 255); }

void UXTileMap::SetCharRes(int x, int y) {
  CharResX = Clamp(x, 0, 20);
  CharResY = Clamp(y, 0, 20);
}

// Past 127 the widget would show no cell and the move stamp would read outside its buffer.
void UXTileMap::OffsetX(int v) {
  if (v >= 0 && v < GRID) offsetX = v;
}
void UXTileMap::OffsetY(int v) {
  if (v >= 0 && v < GRID) offsetY = v;
}

void UXTileMap::SetFontSet(int i) {
  // Font() indexes the two-entry Fonts with this unchecked; 5 becomes 1 here.
  FontSet = Clamp(i, 0, 1);
  mojo::Print(mojo::Str(FontSet));
}

void UXTileMap::ResetMove() {
  MoveX = MoveY = 0;
  // Also ends the preview of the moved block, which DrawSelection draws only while MouseHeld is
  // set.
  MouseHeld = false;
  RequestRender();
}

bool UXTileMap::LayerHasCells(int layer) const {
  // Scans the full 128 x 128 plane, not just the layer's size, so coloured cells left outside by a
  // shrink still count as content.
  for (const auto& column : ColorGrid[size_t(layer)])
    for (int16_t c : column)
      if (c >= 1) return true;
  return false;
}

// --- layers -----------------------------------------------------------------------------

void UXTileMap::Layer(int i) {
  CurrentLayer = Clamp(i, 0, LAYERS - 1);
  // Picking a layer is enough to mark it: after Layer(5), Save writes layers 0 to 5 even if they
  // are empty.
  LayerUsed[size_t(CurrentLayer)] = true;
}

void UXTileMap::NewLayer(int i, int sizeFrom) {
  Layer(i);
  const size_t from = size_t(Clamp(sizeFrom, 0, LAYERS - 1));
  // Only the size is taken from the other layer; cells already in this one stay.
  LayerXRes[size_t(CurrentLayer)] = LayerXRes[from];
  LayerYRes[size_t(CurrentLayer)] = LayerYRes[from];
}

void UXTileMap::ClearLayer(int layer) {
  // Empties the cells only; size, visibility and the used flag are left to the caller.
  CharGrid[size_t(layer)] = Plane{};
  ColorGrid[size_t(layer)] = Plane{};
}

void UXTileMap::BinLayer(int first) {
  if (first < 0 || first >= LAYERS) return;
  // Runs upwards so that each layer is read before it is overwritten: with first 2, layer 3 goes
  // to 2, then 4 to 3, up to 31 to 30. With first 31 nothing moves and only the last layer is
  // emptied.
  for (int i = first; i < LAYERS - 1; ++i) {
    const size_t u = size_t(i), next = u + 1;
    CharGrid[u] = CharGrid[next];
    ColorGrid[u] = ColorGrid[next];
    LayerVisible[u] = LayerVisible[next];
    LayerUsed[u] = LayerUsed[next];
    LayerXRes[u] = LayerXRes[next];
    LayerYRes[u] = LayerYRes[next];
  }
  const size_t last = LAYERS - 1;
  ClearLayer(LAYERS - 1);
  LayerVisible[last] = LayerUsed[last] = false;
  LayerXRes[last] = DEFAULT_XRES;
  LayerYRes[last] = DEFAULT_YRES;
  // Undo compares layer numbers only, and after the shift the same number can stand for another
  // layer's cells.
  ForgetEdits();
}

void UXTileMap::ForgetEdits() {
  // Dropping the flag is enough, as Undo tests it before using the planes. The clip buffer is
  // kept, so a copied layer can be pasted into the next map.
  undoTaken = false;
  SelectOff();
  MoveX = MoveY = 0;
}

void UXTileMap::Reset() {
  for (int i = 0; i < LAYERS; ++i) {
    ClearLayer(i);
    LayerVisible[size_t(i)] = false;
  }
  LayerVisible[0] = LayerUsed[0] = true;
  CurrentLayer = 0;
  MapPath.clear();
  ForgetEdits();
  mojo::Print("TileMap.Reset");
}

void UXTileMap::Clear() { ClearLayer(CurrentLayer); }

// --- buffers ----------------------------------------------------------------------------

void UXTileMap::Store() {
  // DrawSelection draws the block being moved from this copy of the layer.
  StoreChars = CharGrid[size_t(CurrentLayer)];
  StoreColors = ColorGrid[size_t(CurrentLayer)];
}

void UXTileMap::Copy() {
  mojo::Print("copy");
  ClipChars = CharGrid[size_t(CurrentLayer)];
  ClipColors = ColorGrid[size_t(CurrentLayer)];
  clipTaken = true;
}

void UXTileMap::Paste() {
  mojo::Print("paste");
  if (!clipTaken) return;
  // Replaces the whole plane, empty cells included, but not the size: cells pasted beyond a
  // smaller layer's edge are held but not saved.
  CharGrid[size_t(CurrentLayer)] = ClipChars;
  ColorGrid[size_t(CurrentLayer)] = ClipColors;
}

void UXTileMap::SetUndo() {
  UndoLayer = CurrentLayer;
  UndoChars = CharGrid[size_t(CurrentLayer)];
  UndoColors = ColorGrid[size_t(CurrentLayer)];
  undoTaken = true;
}

void UXTileMap::Undo() {
  // A snapshot of another layer is refused but kept, so it works again once that layer is current.
  // Undoing copies rather than swaps, so a second call does not redo.
  if (!undoTaken || UndoLayer != CurrentLayer) return;
  CharGrid[size_t(CurrentLayer)] = UndoChars;
  ColorGrid[size_t(CurrentLayer)] = UndoColors;
}

// --- files ------------------------------------------------------------------------------

void UXTileMap::SaveLayer(std::string& bytes, int layer) const {
  mojo::Print("saving layer " + std::to_string(layer));
  AppendLayerRecord(bytes, LayerXRes[size_t(layer)], LayerYRes[size_t(layer)],
                    [&](int x, int y, int16_t& g, int16_t& c) {
                      g = Char(layer, x, y);
                      c = Colour(layer, x, y);
                    });
}

std::string UXTileMap::Unsaveable(int top) const {
  for (int i = 0; i <= top; ++i) {
    const int w = LayerXRes[size_t(i)], h = LayerYRes[size_t(i)];
    const std::string layer = "layer " + std::to_string(i);
    // The reader keeps a size within the grid.
    if (w < 1 || w > GRID || h < 1 || h > GRID)
      return layer + " is " + std::to_string(w) + " x " + std::to_string(h) + " cells, outside 1..128";
    // The size test above must come first, since these loops index the planes unchecked. Glyphs
    // are checked even where the colour is 0, because SaveLayer writes them too.
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        if (!MapValueKept(Char(i, x, y)) || !MapValueKept(Colour(i, x, y)))
          return layer + " cell " + std::to_string(x) + " " + std::to_string(y) + " holds glyph " +
                 std::to_string(Char(i, x, y)) + " colour " + std::to_string(Colour(i, x, y)) +
                 ", outside 0..255";
  }
  return "";
}

bool UXTileMap::Save(const std::string& path) {
  // MapPath is set by a load and cleared by Reset; saving under another name leaves it alone.
  const std::string target = path.empty() ? MapPath : path;
  if (target.empty()) return false;
  if (!MapNameSaveable(target)) return false;
  // A layer with content is in use; a layer already in use (loaded, picked) stays so, and
  // every index up to the highest in use is written, so no layer moves on reload.
  int top = 0;
  // With content in layers 0 and 4 only, top ends at 4 and five records are written. Layer 0 is
  // written even when empty, as top starts at 0.
  for (int i = 0; i < LAYERS; ++i) {
    if (i > 0 && LayerHasCells(i)) LayerUsed[size_t(i)] = true;
    if (LayerUsed[size_t(i)]) top = i;
  }
  // Checked before the target is touched, so a refused map leaves the existing file as it was.
  if (const std::string why = Unsaveable(top); !why.empty()) {
    mojo::Print(target + " not saved: " + why);
    return false;
  }
  mojo::ByteWriter out;
  out.I32(MAP_ID);
  out.I32(top + 1);
  for (int i = 0; i <= top; ++i) SaveLayer(out.bytes, i);
  if (!mojo::SaveBytes(out.bytes, target)) {
    mojo::Print(target + " not opened");
    return false;
  }
  mojo::Print("Save OK");
  return true;
}

bool UXTileMap::Load(const std::string& path) {
  mojo::Print("loading...");
  if (path.empty() || !IsMapName(path)) return false;
  auto s = mojo::Stream::Open(path, "r");
  if (!s) {
    mojo::Print("XX " + path + " not opened");
    return false;
  }
  // The result is held so that the stream is closed whether or not the read succeeds.
  const bool ok = Read(*s, path);
  s->Close();
  return ok;
}

bool UXTileMap::Read(mojo::Stream& s, const std::string& path) {
  const int first = CurrentLayer;
  // Comes before any change, so a refused file leaves the map intact. The last argument is the
  // number of layers from the current one up: 27 when it is 5.
  const int32_t n = ReadMapHeader(s, path, LAYERS - first);
  if (n < 0) return false;
  if (first == 0) {
    // A whole new map: nothing of the previous one merges into it.
    Reset();
    // Reset leaves used flags and sizes above layer 0 alone. A flag surviving from the old map
    // would make the next Save write extra layers.
    LayerUsed.fill(false);
    LayerXRes.fill(DEFAULT_XRES);
    LayerYRes.fill(DEFAULT_YRES);
  }
  // The count is the file's, any Int up to 2^31 - 1: the sum is taken in 64 bits.
  const int last = int(std::min<int64_t>(int64_t(first) + n - 1, LAYERS - 1));
  // Starting at layer 30 with a count of 5, last is min(34, 31) = 31, so two records are loaded.
  for (int i = first; i <= last; ++i) {
    // A record may cover less than the plane, and old cells outside it would otherwise remain.
    ClearLayer(i);
    LoadLayer(s, i);
  }
  // The topmost loaded layer becomes current, so another Load starts there, not at 0, unless a
  // layer is picked first.
  CurrentLayer = last;
  ForgetEdits();
  MapPath = path;
  // Called once cells, current layer and path are in place, so a handler sees the finished map.
  if (Loaded) Loaded();
  TextX = -1;
  return true;
}

void UXTileMap::LoadLayer(mojo::Stream& s, int layer) {
  int w = 0, h = 0;
  const bool store = layer >= 0 && layer < LAYERS;
  MapCellSink sink;
  if (store)
    sink = [&](int x, int y, int16_t g, int16_t c) {
      Char(layer, x, y) = g;
      Colour(layer, x, y) = c;
    };
  // For a layer out of range the sink is empty: the record is still read, but nothing is stored.
  ReadLayerRecord(s, layer, sink, w, h);
  if (!store) return;
  const size_t u = size_t(layer);
  LayerVisible[u] = LayerUsed[u] = true;
  // The grids hold 128 x 128; drawing and saving assume a size within them.
  LayerXRes[u] = Clamp(w, 1, GRID);
  // Wider than the 4..127 of the setters, so a height of 2 or 128 in a file is kept.
  LayerYRes[u] = Clamp(h, 1, GRID);
}

}  // namespace zindle
