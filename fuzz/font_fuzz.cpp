// Font loading on arbitrary bytes: the first byte picks the height, the rest is the font
// file, written to this process's scratch folder and loaded by path. Never crashes, and every
// glyph of a font that loads lies on its page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "fuzz_seeds.h"
#include "platform/filesystem.h"
#include "platform/font.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<uint8_t> ttf;
  mojo::LoadBytes("asset::robotomono-regular.ttf", ttf, int64_t(1) << 20);
  // A one-bit bitmap font whose 20-pixel rows take three bytes, and a TrueType face.
  const std::string bdf =
      "STARTFONT 2.1\nFONT -t-f-m-r-n--16-160-72-72-c-200-iso8859-1\nSIZE 16 72 72\nFONTBOUNDINGBOX 20 16 0 "
      "-4\n"
      "STARTPROPERTIES 3\nPIXEL_SIZE 16\nFONT_ASCENT 12\nFONT_DESCENT 4\nENDPROPERTIES\nCHARS 1\nSTARTCHAR "
      "A\n"
      "ENCODING 65\nSWIDTH 1000 0\nDWIDTH 20 0\nBBX 20 16 0 -4\nBITMAP\n" +
      [] {
        std::string rows;
        for (int y = 0; y < 16; ++y) rows += y % 2 ? "A5A5A0\n" : "FFFFF0\n";
        return rows;
      }() +
      "ENDCHAR\nENDFONT\n";
  fuzzseeds::WriteOnce(
      argc, argv,
      {std::string(1, char(12)) + bdf, std::string(1, char(9)) + std::string(ttf.begin(), ttf.end())});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the loader's messages
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzzscratch::Dir("font_fuzz") + "font";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  const float height = float(4 + data[0] % 61);  // 4 .. 64 pixels: big sizes only cost time
  auto font = mojo::Font::Load(path, height);
  if (!font) return 0;
  const mojo::Image* page = font->GetGlyphPage('A');
  for (int c = 0; c < 256; ++c) {
    const mojo::Recti r = font->GetGlyph(c).rect;
    if (!r.Empty() &&
        (!page || r.minX < 0 || r.minY < 0 || r.maxX > page->Width() || r.maxY > page->Height()))
      std::abort();
  }
  return 0;
}
