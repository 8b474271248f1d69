#include "zindle/ux/files.h"

#include <string_view>

namespace zindle {

namespace {

struct ExtensionKind {
  std::string_view ext;
  int kind;
};

// No two entries share an extension; the order only decides how soon a match is found.
constexpr ExtensionKind kKinds[] = {
    {"xrni", FILETYPE_RENOISE},
    {"ogg", FILETYPE_WAVE},
    {"wav", FILETYPE_WAVE},
    {"aiff", FILETYPE_AIF},
    {"aif", FILETYPE_AIF},
    {"ini", FILETYPE_INI},
    {"pdf", FILETYPE_PDF},
    {"zip", FILETYPE_ZIP},
    {"tar", FILETYPE_ZIP},
    {"bat", FILETYPE_BATCH},
    {"com", FILETYPE_BATCH},
    {"txt", FILETYPE_TEXT},
    {"nfo", FILETYPE_TEXT},
    {"info", FILETYPE_TEXT},
    {"mp3", FILETYPE_MUSIC},
    {"bin", FILETYPE_BIN},
    {"rar", FILETYPE_RAR},
    {"em2", FILETYPE_EMAX2},
    {"eb2", FILETYPE_EMAX2},
    {"ebl", FILETYPE_EMUEBL},
    {"em1", FILETYPE_EMU1},
    {"sf2", FILETYPE_SOUNDFONT2},
    {"8svx", FILETYPE_AMIGA8VC},
    {"iff", FILETYPE_AMIGA8VC},
    {"xi", FILETYPE_AMIGA8VC},
    {"256", FILETYPE_AMIGA8VC},
    {"vc", FILETYPE_DUZOZARERVC},
    {"vcd", FILETYPE_DUZOZARERVCD},
    {"imd", FILETYPE_DUZOZARERIMAGE},
    {"rs", FILETYPE_DUZOZARERRS},
    {"in", FILETYPE_DUZOZARERIN},
    {"sy", FILETYPE_DUZOZARERSY},
    {"tp", FILETYPE_DUZOZARERTP},
    {"dmg", FILETYPE_DMG},
    {"psd", FILETYPE_PSD},
    {"iso", FILETYPE_EMUISO},
    {"Ifo", FILETYPE_ISO},
    {"akai", FILETYPE_AKAIIMG},
    {"img", FILETYPE_AKAIIMG},
    {"gif", FILETYPE_IMAGE},
    {"bmp", FILETYPE_IMAGE},
    {"png", FILETYPE_IMAGE},
    {"tif", FILETYPE_IMAGE},
    {"jpg", FILETYPE_IMAGE},
    {"pcx", FILETYPE_IMAGE},
    {"wmf", FILETYPE_IMAGE},
    {"jpeg", FILETYPE_IMAGE},
    {"bak", FILETYPE_BAK},
    {"h", FILETYPE_CODEH},
    {"c", FILETYPE_CODEC},
    {"cpp", FILETYPE_CODECPP},
    {"bmx", FILETYPE_CODEBMX},
    {"htm", FILETYPE_CODEHTM},
    {"m", FILETYPE_CODEM},
    {"t01", FILETYPE_YAMAHADISK},
    {"t02", FILETYPE_YAMAHADISK},
    {"t03", FILETYPE_YAMAHADISK},
    {"t04", FILETYPE_YAMAHADISK},
    {"t05", FILETYPE_YAMAHADISK},
    {"t06", FILETYPE_YAMAHADISK},
    {"t07", FILETYPE_YAMAHADISK},
    {"x0a", FILETYPE_YAMAHA},
    {"x0s", FILETYPE_YAMAHA},
    {"x0v", FILETYPE_YAMAHA},
    {"x0w", FILETYPE_YAMAHA},
    {"x3v", FILETYPE_YAMAHA},
    {"x3a", FILETYPE_YAMAHA},
    {"x3s", FILETYPE_YAMAHA},
    {"x3w", FILETYPE_YAMAHA},
    {"3do", FILETYPE_TOLVANE},
    {"obj", FILETYPE_TOLVANE},
    {"stl", FILETYPE_TOLVANE},
    {"vox", FILETYPE_TOLVANE},
    {"b3d", FILETYPE_TOLVANE},
    {"usr", FILETYPE_PPG},
    {"out", FILETYPE_ROLANDS50},
    {"s50", FILETYPE_ROLANDS50},
    {"w30", FILETYPE_ROLANDS50},
    {"app", FILETYPE_OSXAPP},
    {"snd", FILETYPE_AKAISND},
    {"krz", FILETYPE_KURZWEIL},
    {"kr1", FILETYPE_KURZWEIL},
    {"kr2", FILETYPE_KURZWEIL},
    {"kr3", FILETYPE_KURZWEIL},
    {"kr4", FILETYPE_KURZWEIL},
    {"kr5", FILETYPE_KURZWEIL},
    {"kr6", FILETYPE_KURZWEIL},
    {"ksf", FILETYPE_KORG},
    {"msmpl_bank", FILETYPE_KORGMSMP},
    {"p3k", FILETYPE_RAM},
    {"ufs", FILETYPE_RAM},
    {"sam", FILETYPE_SAM},
};

}  // namespace

int GetExtensionKind(const std::string& ext) {
  for (const auto& entry : kKinds) {
    if (entry.ext == ext) return entry.kind;
  }
  return FILETYPE_UNKNOWN;
}

}  // namespace zindle
