#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "support/other_user.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"

using namespace mojo;

using marrow_test::Printed;

TEST(SafeSave, WholeOrNothingUnderFaults) {
  std::string dir = marrow_test::SaveScratchDir("safesave-faults");
  const std::string text(10000, 'x');
  marrow_test::ExpectWholeOrNothing(dir, "text.bin",
                                    [&](const std::string& p) { return SaveString(text, p); });
}

TEST(SafeSave, FailureSaysWhichFileAndWhy) {
  std::string dir = marrow_test::SaveScratchDir("safesave-reasons");
  ASSERT_TRUE(SaveBytes("old", dir + "a.txt"));
  bool saved = true;
  std::string out = Printed([&] {
    ScopedSaveFault fault(1);
    saved = SaveBytes("new text", dir + "a.txt");
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(out, "Cant save " + dir + "a.txt: No space left on device\n");

  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir + "missing/b.txt", "No such file or directory"},
      {dir, "is a folder"},
      {dir.substr(0, dir.size() - 1), "is a folder"},
      {"", "no file name"},
  };
  for (const Case& c : cases) {
    bool answer = true;
    out = Printed([&] { answer = SaveBytes("x", c.path); });
    EXPECT_FALSE(answer) << c.path;
    EXPECT_EQ(out, "Cant save " + c.path + ": " + c.reason + "\n");
  }
}

// A target that is not a regular file is refused by its kind and left as it is; nothing
// waits on a pipe that no one reads.
TEST(SafeSave, TargetsThatAreNotFilesAreRefused) {
  // Short whatever the checkout's depth: the socket's path has to fit its address.
  const marrow_test::ShortScratchDir scratch;
  const std::string dir = scratch.Path();
  ASSERT_FALSE(dir.empty()) << "no folder under /tmp";
  ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0644), 0);
  // Held open for reading, so that a save that opened the pipe would write rather than hang.
  const int reader = ::open((dir + "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::filesystem::create_directory(dir + "folder");
  std::filesystem::create_symlink("pipe", dir + "to-pipe");
  const std::string socketPath = dir + "socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path) << "scratch folder too deep for a socket";
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  struct Case {
    std::string path;
    const char* reason;
    mode_t type;  // what stays there
  } cases[] = {
      {dir + "pipe", "is a named pipe, not a file", S_IFIFO},
      {dir + "to-pipe", "is a named pipe, not a file", S_IFIFO},
      {dir + "folder", "is a folder", S_IFDIR},
      {"/dev/null", "is a device, not a file", S_IFCHR},
      {socketPath, "is a socket, not a file", S_IFSOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool answer = true;
    const std::string out = Printed([&] { answer = SaveBytes("settings", c.path); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(out, "Cant save " + c.path + ": " + c.reason + "\n");
    struct stat st;
    ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
  }
  char byte;
  EXPECT_LT(::read(reader, &byte, 1), 1) << "the pipe was written";
  ::close(reader);
  ::close(sock);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "pipe", "socket", "to-pipe"}));
}

// A plain stream on a device that refuses every byte reports it at the flush or the close.
TEST(SafeSave, PlainStreamOnAFullDeviceReportsTheRefusedBytes) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto s = FileStream::Open("/dev/full", "w");
  ASSERT_TRUE(s);
  s->WriteInt(7);
  EXPECT_FALSE(s->WriteFailed());  // still in the C buffer
  EXPECT_FALSE(s->Flush());
  EXPECT_TRUE(s->WriteFailed());
  EXPECT_FALSE(s->CloseChecked());
}

TEST(SafeSave, ShortStreamWritesAreReported) {
  std::string dir = marrow_test::SaveScratchDir("safesave-short");
  auto s = FileStream::Open(dir + "s.bin", "w");
  ASSERT_TRUE(s);
  s->FailWritesAfter(6);
  s->WriteInt(1);
  EXPECT_FALSE(s->WriteFailed());
  EXPECT_EQ(s->Write("abcd", 4), 2);
  EXPECT_TRUE(s->WriteFailed());
  EXPECT_EQ(s->WriteError(), ENOSPC);
  s->Close();
  EXPECT_EQ(GetFileSize(dir + "s.bin"), 6);
}

TEST(SafeSave, KeepsLinksAndPermissions) {
  std::string dir = marrow_test::SaveScratchDir("safesave-links");
  ASSERT_TRUE(SaveBytes("one", dir + "real.txt"));
  ASSERT_EQ(::chmod((dir + "real.txt").c_str(), 0640), 0);
  std::filesystem::create_symlink("real.txt", dir + "link.txt");
  ASSERT_TRUE(SaveBytes("two", dir + "link.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.txt"));
  EXPECT_EQ(LoadString(dir + "real.txt"), "two");
  struct stat st;
  ASSERT_EQ(::stat((dir + "real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A chain of links, one of them absolute and one into another folder, reaches the file;
  // a link to nothing is refused.
  std::filesystem::create_directory(dir + "sub");
  std::filesystem::create_symlink(dir + "link.txt", dir + "sub/abs.txt");
  std::filesystem::create_symlink("sub/abs.txt", dir + "chain.txt");
  ASSERT_TRUE(SaveBytes("three", dir + "chain.txt"));
  EXPECT_EQ(LoadString(dir + "real.txt"), "three");
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "chain.txt"));
  std::filesystem::create_symlink("nothing.txt", dir + "dangling.txt");
  bool saved = true;
  const std::string out = Printed([&] { saved = SaveBytes("x", dir + "dangling.txt"); });
  EXPECT_FALSE(saved);
  EXPECT_EQ(out, "Cant save " + dir + "dangling.txt: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "nothing.txt"));
}

namespace {
// The regular files in a folder, by name.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

constexpr unsigned NOBODY = 65534;
}  // namespace

// A file its user may not write is refused and kept, although the folder is writable;
// root, who may write it, replaces it and the file keeps its mode, owner and group.
TEST(SafeSave, ReadOnlyFilesAndOtherUsersFiles) {
  const std::string dir = marrow_test::SaveScratchDir("safesave-readonly");
  const std::string file = dir + "locked.txt";
  ASSERT_TRUE(SaveBytes("old", file));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  auto refused = [&]() -> std::string {
    bool saved = true;
    const std::string out = Printed([&] { saved = SaveBytes("new", file); });
    if (saved) return "the save answered true";
    if (out != "Cant save " + file + ": Permission denied\n") return "said: " + out;
    if (LoadString(file) != "old") return "the file changed";
    if (FilesIn(dir) != std::vector<std::string>{"locked.txt"}) return "a temporary file was left";
    return {};
  };
  if (!marrow_test::RunningAsRoot()) {
    EXPECT_EQ(refused(), "");
    return;
  }
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  ASSERT_EQ(::chown(file.c_str(), NOBODY, NOBODY), 0);
  EXPECT_EQ(marrow_test::AsUser(NOBODY, refused), "");

  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(SaveBytes("root's", file));
  EXPECT_EQ(LoadString(file), "root's");
  const struct stat st = StatOf(file);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, NOBODY);
  EXPECT_EQ(st.st_gid, NOBODY);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  ASSERT_TRUE(SaveBytes("again", file));
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u);
}

// Whatever a writer throws, the save says what it was, keeps the old file and leaves no
// temporary file.
TEST(SafeSave, WriterThatThrows) {
  const std::string dir = marrow_test::SaveScratchDir("safesave-throws");
  const std::string file = dir + "a.txt";
  ASSERT_TRUE(SaveBytes("old", file));
  struct Case {
    std::function<void()> raise;
    const char* reason;
  } cases[] = {
      {[] { throw std::runtime_error("disk on fire"); }, "disk on fire"},
      {[] { throw std::bad_alloc(); }, "Cannot allocate memory"},
      {[] { throw 7; }, "the writer threw int"},
  };
  for (const Case& c : cases) {
    bool saved = true;
    const std::string out = Printed([&] {
      saved = SaveFile(file, [&](Stream& s) {
        s.WriteBytes("half of it");
        c.raise();
      });
    });
    EXPECT_FALSE(saved) << c.reason;
    EXPECT_EQ(out, "Cant save " + file + ": " + c.reason + "\n");
    EXPECT_EQ(LoadString(file), "old");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"a.txt"});
  }
}

// A save killed mid-write leaves its temporary file; the next save of that file removes
// it once its process is gone, and touches no other file's and no live process's.
TEST(SafeSave, TemporaryFilesOfDeadSavesAreRemoved) {
  const std::string dir = marrow_test::SaveScratchDir("safesave-stale");
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string gone = std::to_string(dead);
  const std::vector<std::string> kept = {
      ".a.txt.save-1-0",                                   // a live process's
      ".a.txt.save-" + std::to_string(::getpid()) + "-9",  // ours, perhaps another thread's
      ".b.txt.save-" + gone + "-0",                        // another file's
      ".a.txt.save-" + gone + "-x",                        // not a name a save gives
      ".a.txt.save-0-0",
  };
  for (const std::string& name : kept) ASSERT_TRUE(SaveBytes("left", dir + name));
  ASSERT_TRUE(SaveBytes("left", dir + ".a.txt.save-" + gone + "-3"));
  ASSERT_TRUE(SaveBytes("new", dir + "a.txt"));
  std::vector<std::string> expected = kept;
  expected.push_back("a.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(dir), expected);
}

// A path of the longest length the OS opens saves, new and over the old file.
TEST(SafeSave, PathsAtTheLengthLimitSave) {
  std::string dir = marrow_test::SaveScratchDir("safesave-long");
  const std::string name = "f.txt";
  const size_t limit = PATH_MAX - 1;
  while (limit - dir.size() - name.size() > 201) dir += std::string(200, 'd') + "/";
  dir += std::string(limit - dir.size() - name.size() - 1, 'e') + "/";
  const std::string file = dir + name;
  ASSERT_EQ(file.size(), limit);
  std::filesystem::create_directories(dir);
  for (const char* text : {"first", "second"}) {
    ASSERT_TRUE(SaveBytes(text, file)) << text;
    EXPECT_EQ(LoadString(file), text);
  }
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{name});

  // A name of the longest length a folder holds: the temporary name beside it is cut to fit.
  const std::string folder = marrow_test::SaveScratchDir("safesave-longname");
  const std::string longest(NAME_MAX, 'n');
  for (const char* text : {"first", "second"}) {
    ASSERT_TRUE(SaveBytes(text, folder + longest)) << text;
    EXPECT_EQ(LoadString(folder + longest), text);
  }
  bool saved = true;
  Printed([&] {
    ScopedSaveFault fault(2);
    saved = SaveBytes("third", folder + longest);
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(LoadString(folder + longest), "second");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{longest});
}

namespace {
// Makes the save's own sync call twice: first with the descriptor standing for /dev/null,
// which no sync takes (EINVAL), so only a call that reaches the kernel on that descriptor
// fails there; then on the save's own file, whose answer the save gets.
int SyncSeenByTheKernel(int fd, const std::function<int()>& sync, bool& seen) {
  const int kept = ::dup(fd);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  seen = false;
  if (kept >= 0 && null >= 0 && ::dup2(null, fd) == fd) {
    errno = 0;
    const int probe = sync();
    seen = probe == -1 && errno == EINVAL;
    ::dup2(kept, fd);
  }
  if (null >= 0) ::close(null);
  if (kept >= 0) ::close(kept);
  return sync();
}
}  // namespace

// The new file's data is synced before the rename, and the folder after it: the sync is
// handed the temporary file while the target still holds the old bytes, then the target's
// folder while the new file is already in place there. Each is the save's own call reaching
// the kernel on that descriptor, so a save without either sync, or whose sync does not
// reach the disk, fails here. When the folder cannot be synced, the save says so.
TEST(SafeSave, FolderIsSyncedAfterTheRename) {
  const std::string dir = marrow_test::SaveScratchDir("safesave-sync");
  ASSERT_TRUE(SaveBytes("old", dir + "a.txt"));
  struct stat folder;
  ASSERT_EQ(::stat(dir.c_str(), &folder), 0);
  int syncs = 0;
  int fileSyncs = 0;
  bool thatFolder = false;
  bool newBytesBeforeRename = false;
  bool fileSyncReal = false, folderSyncReal = false;
  std::string inPlace;
  {
    ScopedSaveSync hook([&](int fd, SyncOf what, const std::function<int()>& sync) {
      struct stat st;
      const bool statted = ::fstat(fd, &st) == 0;
      if (what == SyncOf::File) {
        ++fileSyncs;
        // The temporary file is open for writing only: read it again through its name.
        std::error_code ec;
        const auto temp = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        newBytesBeforeRename = statted && S_ISREG(st.st_mode) && !ec && LoadString(temp.string()) == "new" &&
                               LoadString(dir + "a.txt") == "old";
      } else {
        ++syncs;
        thatFolder =
            statted && S_ISDIR(st.st_mode) && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
        inPlace = LoadString(dir + "a.txt");
      }
      return SyncSeenByTheKernel(fd, sync, what == SyncOf::File ? fileSyncReal : folderSyncReal);
    });
    EXPECT_TRUE(SaveBytes("new", dir + "a.txt"));
  }
  EXPECT_EQ(syncs, 1);
  EXPECT_TRUE(thatFolder);
  EXPECT_EQ(inPlace, "new");
  EXPECT_EQ(fileSyncs, 1);
  EXPECT_TRUE(newBytesBeforeRename);
  EXPECT_TRUE(fileSyncReal);
  EXPECT_TRUE(folderSyncReal);

  bool saved = true;
  const std::string out = Printed([&] {
    ScopedFolderSyncFault fault(EIO);
    saved = SaveBytes("newer", dir + "a.txt");
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(out, "Cant save " + dir + "a.txt: Input/output error\n");
  EXPECT_EQ(LoadString(dir + "a.txt"), "newer");  // renamed, but perhaps not on the disk
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"a.txt"});
}

// A long name is cut for its temporary file before a UTF-8 character, not inside one.
TEST(SafeSave, TemporaryNameOfALongNonAsciiNameKeepsWholeCharacters) {
  const std::string dir = marrow_test::SaveScratchDir("safesave-utf8");
  // Each e-acute is two bytes, so byte 200 of the name is the second half of one.
  std::string utf8 = "a";
  for (int i = 0; i < 110; ++i) utf8 += "\xC3\xA9";
  const std::string name = utf8 + ".ini";
  std::vector<std::string> during;
  ASSERT_TRUE(SaveFile(dir + name, [&](Stream& s) {
    s.WriteBytes("x");
    during = FilesIn(dir);
  }));
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].rfind("." + utf8.substr(0, 199) + ".save-", 0), 0u) << during[0];
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{utf8 + ".ini"});
}
