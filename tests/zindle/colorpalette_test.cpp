/*
 * Checks how a palette reads, writes and refuses its files, and how its setters and colour
 * searches treat values at and past their limits. Files are built as byte strings, put in a
 * scratch directory and loaded; saved files are read back as bytes or loaded into a second
 * palette. The refusal tests look at the result and also at the palette or the old file, which
 * must be left as it was. Tests share the scratch directory and reuse file names, but each builds
 * its own palettes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"
#include "zindle/colorpalette.h"

using mojo::Color;
using zindle::ColorPalette;
namespace fs = std::filesystem;

namespace {

using marrow_test::LE32;
using marrow_test::LEF32;

// Only names a path in the scratch directory; Write is what puts bytes there.
fs::path Scratch(const std::string& name) { return fs::path(marrow_test::ScratchDir("palette_test")) / name; }

// A zt5palette file: header, count, grid and the given colours (r, g, b, a floats).
std::string PaletteFile(uint32_t count, uint32_t w, uint32_t h,
                        const std::vector<std::array<float, 4>>& colours) {
  // The explicit length 11 takes in the zero byte after the ten letters, which is part of the
  // header.
  std::string s("zt5palette", 11);
  // count is written as given and is not derived from the colours, so a caller can build a file
  // that promises more colours than it holds.
  s += LE32(count) + LE32(w) + LE32(h);
  for (const auto& c : colours) s += LEF32(c[0]) + LEF32(c[1]) + LEF32(c[2]) + LEF32(c[3]);
  return s;
}

// Returns the path of the written file, so the call can stand directly as the argument of a
// loader.
std::string Write(const std::string& name, const std::string& bytes) {
  return marrow_test::WriteScratch("palette_test", name, bytes);
}

}  // namespace

TEST(ColorPalette, LoadsAFileOfFortyEightColours) {
  std::vector<std::array<float, 4>> colours;
  // Red carries the index, so entry 47 can be told from its neighbours by its lowest byte.
  for (int i = 0; i < 48; ++i) colours.push_back({i / 255.0f, 0.5f, 1.0f, 0.999f});
  const std::string path = Write("p48.zt5palette", PaletteFile(48, 16, 3, colours));
  ColorPalette p(path);
  EXPECT_EQ(p.count, 48);
  EXPECT_EQ(p.gridX, 16);
  EXPECT_EQ(p.gridY, 3);
  EXPECT_EQ(p.path, path);
  EXPECT_GT(p.fileTime, 0);
  // 1.0 reads as 255, 0.5 as 127 and 0.999 as 254 (truncated)
  EXPECT_EQ(p.GetRGB(47), 47u | 127u << 8 | 255u << 16 | 254u << 24);
  EXPECT_EQ(p.baseColors[47], p.colors[47]);
  // The first entry past the 48 loaded colours is still zero.
  EXPECT_EQ(p.GetRGB(48), 0u);
  EXPECT_EQ(p.GetRGB(300), p.GetRGB(255));  // indices clamp
  EXPECT_EQ(p.GetRGB(-1), p.GetRGB(0));
  EXPECT_EQ(p.GetR(47), 47);
  EXPECT_EQ(p.GetG(47), 127);
  EXPECT_EQ(p.GetB(47), 255);
  const Color c = p.GetRGBA(47);
  EXPECT_FLOAT_EQ(c.g, 127 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 254 / 255.0f);
  // GetBGRA swaps red and blue: the blue byte, 255, comes back in r.
  EXPECT_FLOAT_EQ(p.GetBGRA(47).r, 1.0f);
  // The file has not changed since fileTime was taken, so there is nothing newer to report.
  EXPECT_FALSE(p.Reload());
  // a newer copy of the file on disk is reported, not read
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  EXPECT_TRUE(p.Reload());
}

TEST(ColorPalette, GarbageComponentsGiveZeroBytes) {
  // None of these fits an integer, where a plain cast would be undefined in C++, so Pack has to
  // catch them before converting.
  EXPECT_EQ(ColorPalette::Pack(NAN, INFINITY, -INFINITY, 1e30f), 0u);
  // 2.0 * 255 is 510, or 0x1FE, whose low byte is 254; -1/255 * 255 is -1, whose low byte is 255.
  // Pack wraps such values, while SetRGBA refuses them.
  EXPECT_EQ(ColorPalette::Pack(2.0f, -1.0f / 255.0f, 0, 0), 254u | 255u << 8);  // low 8 bits kept
}

TEST(ColorPalette, WriterLayoutAndRoundTrips) {
  ColorPalette p;
  p.SetGridXY(2, 1);
  p.SetRGBA(0, 255, 0, 0, 255);  // stored 0xAARRGGBB: GetR gives the third value
  // The Color overload puts red in the lowest byte, where GetR reads it; the overload with four
  // integers puts its first value in bits 16 to 23, where GetB reads it.
  p.SetRGBA(1, Color(0.5f, 0.25f, 1.0f, 0.0f));
  EXPECT_EQ(p.GetR(0), 0);
  EXPECT_EQ(p.GetB(0), 255);
  EXPECT_EQ(p.GetRGB(1) >> 24, 255u);  // alpha forced
  const std::string path = Scratch("two.zt5palette").string();
  ASSERT_TRUE(p.SavePalette(path));
  const std::string bytes = marrow_test::ReadScratch(path);
  // 11 bytes of header, 12 of count and grid, and 2 colours of 16 bytes make 55.
  ASSERT_EQ(bytes.size(), 55u);
  EXPECT_EQ(bytes.substr(0, 23), std::string("zt5palette", 11) + LE32(2) + LE32(2) + LE32(1));
  // The first float of a record is the lowest byte of the entry, here 0 although SetRGBA was given
  // 255 first.
  EXPECT_EQ(bytes.substr(23, 4), LEF32(p.GetR(0) / 255.0f));

  // Every grid the writer can write loads back, 256 and 1024 cells included.
  for (int grid : {2, 16, 32}) {
    SCOPED_TRACE(grid);
    ColorPalette out;
    // The mask keeps the first value within a byte, as SetRGBA refuses anything past 255: i = 40
    // gives 280, which becomes 24.
    for (int i = 0; i < 256; ++i) out.SetRGBA(i, (i * 7) & 255, i, 255 - i, 255);
    out.SetGridXY(grid, grid);
    const std::string file = Scratch("grid" + std::to_string(grid) + ".zt5palette").string();
    ASSERT_TRUE(out.SavePalette(file));
    ColorPalette in;
    ASSERT_TRUE(in.LoadPalette(file));
    EXPECT_EQ(in.count, grid * grid);
    // Both counts follow the grid, so a 32 x 32 file reports 1024 although the palette holds 256
    // entries.
    EXPECT_EQ(in.maxColor, grid * grid);
    EXPECT_EQ(in.gridX, grid);
    // Compares only cells that are both in the file and in the table: 4 for the 2 x 2 grid, 256
    // for the 32 x 32 one.
    for (int i = 0; i < std::min(256, grid * grid); ++i) ASSERT_EQ(in.colors[i], out.colors[i]) << i;
  }
}

// Each field at the limits its setter takes and just past them: the grid is kept within
// 1..32, a colour that would wrap to another byte is refused and the entry kept; saved and
// loaded, the palette comes back field by field.
TEST(ColorPalette, WhatTheSettersTakeLoadsBackAsItIs) {
  // A row pairs what the setters are given with what must be left afterwards. Components are
  // scaled by 255 and cut toward zero before the range check: 1.003 gives 255.765 and is kept as
  // 255, -0.003 gives -0.765 and is kept as 0, but 1.01 gives 257 and is refused.
  struct Case {
    const char* name;
    int gridX, gridY;  // given to the setters
    int keptX, keptY;
    std::function<void(ColorPalette&)> set;
    uint32_t entry1;  // entry 1 afterwards (it starts at 0x01020304)
    bool refused;
  } cases[] = {
      {"lowest", 1, 1, 1, 1, [](ColorPalette& p) { p.SetRGBA(1, 0, 0, 0, 0); }, 0u, false},
      {"highest", 32, 32, 32, 32, [](ColorPalette& p) { p.SetRGBA(1, 255, 255, 255, 255); }, 0xFFFFFFFFu,
       false},
      {"grid past", 0, 33, 1, 32, [](ColorPalette& p) { p.SetRGBA(1, Color(0, 0, 0)); }, 0xFF000000u, false},
      {"components 0 and 1", 16, 2, 16, 2, [](ColorPalette& p) { p.SetRGBA(1, Color(1, 0, 1)); }, 0xFFFF00FFu,
       false},
      {"a byte truncated", 2, 1, 2, 1, [](ColorPalette& p) { p.SetRGBA(1, Color(1.003f, -0.003f, 0.5f)); },
       0xFF7F00FFu, false},
      {"value -1", 2, 1, 2, 1, [](ColorPalette& p) { p.SetRGBA(1, -1, 0, 0, 255); }, 0x01020304u, true},
      {"value 256", 2, 1, 2, 1, [](ColorPalette& p) { p.SetRGBA(1, 0, 0, 0, 256); }, 0x01020304u, true},
      {"component 1.01", 2, 1, 2, 1, [](ColorPalette& p) { p.SetRGBA(1, Color(1.01f, 0, 0)); }, 0x01020304u,
       true},
      {"component -0.01", 2, 1, 2, 1, [](ColorPalette& p) { p.SetRGBA(1, Color(0, -0.01f, 0)); }, 0x01020304u,
       true},
      {"component NaN", 2, 1, 2, 1, [](ColorPalette& p) { p.SetRGBA(1, Color(0, 0, NAN)); }, 0x01020304u,
       true},
  };
  const std::string path = Scratch("limits.zt5palette").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorPalette p;
    // Written straight into the table, so the starting value does not depend on the setter under
    // test.
    p.colors[1] = 0x01020304u;
    p.GridX(c.gridX);
    p.GridY(c.gridY);
    const std::string said = marrow_test::Printed([&] { c.set(p); });
    // Checked both ways: a refusal has to be printed, and an accepted value must not print one.
    EXPECT_EQ(said.find("refused") != std::string::npos, c.refused) << said;
    EXPECT_EQ(p.gridX, c.keptX);
    EXPECT_EQ(p.gridY, c.keptY);
    EXPECT_EQ(p.colors[1], c.entry1);
    bool saved = false, loaded = false;
    ColorPalette back;
    marrow_test::Printed([&] {
      saved = p.SavePalette(path);
      loaded = back.LoadPalette(path);
    });
    // Asserted outside the lambda, because a failing ASSERT inside it would leave only the lambda
    // and the test would go on.
    ASSERT_TRUE(saved && loaded);
    EXPECT_EQ(back.gridX, p.gridX);
    EXPECT_EQ(back.gridY, p.gridY);
    for (int i = 0; i < std::min(256, p.gridX * p.gridY); ++i)
      ASSERT_EQ(back.colors[size_t(i)], p.colors[size_t(i)]) << i;
  }
  // The grid fields past what the reader takes are refused by the save, the old file kept.
  for (auto [x, y] : {std::pair{0, 4}, std::pair{4, 33}}) {
    ColorPalette p;
    // Set on the fields directly: GridX and GridY would turn 0 into 1 and 33 into 32, and the save
    // would never meet a bad grid.
    p.gridX = x, p.gridY = y;
    marrow_test::ExpectRefusedAndKept(
        marrow_test::SaveScratchDir("palette-refused"), "grid.zt5palette",
        [&](const std::string& f) { return p.SavePalette(f); }, "outside 1..32");
  }
  ColorPalette n;
  int index = 0;
  marrow_test::Printed([&] { index = n.GetNewColor(Color(2, 0, 0)); });
  EXPECT_EQ(index, -1);
  // Slot 1 is the first that GetNewColor hands out, so a refused colour must not leave it marked
  // as used.
  EXPECT_FALSE(n.slotUsed[1]);
}

TEST(ColorPalette, BadPaletteFilesFailAndChangeNothing) {
  const std::vector<std::array<float, 4>> one = {{1, 0, 0, 1}};
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Most rows break one thing in an otherwise good file. 0xFFFFFFFF reads as -1 in a signed count,
  // 1025 is one more than 32 * 32, and 17 bytes end the file two bytes into the grid width.
  const Case cases[] = {
      {"wrong header", std::string("zt5palettx", 11) + PaletteFile(1, 1, 1, one).substr(11)},
      {"header without zero", "zt5palette1" + PaletteFile(1, 1, 1, one).substr(11)},
      {"count beyond a 32 x 32 grid", PaletteFile(1025, 1, 1, one)},
      {"negative count", PaletteFile(0xFFFFFFFF, 1, 1, one)},
      {"grid height 33", PaletteFile(1, 1, 33, one)},
      {"grid width 0", PaletteFile(1, 0, 1, one)},
      {"colours cut short", PaletteFile(2, 2, 1, one)},
      {"header cut short", PaletteFile(1, 1, 1, one).substr(0, 17)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad.zt5palette", c.bytes);
    ColorPalette p;
    p.SetRGBA(0, Color(0, 1, 0));
    // A value that none of the files holds, so a count stored before the checks are finished would
    // show.
    p.count = 7;
    const auto before = p.colors;
    bool loaded = true;
    const std::string said = marrow_test::Printed([&] { loaded = p.LoadPalette(path); });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(said.empty());  // says why
    EXPECT_EQ(p.colors, before);
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.gridX, 16);
    EXPECT_EQ(p.gridY, 16);
  }
  ColorPalette p;
  bool loadedV = true;
  const std::string cant =
      marrow_test::Printed([&] { loadedV = p.LoadVPalette(Scratch("missing.zt5palette").string()); });
  EXPECT_FALSE(loadedV);
  // The message is compared whole, with its path and line end.
  EXPECT_EQ(cant, "Cant Load " + Scratch("missing.zt5palette").string() + "\n");
}

TEST(ColorPalette, JascPalText) {
  // The body has no line end after its last colour, so each row can add its own ending.
  const std::string body = "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 255 0";
  struct Case {
    const char* name;
    std::string text;
    uint32_t entry1;
  };
  // In the last row -1 wraps to 255 and 300 to 44. The long number ends in the byte 255 whether it
  // is held at 2147483647 or cut to its low bits.
  const Case cases[] = {
      {"final line end", body + "\r\n", 0xFF00FF00u},
      {"no final line end: the last colour is kept", body, 0xFF00FF00u},
      {"a zero byte ends the text and its last value", body + std::string(1, '\0') + "\n0 0 255\n",
       0xFF00FF00u},
      {"values wrap to their byte", "JASC-PAL\n0100\n2\n1 2 3\n-1 300 99999999999\n",
       0xFF000000u | 255u | 44u << 8 | 0xFFu << 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorPalette p;
    // Filled with a nonzero pattern and given a 3 x 3 grid, so that the cleared entries and the 16
    // x 16 grid can only come from the load.
    p.colors.fill(0x12345678u);
    p.SetGridXY(3, 3);
    ASSERT_TRUE(p.LoadPal(Write("t.pal", c.text)));
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.maxColor, 2);
    EXPECT_EQ(p.gridX, 16);
    EXPECT_EQ(p.gridY, 16);
    EXPECT_EQ(p.colors[1], c.entry1);
    EXPECT_EQ(p.colors[2], 0u);  // cleared
  }
  ColorPalette p;
  EXPECT_EQ(p.colors[0], 0u);
  ASSERT_TRUE(p.LoadPal(Write("t.pal", cases[0].text)));
  EXPECT_EQ(p.colors[0], 0xFF0000FFu);  // opaque red
  // Entry 5 lies past the loaded colours, where a successful load would clear it; it keeps its 1
  // because the two bad files fail before that step.
  p.colors[5] = 1;
  EXPECT_FALSE(p.LoadPal(Write("t.pal", "JASC-PAX\n0100\n1\n1 2 3\n")));
  EXPECT_FALSE(p.LoadPal(Write("t.pal", "JASC")));
  EXPECT_EQ(p.colors[5], 1u);
  // Reading stops at the first character that is not part of the number, and text without a number
  // gives 0.
  EXPECT_EQ(ColorPalette::StringToInt("-12x3"), -12);
  EXPECT_EQ(ColorPalette::StringToInt("x"), 0);
}

TEST(ColorPalette, LumoStepOver) {
  const std::string head = std::string("zt5lumo", 8);
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
  };
  // The integer after the header is the last tag, so n stands for n + 1 records of 15 bytes: 2
  // needs 45 bytes and -1 needs none. The row with 256 has all its 257 records, so only the limit
  // on the tag can refuse it.
  const Case cases[] = {
      {"count 2: three records", head + LE32(2) + LE32(9947) + LE32(8873) + std::string(45, 'x'), true},
      {"one byte short", head + LE32(2) + LE32(9947) + LE32(8873) + std::string(44, 'x'), false},
      {"an empty store: no record", head + LE32(0xFFFFFFFFu) + LE32(9947) + LE32(8873), true},
      {"a last tag past 255", head + LE32(256) + LE32(9947) + LE32(8873) + std::string(257 * 15, 'x'), false},
      {"a last tag of -2", head + LE32(0xFFFFFFFEu) + LE32(9947) + LE32(8873), false},
      {"wrong markers", head + LE32(0) + LE32(9946) + LE32(8873) + std::string(15, 'x'), false},
      {"wrong header", std::string("zt5lumx", 8) + LE32(0) + LE32(9947) + LE32(8873) + std::string(15, 'x'),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojo::MemoryStream s(c.bytes);
    EXPECT_EQ(ColorPalette::ReadLumo(s, "t"), c.result);
    // A step-over that succeeds must end exactly behind the last record; where a failed one stops
    // is left open.
    if (c.result) {
      EXPECT_EQ(s.Position(), s.Length());
    }
  }
  ColorPalette p;
  EXPECT_TRUE(p.LoadLumo(Write("t.zt5lumo", cases[0].bytes)));
  EXPECT_EQ(p.path, "");  // the step-over keeps no path
}

TEST(ColorPalette, NearestAndNewColours) {
  ColorPalette p;
  p.count = 10;
  for (int i = 1; i <= 10; ++i) p.SetRGBA(i, Color(0.1f * i, 0, 0));
  // Makes entry 9 an exact copy of entry 5, to test which of two equal matches wins.
  p.SetRGBA(9, p.GetRGBA(5));
  const Color q = p.GetRGBA(5);
  EXPECT_EQ(p.FindNearestColor(q, 0.01f), 5);                 // lowest of two exact matches
  // Entry 5 is at distance 0, which is not below a bound of 0, so the result is 0, meaning no
  // match.
  EXPECT_EQ(p.FindNearestColor(q, 0.0f), 0);                  // the bound is strict
  EXPECT_EQ(p.FindNearestColor(Color(0, 0, 0, 0), 1.0f), 0);  // transparent: entry 0

  // a grey query weighs the distance by half
  ColorPalette g;
  g.count = 1;
  g.SetRGBA(1, Color(0.6f, 0.6f, 0.6f));
  const Color grey(0.5f, 0.5f, 0.5f, 1);
  // Taken from the stored entry, after its cut to bytes: three channels of about 0.1 make about
  // 0.3. At this bound FindNearestColor reports no match, while GetNearestColor still returns the
  // colour of entry 1.
  const float d = 3 * (g.GetRGBA(1).r - 0.5f);
  EXPECT_EQ(g.FindNearestColor(grey, d), 0);
  EXPECT_EQ(g.GetNearestColor(grey, d), g.GetRGBA(1));

  // a huge count does not make the search long
  g.count = 2147483647;
  // The search has to stop at the end of the table, as an int index could never pass this count.
  EXPECT_EQ(g.FindNearestColor(grey, 1.0f), 1);

  ColorPalette n;
  const Color red(1, 0, 0, 1);
  EXPECT_EQ(n.GetNewColor(red), 1);
  // A colour that already has a slot gets the same slot again.
  EXPECT_EQ(n.GetNewColor(red), 1);
  EXPECT_EQ(n.GetNewColor(Color(0, 1, 0, 1)), 2);
  for (int i = 3; i < 256; ++i) EXPECT_EQ(n.GetNewColor(Color(0, 0, i / 255.0f, 1)), i);
  // Slots 1 to 255 are taken by now, so a further new colour gets -1.
  EXPECT_EQ(n.GetNewColor(Color(0.5f, 0.5f, 0.5f, 1)), -1);

  ColorPalette c;
  c.ClearRGBColors();
  EXPECT_EQ(c.GetRGB(200), 0xFF222222u);
  c.ResetRGBColors();
  EXPECT_EQ(c.GetRGB(200), 0u);
  c.GridX(0);
  c.GridY(99);
  EXPECT_EQ(c.gridX, 1);
  EXPECT_EQ(c.gridY, 32);
}

TEST(ColorPalette, SaveIsWholeOrNothing) {
  ColorPalette p;
  // gtest allows one stdout capture at a time, so this one has to be ended below before another
  // test starts its own.
  testing::internal::CaptureStdout();
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("palette-faults"), "colors.pal",
                                    [&](const std::string& path) { return p.SavePalette(path); });
  testing::internal::GetCapturedStdout();
}

// Sparse files, of any size without the disk space: one just past the largest palette (a
// full 32 x 32 grid) is refused unread and the palette keeps its colours.
TEST(ColorPalette, AFileLargerThanAnyPaletteIsRefusedUnread) {
  const std::vector<std::array<float, 4>> one = {{1, 0, 0, 1}};
  const std::string path = Scratch("huge.zt5palette").string();
  // 11 bytes of header, 12 of count and grid and 1024 colours of 16 bytes: 16407.
  const int64_t largest = 11 + 3 * 4 + 32 * 32 * 16;
  ColorPalette p;
  p.SetRGBA(0, Color(0, 1, 0));
  const auto before = p.colors;
  // The second size is 4 GiB, which becomes 0 when cut to 32 bits and would then pass as small.
  for (int64_t size : {largest + 1, int64_t(1) << 32}) {
    // The file starts with a well-formed one-colour palette, so its size is the only reason to
    // refuse it.
    ASSERT_TRUE(marrow_test::MakeSparseFile(path, size, PaletteFile(1, 1, 1, one)));
    bool loaded = true;
    int64_t read = 0;
    const std::string printed =
        marrow_test::Printed([&] { read = marrow_test::BytesRead([&] { loaded = p.LoadPalette(path); }); });
    EXPECT_FALSE(loaded) << size;
    EXPECT_LT(read, 1 << 16) << size;
    EXPECT_NE(printed.find("too large"), std::string::npos) << printed;
    EXPECT_EQ(p.colors, before) << size;
  }
  // Exactly the largest size still loads; the part of the file that was never written reads as
  // zeros and supplies the other colours.
  ASSERT_TRUE(marrow_test::MakeSparseFile(path, largest, PaletteFile(1024, 32, 32, one)));
  EXPECT_TRUE(p.LoadPalette(path));
  EXPECT_EQ(p.gridX, 32);
}
