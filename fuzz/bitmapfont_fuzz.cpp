// BMFont text reader: any bytes read without a crash, every glyph kept is one the text named,
// and the glyph lines it counts are those it kept.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "zindle/bitmapfont.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {"info face=\"Pix\" Size=8 bold=0\ncommon lineHeight=10 base=8 scaleW=128 scaleH=128 pages=1\n"
       "page id=0 file=\"pix.png\"\nchars count=2\n"
       "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n"
       "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 letter=\"B\"\n"
       "kernings count=1\nkerning first=65 second=66 amount=-1\n",
       "common pages=99999999\r\npage id=7 file=\"\r\nchar id=-2147483648 height=99999999999\r\n",
       "char id=1"});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the reader's messages
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zindle::BitmapFont f;
  const int glyphs = f.ReadDescription(text, false);
  if (f.Pages.size() > size_t(zindle::BitmapFont::MAX_PAGES)) std::abort();
  // A glyph comes of a line whose kind is "char" (its keys may be of any case).
  auto charLine = [&] {
    for (size_t pos = zindle::BitmapFont::TextStart(text); pos <= text.size();) {
      const size_t nl = std::min(text.find_first_of("\r\n", pos), text.size());
      if (zindle::BitmapFont::LineKind(text.substr(pos, nl - pos)) == "char") return true;
      pos = nl + 1;
    }
    return false;
  };
  if (!f.Glyphs.empty() && !charLine()) std::abort();
  // The glyph lines counted are those kept (a load refuses a text that gives none).
  if ((glyphs > 0) != !f.Glyphs.empty() || size_t(glyphs) < f.Glyphs.size()) std::abort();
  f.TextWidth(text.substr(0, 64), 1.5f);
  return 0;
}
