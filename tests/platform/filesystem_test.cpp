#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/filesystem.h"
#include "platform/strings.h"
#include "support/scratch.h"

using namespace mojo;

namespace {
std::string ScratchDir() { return marrow_test::ScratchDir("filesystem") + "/"; }

// Sets HOME for one test and puts the old value back.
class ScopedHome {
 public:
  explicit ScopedHome(const char* value) {
    if (const char* old = std::getenv("HOME")) old_ = old, had_ = true;
    if (value) setenv("HOME", value, 1); else unsetenv("HOME");
  }
  ~ScopedHome() {
    if (had_) setenv("HOME", old_.c_str(), 1); else unsetenv("HOME");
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

TEST(FileSystem, UserFoldersFollowHome) {
  {
    ScopedHome home("/Users/a");
    EXPECT_EQ(UserDir(), "/Users/a/");
    EXPECT_EQ(DataDir(), "/Users/a/Library/Preferences/");
    EXPECT_EQ(PicturesDir(), "/Users/a/Pictures/");
    EXPECT_EQ(DocumentsDir(), "/Users/a/Documents/");
  }
  {
    ScopedHome home("/home/caf\xC3\xA9");  // the OS gives UTF-8; the program holds one byte a character
    EXPECT_EQ(UserDir(), "/home/caf\xE9/");
    EXPECT_EQ(OsPath(UserDir()), "/home/caf\xC3\xA9/");
  }
  {
    ScopedHome home(nullptr);  // falls back to the account's home folder
    EXPECT_TRUE(UserDir().ends_with("/"));
    EXPECT_TRUE(DataDir().ends_with("/Library/Preferences/"));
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
  const std::string raw = "raw\xFF\xFE.wav";                     // no valid UTF-8 at all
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
