// Control blocks (TKCO): any bytes are refused or read; a block read applies to a voice,
// every control then resolves, and the voice's block reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "duzozarer/synth/controlblock.h"
#include "duzozarer/synth/voice.h"
#include "fuzz_seeds.h"
#include "platform/clock.h"

namespace {

std::string Bytes(const audio::ControlBlock& b) {
  mojo::ByteWriter w;
  b.Write(w);
  return w.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  audio::Voice voice(nullptr);
  audio::ControlBlock routed = audio::CaptureControls(voice, 3);
  for (int i = 0; i < audio::TORVO_BLOCK_CODES; ++i) routed.codes[size_t(i)] = 128 + i * 4;
  fuzzseeds::WriteOnce(argc, argv, {Bytes(audio::CaptureControls(voice, 0)), Bytes(routed)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::ByteReader r(data, size);
  audio::ControlBlock block;
  std::string error;
  if (!block.Read(r, error)) return 0;
  audio::Voice voice(nullptr);
  audio::ApplyControls(voice, block);
  for (int c = 0; c < audio::TORVO_CONTROL_COUNT; ++c)
    audio::ResolveTorvoControl(voice, audio::TorvoControl(c));
  voice.controls.UpdateLFO(mojo::Millisecs());
  std::string saved = Bytes(audio::CaptureControls(voice, 0));
  mojo::ByteReader r2(saved);
  audio::ControlBlock again;
  if (!again.Read(r2, error) || Bytes(again) != saved) std::abort();
  return 0;
}
