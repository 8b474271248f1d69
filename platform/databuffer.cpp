#include "platform/databuffer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/filesystem.h"

namespace mojo {

std::shared_ptr<DataBuffer> DataBuffer::Load(const std::string& path) {
  std::FILE* f = OpenCFile(ResolvePath(path), "rb");
  if (!f) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  bool tooBig = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Offsets and lengths are Ints.
    if (bytes.size() + n > static_cast<size_t>(INT_MAX)) {
      tooBig = true;
      break;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  std::fclose(f);
  if (tooBig) return nullptr;
  return std::make_shared<DataBuffer>(std::move(bytes));
}

std::string DataBuffer::PeekString(int64_t offset, int count) const {
  if (count <= 0 || offset < 0 || static_cast<uint64_t>(offset) >= data_.size()) return {};
  size_t n = std::min<size_t>(static_cast<size_t>(count), data_.size() - static_cast<size_t>(offset));
  return std::string(reinterpret_cast<const char*>(data_.data() + offset), n);
}

}  // namespace mojo
