/*
 * Moves strings and raw bytes to and from a file or a memory buffer. The string helpers of Stream
 * rest on the virtual Read, Write, Length and Position, so they work alike on both kinds.
 * FileStream keeps its own position and length beside the C handle and updates them after a
 * transfer, while last_ records which way the latest one went. Short writes end in
 * NoteWriteFailure, and CloseChecked and Flush report that state.
 */
#include "platform/stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/filesystem.h"
#include "platform/strings.h"

namespace mojo {

std::string gStreamFilePath;

std::shared_ptr<Stream> Stream::Open(const std::string& path, const std::string& mode) {
  return FileStream::Open(ResolvePath(path), mode);
}

// The zero byte is consumed but not returned, so the next read starts just after it.
std::string Stream::ReadCString() {
  std::string text;
  unsigned char c;
  while (Read(&c, 1) == 1 && c != 0) text += static_cast<char>(c);
  return text;
}

void Stream::WriteCString(const std::string& text) {
  WriteBytes(text);
  WriteUByte(0);
}

std::string Stream::ReadString(int count) {
  if (count <= 0) return {};
  // Never allocate more than the stream can give.
  int64_t left = std::max<int64_t>(0, Length() - Position());
  int64_t n = std::min<int64_t>(count, left);
  std::string bytes(static_cast<size_t>(n), '\0');
  int64_t got = n > 0 ? Read(bytes.data(), n) : 0;
  // Read may give less than Length promised, so the zero filler past the received bytes is cut
  // off.
  bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  return bytes;
}

void Stream::WriteBytes(const std::string& bytes) {
  if (bytes.empty()) return;
  if (Write(bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size()))
    NoteWriteFailure(0);
}

void Stream::WriteString(const std::string& text) { WriteBytes(Latin1ToUtf8(text)); }

// A count that cannot be read whole arrives as 0, which gives an empty string, as does a negative
// count.
std::string Stream::ReadSizedString() { return Utf8ToLatin1(ReadString(ReadInt())); }

void Stream::WriteSizedString(const std::string& text) {
  std::string utf8 = Latin1ToUtf8(text);
  // The count is taken after conversion: the single byte 0xE9 becomes two UTF-8 bytes, so 2 is
  // written.
  WriteInt(static_cast<int32_t>(utf8.size()));
  WriteBytes(utf8);
}

std::string Stream::ReadAll() {
  int64_t left = std::max<int64_t>(0, Length() - Position());
  std::string bytes(static_cast<size_t>(left), '\0');
  int64_t got = left > 0 ? Read(bytes.data(), left) : 0;
  bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  return bytes;
}

// ---- FileStream

std::shared_ptr<FileStream> FileStream::Open(const std::string& path, const std::string& mode) {
  const char* cmode;
  if (mode == "r") {
    cmode = "rb";
  } else if (mode == "w") {
    cmode = "wb";
  } else if (mode == "rw") {
    cmode = "r+b";
  } else {
    return nullptr;
  }
  gStreamFilePath.clear();
  std::FILE* f = OpenCFile(path, cmode);
  if (!f) return nullptr;
  gStreamFilePath = path;
  return std::make_shared<FileStream>(f, path);
}

FileStream::FileStream(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {
  if (!file_) return;
  struct stat st;
  // Only a regular file reports a size here; for a pipe or device length_ starts at 0.
  if (::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode)) length_ = static_cast<int64_t>(st.st_size);
  long at = std::ftell(file_);
  position_ = at > 0 ? at : 0;
}

FileStream::~FileStream() { Close(); }

void FileStream::Close() { CloseChecked(); }

bool FileStream::CloseChecked() {
  if (file_) {
    errno = 0;
    // fclose flushes the C buffer, so a full disk may show up only here. The handle is gone even
    // on failure, so file_ is cleared either way and a second close just repeats the result.
    if (std::fclose(file_) != 0) NoteWriteFailure(errno);
  }
  file_ = nullptr;
  position_ = 0;
  length_ = 0;
  return !WriteFailed();
}

bool FileStream::Flush() {
  if (!file_) return !WriteFailed();
  errno = 0;
  if (std::fflush(file_) != 0) NoteWriteFailure(errno);
  return !WriteFailed();
}

int64_t FileStream::Seek(int64_t position) {
  if (!file_) return 0;
  position = std::clamp<int64_t>(position, 0, length_);
  if (std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0) position_ = position;
  // The fseek above is the positioning call C asks for, so the next transfer may go either way
  // without another.
  last_ = LastOp::None;
  return position_;
}

int64_t FileStream::Read(void* buffer, int64_t count) {
  if (!file_ || count <= 0) return 0;
  // C streams need a positioning call between a write and a read.
  if (last_ == LastOp::Write) std::fseek(file_, static_cast<long>(position_), SEEK_SET);
  last_ = LastOp::Read;
  size_t got = std::fread(buffer, 1, static_cast<size_t>(count), file_);
  position_ += static_cast<int64_t>(got);
  return static_cast<int64_t>(got);
}

int64_t FileStream::Write(const void* buffer, int64_t count) {
  if (!file_ || count <= 0) return 0;
  if (last_ == LastOp::Read) std::fseek(file_, static_cast<long>(position_), SEEK_SET);
  last_ = LastOp::Write;
  int64_t allowed = count;
  // A negative failAfter_ means no limit. With failAfter_ 10, written_ 8 and count 5, allowed is
  // 2: two bytes go out and ENOSPC is noted.
  if (failAfter_ >= 0) allowed = std::clamp<int64_t>(failAfter_ - written_, 0, count);
  errno = 0;
  size_t put = allowed > 0 ? std::fwrite(buffer, 1, static_cast<size_t>(allowed), file_) : 0;
  if (static_cast<int64_t>(put) < count) NoteWriteFailure(allowed < count ? ENOSPC : errno);
  written_ += static_cast<int64_t>(put);
  position_ += static_cast<int64_t>(put);
  // Overwriting inside the file leaves the length alone; only writing past the end raises it.
  length_ = std::max(length_, position_);
  return static_cast<int64_t>(put);
}

// ---- MemoryStream

int64_t MemoryStream::Seek(int64_t position) {
  if (!open_) return 0;
  // Keeping the position within the data means Write can never leave a gap before its bytes.
  position_ = std::clamp<int64_t>(position, 0, static_cast<int64_t>(data_.size()));
  return position_;
}

int64_t MemoryStream::Read(void* buffer, int64_t count) {
  if (!open_ || count <= 0) return 0;
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(data_.size()) - position_);
  if (n <= 0) return 0;
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t MemoryStream::Write(const void* buffer, int64_t count) {
  if (!open_ || count <= 0) return 0;
  size_t end = static_cast<size_t>(position_ + count);
  // Grows only past the end: with 10 bytes, position 8 and count 4 the buffer becomes 12, while a
  // write in the middle keeps the tail.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

}  // namespace mojo
