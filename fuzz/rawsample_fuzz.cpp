// Raw sampler formats and Roland sound-disk images on any bytes, through the container's
// extension dispatch; the first byte picks the extension.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_seeds.h"
#include "sample_reader.h"

namespace {

const char* const kExts[] = {".out", ".sam", ".em1", ".xi", ".usr", ".akai", ".iso", ".256"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string dir(512, '\x01');
  dir[10] = 0;
  dir[15] = 2;
  fuzzseeds::WriteOnce(
      argc, argv,
      {std::string(1, '\0') + "xxxxS-50" + dir + "\x7F\xF8\x00\x80\x0F\xFF",
       std::string(1, '\1') + std::string(40, '\x7F'), std::string(1, '\3') + std::string(500, 'a')});
  fuzzsample::Init("rawsample_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int kind = data[0] % 8;
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  if (kind == 0) {
    // Roland images keep their directory and wave data far into the file: the input gives
    // the identification, the directory and the start of the wave data.
    std::string image(0x12003, '\0');
    image.replace(0, std::min<size_t>(body.size(), 8), body.substr(0, 8));
    if (body.size() > 8) image.replace(0x11E00, std::min<size_t>(body.size() - 8, 512), body.substr(8, 512));
    if (body.size() > 520) image += body.substr(520);
    body = image;
  }
  return fuzzsample::LoadAs(kExts[kind], reinterpret_cast<const uint8_t*>(body.data()), body.size());
}
