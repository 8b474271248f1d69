/*
 * Turns a file-name extension into its kind and, for a sample file, the reader, data offset and
 * gain to load it with. A constant table holds one row an extension. FindFileKind walks it from
 * the top and hands out the matching row itself, and GetExtensionKind is the same lookup cut down
 * to the kind, so the two agree on an extension. Rows that leave out their last fields take the
 * defaults of FileKind: no reader, offset 0, gain 0. The table is constant, so the lookups need no
 * setup and no order of calls.
 */
#include "zindle/ux/files.h"

#include <string_view>

namespace zindle {

namespace {

// No two entries share an extension; the order only decides how soon a match is found. Every
// extension the sample container loads is here with its reader, so a file list shows each
// sample file it can load as a kind of its own, and nothing the container cannot load as one.
constexpr FileKind kKinds[] = {
    {"xrni", FILETYPE_RENOISE},
    {"ogg", FILETYPE_WAVE, SampleReader::ALBuffer},
    {"wav", FILETYPE_WAVE, SampleReader::Wav},
    {"wave", FILETYPE_WAVE, SampleReader::Wav},
    {"aiff", FILETYPE_AIF, SampleReader::Aif},
    {"aif", FILETYPE_AIF, SampleReader::Aif},
    {"aifc", FILETYPE_AIF, SampleReader::Aif},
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
    {"em2", FILETYPE_EMAX2, SampleReader::EB2},
    {"eb2", FILETYPE_EMAX2, SampleReader::EB2},
    {"ebl", FILETYPE_EMUEBL, SampleReader::As16Bit, 306},
    {"em1", FILETYPE_EMU1, SampleReader::As8BitLog},
    {"sf2", FILETYPE_SOUNDFONT2, SampleReader::As16Bit},
    {"8svx", FILETYPE_AMIGA8VC, SampleReader::AmigaIFF},
    {"16sv", FILETYPE_AMIGA8VC, SampleReader::AmigaIFF},
    {"iff", FILETYPE_AMIGA8VC, SampleReader::AmigaIFF},
    {"xi", FILETYPE_AMIGA8VC, SampleReader::As16BitLoud, 400, 3.5},
    {"256", FILETYPE_AMIGA8VC, SampleReader::As8BitSam},
    {"vc", FILETYPE_DUZOZARERVC, SampleReader::VC},
    {"vcd", FILETYPE_DUZOZARERVCD, SampleReader::VCD},
    {"imd", FILETYPE_DUZOZARERIMAGE},
    {"rs", FILETYPE_DUZOZARERRS},
    {"in", FILETYPE_DUZOZARERIN},
    {"sy", FILETYPE_DUZOZARERSY},
    {"tp", FILETYPE_DUZOZARERTP},
    {"dmg", FILETYPE_DMG},
    {"psd", FILETYPE_PSD},
    {"iso", FILETYPE_EMUISO, SampleReader::EMUISO},
    {"Ifo", FILETYPE_ISO},
    {"akai", FILETYPE_AKAIIMG, SampleReader::As16Bit},
    {"img", FILETYPE_AKAIIMG, SampleReader::As16Bit},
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
    {"t01", FILETYPE_YAMAHADISK, SampleReader::As16BitRev, 0x1B000},
    {"t02", FILETYPE_YAMAHADISK, SampleReader::As16BitRev, 0x1B000},
    {"t03", FILETYPE_YAMAHADISK, SampleReader::As16BitRev, 0x1B000},
    {"t04", FILETYPE_YAMAHADISK, SampleReader::As16BitRev, 0x1B000},
    {"t05", FILETYPE_YAMAHADISK, SampleReader::As16BitRev, 0x1B000},
    {"x0a", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"xoe", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x0s", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x0v", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x0w", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x3v", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x3a", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x3s", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"x3w", FILETYPE_YAMAHA, SampleReader::As16Bit},
    {"3do", FILETYPE_TOLVANE},
    {"obj", FILETYPE_TOLVANE},
    {"stl", FILETYPE_TOLVANE},
    {"vox", FILETYPE_TOLVANE},
    {"b3d", FILETYPE_TOLVANE},
    {"usr", FILETYPE_PPG, SampleReader::As16Bit64},
    {"out", FILETYPE_ROLANDS50, SampleReader::Out},
    {"s50", FILETYPE_ROLANDS50, SampleReader::Out},
    {"w30", FILETYPE_ROLANDS50, SampleReader::Out},
    {"app", FILETYPE_OSXAPP},
    {"snd", FILETYPE_AKAISND, SampleReader::Snd},
    {"krz", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"kr1", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"kr2", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"kr3", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"kr4", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"kr5", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"kr6", FILETYPE_KURZWEIL, SampleReader::As16BitRev, 849},
    {"ksf", FILETYPE_KORG, SampleReader::As16BitRev, 141},
    {"msmpl_bank", FILETYPE_KORGMSMP, SampleReader::As16BitRev, 1},
    {"p3k", FILETYPE_RAM, SampleReader::As16BitRev, 1},
    {"afs", FILETYPE_RAM, SampleReader::As16BitRev, 41},
    {"ufs", FILETYPE_RAM, SampleReader::As16Bit64, 24000000},
    {"sam", FILETYPE_SAM, SampleReader::SAM},
};

}  // namespace

// The result points into the static table, so it stays valid for the whole run and is not the
// caller's to free. Callers have to test it for null before they read a field.
const FileKind* FindFileKind(std::string_view ext) {
  // The loop variable must stay a reference: with a copy, the address returned below would be that
  // of a local that is gone after the return.
  for (const auto& entry : kKinds) {
    // Whole strings are compared, so "wave" passes the "wav" row and stops at its own. "WAV" and
    // ".wav" match nothing.
    if (entry.ext == ext) return &entry;
  }
  // An empty extension ends here too, since no row has an empty one.
  return nullptr;
}

// The kind alone does not tell how to load a file: "8svx" and "xi" both give FILETYPE_AMIGA8VC,
// but the first is read by AmigaIFF and the second by As16BitLoud from byte 400. Code that loads
// needs the row from FindFileKind.
int GetExtensionKind(const std::string& ext) {
  const FileKind* row = FindFileKind(ext);
  // A row without a reader still gives its kind, as "pdf" gives FILETYPE_PDF.
  return row ? row->kind : FILETYPE_UNKNOWN;
}

}  // namespace zindle
