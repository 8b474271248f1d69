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

// Builds each source (a path from the top of the tree) into <tree>/build, with the tree's
// top on the include path; false, with the compiler's words, when one does not compile.
inline bool BuildScratch(const std::filesystem::path& tree, const std::vector<std::string>& sources,
                         std::string& said) {
  std::string rules =
      "rule cxx\n"
      "  command = c++ -std=c++20 -O1 -I.. -MD -MF $out.d -c $in -o $out\n"
      "  depfile = $out.d\n"
      "  deps = gcc\n";
  for (const std::string& source : sources)
    rules += "build CMakeFiles/scratch.dir/" + source + ".o: cxx ../" + source + "\n";
  PutFile(tree / "build/build.ninja", rules);
  return RunIn(tree, "ninja -C build -j 4", said);
}

}  // namespace marrow_test
