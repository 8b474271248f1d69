// The container's WAV reader (its own chunk walk) on any bytes.
#include "fuzz_seeds.h"
#include "sample_reader.h"
#include "tests/support/bytes.h"

using marrow_test::LE16;
using marrow_test::LE32;

namespace {

// The size field leaves out the pad byte: a body of 3 bytes is stored with size 3 but takes 12
// bytes in all.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + LE32(int64_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Wav(int tag, int channels, int bits, const std::string& data, const std::string& extra = "") {
  const int align = channels * bits / 8;
  std::string fmt = LE16(tag) + LE16(channels) + LE32(44100) + LE32(44100 * align) + LE16(align) + LE16(bits);
  // The extensible format adds 22 bytes after its length field: 2 for the valid bits, 4 for the
  // speaker mask and 16 for the subformat, whose first two hold the real tag, 1 for PCM.
  if (tag == 0xFFFE) fmt += LE16(22) + LE16(bits) + LE32(4) + LE16(1) + std::string(14, '\x11');
  // The extra chunk sits before the data, so the reader has to step over it to find the samples.
  std::string chunks = "WAVE" + Chunk("fmt ", fmt) + extra + Chunk("data", data);
  return "RIFF" + LE32(int64_t(chunks.size())) + chunks;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string list = Chunk("LIST", "INFO" + Chunk("ICMT", "odd"));
  fuzzseeds::WriteOnce(
      argc, argv,
      {Wav(1, 2, 16, LE16(1000) + LE16(-1000), list), Wav(1, 1, 8, "\x10\x80\xff", Chunk("JUNK", "abc")),
       Wav(0xFFFE, 1, 24, "\x01\x02\x03\x04\x05\x06"), Wav(3, 1, 32, std::string(8, '\x3f')),
       Wav(1, 2, 32, std::string(16, '\x7f'))});
  fuzzsample::Init("wavwalk_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsample::LoadAs(".wav", data, size);
}
