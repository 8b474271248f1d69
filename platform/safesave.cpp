#include "platform/safesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/filesystem.h"
#include "platform/strings.h"

namespace mojo {

namespace {
std::atomic<int64_t> gFaultAfter{-1};
std::atomic<unsigned> gTempCounter{0};

bool Fail(const std::string& path, const std::string& reason) {
  Print("Cant save " + path + ": " + reason);
  return false;
}

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

// Runs the writer and checks what reached the OS; the stream is closed afterwards.
int WriteAll(FileStream& stream, const std::function<void(Stream&)>& write, bool sync) {
  int64_t fault = gFaultAfter.load();
  if (fault >= 0) stream.FailWritesAfter(fault);
  try {
    write(stream);
  } catch (const std::exception&) {
    stream.CloseChecked();
    return ENOMEM;
  }
  if (!stream.Flush()) {
    int error = stream.WriteError();
    stream.CloseChecked();
    return error;
  }
  if (sync && stream.IsOpen() && ::fsync(::fileno(stream.File())) != 0 && errno != EINVAL) {
    int error = errno;
    stream.CloseChecked();
    return error;
  }
  if (!stream.CloseChecked()) return stream.WriteError();
  return 0;
}
}  // namespace

void SetSaveFaultAfter(int64_t bytes) { gFaultAfter.store(bytes < 0 ? -1 : bytes); }

bool SaveFile(const std::string& path, const std::function<void(Stream&)>& write) {
  const std::string target = ResolvePath(path);
  if (target.empty()) return Fail(path, "no file name");
  std::string os = OsPath(target);

  struct stat st;
  bool exists = ::lstat(os.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    // Replace the file the link names, not the link.
    char* real = ::realpath(os.c_str(), nullptr);
    if (!real) return Fail(path, Reason(errno));
    os = real;
    std::free(real);
    exists = ::stat(os.c_str(), &st) == 0;
  }
  if (exists && S_ISDIR(st.st_mode)) return Fail(path, "is a folder");

  if (exists && !S_ISREG(st.st_mode)) {
    // A device or pipe cannot be renamed over; write it in place.
    std::FILE* f = std::fopen(os.c_str(), "wb");
    if (!f) return Fail(path, Reason(errno));
    FileStream stream(f, target);
    int error = WriteAll(stream, write, false);
    return error == 0 ? true : Fail(path, Reason(error));
  }

  size_t slash = os.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : os.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? os : os.substr(slash + 1);
  if (base.empty()) return Fail(path, "no file name");
  // Leave room for the suffix within a name's length limit.
  if (base.size() > 200) base.resize(200);

  const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "." + base + ".save-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return Fail(path, Reason(errno));
  }
  if (fd < 0) return Fail(path, "no free temporary name");
  // The umask may have taken bits off an existing file's mode.
  if (exists) (void)::fchmod(fd, mode);

  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(path, Reason(error));
  }
  FileStream stream(f, FromOsPath(temp));
  int error = WriteAll(stream, write, true);
  if (error == 0 && ::rename(temp.c_str(), os.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return Fail(path, Reason(error));
  }
  return true;
}

bool SaveBytes(const std::string& bytes, const std::string& path) {
  return SaveFile(path, [&](Stream& s) { s.WriteBytes(bytes); });
}

}  // namespace mojo
