// Checks that a writer saves whole or not at all: with the save stream cut at each write call
// in turn (the first call puts half its bytes and fails, then the second, ... until a save
// makes fewer calls than the cut), the call answers false, the old file is byte-identical (or,
// for a writer that never replaces another file, none appears) and no temporary file is left
// beside it; without the fault it answers true and writes what it wrote before. The cut is
// the file stream's own failure (ScopedSaveWriteFault), not a path of its own: a save that
// stops checking its stream fails here.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "support/printed.h"
#include "support/scratch.h"

namespace marrow_test {

namespace save_checks_detail {

inline int FilesIn(const std::string& dir) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  return files;
}

// old: the file at the target before each cut save, or none.
inline void CutAtEveryWrite(const std::string& dir, const std::string& fileName,
                            const std::function<bool(const std::string&)>& save,
                            const std::optional<std::string>& old) {
  const std::string probe = dir + "probe-" + fileName;
  ASSERT_TRUE(save(probe)) << fileName;
  ASSERT_GT(mojo::GetFileSize(probe), 0) << fileName;

  const std::string target = dir + fileName;
  if (old) {
    ASSERT_TRUE(mojo::SaveBytes(*old, target));
  }
  const int files = FilesIn(dir);
  // Far more calls than any of our files needs; a writer past it would make this loop crawl.
  constexpr int64_t MOST_CALLS = 100000;
  int64_t call = 0;
  for (;; ++call) {
    ASSERT_LT(call, MOST_CALLS) << fileName << ": more write calls than a save should make";
    bool saved = true;
    bool met = false;
    {
      mojo::ScopedSaveWriteFault fault(call);
      saved = save(target);
      met = fault.Met();
    }
    if (!met) break;
    EXPECT_FALSE(saved) << fileName << " cut at write call " << call;
    if (old) {
      EXPECT_EQ(mojo::LoadString(target), *old) << fileName << " cut at write call " << call;
    } else {
      EXPECT_FALSE(std::filesystem::exists(target)) << fileName << " cut at write call " << call;
    }
    EXPECT_EQ(FilesIn(dir), files) << fileName << " cut at write call " << call
                                   << ": a temporary file was left";
    if (::testing::Test::HasFailure()) return;  // one report, not one per call
  }
  EXPECT_GT(call, 0) << fileName << ": the save met no fault at its first write call";
  if (!old) {
    // The run that met no fault saved the file; the check ends with a save over it.
    std::filesystem::remove(target);
  }
  EXPECT_TRUE(save(target)) << fileName;
  EXPECT_EQ(mojo::LoadString(target), mojo::LoadString(probe)) << fileName;
}

}  // namespace save_checks_detail

// save(path) writes the file at path and answers whether it did.
inline void ExpectWholeOrNothing(const std::string& dir, const std::string& fileName,
                                 const std::function<bool(const std::string&)>& save) {
  save_checks_detail::CutAtEveryWrite(dir, fileName, save, "the old file, which must survive");
}

// The same for a writer that never replaces a file holding something else: each cut save
// leaves no file at path.
inline void ExpectWholeOrNoFile(const std::string& dir, const std::string& fileName,
                                const std::function<bool(const std::string&)>& save) {
  save_checks_detail::CutAtEveryWrite(dir, fileName, save, std::nullopt);
}

// save(path) refuses what its file cannot hold: it answers false, says `why`, and the old
// file at path is byte-identical.
inline void ExpectRefusedAndKept(const std::string& dir, const std::string& fileName,
                                 const std::function<bool(const std::string&)>& save,
                                 const std::string& why) {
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
