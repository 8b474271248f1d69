// Bitmap-font loading with its pictures: the input is a description and a picture (split at
// the first zero byte), written as a font in the assets folder and loaded by path, so the
// page line's picture and the font's own picture are decoded as a user's font would be.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_seeds.h"
#include "platform/filesystem.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "tests/support/jpeg_fixture.h"
#include "zindle/bitmapfont.h"

namespace {

std::string gName;  // the font's file name in the assets folder, without extension

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  gName = "fuzz-font-" + std::to_string(::getpid());
  mojo::CreateDir(mojo::AssetsDir());
  std::atexit([] {
    std::remove((mojo::AssetsDir() + gName + ".fnt").c_str());
    std::remove((mojo::AssetsDir() + gName + ".png").c_str());
  });
  mojo::Pixmap pm(16, 8);
  pm.SetPixel(3, 2, uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(255));
  std::vector<uint8_t> png = pm.EncodePNG();
  // The page line names the font's own picture through "page.png", which the target maps.
  const std::string text =
      "info face=\"Pix\" Size=8\ncommon lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n"
      "page id=0 file=\"page.png\"\nchars count=1\n"
      "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n";
  fuzzseeds::WriteOnce(
      argc, argv,
      {text + std::string(1, '\0') + std::string(png.begin(), png.end()),
       text + std::string(1, '\0') + marrow_test::MakeJpeg(16, 8, false, 75),
       "common pages=3\npage id=2 file=\"page.png\"\n" + std::string(1, '\0') + "\x89PNG\r\n"});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the reader's messages
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  std::string text = input.substr(0, zero);
  const std::string picture = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  // "page.png" in a description stands for this process's picture.
  for (size_t at; (at = text.find("page.png")) != std::string::npos;) text.replace(at, 8, gName + ".png");
  WriteFile(mojo::AssetsDir() + gName + ".fnt", text);
  WriteFile(mojo::AssetsDir() + gName + ".png", picture);

  zindle::BitmapFont font("asset::" + gName + ".fnt");
  if (font.Pages.size() > size_t(zindle::BitmapFont::MAX_PAGES)) std::abort();
  // Whatever picture was read, it has a size; a page and the font picture are the same file.
  if (font.FontImage && (font.FontImage->Width() <= 0 || font.FontImage->Height() <= 0)) std::abort();
  if (!font.Pages.empty() && font.Pages[0] && font.PageFile == gName + ".png" && !font.FontImage)
    std::abort();
  (void)font.TextWidth(text.substr(0, 32), 1.25f);
  (void)font.TextHeight(3.5f);
  return 0;
}
