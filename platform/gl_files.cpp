#include "platform/gl_files.h"

#include <cstdio>

#include "platform/filesystem.h"

namespace mojo {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  if (path.empty()) return false;
  std::FILE* f = OpenCFile(ResolvePath(path), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  if (size < 0 || size_t(size) > maxBytes || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  out.resize(size_t(size));
  size_t got = size > 0 ? std::fread(out.data(), 1, out.size(), f) : 0;
  std::fclose(f);
  if (got != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace mojo
