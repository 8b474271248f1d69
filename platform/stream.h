// Byte streams: files and memory, little-endian.
//
//   Stream::Open(path, mode)    "asset::name" opens AssetsDir() + name; other paths as they are.
//   FileStream::Open(path, mode) modes "r" (read), "w" (create/truncate, write), "rw" (read and
//                               write an existing file), all raw bytes; any other mode gives
//                               nullptr and leaves gStreamFilePath alone. Otherwise
//                               gStreamFilePath is "" after a failed open and the path as
//                               passed after a successful one.
//   MemoryStream                a growable byte buffer (tests, in-memory files).
//
// Reads: ReadByte (signed), ReadUByte, ReadShort, ReadUShort, ReadInt, ReadUInt, ReadLong,
// ReadULong, ReadFloat, ReadDouble, with the width aliases ReadInt8..ReadFloat64. A value the
// stream cannot supply whole reads as 0 (the position still moves to the end). Writes mirror
// them. Strings: ReadCString (to a zero byte or the end) / WriteCString (bytes + 0);
// ReadString(n) n bytes (n <= 0 gives ""; near the end only
// the bytes that are there) / WriteBytes(text) the bytes as they are;
// WriteString(text) the text as UTF-8 with no length or terminator; ReadSizedString /
// WriteSizedString an Int32 byte count then UTF-8 bytes. ReadAll: the rest as bytes.
// Seek clamps to 0..Length(). After Close, reads give 0 and writes do nothing.
// A write that cannot put every byte (a full disk, a device that refuses bytes, a failed
// flush or close of a file) makes WriteFailed() true for the rest of the stream's life, with
// WriteError() the errno of the first failure. Files that must arrive whole are written with
// SaveFile (platform/safesave.h), not with a "w" stream straight onto the target.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace mojo {

// The path the last FileStream::Open opened (see above).
extern std::string gStreamFilePath;

class Stream {
 public:
  virtual ~Stream() = default;

  static std::shared_ptr<Stream> Open(const std::string& path, const std::string& mode);

  virtual bool IsOpen() const = 0;
  virtual int64_t Position() const = 0;
  virtual int64_t Length() const = 0;
  virtual int64_t Seek(int64_t position) = 0;  // returns the new position
  virtual void Close() = 0;
  bool Eof() const { return !IsOpen() || Position() >= Length(); }

  // Raw transfer; return the number of bytes moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;

  int8_t ReadByte() { return ReadValue<int8_t>(); }
  uint8_t ReadUByte() { return ReadValue<uint8_t>(); }
  int16_t ReadShort() { return ReadValue<int16_t>(); }
  uint16_t ReadUShort() { return ReadValue<uint16_t>(); }
  int32_t ReadInt() { return ReadValue<int32_t>(); }
  uint32_t ReadUInt() { return ReadValue<uint32_t>(); }
  int64_t ReadLong() { return ReadValue<int64_t>(); }
  uint64_t ReadULong() { return ReadValue<uint64_t>(); }
  float ReadFloat() { return ReadValue<float>(); }
  double ReadDouble() { return ReadValue<double>(); }
  int8_t ReadInt8() { return ReadByte(); }
  uint8_t ReadUInt8() { return ReadUByte(); }
  int16_t ReadInt16() { return ReadShort(); }
  uint16_t ReadUInt16() { return ReadUShort(); }
  int32_t ReadInt32() { return ReadInt(); }
  uint32_t ReadUInt32() { return ReadUInt(); }
  int64_t ReadInt64() { return ReadLong(); }
  uint64_t ReadUInt64() { return ReadULong(); }
  float ReadFloat32() { return ReadFloat(); }
  double ReadFloat64() { return ReadDouble(); }

  void WriteByte(int8_t v) { WriteValue(v); }
  void WriteUByte(uint8_t v) { WriteValue(v); }
  void WriteShort(int16_t v) { WriteValue(v); }
  void WriteUShort(uint16_t v) { WriteValue(v); }
  void WriteInt(int32_t v) { WriteValue(v); }
  void WriteUInt(uint32_t v) { WriteValue(v); }
  void WriteLong(int64_t v) { WriteValue(v); }
  void WriteULong(uint64_t v) { WriteValue(v); }
  void WriteFloat(float v) { WriteValue(v); }
  void WriteDouble(double v) { WriteValue(v); }
  void WriteInt8(int8_t v) { WriteByte(v); }
  void WriteUInt8(uint8_t v) { WriteUByte(v); }
  void WriteInt16(int16_t v) { WriteShort(v); }
  void WriteUInt16(uint16_t v) { WriteUShort(v); }
  void WriteInt32(int32_t v) { WriteInt(v); }
  void WriteUInt32(uint32_t v) { WriteUInt(v); }
  void WriteInt64(int64_t v) { WriteLong(v); }
  void WriteUInt64(uint64_t v) { WriteULong(v); }
  void WriteFloat32(float v) { WriteFloat(v); }
  void WriteFloat64(double v) { WriteDouble(v); }

  std::string ReadCString();
  void WriteCString(const std::string& text);
  std::string ReadString(int count);
  void WriteBytes(const std::string& bytes);
  void WriteString(const std::string& text);
  std::string ReadSizedString();
  void WriteSizedString(const std::string& text);
  std::string ReadAll();

  bool WriteFailed() const { return writeError_ != 0; }
  int WriteError() const { return writeError_; }

 protected:
  // Keeps the first failure.
  void NoteWriteFailure(int error) {
    if (writeError_ == 0) writeError_ = error != 0 ? error : 5 /* EIO */;
  }

 private:
  int writeError_ = 0;

  template <typename T>
  T ReadValue() {
    unsigned char b[sizeof(T)];
    if (Read(b, sizeof(T)) != static_cast<int64_t>(sizeof(T))) return T(0);
    return FromLittle<T>(b);
  }
  template <typename T>
  void WriteValue(T v) {
    unsigned char b[sizeof(T)];
    ToLittle(v, b);
    if (Write(b, sizeof(T)) != static_cast<int64_t>(sizeof(T))) NoteWriteFailure(0);
  }
  template <typename T>
  static T FromLittle(const unsigned char* b);
  template <typename T>
  static void ToLittle(T v, unsigned char* b);
};

class FileStream : public Stream {
 public:
  static std::shared_ptr<FileStream> Open(const std::string& path, const std::string& mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool IsOpen() const override { return file_ != nullptr; }
  int64_t Position() const override { return position_; }
  int64_t Length() const override { return length_; }
  int64_t Seek(int64_t position) override;
  void Close() override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Pushes buffered bytes to the OS; false (and WriteFailed) when it refuses them.
  bool Flush();
  // Close that says whether every byte written reached the OS.
  bool CloseChecked();
  // Fault injection for tests: writes past this many bytes fail as on a full disk.
  void FailWritesAfter(int64_t bytes) { failAfter_ = bytes; }

  const std::string& Path() const { return path_; }
  std::FILE* File() const { return file_; }

  // Wraps an open C file (the stream closes it); for code that opened it itself.
  FileStream(std::FILE* file, std::string path);

 private:
  enum class LastOp { None, Read, Write };
  std::FILE* file_;
  std::string path_;
  int64_t position_ = 0;
  int64_t length_ = 0;
  LastOp last_ = LastOp::None;
  int64_t written_ = 0;
  int64_t failAfter_ = -1;
};

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  explicit MemoryStream(const std::string& bytes) : data_(bytes.begin(), bytes.end()) {}

  bool IsOpen() const override { return open_; }
  int64_t Position() const override { return open_ ? position_ : 0; }
  int64_t Length() const override { return open_ ? static_cast<int64_t>(data_.size()) : 0; }
  int64_t Seek(int64_t position) override;
  void Close() override { open_ = false; }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;

  const std::vector<uint8_t>& Data() const { return data_; }
  std::string Bytes() const { return std::string(data_.begin(), data_.end()); }

 private:
  std::vector<uint8_t> data_;
  int64_t position_ = 0;
  bool open_ = true;
};

namespace stream_detail {
template <size_t N>
using UIntOf =
    std::conditional_t<N == 1, uint8_t,
                       std::conditional_t<N == 2, uint16_t, std::conditional_t<N == 4, uint32_t, uint64_t>>>;
}  // namespace stream_detail

template <typename T>
T Stream::FromLittle(const unsigned char* b) {
  using U = stream_detail::UIntOf<sizeof(T)>;
  U u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | (static_cast<U>(b[i]) << (8 * i)));
  T v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

template <typename T>
void Stream::ToLittle(T v, unsigned char* b) {
  using U = stream_detail::UIntOf<sizeof(T)>;
  U u;
  std::memcpy(&u, &v, sizeof u);
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
}

}  // namespace mojo
