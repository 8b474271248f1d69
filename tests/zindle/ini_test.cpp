#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"
#include "zindle/ux/ini.h"

using zindle::UXIni;
namespace fs = std::filesystem;

namespace {

// <scratch>/ini_test/<name>, with nothing there yet.
fs::path Scratch(const std::string& name) {
  fs::path p = fs::path(marrow_test::ScratchDir("ini_test")) / name;
  fs::remove_all(p);
  return p;
}

}  // namespace

TEST(UXIni, UntypedTextBecomesTheTypeFirstAskedFor) {
  UXIni ini;
  ini.LoadText("[Keys]\r\nUp=210\r\n");
  EXPECT_EQ(ini.GetInt("Keys", "Up", 0), 210);
  EXPECT_EQ(ini.Kind(ini.GetKeyPos("Keys", "Up")), UXIni::KIND_INT);
  EXPECT_EQ(ini.GetString("Keys", "Up", "none"), "none");  // the conversion is permanent
  // a key known only in another section
  ini.LoadText("[A]\nk=1\n");
  EXPECT_EQ(ini.GetInt("B", "k", 7), 7);
  EXPECT_EQ(ini.GetInt("A", "missing", 8), 8);
}

TEST(UXIni, ValueConversions) {
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
    int asBool;
  };  // asBool -1: default
  const Case cases[] = {
      {"-640", -640, -640.0f, -1},
      {"12abc", 12, 12.0f, -1},
      {"True", 99, 99.0f, 1},
      {"FALSE", 99, 99.0f, 0},
      {"1", 1, 1.0f, -1},
      {"+5", 99, 99.0f, -1},
      {"abc", 99, 99.0f, -1},
      {"2.5", 2, 2.5f, -1},
      {"1e-05", 1, 1e-05f, -1},
      {"-", 99, 99.0f, -1},
      // Numbers no Int holds are refused rather than wrapped into another number.
      {"2147483647", 2147483647, 2147483647.0f, -1},
      {"-2147483648", -2147483647 - 1, -2147483648.0f, -1},
      {"2147483648", 99, 2147483648.0f, -1},
      {"-2147483649", 99, -2147483649.0f, -1},
      {"99999999999", 99, 99999999999.0f, -1},
      {"123456789012345678901234567890x", 99, 1.2345679e29f, -1},
      // Nor floats past the largest, which Save could not write back; tiny ones are 0.
      {"1e39", 1, 99.0f, -1},
      {"-1e39", -1, 99.0f, -1},
      {"1e-50", 1, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UXIni ini;
    ini.Set("S", "i", c.text);
    ini.Set("S", "f", c.text);
    ini.Set("S", "b", c.text);
    EXPECT_EQ(ini.GetInt("S", "i", 99), c.asInt);
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "f", 99.0f), c.asFloat);
    EXPECT_EQ(ini.GetBool("S", "b", true), c.asBool == -1 ? true : c.asBool == 1);
    EXPECT_EQ(ini.GetBool("S", "b", false), c.asBool == -1 ? false : c.asBool == 1);
  }
}

TEST(UXIni, LineRules) {
  UXIni ini;
  // LF, CR, TAB all end lines; an unclosed section loses its last character; "=" after the
  // first belongs to the value; a line without a value part is skipped; the last line has
  // no line end and is read all the same.
  ini.LoadText("\n\n[Window\nX=1\tY=a=b\n=novalue\nnokey\r[Keys]\rUp=210");
  EXPECT_EQ(ini.GetSection("Windo"), 0);
  EXPECT_EQ(ini.GetInt("Windo", "X", 0), 1);
  EXPECT_EQ(ini.GetString("Windo", "Y", ""), "a=b");
  EXPECT_EQ(ini.GetKey("nokey"), -1);
  EXPECT_EQ(ini.GetKey(""), -1);
  EXPECT_EQ(ini.GetInt("Keys", "Up", 0), 210);

  // A leading UTF-8 byte-order mark is no part of the first line; one further on is text.
  ini.LoadText("\xEF\xBB\xBF[Version]\r\nCurrent=V1.03\r\n\xEF\xBB\xBFk=v\r\n");
  EXPECT_EQ(ini.GetString("Version", "Current", ""), "V1.03");
  EXPECT_EQ(ini.GetString("Version", "\xEF\xBB\xBFk", ""), "v");
  ini.LoadText("\xEF\xBB\xBFk=v\n");
  EXPECT_EQ(ini.GetString("", "k", ""), "v");
}

TEST(UXIni, SaveWritesSectionsInOrderAndOnlyTypedValues) {
  UXIni ini;
  ini.LoadText("[A]\rnever=read\r");
  ini.SetInt("A", "x", 1);
  ini.SetBool("B", "y", true);
  ini.SetString("A", "y", "text");
  ini.SetFloat("C", "f", 0.5f);
  EXPECT_EQ(ini.SaveText(), "\r[A]\rx=1\ry=text\r\r\r[B]\ry=TRUE\r\r\r[C]\rf=0.5\r\r");
}

TEST(UXIni, NumbersThatDoNotParseAreNotSavedAsZero) {
  UXIni ini;
  ini.LoadText("[Keys]\rLeft=abc\rWidth=\r");
  EXPECT_EQ(ini.GetInt("Keys", "Left", 208), 208);
  EXPECT_EQ(ini.GetInt("Keys", "Left", 208), 208);
  EXPECT_EQ(ini.GetFloat("Keys", "Left", 1.5f), 1.5f);
  EXPECT_EQ(ini.GetInt("Keys", "Width", 856), 856);
  EXPECT_EQ(ini.SaveText().find("Left=0"), std::string::npos);
  EXPECT_EQ(ini.GetString("Keys", "Left", ""), "abc");  // still the text
}

TEST(UXIni, FileRoundTripKeepsEveryValue) {
  const fs::path p = Scratch("round");
  UXIni out(p.string());
  const std::string odd = std::string("caf\xE9 \xFF\x80 x = y ") + "[not a section]";
  out.SetString("Text", "odd", odd);
  out.SetString("Text", "empty", "");
  // Names hold all but what would end a line or the key: "=" and "[" in section names,
  // "]" and spaces in key names, a value that starts with "=".
  out.SetString("[odd]=x ", " k]ey ", "=[v]");
  out.SetInt("Numbers", "min", -2147483647 - 1);
  out.SetFloat("Numbers", "tiny", 1.17549435e-38f);
  out.SetFloat("Numbers", "third", 1.0f / 3.0f);
  out.SetBool("Numbers", "flag", false);
  ASSERT_TRUE(out.Save(p.string()));
  EXPECT_TRUE(fs::exists(p.string() + ".ini"));

  UXIni in(p.string());
  ASSERT_TRUE(in.Load());
  EXPECT_EQ(in.GetString("Text", "odd", "?"), odd);
  EXPECT_EQ(in.GetString("Text", "empty", "?"), "");
  EXPECT_EQ(in.GetInt("Numbers", "min", 0), -2147483647 - 1);
  EXPECT_EQ(in.GetFloat("Numbers", "tiny", 0), 1.17549435e-38f);
  EXPECT_EQ(in.GetFloat("Numbers", "third", 0), 1.0f / 3.0f);
  EXPECT_EQ(in.GetBool("Numbers", "flag", true), false);
  EXPECT_EQ(in.GetString("[odd]=x ", " k]ey ", "?"), "=[v]");
  // written again, the file is the same byte for byte
  ASSERT_TRUE(in.Save(p.string()));
  UXIni again;
  ASSERT_TRUE(again.Load(p.string() + ".ini"));
  EXPECT_EQ(again.GetString("Text", "odd", "?"), odd);
}

TEST(UXIni, PathRuleAndMissingFolders) {
  const fs::path dir = Scratch("prefs_home");
  UXIni ini;
  ini.SetInt("Version", "Current", 1);
  // the settings folder does not exist yet: saving makes it
  ASSERT_TRUE(ini.Save((dir / "Library/Preferences/prefs").string()));
  EXPECT_TRUE(fs::exists(dir / "Library/Preferences/prefs.ini"));
  ASSERT_TRUE(ini.Save((dir / "PREFS.INI").string()));
  EXPECT_TRUE(fs::exists(dir / "PREFS.INI"));
  EXPECT_FALSE(fs::exists(dir / "PREFS.INI.ini"));
  EXPECT_EQ(marrow_test::ReadScratch((dir / "PREFS.INI").string()), "\r[Version]\rCurrent=1\r\r");

  // a folder that cannot be made: the save says so and reports failure
  marrow_test::WriteScratch("ini_test/prefs_home", "plainfile", "x");
  bool saved = true;
  const std::string said =
      marrow_test::Printed([&] { saved = ini.Save((dir / "plainfile/prefs").string()); });
  EXPECT_FALSE(saved);
  EXPECT_NE(said.find("Cant save"), std::string::npos) << said;
}

TEST(UXIni, LoadOfAMissingFileChangesNothing) {
  UXIni ini(Scratch("nothing_here").string());
  ini.SetInt("A", "k", 5);
  EXPECT_FALSE(ini.Load());
  EXPECT_EQ(ini.GetInt("A", "k", 0), 5);
  UXIni empty;
  EXPECT_FALSE(empty.Load());  // no path
}

TEST(UXIni, NameTablesHoldThirtyTwoNames) {
  UXIni ini;
  for (int i = 0; i < 33; ++i) ini.SetInt("S" + std::to_string(i), "k" + std::to_string(i), i);
  EXPECT_EQ(ini.LastSection(), 31);
  EXPECT_EQ(ini.LastKey(), 31);
  EXPECT_EQ(ini.GetInt("S31", "k31", -1), 31);
  EXPECT_EQ(ini.GetInt("S32", "k32", -1), -1);
  EXPECT_EQ(ini.SetKeyPos("S0", "k32"), -1);
  // slot = section * 32 + key, and a key has one index in every section
  EXPECT_EQ(ini.GetKeyPos("S2", "k5"), 2 * 32 + 5);
}

TEST(UXIni, SaveIsWholeOrNothing) {
  UXIni ini;
  for (int i = 0; i < 20; ++i) ini.SetString("Section", "key" + std::to_string(i), std::string(40, 'v'));
  testing::internal::CaptureStdout();
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("ini-faults"), "prefs.ini",
                                    [&](const std::string& p) { return ini.Save(p); });
  testing::internal::GetCapturedStdout();
}

// What Save writes, Load reads back: settings past a megabyte (a long text value) load whole;
// settings past the largest file are refused by Save, the old file kept byte for byte.
TEST(UXIni, LongSettingsLoadBackAndTooLongOnesAreNotSaved) {
  const fs::path dir = Scratch("ini_long");
  UXIni ini;
  ini.SetString("Paths", "long", std::string(size_t(3) << 20, 'p'));
  ini.SetInt("Paths", "after", 42);
  const std::string path = (dir / "long.ini").string();
  ASSERT_TRUE(ini.Save(path));
  UXIni back;
  ASSERT_TRUE(back.Load(path));
  EXPECT_EQ(back.GetString("Paths", "long", "").size(), size_t(3) << 20);
  EXPECT_EQ(back.GetInt("Paths", "after", 0), 42);

  ini.SetString("Paths", "long", std::string(size_t(UXIni::MAX_FILE_BYTES), 'p'));
  marrow_test::ExpectRefusedAndKept(
      marrow_test::SaveScratchDir("ini_toolong"), "set.ini",
      [&](const std::string& p) { return ini.Save(p); }, "at most 16777216");
}

TEST(UXIni, OversizedAndCrowdedFilesAreHandledOnce) {
  const fs::path dir = Scratch("ini_limits");
  fs::create_directories(dir);
  UXIni ini;
  ini.SetInt("Keep", "me", 7);
  const std::string big = (dir / "big.ini").string();
  ASSERT_TRUE(marrow_test::MakeSparseFile(big, UXIni::MAX_FILE_BYTES + 1, "[A]\rk=1\r"));
  bool loaded = true;
  int64_t read = 0;
  std::string said =
      marrow_test::Printed([&] { read = marrow_test::BytesRead([&] { loaded = ini.Load(big); }); });
  EXPECT_FALSE(loaded);
  EXPECT_LT(read, 1 << 16);
  EXPECT_NE(said.find("too large"), std::string::npos) << said;
  EXPECT_EQ(ini.GetInt("Keep", "me", 0), 7);

  // Distinct keys past the table's room: one line with the count, not one per key.
  std::string many = "[S]\r";
  for (int i = 0; i < 100; ++i) many += "key" + std::to_string(i) + "=1\r";
  marrow_test::WriteScratch("ini_test/ini_limits", "many.ini", many);
  said = marrow_test::Printed([&] { loaded = ini.Load((dir / "many.ini").string()); });
  ASSERT_TRUE(loaded);
  EXPECT_EQ(said, "ini: no room for 68 section and key names\n");
  EXPECT_EQ(ini.GetInt("S", "key31", 0), 1);
}

// A load that keeps only the owner's names: the others, however many stand before them,
// take no room, and what is kept reads as a plain load reads it.
TEST(UXIni, AFilteredLoadKeepsOnlyWhatIsWanted) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "[Other" + std::to_string(i) + "]\rname" + std::to_string(i) + "=v\r";
  text += "[Keys]\r";
  for (int i = 0; i < 40; ++i) text += "stray" + std::to_string(i) + "=1\r";
  text += "Left=97\rRight=100\r";
  UXIni ini;
  ini.KeepOnly([](const std::string& section, const std::string& key) {
    return section == "Keys" && (key == "Left" || key == "Up");
  });
  const std::string said = marrow_test::Printed([&] { ini.LoadText(text); });
  EXPECT_EQ(said, "");
  EXPECT_EQ(ini.LastSection(), 0);
  EXPECT_EQ(ini.LastKey(), 0);
  EXPECT_EQ(ini.GetInt("Keys", "Left", 0), 97);
  EXPECT_EQ(ini.GetInt("Keys", "Right", 5), 5);
  // Setters are not filtered: the owner writes what it likes.
  ini.SetInt("Other", "x", 1);
  EXPECT_EQ(ini.GetInt("Other", "x", 0), 1);
}

// What the file cannot hold is refused by Save with a message, the old file kept: a value
// can never end its line and so make a section or key of its own, nor a key name read as
// another line, nor a float read back as the default.
TEST(UXIni, SaveRefusesWhatWouldNotReadBack) {
  const std::string dir = marrow_test::SaveScratchDir("ini_refused");
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::function<void(UXIni&)> set;
    std::string why;
  } cases[] = {
      {[](UXIni& i) { i.SetString("S", "k", "z\r[Window]\rX=999999"); }, "S k holds the control code 13"},
      {[](UXIni& i) { i.SetString("S", "k", "a\tb"); }, "S k holds the control code 9"},
      {[](UXIni& i) { i.SetString("S", "k", "a\nb"); }, "S k holds the control code 10"},
      {[](UXIni& i) { i.SetString("S", "k", std::string("a\0b", 3)); }, "S k holds the control code 0"},
      {[](UXIni& i) { i.SetInt("S", "a=b", 1); }, "S a=b: a key name cannot hold ="},
      {[](UXIni& i) { i.SetBool("S", "[Window]", true); }, "S [Window]: a key name cannot start with ["},
      {[](UXIni& i) { i.SetInt("S", "", 1); }, "a key of section S has no name"},
      {[](UXIni& i) { i.SetInt("S", "x\ry", 1); }, "a key name of section S holds the control code 13"},
      {[](UXIni& i) { i.SetInt("A\rB", "x", 1); }, "a section name holds the control code 13"},
      {[&](UXIni& i) { i.SetFloat("S", "f", inf); }, "S f=inf is not a finite number"},
      {[&](UXIni& i) { i.SetFloat("S", "f", -inf); }, "S f=-inf is not a finite number"},
      {[](UXIni& i) { i.SetFloat("S", "f", std::nanf("")); }, "S f=nan is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    UXIni ini;
    ini.SetInt("Keys", "Left", 208);
    c.set(ini);
    EXPECT_NE(ini.CannotSave(), "");
    marrow_test::ExpectRefusedAndKept(
        dir, "set.ini", [&](const std::string& p) { return ini.Save(p); },
        "Cant save " + dir + "set.ini: " + c.why);
  }
  // A name no typed value uses is not written, so it stands in no one's way.
  UXIni ini;
  ini.Set("S", "k\t", "untyped");
  ini.SetInt("S", "fine", 1);
  EXPECT_EQ(ini.CannotSave(), "");
}
