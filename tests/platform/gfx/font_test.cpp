// Scalable and bitmap fonts through FreeType: loading, the glyph page, damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "gfx_support.h"
#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/font.h"
#include "platform/image.h"
#include "support/printed.h"

using namespace mojo;

namespace {

std::string WriteBytes(const std::string& name, const std::string& bytes) {
  return marrow_test::WriteScratch("gfx", name, bytes);
}

// A BDF bitmap font (plain text) with the glyphs 'A' and 'B', each w x h pixels, its top
// on the top of the line and advancing w; pixel (x, y) of a glyph is set where lit says.
std::string MakeBdf(int w, int h, const std::function<bool(int code, int x, int y)>& lit) {
  const std::string size = std::to_string(h);
  std::string bdf = "STARTFONT 2.1\nFONT -test-fixed-medium-r-normal--" + size + "-" + size + "0-72-72-c-" +
                    std::to_string(w * 10) + "-iso8859-1\nSIZE " + size + " 72 72\nFONTBOUNDINGBOX " +
                    std::to_string(w) + " " + size + " 0 -4\nSTARTPROPERTIES 3\nPIXEL_SIZE " + size +
                    "\nFONT_ASCENT " + std::to_string(h - 4) + "\nFONT_DESCENT 4\nENDPROPERTIES\nCHARS 2\n";
  for (int code : {'A', 'B'}) {
    bdf += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
           "\nSWIDTH 1000 0\nDWIDTH " + std::to_string(w) + " 0\nBBX " + std::to_string(w) + " " + size +
           " 0 -4\nBITMAP\n";
    for (int y = 0; y < h; ++y) {
      for (int byte = 0; byte < (w + 7) / 8; ++byte) {
        unsigned v = 0;
        for (int bit = 0; bit < 8; ++bit)
          v = v << 1 | unsigned(byte * 8 + bit < w && lit(code, byte * 8 + bit, y));
        static const char kHex[] = "0123456789ABCDEF";
        bdf += kHex[v >> 4];
        bdf += kHex[v & 15];
      }
      bdf += "\n";
    }
    bdf += "ENDCHAR\n";
  }
  return bdf + "ENDFONT\n";
}

const std::string kRoboto = "asset::robotomono-regular.ttf";

}  // namespace

TEST(Font, LoadsTheDefaultFaceAndRefusesBadFiles) {
  auto f = Font::Default();
  ASSERT_TRUE(f) << "no monospaced system font (fonts-dejavu-core)";
  EXPECT_GE(f->Height(), 16.0f);
  EXPECT_GT(f->TextWidth("W"), 0.0f);
  EXPECT_FLOAT_EQ(f->TextWidth("ab"), f->TextWidth("a") + f->TextWidth("b"));  // monospaced, no kerning
  EXPECT_TRUE(f->GetGlyphPage('A'));
  EXPECT_FALSE(f->GetGlyphPage(300));
  EXPECT_GT(f->GetGlyph('A').rect.Width(), 0);
  EXPECT_EQ(f->GetGlyph(' ').rect.Width(), 0);
  EXPECT_GT(f->GetGlyph(' ').advance, 0.0f);
  EXPECT_GT(f->GetGlyph(0xe9).rect.Width(), 0);  // Latin-1 é
  EXPECT_EQ(f->GetGlyph(-5).advance, 0.0f);

  EXPECT_FALSE(Font::Load(WriteBytes("junk.ttf", std::string(100, '\7')), 12));
  EXPECT_FALSE(Font::Load(ScratchDir() + "missing.ttf", 12));
  EXPECT_FALSE(Font::Load(f->Path(), 0));
}

// One bit a pixel, rows padded to whole bytes: 20 pixels take 3 bytes a row, and reading
// them as a byte a pixel ran off the end of the last row.
TEST(Font, BitmapFontGlyphsAreReadBitByBit) {
  ASSERT_TRUE(HasGL());
  auto lit = [](int code, int x, int y) {
    return code == 'A' ? (x + y) % 3 == 0 || x == 19 : x == y || y == 0;
  };
  const std::string path = WriteBytes("fixed.bdf", MakeBdf(20, 16, lit));
  std::shared_ptr<Font> font;
  EXPECT_EQ(marrow_test::Printed([&] { font = Font::Load(path, 16, nullptr, TextureFlags::None); }), "");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetGlyph('A').rect.Width(), 20);
  EXPECT_EQ(font->GetGlyph('A').rect.Height(), 16);
  EXPECT_EQ(font->GetGlyph('B').advance, 20.0f);

  auto pm = marrow_test::RenderOffscreen(48, 24, [&](Canvas& c) {
    c.Font(font);
    c.Color(Color(1, 1, 1, 1));
    c.DrawText("AB", 0, 0);
  });
  ASSERT_TRUE(pm);
  int wrong = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool on = y < 16 && x < 40 && lit(x < 20 ? 'A' : 'B', x % 20, y);
      wrong += RGBA(*pm, x, y) != (on ? 0xffffffffu : 0x000000ffu);
    }
  EXPECT_EQ(wrong, 0);

  // A bitmap font has the sizes it was drawn at.
  const std::string said = marrow_test::Printed([&] { font = Font::Load(path, 17); });
  EXPECT_FALSE(font);
  EXPECT_EQ(said, "Font: " + path + " has no 17 pixel size\n");

  // Glyphs with a size but no rows of pixels (FreeType gives them no buffer at all).
  std::string bare = MakeBdf(20, 16, lit);
  for (size_t at; (at = bare.find("BITMAP\n")) != std::string::npos;)
    bare.erase(at, bare.find("ENDCHAR", at) - at);
  const std::string barePath = WriteBytes("bare.bdf", bare);
  const std::string bareSaid = marrow_test::Printed([&] { font = Font::Load(barePath, 16); });
  EXPECT_FALSE(font);
  EXPECT_EQ(bareSaid, "Font: cannot load " + barePath + ": its glyphs are damaged\n");
}

// The page grows wider for big sizes rather than past the largest texture, and every
// glyph the face has is on it.
TEST(Font, BigSizesKeepEveryGlyphOnAPageThatFits) {
  auto small = Font::Load(kRoboto, 32);
  ASSERT_TRUE(small);
  auto drawn = [](const Font& f) {
    int n = 0;
    for (int c = 0; c < 256; ++c) n += !f.GetGlyph(c).rect.Empty();
    return n;
  };
  for (float size : {500.0f, 512.0f}) {
    SCOPED_TRACE(size);
    std::shared_ptr<Font> big;
    EXPECT_EQ(marrow_test::Printed([&] { big = Font::Load(kRoboto, size); }), "");
    ASSERT_TRUE(big);
    const Image* page = big->GetGlyphPage('W');
    ASSERT_TRUE(page);
    EXPECT_TRUE(TextureFits(page->Width(), page->Height())) << page->Width() << " x " << page->Height();
    EXPECT_EQ(drawn(*big), drawn(*small));
    EXPECT_GT(big->GetGlyph('W').rect.Height(), 300);
    for (int a = 0; a < 256; ++a) {
      const Recti r = big->GetGlyph(a).rect;
      if (r.Empty()) continue;
      EXPECT_TRUE(r.minX >= 0 && r.minY >= 0 && r.maxX <= page->Width() && r.maxY <= page->Height()) << a;
      for (int b = a + 1; b < 256; ++b) {
        const Recti s = big->GetGlyph(b).rect;
        EXPECT_FALSE(!s.Empty() && r.minX < s.maxX && s.minX < r.maxX && r.minY < s.maxY && s.minY < r.maxY)
            << a << " overlaps " << b;
      }
    }
  }
}

// FreeType opens a cut or overwritten TrueType file and gives what it lost as blank glyphs;
// the load says what is wrong, and refuses a font with nothing left to draw.
TEST(Font, DamagedTrueTypeFilesSayWhatIsWrong) {
  const std::string whole = marrow_test::ReadScratch(ResolvePath(kRoboto));
  ASSERT_GT(whole.size(), 80000u);
  auto overwritten = [&](size_t at) {
    return whole.substr(0, at) + std::string(300, 'Z') + whole.substr(at + 300);
  };
  struct Case {
    std::string name, bytes;
    bool loads;
    std::string said;  // after "Font: "
  };
  const Case cases[] = {
      {"whole.ttf", whole, true, ""},
      {"cut.ttf", whole.substr(0, 30000), false,
       "cannot load %: the file is cut short (its glyf table is not all there)"},
      {"header.ttf", overwritten(300), false, "cannot open %: not a font, or damaged"},
      {"glyphs.ttf", overwritten(20000), true,
       "% is damaged: its glyf table is damaged, 8 of 191 glyphs could not be drawn"},
      {"names.ttf", overwritten(10000), true, "% is damaged: its post table is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteBytes(c.name, c.bytes);
    std::shared_ptr<Font> font;
    const std::string said = marrow_test::Printed([&] { font = Font::Load(path, 16); });
    EXPECT_EQ(bool(font), c.loads);
    std::string expected = c.said;
    if (!expected.empty()) expected = "Font: " + expected.replace(expected.find('%'), 1, path) + "\n";
    EXPECT_EQ(said, expected);
  }
}
