/*
 * Reads and writes the records of a layered map file, and decides which file names count as maps.
 * ReadMapHeader runs first: it checks the file, walks the records and leaves the stream at the
 * first one, from where ReadLayerRecord takes one record per call. AppendLayerRecord builds the
 * same layout in a string. A cell is two Int16 values, which is the 4 in the size sums.
 */
#include "zindle/mapfile.h"

#include <algorithm>

#include "platform/bytecursor.h"
#include "platform/filesystem.h"
#include "platform/maths.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace zindle {

namespace {

int ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Steps over `cells` cells; a count past the end stops at the end.
void SkipCells(mojo::Stream& s, int64_t cells) {
  // Dividing the bytes left avoids the overflow that cells * 4 could reach. With 10 bytes left 2
  // whole cells fit, so a skip of 3 goes to the end.
  if (cells > (s.Length() - s.Position()) / 4) s.Seek(s.Length());
  else s.Seek(s.Position() + cells * 4);
}

}  // namespace

bool IsMapName(const std::string& path) { return mojo::ToLower(mojo::ExtractExt(path)) == MAP_EXTENSION; }

bool MapNameSaveable(const std::string& path) {
  if (IsMapName(path)) return true;
  mojo::Print(path + " not saved: a map's name ends in " + MAP_EXTENSION);
  return false;
}

int64_t RecordCells(int32_t widthMinus1, int32_t heightMinus1) {
  if (widthMinus1 < 0 || heightMinus1 < 0) return 0;
  // Widened before adding 1, which would overflow at INT32_MAX; two such sizes give 2^62 cells.
  return (int64_t(widthMinus1) + 1) * (int64_t(heightMinus1) + 1);
}

int32_t ReadMapHeader(mojo::Stream& s, const std::string& path, int records) {
  const int32_t magic = s.ReadInt();
  if (magic != MAP_ID) {
    mojo::Print(path + " ID error");
    return -1;
  }
  const int32_t n = s.ReadInt();
  // The two Ints take 8 bytes, counted from a stream that starts at 0. Tested before the count, or
  // a short file could be reported as a bad layer count.
  if (s.Position() < 8) {
    mojo::Print(path + " is cut short");
    return -1;
  }
  if (n <= 0) {
    mojo::Print(path + " has a bad layer count");
    return -1;
  }
  // Only the records that are read are walked, and each is stepped over, not read: a count
  // or a size costs nothing past the file's end.
  const int64_t start = s.Position();
  int cutIn = -1;
  for (int32_t i = 0; i < n && i < records && cutIn < 0; ++i) {
    if (s.Length() - s.Position() < 8) {
      cutIn = i;
      break;
    }
    const int32_t w1 = s.ReadInt();
    const int32_t h1 = s.ReadInt();
    const int64_t cells = RecordCells(w1, h1);
    if (cells > (INT64_MAX - s.Position()) / 4) {
      mojo::Print(path + " has a layer size no file could hold");
      return -1;
    }
    // A cut record ends the walk but is not refused: n is still returned.
    if (cells > (s.Length() - s.Position()) / 4) cutIn = i;
    else s.Seek(s.Position() + cells * 4);
  }
  if (cutIn >= 0)
    mojo::Print(path + " is cut short in layer " + std::to_string(cutIn) +
                ": the cells past its end load empty");
  s.Seek(start);
  return n;
}

void ReadLayerRecord(mojo::Stream& s, int layer, const MapCellSink& cell, int& width, int& height) {
  const int32_t w1 = s.ReadInt();
  const int32_t h1 = s.ReadInt();
  const int64_t w = int64_t(w1) + 1, h = int64_t(h1) + 1;
  mojo::Print("layer " + std::to_string(layer) + " size is " + std::to_string(w) + " " + std::to_string(h));
  if (RecordCells(w1, h1) > 0) {
    const int64_t keptCols = std::min<int64_t>(w, MAP_GRID);
    const int64_t keptRows = std::min<int64_t>(h, MAP_GRID);
    for (int64_t x = 0; x < keptCols; ++x) {
      for (int64_t y = 0; y < keptRows; ++y) {
        const int16_t g = s.ReadShort();
        const int16_t c = s.ReadShort();
        if (cell) cell(int(x), int(y), int16_t(ClampByte(g)), int16_t(ClampByte(c)));
      }
      // In a 200 x 150 record each kept column passes on 128 cells and skips 22; the last 72
      // columns are then skipped as 72 x 150 cells.
      if (h > keptRows) SkipCells(s, h - keptRows);
    }
    // (w - 128) x h stays below 2^62: no overflow.
    if (w > keptCols) SkipCells(s, (w - keptCols) * h);
  }
  width = mojo::SaturateInt(w);
  height = mojo::SaturateInt(h);
}

void AppendLayerRecord(std::string& bytes, int width, int height, const MapCellSource& cell) {
  mojo::ByteWriter out;
  out.bytes.swap(bytes);
  out.I32(width - 1);
  out.I32(height - 1);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      int16_t g = 0, c = 0;
      // Cells past the grid are written as 0, so the record still holds as many cells as its
      // header says.
      if (x < MAP_GRID && y < MAP_GRID) cell(x, y, g, c);
      out.I16(g);
      out.I16(c);
    }
  bytes.swap(out.bytes);
}

}  // namespace zindle
