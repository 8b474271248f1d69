// Pixmaps, picture loading and font loading, without GL.
#include <gtest/gtest.h>

#include <fstream>

#include "gfx_support.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "support/printed.h"
#include "support/jpeg_fixture.h"
#include "support/save_checks.h"

using namespace mojo;

namespace {
std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  return marrow_test::WriteScratch("gfx", name, bytes);
}
}  // namespace

TEST(Pixmap, PixelWritersAndReaders) {
  Pixmap pm(3, 2);
  EXPECT_EQ(pm.Pitch(), 12);
  EXPECT_EQ(pm.Depth(), 4);
  pm.SetPixel(1, 0, 1.0f, 0.5f, 0.0f, 1.0f);  // truncated: 255, 127, 0, 255
  const uint8_t* p = pm.PixelPtr(1, 0);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 127);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 255);
  pm.SetPixel(2, 1, uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4));
  EXPECT_EQ(pm.GetPixelARGB(2, 1), 0x04010203u);
  pm.SetPixel(0, 1, Color(0, 0, 1, 0.5f));  // stored as given, not premultiplied
  EXPECT_EQ(pm.GetPixelARGB(0, 1), 0x800000ffu);
  EXPECT_FLOAT_EQ(pm.GetPixel(1, 0).g, 127 / 255.0f);
  // Outside the pixmap: writes are ignored, reads give transparent black.
  std::vector<uint8_t> before(pm.Data(), pm.Data() + 24);
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {1 << 20, 1 << 20}}) {
    pm.SetPixel(x, y, 1.0f, 1.0f, 1.0f, 1.0f);
    pm.SetPixel(x, y, Color(1, 1, 1, 1));
    EXPECT_EQ(pm.GetPixelARGB(x, y), 0u);
  }
  EXPECT_EQ(std::vector<uint8_t>(pm.Data(), pm.Data() + 24), before);
}

TEST(Pixmap, PngRoundTripAndBadFiles) {
  Pixmap pm(5, 3);
  pm.SetPixel(4, 2, uint8_t(10), uint8_t(20), uint8_t(30), uint8_t(40));
  std::vector<uint8_t> png = pm.EncodePNG();
  ASSERT_GT(png.size(), 8u);
  auto back = Pixmap::Decode(png.data(), png.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->GetPixelARGB(4, 2), 0x280a141eu);  // alpha kept apart, not premultiplied

  // Truncated, garbage, empty and missing files give null.
  std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
  std::vector<uint8_t> junk(64, 0xAB);
  EXPECT_FALSE(Pixmap::Decode(cut.data(), cut.size()));
  EXPECT_FALSE(Pixmap::Decode(junk.data(), junk.size()));
  EXPECT_FALSE(Pixmap::Decode(nullptr, 0));
  EXPECT_FALSE(Pixmap::Load(WriteBytes("cut.png", cut)));
  EXPECT_FALSE(Pixmap::Load(ScratchDir() + "missing.png"));
  EXPECT_FALSE(Image::Load(WriteBytes("junk.png", junk)));
  EXPECT_FALSE(Image::Load("asset::no-such-picture.png"));
  // A header claiming a huge picture is refused before anything is allocated.
  std::vector<uint8_t> huge = png;
  huge[16] = 0x7f;  // IHDR width high byte
  EXPECT_FALSE(Pixmap::Decode(huge.data(), huge.size()));
  EXPECT_FALSE(Pixmap(-1, 4).Width());
}

TEST(Pixmap, JpegDecodesAndOtherFormatsAreRefused) {
  for (bool progressive : {false, true}) {
    std::string jpg = marrow_test::MakeJpeg(40, 24, progressive);
    auto pm = Pixmap::Decode(reinterpret_cast<const uint8_t*>(jpg.data()), jpg.size());
    ASSERT_TRUE(pm) << progressive;
    EXPECT_EQ(pm->Width(), 40);
    EXPECT_EQ(pm->Height(), 24);
    uint32_t c = pm->GetPixelARGB(20, 12);
    EXPECT_EQ(c >> 24, 0xFFu);
    EXPECT_NEAR(int(c >> 16 & 0xFF), 127, 12);
    EXPECT_NEAR(int(c >> 8 & 0xFF), 127, 12);
    EXPECT_NEAR(int(c & 0xFF), 128, 12);
  }

  auto Refused = [](const std::string& bytes) {
    std::string why;
    auto pm = Pixmap::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
    EXPECT_FALSE(pm);
    return why;
  };
  const std::string jpg = marrow_test::MakeJpeg(16, 16);
  // Huffman code counts adding up past 256 (they once wrote past a 257-entry table).
  std::string counts = jpg;
  size_t dht = counts.find("\xFF\xC4");
  ASSERT_NE(dht, std::string::npos);
  for (int i = 0; i < 16; ++i) counts[dht + 5 + size_t(i)] = char(0x20);
  EXPECT_NE(Refused(counts), "");
  // A frame header claiming a picture far beyond what the bytes could hold.
  std::string huge = jpg;
  size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge[sof + 5] = huge[sof + 7] = char(0x3E);  // 15880 x 15880
  EXPECT_NE(Refused(huge).find("too large"), std::string::npos);
  EXPECT_NE(Refused(jpg.substr(0, jpg.size() / 2)), "");

  // 16-bit PGM (once read past its buffer), a bare TGA header (once allocated most of a
  // gigabyte), BMP and GIF: only PNG and JPEG are decoded.
  const std::string others[] = {
      std::string("P5\n8192 8192\n65535\n") + std::string(64, '\x7F'),
      std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\xFF\x7F\xFF\x7F\x20\0", 18),
      "BM" + std::string(60, '\0'),
      "GIF89a" + std::string(30, '\x01'),
  };
  for (const std::string& other : others) EXPECT_EQ(Refused(other), "not a PNG or JPEG picture");

  std::vector<uint8_t> pgm(others[0].begin(), others[0].end());
  std::string path = WriteBytes("deep.pgm", pgm);
  bool loaded = true;
  const std::string said = marrow_test::Printed([&] { loaded = bool(Pixmap::Load(path)); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(said, "Pixmap: cannot decode " + path + ": not a PNG or JPEG picture\n");
}

TEST(Pixmap, SaveIsWholeOrNothing) {
  Pixmap pm(16, 16);
  for (int i = 0; i < 16; ++i) pm.SetPixel(i, (i * 7) % 16, uint8_t(i * 16), uint8_t(255 - i), uint8_t(i), uint8_t(255));
  testing::internal::CaptureStdout();
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("png-faults"), "shot.png",
                                    [&](const std::string& p) { return pm.Save(p); });
  testing::internal::GetCapturedStdout();
}

TEST(Pixmap, ImageFromPixmapPremultipliesAndMeasures) {
  Pixmap pm(64, 16);
  auto img = std::make_shared<Image>(pm, TextureFlags::FilterMipmap);
  EXPECT_EQ(img->Width(), 64);
  EXPECT_EQ(img->Rect(), Recti(0, 0, 64, 16));
  EXPECT_EQ(img->TexCoords(), Rectf(0, 0, 1, 1));
  EXPECT_EQ(img->Vertices(), Rectf(0, 0, 64, 16));
  EXPECT_EQ(img->Flags(), 12);
  EXPECT_EQ(img->FilePath(), "");
  Image sub(*img, Recti(16, 0, 32, 16));
  EXPECT_EQ(sub.TexCoords(), Rectf(0.25f, 0, 0.5f, 1));
  EXPECT_EQ(sub.Material(), img->Material());
  sub.Handle(Vec2f(0.5f, 1));
  EXPECT_EQ(sub.Vertices(), Rectf(-8, -16, 8, 0));
}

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

  EXPECT_FALSE(Font::Load(WriteBytes("junk.ttf", std::vector<uint8_t>(100, 7)), 12));
  EXPECT_FALSE(Font::Load(ScratchDir() + "missing.ttf", 12));
  EXPECT_FALSE(Font::Load(f->Path(), 0));
}
