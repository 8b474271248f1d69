/*
 * Checks that what the byte writer appends, the reader takes back in the same order and widths,
 * low byte first unless a BE read is used. A failed read is sticky: it uses up the rest, and later
 * reads give zero or empty text.
 */
#include "platform/bytecursor.h"

#include <gtest/gtest.h>

TEST(ByteCursor, WriterAndReaderAgreeOnEveryWidth) {
  mojo::ByteWriter w;
  w.U8(0xAB);
  w.I16(-2);
  w.I32(0x12345678);
  w.F32(1.5f);
  w.F64(-0.25);
  w.Str("tag");
  // One byte for U8, then -2 as FE FF, then the 32-bit value from its low byte up.
  EXPECT_EQ(w.bytes.substr(0, 7), std::string("\xAB\xFE\xFF\x78\x56\x34\x12", 7));

  mojo::ByteReader r(w.bytes);
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.I32(), 0x12345678);
  EXPECT_EQ(r.F32(), 1.5f);
  EXPECT_EQ(r.F64(), -0.25);
  EXPECT_EQ(r.Str(3), "tag");
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteCursor, ReadingPastTheEndFailsForGood) {
  const std::string bytes("\x01\x02\x03", 3);
  mojo::ByteReader r(bytes);
  EXPECT_EQ(r.I16(), 0x0201);
  EXPECT_EQ(r.I32(), 0);  // only one byte left: nothing is read
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.U8(), 0);  // the byte that was there stays out of reach
  EXPECT_EQ(r.Str(1), "");

  mojo::ByteReader s(bytes);
  s.Seek(100);  // clamped to the end
  EXPECT_EQ(s.Position(), 3u);
  EXPECT_TRUE(s.Ok());
  // Seek clamps, but a skip past the end counts as a failed read.
  s.Skip(1);
  EXPECT_FALSE(s.Ok());
}

TEST(ByteCursor, BigEndianReadsTakeTheHighByteFirst) {
  const std::string bytes("\x89\x50\x4E\x47\x0D\x0A", 6);
  mojo::ByteReader r(bytes);
  EXPECT_EQ(r.U32BE(), 0x89504E47u);
  EXPECT_EQ(r.U16BE(), 0x0D0A);
  EXPECT_EQ(r.U16BE(), 0);
  EXPECT_FALSE(r.Ok());
}
