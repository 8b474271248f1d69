// The CMI voice formats: the Series III voice file layout (256-byte disk blocks, big-endian),
// its parameter-command ("mpcmd") coding and the Series I/II voice sizes, with the records that
// read the fixed blocks of a Series III voice file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace audio {

// Block sizes.
inline constexpr int QDOS_BLOCKSIZE = 128;
inline constexpr int OS9L2_BLOCKSIZE = 256;

// Series I/II voices.
inline constexpr int CMI_VC_FILE_SIZE = 171;
inline constexpr int CMI_VC_MODE1 = 1;
inline constexpr int CMI_VC_MODE4 = 4;
inline constexpr int CMI_VC_VER3 = 3;
inline constexpr int CMI_VC_VER4 = 4;
inline constexpr int CMI_LOOP1SEG_NR = 33;
inline constexpr int CMI_WAVMAX = 127;
inline constexpr int CMI_VC_DES_SIZE = 42;
inline constexpr int CMI_VC_SAMPLE_START = 42;
inline constexpr int CMI_VC_SAMPLE_SIZE1 = 32;
inline constexpr int CMI_VC_SAMPLE_SIZE4 = 128;
inline constexpr int CMI_VC_SAMPRATE_MIN = 2100;
inline constexpr int CMI_VC_SAMPRATE_DEF = 14080;
inline constexpr int CMI_VC_SAMPRATE_MAX = 30200;

// Series III voice id.
inline constexpr int CMI3_VC_ID_SIZE = 256;
inline constexpr int CMI3_VC_ID_VER3 = 3;
inline constexpr int CMI3_VC_ID_SVER0 = 0;
inline constexpr int CMI3_VC_ID_SVER1 = 1;
inline constexpr int CMI3_VC_ID_MONO = 0;
inline constexpr int CMI3_VC_ID_STEREO = 255;

// Series III layout.
inline constexpr int CMI3_SV_INDEX_OFF = 256;
inline constexpr int CMI3_SV_INDEX_NR = 128;
inline constexpr int CMI3_SV_INDEX_SIZE = 512;
inline constexpr int CMI3_VC_MPCMDS_OFF = 768;
inline constexpr int CMI3_VC_MPCMDS_SIZE = 2048;
inline constexpr int CMI3_FUNC_TABLE_OFF = 2816;
inline constexpr int CMI3_FUNC_TABLE_NR = 128;
inline constexpr int CMI3_FUNC_TABLE_SIZE = 256;

// Series III subvoices.
inline constexpr int CMI3_SV_NULL = 0;
inline constexpr int CMI3_SV_MIN = 1;
inline constexpr int CMI3_SV_MAX = 64;
inline constexpr int CMI3_SV_NR = 64;
inline constexpr int CMI3_SV_ID_SIZE = 256;
inline constexpr int CMI3_SV_ID_16BIT = 2;
inline constexpr int CMI3_SV_NAME_LEN = 16;
inline constexpr int CMI3_SVFORWAVE_B = 128;
inline constexpr int CMI3_SVFORWAVE_MASK = 127;
inline constexpr int CMI3_SV_MPCMDS_OFF = 256;
inline constexpr int CMI3_SV_MPCMDS_SIZE = 2048;
inline constexpr int CMI3_SV_SAMPLE_OFF = 2304;
inline constexpr int CMI3_SV_SAMPRATE_DEF = 44100;

// Wave memory.
inline constexpr int CMI3_WRAM_MAX = 33554432;
inline constexpr int CMI3_WRAM_BLOCKSIZE = 4096;

// mpcmd coding.
inline constexpr int CMI3_MPCMDHEAD_SIZE = 4;
inline constexpr int CMI3_MPCMDID_END = 0;
inline constexpr int CMI3_MPCMDEFF_PATCH = 1;
inline constexpr int CMI3_MPCMDEFF_CONTROL = 2;
inline constexpr int CMI3_CONTROL_ON = 255;
inline constexpr int CMI3_CONTROL_OFF = 127;
inline constexpr int CMI3_PATCH_REVOFF = 65408;

// mpcmd argument types; from 256 up they carry the entity bit, 518/519 the effect bit.
inline constexpr int CMI3_MPCMDTYPE_MIDIP = 2;
inline constexpr int CMI3_MPCMDTYPE_LOOPPT = 3;
inline constexpr int CMI3_MPCMDTYPE_NUMBER = 5;
inline constexpr int CMI3_MPCMDTYPE_SVMAP = 8;
inline constexpr int CMI3_MPCMDTYPE_CHMASK = 9;
inline constexpr int CMI3_MPCMDTYPE_CTRLMAP = 10;
inline constexpr int CMI3_MPCMDTYPE_ENT = 256;
inline constexpr int CMI3_MPCMDTYPE_NAMENT = 257;
inline constexpr int CMI3_MPCMDTYPE_TUNENT = 260;
inline constexpr int CMI3_MPCMDTYPE_VCEFF = 518;
inline constexpr int CMI3_MPCMDTYPE_SVEFF = 519;
inline constexpr int CMI3_MPCMDTYPE_MASK_ENT = 256;
inline constexpr int CMI3_MPCMDTYPE_MASK_EFF = 512;

// mpcmd data kinds.
inline constexpr int CMI3_MPCMDDATA_HEXDUMP = 0;
inline constexpr int CMI3_MPCMDDATA_PATCH = 1;
inline constexpr int CMI3_MPCMDDATA_CONTROL = 2;
inline constexpr int CMI3_MPCMDDATA_TUNING = 4;
inline constexpr int CMI3_MPCMDDATA_STRING = 5;
inline constexpr int CMI3_MPCMDDATA_LOOPPT = 6;
inline constexpr int CMI3_MPCMDDATA_SVMAP = 8;
inline constexpr int CMI3_MPCMDDATA_CHMASK = 9;
inline constexpr int CMI3_MPCMDDATA_CTRLMAP = 10;

// Voice id block: 256 bytes. The sizes and the table count are unsigned: 128 function tables
// are 0x80 0x00 bytes, not -128.
class cmi3_vc_id_s {
 public:
  cmi3_vc_id_s() : pad1(14, 0), pad2(233, 0) {}
  void Read(mojo::Stream& stream);

  int8_t ver = 0;
  int8_t sver = 0;
  std::vector<int8_t> pad1;
  int8_t mode = 0;
  uint8_t mpcmds_size_hi = 0;
  uint8_t mpcmds_size_lo = 0;
  uint8_t funcs_size_hi = 0;
  uint8_t funcs_size_lo = 0;
  uint8_t funcs_max = 0;
  std::vector<int8_t> pad2;
};

// One subvoice index entry (4 unsigned bytes), plus where the importer found its waves.
class cmi3_sv_index_s {
 public:
  void Read(mojo::Stream& stream);

  uint8_t block_hi = 0;
  uint8_t block_mid = 0;
  uint8_t block_lo = 0;
  uint8_t flags = 0;
  int64_t start = 0;  // file offset of the mono or left wave
  int64_t size = 0;   // bytes of that wave; -1 for a rejected slot
  std::string name;
  int64_t rstart = 0;  // file offset of the right wave; -1 when mono
};

// Subvoice id block (256 bytes).
class cmi3_sv_id_s {
 public:
  cmi3_sv_id_s() : pad1(16, 0), pad2(182, 0) {
    wave_a_info.fill(0);
    wave_b_info.fill(0);
  }
  bool Read(mojo::Stream& stream);

  std::vector<int8_t> pad1;
  std::array<uint8_t, 16> wave_a_info;
  std::array<uint8_t, 9> wave_b_info;
  std::string name;
  std::string name2;
  std::vector<uint8_t> pad2;
};

// The 4-byte header of an mpcmd.
class cmi3_mpcmdhead_s {
 public:
  void read(mojo::Stream& stream);

  int8_t h0 = 0;
  int8_t h1 = 0;
  int8_t h2 = 0;
  int8_t h3 = 0;
};

class cmi3_func_entry_s {
 public:
  std::vector<int8_t> data = std::vector<int8_t>(2, 0);
};

// A Series I/II loop segment; kept only so the descriptor has its shape.
class cmi_loop1seg_s {};

// A Series I/II voice descriptor; declared with its shape, read by nothing.
class cmi_vc_des_s {
 public:
  std::vector<int8_t> head = std::vector<int8_t>(24, 0);
  std::vector<int8_t> params = std::vector<int8_t>(88, 0);
  std::vector<int8_t> wave = std::vector<int8_t>(4096, 0);
  std::vector<cmi_loop1seg_s> loops = std::vector<cmi_loop1seg_s>(CMI_LOOP1SEG_NR);
  std::vector<int8_t> block32 = std::vector<int8_t>(32, 0);
  std::vector<int8_t> block192 = std::vector<int8_t>(192, 0);
  std::vector<int8_t> block208 = std::vector<int8_t>(208, 0);
  std::vector<int8_t> block48 = std::vector<int8_t>(48, 0);
  std::string name;
};

// A sample from its two big-endian bytes: 0x8000 gives -32767 and 0xFFFF gives 0.
int16_t cmi3_sample_value(uint8_t hi, uint8_t lo);

}  // namespace audio
