// The container's .snd reader on any bytes.
#include "fuzz_seeds.h"
#include "sample_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Both headers are 24 bytes and differ only in byte 21. With their data the seeds are 64 and 88
  // bytes long.
  std::string mono(24, '\0'), stereo(24, '\0');
  mono[0] = stereo[0] = 1;
  mono[1] = stereo[1] = 2;
  stereo[21] = 1;
  fuzzseeds::WriteOnce(argc, argv, {mono + std::string(40, '\x21'), stereo + std::string(64, '\x81')});
  fuzzsample::Init("snd_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsample::LoadAs(".snd", data, size);
}
