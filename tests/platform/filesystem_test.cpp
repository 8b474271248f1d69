#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/filesystem.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "support/other_user.h"
#include "support/printed.h"
#include "support/scratch.h"

using namespace mojo;

namespace {
std::string ScratchDir() { return marrow_test::ScratchDir("filesystem") + "/"; }

// Sets HOME for one test and puts the old value back.
class ScopedHome {
 public:
  explicit ScopedHome(const char* value) {
    if (const char* old = std::getenv("HOME")) old_ = old, had_ = true;
    if (value) setenv("HOME", value, 1);
    else unsetenv("HOME");
  }
  ~ScopedHome() {
    if (had_) setenv("HOME", old_.c_str(), 1);
    else unsetenv("HOME");
  }

 private:
  std::string old_;
  bool had_ = false;
};
}  // namespace

TEST(FileSystem, PathParts) {
  struct Case {
    const char* path;
    const char* ext;
    const char* noExt;
    const char* dir;
    const char* name;
  } cases[] = {
      {"/a/b/song.rs", ".rs", "/a/b/song", "/a/b/", "song.rs"},
      {"Sample.WAV", ".WAV", "Sample", "", "Sample.WAV"},
      {"/a.b/file", "", "/a.b/file", "/a.b/", "file"},
      {"dir/", "", "dir/", "dir/", ""},
      {"x.tar.gz", ".gz", "x.tar", "", "x.tar.gz"},
      {"", "", "", "", ""},
      {"asset::font.png", ".png", "asset::font", "", "asset::font.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractExt(c.path), c.ext) << c.path;
    EXPECT_EQ(StripExt(c.path), c.noExt) << c.path;
    EXPECT_EQ(ExtractDir(c.path), c.dir) << c.path;
    EXPECT_EQ(StripDir(c.path), c.name) << c.path;
  }
}

// The account's home from the password database when it is an existing folder, else "".
std::string AccountHome() {
  const passwd* pw = getpwuid(getuid());
  if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/' || !std::filesystem::is_directory(pw->pw_dir)) return {};
  return std::string(pw->pw_dir) + "/";
}

TEST(FileSystem, UserFoldersFollowHome) {
  const std::string base = ScratchDir() + "homes/";
  std::filesystem::remove_all(base);
  const std::string a = base + "a";
  const std::string cafe = base + "caf\xC3\xA9";  // in UTF-8, as the OS gives it
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(cafe);
  {
    ScopedHome home(a.c_str());
    EXPECT_EQ(UserDir(), a + "/");
    EXPECT_EQ(DataDir(), a + "/Library/Preferences/");
    EXPECT_EQ(PicturesDir(), a + "/Pictures/");
    EXPECT_EQ(DocumentsDir(), a + "/Documents/");
  }
  {
    ScopedHome home(cafe.c_str());
    EXPECT_EQ(UserDir(), cafe + "/");  // byte for byte
  }
  // A HOME that is unset, relative, missing or no folder gives the account's home, and
  // a missing one is never made.
  const std::string file = base + "plain";
  ASSERT_TRUE(SaveString("x", file));
  const std::string missing = base + "missing/home";
  for (const char* value :
       {static_cast<const char*>(nullptr), "", "a", "homes/a", missing.c_str(), file.c_str()}) {
    SCOPED_TRACE(value ? value : "(unset)");
    ScopedHome home(value);
    EXPECT_EQ(UserDir(), AccountHome());
    EXPECT_EQ(DataDir(), AccountHome().empty() ? "" : AccountHome() + "Library/Preferences/");
  }
  EXPECT_FALSE(std::filesystem::exists(base + "missing"));
}

// An account whose password entry names no usable home, and no usable HOME: there is no
// settings folder at all, rather than one under the root or the current folder.
TEST(FileSystem, NoHomeGivesNoFolders) {
  if (!marrow_test::RunningAsRoot()) GTEST_SKIP() << "needs root to become an account without a home";
  std::string said = marrow_test::AsUser(54321, [&]() -> std::string {
    for (const char* value : {static_cast<const char*>(nullptr), "relative", "/no/such/home"}) {
      ScopedHome home(value);
      const std::string folders[] = {UserDir(),      DataDir(),      PicturesDir(),    MoviesDir(),
                                     DownloadsDir(), DocumentsDir(), ApplicationsDir()};
      for (const std::string& f : folders)
        if (!f.empty()) return std::string("HOME ") + (value ? value : "(unset)") + " gave " + f;
    }
    return {};
  });
  EXPECT_EQ(said, "");
  // An entry whose home does not exist (nobody's, as a rule) is no home either.
  const passwd* nobody = getpwuid(65534);
  if (nobody && nobody->pw_dir && !std::filesystem::exists(nobody->pw_dir)) {
    said = marrow_test::AsUser(65534, [] {
      ScopedHome home(nullptr);
      return DataDir();
    });
    EXPECT_EQ(said, "");
  }
}

TEST(FileSystem, FilesAndFolders) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "deep/er/text.txt";
  EXPECT_TRUE(CreateDir(dir + "deep/er"));
  EXPECT_TRUE(CreateDir(dir + "deep/er/"));  // already there
  ASSERT_TRUE(SaveString(std::string("a\0b\xFF", 4), file));
  EXPECT_EQ(LoadString(file), std::string("a\0b\xFF", 4));
  EXPECT_TRUE(IsFile(file));
  EXPECT_FALSE(IsDir(file));
  EXPECT_TRUE(IsDir(dir + "deep"));
  EXPECT_EQ(GetFileSize(file), 4);
  EXPECT_GT(GetFileTime(file), 1600000000);
  EXPECT_EQ(LoadDir(dir + "deep/er"), std::vector<std::string>{"text.txt"});
  EXPECT_FALSE(CreateDir(file));  // a file is in the way
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(IsFile(file));
  EXPECT_EQ(GetFileTime(file), 0);
  EXPECT_EQ(GetFileTime(""), 0);
  EXPECT_EQ(LoadString(file), "");
  EXPECT_EQ(LoadString(dir), "");  // a folder has no text
  EXPECT_FALSE(SaveString("x", dir + "missing/folder/f.txt"));
}

TEST(FileSystem, AppAndAssetFolders) {
  EXPECT_TRUE(AppDir().ends_with("/"));
  EXPECT_TRUE(IsDir(AppDir()));
  EXPECT_EQ(AssetsDir(), AppDir() + "assets/");
  EXPECT_EQ(ResolvePath("asset::a/b.png"), AppDir() + "assets/a/b.png");
  EXPECT_EQ(ResolvePath("/x/asset::y"), "/x/asset::y");
  EXPECT_EQ(DEBUG, AppDir().find("debug") != std::string::npos);
  EXPECT_NE(DEBUG, RELEASE);
}

// A path is bytes: names written by the OS's own calls under folders of any characters (in
// UTF-8, and bytes that are no UTF-8 at all) are found, read, listed, written and deleted
// through the platform by the bytes the OS gave, and what the platform makes the OS finds
// by the same bytes.
TEST(FileSystem, PathsAreTheBytesTheSystemGave) {
  const std::string root = ScratchDir() + "names/";
  std::filesystem::remove_all(root);
  // Téléchargements/Загрузки/Música, each as the OS holds it.
  const std::string dir = root +
                          "T\xC3\xA9l\xC3\xA9\x63hargements/\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83"
                          "\xD0\xB7\xD0\xBA\xD0\xB8/M\xC3\xBAsica/";
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  const std::string names[] = {
      "\xE9\x9F\xB3\xE6\xA5\xBD.rs",  // Japanese
      "caf\xC3\xA9.wav",              // a Latin-1 letter in UTF-8: two bytes, not one
      "raw\xFF\xFE.wav",              // no valid UTF-8 at all
      "del\x7Fu00E9.txt",             // DEL and what follows are bytes like any other
  };
  for (const std::string& name : names) {
    const std::string os = dir + name;
    const int fd = ::open(os.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::write(fd, name.data(), name.size()), ssize_t(name.size())) << name;
    ::close(fd);
  }
  std::vector<std::string> sorted(std::begin(names), std::end(names));
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(LoadDir(dir), sorted);
  EXPECT_TRUE(IsDir(dir));
  for (const std::string& name : LoadDir(dir)) {
    SCOPED_TRACE(name);
    const std::string path = dir + name;
    EXPECT_TRUE(IsFile(path));
    EXPECT_EQ(GetFileSize(path), int64_t(name.size()));
    EXPECT_GT(GetFileTime(path), 0);
    EXPECT_EQ(LoadString(path), name);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(LoadBytes(path, bytes, 1000));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), name);
    auto in = Stream::Open(path, "r");
    ASSERT_TRUE(in && in->IsOpen());
    EXPECT_EQ(in->ReadString(int(name.size())), name);
    // A file saved beside it, and a folder made there, are where the OS looks for them.
    const std::string copy = StripExt(path) + " copy" + ExtractExt(path);
    ASSERT_TRUE(SaveString("new", copy));
    struct stat st;
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 3);
    ASSERT_TRUE(CreateDir(path + ".d/inner"));
    EXPECT_EQ(::stat((path + ".d/inner").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(DeleteFile(copy));
    EXPECT_NE(::stat(copy.c_str(), &st), 0);
    std::filesystem::remove_all(path + ".d");
  }
  EXPECT_EQ(LoadDir(dir), sorted);
  // What a failure prints shows the path as the OS names it.
  EXPECT_EQ(marrow_test::Printed([&] { SaveString("x", dir + "no/such/caf\xC3\xA9"); }),
            "Cant save " + dir + "no/such/caf\xC3\xA9: No such file or directory\n");
}
