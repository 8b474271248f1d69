// Shared body of the sample-file fuzz targets: the input is written to a scratch file with the
// extension the target picks and loaded through the container. What the load leaves is what the
// container's own LoadRule allows; a loaded buffer's every frame can be read, and it is no larger
// than the bytes can fill.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "fuzz_scratch.h"

namespace fuzzsample {

inline std::string& Base() {
  static std::string base;
  return base;
}

// Call from LLVMFuzzerInitialize: a scratch name in the target's own folder; the readers'
// lines go nowhere.
inline void Init(const char* target) {
  Base() = fuzzscratch::Dir(target) + "sample";
  std::freopen("/dev/null", "w", stdout);
}

inline int LoadAs(const std::string& ext, const uint8_t* data, size_t size) {
  const std::string path = Base() + ext;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  audio::SampleData s(4);
  s.Name = "before";
  const audio::LoadRule rule(s);
  const bool loaded = s.Load(path);
  if (!rule.Holds(s, loaded, path)) __builtin_trap();
  // The frames the readers keep come from the file's bytes (the widest reader makes four
  // bytes of buffer from one file byte); the CMI voice gathers overlapping waves, bounded apart,
  // and a Roland image keeps its directory's length (at most 32 x 127 segments) when cut short.
  const bool bounded = ext != ".vc" && ext != ".out";
  if (loaded && bounded && int64_t(s.Data->Size()) > int64_t(size) * 4 + 64) __builtin_trap();
  int64_t sum = 0;
  for (int i = 0; i < s.Data->Length(); i += 61)
    sum += s.Data->GetSampleStereo16(i, 1) + s.Data->GetSampleMono16(i);
  return sum == 0x7fffffff;
}

}  // namespace fuzzsample
