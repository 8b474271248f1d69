// Files of any size that take no disk space: the size is set with truncate, the bytes read
// as zeros. For checking that a reader refuses a file by its size, without reading it, or
// reads only what the file's counts hold (BytesRead).
#pragma once
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace marrow_test {

inline bool MakeSparseFile(const std::string& path, int64_t bytes, const std::string& head = "") {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(head.data(), std::streamsize(head.size()));
  return ::truncate(path.c_str(), off_t(bytes)) == 0;
}

// The bytes the process read while run() ran, as the kernel counts every read of a file
// (/proc/self/io), whatever way the reader reads: a reader that refuses a huge file by its
// size reads next to nothing of it, and one that reads only the blocks a file counts reads
// those. Zero where the count cannot be read.
inline int64_t BytesRead(const std::function<void()>& run) {
  auto count = [] {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return int64_t(0);
  };
  const int64_t before = count();
  run();
  return count() - before;
}

}  // namespace marrow_test
