// The sprite-stack sheet's file-name parser on any name: a geometry or a refusal, never a read
// outside the name.
#include <cstdint>
#include <string>

#include "fuzz_seeds.h"
#include "platform/imageslice.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {"ship_16x16x12.png", "tree_8x8x24f4.png", "a_x.png", "b_1x2x3f12.png", "_x.png"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::ImageSlice::SheetName geometry;
  if (!mojo::ImageSlice::ParseSheetName(std::string(reinterpret_cast<const char*>(data), size), geometry))
    return 0;
  if (geometry.frames < 1 || geometry.slices < 1) __builtin_trap();
  return 0;
}
