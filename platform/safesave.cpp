#include "platform/safesave.h"

#include <cxxabi.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "platform/filesystem.h"
#include "platform/strings.h"

namespace mojo {

namespace {
std::atomic<int64_t> gFaultAfter{-1};
std::atomic<int64_t> gFaultAtWrite{-1};
std::atomic<int64_t> gFaultsMet{0};
std::mutex gSyncLock;
SaveSyncHook gSync;  // null: the sync alone
std::atomic<unsigned> gTempCounter{0};

constexpr int MAX_LINKS = 40;          // as the kernel follows
constexpr size_t MAX_TEMP_BASE = 200;  // of a name's 255 bytes, leaving room for the suffix

bool Fail(const std::string& path, const std::string& reason) {
  Print("Cant save " + path + ": " + reason);
  return false;
}

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

// A file descriptor of our own, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int Get() const { return fd_; }
  bool Ok() const { return fd_ >= 0; }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// The temporary file beside the target: removed on every way out unless it was renamed.
class TempFile {
 public:
  TempFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~TempFile() {
    if (!renamed_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  void Renamed() { renamed_ = true; }

 private:
  int folder_;
  std::string name_;
  bool renamed_ = false;
};

// What the writer threw, said as a reason. Called inside a catch block.
std::string Thrown() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return Reason(ENOMEM);
  } catch (const std::exception& e) {
    return *e.what() ? std::string(e.what()) : std::string("the writer failed");
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "the writer threw an unknown exception";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return "the writer threw " + std::string(status == 0 && name ? name.get() : type->name());
  }
}

// ::fsync, made by the test's call around it when one is set (SetSaveSync).
int Sync(int fd, SyncOf what) {
  SaveSyncHook hook;
  {
    std::lock_guard<std::mutex> hold(gSyncLock);
    hook = gSync;
  }
  const std::function<int()> sync = [fd] { return ::fsync(fd); };
  return hook ? hook(fd, what, sync) : sync();
}

// A test's write-call fault (SetSaveFaultAtWrite): the writer's stream, over the file, which
// at write call `cut` arms the file stream's own fault, so that this call puts half its bytes
// and every later one none, as a disk filling up during it would. The failure is the file
// stream's: the save finds it with the checks it makes of every stream.
class CutStream : public Stream {
 public:
  CutStream(FileStream& file, int64_t cut) : file_(file), cut_(cut) {}
  ~CutStream() override {
    if (met_) ++gFaultsMet;
  }
  bool IsOpen() const override { return file_.IsOpen(); }
  int64_t Position() const override { return file_.Position(); }
  int64_t Length() const override { return file_.Length(); }
  int64_t Seek(int64_t position) override { return file_.Seek(position); }
  void Close() override { file_.Close(); }
  int64_t Read(void* buffer, int64_t count) override { return file_.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override {
    if (count > 0 && calls_++ == cut_) {
      met_ = true;
      file_.FailWritesAfter(put_ + count / 2);
    }
    const int64_t put = file_.Write(buffer, count);
    put_ += put;
    if (count > 0 && put < count) NoteWriteFailure(file_.WriteError());
    return put;
  }

 private:
  FileStream& file_;
  int64_t cut_;
  int64_t calls_ = 0;
  int64_t put_ = 0;  // bytes the file took, all calls
  bool met_ = false;
};

// Runs the writer and checks what reached the OS; the stream is closed afterwards.
// Answers "" or the reason of the failure.
std::string WriteAll(FileStream& stream, const std::function<void(Stream&)>& write) {
  int64_t fault = gFaultAfter.load();
  if (fault >= 0) stream.FailWritesAfter(fault);
  std::optional<CutStream> cut;
  if (int64_t call = gFaultAtWrite.load(); call >= 0) cut.emplace(stream, call);
  try {
    if (cut) write(*cut);
    else write(stream);
  } catch (abi::__forced_unwind&) {
    throw;  // a cancelled thread must go on unwinding; the callers' guards clean up
  } catch (...) {
    std::string reason = Thrown();
    stream.CloseChecked();
    return reason;
  }
  if (!stream.Flush()) {
    int error = stream.WriteError();
    stream.CloseChecked();
    return Reason(error);
  }
  if (stream.IsOpen() && Sync(::fileno(stream.File()), SyncOf::File) != 0 && errno != EINVAL) {
    int error = errno;
    stream.CloseChecked();
    return Reason(error);
  }
  if (!stream.CloseChecked()) return Reason(stream.WriteError());
  return {};
}

// The folder holding a path's file, open, and the file's name in it; `st` is the file's,
// when it exists.
struct Place {
  Fd folder;
  std::string name;
  bool exists = false;
  struct stat st {};
};

void Split(const std::string& path, std::string& dir, std::string& name) {
  dir = ExtractDir(path);
  if (dir.empty()) dir = ".";
  name = StripDir(path);
}

// Symbolic links are followed one step at a time: a path the OS opens is saved, however
// long the path of the file it reaches. Answers "" or the reason.
std::string Locate(const std::string& path, Place& place) {
  std::string dir;
  Split(path, dir, place.name);
  place.folder = Fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!place.folder.Ok()) return Reason(errno);
  for (int links = 0;; ++links) {
    if (::fstatat(place.folder.Get(), place.name.c_str(), &place.st, AT_SYMLINK_NOFOLLOW) != 0) {
      // A link to nothing is refused rather than made into a file.
      if (errno != ENOENT || links > 0) return Reason(errno);
      place.exists = false;
      return {};
    }
    if (!S_ISLNK(place.st.st_mode)) {
      place.exists = true;
      return {};
    }
    if (links == MAX_LINKS) return Reason(ELOOP);
    std::string target(PATH_MAX + 1, '\0');
    ssize_t n = ::readlinkat(place.folder.Get(), place.name.c_str(), target.data(), target.size());
    if (n < 0) return Reason(errno);
    if (size_t(n) > PATH_MAX) return Reason(ENAMETOOLONG);
    target.resize(size_t(n));
    Split(target, dir, place.name);
    if (place.name.empty()) place.name = ".";  // a link to "folder/" names a folder
    // An absolute folder ignores the descriptor it is opened at.
    Fd next(::openat(place.folder.Get(), dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!next.Ok()) return Reason(errno);
    place.folder = std::move(next);
  }
}

// A temporary name of the file `base`: ".<base>.save-<pid>-<n>". A long name is cut before
// a UTF-8 character, never inside one, so the temporary name is valid text too.
std::string TempPrefix(const std::string& base) {
  size_t cut = std::min(base.size(), MAX_TEMP_BASE);
  while (cut > 0 && cut < base.size() && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
  return "." + base.substr(0, cut) + ".save-";
}

// What a target that is not a regular file is. A pipe would block the save until something
// reads it, and a device or socket is no place for a file: all are refused.
struct NotAFile {
  mode_t type;
  const char* reason;
};
constexpr NotAFile NOT_FILES[] = {
    {S_IFDIR, "is a folder"},
    {S_IFIFO, "is a named pipe, not a file"},
    {S_IFCHR, "is a device, not a file"},
    {S_IFBLK, "is a device, not a file"},
    {S_IFSOCK, "is a socket, not a file"},
};

const char* NotAFileReason(mode_t mode) {
  for (const NotAFile& n : NOT_FILES)
    if ((mode & S_IFMT) == n.type) return n.reason;
  return "is not a regular file";
}

// Removes the temporary files of earlier saves of this file whose process is gone (killed
// mid-write); a live process's, ours among them, stay.
void RemoveStaleTemps(int folder, const std::string& base) {
  const std::string prefix = TempPrefix(base);
  int copy = ::dup(folder);
  if (copy < 0) return;
  DIR* d = ::fdopendir(copy);
  if (!d) {
    ::close(copy);
    return;
  }
  ::rewinddir(d);
  const pid_t self = ::getpid();
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-') continue;
    const std::string_view count = rest.substr(size_t(end - rest.data()) + 1);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos) continue;
    if (pid == self || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(folder, std::string(name).c_str(), 0);
  }
  ::closedir(d);
}

// After the rename, so that the new name is on the disk too. Answers 0 or the errno.
int SyncFolder(int folder) {
  if (Sync(folder, SyncOf::Folder) != 0 && errno != EINVAL) return errno;
  return 0;
}

// The temporary file takes the old file's owner and group where this process may give
// them (root; a group the user is in), and its permission bits, which the umask and the
// change of owner may have cut.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now;
  if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
  }
  (void)::fchmod(fd, old.st_mode & 07777);
}
}  // namespace

void SetSaveFaultAfter(int64_t bytes) { gFaultAfter.store(bytes < 0 ? -1 : bytes); }
void SetSaveFaultAtWrite(int64_t call) { gFaultAtWrite.store(call < 0 ? -1 : call); }
int64_t SaveFaultsMet() { return gFaultsMet.load(); }

void SetSaveSync(SaveSyncHook hook) {
  std::lock_guard<std::mutex> hold(gSyncLock);
  gSync = std::move(hook);
}

void SetSaveFolderSyncError(int error) {
  if (error <= 0) return SetSaveSync(nullptr);
  SetSaveSync([error](int, SyncOf what, const std::function<int()>& sync) {
    const int synced = sync();
    if (what != SyncOf::Folder) return synced;
    errno = error;
    return -1;
  });
}

bool SaveFile(const std::string& path, const std::function<void(Stream&)>& write) {
  const std::string target = ResolvePath(path);
  if (target.empty()) return Fail(path, "no file name");
  if (target.back() == '/') {
    struct stat st;
    return Fail(path,
                ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? "is a folder" : "no file name");
  }

  Place place;
  if (std::string reason = Locate(target, place); !reason.empty()) return Fail(path, reason);
  const int folder = place.folder.Get();
  if (place.exists && !S_ISREG(place.st.st_mode)) return Fail(path, NotAFileReason(place.st.st_mode));

  if (place.exists) {
    // A file this process may not write is not replaced behind its back. Not blocking: a
    // pipe put in the file's place since it was looked at answers at once.
    Fd probe(::openat(folder, place.name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!probe.Ok()) return Fail(path, Reason(errno));
  }
  RemoveStaleTemps(folder, place.name);

  const mode_t mode = place.exists ? (place.st.st_mode & 07777) : 0666;
  const std::string prefix = TempPrefix(place.name) + std::to_string(::getpid()) + "-";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = prefix + std::to_string(gTempCounter++);
    fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return Fail(path, Reason(errno));
  }
  if (fd < 0) return Fail(path, "no free temporary name");
  TempFile guard(folder, temp);
  if (place.exists) KeepOwnerAndMode(fd, place.st);

  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    int error = errno;
    ::close(fd);
    return Fail(path, Reason(error));
  }
  FileStream stream(f, ExtractDir(target) + temp);
  std::string reason = WriteAll(stream, write);
  if (!reason.empty()) return Fail(path, reason);
  if (::renameat(folder, temp.c_str(), folder, place.name.c_str()) != 0) return Fail(path, Reason(errno));
  guard.Renamed();
  // The new file is in place; a folder that cannot be synced may lose it at a power cut.
  if (int error = SyncFolder(folder)) return Fail(path, Reason(error));
  return true;
}

bool SaveBytes(const std::string& bytes, const std::string& path) {
  return SaveFile(path, [&](Stream& s) { s.WriteBytes(bytes); });
}

}  // namespace mojo
