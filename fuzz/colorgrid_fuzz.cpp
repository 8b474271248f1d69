// The palette grid's own palette-file reader on any bytes: a file is taken whole, or the
// grid keeps its shape and colours; a selection never stays past the grid.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "platform/stream.h"
#include "zindle/ux/colorgrid.h"

namespace {
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string F32(float f) { return std::string(reinterpret_cast<const char*>(&f), 4); }
std::string Palette(uint32_t n, uint32_t w, uint32_t h, uint32_t colours) {
  std::string s = std::string("zt5palette", 11) + U32(n) + U32(w) + U32(h);
  for (uint32_t i = 0; i < colours; ++i) s += F32(0.5f) + F32(0.25f) + F32(1.0f) + F32(1.0f);
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {Palette(20, 4, 5, 20), Palette(256, 16, 16, 256), Palette(2, 2, 1, 1), Palette(0, 4, 4, 0)});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  zindle::UXColorGrid grid(4, 5);
  grid.Value(19);
  const auto before = grid.Colors;
  const bool ok = grid.ReadPalette(in);
  // A selection past the colours taken goes back to cell 0.
  if (ok && grid.Value() != 0 && grid.Value() >= grid.Cells) std::abort();
  const int most = zindle::UXColorGrid::MAX_FILE_GRID;
  if (grid.gridX < 1 || grid.gridX > most || grid.gridY < 1 || grid.gridY > most) std::abort();
  if (!ok && (grid.gridX != 4 || grid.gridY != 5 || grid.Colors != before)) std::abort();
  if (grid.Colors[256] != before[256]) std::abort();
  return 0;
}
