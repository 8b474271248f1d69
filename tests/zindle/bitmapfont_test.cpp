// BMFont text descriptions: the reader's keys and line kinds, bad input, measuring and
// drawing on the recorded canvas batch.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/sparse_file.h"
#include "zindle/bitmapfont.h"

using zindle::BitmapFont;
namespace fs = std::filesystem;

namespace {

// A's numbers differ from each other except for page=0, so a field read from the wrong key shows
// up, and the runs of blanks check that padding between keys is skipped. There is no line end in
// it: a test that puts more lines after it must add its own.
const char* kGlyphA =
    "char id=65   x=10    y=20    width=8     height=12    xoffset=1     yoffset=2     "
    "xadvance=9     page=0  chnl=15";

}  // namespace

// The key is passed with its "=", and the value runs from there to the next blank or the end of
// the text. A missing key and a key with no value both give "", so a caller can't tell the two
// apart.
TEST(BitmapFont, GetStringTakesValueToNextBlank) {
  EXPECT_EQ(BitmapFont::GetString("a x=12 y=3", "x="), "12");
  EXPECT_EQ(BitmapFont::GetString("a x=12 y=3", "y="), "3");
  EXPECT_EQ(BitmapFont::GetString("a x=12", "z="), "");
  EXPECT_EQ(BitmapFont::GetString("x=", "x="), "");
}

TEST(BitmapFont, ReadsLinesByKind) {
  BitmapFont f;
  f.ReadDescription(
      std::string("info face=\"Pixel Sans\" Size=16 bold=0\r\n") +
          "common lineHeight=14 base=11 scaleW=128 scaleH=64 pages=1 packed=0\n"
          "page id=0 file=\"pix.png\"\n"
          "chars count=2\n" +
          kGlyphA +
          "\n"
          "char id=66 x=0 y=0 width=5 height=15 xoffset=0 yoffset=0 xadvance=6 page=0 letter=\"B\"\r\n"
          "kernings count=1\nkerning first=65 second=66 amount=-1\n",
      false);
  EXPECT_EQ(f.Size, 16);
  EXPECT_EQ(f.FaceName, "Pixel Sans");
  EXPECT_EQ(f.LineHeight, 14);
  EXPECT_EQ(f.ScaleW, 128);
  EXPECT_EQ(f.ScaleH, 64);
  EXPECT_EQ(f.PageCount, 1);
  EXPECT_EQ(f.Pages.size(), 1u);
  EXPECT_EQ(f.PageFile, "pix.png");
  EXPECT_EQ(f.CharCount, 2);
  ASSERT_EQ(f.Glyphs.size(), 2u);
  const auto& a = f.Glyphs.at(65);
  EXPECT_EQ(a.Id, 65);
  EXPECT_EQ(a.X, 10);
  EXPECT_EQ(a.Y, 20);
  EXPECT_EQ(a.Width, 8);
  EXPECT_EQ(a.Height, 12);
  EXPECT_EQ(a.XOffset, 1);
  EXPECT_EQ(a.YOffset, 2);
  EXPECT_EQ(a.XAdvance, 9);
  EXPECT_EQ(a.Page, 0);
  // A's line has no letter key, and the letter is not worked out from id 65: it stays empty.
  EXPECT_EQ(a.Letter, "");
  EXPECT_EQ(f.Glyphs.at(66).Letter, "B");  // a CR line end does not stick to the value
  // 15 is B's height, neither A's 12 nor the lineHeight of 14. Text height is built on this value,
  // so at scale 2 it is 15 × 2 = 30, where LineHeight would have given 28.
  EXPECT_EQ(f.GlyphHeight, 15);
  EXPECT_EQ(f.TextHeight(2), 30);
}

// The common line makes the page slots, so it has to come before the page lines. A page line with
// no slot leaves PageFile empty.
TEST(BitmapFont, PageLinesNeedASlot) {
  BitmapFont lower;
  lower.ReadDescription("info face=\"x\" size=16\n", false);
  EXPECT_EQ(lower.Size, 16);  // keys in any case: "size=" as the standard files write it

  BitmapFont none;
  none.ReadDescription("page id=0 file=\"a.png\"\n", false);
  EXPECT_EQ(none.PageFile, "");  // no common line before it

  BitmapFont zero;
  zero.ReadDescription("common lineHeight=8 pages=0\npage id=0 file=\"a.png\"\n", false);
  EXPECT_TRUE(zero.Pages.empty());
  EXPECT_EQ(zero.PageFile, "");

  BitmapFont named;  // a line's kind is its first word, not a word of its file name
  named.ReadDescription("common pages=1\npage id=0 file=\"common.png\"\n", false);
  EXPECT_EQ(named.PageFile, "common.png");

  BitmapFont huge;  // a wild page count makes a bounded array
  // The check comes after all three lines, so it sees just what is left once -5 has been read. A
  // positive count over the limit is checked on its own below, where 99999999 gives MAX_PAGES
  // slots.
  huge.ReadDescription("common pages=2000000000\ncommon pages=1e30\ncommon pages=-5\n", false);
  EXPECT_TRUE(huge.Pages.empty());
  huge.ReadDescription("common pages=99999999\n", false);
  EXPECT_EQ(huge.Pages.size(), size_t(BitmapFont::MAX_PAGES));
}

TEST(BitmapFont, GarbageAndTruncatedTextReadWithoutHarm) {
  // The last text is built with its length, 13, because a plain literal would end at the NUL after
  // "char id=1" and the reader would never be given the bytes behind it.
  const std::string cases[] = {"",
                               "\n\n\n",
                               "char id=",
                               "char id=65 x=",
                               "char id=-99999999999999 height=99999999999",
                               "page id",
                               "common pages=",
                               "info face=\"unclosed",
                               std::string("char id=1\0x=2", 13)};
  for (const std::string& c : cases) {
    BitmapFont f;
    f.ReadDescription(c, false);
    // Each text has at most one char line, so more than one glyph would mean that one was made
    // from garbage. Whether a broken char line gives a glyph or none is left open.
    EXPECT_LE(f.Glyphs.size(), 1u) << c;
  }
}

TEST(BitmapFont, MeasuresAndRenders) {
  BitmapFont f;
  f.ReadDescription(kGlyphA, false);
  // 9 is A's xadvance; B has no glyph and is measured as 8. Render differs here: it skips B
  // without advancing, so the same text at the same scale ends 18 further on, not 34.
  EXPECT_EQ(f.TextWidth("AB", 2), 34);  // (9 + 8) × 2
  EXPECT_EQ(f.TextWidth("", 2), 0);

  auto target = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  // Without a picture nothing is drawn.
  EXPECT_EQ(f.Render(canvas, "AB", 5, 7, 2, 3), 5);
  EXPECT_TRUE(canvas.Vertices().empty());
  EXPECT_FALSE(canvas.TextureFilteringEnabled());

  // The arguments are x 5, y 7, x scale 2 and y scale 3. Offsets are scaled as well as sizes, so A
  // starts at (5 + 1 × 2, 7 + 2 × 3) = (7, 13) and its opposite corner is (7 + 16, 13 + 36) = (23,
  // 49). No common line was read, so texture coordinates can't come from ScaleW and ScaleH: they
  // are divided by the picture's own 64, from 10/64 to (10 + 8)/64 across.
  f.FontImage = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::FilterMipmap);
  EXPECT_EQ(f.Render(canvas, "AB", 5, 7, 2, 3), 5 + 18);  // only A is drawn and advances
  const auto& v = canvas.Vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].x, 5 + 1 * 2);
  EXPECT_FLOAT_EQ(v[0].y, 7 + 2 * 3);
  EXPECT_FLOAT_EQ(v[2].x, 7 + 8 * 2);
  EXPECT_FLOAT_EQ(v[2].y, 13 + 12 * 3);
  EXPECT_FLOAT_EQ(v[0].s, 10.0f / 64);
  EXPECT_FLOAT_EQ(v[0].t, 20.0f / 64);
  EXPECT_FLOAT_EQ(v[2].s, 18.0f / 64);
  EXPECT_FLOAT_EQ(v[2].t, 32.0f / 64);
  ASSERT_EQ(canvas.DrawOps().size(), 1u);
  // The picture was made with FilterMipmap, yet the glyph has to be recorded with filtering off.
  EXPECT_FALSE(canvas.DrawOps()[0].filter);
}

// Two sources of pictures are told apart here. The page line names a file that isn't there, while
// tiny.png lies beside the description and becomes FontImage, which the width of 16 confirms.
TEST(BitmapFont, LoadsFilesBesideEachOther) {
  fs::path dir = marrow_test::ScratchDir("bitmapfont_test");
  std::string base = (dir / "tiny").string();
  std::ofstream(base + ".fnt", std::ios::binary)
      << "common lineHeight=10 pages=1\npage id=0 file=\"no_such_page.png\"\n"
      << kGlyphA << "\n";
  mojo::Pixmap pm(16, 16);
  ASSERT_TRUE(pm.Save(base + ".png"));

  testing::internal::CaptureStdout();
  BitmapFont f(base + ".txt");  // the extension is replaced
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("invalid image no_such_page.png"), std::string::npos) << out;
  EXPECT_EQ(f.Glyphs.size(), 1u);
  ASSERT_NE(f.FontImage, nullptr);
  EXPECT_EQ(f.FontImage->Width(), 16);
  EXPECT_EQ(f.Pages.size(), 1u);
  // A page whose image fails to load keeps its slot as a null pointer, so the size of Pages does
  // not show that there are pictures in it.
  EXPECT_EQ(f.Pages[0], nullptr);

  testing::internal::CaptureStdout();
  // A constructor has no result to return, so a missing file shows only in the printed message and
  // the empty glyph table. The font can still be measured: three characters without glyphs at 8
  // each make 24.
  BitmapFont missing((dir / "absent.fnt").string());
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("unable to load text"), std::string::npos);
  EXPECT_TRUE(missing.Glyphs.empty());
  EXPECT_EQ(missing.TextWidth("abc", 1), 24);
  EXPECT_FALSE(missing.LoadFont((dir / "absent").string()));
}

// A description is kept only when it gives a glyph; lines end at LF, CR or CR LF; a quoted
// value is read whole, blanks and all.
TEST(BitmapFont, DescriptionsWithoutAGlyphAreRefusedAndLineEndsAndQuotesRead) {
  const std::string dir = marrow_test::SaveScratchDir("bitmapfont-forms");
  const std::string glyphB = "char id=66 x=1 y=2 width=3 height=4 xadvance=5 letter=\"B\"";
  // The text in "said" is looked for anywhere in the output, so other messages may stand around
  // it. "lineHeight" counts only for forms that load; a refused one is compared with the 7 the
  // font had before.
  struct Case {
    const char* what;
    std::string text;
    bool loads;
    float lineHeight;
    const char* said;
    const char* face = "";
  } cases[] = {
      {"the XML form",
       "<?xml version=\"1.0\"?>\n<font>\n<common lineHeight=\"10\" pages=\"1\"/>\n"
       "<chars count=\"1\">\n<char id=\"66\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n</chars>\n</font>\n",
       false, 0, "gives no glyph; the font is kept"},
      {"no char line", "info face=\"x\" size=8\ncommon lineHeight=10 pages=0\n", false, 0, "gives no glyph"},
      {"CR line ends", "common lineHeight=10 pages=1\rpage id=0 file=\"my font_0.png\"\r" + glyphB + "\r",
       true, 10, "invalid image my font_0.png\n"},
      {"CR LF line ends", "common lineHeight=11 pages=0\r\n" + glyphB + "\r\n", true, 11, ""},
      {"LF line ends", "common lineHeight=12 pages=0\n" + glyphB, true, 12, ""},
      // A line is known by its first word, whatever its names hold.
      {"a page file named uncommon",
       "common lineHeight=9 pages=1\npage id=0 file=\"uncommon_0.png\"\n" + glyphB, true, 9,
       "invalid image uncommon_0.png\n"},
      {"a page file holding info face",
       "common lineHeight=8 pages=1\npage id=0 file=\"info face.png\"\n" + glyphB, true, 8,
       "invalid image info face.png\n"},
      // Blanks before the first word are spaces and tabs; a leading byte-order mark is no word.
      {"lines indented by tabs and spaces",
       "\tcommon lineHeight=6 pages=1\n \t page id=0 file=\"tab.png\"\n\t\t" + glyphB + "\n", true, 6,
       "invalid image tab.png\n"},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "info face=\"Marked\" size=8\ncommon lineHeight=5 pages=0\n" +
           glyphB,
       true, 5, "", "Marked"},
  };
  // Each case starts from a new font holding glyph 65 and line height 7, then loads the form over
  // it. As the form can only bring glyph 66, the two ids show what was kept and what was added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir + "font.fnt", std::ios::binary | std::ios::trunc)
        << kGlyphA << "\ncommon lineHeight=7\n";
    BitmapFont f;
    ASSERT_TRUE(f.LoadFont(dir + "font"));
    // The local copy keeps the image alive through the second load, so no new image can take its
    // address and the pointer comparison below is reliable.
    const auto picture = f.FontImage = std::make_shared<mojo::Image>(8, 8, mojo::TextureFlags::None);
    std::ofstream(dir + "form.fnt", std::ios::binary | std::ios::trunc) << c.text;
    // Starting from the opposite of the expected result makes the check fail if the lambda never
    // sets it.
    bool loaded = !c.loads;
    const std::string out = marrow_test::Printed([&] { loaded = f.LoadFont(dir + "form"); });
    EXPECT_EQ(loaded, c.loads) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(f.Glyphs.count(65), 1u);  // a load adds to the glyphs the font has
    EXPECT_EQ(f.Glyphs.count(66), c.loads ? 1u : 0u);
    EXPECT_EQ(f.LineHeight, c.loads ? c.lineHeight : 7);
    EXPECT_EQ(f.FontImage == picture, !c.loads);  // a refused load keeps the picture too
    EXPECT_EQ(f.FaceName, c.face);
    // The count check above does not stop the test, and at() throws on a missing glyph, so the
    // lookup is guarded again.
    if (c.loads && f.Glyphs.count(66) == 1) {
      EXPECT_EQ(f.Glyphs.at(66).Height, 4);
      EXPECT_EQ(f.Glyphs.at(66).XAdvance, 5);
      EXPECT_EQ(f.Glyphs.at(66).Letter, "B");
    }
  }

  struct Quoted {
    const char* line;
    const char* file;
    const char* letter;
  } quoted[] = {
      {"page id=0 file=\"my font_0.png\"", "my font_0.png", ""},
      {"page id=0 file=\"a  b.png\" chnl=0", "a  b.png", ""},
      {"page id=0 file=\"plain.png\"", "plain.png", ""},
      {"char id=32 x=0 letter=\" \"", "", " "},
      {"char id=34 x=0 letter=\"\"\"", "", "\""},
      {"char id=65 letter=\"A\" x=1", "", "A"},
  };
  for (const Quoted& q : quoted) {
    SCOPED_TRACE(q.line);
    BitmapFont f;
    // The common line gives the page lines their slot; without it PageFile would stay empty for
    // every row.
    f.ReadDescription(std::string("common pages=1\n") + q.line, false);
    EXPECT_EQ(f.PageFile, q.file);
    EXPECT_EQ(f.Glyphs.empty() ? std::string() : f.Glyphs.begin()->second.Letter, q.letter);
  }
}

// Results past the int range must stop at its ends. Converting an out-of-range float or a NaN to
// int is undefined in C++, so the bounds have to be applied before the conversion; NaN is given as
// 0.
TEST(BitmapFont, HugeAdvancesAndScalesSaturate) {
  BitmapFont f;
  f.ReadDescription("char id=65 xadvance=2147483647 height=2147483647\nchar id=66 xadvance=-2147483648\n",
                    false);
  EXPECT_EQ(f.TextWidth("A", 1), 2147483647);
  EXPECT_EQ(f.TextWidth("AAAA", 1e30f), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus is applied.
  EXPECT_EQ(f.TextWidth("BB", 1), -2147483647 - 1);
  EXPECT_EQ(f.TextWidth("A", std::nanf("")), 0);
  EXPECT_EQ(f.TextHeight(4), 2147483647);
  EXPECT_EQ(f.TextHeight(-4), -2147483647 - 1);
}

TEST(BitmapFont, DescriptionsPastTheLargestAreRefusedAndTheFontKept) {
  const std::string dir = marrow_test::SaveScratchDir("bitmapfont-huge");
  std::ofstream(dir + "font.fnt", std::ios::binary) << kGlyphA << "\n";
  BitmapFont f;
  bool first = false;
  marrow_test::Printed([&] { first = f.LoadFont(dir + "font"); });
  ASSERT_TRUE(first);
  // The limit itself is still accepted. 2 GiB is 2147483648, one more than a signed 32-bit size
  // can hold, so a size narrowed to int would turn negative and could slip under the limit.
  struct Case {
    const char* what;
    int64_t size;
    bool loads;
  } cases[] = {
      {"the largest description", BitmapFont::MAX_DESCRIPTION_BYTES, true},
      {"one byte more", BitmapFont::MAX_DESCRIPTION_BYTES + 1, false},
      {"2 GiB", int64_t(2) << 30, false},
  };
  for (const Case& c : cases) {
    const std::string glyphB = "char id=66 x=1 y=1 width=1 height=1 xadvance=3\n";
    ASSERT_TRUE(marrow_test::MakeSparseFile(dir + "big.fnt", c.size, glyphB)) << c.what;
    bool loaded = !c.loads;
    int64_t read = 0;
    const std::string out = marrow_test::Printed(
        [&] { read = marrow_test::BytesRead([&] { loaded = f.LoadFont(dir + "big"); }); });
    EXPECT_EQ(loaded, c.loads) << c.what << "\n" << out;
    // The largest description is read once; a larger one not at all.
    EXPECT_LT(read, (c.loads ? c.size : 0) + (1 << 16)) << c.what;
    EXPECT_EQ(f.Glyphs.count(65), 1u) << c.what;
    EXPECT_EQ(f.Glyphs.count(66), c.loads ? 1u : 0u) << c.what;
    // The same font goes through all the cases, so B from the accepted load must go, or the
    // refused ones after it would still find it.
    f.Glyphs.erase(66);
  }
  fs::remove(dir + "big.fnt");
}
