/*
 * Checks typed access to a byte buffer and the loaders that fill memory from files. Peeks and
 * pokes are tried inside, across and beyond the end. The file tests write into scratch folders,
 * load back, and tell a failed load (null) from an empty file (a buffer of length 0). The last
 * test drives three loaders through one table, each with its own size limit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/databuffer.h"
#include "platform/filesystem.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"

using namespace mojo;

TEST(DataBuffer, PeeksAreLittleEndianAndZeroOutside) {
  DataBuffer b(std::vector<uint8_t>{0x34, 0x12, 0xFF, 0xFF, 0x80});
  EXPECT_EQ(b.Length(), 5);
  EXPECT_EQ(b.PeekUShort(0), 0x1234);
  EXPECT_EQ(b.PeekShort(2), -1);
  EXPECT_EQ(b.PeekUShort(2), 0xFFFF);
  EXPECT_EQ(b.PeekUByte(4), 0x80);
  EXPECT_EQ(b.PeekByte(4), -128);
  EXPECT_EQ(b.PeekInt(0), static_cast<int32_t>(0xFFFF1234));
  // Any value not wholly inside reads 0.
  EXPECT_EQ(b.PeekUByte(5), 0);
  EXPECT_EQ(b.PeekUByte(-1), 0);
  EXPECT_EQ(b.PeekUShort(4), 0);
  EXPECT_EQ(b.PeekInt(2), 0);
  // The largest offset guards the bounds check itself: adding the value's size to it would
  // overflow.
  EXPECT_EQ(b.PeekUByte(INT64_MAX), 0);
  // Strings are cut at the end instead of refused: of the 10 bytes asked for, the 2 that exist
  // come back.
  EXPECT_EQ(b.PeekString(3, 10), "\xFF\x80");
  EXPECT_EQ(b.PeekString(9, 1), "");
  b.PokeUShort(4, 0xAAAA);  // would cross the end: ignored
  EXPECT_EQ(b.PeekUByte(4), 0x80);
  b.PokeFloat(0, 1.5f);
  EXPECT_EQ(b.PeekFloat(0), 1.5f);
}

TEST(DataBuffer, LoadsAWholeFile) {
  const std::string dir = marrow_test::ScratchDir("databuffer") + "/";
  ASSERT_TRUE(CreateDir(dir));
  ASSERT_TRUE(SaveString(std::string("\x01\x00\x02", 3), dir + "three.bin"));
  auto b = DataBuffer::Load(dir + "three.bin");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Length(), 3);
  EXPECT_EQ(b->PeekUShort(1), 0x0200);
  EXPECT_EQ(DataBuffer::Load(dir + "missing.bin"), nullptr);
  EXPECT_EQ(DataBuffer::Load(dir), nullptr);
  ASSERT_TRUE(SaveString("", dir + "empty.bin"));
  auto e = DataBuffer::Load(dir + "empty.bin");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Length(), 0);
  EXPECT_EQ(e->PeekUByte(0), 0);
}

TEST(DataBuffer, FilesPastEachLimitAreRefusedUnread) {
  std::string dir = marrow_test::SaveScratchDir("sparse-platform");
  std::vector<uint8_t> kept;  // what LoadBytes loads into
  struct Case {
    const char* what;
    int64_t limit;
    std::function<bool(const std::string&)> load;  // true when it loaded
  } cases[] = {
      {"DataBuffer::Load", INT_MAX, [](const std::string& p) { return DataBuffer::Load(p) != nullptr; }},
      {"LoadString", LOAD_MAX_BYTES, [](const std::string& p) { return !LoadString(p).empty(); }},
      {"LoadBytes", 1000, [&kept](const std::string& p) { return LoadBytes(p, kept, 1000); }},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "big.bin";
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, c.limit + 1, "x"));
    bool loaded = true;
    // The three bytes stand for a caller's old content, which a refused LoadBytes must leave
    // alone.
    kept = {1, 2, 3};
    int64_t read = 0;
    std::string out =
        marrow_test::Printed([&] { read = marrow_test::BytesRead([&] { loaded = c.load(path); }); });
    EXPECT_FALSE(loaded) << c.what;
    // Under 64 KiB read shows that the size was checked before the content was loaded.
    EXPECT_LT(read, 1 << 16) << c.what;
    EXPECT_EQ(kept.size(), 3u) << c.what;
    EXPECT_EQ(out, "Cant load " + path + ": too large (" + std::to_string(c.limit + 1) + " bytes, at most " +
                       std::to_string(c.limit) + ")\n")
        << c.what;
    // For LoadBytes this is exactly its limit of 1000, so the limit itself is still accepted.
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, std::min<int64_t>(c.limit, 1000), "x"));
    EXPECT_TRUE(c.load(path)) << c.what;
    if (c.limit == 1000) {
      EXPECT_EQ(kept.size(), 1000u) << c.what;
    }
  }
  // What has no size to ask is read only up to the limit.
  std::vector<uint8_t> zeros;
  bool loaded = true;
  // The total is unknown here, so the message says "more than" the limit instead of giving a size.
  EXPECT_EQ(marrow_test::Printed([&] { loaded = LoadBytes("/dev/zero", zeros, 100000); }),
            "Cant load /dev/zero: too large (more than 100000 bytes)\n");
  EXPECT_FALSE(loaded);
}
