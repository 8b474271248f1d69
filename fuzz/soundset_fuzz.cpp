// Sound-set files (.in): any bytes are refused or read, from memory and from a stream alike;
// what is read writes back unchanged, and its control blocks apply to a voice without harm.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "duzozarer/synth/soundset.h"
#include "duzozarer/synth/voice.h"
#include "fuzz_seeds.h"

namespace {

std::string Bytes(const audio::SoundSetFile& s) {
  mojo::ByteWriter w;
  s.Write(w);
  return w.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  audio::SoundSetFile set;
  audio::VoiceBlock mono;
  mono.name = "kick";
  mono.samples = {1, 2, 3, -4};
  audio::VoiceBlock stereo;
  stereo.channels = 2;
  stereo.samples = {100, -100, 200, -200};
  set.voices[0] = mono;
  set.voices[9] = stereo;
  fuzzseeds::WriteOnce(argc, argv, {Bytes(set)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::ByteReader r(data, size);
  audio::SoundSetFile set;
  std::string error;
  const bool ok = set.Read(r, error);
  // Read block by block from a stream, the same bytes give the same set.
  mojo::MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  audio::SoundSetFile streamed;
  if (streamed.Read(stream, error) != ok) std::abort();
  if (!ok) return 0;
  std::string first = Bytes(set);
  if (Bytes(streamed) != first || stream.Position() != int64_t(r.Position())) std::abort();
  mojo::ByteReader r2(first);
  audio::SoundSetFile again;
  if (!again.Read(r2, error) || Bytes(again) != first) std::abort();
  audio::Voice voice(nullptr);
  audio::ApplyControls(voice, set.controls[0]);
  for (int c = 0; c < audio::TORVO_CONTROL_COUNT; ++c)
    audio::ResolveTorvoControl(voice, audio::TorvoControl(c));
  return 0;
}
