#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "support/printed.h"
#include "support/save_checks.h"

using namespace mojo;

using marrow_test::Printed;

TEST(SafeSave, WholeOrNothingUnderFaults) {
  std::string dir = marrow_test::SaveScratchDir("safesave-faults");
  const std::string text(10000, 'x');
  marrow_test::ExpectWholeOrNothing(dir, "text.bin", [&](const std::string& p) { return SaveString(text, p); });
}

TEST(SafeSave, FailureSaysWhichFileAndWhy) {
  std::string dir = marrow_test::SaveScratchDir("safesave-reasons");
  ASSERT_TRUE(SaveBytes("old", dir + "a.txt"));
  bool saved = true;
  std::string out = Printed([&] {
    ScopedSaveFault fault(1);
    saved = SaveBytes("new text", dir + "a.txt");
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(out, "Cant save " + dir + "a.txt: No space left on device\n");

  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir + "missing/b.txt", "No such file or directory"},
      {dir, "is a folder"},
      {dir.substr(0, dir.size() - 1), "is a folder"},
      {"", "no file name"},
  };
  for (const Case& c : cases) {
    bool answer = true;
    out = Printed([&] { answer = SaveBytes("x", c.path); });
    EXPECT_FALSE(answer) << c.path;
    EXPECT_EQ(out, "Cant save " + c.path + ": " + c.reason + "\n");
  }
}

TEST(SafeSave, DeviceThatRefusesEveryByte) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  bool answer = true;
  std::string out = Printed([&] { answer = SaveBytes("settings", "/dev/full"); });
  EXPECT_FALSE(answer);
  EXPECT_EQ(out, "Cant save /dev/full: No space left on device\n");
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";

  // A plain stream on it reports the refused bytes too, at the flush or the close.
  auto s = FileStream::Open("/dev/full", "w");
  ASSERT_TRUE(s);
  s->WriteInt(7);
  EXPECT_FALSE(s->WriteFailed());  // still in the C buffer
  EXPECT_FALSE(s->Flush());
  EXPECT_TRUE(s->WriteFailed());
  EXPECT_FALSE(s->CloseChecked());
}

TEST(SafeSave, ShortStreamWritesAreReported) {
  std::string dir = marrow_test::SaveScratchDir("safesave-short");
  auto s = FileStream::Open(dir + "s.bin", "w");
  ASSERT_TRUE(s);
  s->FailWritesAfter(6);
  s->WriteInt(1);
  EXPECT_FALSE(s->WriteFailed());
  EXPECT_EQ(s->Write("abcd", 4), 2);
  EXPECT_TRUE(s->WriteFailed());
  EXPECT_EQ(s->WriteError(), ENOSPC);
  s->Close();
  EXPECT_EQ(GetFileSize(dir + "s.bin"), 6);
}

TEST(SafeSave, KeepsLinksAndPermissions) {
  std::string dir = marrow_test::SaveScratchDir("safesave-links");
  ASSERT_TRUE(SaveBytes("one", dir + "real.txt"));
  ASSERT_EQ(::chmod((dir + "real.txt").c_str(), 0640), 0);
  std::filesystem::create_symlink("real.txt", dir + "link.txt");
  ASSERT_TRUE(SaveBytes("two", dir + "link.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.txt"));
  EXPECT_EQ(LoadString(dir + "real.txt"), "two");
  struct stat st;
  ASSERT_EQ(::stat((dir + "real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}
