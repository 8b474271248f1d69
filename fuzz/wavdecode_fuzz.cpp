// WAV decoding on any bytes: null, or a buffer whose every sample can be read.
#include <cstdint>
#include <string>

#include "fuzz_seeds.h"
#include "platform/audiodata_load.h"

namespace {

// Low byte first; a negative sample gives its two's complement bytes, so -1000 becomes 18 FC in
// hex.
std::string U16(int v) { return std::string{char(v & 255), char((v >> 8) & 255)}; }
std::string U32(uint32_t v) { return U16(int(v & 0xFFFF)) + U16(int(v >> 16)); }

std::string Wav(int format, int channels, int bits, const std::string& data) {
  int align = channels * bits / 8;
  std::string fmt =
      U16(format) + U16(channels) + U32(44100) + U32(uint32_t(44100 * align)) + U16(align) + U16(bits);
  // The LIST chunk has an odd size of 3, so a zero byte that its size does not count brings the
  // data chunk to an even offset.
  std::string body = "WAVEfmt " + U32(16) + fmt + "LIST" + U32(3) + "abc" + std::string(1, '\0') + "data" +
                     U32(uint32_t(data.size())) + data;
  return "RIFF" + U32(uint32_t(body.size())) + body;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {Wav(1, 2, 16, U16(1000) + U16(-1000) + U16(7) + U16(8)), Wav(1, 1, 8, "\x00\x80\xff"),
                        Wav(1, 1, 24, "\x01\x02\x03\x04\x05\x06"), Wav(3, 1, 32, std::string(8, '\x3f'))});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto d = mojo::DecodeWav(data, size, "fuzz.wav");
  if (!d) return 0;
  // The bound of twice the input catches a buffer sized from a header's claim instead of from the
  // bytes present.
  if (d->Length() < 0 || d->Hertz() <= 0 || d->Size() > int64_t(size) * 2) __builtin_trap();
  int64_t sum = 0;
  // Channel 1 is read for mono buffers too. Scaling by 8 before the cast keeps part of the
  // fraction: 0.5 adds 4, not 0.
  for (int i = 0; i < d->Length(); ++i)
    sum += int64_t(d->GetSample(i, 0) * 8) + int64_t(d->GetSample(i, 1) * 8);
  return sum == 0x7fffffff;
}
