#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/filesystem.h"
#include "platform/strings.h"
#include "support/other_user.h"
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
  return FromOsPath(pw->pw_dir) + "/";
}

TEST(FileSystem, UserFoldersFollowHome) {
  const std::string base = ScratchDir() + "homes/";
  std::filesystem::remove_all(base);
  const std::string a = base + "a";
  const std::string cafe =
      base + "caf\xC3\xA9";  // the OS gives UTF-8; the program holds one byte a character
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
    EXPECT_EQ(UserDir(), FromOsPath(cafe) + "/");
    EXPECT_EQ(OsPath(UserDir()), cafe + "/");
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

// Names that one byte a character cannot hold: what a listing returns opens, is asked
// about, written and deleted by that name.
TEST(FileSystem, ListedNamesOpenAgainWhateverTheirBytes) {
  const std::string dir = ScratchDir() + "names/";
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(CreateDir(dir));
  const std::string japanese = "\xE9\x9F\xB3\xE6\xA5\xBD.rs";  // made by the OS, in UTF-8
  const std::string raw = "raw\xFF\xFE.wav";                   // no valid UTF-8 at all
  for (const std::string& os : {japanese, raw}) std::ofstream(dir + os, std::ios::binary) << os;

  const std::vector<std::string> listed = LoadDir(dir);
  ASSERT_EQ(listed.size(), 2u);
  for (const std::string& name : listed) {
    const std::string path = dir + name;
    const std::string os = ToOsText(name);
    EXPECT_TRUE(os == japanese || os == raw) << name;
    EXPECT_TRUE(IsFile(path)) << name;
    EXPECT_EQ(GetFileSize(path), int64_t(os.size())) << name;
    EXPECT_EQ(LoadString(path), os) << name;
    const std::string copy = StripExt(path) + " copy" + ExtractExt(path);
    ASSERT_TRUE(SaveString("new", copy)) << name;
    EXPECT_TRUE(std::filesystem::exists(dir + ToOsText(StripExt(name) + " copy" + ExtractExt(name)))) << name;
    EXPECT_TRUE(DeleteFile(copy)) << name;
  }
  EXPECT_EQ(LoadDir(dir), listed);
  // The Japanese name reads in the program as escapes of its two characters.
  EXPECT_NE(std::find(listed.begin(), listed.end(), "\x7Fu97F3\x7Fu697D.rs"), listed.end());
  // A folder of such a name holds files too.
  const std::string folder = dir + FromOsText("\xE6\x97\xA5") + "/";
  ASSERT_TRUE(CreateDir(folder));
  ASSERT_TRUE(SaveString("x", folder + "f.txt"));
  EXPECT_EQ(LoadString(dir + "\x7Fu65E5/f.txt"), "x");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "\xE6\x97\xA5/f.txt"));
}
