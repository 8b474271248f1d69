#include <gtest/gtest.h>

#include <cmath>

#include "platform/strings.h"
#include "support/printed.h"

using namespace mojo;

TEST(Strings, CharacterCodesTakeBytesAsSigned) {
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Asc("Abc", 0), 65);
  EXPECT_EQ(Chr(0xFFC1), "\xC1");  // a 16-bit code keeps its low byte
  EXPECT_EQ(Asc("\xC1", 0), 0xFFC1);
  EXPECT_EQ(Asc("\x80", 0), 0xFF80);
  EXPECT_EQ(Asc("\x7F", 0), 0x7F);
  EXPECT_EQ(Code("\xC1", 0), 0xC1);
  EXPECT_EQ(Val("\xFF"
                "x"),
            0xFFFF);
  // Outside the text there is no character: 0 rather than a read past the end.
  EXPECT_EQ(Asc("A", 1), 0);
  EXPECT_EQ(Asc("A", -1), 0);
  EXPECT_EQ(Val(""), 0);
  EXPECT_EQ(Chr(0).size(), 1u);
}

TEST(Strings, LeadingNumbers) {
  struct Case {
    const char* text;
    int i;
    double d;
  } cases[] = {
      {"42", 42, 42},
      {"42abc", 42, 42},
      {"-17x", -17, -17},
      {"+5", 5, 5},
      {"abc", 0, 0},
      {"", 0, 0},
      {" 7", 0, 0},
      {"-", 0, 0},
      {"3.75kg", 3, 3.75},
      {".5", 0, 0.5},
      {"1e3", 1, 1000},
      {"2e", 2, 2},
      {"0x1F", 0, 0},
      {"inf", 0, 0},
      {"nan", 0, 0},
      {"-0.25", 0, -0.25},
      {"99999999999", 2147483647, 99999999999.0},
      {"-99999999999", -2147483647 - 1, -99999999999.0},
      {"1e400", 1, HUGE_VAL},
      {"-2e999x", -2, -HUGE_VAL},
      {"1e-400", 1, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToInt(c.text), c.i) << c.text;
    EXPECT_DOUBLE_EQ(ToDouble(c.text), c.d) << c.text;
  }
  EXPECT_EQ(ToLong("99999999999999999999999"), INT64_MAX);
  EXPECT_EQ(ToLong("-9223372036854775808"), INT64_MIN);
}

TEST(Strings, FloatTextHasNineSignificantDigits) {
  EXPECT_EQ(Str(0.1f), "0.100000001");
  EXPECT_EQ(Str(1.0f), "1");
  EXPECT_EQ(Str(-2.5f), "-2.5");
  EXPECT_EQ(Str(0.0f), "0");
  EXPECT_EQ(Str(123), "123");
  EXPECT_EQ(Str(-7), "-7");
  EXPECT_EQ(Str(1e10f), "1e+10");
  EXPECT_EQ(Str(1.0 / 3.0), "0.333333333");
  EXPECT_EQ(Str(1e-5f), "9.99999975e-06");
}

TEST(Strings, SlicesClampInsteadOfThrowing) {
  const std::string t = "abcdef";
  EXPECT_EQ(Slice(t, 2), "cdef");
  EXPECT_EQ(Slice(t, 1, 3), "bc");
  EXPECT_EQ(Slice(t, -2), "ef");
  EXPECT_EQ(Slice(t, 0, -1), "abcde");
  EXPECT_EQ(Slice(t, 10), "");
  EXPECT_EQ(Slice(t, -100, 100), "abcdef");
  EXPECT_EQ(Slice(t, 4, 2), "");
  EXPECT_EQ(Left(t, 10), "abcdef");
  EXPECT_EQ(Left(t, -1), "");
  EXPECT_EQ(Right(t, 2), "ef");
  EXPECT_EQ(Right(t, 99), "abcdef");
  EXPECT_EQ(Mid(t, 4, 10), "ef");
  EXPECT_EQ(Mid(t, -2, 3), "a");
  EXPECT_EQ(Mid(t, 9, 1), "");
}

TEST(Strings, CaseFindSplit) {
  EXPECT_EQ(ToUpper("abc.Z\xE9"), "ABC.Z\xE9");  // only ASCII letters change
  EXPECT_EQ(ToLower("Sample.WAV"), "sample.wav");
  EXPECT_EQ(Find("a=b=c", "="), 1);
  EXPECT_EQ(Find("a=b=c", "=", 2), 3);
  EXPECT_EQ(Find("abc", "x"), -1);
  EXPECT_EQ(Find("abc", "a", 99), -1);
  EXPECT_EQ(FindLast("a=b=c", "="), 3);
  EXPECT_TRUE(StartsWith("asset::x", "asset::"));
  EXPECT_TRUE(EndsWith("song.rs", ".rs"));
  EXPECT_EQ(Split("a\nb\n", "\n"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(Split("x  y", " "), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_EQ(Split("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Join({"a", "b"}, ", "), "a, b");
  EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
  EXPECT_EQ(Trim("\t x \r\n"), "x");
}

TEST(Strings, Latin1AndUtf8) {
  EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(Utf8ToLatin1("caf\xC3\xA9"), "caf\xE9");
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC"), "?");  // the euro sign has no Latin-1 byte
  EXPECT_EQ(Utf8ToLatin1("a\xC3"), "a?");        // cut-off sequence
  EXPECT_EQ(Utf8ToLatin1("\xC0\x80"), "??");     // overlong form
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
  EXPECT_TRUE(IsValidUtf8(Latin1ToUtf8(all)));
  EXPECT_FALSE(IsValidUtf8("\xFF"));
}

// Standard output is UTF-8: what already is (a path, a message from the system) goes out as
// it is, and every other byte above 0x7F is the program's one-byte text, a Latin-1 letter.
TEST(Strings, PrintShowsUtf8AsItIsAndOtherBytesAsLatin1) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},                                                        // Latin-1
      {"/T\xC3\xA9l\xC3\xA9/\xD0\x97\xD0\xB0", "/T\xC3\xA9l\xC3\xA9/\xD0\x97\xD0\xB0"},  // UTF-8
      {"\xF0\x9F\x8E\xB5 \xFF\xE9", "\xF0\x9F\x8E\xB5 \xC3\xBF\xC3\xA9"},                // both
      {"a\xC3", "a\xC3\x83"},            // a sequence cut off is a letter
      {"\xC0\x80", "\xC3\x80\xC2\x80"},  // an overlong form too
      {"del\x7Fu00E9", "del\x7Fu00E9"},  // DEL is an ASCII byte
  };
  for (const auto& c : cases)
    EXPECT_EQ(marrow_test::Printed([&] { Print(c.text); }), c.shown + "\n") << c.text;
}
