// Voice blocks (TKVC): any bytes are refused or read, never past the data and never with an
// allocation larger than the bytes can fill; a block read writes back and reads the same, and
// the stream reader agrees with the memory one.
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
  const bool ok = block.Read(r, error);
  // The stream reader takes the same bytes the same way, and stops where the memory one does.
  mojo::MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  audio::VoiceBlock streamed;
  if (streamed.Read(stream, error) != ok) std::abort();
  if (!ok) return 0;
  if (r.Position() > size || stream.Position() != int64_t(r.Position())) std::abort();
  mojo::ByteWriter w, ws;
  block.Write(w);
  streamed.Write(ws);
  if (ws.bytes != w.bytes || streamed.Frames() != block.Frames()) std::abort();
  mojo::ByteReader r2(w.bytes);
  audio::VoiceBlock again;
  if (!again.Read(r2, error) || again.samples != block.samples || again.name != block.name) std::abort();
  return 0;
}
