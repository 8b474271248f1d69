// ImageDisk (IMD) floppy images as made from Duzozarer CMI disks: the disk catalogue, a flat
// sector dump beside the image, and the CMI RAM disk the container's CMI loader reads.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/stream.h"

namespace audio {

extern const int CCMI2xTracks;      // 77
extern const int CCMI2xSectors;     // 26
extern const int CCMI2xSectorSize;  // 128
constexpr int CCMI2xDiskSize = 524288;
extern const int SOVH;  // per-sector overhead of the track-size estimate
extern const int COVH;  // per-track overhead

// One catalogue entry of a CMI disk.
class TCMISample {
 public:
  std::string name;
  std::string ext;
  int dirByte1 = 0;
  int dirByte2 = 0;
};

extern std::array<uint8_t, CCMI2xDiskSize> CMIRamDisk;
// The bytes of CMIRamDisk the last disk decoded whole fills (to the end of its last sector;
// zero past it): 0 until one is, and after a decode that stops part-way.
extern int CMIRamDiskBytes;
// The last catalogue read, from slot 0 on; the slots after its entries are empty.
extern std::array<std::shared_ptr<TCMISample>, 131> CMIFileStructure;
extern int8_t IMDByte;

// Reads the image's header and catalogue into CMIFileStructure, both from the disk's decoded
// sectors. A disk whose catalogue is found replaces the catalogue whole and is decoded into
// the RAM disk, even one with no sample entry (said in a line); one with sample entries is
// also converted to ".raw". An image refused before its catalogue changes neither.
void LoadIMD(const std::string& path);
// Writes every sector with data to <folder>/<name>.raw, whole or not at all; false when a file
// fails to open or the ".raw" there holds something else than a dump this program wrote (the
// dump of an earlier image of that name is replaced).
bool ConvertIMDToBinary(const std::string& path);
// Decodes a 128-byte-sector CMI image into CMIRamDisk; false on any error. Only plain (1) and
// filled (2) sectors are taken: a deleted, damaged or unavailable sector would leave a hole in
// the RAM disk's samples, so such a disk is refused whole ("Binary Read Error"), where the
// ".raw" conversion above reads every kind.
bool xConvertIMDToBinary(const std::string& path);

std::string ReadStr(mojo::Stream& stream, int count);
// Bytes up to one below 32 taken as signed (so also 0x80..0xFF); that byte lands in IMDByte.
std::string ReadLine(mojo::Stream& stream);

}  // namespace audio
