// Voice blocks (TKVC): any bytes are refused or read, never past the data and never with an
// allocation larger than the bytes can fill; a block read writes back and reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "duzozarer/synth/soundset.h"
#include "fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  audio::VoiceBlock mono;
  mono.name = "snare";
  mono.samples = {5, -5, 7};
  mojo::ByteWriter w;
  mono.Write(w);
  fuzzseeds::WriteOnce(argc, argv, {w.bytes, "xxT" + w.bytes});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::ByteReader r(data, size);
  audio::VoiceBlock block;
  std::string error;
  if (!block.Read(r, error)) return 0;
  if (r.Position() > size) std::abort();
  mojo::ByteWriter w;
  block.Write(w);
  mojo::ByteReader r2(w.bytes);
  audio::VoiceBlock again;
  if (!again.Read(r2, error) || again.samples != block.samples || again.name != block.name) std::abort();
  return 0;
}
