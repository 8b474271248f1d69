// The layered map file (zt5map), little-endian: Int32 identifier -9999, Int32 layer count,
// then per layer Int32 width - 1, Int32 height - 1 and, column by column, one Int16 glyph
// code and one Int16 colour index per cell. The toolkit's map and the tile-map editor read
// and write it through these, so both check a file the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace mojo {
class Stream;
}

namespace zindle {

inline constexpr int32_t MAP_ID = -9999;
inline constexpr int MAP_GRID = 128;  // cells across and down that a layer keeps
inline constexpr char MAP_EXTENSION[] = ".zt5map";

// The names a map is read from and saved to: the extension, in any case.
bool IsMapName(const std::string& path);
// IsMapName for a saver: a refused name is printed.
bool MapNameSaveable(const std::string& path);
// A glyph code or colour index the reader keeps as it is (it clamps the rest to 0..255).
inline bool MapValueKept(int v) { return v >= 0 && v <= 255; }

// Cells a layer record holds: none when either size is 0 or less.
int64_t RecordCells(int32_t widthMinus1, int32_t heightMinus1);

// Reads the identifier and the layer count (any count above 0), then walks the first
// `records` records (at most the count). A size no file could hold is refused; a file that
// ends inside them loads as far as it goes, the rest empty (stream reads past the end give
// 0), and says so. On success the stream stands at the first record; otherwise the reason
// is printed and the answer is -1.
int32_t ReadMapHeader(mojo::Stream& s, const std::string& path, int records);

// Reads one layer record, printing its size. Cells within 0..127 go to `cell` with glyph
// and colour clamped to 0..255; the rest are stepped over, so the stream stays on the next
// record. The size read comes back as width and height (saturated to Int).
using MapCellSink = std::function<void(int x, int y, int16_t glyph, int16_t colour)>;
void ReadLayerRecord(mojo::Stream& s, int layer, const MapCellSink& cell, int& width, int& height);

// Appends the record of a width x height layer, cells taken from `cell` (x, y < 128).
using MapCellSource = std::function<void(int x, int y, int16_t& glyph, int16_t& colour)>;
void AppendLayerRecord(std::string& bytes, int width, int height, const MapCellSource& cell);

}  // namespace zindle
