// The container's .vc reader (a TKVC block, a raw voice or a CMI Series III voice) and its
// .vcd reader on any bytes; the first byte picks the extension.
#include "fuzz_seeds.h"
#include "sample_reader.h"
#include "tests/support/bytes.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string tkvc =
      "TKVC" + std::string("drum    ") + char(2) + marrow_test::LE32(3) + std::string(12, '\x05');
  std::string cmi(3000, '\0');
  cmi[0] = 3;
  cmi[256 + 2] = 2;  // subvoice 1 at block 2
  cmi[256 + 3] = 1;
  cmi[512 + 21] = 100;  // its first wave: 100 bytes
  fuzzseeds::WriteOnce(argc, argv, {"\x00" + tkvc, "\x00" + cmi, "\x01" + std::string(300, '\x40')});
  fuzzsample::Init("vcfile_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  return fuzzsample::LoadAs(data[0] & 1 ? ".vcd" : ".vc", data + 1, size - 1);
}
