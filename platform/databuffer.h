// A block of bytes in memory, usually a whole file, read and written by absolute offset.
//
//   DataBuffer::Load(path)   the whole file ("asset::" paths work); nullptr when it cannot be read
//   Length(), Data()
//   PeekByte (signed), PeekUByte, PeekShort, PeekUShort, PeekInt, PeekUInt, PeekFloat,
//   PeekDouble: little-endian at a byte offset; a value that does not lie wholly inside
//   the buffer peeks as 0. Poke* write likewise and ignore offsets outside the buffer.
//   PeekString(offset, count): count bytes as text, cut at the buffer's end.
#pragma once
#include <cstdint>
#include <cstring>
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

  int8_t PeekByte(int64_t offset) const { return Peek<int8_t>(offset); }
  uint8_t PeekUByte(int64_t offset) const { return Peek<uint8_t>(offset); }
  int16_t PeekShort(int64_t offset) const { return Peek<int16_t>(offset); }
  uint16_t PeekUShort(int64_t offset) const { return Peek<uint16_t>(offset); }
  int32_t PeekInt(int64_t offset) const { return Peek<int32_t>(offset); }
  uint32_t PeekUInt(int64_t offset) const { return Peek<uint32_t>(offset); }
  float PeekFloat(int64_t offset) const { return Peek<float>(offset); }
  double PeekDouble(int64_t offset) const { return Peek<double>(offset); }
  std::string PeekString(int64_t offset, int count) const;

  void PokeByte(int64_t offset, int8_t v) { Poke(offset, v); }
  void PokeUByte(int64_t offset, uint8_t v) { Poke(offset, v); }
  void PokeShort(int64_t offset, int16_t v) { Poke(offset, v); }
  void PokeUShort(int64_t offset, uint16_t v) { Poke(offset, v); }
  void PokeInt(int64_t offset, int32_t v) { Poke(offset, v); }
  void PokeUInt(int64_t offset, uint32_t v) { Poke(offset, v); }
  void PokeFloat(int64_t offset, float v) { Poke(offset, v); }
  void PokeDouble(int64_t offset, double v) { Poke(offset, v); }

 private:
  bool Inside(int64_t offset, size_t width) const {
    return offset >= 0 && static_cast<uint64_t>(offset) + width <= data_.size();
  }
  template <typename T>
  T Peek(int64_t offset) const {
    if (!Inside(offset, sizeof(T))) return T(0);
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<uint64_t>(data_[offset + i]) << (8 * i);
    T v;
    if constexpr (sizeof(T) == 1) {
      auto b = static_cast<uint8_t>(u);
      std::memcpy(&v, &b, 1);
    } else if constexpr (sizeof(T) == 2) {
      auto b = static_cast<uint16_t>(u);
      std::memcpy(&v, &b, 2);
    } else if constexpr (sizeof(T) == 4) {
      auto b = static_cast<uint32_t>(u);
      std::memcpy(&v, &b, 4);
    } else {
      std::memcpy(&v, &u, 8);
    }
    return v;
  }
  template <typename T>
  void Poke(int64_t offset, T v) {
    if (!Inside(offset, sizeof(T))) return;
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) data_[offset + i] = static_cast<uint8_t>(u >> (8 * i));
  }

  std::vector<uint8_t> data_;
};

}  // namespace mojo
