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
      "SDL_LogSetPriority(0, 0);\n"
      "namespace fs = std::filesystem;\n"
      "bool there = fs::exists(p);\n"
      "std::copy(a, b, c);\n"
      "auto f = std::fopen(p, \"rb\"), g = std::fopen(q, \"r\");\n"
      "std::error_code e(0, std::system_category());\n");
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
  struct Plant {
    std::string file, line;
    bool print;  // under the prints' heading, else the writes'
  };
  std::vector<Plant> planted;
  for (const std::vector<std::string>* kinds : {&printed, &written})
    for (const std::string& line : *kinds)
      planted.push_back(
          {"marrowfest/planted" + std::to_string(planted.size()) + ".cpp", line, kinds == &printed});
  // Where the kinds hide: a print in a .hpp header, a copy through an alias of
  // std::filesystem (declared on the line or in another file), a command, a writing open
  // after a reading one on the same line.
  Put(tree / "tools/aliases.cpp", "namespace stdfs = std::filesystem;\n");
  const Plant hidden[] = {
      {"marrowfest/planted.hpp", "printf(\"x\");", true},
      {"marrowfest/alias.cpp", "namespace fs = std::filesystem; fs::copy(a, b);", false},
      {"zindle/alias.cpp", "stdfs::copy(a, b, stdfs::copy_options::overwrite_existing);", false},
      {"marrowfest/command.cpp", "std::system(\"cp a b\");", false},
      {"duzozarer/command.cpp", "execvp(argv[0], argv);", false},
      {"marrowfest/opens.cpp", "std::FILE* a = std::fopen(p, \"rb\"); std::FILE* b = std::fopen(q, \"wb\");",
       false},
  };
  planted.insert(planted.end(), std::begin(hidden), std::end(hidden));
  for (const Plant& p : planted) Put(tree / p.file, "// planted\n" + p.line + "\n");
  EXPECT_FALSE(RunIn(tree, "bash tools/check_io.sh", said));
  const size_t writes = said.find("A file opened for writing");
  ASSERT_NE(writes, std::string::npos) << said;
  for (const Plant& p : planted) {
    const std::string where = p.file + ":2:" + p.line;
    const size_t at = said.find(where);
    EXPECT_NE(at, std::string::npos) << where << "\n" << said;
    // Under its own heading: a print is not reported as a write, nor the other way.
    if (at != std::string::npos) {
      EXPECT_EQ(at < writes, p.print) << where;
    }
  }
  for (const char* file : {"zindle/allowed.cpp:", "platform/strings.cpp:", "platform/safesave.cpp:"})
    EXPECT_EQ(said.find(file), std::string::npos) << said;
}

// A header of a higher layer included below it is refused whether or not a .cpp stands
// beside it, and the libraries platform/ is the layer over are included only there; each
// planted include is named, and the tree passes without them.
TEST(CheckLayers, RefusesEveryHeaderOfAHigherLayerAndTheLibrariesOutsidePlatform) {
  const fs::path tree = TreeWith("layers", "check_layers.sh");
  fs::copy_file(fs::path(MARROW_SOURCE_DIR) / "layers.txt", tree / "layers.txt");
  // Headers that declare only, each with its .cpp, and includes the layers allow.
  for (const char* file :
       {"marrowfest/mywindow.h", "marrowfest/mywindow.cpp", "zindle/ux/button.h", "zindle/ux/button.cpp",
        "zindle/fontmap.h", "platform/canvas.h", "platform/canvas.cpp"})
    Put(tree / file, "#pragma once\n");
  Put(tree / "zindle/fontmap.cpp", "#include \"zindle/fontmap.h\"\n#include \"platform/canvas.h\"\n");
  Put(tree / "platform/pixmap_decode.cpp", "#include <png.h>\n#include <jpeglib.h>\n#include <zlib.h>\n");
  Put(tree / "platform/font.cpp", "#include <ft2build.h>\n#include FT_FREETYPE_H\n");
  Put(tree / "tests/support/png_fixture.h", "#include <png.h>\n");
  std::string said;
  ASSERT_TRUE(RunIn(tree, "bash tools/check_layers.sh", said)) << said;

  struct Plant {
    const char* file;
    const char* line;
  };
  const Plant planted[] = {
      {"platform/canvas_up.cpp", "#include \"marrowfest/mywindow.h\""},
      {"zindle/fontmap_up.cpp", "#include \"zindle/ux/button.h\""},
      {"duzozarer/sampledata/png_read.cpp", "#include <png.h>"},
      {"zindle/glyphs.cpp", "#include <ft2build.h>"},
      {"marrowfest/music.cpp", "#include <vorbis/vorbisfile.h>"},
      {"tools/artgen/jpeg.cpp", "#include <jpeglib.h>"},
  };
  for (const Plant& p : planted) Put(tree / p.file, std::string(p.line) + "\n");
  EXPECT_FALSE(RunIn(tree, "bash tools/check_layers.sh", said));
  for (const Plant& p : planted)
    EXPECT_NE(said.find(std::string(p.file) + ":1:"), std::string::npos) << p.file << "\n" << said;
  for (const char* file :
       {"zindle/fontmap.cpp:", "platform/pixmap_decode.cpp:", "platform/font.cpp:", "tests/"})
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
