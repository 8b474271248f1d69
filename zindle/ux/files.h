// File kinds for file lists and browsers, and the kind of a file-name extension: one table,
// which also says how the sound engine's sample container reads each sample file it loads.
// In the lowest layer (layers.txt), so that the toolkit and the sound engine read the same rows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zindle {

// Kinds 0..8, 13 and 30 are places and entries of a file list that the caller assigns;
// GetExtensionKind never gives them.
inline constexpr int FILETYPE_NONE = 0;
inline constexpr int FILETYPE_FAVORITE = 1;
inline constexpr int FILETYPE_DESKTOP = 2;
inline constexpr int FILETYPE_HOME = 3;
inline constexpr int FILETYPE_APPDIR = 4;
inline constexpr int FILETYPE_FOLDER = 5;
inline constexpr int FILETYPE_DOWNLOAD = 6;
inline constexpr int FILETYPE_MOVIES = 7;
inline constexpr int FILETYPE_PICTURES = 8;
inline constexpr int FILETYPE_MUSIC = 9;
inline constexpr int FILETYPE_UNKNOWN = 10;
inline constexpr int FILETYPE_WAVE = 11;
inline constexpr int FILETYPE_OSXAPP = 12;
inline constexpr int FILETYPE_BACK = 13;
inline constexpr int FILETYPE_IMAGE = 14;
inline constexpr int FILETYPE_ISO = 15;
inline constexpr int FILETYPE_TEXT = 16;
inline constexpr int FILETYPE_PSD = 17;
inline constexpr int FILETYPE_PDF = 18;
inline constexpr int FILETYPE_ZIP = 19;
inline constexpr int FILETYPE_DUZOZARERVCD = 20;
inline constexpr int FILETYPE_EMAX2 = 21;
inline constexpr int FILETYPE_DUZOZARERIMAGE = 22;
inline constexpr int FILETYPE_AMIGA8VC = 23;
inline constexpr int FILETYPE_EMUEBL = 24;
inline constexpr int FILETYPE_EMU1 = 25;
inline constexpr int FILETYPE_BIN = 26;
inline constexpr int FILETYPE_YAMAHA = 27;
inline constexpr int FILETYPE_INI = 28;
inline constexpr int FILETYPE_BATCH = 29;
inline constexpr int FILETYPE_FLOPPY = 30;
inline constexpr int FILETYPE_DUZOZARERRS = 31;
inline constexpr int FILETYPE_BAK = 32;
inline constexpr int FILETYPE_CODEH = 33;
inline constexpr int FILETYPE_CODEC = 34;
inline constexpr int FILETYPE_CODECPP = 35;
inline constexpr int FILETYPE_CODEBMX = 36;
inline constexpr int FILETYPE_CODEHTM = 37;
inline constexpr int FILETYPE_CODEM = 38;
inline constexpr int FILETYPE_DMG = 39;
inline constexpr int FILETYPE_RAR = 40;
inline constexpr int FILETYPE_YAMAHADISK = 41;
inline constexpr int FILETYPE_TOLVANE = 42;
inline constexpr int FILETYPE_PPG = 43;
inline constexpr int FILETYPE_DUZOZARERIN = 44;
inline constexpr int FILETYPE_DUZOZARERSY = 45;
inline constexpr int FILETYPE_DUZOZARERTP = 46;
inline constexpr int FILETYPE_ROLANDS50 = 47;
inline constexpr int FILETYPE_AKAISND = 48;
inline constexpr int FILETYPE_AIF = 49;
inline constexpr int FILETYPE_RENOISE = 50;
inline constexpr int FILETYPE_DUZOZARERVC = 51;
inline constexpr int FILETYPE_EMUISO = 52;
inline constexpr int FILETYPE_AKAIIMG = 53;
inline constexpr int FILETYPE_SOUNDFONT2 = 54;
inline constexpr int FILETYPE_KURZWEIL = 55;
inline constexpr int FILETYPE_KORG = 56;
inline constexpr int FILETYPE_KORGMSMP = 57;
inline constexpr int FILETYPE_RAM = 58;
inline constexpr int FILETYPE_SAM = 59;

// The reader of the sample container (SampleData::Load) for a file kind, with its arguments;
// None for the files it does not load.
enum class SampleReader {
  None,
  As16BitRev,
  As16Bit64,
  As16Bit,
  As8BitSam,
  As16BitLoud,
  AmigaIFF,
  EB2,
  As8BitLog,
  EMUISO,
  VC,
  VCD,
  Wav,
  Out,
  Snd,
  Aif,
  SAM,
  ALBuffer
};

// One row of the table: an extension without its dot, as the table spells it, and its kind;
// for a sample file, its reader, the byte offset its data start at and a gain.
struct FileKind {
  std::string_view ext;
  int kind;
  SampleReader reader = SampleReader::None;
  int64_t offset = 0;
  double gain = 0;
};

// The row of an extension given without its dot (exact, as GetExtensionKind); null for none.
const FileKind* FindFileKind(std::string_view ext);

// The kind of an extension given without its dot. Exact and case-sensitive: the
// extensions are lower case, but for "Ifo". No match gives FILETYPE_UNKNOWN.
int GetExtensionKind(const std::string& ext);

}  // namespace zindle
