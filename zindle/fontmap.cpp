/*
 * Holds a map of glyph and colour cells in layers, loads and saves it as binary records, and draws
 * its layers through a font and a palette. Read fills new grids and swaps them in whole; Write
 * puts out nothing until Unwritable finds no objection. A draw call describes its area in a Visit,
 * and VisitLayer or VisitWindow hands each cell it reaches to a small cell step, while
 * RenderPercent and RenderVSlicePureY run their own loops. SetDivRes and SetRenderRes supply the
 * cell size and the RenderHeight at which drawing stops.
 */
#include "zindle/fontmap.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/mapfile.h"

namespace zindle {

namespace {

// The size field a record stores for a layer size.
int32_t SizeField(int size) { return int32_t(std::max<int64_t>(int64_t(size) - 1, INT32_MIN)); }

// Reads a record into grid layer `layer` of grids holding `layers` layers, or only steps
// over it when no grids are given.
void ReadRecordInto(mojo::Stream& s, int layer, std::vector<int16_t>* glyphs, std::vector<int16_t>* colors,
                    int layers, int& width, int& height) {
  // Stays empty when no grids are given, so the record is read without storing its cells.
  MapCellSink sink;
  if (glyphs)
    sink = [&](int x, int y, int16_t g, int16_t c) {
      // The layer count comes from the caller because Read fills its new grids while layers_ still
      // belongs to the old map.
      const size_t i = FontMap::Index(layer, x, y, layers);
      (*glyphs)[i] = g;
      (*colors)[i] = c;
    };
  ReadLayerRecord(s, layer, sink, width, height);
}

}  // namespace

FontMap::FontMap(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ColorPalette> palette)
    : font_(std::move(font)), palette_(std::move(palette)) {}

// Starts on the first font. Members are initialised in declaration order, so font_ has to be
// declared before font1_: it must copy the pointer before font1_ moves it away.
FontMap::FontMap(std::shared_ptr<ArcadeFont> font1, std::shared_ptr<ArcadeFont> font2,
                 std::shared_ptr<ColorPalette> palette)
    : font_(font1), font1_(std::move(font1)), font2_(std::move(font2)), palette_(std::move(palette)) {}

// A path that is empty, is refused by IsMapName or does not open leaves the map already held as it
// was.
void FontMap::Load(const std::string& path) {
  mojo::Print("loading...");
  if (path.empty()) return;
  if (!IsMapName(path)) return;
  auto s = mojo::Stream::Open(path, "r");
  if (!s) {
    mojo::Print("XX " + path + " not opened");
    return;
  }
  Read(*s, path);
  s->Close();
}

bool FontMap::Read(mojo::Stream& s, const std::string& path) {
  // Only the records that are read (up to MAX_LAYERS) count; a file cut inside them loads
  // as far as it goes.
  const int32_t n = ReadMapHeader(s, path, MAX_LAYERS);
  // A negative count means no usable header; nothing of the current map has been touched yet.
  if (n < 0) return false;
  mojo::Print("layers to load " + std::to_string(n));
  // A file that counts 40 layers fills grids for 32; fileLayers_ keeps the 40 so that Unwritable
  // can refuse to save the shortened map.
  const int held = std::min(n, MAX_LAYERS);
  std::vector<int16_t> glyphs(size_t(held) * SIZE * SIZE, 0);
  std::vector<int16_t> colors(glyphs.size(), 0);
  // Copies, so entries past the layers read keep the sizes they had.
  auto widths = LayerWidth, heights = LayerHeight;
  // A second load starts at layer 0 like the first.
  for (int i = 0; i < held; ++i) ReadRecordInto(s, i, &glyphs, &colors, held, widths[i], heights[i]);
  // The members change only after the last record is read, so grids, counts and sizes always
  // belong to the same map.
  Glyphs = std::move(glyphs);
  Colors = std::move(colors);
  layers_ = held;
  fileLayers_ = n;
  LayerWidth = widths;
  LayerHeight = heights;
  // Follows the file's count, not the held one: -1 for a map of no layers.
  LoadPosition = n - 1;
  return true;
}

// Reads one record from the stream's current position into a layer the grids already hold. For any
// other layer the cells are dropped, but the record is still read, and its size is kept if the
// index fits the size arrays.
void FontMap::LoadLayer(mojo::Stream& s, int layer) {
  int w = 0, h = 0;
  const bool store = layer >= 0 && layer < layers_;
  ReadRecordInto(s, layer, store ? &Glyphs : nullptr, store ? &Colors : nullptr, layers_, w, h);
  if (layer >= 0 && layer < MAX_LAYERS) {
    LayerWidth[layer] = w;
    LayerHeight[layer] = h;
  }
}

// Starts an empty map of 1 to MAX_LAYERS layers with every cell 0. The layer sizes are not touched
// and keep their earlier values.
bool FontMap::NewGrids(int layers) {
  if (layers <= 0 || layers > MAX_LAYERS) return false;
  Glyphs.assign(size_t(layers) * SIZE * SIZE, 0);
  Colors.assign(Glyphs.size(), 0);
  // fileLayers_ is reset too, or the count of a larger file loaded before would still make
  // Unwritable refuse the new map.
  layers_ = fileLayers_ = layers;
  return true;
}

// Gives the first reason why a saved map would not load back the same, or an empty string when
// there is none. Write relies on it to keep its cell loops inside the grids.
std::string FontMap::Unwritable() const {
  // The grids hold 32 layers of 128 x 128 cells: a layer past them, or a layer stored wider
  // or taller, lost what lay there when it was read, and a save would not give it back.
  if (fileLayers_ > MAX_LAYERS)
    return "the map counts " + std::to_string(fileLayers_) + " layers: layers " + std::to_string(MAX_LAYERS) +
           ".." + std::to_string(fileLayers_ - 1) + " lie past layer 31, the last a map holds";
  for (int i = 0; i < layers_; ++i) {
    const std::string layer = "layer " + std::to_string(i);
    const int w = LayerWidth[size_t(i)], h = LayerHeight[size_t(i)];
    // SizeField stores the size less one and cannot go below INT32_MIN, so this size would be
    // stored the same as INT32_MIN + 1.
    if (w == INT32_MIN || h == INT32_MIN) return layer + " has a size no record holds";
    if (w > SIZE || h > SIZE)
      return layer + " is too large to write: " + std::to_string(w) + " x " + std::to_string(h) +
             " cells, past the 128 x 128 a map holds";
    // The record carries the cells within the layer's size and the reader clamps values to
    // 0..255: anything else would not come back.
    for (int x = 0; x < SIZE; ++x)
      for (int y = 0; y < SIZE; ++y) {
        const int g = Glyph(i, x, y), c = Color(i, x, y);
        // In a 20 x 10 layer cell (19, 9) goes into the record and (20, 9) does not. A layer of
        // zero or negative size carries no cells, so all of its cells must be 0.
        const bool carried = x < w && y < h;
        // A carried cell passes if both values survive the reader's clamp; a cell left out passes
        // only if it is empty.
        if (carried ? MapValueKept(g) && MapValueKept(c) : g == 0 && c == 0) continue;
        return layer + " cell " + std::to_string(x) + " " + std::to_string(y) + " (glyph " +
               std::to_string(g) + ", colour " + std::to_string(c) + ") " +
               (carried ? "is outside 0..255" : "lies past the layer's size");
      }
  }
  return "";
}

// Builds the whole map in memory and sends it in one write: the id, the layer count, then for each
// layer two size fields and its cells. A 20 x 10 layer takes 8 + 200 * 4 = 808 bytes. A map
// without layers is refused.
bool FontMap::Write(mojo::Stream& s) const {
  if (layers_ <= 0) return false;
  // Checked first: a map that would not load back as it is leaves the stream untouched.
  if (const std::string why = Unwritable(); !why.empty()) {
    mojo::Print(why);
    return false;
  }
  std::vector<uint8_t> bytes;
  // Low byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0. The unsigned cast
  // makes negative values shift as plain bits.
  auto put32 = [&bytes](int32_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
  };
  auto put16 = [&bytes](int16_t v) {
    bytes.push_back(uint8_t(uint16_t(v)));
    bytes.push_back(uint8_t(uint16_t(v) >> 8));
  };
  put32(MAP_ID);
  put32(layers_);
  // Whole layers fit the grids (Unwritable): at most 128 x 128 cells a record.
  for (int i = 0; i < layers_; ++i) {
    const int w = LayerWidth[size_t(i)], h = LayerHeight[size_t(i)];
    // Sizes are stored less one, so a layer 128 cells wide is written as 127.
    put32(SizeField(w));
    put32(SizeField(h));
    // The x loop is the outer one, so cells go out column by column: a 2 x 3 layer starts (0, 0),
    // (0, 1), (0, 2), (1, 0). Swapping the loops would change the file format.
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        put16(Glyph(i, x, y));
        put16(Color(i, x, y));
      }
  }
  // A short write counts as failure, though part of the map may then be in the stream.
  return s.Write(bytes.data(), int64_t(bytes.size())) == int64_t(bytes.size());
}

// Refuses an unsuitable name before doing any work, then serialises to memory. The target path is
// handed over only once the complete bytes exist.
bool FontMap::Save(const std::string& path) const {
  if (!MapNameSaveable(path)) return false;
  // Whole records first, so that a map that cannot be written leaves the old file alone.
  mojo::MemoryStream bytes;
  if (!Write(bytes)) {
    mojo::Print("Cant save " + path);
    return false;
  }
  return mojo::SaveBytes(bytes.Bytes(), path);
}

// Numbers below 1 select the first font and numbers above 2 the second. If that font is null the
// current one stays, which keeps a map built with a single font drawing.
void FontMap::UseFont(int n) {
  n = std::clamp(n, 1, 2);
  const auto& f = n == 1 ? font1_ : font2_;
  if (f) font_ = f;
}

// Takes the cell size as given, without looking at any layer. The render height also sets where
// the visits stop going down.
void FontMap::SetDivRes(int cellW, int cellH, int renderW, int renderH) {
  CellWidth = float(cellW);
  CellHeight = float(cellH);
  RenderWidth = renderW;
  RenderHeight = renderH;
}

namespace {
float CellSize(int pixels, int cells) {
  // Int(pixels / cells) as a float division; a layer of no cells gives 0, not a division by 0.
  if (cells == 0) return 0;
  // Whole pixels only: 1000 pixels over 128 cells is 7.8, kept as 7, so the layer covers 896
  // pixels and leaves the rest free.
  return std::trunc(float(pixels) / float(cells));
}
}  // namespace

// Sizes the cells so that layer 0 fits the area: 640 pixels over 40 cells gives cells 16 wide.
// Layer 0 must have its size before this is called, or the cells come out as 0.
void FontMap::SetRenderRes(int w, int h) {
  CellWidth = CellSize(w, LayerWidth[0]);
  CellHeight = CellSize(h, LayerHeight[0]);
  RenderWidth = w;
  RenderHeight = h;
}

// Changes the cell size only. RenderWidth and RenderHeight stay, so drawing still stops at the
// height set earlier.
void FontMap::SetRenderResFromLayer(int layer, int w, int h) {
  if (layer < 0 || layer >= MAX_LAYERS) return;
  CellWidth = CellSize(w, LayerWidth[layer]);
  CellHeight = CellSize(h, LayerHeight[layer]);
}

// Copies the full 128 x 128 cells but not the layer size. If the target layer is smaller, the
// cells past its size are not drawn by the layer visits, and any that are not 0 make Unwritable
// refuse the map.
void FontMap::Copy(int from, int to) {
  if (from < 0 || from >= layers_ || to < 0 || to >= layers_) return;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      Glyph(to, x, y) = Glyph(from, x, y);
      Color(to, x, y) = Color(from, x, y);
    }
}

// Empties the cells and keeps the layer's size. Colour 0 is what the coloured draw steps pass
// over.
void FontMap::Clear(int layer) {
  if (layer < 0 || layer >= layers_) return;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) Glyph(layer, x, y) = Color(layer, x, y) = 0;
}

// Reads a decimal number from glyphs in a row, the leftmost digit at x. Glyphs 52 and 50 with two
// digits give 2 * 1 + 4 * 10 = 42. At most six digits are taken, so the value stays within 999999.
int FontMap::GetIntFrom(int layer, int x, int y, int digits) const {
  if (digits < 1 || digits > 6) return 0;
  int value = 0, scale = 1;
  for (int i = digits - 1; i >= 0; --i) {
    // A cell outside the grid counts as digit 0. Glyphs below 48 also give 0, and those above 57
    // give 9.
    const int g = InGrid(layer, x + i, y) ? Glyph(layer, x + i, y) : 0;
    value += std::clamp(g - 48, 0, 9) * scale;
    scale *= 10;
  }
  return value;
}

// Tells whether the cell's glyph, as a string, equals text. Text that is not exactly one byte long
// never matches, nor does a cell outside the grid.
bool FontMap::GetBoolFrom(int layer, int x, int y, const std::string& text) const {
  if (text.size() != 1 || !InGrid(layer, x, y)) return false;
  return Chr(Glyph(layer, x, y)) == text;
}

std::string FontMap::Chr(int code) { return mojo::Chr(code); }

// --- rendering ---------------------------------------------------------------------------

struct FontMap::Visit {
  Visit() = default;
  // A layer from (x, y) in cells of cellW x cellH.
  Visit(int layer, float x, float y, float cellW, float cellH)
      : layer(layer), x(x), y(y), cellW(cellW), cellH(cellH) {}
  // A window of w x h cells from (srcX, srcY) of the layer, drawn from (x, y).
  Visit(int layer, float x, float y, float cellW, float cellH, int srcX, int srcY, int w, int h)
      : layer(layer), x(x), y(y), cellW(cellW), cellH(cellH), srcX(srcX), srcY(srcY), w(w), h(h) {}

  int layer = 0;
  float x = 0, y = 0;
  float cellW = 0, cellH = 0;
  // Lets AdjustTop move the start down when it lies above the area. Rows are shifted by this, not
  // skipped: the first row is still the first one drawn.
  bool topAdjust = true;
  // Ends the visit once the next row would start below RenderHeight.
  bool bottomStop = true;
  // Read by VisitLayer only. This row is drawn at y itself, with no gap for the rows before it.
  int firstRow = 0;
  // windows
  int srcX = 0, srcY = 0, w = 0, h = 0;
  // Read by VisitWindow only. It reverses the order of the columns; turning the glyphs themselves
  // is left to GlyphKind::Mirrored.
  bool mirrored = false;
};

namespace {
// Moves a start above the area down by whole cells until its row reaches the top.
float AdjustTop(float y, float cellH) {
  // A cell height of zero or less would never bring the start down to the top, so such a start is
  // returned unchanged.
  if (!(cellH > 0) || !(y + cellH < 0)) return y;
  // For y -20 and cells 8 high this is (20 - 8) / 8 = 1.5, rounded up to 2 steps, which puts the
  // start at -4: the first row then reaches 4 pixels into the area.
  const double steps = std::ceil((-double(y) - cellH) / cellH);
  // Below this limit each addition still moves a float. Much further out, a small cell height
  // could vanish in rounding and the loop would not end.
  if (steps < 1e6) {
    while (y + cellH < 0) y += cellH;
    return y;
  }
  return float(y + steps * cellH);  // far above: one step instead of a million
}
}  // namespace

// Has to hold before a layer indexes the grids or the size arrays.
bool FontMap::Drawable(int layer) const { return layer >= 0 && layer < layers_ && layer < MAX_LAYERS; }

// Calls cell(col, row, px, py) row by row for the part of the layer the grids hold, with the pixel
// position of each cell's corner.
template <typename Fn>
void FontMap::VisitLayer(const Visit& v, Fn&& cell) const {
  if (!Drawable(v.layer)) return;
  const int width = LayerWidth[v.layer], height = LayerHeight[v.layer];
  // Cells beyond 127 are skipped, only taking their place, so the visit stops there.
  const int cols = std::min(width, SIZE), rows = std::min(height, SIZE);
  float py = v.topAdjust ? AdjustTop(v.y, v.cellH) : v.y;
  for (int r = std::max(v.firstRow, 0); r < rows; ++r) {
    for (int col = 0; col < cols; ++col) cell(col, r, v.x + float(col) * v.cellW, py);
    py += v.cellH;
    // Checked after a row, so the first row is visited wherever it lies. With y 0, cells 16 high
    // and RenderHeight 480, rows 0 to 30 are visited; row 30 starts exactly at 480.
    if (v.bottomStop && py > float(RenderHeight)) return;
  }
}

// Visits a window of the grid, whatever the layer's own size is. Window cells outside 0..127 are
// not passed on but keep their place, so the others do not move.
template <typename Fn>
void FontMap::VisitWindow(const Visit& v, Fn&& cell) const {
  if (!Drawable(v.layer) || v.w <= 0 || v.h <= 0) return;
  float py = v.topAdjust ? AdjustTop(v.y, v.cellH) : v.y;
  for (int64_t r = 0; r < v.h; ++r) {
    // In 64 bits, since a large srcY plus the row could overflow an int.
    const int64_t row = int64_t(v.srcY) + r;
    if (row >= SIZE) return;  // every later row is beyond 127 too
    if (row >= 0) {
      for (int64_t c = 0; c < v.w; ++c) {
        const int64_t col = int64_t(v.srcX) + c;
        if (col >= SIZE) break;
        if (col < 0) continue;
        // In a mirrored window 4 cells wide, the first column lands 3 cells to the right of x and
        // the last one at x.
        const float px = v.mirrored ? v.x + float(v.w - 1 - c) * v.cellW : v.x + float(c) * v.cellW;
        cell(int(col), int(row), px, py);
      }
    }
    py += v.cellH;
    if (v.bottomStop && py > float(RenderHeight)) return;
  }
}

namespace {
// Without a palette the colour already set on the canvas stays in force.
void SetPaletteColor(mojo::Canvas& c, const ColorPalette* palette, int index) {
  if (palette) c.Color(palette->GetRGBA(index));
}

// Selects which of the font's draw calls a cell goes through.
enum class GlyphKind { Plain, Pure, Mirrored };
void DrawCell(const ArcadeFont* font, mojo::Canvas& c, GlyphKind kind, int g, float x, float y, float w,
              float h) {
  if (!font) return;
  switch (kind) {
    case GlyphKind::Plain: font->DrawCharSizeWH(c, g, x, y, w, h); break;
    case GlyphKind::Pure: font->DrawCharPureSizeWH(c, g, x, y, w, h); break;
    case GlyphKind::Mirrored: font->DrawCharRPureSizeWH(c, g, x, y, w, h); break;
  }
}

// The cell steps the render operations share. A coloured cell: one whose colour is above 0,
// drawn in the palette's colour of it plus `offset`.
auto ColouredCell(const FontMap& m, mojo::Canvas& c, int layer, const ColorPalette* palette, int offset,
                  GlyphKind kind) {
  // Holds the map and the canvas by reference, so the step must not outlive the render call that
  // made it.
  return [&m, &c, layer, palette, offset, kind](int col, int row, float px, float py) {
    const int colour = m.Color(layer, col, row);
    // The test comes before the offset is added: colour 0 stays empty whatever the offset, and
    // colour 1 is drawn even with a negative one.
    if (colour <= 0) return;
    SetPaletteColor(c, palette, colour + offset);
    DrawCell(m.Font().get(), c, kind, m.Glyph(layer, col, row), px, py, m.CellWidth, m.CellHeight);
  };
}

// Every cell of a window, in the palette's colour of it plus `offset`, `w` x `h` pixels.
auto WindowCell(const FontMap& m, mojo::Canvas& c, int layer, const ColorPalette* palette, int offset,
                GlyphKind kind, float w, float h) {
  // Has no test for colour 0, so a window also draws cells that a layer render would pass over.
  return [&m, &c, layer, palette, offset, kind, w, h](int col, int row, float px, float py) {
    SetPaletteColor(c, palette, m.Color(layer, col, row) + offset);
    DrawCell(m.Font().get(), c, kind, m.Glyph(layer, col, row), px, py, w, h);
  };
}

// A window cell whose colour plus `offset` is above 0, over a black cell.
auto BlankCell(const FontMap& m, mojo::Canvas& c, int layer, const ColorPalette* palette, int offset,
               GlyphKind kind) {
  return [&m, &c, layer, palette, offset, kind](int col, int row, float px, float py) {
    // Here the offset is added before the test, unlike in ColouredCell: colour 0 with offset 3 is
    // drawn, colour 2 with offset -2 is not.
    const int colour = m.Color(layer, col, row) + offset;
    if (colour <= 0) return;
    // The black cell hides what was drawn there before. It changes the canvas colour, so the
    // palette colour has to be set after it.
    c.Color(mojo::Color(0, 0, 0, 1));
    c.DrawRect(px, py, m.CellWidth, m.CellHeight);
    SetPaletteColor(c, palette, colour);
    DrawCell(m.Font().get(), c, kind, m.Glyph(layer, col, row), px, py, m.CellWidth, m.CellHeight);
  };
}
}  // namespace

// Uses the map's own palette and draws nothing if there is none.
void FontMap::Render(mojo::Canvas& c, int layer, float x, float y, int offset) const {
  if (palette_) Render(c, layer, x, y, *palette_, offset);
}

void FontMap::Render(mojo::Canvas& c, int layer, float x, float y, const ColorPalette& palette,
                     int offset) const {
  VisitLayer(Visit(layer, x, y, CellWidth, CellHeight),
             ColouredCell(*this, c, layer, &palette, offset, GlyphKind::Plain));
}

void FontMap::RenderPure(mojo::Canvas& c, int layer, float x, float y, int offset) const {
  if (palette_) RenderPure(c, layer, x, y, *palette_, offset);
}

void FontMap::RenderPure(mojo::Canvas& c, int layer, float x, float y, const ColorPalette& palette,
                         int offset) const {
  VisitLayer(Visit(layer, x, y, CellWidth, CellHeight),
             ColouredCell(*this, c, layer, &palette, offset, GlyphKind::Pure));
}

// Does not move a start above the area, so the layer can scroll out past the top. Without a
// palette it still draws, in the canvas's current colour.
void FontMap::RenderPure2(mojo::Canvas& c, int layer, float x, float y, int offset) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  v.topAdjust = false;
  VisitLayer(v, ColouredCell(*this, c, layer, palette_.get(), offset, GlyphKind::Pure));
}

void FontMap::RenderPureY(mojo::Canvas& c, int layer, float x, float y, int firstRow,
                          const ColorPalette& palette, int offset) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  v.firstRow = firstRow;
  VisitLayer(v, ColouredCell(*this, c, layer, &palette, offset, GlyphKind::Pure));
}

// Sets no colour: every cell with a colour above 0 is drawn in whatever colour the caller put on
// the canvas.
void FontMap::RenderColPure(mojo::Canvas& c, int layer, float x, float y) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  VisitLayer(v, [&](int col, int row, float px, float py) {
    if (Color(layer, col, row) <= 0) return;
    DrawCell(font_.get(), c, GlyphKind::Pure, Glyph(layer, col, row), px, py, CellWidth, CellHeight);
  });
}

// Draws only the cells of exactly this colour, 0 included, in the canvas's current colour.
void FontMap::RenderPureColor(mojo::Canvas& c, int layer, float x, float y, int colour) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  VisitLayer(v, [&](int col, int row, float px, float py) {
    if (Color(layer, col, row) != colour) return;
    DrawCell(font_.get(), c, GlyphKind::Pure, Glyph(layer, col, row), px, py, CellWidth, CellHeight);
  });
}

// Draws colours 1 to limit - 1 only; a limit of 1 or less draws nothing.
void FontMap::RenderIgnore(mojo::Canvas& c, int layer, float x, float y, int limit) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  VisitLayer(v, [&](int col, int row, float px, float py) {
    const int colour = Color(layer, col, row);
    if (colour <= 0 || colour >= limit) return;
    SetPaletteColor(c, palette_.get(), colour);
    DrawCell(font_.get(), c, GlyphKind::Plain, Glyph(layer, col, row), px, py, CellWidth, CellHeight);
  });
}

// Draws the leading share of the layer's cells, counted row by row. In an 8 x 4 layer each cell is
// worth 1/32, so a fraction of 0.5 shows the first 16 cells, which are the top two rows.
void FontMap::RenderPercent(mojo::Canvas& c, int layer, float x, float y, float fraction) const {
  if (!Drawable(layer)) return;
  const int width = LayerWidth[layer], height = LayerHeight[layer];
  if (width <= 0 || height <= 0) return;
  const float step = float(1.0 / (double(width) * double(height)));
  // Columns past 127 are visited (and count) without drawing; their share is added at once.
  const float skippedPerRow = width > SIZE ? float(double(width - SIZE) * step) : 0.0f;
  float progress = 0;
  float py = AdjustTop(y, CellHeight);
  const int cols = std::min(width, SIZE), rows = std::min(height, SIZE);
  for (int r = 0; r < rows; ++r) {
    for (int col = 0; col < cols; ++col) {
      const int colour = Color(layer, col, r);
      if (colour > 0 && progress < fraction) {
        SetPaletteColor(c, palette_.get(), colour);
        DrawCell(font_.get(), c, GlyphKind::Plain, Glyph(layer, col, r), x + float(col) * CellWidth, py,
                 CellWidth, CellHeight);
      }
      // Empty cells count as well, so the cut depends on a cell's place and not on how many were
      // drawn.
      progress += step;
    }
    progress += skippedPerRow;
    py += CellHeight;
    if (py > float(RenderHeight)) return;
  }
}

// Fills each coloured cell with a plain rectangle and uses no font.
void FontMap::RenderPalette(mojo::Canvas& c, int layer, float x, float y, int offset) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  VisitLayer(v, [&](int col, int row, float px, float py) {
    const int colour = Color(layer, col, row);
    if (colour <= 0) return;
    SetPaletteColor(c, palette_.get(), colour + offset);
    c.DrawRect(px, py, CellWidth, CellHeight);
  });
}

void FontMap::RenderPalette(mojo::Canvas& c, int layer, float x, float y, float width, float height) const {
  // Empty layers leave here, before their sizes are used as divisors.
  if (!Drawable(layer) || LayerWidth[layer] <= 0 || LayerHeight[layer] <= 0) return;
  // Stretches the layer over width x height with its own cell size, not rounded: 128 cells over 64
  // pixels are 0.5 wide. The top and bottom handling is switched off so that the visit covers the
  // layer at any position.
  const float cw = width / float(LayerWidth[layer]), ch = height / float(LayerHeight[layer]);
  Visit v(layer, x, y, cw, ch);
  v.topAdjust = false;
  v.bottomStop = false;
  VisitLayer(v, [&](int col, int row, float px, float py) {
    const int colour = Color(layer, col, row);
    if (colour <= 0) return;
    SetPaletteColor(c, palette_.get(), colour);
    c.DrawRect(px, py, cw, ch);
  });
}

void FontMap::RenderReplace(mojo::Canvas& c, int layer, float x, float y, int find, int replacement,
                            int /*spare*/) const {
  // The replacement goes underneath in the cell's colour and the glyph that was searched for is
  // drawn over it in white.
  RenderReplace2(c, layer, x, y, find, replacement, find);
}

void FontMap::RenderReplace2(mojo::Canvas& c, int layer, float x, float y, int find, int under,
                             int over) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  VisitLayer(v, [&](int col, int row, float px, float py) {
    const int colour = Color(layer, col, row);
    // Only coloured cells holding the searched glyph are drawn; the rest of the layer is left
    // alone.
    if (colour <= 0 || Glyph(layer, col, row) != find) return;
    SetPaletteColor(c, palette_.get(), colour);
    DrawCell(font_.get(), c, GlyphKind::Plain, under, px, py, CellWidth, CellHeight);
    c.Color(mojo::Color(1, 1, 1, 1));
    DrawCell(font_.get(), c, GlyphKind::Plain, over, px, py, CellWidth, CellHeight);
  });
}

void FontMap::RenderPureAnim(mojo::Canvas& c, int layer, float x, float y, int first, int last,
                             int frame) const {
  Visit v(layer, x, y, CellWidth, CellHeight);
  VisitLayer(v, [&](int col, int row, float px, float py) {
    const int colour = Color(layer, col, row);
    if (colour <= 0) return;
    int g = Glyph(layer, col, row);
    if (g >= first && g <= last) {
      const int64_t span = int64_t(last) - first + 1;
      // Glyphs in first..last cycle with the frame: for 10..13, glyph 12 at frame 6 gives 10 + (12
      // + 6 - 10) % 4 = 10. Frames of 0 or more keep the result in that range. The sum is done in
      // 64 bits so that a large frame cannot overflow.
      g = int(first + (int64_t(g) + frame - first) % span);
    }
    SetPaletteColor(c, palette_.get(), colour);
    DrawCell(font_.get(), c, GlyphKind::Pure, g, px, py, CellWidth, CellHeight);
  });
}

// Draws a single column of the layer downwards from (x, y) in cells of the given size. The row
// firstRow is the one placed at the start.
void FontMap::RenderVSlicePureY(mojo::Canvas& c, int layer, int column, float x, float y, int firstRow,
                                int cellW, int cellH, const ColorPalette& palette, int offset) const {
  if (!Drawable(layer) || column < 0 || column >= SIZE) return;
  const int rows = std::min(LayerHeight[layer], SIZE);
  float py = AdjustTop(y, CellHeight);
  for (int r = std::max(firstRow, 0); r < rows; ++r) {
    const int colour = Color(layer, column, r);
    if (colour > 0) {
      SetPaletteColor(c, &palette, colour + offset);
      DrawCell(font_.get(), c, GlyphKind::Pure, Glyph(layer, column, r), x, py, float(cellW), float(cellH));
    }
    py += float(cellH);
    if (py > float(RenderHeight)) return;
  }
}

// Takes the position in cells: cellX 3 with cells 16 wide starts at pixel 48.
void FontMap::RenderAtXY(mojo::Canvas& c, int layer, int cellX, int cellY, int offset) const {
  Visit v(layer, float(cellX) * CellWidth, float(cellY) * CellHeight, CellWidth, CellHeight);
  VisitLayer(v, ColouredCell(*this, c, layer, palette_.get(), offset, GlyphKind::Plain));
}

void FontMap::RenderAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                           int offset) const {
  VisitWindow(Visit(layer, x, y, CellWidth, CellHeight, srcX, srcY, w, h),
              WindowCell(*this, c, layer, palette_.get(), offset, GlyphKind::Plain, CellWidth, CellHeight));
}

// Draws with the caller's cell size in place of the map's, and with no colour offset.
void FontMap::RenderAtXYWH(mojo::Canvas& c, int layer, float x, float y, int srcX, int srcY, int w, int h,
                           float cellW, float cellH) const {
  VisitWindow(Visit(layer, x, y, cellW, cellH, srcX, srcY, w, h),
              WindowCell(*this, c, layer, palette_.get(), 0, GlyphKind::Plain, cellW, cellH));
}

void FontMap::RenderPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                               int offset) const {
  VisitWindow(Visit(layer, x, y, CellWidth, CellHeight, srcX, srcY, w, h),
              WindowCell(*this, c, layer, palette_.get(), offset, GlyphKind::Pure, CellWidth, CellHeight));
}

void FontMap::RenderPure2AtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                                int size) const {
  // A negative size selects the map's own cell size; otherwise cells are squares of that many
  // pixels.
  const float cw = size >= 0 ? float(size) : CellWidth, ch = size >= 0 ? float(size) : CellHeight;
  Visit v(layer, x, y, cw, ch, srcX, srcY, w, h);
  v.topAdjust = false;
  VisitWindow(v, [&](int col, int row, float px, float py) {
    DrawCell(font_.get(), c, GlyphKind::Pure, Glyph(layer, col, row), px, py, cw, ch);
  });
}

// Draws the window over black cells, so it covers what lies beneath it, except where colour plus
// offset is not above 0.
void FontMap::RenderBlankPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w,
                                    int h, int offset) const {
  VisitWindow(Visit(layer, x, y, CellWidth, CellHeight, srcX, srcY, w, h),
              BlankCell(*this, c, layer, palette_.get(), offset, GlyphKind::Pure));
}

void FontMap::RenderRPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                                int offset) const {
  Visit v(layer, x, y, CellWidth, CellHeight, srcX, srcY, w, h);
  // Goes together with GlyphKind::Mirrored: one reverses the columns, the other the glyphs, and
  // the picture flips as a whole only with both.
  v.mirrored = true;
  VisitWindow(
      v, WindowCell(*this, c, layer, palette_.get(), offset, GlyphKind::Mirrored, CellWidth, CellHeight));
}

void FontMap::RenderRBlankPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w,
                                     int h, int offset) const {
  Visit v(layer, x, y, CellWidth, CellHeight, srcX, srcY, w, h);
  v.mirrored = true;
  VisitWindow(v, BlankCell(*this, c, layer, palette_.get(), offset, GlyphKind::Mirrored));
}

}  // namespace zindle
