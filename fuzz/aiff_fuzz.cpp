// The container's AIFF/AIFC reader on any bytes; the first byte picks the extension.
#include "fuzz_seeds.h"
#include "sample_reader.h"
#include "tests/support/bytes.h"

using marrow_test::BE16;
using marrow_test::BE32;

namespace {

std::string Chunk(const std::string& id, const std::string& body) {
  // The pad byte is left out of the size: "hello" is stored as size 5 and followed by one zero,
  // which a reader must step over.
  return id + BE32(int64_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Aiff(const std::string& form, int channels, int frames, const std::string& compression,
                 const std::string& data) {
  // The four bytes and six zeros are 44100 as an 80-bit float: exponent 0x400E means 2^15,
  // mantissa 0xAC44 is 44100.
  std::string comm =
      BE16(channels) + BE32(frames) + BE16(16) + "\x40\x0E\xAC\x44" + std::string(6, '\0') + compression;
  std::string body =
      form + Chunk("COMT", "hello") + Chunk("COMM", comm) + Chunk("SSND", BE32(0) + BE32(0) + data);
  // The size counts the form type and chunks, not these first 8 bytes.
  return "FORM" + BE32(int64_t(body.size())) + body;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {"\x00" + Aiff("AIFF", 2, 2, "", BE16(1) + BE16(2) + BE16(3) + BE16(4)),
       "\x01" + Aiff("AIFC", 1, 3, "sowt", "abcdef"), "\x01" + Aiff("AIFC", 1, 2, "NONE\x02no", "abcd")});
  fuzzsample::Init("aiff_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Only the low bit counts: 3 gives .aifc, 2 gives .aif.
  return fuzzsample::LoadAs(data[0] & 1 ? ".aifc" : ".aif", data + 1, size - 1);
}
