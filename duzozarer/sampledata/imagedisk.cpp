#include "duzozarer/sampledata/imagedisk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/strings.h"

namespace audio {

const int CCMI2xTracks = 77;
const int CCMI2xSectors = 26;
const int CCMI2xSectorSize = 128;
const int SOVH = 85;
const int COVH = 85;

std::array<uint8_t, CCMI2xDiskSize> CMIRamDisk{};
int CMIRamDiskBytes = 0;
std::array<std::shared_ptr<TCMISample>, 131> CMIFileStructure;
int8_t IMDByte = 0;

std::string ReadStr(mojo::Stream& stream, int count) { return stream.ReadString(count); }

std::string ReadLine(mojo::Stream& stream) {
  std::string line;
  while (true) {
    IMDByte = stream.ReadByte();
    if (IMDByte < 32) break;
    line += static_cast<char>(IMDByte);
  }
  return line;
}

namespace {

// No floppy disk holds this much (the largest hold under 3 MB, a CMI disk 256 KB): neither an
// image nor the dump of its sectors may be larger.
constexpr size_t kMaxDumpBytes = size_t(16) << 20;
constexpr int64_t kMaxImageBytes = int64_t(kMaxDumpBytes);
// One record per cylinder (a byte) and head (six bits) at most.
constexpr int64_t kMaxTracks = 256 * 64;
constexpr const char* kTooLarge = "Image larger than any floppy disk";

void Skip(mojo::Stream& stream, int count) { stream.Seek(stream.Position() + count); }

// The image, in memory, once its size is known to be a floppy's: null when it cannot be
// opened (`notOpened` printed) or is too large (a line saying so), before a byte is read.
std::shared_ptr<mojo::MemoryStream> OpenImage(const std::string& path, const std::string& notOpened) {
  auto file = mojo::Stream::Open(path, "r");
  if (!file || !file->IsOpen()) {
    mojo::Print(notOpened);
    return nullptr;
  }
  if (file->Length() > kMaxImageBytes) {
    mojo::Print(std::string(kTooLarge) + ": " + path);
    file->Close();
    return nullptr;
  }
  auto image = std::make_shared<mojo::MemoryStream>(file->ReadAll());
  file->Close();
  return image;
}

// Moves past the next `byte` and gives the bytes before it; at the end when there is none
// (`found` says which).
std::string ReadUpTo(mojo::MemoryStream& in, uint8_t byte, bool& found) {
  const std::vector<uint8_t>& data = in.Data();
  const size_t from = size_t(std::min<int64_t>(in.Position(), int64_t(data.size())));
  const auto* hit =
      from < data.size()
          ? static_cast<const uint8_t*>(std::memchr(data.data() + from, byte, data.size() - from))
          : nullptr;
  found = hit != nullptr;
  const size_t to = found ? size_t(hit - data.data()) : data.size();
  in.Seek(int64_t(found ? to + 1 : to));
  return std::string(data.begin() + int64_t(from), data.begin() + int64_t(to));
}

const int64_t kTrackBytes = int64_t(CCMI2xSectors) * CCMI2xSectorSize;

// A CMI disk decoded from its track records as the RAM disk holds it: sector s of the n-th
// record at n x 3328 + (s - 1) x 128. `end` is where the last sector stored ends; after an
// error, `tracks` counts the records decoded whole before it and nothing of the bad one is kept.
struct DecodedDisk {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(CCMI2xDiskSize), 0);
  int64_t end = 0;
  int64_t tracks = 0;
  const char* error = nullptr;
};

// Only plain (1) and filled (2) 128-byte sectors are taken (see xConvertIMDToBinary).
DecodedDisk DecodeDisk(mojo::MemoryStream& in) {
  DecodedDisk disk;
  uint8_t map[256];
  std::vector<std::pair<int64_t, std::array<uint8_t, 128>>> sectors;
  while (in.Position() < in.Length()) {
    if (disk.tracks == kMaxTracks) {
      disk.error = "More tracks than a disk has";
      return disk;
    }
    in.ReadUByte();  // mode
    in.ReadUByte();  // cylinder
    int head = in.ReadUByte();
    int n = in.ReadByte();
    int code = in.ReadUByte();
    if (code != 0) disk.error = "Binary Error b1 <> $00";
    else if (n > 100) disk.error = "Binary Error too many sectors";
    if (disk.error) return disk;
    if (n < 0) n = 0;
    for (int s = 0; s < n; ++s) map[s] = in.ReadUByte();
    if (head & 0x40) Skip(in, n);
    if (head & 0x80) Skip(in, n);
    const int64_t base = disk.tracks * kTrackBytes;
    sectors.clear();
    for (int s = 0; s < n; ++s) {
      std::array<uint8_t, 128> data;
      const int type = in.Eof() ? -1 : in.ReadUByte();
      if (type == 2 && !in.Eof()) data.fill(in.ReadUByte());
      else if (type != 1 || in.Read(data.data(), 128) != 128) disk.error = "Binary Read Error";
      if (disk.error) return disk;
      // Sectors numbered 0 or placed past the disk's end are read but not stored.
      const int64_t at = base + (int64_t(map[s]) - 1) * 128;
      if (map[s] >= 1 && at + 128 <= CCMI2xDiskSize) sectors.emplace_back(at, data);
    }
    for (const auto& [at, data] : sectors) {
      std::copy(data.begin(), data.end(), disk.bytes.begin() + at);
      disk.end = std::max(disk.end, at + 128);
    }
    ++disk.tracks;
  }
  return disk;
}

// Puts a decoded disk into the RAM disk: whole, the bytes past its end zero, or after an error
// (printed) the tracks decoded before it, with no disk to play.
bool StoreRamDisk(const DecodedDisk& disk) {
  if (disk.error) {
    mojo::Print(disk.error);
    CMIRamDiskBytes = 0;
    const int64_t kept = std::min<int64_t>(disk.tracks * kTrackBytes, CCMI2xDiskSize);
    std::copy(disk.bytes.begin(), disk.bytes.begin() + kept, CMIRamDisk.begin());
    return false;
  }
  std::copy(disk.bytes.begin(), disk.bytes.end(), CMIRamDisk.begin());
  CMIRamDiskBytes = int(disk.end);
  return true;
}

// The sector dumps this program has written, by path, with what it wrote: a dump found
// unchanged may be replaced by a new image's, any other file of that name may not.
std::map<std::string, std::pair<size_t, size_t>>& DumpsWritten() {
  static std::map<std::string, std::pair<size_t, size_t>> dumps;
  return dumps;
}

std::string DumpKey(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : full.string();
}

std::pair<size_t, size_t> DumpSeal(const std::string& bytes) {
  return {bytes.size(), std::hash<std::string>()(bytes)};
}

}  // namespace

bool ConvertIMDToBinary(const std::string& path) {
  auto in = OpenImage(path, "Binary can't open");
  if (!in) return false;
  // The dump is gathered first: a file of that name with other contents is never replaced.
  std::string dump;
  bool tooLarge = false;
  bool ended = false;
  const std::string header = ReadUpTo(*in, 0x1A, ended);
  mojo::Print("header");
  mojo::Print(header);

  int64_t totalSectors = 0, written = 0, maxTrack = 0;
  int rates = 0, maxCyl = 0, maxHead = 0;
  std::string sector;
  for (int64_t track = 0; !in->Eof() && !tooLarge; ++track) {
    if (track == kMaxTracks) {
      mojo::Print("More tracks than a disk has");
      break;
    }
    int mode = in->ReadUByte();
    if (mode >= 6) {
      mojo::Print("Bad MODE value");
      break;
    }
    int fields[4] = {0, 0, 0, 0};
    static const char* const eofNames[4] = {"EOF on Cylinder", "EOF on Head", "EOF on #Sectors",
                                            "EOF on SSize"};
    bool cut = false;
    for (int f = 0; f < 4 && !cut; ++f) {
      fields[f] = in->ReadUByte();
      if (in->Eof()) {
        mojo::Print(eofNames[f]);
        cut = true;
      }
    }
    if (cut) break;
    int cyl = fields[0], head = fields[1], n = fields[2], code = fields[3];
    if (code >= 7) {
      mojo::Print("Bad Ssize value");
      break;
    }
    int size = 128 << code;
    int64_t z = int64_t(size + SOVH) * n + COVH;
    mojo::Print("Sector size= " + std::to_string(size) + "  Disk size= " + std::to_string(z) +
                "  Number of Sectors= " + std::to_string(n));
    totalSectors += n;
    Skip(*in, n);
    mojo::Print("Head= " + std::to_string(head));
    if (head & 0x80) {
      mojo::Print("process Cylinder Head");
      Skip(*in, n);
    }
    if (head & 0x40) {
      mojo::Print("process Head map");
      Skip(*in, n);
    }
    mojo::Print("position= " + std::to_string(in->Position()));
    for (int s = 0; s < n && !in->Eof() && !tooLarge; ++s) {
      int type = in->ReadUByte();
      if (type == 0) continue;
      // Fill records stand for whole sectors: a damaged image could ask for gigabytes.
      if (dump.size() + size_t(size) > kMaxDumpBytes) {
        mojo::Print(kTooLarge);
        tooLarge = true;
        break;
      }
      if (type & 1) {
        // A record cut short by the end of the image writes only the bytes it has.
        sector = in->ReadString(size);
        dump += sector;
        written += int64_t(sector.size());
      } else {
        if (in->Eof()) break;
        dump.append(size_t(size), static_cast<char>(in->ReadUByte()));
        written += size;
      }
    }
    rates |= 1 << (mode % 3);
    if (cyl > maxCyl) maxCyl = cyl;
    if ((head & 63) > maxHead) maxHead = head & 63;
    if (z > maxTrack) maxTrack = z;
  }
  in->Close();
  mojo::Print("Required cylinders: " + std::to_string(maxCyl + 1));
  mojo::Print("Required heads    : " + std::to_string(maxHead + 1));
  mojo::Print("Total sectors     : " + std::to_string(totalSectors));
  mojo::Print("bytes written     : " + std::to_string(written));
  mojo::Print("Data rate         :");
  if (rates & 4) mojo::Print(" 250kbps");
  if (rates & 2) mojo::Print(" 300kbps");
  if (rates & 1) mojo::Print(" 500kbps");
  mojo::Print("Est. maximum track: " + std::to_string(maxTrack) + " bytes");

  const std::string rawPath = mojo::ExtractDir(path) + mojo::StripExt(mojo::StripDir(path)) + ".raw";
  const std::string key = DumpKey(rawPath);
  if (auto old = mojo::Stream::Open(rawPath, "r"); old && old->IsOpen()) {
    const std::string held = old->ReadAll();
    old->Close();
    if (held == dump) return true;
    // A disk imaged again replaces the dump of its old image; a file this program did not
    // write, or one changed since, is never replaced.
    const auto written = DumpsWritten().find(key);
    if (written == DumpsWritten().end() || written->second != DumpSeal(held)) {
      mojo::Print(rawPath + " holds something else: not replaced");
      return false;
    }
  }
  // Written whole or not at all.
  if (!mojo::SaveBytes(dump, rawPath)) return false;
  DumpsWritten()[key] = DumpSeal(dump);
  return true;
}

bool xConvertIMDToBinary(const std::string& path) {
  auto in = OpenImage(path, "Binary can't open");
  if (!in) return false;
  bool started = false;
  ReadUpTo(*in, 0x1A, started);
  if (!started) {
    mojo::Print("Not found start of binary");
    in->Close();
    return false;
  }
  const DecodedDisk disk = DecodeDisk(*in);
  in->Close();
  return StoreRamDisk(disk);
}

void LoadIMD(const std::string& path) {
  auto in = OpenImage(path, "IMD " + path + " not opened");
  if (!in) return;
  auto stop = [&](const char* message) {
    if (message) mojo::Print(message);
    in->Close();
  };
  mojo::Print(path);
  if (ReadStr(*in, 4) != "IMD ") return stop("IMD has wrong header");
  std::string version = ReadStr(*in, 4);
  if (version != "1.11" && version != "1.17") return stop("IMD version not supported");
  Skip(*in, 2);
  std::string date = ReadStr(*in, 10);
  Skip(*in, 1);
  std::string time = ReadStr(*in, 8);
  mojo::Print(date + " " + time);
  Skip(*in, 2);
  do {
    std::string line = ReadLine(*in);
    if (!line.empty()) mojo::Print(line);
  } while (IMDByte != 0);
  int64_t p = in->Position();
  if (in->Length() < p + 31 || in->Length() <= 9280) return stop("bad File");
  // The disk's name, user line and catalogue are read from its sectors as the RAM disk holds
  // them: a record's type byte, a fill record or a track header between two sectors is no
  // byte of the disk. A damaged track ends them.
  in->Seek(0);
  bool started = false;
  ReadUpTo(*in, 0x1A, started);
  const DecodedDisk disk = DecodeDisk(*in);
  in->Close();
  mojo::MemoryStream cat(std::vector<uint8_t>(disk.bytes.begin(), disk.bytes.begin() + disk.end));
  auto done = [&cat](const char* message) {
    mojo::Print(message);
    cat.Close();
  };
  mojo::Print("DISK:" + ReadStr(cat, 8));
  Skip(cat, 10);
  mojo::Print("USER:" + ReadLine(cat));

  // The marker bytes the search waits for may never come in a damaged image.
  const char* notFound = "CMI catalogue not found";
  bool shortName = false;
  while (true) {
    bool marker = false;
    ReadUpTo(cat, 0x7F, marker);
    if (!marker || cat.Eof()) return done(notFound);
    Skip(cat, 2);
    int a = cat.ReadUByte();
    int b = cat.ReadUByte();
    while (b == 0xFF && !cat.Eof()) {
      Skip(cat, 1);
      b = cat.ReadUByte();
    }
    if (cat.Eof()) return done(notFound);
    if (a == 0 || b > 0x7E) continue;
    while (b == 0 && !cat.Eof()) {
      a = cat.ReadUByte();
      b = cat.ReadUByte();
    }
    if (cat.Eof()) return done(notFound);
    if (b == 0xFF && a >= 0x80) continue;
    cat.Seek(cat.Position() - 2);
    shortName = cat.ReadUByte() == 0xFF;
    break;
  }

  std::vector<TCMISample> entries;
  for (int entry = 0; entry < 131 && !cat.Eof(); ++entry) {
    std::string name = ReadStr(cat, shortName ? 6 : 8);
    std::string ext = ReadStr(cat, 2);
    int dir1 = cat.ReadUByte();
    int dir2 = cat.ReadUByte();
    int kind = cat.ReadUByte();
    Skip(cat, 3);
    if (!name.empty() && (name[0] == '!' || name[0] == '|')) break;
    if (kind == 16 && entries.size() < CMIFileStructure.size()) entries.push_back({name, ext, dir1, dir2});
    int sep = 0;
    do {
      sep = cat.ReadUByte();
    } while (sep <= 2 && !cat.Eof());
    if (sep <= 2) break;
    shortName = sep == 0xFF;
    if (shortName) Skip(cat, 1);
    else cat.Seek(cat.Position() - 1);
  }
  cat.Close();
  // The catalogue and the RAM disk are this disk's alone, even when it holds no sample: the
  // slots after its entries are emptied.
  if (entries.empty()) mojo::Print("CMI disk holds no sample: the catalogue is empty");
  for (size_t i = 0; i < CMIFileStructure.size(); ++i) {
    auto& slot = CMIFileStructure[i];
    if (i >= entries.size()) {
      slot.reset();
      continue;
    }
    if (!slot) slot = std::make_shared<TCMISample>();
    *slot = entries[i];
  }
  if (!entries.empty()) ConvertIMDToBinary(path);
  // The samples of the catalogue are played from the RAM disk.
  if (!StoreRamDisk(disk)) mojo::Print("CMI disk not loaded into the RAM disk");
}

}  // namespace audio
