// The tile-map editor's map reader on any bytes: the first byte picks the layer the load
// starts at, the rest is the file. A refused file leaves the map as it was; a read one ends
// on the layer its count reaches from the start, 31 at most, leaves the layers below the
// start as they were, has every layer size within the grid and every cell within 0..255,
// and saves again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "platform/bytecursor.h"
#include "platform/stream.h"
#include "zindle/ux/tilemap.h"

namespace {
std::string Layer(int w, int h) {
  mojo::ByteWriter out;
  out.I32(w - 1);
  out.I32(h - 1);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      out.I16(x * 3 + y - 5);
      out.I16(y * 40);
    }
  return out.bytes;
}
std::string Map(std::initializer_list<std::pair<int, int>> layers) {
  mojo::ByteWriter out;
  out.I32(-9999);
  out.I32(int32_t(layers.size()));
  for (auto [w, h] : layers) out.bytes += Layer(w, h);
  return out.bytes;
}
// The map with another layer count.
std::string Counted(std::string map, int32_t count) {
  mojo::ByteWriter n;
  n.I32(count);
  return map.replace(4, 4, n.bytes);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {std::string(1, '\0') + Map({{4, 3}, {2, 2}}), std::string(1, '\x1e') + Map({{130, 2}, {3, 3}}),
       std::string(1, '\0') + Map({{1, 1}, {0, 5}, {3, 1}}),
       std::string(1, '\x05') + Counted(Map({{2, 2}}), INT32_MAX)});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static zindle::UXTileMap& map = *new zindle::UXTileMap(nullptr, nullptr);
  static const std::string base = Map({{2, 2}});
  map.Layer(0);
  mojo::MemoryStream first(base);
  if (!map.Read(first, "base")) std::abort();
  map.Layer(data[0] % 32);
  const int start = map.CurrentLayer;
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!map.Read(in, "fuzz")) {
    if (map.CurrentLayer != start || map.Colour(0, 1, 1) != 40 || map.GetXRes(0) != 2 ||
        map.MapPath != "base")
      std::abort();
    return 0;
  }
  // The count that was read: a file that loads holds the identifier and the count.
  mojo::ByteReader header(data + 1, size - 1);
  header.I32();
  const int32_t count = header.I32();
  if (!header.Ok()) std::abort();
  // Every record the count names is read, up to the last layer.
  const int end = zindle::UXTileMap::LAYERS - 1;
  if (map.CurrentLayer < start || map.CurrentLayer > end ||
      (map.CurrentLayer < end && map.CurrentLayer - start + 1 != count))
    std::abort();
  if (start > 0 && (map.Colour(0, 1, 1) != 40 || map.GetXRes(0) != 2)) std::abort();
  for (int layer = start; layer <= map.CurrentLayer; ++layer) {
    const int w = map.GetXRes(layer), h = map.GetYRes(layer);
    if (w < 1 || w > 128 || h < 1 || h > 128) std::abort();
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        if (map.Char(layer, x, y) < 0 || map.Char(layer, x, y) > 255 || map.Colour(layer, x, y) < 0 ||
            map.Colour(layer, x, y) > 255)
          std::abort();
  }
  std::string bytes;
  map.SaveLayer(bytes, map.CurrentLayer);
  return 0;
}
