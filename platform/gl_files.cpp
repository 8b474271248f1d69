/*
 * Empties the output, turns down an empty path, then lets LoadBytes read within a limit that fits
 * int64_t.
 */
#include "platform/gl_files.h"

#include <algorithm>
#include <cstdint>

#include "platform/filesystem.h"

namespace mojo {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  if (path.empty()) return false;
  return LoadBytes(path, out, int64_t(std::min<size_t>(maxBytes, size_t(INT64_MAX))));
}

}  // namespace mojo
