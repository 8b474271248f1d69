// Picture decoding on arbitrary bytes: never crashes, never allocates without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_seeds.h"
#include "platform/pixmap.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/png_fixture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  mojo::Pixmap pm(3, 2);
  pm.SetPixel(1, 1, uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4));
  std::vector<uint8_t> png = pm.EncodePNG();
  // PNGs that take libpng's other paths: interlaced 16-bit with a gamma chunk, and a
  // low-depth palette with transparent entries.
  marrow_test::PngLayout deep;
  deep.width = 5;
  deep.height = 4;
  deep.depth = 16;
  deep.interlaced = true;
  deep.gamma = 1.0;
  marrow_test::PngLayout palette;
  palette.width = 7;
  palette.height = 3;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.depth = 2;
  palette.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  palette.paletteAlpha = {0, 128};
  auto sample = [](int x, int y, int c) { return unsigned(x * 9001 + y * 131 + c * 7); };
  // A seed of every accepted format: PNG, baseline and progressive JPEG.
  fuzzseeds::WriteOnce(argc, argv,
                       {std::string(png.begin(), png.end()), marrow_test::MakePng(deep, sample),
                        marrow_test::MakePng(palette, [](int x, int y, int) { return unsigned(x + y) & 3; }),
                        marrow_test::MakeJpeg(24, 16, false, 75), marrow_test::MakeJpeg(24, 16, true, 75)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pm = mojo::Pixmap::Decode(data, size);
  if (pm) (void)pm->GetPixelARGB(pm->Width() - 1, pm->Height() - 1);
  return 0;
}
