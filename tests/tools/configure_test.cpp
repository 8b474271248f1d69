// The configuration stops on a source file that no target would build: a copy of the tree
// (links to its files) gets stray sources, and CMake is run on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {

// The repository's files as links under `to`, but for hidden folders and build trees.
void LinkTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(".") && name != ".clang-format") continue;
    // Build trees, configured or not: the tests' scratch folder lives in one and changes as
    // other tests run beside this one.
    if (e.is_directory() && (name.starts_with("build") || fs::exists(e.path() / "CMakeCache.txt") ||
                             fs::exists(e.path() / "CMakeFiles")))
      continue;
    if (!e.is_directory()) {
      fs::create_symlink(e.path(), to / name);
      continue;
    }
    fs::create_directories(to / name);
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(e.path())) {
      const fs::path at = to / name / fs::relative(f.path(), e.path());
      if (f.is_directory()) fs::create_directories(at);
      else fs::create_symlink(f.path(), at);
    }
  }
}

// Configures the tree at `source` into its "build" folder: whether it succeeded, and what it said.
bool Configure(const fs::path& source, std::string& said) {
  const fs::path log = source / "configure.log";
  std::string command = "\"";
  for (const std::string& part : {std::string(MARROW_CMAKE), "\" -S \"" + source.string(),
                                  "\" -B \"" + (source / "build").string(), "\" -G Ninja >\"" + log.string()})
    command += part;
  command += "\" 2>&1";
  const int status = std::system(command.c_str());
  // CMake wraps its messages: one space for every run of blanks and line ends.
  said.clear();
  for (char c : marrow_test::ReadScratch(log.string())) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || (!said.empty() && said.back() != ' ')) said += blank ? ' ' : c;
  }
  return status == 0;
}

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "int stray;\n";
}

}  // namespace

// Every kind of stray source is named; the C sources outside platform/ stop it too, by their
// own rule, which every configuration applies.
TEST(ConfigureRefuses, SourcesNoTargetTakes) {
  const fs::path tree = fs::path(marrow_test::SaveScratchDir("configure")) / "tree";
  LinkTree(MARROW_SOURCE_DIR, tree);
  const std::vector<std::string> stray = {
      "zindle/stray.cc", "duzozarer/synth/stray.cxx", "stray.c",
      "assets/stray.c",  "marrowfest/sub/stray.cpp",  "tests/zindle/stray_helper.cpp"};
  for (const std::string& f : stray) Touch(tree / f);
  std::string said;
  EXPECT_FALSE(Configure(tree, said));
  for (const std::string& f : stray) EXPECT_NE(said.find(f), std::string::npos) << f << "\n" << said;
  EXPECT_NE(said.find("built by no target"), std::string::npos) << said;

  for (const std::string& f : stray) fs::remove(tree / f);
  Touch(tree / "zindle/ux/stray.c");
  EXPECT_FALSE(Configure(tree, said));
  EXPECT_NE(said.find("zindle/ux/stray.c: C sources are built only in platform/"), std::string::npos) << said;

  // Without them the copy configures, so the refusals above were theirs.
  fs::remove(tree / "zindle/ux/stray.c");
  EXPECT_TRUE(Configure(tree, said)) << said;
}
