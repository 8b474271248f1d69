// zt5map reader on any bytes: a refused file leaves the map as it was, a read one has
// grids that hold the layers its count says, up to 32.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "platform/stream.h"
#include "zindle/fontmap.h"

namespace {
std::string I32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string I16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string Layer(int w, int h) {
  std::string s = I32(w - 1) + I32(h - 1);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) s += I16(int16_t(x * 3 + y - 5)) + I16(int16_t(y * 40));
  return s;
}
std::string Map(std::initializer_list<std::pair<int, int>> layers) {
  std::string s = I32(-9999) + I32(int32_t(layers.size()));
  for (auto [w, h] : layers) s += Layer(w, h);
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {Map({{4, 3}, {2, 2}}), Map({{130, 2}}), Map({{1, 1}, {0, 5}, {3, 1}}),
                        I32(-9999) + I32(40) + I32(-1) + I32(-1)});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string base = Map({{2, 2}});
  zindle::FontMap map(nullptr, nullptr);
  mojo::MemoryStream first(base);
  if (!map.Read(first, "base")) std::abort();
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  if (!map.Read(in, "fuzz")) {
    if (map.Layers() != 1 || map.Glyph(0, 1, 1) != 0 || map.Color(0, 1, 1) != 40) std::abort();
    return 0;
  }
  // The grids hold the layers read: the file's count up to 32.
  if (map.Layers() < 1 || map.Layers() > zindle::FontMap::MAX_LAYERS ||
      map.Layers() != std::min(map.FileLayers(), zindle::FontMap::MAX_LAYERS) ||
      map.Glyphs.size() != size_t(map.Layers()) * 128 * 128)
    std::abort();
  // Every stored cell holds a glyph and a colour of 0..255.
  for (int layer = 0; layer < map.Layers(); ++layer)
    for (int x = 0; x < map.LayerWidth[layer] && x < 128; ++x)
      for (int y = 0; y < map.LayerHeight[layer] && y < 128; ++y)
        if (map.Glyph(layer, x, y) < 0 || map.Glyph(layer, x, y) > 255 || map.Color(layer, x, y) < 0 ||
            map.Color(layer, x, y) > 255)
          std::abort();
  map.Copy(0, map.Layers() - 1);
  (void)map.GetIntFrom(0, 125, 127, 6);
  return 0;
}
