// Checks that a writer saves whole or not at all: with the save stream failing after n bytes
// (for several n up to the full size) the call answers false, the old file is byte-identical
// and no temporary file is left beside it; without the fault it answers true.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "support/printed.h"
#include "support/scratch.h"

namespace marrow_test {

// save(path) writes the file at path and answers whether it did.
inline void ExpectWholeOrNothing(const std::string& dir, const std::string& fileName,
                                 const std::function<bool(const std::string&)>& save) {
  const std::string probe = dir + "probe-" + fileName;
  ASSERT_TRUE(save(probe)) << fileName;
  const int64_t size = mojo::GetFileSize(probe);
  ASSERT_GT(size, 0) << fileName;

  const std::string target = dir + fileName;
  const std::string old = "the old file, which must survive";
  ASSERT_TRUE(mojo::SaveBytes(old, target));
  for (int64_t n : {int64_t(0), int64_t(1), size / 2, size - 1}) {
    {
      mojo::ScopedSaveFault fault(n);
      EXPECT_FALSE(save(target)) << fileName << " failing after " << n << " bytes";
    }
    EXPECT_EQ(mojo::LoadString(target), old) << fileName << " failing after " << n << " bytes";
  }
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 2) << fileName << ": a temporary file was left behind";
  EXPECT_TRUE(save(target)) << fileName;
  EXPECT_EQ(mojo::LoadString(target), mojo::LoadString(probe)) << fileName;
}

// save(path) refuses what its file cannot hold: it answers false, says `why`, and the old
// file at path is byte-identical.
inline void ExpectRefusedAndKept(const std::string& dir, const std::string& fileName,
                                 const std::function<bool(const std::string&)>& save, const std::string& why) {
  const std::string target = dir + fileName;
  const std::string old = "the old file, which must survive";
  ASSERT_TRUE(mojo::SaveBytes(old, target));
  bool saved = true;
  const std::string said = Printed([&] { saved = save(target); });
  EXPECT_FALSE(saved) << fileName;
  EXPECT_NE(said.find(why), std::string::npos) << said;
  EXPECT_EQ(mojo::LoadString(target), old) << fileName;
}

}  // namespace marrow_test
