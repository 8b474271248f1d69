/*
 * Checks how GetExtensionKind turns a bare file extension into a FILETYPE_ number. The three tests
 * pass literal extensions and share no state, so they can run in any order. Between them they pin
 * the kinds given to known spellings, the refusal of near misses, and the separation of file kinds
 * from the list places that callers assign themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zindle/ux/files.h"

using namespace zindle;

namespace {

TEST(ExtensionKind, KnownExtensions) {
  struct Case {
    const char* ext;
    int kind;
  };
  // Extensions go in without the dot. Close spellings can differ in kind: "iso" gives
  // FILETYPE_EMUISO, while "Ifo", with its capital, gives FILETYPE_ISO.
  const Case cases[] = {
      {"xrni", FILETYPE_RENOISE},
      {"ogg", FILETYPE_WAVE},
      {"wav", FILETYPE_WAVE},
      {"aif", FILETYPE_AIF},
      {"tar", FILETYPE_ZIP},
      {"info", FILETYPE_TEXT},
      {"mp3", FILETYPE_MUSIC},
      {"256", FILETYPE_AMIGA8VC},
      {"vc", FILETYPE_DUZOZARERVC},
      {"vcd", FILETYPE_DUZOZARERVCD},
      {"imd", FILETYPE_DUZOZARERIMAGE},
      {"rs", FILETYPE_DUZOZARERRS},
      {"in", FILETYPE_DUZOZARERIN},
      {"iso", FILETYPE_EMUISO},
      {"Ifo", FILETYPE_ISO},
      {"img", FILETYPE_AKAIIMG},
      {"jpeg", FILETYPE_IMAGE},
      {"h", FILETYPE_CODEH},
      {"c", FILETYPE_CODEC},
      {"m", FILETYPE_CODEM},
      {"t05", FILETYPE_YAMAHADISK},
      {"wave", FILETYPE_WAVE},
      {"aifc", FILETYPE_AIF},
      {"16sv", FILETYPE_AMIGA8VC},
      {"xoe", FILETYPE_YAMAHA},
      {"afs", FILETYPE_RAM},
      {"x3w", FILETYPE_YAMAHA},
      {"b3d", FILETYPE_TOLVANE},
      {"w30", FILETYPE_ROLANDS50},
      {"app", FILETYPE_OSXAPP},
      {"snd", FILETYPE_AKAISND},
      {"kr6", FILETYPE_KURZWEIL},
      {"msmpl_bank", FILETYPE_KORGMSMP},
      {"ufs", FILETYPE_RAM},
      {"sam", FILETYPE_SAM},
  };
  for (const auto& c : cases) EXPECT_EQ(GetExtensionKind(c.ext), c.kind) << c.ext;
  // The values are part of stored file lists.
  EXPECT_EQ(FILETYPE_MUSIC, 9);
  EXPECT_EQ(FILETYPE_ISO, 15);
  // Literal numbers make a renumbering fail here; the table above compares by name and would still
  // pass.
  EXPECT_EQ(FILETYPE_EMUISO, 52);
  EXPECT_EQ(FILETYPE_SAM, 59);
}

TEST(ExtensionKind, ExactSpellingOnly) {
  // Nothing is lower-cased or trimmed; prefixes and longer names do not match.
  for (const char* ext : {"WAV", "Png", "ifo", "IFO", ".wav", "", "wav ", "wa", "wavx", "cp", "kr7", "t06",
                          "t07", "t08", "msmpl"}) {
    // The quotes make the empty string and the trailing space visible in a failure message.
    EXPECT_EQ(GetExtensionKind(ext), FILETYPE_UNKNOWN) << '"' << ext << '"';
  }
  // The explicit length keeps the NUL as a fourth character. Comparing only up to the NUL would
  // see "wav" and wrongly match.
  EXPECT_EQ(GetExtensionKind(std::string("wav\0", 4)), FILETYPE_UNKNOWN);
}

TEST(ExtensionKind, NeverGivesListPlaces) {
  // Every kind the table can give is a file kind: none of the caller-assigned places.
  const std::set<int> places = {FILETYPE_NONE,     FILETYPE_FAVORITE, FILETYPE_DESKTOP,  FILETYPE_HOME,
                                FILETYPE_APPDIR,   FILETYPE_FOLDER,   FILETYPE_DOWNLOAD, FILETYPE_MOVIES,
                                FILETYPE_PICTURES, FILETYPE_BACK,     FILETYPE_FLOPPY};
  // Written out by hand, so a kind added later is covered only once one of its extensions joins
  // this list.
  for (const char* ext :
       {"xrni", "ogg", "wav",  "aiff", "aif",  "ini", "pdf", "zip", "tar",        "bat", "com",
        "txt",  "nfo", "info", "mp3",  "bin",  "rar", "em2", "eb2", "ebl",        "em1", "sf2",
        "8svx", "iff", "xi",   "256",  "vc",   "vcd", "imd", "rs",  "in",         "sy",  "tp",
        "dmg",  "psd", "iso",  "Ifo",  "akai", "img", "gif", "bmp", "png",        "tif", "jpg",
        "pcx",  "wmf", "jpeg", "bak",  "h",    "c",   "cpp", "bmx", "htm",        "m",   "t01",
        "x0a",  "3do", "usr",  "out",  "s50",  "snd", "krz", "ksf", "msmpl_bank", "p3k", "sam"}) {
    const int kind = GetExtensionKind(ext);
    // FILETYPE_UNKNOWN is not among the places, so without this check an extension missing from
    // the table could pass unnoticed.
    EXPECT_NE(kind, FILETYPE_UNKNOWN) << ext;
    EXPECT_EQ(places.count(kind), 0u) << ext;
  }
}

}  // namespace
