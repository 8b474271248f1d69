// Colour-tag (zt5lumo) files on any bytes: the palette's step over one, and the store's
// reader, which must take a file whole or leave the store as it was.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "platform/stream.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/colorlumo.h"

namespace {
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Lumo(uint32_t n, uint32_t records) {
  return std::string("zt5lumo", 8) + U32(n) + U32(9947) + U32(8873) + std::string(records * 15, '\x40');
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv, {Lumo(2, 3), Lumo(0, 1), Lumo(300, 0), Lumo(5, 2), Lumo(255, 256)});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  mojo::MemoryStream in(bytes);
  const bool ok = zindle::ColorPalette::ReadLumo(in, "fuzz");
  if (in.Position() > in.Length()) std::abort();
  (void)ok;

  zindle::ColorTags tags;
  tags.AddTag();
  const auto before = tags.ShadeRed;
  mojo::MemoryStream again(bytes);
  const bool read = tags.Read(again, "fuzz");
  if (tags.LastTag < -1 || tags.LastTag > 255) std::abort();
  if (!read && (tags.LastTag != 0 || tags.ShadeRed != before)) std::abort();
  return 0;
}
