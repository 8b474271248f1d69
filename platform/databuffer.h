// A block of bytes in memory, usually a whole file, read and written by absolute offset.
//
//   DataBuffer::Load(path)   the whole file ("asset::" paths work); nullptr when it cannot be read
//                            or is beyond INT_MAX bytes (refused by its size, unread, with a line)
//   Length(), Data()
//   PeekByte (signed), PeekUByte, PeekShort, PeekUShort, PeekInt, PeekUInt, PeekFloat,
//   PeekDouble: little-endian at a byte offset; a value that does not lie wholly inside
//   the buffer peeks as 0. PokeUShort and PokeFloat write likewise and ignore offsets outside
//   the buffer.
//   PeekString(offset, count): count bytes as text, cut at the buffer's end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mojo {

class DataBuffer {
 public:
  DataBuffer() = default;
  explicit DataBuffer(int length) : data_(length > 0 ? static_cast<size_t>(length) : 0) {}
  explicit DataBuffer(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  static std::shared_ptr<DataBuffer> Load(const std::string& path);

  int Length() const { return static_cast<int>(data_.size()); }
  uint8_t* Data() { return data_.data(); }
  const uint8_t* Data() const { return data_.data(); }
  void Resize(int length) { data_.resize(length > 0 ? static_cast<size_t>(length) : 0); }

  int8_t PeekByte(int64_t offset) const;
  uint8_t PeekUByte(int64_t offset) const;
  int16_t PeekShort(int64_t offset) const;
  uint16_t PeekUShort(int64_t offset) const;
  int32_t PeekInt(int64_t offset) const;
  uint32_t PeekUInt(int64_t offset) const;
  float PeekFloat(int64_t offset) const;
  double PeekDouble(int64_t offset) const;
  std::string PeekString(int64_t offset, int count) const;

  void PokeUShort(int64_t offset, uint16_t v);
  void PokeFloat(int64_t offset, float v);

 private:
  template <typename T>
  T Peek(int64_t offset) const;
  template <typename T>
  void Poke(int64_t offset, T v);

  std::vector<uint8_t> data_;
};

}  // namespace mojo
