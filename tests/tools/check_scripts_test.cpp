// The house's check scripts find what they are there to find: each runs as a copy on a
// scratch tree with a planted case of every kind it refuses, and passes the same tree with
// only what it allows. The checks that read a build's objects run on a scratch build of the
// tree, compiled as the program is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/scratch_build.h"

namespace fs = std::filesystem;
using marrow_test::BuildScratch;
using marrow_test::PutFile;
using marrow_test::RunIn;

namespace {

// A scratch tree holding copies of the given files of the repository, emptied first.
fs::path TreeWith(const std::string& group, const std::vector<std::string>& files) {
  const fs::path tree = fs::path(marrow_test::SaveScratchDir(group)) / "tree";
  for (const std::string& file : files) {
    fs::create_directories((tree / file).parent_path());
    fs::copy_file(fs::path(MARROW_SOURCE_DIR) / file, tree / file);
  }
  return tree;
}

struct Source {
  std::string file, text;
};

// Writes the sources and builds those that are .cpp files.
bool PutAndBuild(const fs::path& tree, const std::vector<Source>& sources, std::string& said) {
  std::vector<std::string> built;
  for (const Source& s : sources) {
    PutFile(tree / s.file, s.text);
    if (s.file.ends_with(".cpp")) built.push_back(s.file);
  }
  return BuildScratch(tree, built, said);
}

// The lines a check printed under the heading that starts with `heading`, up to the next
// heading (a line that starts with a capital letter).
std::string Under(const std::string& said, const std::string& heading) {
  std::string lines;
  bool in = false;
  std::istringstream text(said);
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && std::isupper(static_cast<unsigned char>(line[0]))) in = line.starts_with(heading);
    else if (in) lines += line + "\n";
  }
  return lines;
}

}  // namespace

// One planted call per kind, each in a file of its own and in the safe save's own file; the
// check names every one, under its heading, whatever the spelling that made the call.
TEST(CheckIo, NamesEveryCallThatPrintsOrReachesAFileOutsideItsFiles) {
  if (!marrow_test::HaveScratchBuild()) GTEST_SKIP() << "ninja, c++ or nm is missing";
  const fs::path tree =
      TreeWith("io", {"tools/check_io.sh", "tools/layers.sh", "tools/io.txt", "layers.txt"});
  // What the check lets through: the platform's files with their own calls, members and
  // namespaces of our own, texts in memory, folders, a stream opened to read, the tests.
  const std::string stream =
      "namespace mojo { struct Stream { static void* Open(const char*, const char*); }; }\n";
  std::vector<Source> sources = {
      {"platform/stream.h", "#pragma once\n" + stream},
      {"platform/strings.cpp",
       "#include <cstdio>\nvoid Print(const char* l) { std::fputs(l, stdout); std::fwrite(l, 1, 1, stdout); "
       "}\n"},
      {"platform/filesystem.cpp",
       "#include <cstdio>\nstd::FILE* OpenCFile(const char* p) { return std::fopen(p, \"rb\"); }\n"},
      {"platform/safesave.cpp",
       "#include <cstdio>\n#include <fcntl.h>\n#include <unistd.h>\n"
       "bool Save(int dir) {\n  int fd = ::openat(dir, \"t\", O_WRONLY | O_CREAT, 0666);\n"
       "  std::FILE* f = ::fdopen(fd, \"wb\");\n  return f && ::fsync(fd) == 0 && ::renameat(dir, \"t\", "
       "dir, \"n\") == 0;\n}\n"},
      {"zindle/allowed.cpp",
       "#include <cstdio>\n#include <filesystem>\n#include <sstream>\n#include <system_error>\n#include "
       "\"platform/stream.h\"\n"
       "struct Out { void write(int, const char*); };\n"
       "namespace fs = std::filesystem;\n"
       "int truncated(int v);\n"
       "extern \"C\" void SDL_LogSetPriority(int, int);\n"
       "void Allowed(Out& o, char* buffer) {\n"
       "  o.write(2, \"x\");\n  mojo::Stream::Open(\"p\", \"r\");\n  std::snprintf(buffer, 4, \"%d\", 1);\n"
       "  std::istringstream lines(\"a\\nb\");\n  (void)fs::exists(\"p\");\n  "
       "fs::create_directories(\"d\");\n"
       "  (void)truncated(1);\n  SDL_LogSetPriority(0, 0);\n  (void)std::error_code(0, "
       "std::system_category());\n}\n"},
      {"tests/zindle/allowed_test.cpp", "#include <cstdio>\nvoid Said() { std::printf(\"x\"); }\n"},
  };
  std::string said;
  ASSERT_TRUE(PutAndBuild(tree, sources, said)) << said;
  ASSERT_TRUE(RunIn(tree, "bash tools/check_io.sh", said)) << said;

  struct Plant {
    Source source;
    std::string named;  // what the check names: "<source>: <symbol>", or the line
    bool print;         // under the prints' heading, else the files'
  };
  const std::string cstdio = "#include <cstdio>\n";
  const Plant planted[] = {
      {{"marrowfest/printf.cpp", cstdio + "void F(int v) { std::printf(\"%d\", v); }\n"},
       "marrowfest/printf.cpp: printf",
       true},
      {{"marrowfest/fprintf.cpp", cstdio + "void F(int v) { std::fprintf(stderr, \"%d\", v); }\n"},
       "marrowfest/fprintf.cpp: fprintf",
       true},
      {{"marrowfest/macro.cpp", cstdio + "#define SAY std::printf\nvoid F(int v) { SAY(\"%d\", v); }\n"},
       "marrowfest/macro.cpp: printf",
       true},
      {{"zindle/pointer.cpp", cstdio + "int (*say)(const char*) = &std::puts;\nvoid F() { say(\"x\"); }\n"},
       "zindle/pointer.cpp: puts",
       true},
      {{"zindle/cout.cpp", "#include <iostream>\nvoid F() { std::cout << 1; }\n"},
       "zindle/cout.cpp: std::cout",
       true},
      {{"zindle/perror.cpp", cstdio + "void F() { std::perror(\"x\"); }\n"},
       "zindle/perror.cpp: perror",
       true},
      {{"duzozarer/log.cpp",
        "extern \"C\" void SDL_LogError(int, const char*, ...);\nvoid F() { SDL_LogError(0, \"x\"); }\n"},
       "duzozarer/log.cpp: SDL_LogError",
       true},
      {{"duzozarer/write.cpp", "#include <unistd.h>\nvoid F() { (void)::write(2, \"x\", 1); }\n"},
       "duzozarer/write.cpp: write",
       false},
      {{"marrowfest/using.cpp", cstdio + "using std::fopen;\nvoid* F() { return fopen(\"p\", \"rb\"); }\n"},
       "marrowfest/using.cpp: fopen",
       false},
      {{"marrowfest/fopen64.cpp", cstdio + "void* F() { return ::fopen64(\"p\", \"wb\"); }\n"},
       "marrowfest/fopen64.cpp: fopen64",
       false},
      {{"zindle/ofstream.cpp", "#include <fstream>\nvoid F() { std::ofstream out(\"p\"); out << 1; }\n"},
       "zindle/ofstream.cpp: std::",
       false},
      {{"tools/artgen/ifstream.cpp",
        "#include <fstream>\n#include <string>\n"
        "std::string F() { std::ifstream in(\"p\"); std::string l; in >> l; return l; }\n"},
       "tools/artgen/ifstream.cpp: std::",
       false},
      {{"zindle/open.cpp", "#include <fcntl.h>\nint F() { return ::open(\"p\", O_WRONLY | O_APPEND); }\n"},
       "zindle/open.cpp: open",
       false},
      {{"zindle/alias.cpp",
        "#include <filesystem>\nnamespace stdfs = std::filesystem;\n"
        "void F() { stdfs::copy(\"a\", \"b\", stdfs::copy_options::overwrite_existing); }\n"},
       "zindle/alias.cpp: std::filesystem::copy",
       false},
      {{"zindle/resize.cpp", "#include <filesystem>\nvoid F() { std::filesystem::resize_file(\"p\", 0); }\n"},
       "zindle/resize.cpp: std::filesystem::resize_file",
       false},
      {{"duzozarer/truncate.cpp", "#include <unistd.h>\nint F(int fd) { return ::ftruncate(fd, 0); }\n"},
       "duzozarer/truncate.cpp: ftruncate",
       false},
      {{"marrowfest/command.cpp", "#include <cstdlib>\nint F() { return std::system(\"cp a b\"); }\n"},
       "marrowfest/command.cpp: system",
       false},
      {{"duzozarer/exec.cpp",
        "#include <unistd.h>\nint F(char** argv) { return ::execvp(argv[0], argv); }\n"},
       "duzozarer/exec.cpp: execvp",
       false},
      {{"zindle/stb.cpp",
        "extern \"C\" int stbi_write_png(const char*, int, int, int, const void*, int);\n"
        "int F(const void* px) { return stbi_write_png(\"p\", 1, 1, 4, px, 4); }\n"},
       "zindle/stb.cpp: stbi_write_png",
       false},
      {{"zindle/syscall.cpp",
        "#include <fcntl.h>\n#include <sys/syscall.h>\n#include <unistd.h>\n"
        "long F() { return ::syscall(SYS_openat, AT_FDCWD, \"p\", O_WRONLY | O_CREAT, 0666); }\n"},
       "zindle/syscall.cpp: syscall",
       false},
      {{"zindle/dlsym.cpp",
        "#include <cstdio>\n#include <dlfcn.h>\nusing Open = std::FILE* (*)(const char*, const char*);\n"
        "std::FILE* F() { return reinterpret_cast<Open>(::dlsym(RTLD_DEFAULT, \"fopen\"))(\"p\", \"w\"); "
        "}\n"},
       "zindle/dlsym.cpp: dlsym",
       false},
      {{"zindle/mkfifo.cpp", "#include <sys/stat.h>\nint F() { return ::mkfifo(\"p\", 0600); }\n"},
       "zindle/mkfifo.cpp: mkfifo",
       false},
      {{"zindle/mknod.cpp", "#include <sys/stat.h>\nint F() { return ::mknod(\"p\", S_IFIFO | 0600, 0); }\n"},
       "zindle/mknod.cpp: mknod",
       false},
      {{"zindle/writes.cpp",
        "#include \"platform/stream.h\"\nvoid F() {\n  mojo::Stream::Open(\"p\", \"w\");\n}\n"},
       "zindle/writes.cpp:3:  mojo::Stream::Open(\"p\", \"w\");",
       false},
  };
  for (const Plant& p : planted) sources.push_back(p.source);
  // An append helper beside the safe save: its file keeps only the save's own calls.
  sources[3].text += "#include <cstdio>\nvoid Append(const char* p) { std::fclose(std::fopen(p, \"a\")); }\n";
  ASSERT_TRUE(PutAndBuild(tree, sources, said)) << said;
  EXPECT_FALSE(RunIn(tree, "bash tools/check_io.sh", said));
  const std::string prints = Under(said, "Printed outside mojo::Print");
  const std::string files = Under(said, "A file opened, written or run");
  for (const Plant& p : planted)
    EXPECT_NE((p.print ? prints : files).find(p.named), std::string::npos) << p.named << "\n" << said;
  EXPECT_NE(files.find("platform/safesave.cpp: fopen"), std::string::npos) << said;
  for (const char* file : {"zindle/allowed.cpp", "platform/strings.cpp:", "platform/filesystem.cpp:",
                           "tests/", "safesave.cpp: openat"})
    EXPECT_EQ(said.find(file), std::string::npos) << file << "\n" << said;
}

// What each object of a build read, as the compiler found it: a higher layer's header, a
// header in no layer and a library's header outside platform/ are each named under their
// heading however the include was spelled or reached, and the tree passes without them.
TEST(CheckLayers, RefusesEveryHeaderAnObjectReadHoweverItWasReached) {
  if (!marrow_test::HaveScratchBuild()) GTEST_SKIP() << "ninja, c++ or nm is missing";
  const fs::path tree = TreeWith("layers", {"tools/check_layers.sh", "tools/layers.sh", "layers.txt"});
  // Headers that declare only, and what the layers allow: a layer's own and lower headers,
  // the libraries in platform/ and the device's SDL, anything in the tests.
  std::vector<Source> sources = {
      {"marrowfest/mywindow.h", "#pragma once\nstruct MyWindow {};\n"},
      {"zindle/ux/button.h", "#pragma once\nstruct Button {};\n"},
      {"platform/canvas.h", "#pragma once\nstruct Canvas {};\n"},
      {"zindle/fontmap.h", "#pragma once\n#include \"platform/canvas.h\"\n"},
      {"tests/support/png_fixture.h", "#pragma once\n#include <png.h>\n"},
      {"tests/support/window_fixture.h", "#pragma once\n#include \"marrowfest/mywindow.h\"\n"},
      {"shared/bytes.h", "#pragma once\nstruct Bytes {};\n"},
      {"duzozarer/synth/audiodevice.h", "#pragma once\n#include <SDL2/SDL_audio.h>\n"},
      {"platform/canvas.cpp", "#include \"platform/canvas.h\"\n"},
      {"platform/pixmap_decode.cpp", "#include <png.h>\n#include <zlib.h>\n"},
      {"zindle/fontmap.cpp", "#include \"zindle/fontmap.h\"\n"},
      {"marrowfest/mywindow.cpp", "#include \"marrowfest/mywindow.h\"\n#include \"zindle/fontmap.h\"\n"},
      {"duzozarer/synth/audiodevice.cpp", "#include \"duzozarer/synth/audiodevice.h\"\n"},
      {"tests/zindle/fontmap_test.cpp",
       "#include \"tests/support/png_fixture.h\"\n#include \"tests/support/window_fixture.h\"\n"},
  };
  std::string said;
  ASSERT_TRUE(PutAndBuild(tree, sources, said)) << said;
  ASSERT_TRUE(RunIn(tree, "bash tools/check_layers.sh", said)) << said;

  const std::string up = "A layer's header read from a layer below it";
  const std::string none = "A header in no layer";
  const std::string library = "A library's header read outside platform/";
  struct Plant {
    Source source;
    std::vector<std::pair<std::string, std::string>> named;  // heading, what is named under it
  };
  const Plant planted[] = {
      {{"platform/canvas_up.cpp", "#include <marrowfest/mywindow.h>\n"},
       {{up, "platform/canvas_up.cpp: marrowfest/mywindow.h (mojo may not use game)"}}},
      {{"zindle/fontmap_up.cpp", "#include \"../marrowfest/mywindow.h\"\n"},
       {{up, "zindle/fontmap_up.cpp: marrowfest/mywindow.h (zindle may not use game)"}}},
      {{"zindle/macro.cpp", "#define UP \"zindle/ux/button.h\"\n#include UP\n"},
       {{up, "zindle/macro.cpp: zindle/ux/button.h (zindle may not use zindle_ux)"}}},
      {{"duzozarer/chain.cpp", "#include \"tests/support/window_fixture.h\"\n"},
       {{none, "duzozarer/chain.cpp: tests/support/window_fixture.h"},
        {up, "duzozarer/chain.cpp: marrowfest/mywindow.h (duzozarer may not use game)"}}},
      {{"platform/shared.cpp", "#include \"shared/bytes.h\"\n"},
       {{none, "platform/shared.cpp: shared/bytes.h"}}},
      {{"zindle/fontmap_png.cpp", "#include \"tests/support/png_fixture.h\"\n"},
       {{none, "zindle/fontmap_png.cpp: tests/support/png_fixture.h"},
        {library, "zindle/fontmap_png.cpp: "}}},
      {{"duzozarer/sampledata/png_read.cpp", "#include <png.h>\n"}, {{library, "png_read.cpp: "}}},
      {{"duzozarer/synth/voice.cpp", "#include \"duzozarer/synth/audiodevice.h\"\n"},
       {{library, "duzozarer/synth/voice.cpp: "}}},
      {{"marrowfest/music.cpp", "#include <vorbis/vorbisfile.h>\n"}, {{library, "marrowfest/music.cpp: "}}},
      {{"tools/artgen/jpeg.cpp", "#include <cstdio>\n#include <jpeglib.h>\n"},
       {{library, "tools/artgen/jpeg.cpp: "}}},
      {{"zindle/gl.cpp", "#include <GL/gl.h>\n"}, {{library, "zindle/gl.cpp: "}}},
  };
  const char* libraries[] = {"(png)", "(png)", "(sdl)", "(vorbis)", "(jpeg)", "(gl)"};
  for (const Plant& p : planted) sources.push_back(p.source);
  ASSERT_TRUE(PutAndBuild(tree, sources, said)) << said;
  EXPECT_FALSE(RunIn(tree, "bash tools/check_layers.sh", said));
  size_t library_plant = 0;
  for (const Plant& p : planted) {
    for (const auto& [heading, named] : p.named) {
      const std::string lines = Under(said, heading);
      const size_t at = lines.find(named);
      EXPECT_NE(at, std::string::npos) << named << "\n" << said;
      // A library's header is named by the path the compiler read, with its library.
      if (heading == library && at != std::string::npos) {
        const std::string line = lines.substr(at, lines.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(libraries[library_plant])) << line;
      }
      library_plant += heading == library;
    }
  }
  for (const char* file : {"platform/canvas.cpp", "platform/pixmap_decode.cpp", "zindle/fontmap.cpp:",
                           "marrowfest/mywindow.cpp", "synth/audiodevice.cpp", "tests/zindle"})
    EXPECT_EQ(said.find(file), std::string::npos) << file << "\n" << said;
}

// A header read or a call made under one compiler or one build type only is in that build's
// objects only: each check finds it in the build that compiles it, however it was hidden
// from the normal build, and the sanitizers' and clang's own references raise nothing. The
// scratch builds are made as ./test.sh makes its three: g++ with NDEBUG; clang with asserts,
// the address and undefined-behaviour sanitizers and the fuzz targets' coverage; g++ with
// the thread sanitizer, of some programs only (the checks are given their targets).
TEST(CheckBuilds, EachBuildIsCheckedForWhatOnlyItCompiles) {
  if (!marrow_test::HaveScratchBuild() || !marrow_test::HaveCompiler("clang++") ||
      !marrow_test::HaveCompiler("g++"))
    GTEST_SKIP() << "ninja, nm, g++ or clang++ is missing";
  const fs::path tree = TreeWith("builds", {"tools/check_layers.sh", "tools/check_io.sh", "tools/layers.sh",
                                            "tools/io.txt", "layers.txt"});
  const std::vector<Source> sources = {
      {"marrowfest/mywindow.h", "#pragma once\nstruct MyWindow {};\n"},
      {"zindle/ux/button.h", "#pragma once\nstruct Button {};\n"},
      {"platform/strings.cpp", "#include <cstdio>\nvoid Print(const char* l) { std::puts(l); }\n"},
      {"platform/canvas.cpp", "#ifndef NDEBUG\n#include \"marrowfest/mywindow.h\"\n#endif\nint Canvas();\n"},
      {"zindle/fontmap.cpp",
       "#include <cstdio>\n#ifdef __clang__\n#include \"zindle/ux/button.h\"\n#endif\n"
       "void Load(const char* name) {\n#ifndef NDEBUG\n  std::printf(\"loading\\n\");\n#endif\n  "
       "(void)name;\n}\n"},
      {"zindle/pace.cpp",
       "#ifdef __SANITIZE_THREAD__\n#include \"zindle/ux/button.h\"\n#include <cstdio>\n"
       "void Said() { std::printf(\"pace\\n\"); }\n#endif\n"},
      // What the sanitizers instrument: loads, stores, arithmetic that may overflow, a branch,
      // an assert, a thread, a virtual call.
      {"duzozarer/mix.cpp",
       "#include <cassert>\n#include <memory>\n#include <thread>\n"
       "struct Voice { virtual ~Voice() = default; virtual int Step(int v) { return v; } };\n"
       "int Mix(int* out, const int* in, int n, int gain) {\n  assert(n > 0);\n  int sum = 0;\n"
       "  for (int i = 0; i < n; ++i) { out[i] = in[i] * gain; sum += out[i] / (gain ? gain : 1); }\n"
       "  auto v = std::make_unique<Voice>();\n  std::thread t([&] { sum = v->Step(sum); });\n  t.join();\n"
       "  return sum << 1;\n}\n"},
      // Not among the thread-sanitizer build's targets: never built there.
      {"marrowfest/editor.cpp", "#include <cstdio>\nvoid Edit(int n) { std::printf(\"edit %d\\n\", n); }\n"},
  };
  std::vector<std::string> built;
  for (const Source& s : sources) {
    PutFile(tree / s.file, s.text);
    if (s.file.ends_with(".cpp")) built.push_back(s.file);
  }
  const std::string print = "Printed outside mojo::Print";
  const std::string up = "A layer's header read from a layer below it";
  struct Build {
    marrow_test::ScratchCompiler with;
    std::string targets;              // given to the checks
    std::vector<std::string> layers;  // what check_layers.sh names, under `up`
    std::vector<std::string> prints;  // what check_io.sh names, under `print`
  };
  const Build builds[] = {
      {{"build", "g++ -O1 -DNDEBUG", {}}, "", {}, {"marrowfest/editor.cpp: printf"}},
      {{"build-asan",
        "clang++ -O1 -gline-tables-only -fsanitize=address,undefined -fsanitize=fuzzer-no-link",
        {}},
       "",
       {"platform/canvas.cpp: marrowfest/mywindow.h (mojo may not use game)",
        "zindle/fontmap.cpp: zindle/ux/button.h (zindle may not use zindle_ux)"},
       {"zindle/fontmap.cpp: ", "marrowfest/editor.cpp: printf"}},
      {{"build-tsan",
        "g++ -O1 -DNDEBUG -fsanitize=thread",
        {"platform/strings.cpp", "platform/canvas.cpp", "zindle/fontmap.cpp", "zindle/pace.cpp",
         "duzozarer/mix.cpp"}},
       "made",
       {"zindle/pace.cpp: zindle/ux/button.h (zindle may not use zindle_ux)"},
       {"zindle/pace.cpp: "}},
  };
  for (const Build& b : builds) {
    SCOPED_TRACE(b.with.folder);
    std::string said;
    ASSERT_TRUE(marrow_test::BuildScratch(tree, built, said, b.with)) << said;
    const std::string args = " " + b.with.folder + (b.targets.empty() ? "" : " " + b.targets);
    std::string layers, io;
    EXPECT_EQ(RunIn(tree, "bash tools/check_layers.sh" + args, layers), b.layers.empty()) << layers;
    EXPECT_FALSE(RunIn(tree, "bash tools/check_io.sh" + args, io)) << io;
    for (const std::string& named : b.layers)
      EXPECT_NE(Under(layers, up).find(named), std::string::npos) << named << "\n" << layers;
    for (const std::string& named : b.prints)
      EXPECT_NE(Under(io, print).find(named), std::string::npos) << named << "\n" << io;
    // Exactly those: nothing of the allowed files, no runtime's symbol, no object left unbuilt.
    const size_t layerLines = std::count(layers.begin(), layers.end(), '\n');
    EXPECT_EQ(layerLines, b.layers.empty() ? 1 : b.layers.size() + 1) << layers;
    EXPECT_EQ(size_t(std::count(io.begin(), io.end(), '\n')), b.prints.size() + 1) << io;
  }
}

// ./test.sh checks each build it makes of the layers' sources right after making it, with the
// targets it built: the checks read every build, not only the first.
TEST(CheckBuilds, TestShChecksEveryBuildItMakes) {
  const std::string script = marrow_test::ReadScratch((fs::path(MARROW_SOURCE_DIR) / "test.sh").string());
  ASSERT_FALSE(script.empty());
  const size_t define = script.find("check_build() {");
  ASSERT_NE(define, std::string::npos);
  const std::string body = script.substr(define, script.find("\n}", define) - define);
  EXPECT_NE(body.find("tools/check_layers.sh \"$@\""), std::string::npos) << body;
  EXPECT_NE(body.find("tools/check_io.sh \"$@\""), std::string::npos) << body;
  static const std::regex build(R"(cmake --build (\S+) -j "\$JOBS"(?: --target ([^|\n]*?))? \|\| exit 1)");
  std::set<std::string> folders;
  for (std::sregex_iterator m(script.begin(), script.end(), build), end; m != end; ++m) {
    const std::string folder = (*m)[1];
    folders.insert(folder);
    const size_t after = size_t(m->position() + m->length());
    const std::string stage = script.substr(after, script.find("\nfi", after) - after);
    const std::string check =
        "\n  check_build " + folder + ((*m)[2].matched ? " " + (*m)[2].str() : "") + "\n";
    EXPECT_NE(stage.find(check), std::string::npos) << "no" << check << "after the build of " << folder;
  }
  EXPECT_EQ(folders, (std::set<std::string>{"build", "build-asan", "build-tsan"}));
}

// The style check sees a source as soon as it is in the work tree, before it is added to git,
// but not one that .gitignore leaves out, nor a tracked file deleted from the work tree.
TEST(CheckFormat, SeesNewFilesNotYetAdded) {
  if (std::system("command -v clang-format-14 >/dev/null 2>&1 && command -v git >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "clang-format-14 or git is missing";
  const fs::path tree = TreeWith("format", {"tools/check_format.sh", ".clang-format"});
  PutFile(tree / ".gitignore", "/build*/\n");
  PutFile(tree / "zindle/kept.cpp", "int Kept() { return 1; }\n");
  PutFile(tree / "zindle/gone.cpp", "int Gone() { return 1; }\n");
  PutFile(tree / "build/ignored.cpp", "int   Ignored( ){return 1;}\n");
  std::string said;
  ASSERT_TRUE(RunIn(tree, "git init -q . && git add .gitignore zindle && rm zindle/gone.cpp", said)) << said;
  ASSERT_TRUE(RunIn(tree, "bash tools/check_format.sh", said)) << said;

  PutFile(tree / "marrowfest/new.cpp", "int   New( ){return 1;}\n");
  EXPECT_FALSE(RunIn(tree, "bash tools/check_format.sh", said));
  EXPECT_NE(said.find("marrowfest/new.cpp"), std::string::npos) << said;
  EXPECT_EQ(said.find("ignored.cpp"), std::string::npos) << said;
  EXPECT_EQ(said.find("gone.cpp"), std::string::npos) << said;
}
