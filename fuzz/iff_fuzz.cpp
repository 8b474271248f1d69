// The container's IFF 8SVX/16SV reader (and headerless 8-bit data) on any bytes.
#include "fuzz_seeds.h"
#include "sample_reader.h"
#include "tests/support/bytes.h"

using marrow_test::BE16;
using marrow_test::BE32;

namespace {

// The length field counts the four type bytes and the chunks but not itself or the FORM tag, so it
// is 8 less than the whole string. Chunks go in as given, so the caller supplies any pad byte.
std::string Form(const std::string& type, const std::string& chunks) {
  return "FORM" + BE32(int64_t(type.size() + chunks.size())) + type + chunks;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string vhdr =
      "VHDR" + BE32(20) + BE32(200) + BE32(0) + BE32(0) + BE16(8363) + "\x01" + std::string(5, '\0');
  // The 3-byte ANNO is followed by a zero because IFF chunks start on even offsets; its length
  // field stays 3.
  fuzzseeds::WriteOnce(
      argc, argv,
      {Form("8SVX", vhdr + "ANNO" + BE32(3) + "abc" + '\0' + "BODY" + BE32(200) + std::string(200, '\x7f')),
       Form("8SVX", vhdr + "CHAN" + BE32(4) + BE32(6) + "BODY" + BE32(256) + std::string(256, '\x80')),
       Form("16SV", "BODY" + BE32(300) + std::string(300, '\x11')), std::string(300, '\x90')});
  fuzzsample::Init("iff_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsample::LoadAs(".8svx", data, size);
}
