/*
 * Checks the binary stream interface over memory and over files. Values are written, the position
 * is moved back, and the same calls in the same order read them again, since the bytes carry no
 * type marks. Reads that cannot be met give zero or the bytes that are there, rather than an
 * error. The file tests also follow gStreamFilePath, a global that opening a stream changes, so
 * the order of the opens matters there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/filesystem.h"
#include "platform/stream.h"
#include "support/bytes.h"
#include "support/scratch.h"

using namespace mojo;

namespace {
std::string ScratchDir() { return marrow_test::ScratchDir("stream") + "/"; }
using marrow_test::Bytes;
}  // namespace

// Negative values and patterns with the top bit set show that signed and unsigned reads of one
// width differ: the byte 0xFE reads as -2 or as 254.
TEST(Stream, EveryWidthIsLittleEndianAndRoundTrips) {
  MemoryStream m;
  m.WriteByte(-2);
  m.WriteUByte(0xFE);
  m.WriteShort(-2);
  m.WriteUShort(0xABCD);
  m.WriteInt(-123456789);
  m.WriteUInt(0xDEADBEEF);
  m.WriteLong(-1234567890123456789LL);
  m.WriteULong(0xFEDCBA9876543210ULL);
  m.WriteFloat(0.1f);
  m.WriteDouble(-2.5e300);
  EXPECT_EQ(m.Length(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8);
  // Offset 4 skips the two single bytes and the first short. The slice then holds 0xABCD and
  // -123456789, which is 0xF8A432EB, each with its low byte first.
  EXPECT_EQ(m.Bytes().substr(4, 6), Bytes({0xCD, 0xAB, 0xEB, 0x32, 0xA4, 0xF8}));
  m.Seek(0);
  EXPECT_EQ(m.ReadByte(), -2);
  EXPECT_EQ(m.ReadUByte(), 0xFE);
  EXPECT_EQ(m.ReadShort(), -2);
  EXPECT_EQ(m.ReadUShort(), 0xABCD);
  EXPECT_EQ(m.ReadInt(), -123456789);
  EXPECT_EQ(m.ReadUInt32(), 0xDEADBEEFu);
  EXPECT_EQ(m.ReadLong(), -1234567890123456789LL);
  EXPECT_EQ(m.ReadULong(), 0xFEDCBA9876543210ULL);
  EXPECT_EQ(m.ReadFloat(), 0.1f);
  EXPECT_EQ(m.ReadFloat64(), -2.5e300);
  EXPECT_TRUE(m.Eof());
}

TEST(Stream, ReadsPastTheEndGiveZero) {
  MemoryStream m(Bytes({0x01, 0x02, 0x03}));
  EXPECT_EQ(m.ReadShort(), 0x0201);
  EXPECT_EQ(m.ReadInt(), 0);  // only one byte left: the value is not there whole
  EXPECT_TRUE(m.Eof());
  EXPECT_EQ(m.ReadUByte(), 0);
  EXPECT_EQ(m.ReadByte(), 0);
  EXPECT_EQ(m.ReadDouble(), 0.0);
  EXPECT_EQ(m.ReadCString(), "");
  EXPECT_EQ(m.ReadString(4), "");
  // The failed ReadInt used up the one byte left, so the position stands at the end, 3, and the
  // later reads do not move it.
  EXPECT_EQ(m.Position(), 3);
  // Seek clamps into the stream.
  EXPECT_EQ(m.Seek(99), 3);
  EXPECT_EQ(m.Seek(-5), 0);
  // The seek to 0 put data ahead of the position again, so the zero read next comes from the close
  // and not from reaching the end.
  m.Close();
  EXPECT_EQ(m.ReadUByte(), 0);
  EXPECT_TRUE(m.Eof());
}

TEST(Stream, Strings) {
  MemoryStream m;
  m.WriteCString("zt5palette");
  m.WriteBytes("AB\xE9");
  m.WriteString("\xE9");  // UTF-8, no length, no terminator
  // The count is of UTF-8 bytes, not characters: four characters are stored as 5 bytes, because E9
  // becomes C3 A9.
  m.WriteSizedString("caf\xE9");
  // The length is given because the text holds zero bytes: 11 for the terminated string, 3 raw, 2
  // for the UTF-8 character, then 4 of count and 5 of text make 25.
  EXPECT_EQ(m.Bytes(), std::string("zt5palette\0AB\xE9\xC3\xA9\x05\0\0\0caf\xC3\xA9", 25));
  m.Seek(0);
  EXPECT_EQ(m.ReadCString(), "zt5palette");
  EXPECT_EQ(m.ReadString(3), "AB\xE9");
  EXPECT_EQ(m.ReadString(0), "");
  EXPECT_EQ(m.ReadString(-1), "");
  // ReadString hands back the stored bytes as they are, while ReadSizedString turns UTF-8 back
  // into single-byte characters.
  EXPECT_EQ(m.ReadString(2), "\xC3\xA9");
  EXPECT_EQ(m.ReadSizedString(), "caf\xE9");
  // A zero-terminated read runs to the end when no zero comes.
  MemoryStream open(std::string("JASC-PAL\r\n0100"));
  EXPECT_EQ(open.ReadCString(), "JASC-PAL\r\n0100");
}

TEST(Stream, SizedStringWithBadCountReadsWhatIsThere) {
  // The count reads as 2147483647 with two bytes behind it, so the result is cut to those two.
  MemoryStream huge(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}));
  EXPECT_EQ(huge.ReadSizedString(), "ab");
  // This count is -1: only its four bytes are consumed, and the 'a' stays unread.
  MemoryStream negative(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}));
  EXPECT_EQ(negative.ReadSizedString(), "");
  EXPECT_EQ(negative.Position(), 4);
  MemoryStream big(std::string("abc"));
  EXPECT_EQ(big.ReadString(1 << 30), "abc");
}

TEST(FileStream, ModesAndTheOpenedPath) {
  const std::string path = ScratchDir() + "modes.bin";
  // A file left by an earlier run would make the missing-file checks below fail.
  DeleteFile(path);

  // A marker value tells the two kinds of failure apart: a bad mode leaves the global alone, while
  // a valid mode on a missing file empties it.
  gStreamFilePath = "before";
  EXPECT_EQ(FileStream::Open(path, "a"), nullptr);  // invalid mode: global untouched
  EXPECT_EQ(FileStream::Open(path, "rb"), nullptr);
  EXPECT_EQ(gStreamFilePath, "before");
  EXPECT_EQ(FileStream::Open(path, "r"), nullptr);  // missing file
  EXPECT_EQ(gStreamFilePath, "");
  EXPECT_EQ(FileStream::Open(path, "rw"), nullptr);         // "rw" does not create
  EXPECT_EQ(FileStream::Open(ScratchDir(), "r"), nullptr);  // a folder is not a file

  {
    // The inner scope ends the writer before the same file is opened again and its length is
    // checked.
    auto w = FileStream::Open(path, "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gStreamFilePath, path);
    w->WriteInt(0x11223344);
    w->WriteCString("hi");
    // Four bytes of int, two letters and the terminator.
    EXPECT_EQ(w->Length(), 7);
    EXPECT_EQ(w->ReadUByte(), 0);  // write-only
  }
  {
    auto rw = FileStream::Open(path, "rw");
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(rw->Length(), 7);
    EXPECT_EQ(rw->ReadInt(), 0x11223344);
    // The int read left the position at 4, so this replaces 'h' and the next read gives 'i' at 5.
    rw->WriteUByte('H');  // switching from reading to writing in place
    EXPECT_EQ(rw->ReadUByte(), 'i');
    // Offset 7 is just past the string's terminator at 6, so the short extends the file from 7 to
    // 9 bytes and the string stays whole.
    rw->Seek(7);
    rw->WriteUShort(0xBEEF);
    EXPECT_EQ(rw->Length(), 9);
    rw->Close();
    EXPECT_FALSE(rw->IsOpen());
    EXPECT_EQ(rw->ReadInt(), 0);
  }
  auto r = FileStream::Open(path, "r");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Length(), 9);
  r->Seek(4);
  EXPECT_EQ(r->ReadCString(), "Hi");
  EXPECT_EQ(r->ReadUShort(), 0xBEEF);
  EXPECT_TRUE(r->Eof());
  EXPECT_EQ(r->ReadUInt(), 0u);
  r->WriteInt(5);  // read-only: nothing written
  EXPECT_EQ(GetFileSize(path), 9);
}

TEST(Stream, AssetPathsOpenInTheAssetsFolder) {
  // Reach a scratch file through the assets folder beside the test program, by a path
  // relative to that folder, so that nothing is written into the assets themselves.
  namespace fs = std::filesystem;
  if (!IsDir(AssetsDir())) GTEST_SKIP() << "no assets folder beside the program";
  const std::string real = ScratchDir() + "stream_asset.bin";
  // The file has to exist before the next step, as fs::canonical fails on a missing path. Its four
  // bytes are 42 as a little-endian int.
  ASSERT_TRUE(SaveString(std::string("\x2A\0\0\0", 4), real));
  const std::string name = fs::relative(fs::canonical(real), fs::canonical(AssetsDir())).string();
  auto s = Stream::Open("asset::" + name, "r");
  ASSERT_NE(s, nullptr);
  // The global holds the folder joined with the name as given, not the resolved path in real.
  EXPECT_EQ(gStreamFilePath, AssetsDir() + name);
  EXPECT_GT(GetFileTime(gStreamFilePath), 0);
  EXPECT_EQ(s->ReadInt(), 42);
  EXPECT_EQ(Stream::Open("asset::" + name + ".missing", "r"), nullptr);
  EXPECT_EQ(Stream::Open("asset::" + name, "x"), nullptr);
  // Only the exact lower-case prefix is an asset path.
  EXPECT_EQ(Stream::Open("ASSET::" + name, "r"), nullptr);
}
