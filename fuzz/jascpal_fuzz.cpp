// JASC-PAL text palette reader on any bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "platform/stream.h"
#include "zindle/colorpalette.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {"JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 255 0\r\n",
                        "JASC-PAL\n0100\n3\n-1 300 7\n1 2 3\n4 5", "JASC-PAL\n0100\n99999999999\n1\t2\t3\n"});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  zindle::ColorPalette p;
  // 7 is not 0 and its top byte is zero, so it matches neither kind of entry that a successful
  // read may leave.
  p.colors.fill(7);
  if (p.ReadPal(in)) {
    if (p.gridX != 16 || p.gridY != 16) std::abort();
    // An entry the reader skipped would still hold 7 and abort here, since 7 >> 24 is 0. Success
    // therefore means the whole table was set, even from a file with two colours.
    for (uint32_t c : p.colors)
      if (c != 0 && (c >> 24) != 0xFF) std::abort();  // every colour read is opaque
  } else {
    for (uint32_t c : p.colors)
      if (c != 7) std::abort();
  }
  (void)p.FindNearestColor(mojo::Color(0.5f, 0.5f, 0.5f, 1), 1.0f);
  (void)p.GetRandom();
  return 0;
}
