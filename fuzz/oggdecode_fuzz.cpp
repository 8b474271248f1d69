// Ogg Vorbis decoding on any bytes: null, or a buffer whose every sample can be read, with
// nothing left allocated either way.
#include <cstdint>
#include <string>

#include "fuzz_seeds.h"
#include "platform/audiodata_load.h"
#include "tests/platform/audio/ogg_fixture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string sine(reinterpret_cast<const char*>(kOggStereoSine), sizeof(kOggStereoSine));
  fuzzseeds::WriteOnce(argc, argv, {sine, sine.substr(0, sine.size() * 3 / 4)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto d = mojo::DecodeOgg(data, size, "fuzz.ogg");
  if (!d) return 0;
  if (d->Length() <= 0 || d->Hertz() <= 0) __builtin_trap();
  int64_t sum = 0;
  for (int i = 0; i < d->Length(); ++i) sum += d->GetSampleStereo16(i, 1) + d->GetSampleMono16(i);
  return sum == 0x7fffffff;
}
