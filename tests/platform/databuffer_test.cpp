#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/databuffer.h"
#include "platform/filesystem.h"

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
  EXPECT_EQ(b.PeekUByte(INT64_MAX), 0);
  EXPECT_EQ(b.PeekString(3, 10), "\xFF\x80");
  EXPECT_EQ(b.PeekString(9, 1), "");
  b.PokeUShort(4, 0xAAAA);  // would cross the end: ignored
  EXPECT_EQ(b.PeekUByte(4), 0x80);
  b.PokeFloat(0, 1.5f);
  EXPECT_EQ(b.PeekFloat(0), 1.5f);
}

TEST(DataBuffer, LoadsAWholeFile) {
  const char* env = std::getenv("MARROW_TEST_TMP");
  std::string dir = (env && *env ? std::string(env) : std::filesystem::temp_directory_path().string()) + "/databuffer/";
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
