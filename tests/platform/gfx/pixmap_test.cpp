// Pixmaps and picture loading, without GL.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "gfx_support.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "support/jpeg_fixture.h"
#include "support/png_fixture.h"
#include "support/printed.h"
#include "support/save_checks.h"

using namespace mojo;

namespace {
std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  return marrow_test::WriteScratch("gfx", name, bytes);
}

using marrow_test::PngLayout;

std::shared_ptr<Pixmap> DecodeText(const std::string& bytes, std::string& why) {
  return Pixmap::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

// Every sample value of its depth turns up somewhere, 16-bit ones off the multiples of 257.
unsigned Scrambled(int x, int y, int c, int depth) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(c + 1) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h & ((1u << depth) - 1);
}

// What viewers show for a stored sample: 16 bits rounded to 8, fewer bits scaled up.
unsigned To8(unsigned v, int depth) {
  return depth == 16 ? (v * 255 + 32767) / 65535 : v * 255 / ((1u << depth) - 1);
}

// The pixel a file of the layout holds at (x, y), as 0xAARRGGBB, with no gamma applied.
uint32_t Shown(const PngLayout& s, int x, int y) {
  auto at = [&](int c) { return Scrambled(x, y, c, s.depth); };
  auto argb = [](unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; };
  const int d = s.depth;
  switch (s.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
      const unsigned i = at(0);
      const png_color& p = s.palette[i];
      return argb(i < s.paletteAlpha.size() ? s.paletteAlpha[i] : 255u, p.red, p.green, p.blue);
    }
    case PNG_COLOR_TYPE_GRAY: {
      const unsigned g = To8(at(0), d);
      return argb(s.keyed && at(0) == s.key.gray ? 0u : 255u, g, g, g);
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: return argb(To8(at(1), d), To8(at(0), d), To8(at(0), d), To8(at(0), d));
    case PNG_COLOR_TYPE_RGB: {
      const bool key = s.keyed && at(0) == s.key.red && at(1) == s.key.green && at(2) == s.key.blue;
      return argb(key ? 0u : 255u, To8(at(0), d), To8(at(1), d), To8(at(2), d));
    }
    default: return argb(To8(at(3), d), To8(at(0), d), To8(at(1), d), To8(at(2), d));
  }
}

std::string MakeScrambledPng(const PngLayout& s) {
  return marrow_test::MakePng(s, [&](int x, int y, int c) { return Scrambled(x, y, c, s.depth); });
}

PngLayout Layout(int colorType, int depth, bool interlaced = false) {
  PngLayout s;
  s.width = 37;
  s.height = 23;
  s.colorType = colorType;
  s.depth = depth;
  s.interlaced = interlaced;
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    for (unsigned i = 0; i < (1u << depth); ++i) {
      s.palette.push_back(png_color{png_byte(i * 37), png_byte(255 - i), png_byte(i * 11 + 3)});
      if (i < (1u << depth) / 2) s.paletteAlpha.push_back(png_byte(i * 16 + 1));
    }
  }
  return s;
}

// Pixels that differ from what the layout's file holds, with the first one named.
std::string Mismatches(const PngLayout& s, const Pixmap& pm) {
  int bad = 0;
  std::string first;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (pm.GetPixelARGB(x, y) != Shown(s, x, y) && bad++ == 0) {
        char text[80];
        std::snprintf(text, sizeof text, " first at (%d, %d): %08x, not %08x", x, y, pm.GetPixelARGB(x, y),
                      Shown(s, x, y));
        first = text;
      }
  return bad ? std::to_string(bad) + " pixels wrong," + first : "";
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

TEST(Pixmap, PngCutShortSaysSoAtAnySize) {
  PngLayout layout;
  layout.width = layout.height = 2000;
  layout.colorType = PNG_COLOR_TYPE_GRAY;
  const std::string whole =
      marrow_test::MakePng(layout, [](int x, int y, int) { return unsigned(x + y) & 0xFF; });
  const std::string small = MakeScrambledPng(Layout(PNG_COLOR_TYPE_RGB_ALPHA, 16, true));
  ASSERT_GT(whole.size(), 600u);
  std::string why;
  // Cut where the big one's bytes are too few to back its size, and in the small one's data.
  for (const std::string& cut : {whole.substr(0, 300), small.substr(0, small.size() - 100)}) {
    EXPECT_FALSE(DecodeText(cut, why));
    EXPECT_EQ(why, "the file is cut short");
  }
  // A whole file whose header claims more pixels than its bytes could hold is lying.
  PngLayout dot;
  dot.colorType = PNG_COLOR_TYPE_GRAY;
  std::string lying = marrow_test::MakePng(dot, [](int, int, int) { return 7u; });
  ASSERT_LT(lying.size(), 100u);
  lying[18] = lying[22] = char(0x10);  // 4097 x 4097 ...
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(lying.data() + 12), 17);
  for (int i = 0; i < 4; ++i)
    lying[29 + size_t(i)] = char(crc >> (24 - 8 * i));  // ... with IHDR's CRC mended
  EXPECT_FALSE(DecodeText(lying, why));
  EXPECT_EQ(why, "picture too large (4097x4097)");
}

TEST(Pixmap, PngOfEveryColourTypeDepthAndInterlaceDecodesAsStored) {
  const std::pair<int, int> kinds[] = {
      {PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},       {PNG_COLOR_TYPE_GRAY, 4},
      {PNG_COLOR_TYPE_GRAY, 8},        {PNG_COLOR_TYPE_GRAY, 16},      {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},        {PNG_COLOR_TYPE_RGB, 16},
      {PNG_COLOR_TYPE_RGB_ALPHA, 8},   {PNG_COLOR_TYPE_RGB_ALPHA, 16}, {PNG_COLOR_TYPE_PALETTE, 1},
      {PNG_COLOR_TYPE_PALETTE, 2},     {PNG_COLOR_TYPE_PALETTE, 4},    {PNG_COLOR_TYPE_PALETTE, 8},
  };
  std::vector<PngLayout> layouts;
  for (auto [type, depth] : kinds)
    for (bool interlaced : {false, true}) layouts.push_back(Layout(type, depth, interlaced));
  // One colour keyed transparent by tRNS, in grey and in RGB.
  PngLayout grey = Layout(PNG_COLOR_TYPE_GRAY, 16, true);
  grey.keyed = true;
  grey.key.gray = png_uint_16(Scrambled(3, 4, 0, 16));
  PngLayout rgb = Layout(PNG_COLOR_TYPE_RGB, 8);
  rgb.keyed = true;
  rgb.key.red = png_uint_16(Scrambled(3, 4, 0, 8));
  rgb.key.green = png_uint_16(Scrambled(3, 4, 1, 8));
  rgb.key.blue = png_uint_16(Scrambled(3, 4, 2, 8));
  // An sRGB chunk asks for no change either.
  PngLayout srgb = Layout(PNG_COLOR_TYPE_RGB_ALPHA, 16);
  srgb.srgb = true;
  layouts.insert(layouts.end(), {grey, rgb, srgb});

  for (const PngLayout& s : layouts) {
    SCOPED_TRACE("colour type " + std::to_string(s.colorType) + ", " + std::to_string(s.depth) + " bits" +
                 (s.interlaced ? ", interlaced" : "") + (s.keyed ? ", keyed" : "") +
                 (s.srgb ? ", sRGB" : ""));
    std::string png = MakeScrambledPng(s);
    ASSERT_FALSE(png.empty());
    std::string why;
    auto pm = DecodeText(png, why);
    ASSERT_TRUE(pm) << why;
    EXPECT_EQ(why, "");
    ASSERT_EQ(pm->Width(), s.width);
    ASSERT_EQ(pm->Height(), s.height);
    EXPECT_EQ(Mismatches(s, *pm), "");
  }
  EXPECT_EQ(Shown(grey, 3, 4) >> 24, 0u);  // the keyed pixels were there to be found
  EXPECT_EQ(Shown(rgb, 3, 4) >> 24, 0u);
}

// A file in linear light (gAMA 1.0): its middle grey shows lighter on an sRGB screen, in
// every colour type at every depth it comes in; alpha is no light and keeps its value.
TEST(Pixmap, PngFileGammaIsTakenToTheScreensAtEveryDepth) {
  const struct Form {
    int colorType;
    std::vector<int> depths;
  } forms[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
      {PNG_COLOR_TYPE_RGB, {8, 16}},           {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
  };
  for (const Form& form : forms)
    for (int depth : form.depths) {
      SCOPED_TRACE("colour type " + std::to_string(form.colorType) + ", depth " + std::to_string(depth));
      PngLayout layout;
      layout.colorType = form.colorType;
      layout.depth = depth;
      layout.gamma = 1.0;
      // Pixel x holds level x of the depth's (up to 256) levels; a palette maps index x to it.
      const int levels = std::min(1 << depth, 256);
      layout.width = levels;
      const unsigned top = (1u << depth) - 1;
      auto level = [&](int x) { return depth == 16 ? unsigned(x) * 257 : unsigned(x); };
      if (form.colorType == PNG_COLOR_TYPE_PALETTE)
        for (int i = 0; i < levels; ++i) {
          const auto v = png_byte(i * 255 / (levels - 1));
          layout.palette.push_back({v, v, v});
        }
      const bool alpha = form.colorType & PNG_COLOR_MASK_ALPHA;
      const int channels = marrow_test::PngChannels(form.colorType);
      std::string why;
      auto pm = DecodeText(marrow_test::MakePng(layout,
                                                [&](int x, int, int c) {
                                                  return alpha && c == channels - 1 ? (x % 2 ? top : top / 2)
                                                                                    : level(x);
                                                }),
                           why);
      ASSERT_TRUE(pm) << why;
      for (int x = 0; x < levels; ++x) {
        const double stored = form.colorType == PNG_COLOR_TYPE_PALETTE ? double(x * 255 / (levels - 1)) / 255
                                                                       : double(level(x)) / top;
        const int screen = int(std::lround(255 * std::pow(stored, 1 / 2.2)));
        const uint32_t c = pm->GetPixelARGB(x, 0);
        EXPECT_NEAR(int(c & 0xFF), screen, 1) << x;
        EXPECT_NEAR(int(c >> 16 & 0xFF), screen, 1) << x;
        const unsigned a = !alpha || x % 2 ? 255u : 127u;
        EXPECT_NEAR(int(c >> 24), int(a), 1) << x;
      }
    }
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
  EXPECT_NE(Refused(jpg.substr(0, jpg.size() / 2)), "");  // cut inside its tables

  // Cut inside the picture data: the rows that are there load, and the load says what is
  // missing instead of passing grey rows off as the picture.
  const std::string big = marrow_test::MakeJpeg(64, 64);
  std::string cutPath =
      WriteBytes("cut.jpg", std::vector<uint8_t>(big.begin(), big.begin() + long(big.size() * 2 / 3)));
  std::shared_ptr<Pixmap> cut;
  const std::string cutSaid = marrow_test::Printed([&] { cut = Pixmap::Load(cutPath); });
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->Height(), 64);
  EXPECT_EQ(cutSaid, "Pixmap: " + cutPath + " is damaged: Premature end of JPEG file\n");
  std::string why = "left over";
  EXPECT_TRUE(DecodeText(big, why));
  EXPECT_EQ(why, "");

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
  for (int i = 0; i < 16; ++i)
    pm.SetPixel(i, (i * 7) % 16, uint8_t(i * 16), uint8_t(255 - i), uint8_t(i), uint8_t(255));
  marrow_test::ExpectWholeOrNothing(marrow_test::SaveScratchDir("png-faults"), "shot.png",
                                    [&](const std::string& p) {
                                      bool saved = false;
                                      marrow_test::Printed([&] { saved = pm.Save(p); });
                                      return saved;
                                    });
}

TEST(Pixmap, UnpremultiplyUndoesPremultiply) {
  Pixmap pm(256, 1);
  for (int a = 0; a < 256; ++a) pm.SetPixel(a, 0, uint8_t(243), uint8_t(a / 2), uint8_t(255), uint8_t(a));
  Pixmap premultiplied = pm;
  premultiplied.PremultiplyAlpha();
  Pixmap back = premultiplied;
  back.UnpremultiplyAlpha();
  Pixmap again = back;
  again.PremultiplyAlpha();
  for (int a = 1; a < 256; ++a)
    for (int k = 0; k < 3; ++k) {
      // Within what the premultiplied byte can tell apart, and back to the same byte.
      EXPECT_NEAR(back.PixelPtr(a, 0)[k], pm.PixelPtr(a, 0)[k], 255.0 / (2 * a) + 0.5) << a;
      EXPECT_EQ(again.PixelPtr(a, 0)[k], premultiplied.PixelPtr(a, 0)[k]) << a;
    }
  EXPECT_EQ(back.GetPixelARGB(0, 0), 0u);  // transparent keeps its bytes
  EXPECT_EQ(back.GetPixelARGB(243, 0), 0xf3f379ffu);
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
