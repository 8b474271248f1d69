// zt5palette reader: any bytes are refused or read; what is read writes out and loads back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_seeds.h"
#include "platform/stream.h"
#include "zindle/colorpalette.h"

namespace {
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string F32(float f) { return std::string(reinterpret_cast<const char*>(&f), 4); }
// The length 11 takes in the literal's closing zero. n sets both the count field and the number of
// 16-byte records, while w and h are free to disagree with it: Palette(2, 33, 1) claims 33 cells
// but carries two colours.
std::string Palette(uint32_t n, uint32_t w, uint32_t h) {
  std::string s = std::string("zt5palette", 11) + U32(n) + U32(w) + U32(h);
  for (uint32_t i = 0; i < n; ++i) s += F32(i / 255.0f) + F32(0.5f) + F32(1.0f) + F32(0.999f);
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {Palette(48, 16, 3), Palette(4, 2, 2), Palette(1025, 32, 32).substr(0, 60), Palette(2, 33, 1)});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the reader's messages
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  zindle::ColorPalette p;
  // A pattern rather than zeros, so that a refused read which had already cleared or filled some
  // entries shows up in the comparison.
  p.colors.fill(0x01020304u);
  const auto before = p.colors;
  if (!p.ReadPalette(in, false, "fuzz")) {
    if (p.colors != before || p.count != 0) std::abort();  // a refused file changes nothing
    return 0;
  }
  mojo::MemoryStream out;
  p.WritePalette(out);
  // Writing leaves the position at the end, so the reader needs it back at the start.
  out.Seek(0);
  zindle::ColorPalette q;
  if (!q.ReadPalette(out, false, "again")) std::abort();
  // A grid can have more cells than are compared: 16 by 3 checks 48, 32 by 32 stops at 256.
  const int cells = p.gridX * p.gridY < 256 ? p.gridX * p.gridY : 256;
  for (int i = 0; i < cells; ++i)
    if (q.colors[i] != p.colors[i]) std::abort();
  return 0;
}
