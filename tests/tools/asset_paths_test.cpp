// The asset tools take their folders from argv as bytes: run on copies of the sources under
// folders whose names are not ASCII (Téléchargements/Загрузки/Música, in UTF-8), each
// writes there what it writes for the build, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/scratch_build.h"

namespace fs = std::filesystem;

namespace {

const std::string BIN = std::string(MARROW_BINARY_DIR) + "/bin/";

// The regular files under `dir`, by their paths from it.
std::set<std::string> FilesUnder(const fs::path& dir) {
  std::set<std::string> files;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), dir).string());
  return files;
}

// Every file of `made` is there in `expected`, with the same bytes.
void ExpectSameFiles(const fs::path& made, const fs::path& expected, const std::set<std::string>& names) {
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_regular_file(expected / name));
    EXPECT_TRUE(marrow_test::ReadScratch((made / name).string()) ==
                marrow_test::ReadScratch((expected / name).string()));
  }
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

TEST(AssetTools, TakeFolderNamesOfAnyCharactersFromTheirArguments) {
  const fs::path top = fs::path(marrow_test::SaveScratchDir("asset-paths")) /
                       "T\xC3\xA9l\xC3\xA9\x63hargements" /
                       "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8" / "M\xC3\xBAsica";
  const fs::path src = top / "src", assets = top / "assets", contact = top / "contact";
  fs::create_directories(src);
  fs::copy(fs::path(MARROW_SOURCE_DIR) / "assets/src", src, fs::copy_options::recursive);
  const fs::path built = fs::path(MARROW_BINARY_DIR) / "bin/assets",
                 builtContact = fs::path(MARROW_BINARY_DIR) / "contact";

  struct Run {
    const char* what;
    std::string command;
  } runs[] = {
      {"artgen", BIN + "artgen " + Quoted(src / "art") + " " + Quoted(assets) + " " + Quoted(contact)},
      {"mapgen", BIN + "mapgen " + Quoted(src / "map") + " " + Quoted(assets / "map.zt5map") + " " +
                     Quoted(contact / "world.png")},
      {"soundgen build", BIN + "soundgen build " + Quoted(src / "sound") + " " + Quoted(assets)},
      {"soundgen samples", BIN + "soundgen samples " + Quoted(assets) + " " + Quoted(top / "samples")},
      {"soundgen wav",
       BIN + "soundgen wav " + Quoted(assets) + " " + Quoted(top / "wav") + " sections=0 mode=0"},
  };
  for (const Run& run : runs) {
    std::string said;
    EXPECT_TRUE(marrow_test::RunIn(top, run.command, said)) << run.what << ": " << said;
  }

  // What the build made from the checkout's sources, made again under the new folders.
  const std::set<std::string> made = FilesUnder(assets);
  for (const char* name : {"spectrum8x8_font.png", "title.png", "spectrum48.zt5palette", "map.zt5map",
                           "sounds3.in", "tunes2.rs"})
    EXPECT_TRUE(made.count(name)) << name;
  ExpectSameFiles(assets, built, made);
  const std::set<std::string> contacts = FilesUnder(contact);
  EXPECT_TRUE(contacts.count("world.png"));
  ExpectSameFiles(contact, builtContact, contacts);

  // The renders of what was read from there are the renders of the build's own assets.
  const fs::path plain = marrow_test::SaveScratchDir("asset-paths-plain");
  for (const std::string& command :
       {BIN + "soundgen samples " + Quoted(built) + " " + Quoted(plain / "samples"),
        BIN + "soundgen wav " + Quoted(built) + " " + Quoted(plain / "wav") + " sections=0 mode=0"}) {
    std::string said;
    EXPECT_TRUE(marrow_test::RunIn(plain, command, said)) << command << ": " << said;
  }
  for (const char* folder : {"samples", "wav"}) {
    SCOPED_TRACE(folder);
    const std::set<std::string> rendered = FilesUnder(top / folder);
    EXPECT_FALSE(rendered.empty());
    EXPECT_EQ(rendered, FilesUnder(plain / folder));
    ExpectSameFiles(top / folder, plain / folder, rendered);
  }
}
