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

}  // namespace

bool IsMapName(const std::string& path) { return mojo::ToLower(mojo::ExtractExt(path)) == MAP_EXTENSION; }

bool MapNameSaveable(const std::string& path) {
  if (IsMapName(path)) return true;
  mojo::Print(path + " not saved: a map's name ends in " + MAP_EXTENSION);
  return false;
}

int64_t RecordCells(int32_t widthMinus1, int32_t heightMinus1) {
  if (widthMinus1 < 0 || heightMinus1 < 0) return 0;
  return (int64_t(widthMinus1) + 1) * (int64_t(heightMinus1) + 1);
}

int32_t ReadMapHeader(mojo::Stream& s, const std::string& path, int records) {
  const int32_t magic = s.ReadInt();
  if (magic != MAP_ID) {
    mojo::Print(path + " ID error");
    return -1;
  }
  const int32_t n = s.ReadInt();
  if (s.Position() < 8) {
    mojo::Print(path + " is cut short");
    return -1;
  }
  if (n <= 0 || n > MAP_MAX_FILE_LAYERS) {
    mojo::Print(path + " has a bad layer count");
    return -1;
  }
  // Every record that will be read must fit in the bytes left before anything is replaced:
  // a corrupt size would otherwise mean billions of reads past the end.
  const int64_t start = s.Position();
  for (int32_t i = 0; i < n && i < records; ++i) {
    if (s.Length() - s.Position() < 8) {
      mojo::Print(path + " is cut short");
      return -1;
    }
    const int32_t w1 = s.ReadInt();
    const int32_t h1 = s.ReadInt();
    const int64_t cells = RecordCells(w1, h1);
    if (cells > (s.Length() - s.Position()) / 4) {
      mojo::Print(path + " layer sizes do not fit the file");
      return -1;
    }
    s.Seek(s.Position() + cells * 4);
  }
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
      if (h > keptRows) s.Seek(s.Position() + (h - keptRows) * 4);
    }
    if (w > keptCols) s.Seek(s.Position() + (w - keptCols) * h * 4);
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
      if (x < MAP_GRID && y < MAP_GRID) cell(x, y, g, c);
      out.I16(g);
      out.I16(c);
    }
  bytes.swap(out.bytes);
}

}  // namespace zindle
