// Picture decoding on arbitrary bytes: never crashes, never allocates without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_seeds.h"
#include "platform/pixmap.h"
#include "tests/support/jpeg_fixture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  mojo::Pixmap pm(3, 2);
  pm.SetPixel(1, 1, uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4));
  std::vector<uint8_t> png = pm.EncodePNG();
  // A seed of every accepted format: PNG, baseline and progressive JPEG.
  fuzzseeds::WriteOnce(argc, argv,
                       {std::string(png.begin(), png.end()), marrow_test::MakeJpeg(24, 16, false, 75),
                        marrow_test::MakeJpeg(24, 16, true, 75)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pm = mojo::Pixmap::Decode(data, size);
  if (pm) (void)pm->GetPixelARGB(pm->Width() - 1, pm->Height() - 1);
  return 0;
}
