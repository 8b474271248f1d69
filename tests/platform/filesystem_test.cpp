#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/filesystem.h"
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
