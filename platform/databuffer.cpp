/*
 * Bounds-checked reads and writes of numbers and text at byte offsets in a block held in memory.
 * The typed peeks and pokes go through two templates, which test that the whole value fits and
 * then copy its raw bytes with no swapping. The templates are defined here, not in the header, so
 * a new value type needs its own wrapper in this file.
 */
#include "platform/databuffer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/filesystem.h"

namespace mojo {

// Files are little-endian, and so is every machine we build for.
static_assert(std::endian::native == std::endian::little);

std::shared_ptr<DataBuffer> DataBuffer::Load(const std::string& path) {
  // Offsets and lengths are Ints; the size is asked before anything is read.
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes, INT_MAX)) return nullptr;
  return std::make_shared<DataBuffer>(std::move(bytes));
}

template <typename T>
T DataBuffer::Peek(int64_t offset) const {
  // The sign is tested before the cast, which would make -1 huge, and offset <= size keeps the
  // subtraction from wrapping. In 10 bytes, an int32_t at 6 has 4 left and is read; at 7 it has 3
  // and gives 0.
  if (offset < 0 || static_cast<uint64_t>(offset) > data_.size() || data_.size() - offset < sizeof(T))
    return T(0);
  T v;
  // Copied rather than read through a cast pointer, since the offset need not be aligned for T.
  std::memcpy(&v, data_.data() + offset, sizeof(T));
  return v;
}

template <typename T>
void DataBuffer::Poke(int64_t offset, T v) {
  if (offset < 0 || static_cast<uint64_t>(offset) > data_.size() || data_.size() - offset < sizeof(T)) return;
  std::memcpy(data_.data() + offset, &v, sizeof(T));
}

int8_t DataBuffer::PeekByte(int64_t offset) const { return Peek<int8_t>(offset); }
uint8_t DataBuffer::PeekUByte(int64_t offset) const { return Peek<uint8_t>(offset); }
int16_t DataBuffer::PeekShort(int64_t offset) const { return Peek<int16_t>(offset); }
uint16_t DataBuffer::PeekUShort(int64_t offset) const { return Peek<uint16_t>(offset); }
int32_t DataBuffer::PeekInt(int64_t offset) const { return Peek<int32_t>(offset); }
uint32_t DataBuffer::PeekUInt(int64_t offset) const { return Peek<uint32_t>(offset); }
float DataBuffer::PeekFloat(int64_t offset) const { return Peek<float>(offset); }
double DataBuffer::PeekDouble(int64_t offset) const { return Peek<double>(offset); }
void DataBuffer::PokeUShort(int64_t offset, uint16_t v) { Poke(offset, v); }
void DataBuffer::PokeFloat(int64_t offset, float v) { Poke(offset, v); }

std::string DataBuffer::PeekString(int64_t offset, int count) const {
  if (count <= 0 || offset < 0 || static_cast<uint64_t>(offset) >= data_.size()) return {};
  // With 10 bytes in the buffer, offset 8 and count 5 give 2 characters.
  size_t n = std::min<size_t>(static_cast<size_t>(count), data_.size() - static_cast<size_t>(offset));
  return std::string(reinterpret_cast<const char*>(data_.data() + offset), n);
}

}  // namespace mojo
