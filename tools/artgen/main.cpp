// artgen: builds the game's graphic assets from assets/src/art.
//   artgen <source folder> <assets folder> <contact-sheet folder>
// Writes the nine glyph sheets, the three pictures and the palette into the assets
// folder, and a contact sheet of every glyph sheet into the contact folder. The output
// depends only on the sources, so the same sources give the same bytes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "contact.h"
#include "font.h"
#include "pictures.h"
#include "platform/strings.h"
#include "platform/types.h"
#include "sheets.h"
#include "source.h"
#include "zindle/colorpalette.h"

using namespace artgen;

namespace {

bool SavePalette(const PaletteTable& table, const std::string& path) {
  zindle::ColorPalette palette;
  palette.GridX(16);
  palette.GridY(1);
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = table.colors[size_t(i)];
    // Half a step up so that the writer's truncation gives back the very byte.
    auto f = [](uint32_t v) { return (float(v & 255) + 0.5f) / 255.0f; };
    palette.SetRGBA(i, mojo::Color(f(c), f(c >> 8), f(c >> 16), 1.0f));
  }
  return palette.SavePalette(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    mojo::Print("usage: artgen <source folder> <assets folder> <contact folder>");
    return 2;
  }
  const std::string src = std::string(argv[1]) + "/", out = std::string(argv[2]) + "/",
                    contact = std::string(argv[3]) + "/";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::filesystem::create_directories(contact, ec);

  bool ok = true;
  PaletteTable palette;
  ok &= palette.Load(src + "palette.txt");
  Font8 font;
  ok &= font.Load(src + "font8.txt");
  Library library(palette);

  // Every other source file may hold pictures that any sheet uses; the sheets' own
  // commands are kept per file. Sorted, so that the build does not depend on the folder.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(src, ec))
    if (e.path().extension() == ".txt") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, std::vector<Command>>> commands;
  for (const auto& f : files) {
    if (f == "palette.txt" || f == "font8.txt") continue;
    commands.emplace_back(f, std::vector<Command>{});
    ok &= library.LoadFile(src + f, commands.back().second);
  }
  auto commandsOf = [&](const std::string& file) -> const std::vector<Command>& {
    static const std::vector<Command> none;
    for (const auto& [f, c] : commands)
      if (f == file) return c;
    mojo::Print("artgen: no source " + file);
    return none;
  };

  const SheetContext sheetCtx{library, font};
  for (int i = 0; i < SHEET_COUNT; ++i) {
    const SheetSpec& spec = SHEETS[i];
    Picture sheet;
    ok &= BuildSheet(spec, commandsOf(spec.source), sheetCtx, sheet);
    ok &= sheet.Save(out + spec.output);
    std::string base = spec.output;
    base = base.substr(0, base.size() - 4);
    ok &= ContactSheet(sheet, font).Save(contact + base + "_contact.png");
  }

  const PictureContext picCtx{library, font, palette};
  // The pictures, and three-times copies of them to look at.
  const std::pair<const char*, Picture> pictures[] = {{"title", TitlePicture(picCtx)},
                                                      {"loadtext", LoadTextPicture(picCtx)},
                                                      {"loader", LoaderPicture(picCtx)}};
  Placing thrice;
  thrice.scale = 3;
  for (const auto& [name, pic] : pictures) {
    ok &= pic.Save(out + name + ".png");
    ok &= pic.Transformed(thrice).Save(contact + name + "_x3.png");
  }
  ok &= SavePalette(palette, out + "spectrum48.zt5palette");
  if (!ok) mojo::Print("artgen: failed");
  return ok ? 0 : 1;
}
