// The test programs' scratch folder when the caller gives none (tests/test_main.cpp): one of
// the run's own under TMPDIR, whatever already holds a name there, removed when the run ends
// by the process that made it, never by a death test's child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace fs = std::filesystem;

// Run as it stands, and by the test below as a run given no scratch folder: a child forked
// (whose exit runs the parent's exit handlers) and a child run anew both write beside the
// parent and leave the parent's files.
TEST(ScratchFolder, DeathTestChildrenLeaveTheParentsFolder) {
  std::cout << "scratch: " << std::getenv("MARROW_TEST_TMP") << "\n";
  const std::string kept = marrow_test::WriteScratch("kept", "parent", "the parent's");
  for (const char* style : {"fast", "threadsafe"}) {
    GTEST_FLAG_SET(death_test_style, style);
    EXPECT_EXIT(
        {
          marrow_test::WriteScratch("kept", std::string("child-") + style, "a child's");
          std::exit(0);
        },
        testing::ExitedWithCode(0), "")
        << style;
    EXPECT_EQ(marrow_test::ReadScratch(kept), "the parent's") << style;
  }
}

// Two runs at once of the test above, with no MARROW_TEST_TMP and a TMPDIR where the name a
// fixed folder would take is another's (here a file, which root cannot write into either):
// each passes in a folder of its own, and TMPDIR is left as it was.
TEST(ScratchFolder, ARunGivenNoneMakesItsOwnAndRemovesIt) {
  const fs::path dir = marrow_test::SaveScratchDir("runs");
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  std::ofstream(tmp / "marrowfest-tests") << "another user's\n";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string run = "env -u MARROW_TEST_TMP -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX TMPDIR=\"" +
                    tmp.string() + "\" \"" + self +
                    "\" --gtest_filter=ScratchFolder.DeathTestChildrenLeaveTheParentsFolder";
  std::string command = "cd \"" + dir.string() + "\" || exit 1; ";
  for (const char* name : {"a", "b"})
    command += "(" + run + " >" + name + ".log 2>&1; echo $? >" + name + ".status) & ";
  command += "wait";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::vector<std::string> folders;
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    const std::string log = marrow_test::ReadScratch((dir / (std::string(name) + ".log")).string());
    EXPECT_EQ(marrow_test::ReadScratch((dir / (std::string(name) + ".status")).string()), "0\n") << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test."), std::string::npos) << log;
    const size_t at = log.find("scratch: ");
    ASSERT_NE(at, std::string::npos) << log;
    folders.push_back(log.substr(at + 9, log.find('\n', at) - at - 9));
    EXPECT_TRUE(folders.back().starts_with((tmp / "marrowfest-tests-").string())) << folders.back();
  }
  EXPECT_NE(folders[0], folders[1]);
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(tmp))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"marrowfest-tests"});
}
