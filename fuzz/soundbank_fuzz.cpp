// The sound bank's file reader on any bytes. A refused file leaves the bank as it was; a
// read one holds colour codes within 0..10 and saves again.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_scratch.h"
#include "fuzz_seeds.h"
#include "platform/bytecursor.h"
#include "zindle/sound/soundbank.h"

namespace {

// The length depends on the arguments: 8 bytes, 3 more when type is above 0 and kind at least 5,
// then 17, 14 or 12 by type, then one flag per graph. Only the first graph can carry its 100
// floats. Record(7, 2, 0, false) is 8 + 17 + 3 = 28 bytes.
std::string Record(int slot, int type, int kind, bool graph) {
  mojo::ByteWriter out;
  out.U8(slot);
  out.U8(type);
  out.U8(3);
  out.U8(kind);
  for (int i = 0; i < 4; ++i) out.U8(i);
  if (type > 0 && kind >= 5)
    for (int i = 0; i < 3; ++i) out.U8(1);
  int rest = type == 2 ? 17 : type == 1 ? 14 : 12;
  for (int i = 0; i < rest; ++i) out.U8(i + 10);
  int graphs = type == 0 ? 2 : 3;
  for (int g = 0; g < graphs; ++g) {
    out.U8(graph && g == 0 ? 1 : 0);
    if (graph && g == 0)
      for (int p = 0; p < 100; ++p) out.F32(float(p) / 100.0f);
  }
  return out.bytes;
}

// samples is written as given, so -1 yields a negative count with no entries after it. The 5 is
// the length of "a.wav" and must change with that name.
std::string Bank(std::initializer_list<std::string> records, int samples) {
  mojo::ByteWriter out;
  out.I32(968);
  out.I32(int32_t(records.size()));
  for (const auto& r : records) out.bytes += r;
  out.I32(samples);
  for (int i = 0; i < samples; ++i) {
    out.I32(i);
    out.I32(5);
    out.bytes += "a.wav";
  }
  return out.bytes;
}

std::string ScratchPath(const char* name) { return fuzzscratch::Dir("soundbank_fuzz") + "bank" + name; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {Bank({Record(7, 2, 0, false)}, 0), Bank({Record(3, 2, 5, true), Record(4, 1, 6, false)}, 2),
       Bank({Record(5, 0, 1, true)}, -1)});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the paths are built once per process and each input overwrites the same file.
  static const std::string in = ScratchPath(".bank"), out = ScratchPath("_out.bank");
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Tonequirk::SoundBank bank;
  // Marks slot 2 with colour code 4, which together with FilePath is what a refused load must
  // leave in place.
  bank.Add(2, 4, 1, 0, 0, 0, 0, 0);
  bank.FilePath = "before";
  if (!bank.Load(in)) {
    if (!bank.Used[2] || bank.ColorCode[2] != 4 || bank.FilePath != "before") std::abort();
    return 0;
  }
  for (int8_t c : bank.ColorCode)
    if (c < 0 || c > 10) std::abort();
  // What loads saves and loads back; a bank with no slot used writes no file.
  std::remove(out.c_str());
  const bool any = std::count(bank.Used.begin(), bank.Used.end(), true) > 0;
  if (bank.Save(nullptr, out) != any) std::abort();
  if (!any) {
    // The output path was removed before the save, so a file that opens here was written by this
    // call and is no leftover from an earlier input.
    if (std::ifstream(out)) std::abort();
    return 0;
  }
  Tonequirk::SoundBank again;
  if (!again.Load(out) || again.Used != bank.Used) std::abort();
  // Compares unused slots too, so a path must not appear or vanish in a slot outside Used either.
  for (size_t s = 0; s < bank.Used.size(); ++s)
    if (again.SamplePath[s] != bank.SamplePath[s]) std::abort();
  return 0;
}
