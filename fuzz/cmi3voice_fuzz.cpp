// The CMI Series III voice import on any bytes: the listing, the subvoice scan and the gathering
// never read outside the file, and the buffer never outgrows the import's frame limit.
#include "fuzz_seeds.h"
#include "sample_reader.h"
#include "tests/support/bytes.h"

namespace {

// A voice of `size` bytes with one subvoice at `block` whose first wave has `bytes` bytes.
std::string Voice(size_t size, int mode, int block, int bytes) {
  std::string v(size, '\0');
  v[0] = 3;
  v[16] = char(mode);
  v[256 + 2] = char(block);
  v[256 + 3] = 1;
  v.replace(size_t(block) * 256 + 18, 4, marrow_test::BE32(bytes));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {Voice(20000, 0, 20, 0x1000), Voice(6000, 255, 4, 500), Voice(16384, 0, 8, 64)});
  fuzzsample::Init("cmi3voice_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzsample::Base() + ".vc";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  auto stream = mojo::Stream::Open(path, "r");
  audio::SampleData s(4);
  const auto before = s.Data;
  const bool loaded = s.voice3_info(path, stream.get(), stream->Length());
  if (stream->IsOpen() || !s.Data || loaded == (s.Data == before)) __builtin_trap();
  if (s.Data->Length() > (1 << 24)) __builtin_trap();
  int64_t sum = 0;
  for (int i = 0; i < s.Data->Length(); i += 61) sum += s.Data->GetSampleStereo16(i, 1);
  return sum == 0x7fffffff;
}
