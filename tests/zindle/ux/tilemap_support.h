// Map-file fixtures for the tile-map tests: records and whole files built from a cell
// function, and a map in the shape of the game's world.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"

namespace tilemap_test {

using marrow_test::LE16;
using marrow_test::LE32;

struct Layer {
  int w, h;
  std::function<std::pair<int, int>(int x, int y)> cell;  // glyph, colour
};

inline std::string Record(const Layer& l) {
  std::string b = LE32(l.w - 1) + LE32(l.h - 1);
  for (int x = 0; x < l.w; ++x)
    for (int y = 0; y < l.h; ++y) {
      const auto [g, c] = l.cell(x, y);
      b += LE16(g) + LE16(c);
    }
  return b;
}

inline std::string MapBytes(const std::vector<Layer>& layers) {
  std::string b = LE32(-9999) + LE32(int(layers.size()));
  for (const auto& l : layers) b += Record(l);
  return b;
}

// The game's world: eight layers read by index. Layers 2 and 5 are smaller, layer 6 holds
// colour-only cells (glyph 0), layer 7 two cells.
inline std::vector<Layer> GameShaped() {
  auto busy = [](int l) {
    return [l](int x, int y) { return std::pair{(x * 7 + y * 3 + l) % 256, (x + y + l) % 5}; };
  };
  return {
      {30, 30, busy(0)},
      {30, 30, busy(1)},
      {16, 16, busy(2)},
      {30, 30, busy(3)},
      {30, 30, busy(4)},
      {16, 16, busy(5)},
      {30, 30,
       [](int x, int y) {
         return std::pair{0, (x + y) % 3};
       }},
      {30, 30,
       [](int x, int y) {
         return std::pair{x == 3 && y == 4 ? 9 : 0, (x == 3 && y == 4) || (x == 20 && y == 7) ? 2 : 0};
       }},
  };
}

}  // namespace tilemap_test
