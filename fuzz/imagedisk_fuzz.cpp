// ImageDisk images on any bytes: the sector-dump converter, the CMI RAM-disk decoder and the
// catalogue reader each finish, write nothing out of bounds and allocate no more than the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "duzozarer/sampledata/imagedisk.h"
#include "duzozarer/sampledata/rawsample.h"
#include "fuzz_scratch.h"
#include "fuzz_seeds.h"

namespace {

std::string Header() { return "IMD 1.17: 15/12/2026 08:30:00\r\ncomment\r\n\x1A"; }

std::string Track(int mode, int cyl, int head, int code, int sectors, int type) {
  std::string t{char(mode), char(cyl), char(head), char(sectors), char(code)};
  for (int s = 1; s <= sectors; ++s) t += char(s);
  if (head & 0x80) t += std::string(size_t(sectors), char(cyl));
  if (head & 0x40) t += std::string(size_t(sectors), char(head & 63));
  for (int s = 1; s <= sectors; ++s) {
    t += char(type);
    if (type & 1) t += std::string(size_t(128) << code, char(s));
    if (type && !(type & 1)) t += char(0xE5);
  }
  return t;
}

std::string Catalogue() {
  std::string first(128, '\0');
  first.replace(0, 8, "VOICES 1");
  std::string cat = std::string("\x7F\x00\x00\x01", 4) + "SAMPLE1 S1" +
                    std::string("\x03\x04\x10\x00\x00\x00\x01\xFF\x00", 9) + "SHORT1S2" +
                    std::string("\x07\x08\x10\x00\x00\x00\x00", 7) + "|       ";
  std::string t{0, 0, 0, 2, 0, 1, 2, 1};
  return t + first + char(1) + cat + std::string(128 - cat.size(), '\0');
}

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {Header() + Track(0, 0, 0, 0, 3, 1) + Track(0, 1, 0, 0, 2, 2),
                        Header() + Track(3, 0, 0xC1, 2, 2, 2) + Track(5, 1, 1, 1, 1, 0),
                        Header() + Catalogue() + Track(0, 1, 0, 0, 26, 2) + std::string(9300, '\0'),
                        Header() + std::string("\x06", 1)});
  path = fuzzscratch::Dir("imagedisk_fuzz") + "image.imd";  // its .raw lands beside it
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  audio::ConvertIMDToBinary(path);
  audio::xConvertIMDToBinary(path);
  audio::LoadIMD(path);
  // Turning the whole RAM disk into a buffer is slow; now and then is enough.
  if (size % 64 == 0) {
    // Null when no disk was decoded or the catalogue has no such entry.
    auto d = audio::LoadIMD(0);
    if (d && (d->Length() != audio::CMIRamDiskBytes || d->Length() > audio::CCMI2xDiskSize)) __builtin_trap();
  }
  return 0;
}
