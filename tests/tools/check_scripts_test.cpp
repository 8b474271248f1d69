// The house's check scripts find what they are there to find: each runs as a copy on a
// scratch tree with a planted line of every kind it refuses, and passes the same tree with
// only lines it allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A scratch tree holding a copy of tools/<script>, emptied first.
fs::path TreeWith(const std::string& group, const std::string& script) {
  const fs::path tree = fs::path(marrow_test::SaveScratchDir(group)) / "tree";
  fs::create_directories(tree / "tools");
  fs::copy_file(fs::path(MARROW_SOURCE_DIR) / "tools" / script, tree / "tools" / script);
  return tree;
}

// Runs the command in `tree`: whether it succeeded, and what it said.
bool RunIn(const fs::path& tree, const std::string& command, std::string& said) {
  const fs::path log = tree.parent_path() / "run.log";
  const std::string line = "cd \"" + tree.string() + "\" && " + command + " >\"" + log.string() + "\" 2>&1";
  const int status = std::system(line.c_str());
  said = marrow_test::ReadScratch(log.string());
  return status == 0;
}

}  // namespace

// One planted line per kind, each in a file of its own; the check names every one of them.
TEST(CheckIo, NamesEveryKindOfPrintAndWriteOutsideTheirFiles) {
  const fs::path tree = TreeWith("io", "check_io.sh");
  for (const char* dir : {"platform", "zindle", "duzozarer", "marrowfest"})
    fs::create_directories(tree / dir);
  // Lines the check lets through: the two files it exempts, members and namespaces of our own,
  // read modes, comments.
  Put(tree / "platform/strings.cpp",
      "void Print() {\n  std::fputs(line, stdout);\n  ::write(2, \"x\", 1);\n}\n");
  Put(tree / "platform/safesave.cpp", "int a = ::ftruncate(fd, 0);\nstd::FILE* f = ::fdopen(fd, \"wb\");\n");
  Put(tree / "zindle/allowed.cpp",
      "s.write(2, bytes);\n"
      "out->write(1, bytes);\n"
      "mojo::write(2, bytes);\n"
      "std::FILE* f = std::fopen(p, \"rb\");\n"
      "auto s = FileStream::Open(p, \"r\");\n"
      "mojo::Print(\"said\");  // not printf(\"x\") nor SDL_Log(\"x\")\n"
      "int truncated(int v);\n"
      "SDL_LogSetPriority(0, 0);\n");
  std::string said;
  ASSERT_TRUE(RunIn(tree, "bash tools/check_io.sh", said)) << said;

  const std::vector<std::string> printed = {
      "printf(\"x\");",
      "std::fprintf(stderr, \"x\");",
      "puts(\"x\");",
      "std::cout << 1;",
      "std::cerr << 1;",
      "perror(\"x\");",
      "write(2, \"x\", 1);",
      "::write(2, \"x\", 1);",
      "(void)::write(1, \"x\", 1);",
      "SDL_Log(\"x\");",
      "SDL_LogError(0, \"x\");",
      "SDL_LogWarn(0, \"x\");",
  };
  const std::vector<std::string> written = {
      "std::FILE* f = std::fopen(p, \"wb\");",
      "std::ofstream out(p);",
      "int fd = ::open(p, O_WRONLY);",
      "stbi_write_png(p, 1, 1, 4, px, 4);",
      "std::filesystem::copy_file(a, b);",
      "auto s = FileStream::Open(p, \"w\");",
      "SDL_SaveBMP(surface, p);",
      "IMG_SavePNG(surface, p);",
      "png_image_write_to_file(&image, p, 0, px, 0, nullptr);",
      "truncate(p, 0);",
      "(void)::ftruncate(fd, 0);",
      "std::filesystem::resize_file(p, 0);",
  };
  std::vector<std::string> planted;
  for (const std::vector<std::string>* kinds : {&printed, &written})
    for (const std::string& line : *kinds) {
      const std::string file = "marrowfest/planted" + std::to_string(planted.size()) + ".cpp";
      Put(tree / file, "// planted\n" + line + "\n");
      planted.push_back(file + ":2:" + line);
    }
  EXPECT_FALSE(RunIn(tree, "bash tools/check_io.sh", said));
  const size_t writes = said.find("A file opened for writing");
  ASSERT_NE(writes, std::string::npos) << said;
  for (size_t i = 0; i < planted.size(); ++i) {
    const size_t at = said.find(planted[i]);
    EXPECT_NE(at, std::string::npos) << planted[i] << "\n" << said;
    // Under its own heading: a print is not reported as a write, nor the other way.
    if (at != std::string::npos) {
      EXPECT_EQ(at < writes, i < printed.size()) << planted[i];
    }
  }
  for (const char* file : {"zindle/allowed.cpp:", "platform/strings.cpp:", "platform/safesave.cpp:"})
    EXPECT_EQ(said.find(file), std::string::npos) << said;
}

// The style check sees a source as soon as it is in the work tree, before it is added to git,
// but not one that .gitignore leaves out, nor a tracked file deleted from the work tree.
TEST(CheckFormat, SeesNewFilesNotYetAdded) {
  if (std::system("command -v clang-format-14 >/dev/null 2>&1 && command -v git >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "clang-format-14 or git is missing";
  const fs::path tree = TreeWith("format", "check_format.sh");
  fs::copy_file(fs::path(MARROW_SOURCE_DIR) / ".clang-format", tree / ".clang-format");
  Put(tree / ".gitignore", "/build*/\n");
  Put(tree / "zindle/kept.cpp", "int Kept() { return 1; }\n");
  Put(tree / "zindle/gone.cpp", "int Gone() { return 1; }\n");
  Put(tree / "build/ignored.cpp", "int   Ignored( ){return 1;}\n");
  std::string said;
  ASSERT_TRUE(RunIn(tree, "git init -q . && git add .gitignore zindle && rm zindle/gone.cpp", said)) << said;
  ASSERT_TRUE(RunIn(tree, "bash tools/check_format.sh", said)) << said;

  Put(tree / "marrowfest/new.cpp", "int   New( ){return 1;}\n");
  EXPECT_FALSE(RunIn(tree, "bash tools/check_format.sh", said));
  EXPECT_NE(said.find("marrowfest/new.cpp"), std::string::npos) << said;
  EXPECT_EQ(said.find("ignored.cpp"), std::string::npos) << said;
  EXPECT_EQ(said.find("gone.cpp"), std::string::npos) << said;
}
