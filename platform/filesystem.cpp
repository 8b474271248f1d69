/*
 * Path splitting, file queries, whole-file loading, folder work and the user's standard folders,
 * on POSIX calls. Paths beginning with "asset::" are turned into real ones by ResolvePath just
 * before the system is asked, while OpenCFile takes its path as given, so its callers resolve
 * first. Both loaders share LoadWhole, which enforces the size limit. Failures come back as false,
 * 0, nullptr or an empty result, not as exceptions of this code's own. The executable's folder is
 * found once and kept; the home is looked up on each call.
 */
#include "platform/filesystem.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/safesave.h"
#include "platform/strings.h"

namespace mojo {

std::string AppDir() {
  static const std::string dir = [] {
    std::string exe;
    char buf[4096];
    // readlink adds no ending zero, so the text is built from the returned length. On failure exe
    // stays empty and the folder becomes "./".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) exe.assign(buf, static_cast<size_t>(n));
    std::string d = ExtractDir(exe);
    return d.empty() ? std::string("./") : d;
  }();
  return dir;
}

std::string AssetsDir() { return AppDir() + "assets/"; }

std::string ResolvePath(const std::string& path) {
  // 7 is the length of "asset::", so "asset::fonts/a.ttf" becomes AssetsDir() + "fonts/a.ttf".
  if (path.starts_with("asset::")) return AssetsDir() + path.substr(7);
  return path;
}

std::string ExtractExt(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.d/readme" has its dot at 1 and slash at 3,
  // so no extension. "x.tar.gz" gives ".gz", and ".profile" counts as all extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string StripExt(const std::string& path) {
  std::string ext = ExtractExt(path);
  return path.substr(0, path.size() - ext.size());
}

std::string ExtractDir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string StripDir(const std::string& path) {
  // The counterpart of ExtractDir: the two results joined give the path back, with or without a
  // slash.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {
bool StatPath(const std::string& path, struct stat& st) {
  if (path.empty()) return false;
  return ::stat(ResolvePath(path).c_str(), &st) == 0;
}
}  // namespace

int64_t GetFileTime(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st)) return 0;
  return static_cast<int64_t>(st.st_mtime);
}

int64_t GetFileSize(const std::string& path) {
  struct stat st;
  // A folder gives 0 here, as do a missing and an empty file, so 0 alone does not tell them apart;
  // GetFileTime does accept folders.
  if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool IsFile(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool IsDir(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

std::FILE* OpenCFile(const std::string& path, const std::string& cmode) {
  if (path.empty()) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), cmode.c_str());
  if (!f) return nullptr;
  // fopen happily opens a folder for reading; a stream on it would only fail later.
  struct stat st;
  // Asks about the open stream, not the path, so the answer is for the very file that was opened.
  if (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

namespace {

// A whole file into `out` (a byte vector or a string), read once, with no copy after.
template <class Bytes>
bool LoadWhole(const std::string& path, Bytes& out, int64_t maxBytes) {
  std::FILE* f = OpenCFile(ResolvePath(path), "rb");
  if (!f) return false;
  // Ask the size first: a file too large is refused without reading a byte of it.
  struct stat st;
  const bool regular = ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (regular && st.st_size > maxBytes) {
    std::fclose(f);
    Print("Cant load " + path + ": too large (" + std::to_string(int64_t(st.st_size)) + " bytes, at most " +
          std::to_string(maxBytes) + ")");
    return false;
  }
  // Filled apart from `out`, which therefore keeps its old content on every failure.
  Bytes bytes;
  if (regular) bytes.reserve(size_t(st.st_size));
  // A pipe or device has no size to ask: read on until the limit.
  char buf[65536];
  size_t n;
  bool tooBig = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Checked for regular files too, since one can grow after its size was asked. The block is
    // tested before it is added, so `bytes` stays within the limit.
    if (int64_t(bytes.size() + n) > maxBytes) {
      tooBig = true;
      break;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  // fread returns 0 both at the end and on an error; ferror tells which, and must be asked before
  // the stream is closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (tooBig) {
    Print("Cant load " + path + ": too large (more than " + std::to_string(maxBytes) + " bytes)");
    return false;
  }
  if (failed) return false;
  out = std::move(bytes);
  return true;
}

}  // namespace

bool LoadBytes(const std::string& path, std::vector<uint8_t>& out, int64_t maxBytes) {
  return LoadWhole(path, out, maxBytes);
}

std::string LoadString(const std::string& path) { return LoadString(path, LOAD_MAX_BYTES); }

std::string LoadString(const std::string& path, int64_t maxBytes) {
  std::string text;
  // A failed load and an empty file both give ""; callers that must tell them apart need
  // LoadBytes.
  return LoadWhole(path, text, maxBytes) ? text : std::string();
}

bool SaveString(const std::string& text, const std::string& path) { return SaveBytes(text, path); }

bool CreateDir(const std::string& path) {
  const std::string os = ResolvePath(path);
  if (os.empty()) return false;
  // Makes each parent in turn: "/a/b" tries "/a" at i = 2 and "/a/b" at i = 4. Starting at 1
  // avoids an empty first part for the leading slash.
  for (size_t i = 1; i <= os.size(); ++i) {
    if (i == os.size() || os[i] == '/') {
      std::string part = os.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  // EEXIST is also reported when a plain file has the name, so the last word is whether a folder
  // is there now.
  return ::stat(os.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  // IsDir follows links, so a link to a folder is refused too.
  if (path.empty() || IsDir(path)) return false;
  return ::unlink(ResolvePath(path).c_str()) == 0;
}

std::vector<std::string> LoadDir(const std::string& path) {
  std::vector<std::string> names;
  DIR* d = ::opendir(ResolvePath(path).c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  // readdir promises no order. Sorting is by byte, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// A home is an existing absolute folder: a relative HOME would follow the current folder,
// and a missing one would be made, with every folder on the way, by the first save.
bool UsableHome(const char* home) {
  struct stat st;
  return home && home[0] == '/' && ::stat(home, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Home() {
  const char* home = std::getenv("HOME");
  if (UsableHome(home)) return home;
  passwd entry;
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  // No matching user is a return of 0 with `found` null, so both are tested. pw_dir points into
  // `buf`, and returning a std::string copies it before `buf` goes.
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
      UsableHome(found->pw_dir))
    return found->pw_dir;
  return {};
}

// A folder under the home, or "" when there is none.
std::string InHome(const std::string& folder) {
  const std::string home = Home();
  return home.empty() ? home : home + folder;
}
}  // namespace

std::string UserDir() { return InHome("/"); }
std::string DataDir() { return InHome("/Library/Preferences/"); }
std::string PicturesDir() { return InHome("/Pictures/"); }
std::string MoviesDir() { return InHome("/Movies/"); }
std::string DownloadsDir() { return InHome("/Downloads/"); }
std::string DocumentsDir() { return InHome("/Documents/"); }
std::string ApplicationsDir() { return InHome("/Applications/"); }

// Set during static initialisation, so another source file's static initialisers may run before it
// and read false. The word counts anywhere in the folder's path: "/home/me/debugger/" makes it
// true.
const bool DEBUG = AppDir().find("debug") != std::string::npos;
// Must stay below DEBUG, as constants in one file are initialised in order.
const bool RELEASE = !DEBUG;

}  // namespace mojo
