// The program's savers, listed once: each is cut at every write call (support/save_checks.h),
// and every source that hands a file to the safe save is on the list, as often as it calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "duzozarer/sampledata/imagedisk.h"
#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/audiodata.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/pixmap.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/scratch_build.h"
#include "zindle/colorpalette.h"
#include "zindle/fontmap.h"
#include "zindle/sound/soundbank.h"
#include "zindle/ux/colorgrid.h"
#include "zindle/ux/colorlumo.h"
#include "zindle/ux/ini.h"
#include "zindle/ux/tilemap.h"
#include "zindle/ux/vector2dlist.h"

namespace {

using marrow_test::Printed;
using SaveTo = std::function<bool(const std::string& path)>;

bool Quietly(const std::function<bool()>& save) {
  bool saved = false;
  Printed([&] { saved = save(); });
  return saved;
}

struct SaverRow {
  const char* source;  // the file whose code hands the bytes to SaveFile, SaveBytes or SaveString
  const char* saver;
  const char* fileName;
  bool replaces;  // false: never replaces another file, so a cut save leaves none
  // Makes something worth saving, given the folder the check saves in, and answers the call
  // that saves it.
  std::function<SaveTo(const std::string& dir)> make;
};

const std::vector<SaverRow>& Savers() {
  static const std::vector<SaverRow> rows = {
      {"platform/filesystem.cpp", "mojo::SaveString", "text.txt", true,
       [](const std::string&) {
         return [](const std::string& p) {
           return Quietly([&] { return mojo::SaveString(std::string(3000, 't'), p); });
         };
       }},
      {"platform/pixmap.cpp", "Pixmap::Save", "shot.png", true,
       [](const std::string&) {
         auto pm = std::make_shared<mojo::Pixmap>(8, 8);
         for (int i = 0; i < 8; ++i) pm->SetPixel(i, i, uint8_t(i * 30), 40, 50, 255);
         return [pm](const std::string& p) { return Quietly([&] { return pm->Save(p); }); };
       }},
      {"zindle/sound/soundbank.cpp", "Tonequirk::SoundBank::Save", "bank.bank", true,
       [](const std::string&) {
         auto bank = std::make_shared<Tonequirk::SoundBank>();
         bank->Add(3, 1, 5, 0, 0, 0, 0, 0);
         bank->SetPath(3, "/x/kick.wav", false, true);
         return [bank](const std::string& p) { return Quietly([&] { return bank->Save(nullptr, p); }); };
       }},
      {"zindle/ux/vector2dlist.cpp", "UXVector2dList::Save", "shapes.shp", true,
       [](const std::string&) {
         auto list = std::make_shared<zindle::UXVector2dList>();
         const std::vector<float> triangle = {0, 0, 1, 0, 0.5f, 1, 0, 0};
         list->Add(triangle, 8, true);
         return [list](const std::string& p) { return Quietly([&] { return list->Save(p); }); };
       }},
      {"zindle/ux/tilemap.cpp", "UXTileMap::Save", "world.zt5map", true,
       [](const std::string&) {
         auto map = std::make_shared<zindle::UXTileMap>(nullptr, std::make_shared<zindle::ColorPalette>());
         for (int x = 0; x < 6; ++x) map->Char(0, x, 2) = int16_t(65 + x), map->Colour(0, x, 2) = int16_t(x);
         return [map](const std::string& p) { return Quietly([&] { return map->Save(p); }); };
       }},
      {"zindle/ux/colorlumo.cpp", "ColorTags::Save", "tags.zt5lumo", true,
       [](const std::string&) {
         auto tags = std::make_shared<zindle::ColorTags>();
         tags->AddTag(255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0);
         tags->AddTag(0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0);
         return [tags](const std::string& p) { return Quietly([&] { return tags->Save(p); }); };
       }},
      {"zindle/ux/ini.cpp", "UXIni::Save", "prefs.ini", true,
       [](const std::string&) {
         auto ini = std::make_shared<zindle::UXIni>();
         for (int i = 0; i < 8; ++i)
           ini->SetString("Section", "key" + std::to_string(i), std::string(40, 'v'));
         return [ini](const std::string& p) { return Quietly([&] { return ini->Save(p); }); };
       }},
      {"zindle/ux/colorgrid.cpp", "UXColorGrid::SavePalette", "grid.zt5palette", true,
       [](const std::string&) {
         auto grid = std::make_shared<zindle::UXColorGrid>(4, 5);
         grid->Colors[19] = mojo::Color(0.25f, 0.5f, 0.75f, 0.5f);
         return [grid](const std::string& p) { return Quietly([&] { return grid->SavePalette(p); }); };
       }},
      {"zindle/colorpalette.cpp", "ColorPalette::SavePalette", "colors.pal", true,
       [](const std::string&) {
         auto palette = std::make_shared<zindle::ColorPalette>();
         return [palette](const std::string& p) { return Quietly([&] { return palette->SavePalette(p); }); };
       }},
      {"zindle/fontmap.cpp", "FontMap::Save", "map.zt5map", true,
       [](const std::string&) {
         auto map = std::make_shared<zindle::FontMap>(nullptr, std::make_shared<zindle::ColorPalette>());
         map->NewGrids(2);
         for (int layer = 0; layer < 2; ++layer) map->LayerWidth[layer] = map->LayerHeight[layer] = 12;
         map->Glyph(1, 3, 4) = 168;
         return [map](const std::string& p) { return Quietly([&] { return map->Save(p); }); };
       }},
      {"duzozarer/sampledata/wavfile.cpp", "SampleData::Save", "tone.wav", true,
       [](const std::string&) {
         auto sample = std::make_shared<audio::SampleData>();
         sample->Data = std::make_shared<mojo::AudioData>(300, mojo::AudioFormat::Stereo16, 44100);
         for (int i = 0; i < 300; ++i) sample->Data->SetSampleStereo16(i, int16_t(i * 97), 0);
         return [sample](const std::string& p) { return Quietly([&] { return sample->Save(p); }); };
       }},
      {"duzozarer/sampledata/imagedisk.cpp", "ConvertIMDToBinary", "disk.raw", false,
       [](const std::string& dir) {
         // One track of two 128-byte sectors, beside each name the check saves to.
         const std::string image = "IMD 1.17: 15/12/2026 08:30:00\r\ndisk\x1A" +
                                   std::string{0, 0, 0, 2, 0, 1, 2} + char(1) + std::string(128, 'a') +
                                   char(1) + std::string(128, 'b');
         for (const char* name : {"probe-disk.imd", "disk.imd"})
           EXPECT_TRUE(mojo::SaveBytes(image, dir + name));
         return [](const std::string& raw) {
           return Quietly([&] { return audio::ConvertIMDToBinary(raw.substr(0, raw.size() - 4) + ".imd"); });
         };
       }},
      {"duzozarer/synth/synth_soundset.cpp", "Synth::SaveIN", "set.in", true,
       [](const std::string&) {
         auto synth = std::make_shared<audio::Synth>(2, audio::SynthOutput::None);
         return [synth](const std::string& p) { return Quietly([&] { return synth->SaveIN(p); }); };
       }},
      {"duzozarer/synth/synth_song.cpp", "Synth::SaveRS", "song.rs", true,
       [](const std::string&) {
         auto synth = std::make_shared<audio::Synth>(2, audio::SynthOutput::None);
         return [synth](const std::string& p) { return Quietly([&] { return synth->SaveRS(p); }); };
       }},
  };
  return rows;
}

// The calls of the safe save in a source, declarations and definitions left out.
int SafeSaveCalls(const std::string& text) {
  int calls = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t code = line.find_first_not_of(" \t");
    if (code == std::string::npos || line.compare(code, 2, "//") == 0) continue;
    for (const char* name : {"SaveFile(", "SaveBytes(", "SaveString("}) {
      for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const bool word =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '_');
        const bool declared = at >= 5 && line.compare(at - 5, 5, "bool ") == 0;
        calls += word && !declared;
      }
    }
  }
  return calls;
}

// The program's folders, whose objects the list is held to.
const char* const PROGRAM_FOLDERS[] = {"platform/", "zindle/", "duzozarer/", "marrowfest/", "tools/"};

// The sources of the program whose objects in `build` reference the safe save (what the
// linker sees: a call written in a header, or through a pointer, included), each with the
// objects found for the program's sources; the save's own file left out.
struct SaveReferences {
  std::set<std::string> built, saving;
};
SaveReferences ObjectsThatSave(const std::string& build) {
  const std::string dir = marrow_test::SaveScratchDir("objects");
  const std::string command = "cd \"" + build + "\" && find . -path './CMakeFiles/*.dir/*' -name '*.o' >\"" +
                              dir + "objects.txt\" && tr '\\n' '\\0' <\"" + dir +
                              "objects.txt\" | xargs -0 -r nm -uA -C >\"" + dir + "nm.txt\" 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // The source of an object: CMakeFiles/<target>.dir/<source>.o, one of the program's.
  const auto source_of = [](const std::string& line, size_t end) {
    const size_t dir = line.find(".dir/");
    if (dir == std::string::npos || end == std::string::npos || end < dir) return std::string();
    const std::string source = line.substr(dir + 5, end - dir - 5);
    const bool program = std::any_of(std::begin(PROGRAM_FOLDERS), std::end(PROGRAM_FOLDERS),
                                     [&](const char* folder) { return source.starts_with(folder); });
    return program ? source : std::string();
  };
  SaveReferences found;
  std::istringstream objects(marrow_test::ReadScratch(dir + "objects.txt"));
  for (std::string line; std::getline(objects, line);)
    if (const std::string source = source_of(line, line.rfind(".o")); !source.empty())
      found.built.insert(source);
  std::istringstream symbols(marrow_test::ReadScratch(dir + "nm.txt"));
  for (std::string line; std::getline(symbols, line);) {
    const size_t colon = line.find(".o:");
    const std::string source = source_of(line, colon);
    const size_t symbol = line.find(" U ", colon);
    if (source.empty() || symbol == std::string::npos || source == "platform/safesave.cpp") continue;
    for (const char* name : {"mojo::SaveFile(", "mojo::SaveBytes(", "mojo::SaveString("})
      if (line.compare(symbol + 3, std::strlen(name), name) == 0) found.saving.insert(source);
  }
  return found;
}

}  // namespace

TEST(Savers, EachIsSavedWholeOrNotAtAll) {
  mojo::ScopedManualClock clock;
  for (const SaverRow& row : Savers()) {
    SCOPED_TRACE(row.saver);
    const std::string dir = marrow_test::SaveScratchDir(std::string("savers-") + row.fileName);
    const SaveTo save = row.make(dir);
    if (row.replaces) marrow_test::ExpectWholeOrNothing(dir, row.fileName, save);
    else marrow_test::ExpectWholeOrNoFile(dir, row.fileName, save);
  }
}

// A saver added anywhere in the program's code without its row fails here, and so does a row
// whose source no longer saves: the sources are those whose objects in this build reference
// the safe save, each with a row per call written in it, at least one.
TEST(Savers, EverySourceThatSavesIsListed) {
  const std::filesystem::path root(MARROW_SOURCE_DIR);
  const SaveReferences objects = ObjectsThatSave(MARROW_BINARY_DIR);
  std::map<std::string, int> listed, found;
  for (const SaverRow& row : Savers()) ++listed[row.source];
  for (const std::string& source : objects.saving)
    found[source] = std::max(1, SafeSaveCalls(marrow_test::ReadScratch((root / source).string())));
  EXPECT_EQ(found, listed) << "a source that saves needs a row of Savers() per call, with its fixture";
  // Every source of the program was built, so none was left unread.
  for (const char* folder : PROGRAM_FOLDERS) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".c")) continue;
      const std::string source = std::filesystem::relative(e.path(), root).generic_string();
      EXPECT_TRUE(objects.built.count(source)) << source << " has no object in " << MARROW_BINARY_DIR;
    }
  }
}

// The list is held to what the objects reference, so a saver whose call the source does not
// spell (a header's inline saver, a pointer to the save) is found as one that calls it.
TEST(Savers, ObjectsThatSaveAreFoundHoweverTheCallIsWritten) {
  if (!marrow_test::HaveScratchBuild()) GTEST_SKIP() << "ninja, c++ or nm is missing";
  const std::filesystem::path tree = std::filesystem::path(marrow_test::SaveScratchDir("saving")) / "tree";
  const std::string save =
      "#pragma once\n#include <string>\nnamespace mojo {\n"
      "bool SaveBytes(const std::string& bytes, const std::string& path);\n}\n";
  marrow_test::PutFile(tree / "platform/filesystem.h", save);
  marrow_test::PutFile(tree / "zindle/saver.hpp",
                       "#pragma once\n#include \"platform/filesystem.h\"\n"
                       "inline bool Keep(const std::string& p) { return mojo::SaveBytes(\"x\", p); }\n");
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"zindle/header.cpp", "#include \"zindle/saver.hpp\"\nbool Header() { return Keep(\"p\"); }\n"},
      {"duzozarer/pointer.cpp",
       "#include \"platform/filesystem.h\"\n"
       "auto save = &mojo::SaveBytes;\nbool Pointer() { return save(\"x\", \"p\"); }\n"},
      {"marrowfest/quiet.cpp", "#include \"platform/filesystem.h\"\nint Quiet() { return 1; }\n"},
      {"tests/zindle/saver_test.cpp", "#include \"zindle/saver.hpp\"\nbool Test() { return Keep(\"p\"); }\n"},
  };
  std::vector<std::string> built;
  for (const auto& [file, text] : sources) {
    marrow_test::PutFile(tree / file, text);
    built.push_back(file);
  }
  std::string said;
  ASSERT_TRUE(marrow_test::BuildScratch(tree, built, said)) << said;
  const SaveReferences objects = ObjectsThatSave((tree / "build").string());
  EXPECT_EQ(objects.saving, (std::set<std::string>{"duzozarer/pointer.cpp", "zindle/header.cpp"}));
  EXPECT_EQ(objects.built,
            (std::set<std::string>{"duzozarer/pointer.cpp", "marrowfest/quiet.cpp", "zindle/header.cpp"}));
}
