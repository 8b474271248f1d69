// A scratch tree of sources and a build of it laid out as CMake lays the program's out
// (<tree>/build, an object CMakeFiles/<target>.dir/<source>.o, what the compiler read in
// Ninja's log), for the tests of what reads a build's objects: the check scripts and the
// savers' list (tests/tools).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace marrow_test {

inline void PutFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Runs the command in `tree`: whether it succeeded, and what it said.
inline bool RunIn(const std::filesystem::path& tree, const std::string& command, std::string& said) {
  const std::filesystem::path log = tree.parent_path() / "run.log";
  const std::string line = "cd \"" + tree.string() + "\" && " + command + " >\"" + log.string() + "\" 2>&1";
  const int status = std::system(line.c_str());
  said = ReadScratch(log.string());
  return status == 0;
}

inline bool HaveScratchBuild() {
  return std::system(
             "command -v ninja >/dev/null 2>&1 && command -v c++ >/dev/null 2>&1 && command -v nm >/dev/null "
             "2>&1") == 0;
}

// How a scratch build compiles: its folder in the tree, the compiler with its flags (the
// program's builds differ by compiler, NDEBUG and sanitizers), and the sources it makes (all
// when empty); those make the target `made`, the rest stay in the graph unbuilt.
struct ScratchCompiler {
  std::string folder = "build";
  std::string command = "c++ -O1";
  std::vector<std::string> made;
};

inline bool HaveCompiler(const std::string& compiler) {
  return std::system(("command -v " + compiler + " >/dev/null 2>&1").c_str()) == 0;
}

// Builds each source (a path from the top of the tree) into <tree>/<folder> (build/ by
// default), with the tree's top on the include path; false, with the compiler's words, when
// one does not compile.
inline bool BuildScratch(const std::filesystem::path& tree, const std::vector<std::string>& sources,
                         std::string& said, const ScratchCompiler& with = {}) {
  std::string rules =
      "rule cxx\n"
      "  command = " +
      with.command +
      " -std=c++20 -I.. -MD -MF $out.d -c $in -o $out\n"
      "  depfile = $out.d\n"
      "  deps = gcc\n";
  for (const std::string& source : sources)
    rules += "build CMakeFiles/scratch.dir/" + source + ".o: cxx ../" + source + "\n";
  // As CMake has it: a target is a phony name for the program linked of its objects.
  rules += "rule link\n  command = touch $out\nbuild bin/made: link";
  for (const std::string& source : with.made.empty() ? sources : with.made)
    rules += " CMakeFiles/scratch.dir/" + source + ".o";
  PutFile(tree / with.folder / "build.ninja", rules + "\nbuild made: phony bin/made\n");
  return RunIn(tree, "ninja -C " + with.folder + " -j 4 made", said);
}

}  // namespace marrow_test
