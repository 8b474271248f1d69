// Little-endian reading and writing of file records in memory. The reader never runs past
// its bytes: a read beyond the end fails and every later read fails too, so a format parses
// into a fresh object, checks Ok() once at the end and commits only on success.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace mojo {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::string& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}
  ByteReader(std::string&&) = delete;  // the reader does not own its bytes

  bool Ok() const { return ok_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return ok_ ? size_ - pos_ : 0; }
  bool AtEnd() const { return pos_ >= size_; }

  bool Has(size_t n) {
    if (ok_ && size_ - pos_ >= n) return true;
    ok_ = false;
    return false;
  }
  uint8_t U8() { return Has(1) ? data_[pos_++] : 0; }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  int16_t I16() {
    if (!Has(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(v);
  }
  int32_t I32() {
    if (!Has(4)) return 0;
    uint32_t v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
                 (static_cast<uint32_t>(data_[pos_ + 2]) << 16) |
                 (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  // Big-endian, for the formats that store numbers so (PNG chunks, TrueType tables).
  uint16_t U16BE() {
    if (!Has(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
    pos_ += 2;
    return v;
  }
  uint32_t U32BE() {
    if (!Has(4)) return 0;
    uint32_t v = static_cast<uint32_t>(data_[pos_]) << 24 | static_cast<uint32_t>(data_[pos_ + 1]) << 16 |
                 static_cast<uint32_t>(data_[pos_ + 2]) << 8 | data_[pos_ + 3];
    pos_ += 4;
    return v;
  }
  float F32() {
    uint32_t u = static_cast<uint32_t>(I32());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double F64() {
    if (!Has(8)) return 0;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | data_[pos_ + i];
    pos_ += 8;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  // n bytes, one character per byte.
  std::string Str(size_t n) {
    if (!Has(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  void Skip(size_t n) {
    if (Has(n)) pos_ += n;
  }
  void Seek(size_t pos) { pos_ = pos <= size_ ? pos : size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  std::string bytes;

  void U8(int v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
  void I16(int v) {
    U8(v);
    U8(v >> 8);
  }
  void I32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(u >> (8 * i)));
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    I32(static_cast<int32_t>(u));
  }
  void F64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) U8(static_cast<int>(u >> (8 * i)));
  }
  void Str(const std::string& s) { bytes += s; }
};

}  // namespace mojo
