// Files of any size that take no disk space: the size is set with truncate, the bytes read
// as zeros. For checking that a reader refuses a file by its size, without reading it.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace marrow_test {

inline bool MakeSparseFile(const std::string& path, int64_t bytes, const std::string& head = "") {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(head.data(), std::streamsize(head.size()));
  return ::truncate(path.c_str(), off_t(bytes)) == 0;
}

// The time a reader has to answer on a file of any size. A refused file answers in
// milliseconds and reading one whole took tens of seconds, so the bound leaves room for a
// loaded two-core machine: three seconds, and twenty in a build without optimisation or under
// a sanitizer, where every loop over the bytes is that much slower.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
inline constexpr double ANSWER_SECONDS = 3.0;
#else
inline constexpr double ANSWER_SECONDS = 20.0;
#endif

// Seconds that run() took.
inline double Seconds(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace marrow_test
