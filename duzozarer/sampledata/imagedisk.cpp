#include "duzozarer/sampledata/imagedisk.h"

#include <algorithm>
#include <cstring>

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
bool CMIRamDiskLoaded = false;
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
  if (auto old = mojo::Stream::Open(rawPath, "r"); old && old->IsOpen()) {
    const bool same = old->Length() == int64_t(dump.size()) && old->ReadAll() == dump;
    old->Close();
    if (same) return true;
    mojo::Print(rawPath + " holds something else: not replaced");
    return false;
  }
  // Written whole or not at all.
  return mojo::SaveBytes(dump, rawPath);
}

bool xConvertIMDToBinary(const std::string& path) {
  auto in = OpenImage(path, "Binary can't open");
  if (!in) return false;
  auto fail = [&](const char* message) {
    mojo::Print(message);
    in->Close();
    return false;
  };
  bool started = false;
  ReadUpTo(*in, 0x1A, started);
  if (!started) return fail("Not found start of binary");
  // A decode that stops part-way leaves no disk to play.
  CMIRamDiskLoaded = false;
  const int trackBytes = CCMI2xSectors * CCMI2xSectorSize;
  int64_t track = 0;
  uint8_t map[256];
  while (in->Position() < in->Length()) {
    if (track == kMaxTracks) return fail("More tracks than a disk has");
    in->ReadUByte();  // mode
    in->ReadUByte();  // cylinder
    int head = in->ReadUByte();
    int n = in->ReadByte();
    int code = in->ReadUByte();
    if (code != 0) return fail("Binary Error b1 <> $00");
    if (n > 100) return fail("Binary Error too many sectors");
    if (n < 0) n = 0;
    for (int s = 0; s < n; ++s) map[s] = in->ReadUByte();
    if (head & 0x40) Skip(*in, n);
    if (head & 0x80) Skip(*in, n);
    int64_t base = track * trackBytes;
    for (int s = 0; s < n; ++s) {
      if (in->Eof()) return fail("Binary Read Error");
      int type = in->ReadUByte();
      uint8_t data[128];
      if (type == 2) {
        if (in->Eof()) return fail("Binary Read Error");
        std::fill(data, data + 128, in->ReadUByte());
      } else if (type == 1) {
        if (in->Read(data, 128) != 128) return fail("Binary Read Error");
      } else {
        return fail("Binary Read Error");
      }
      // Sectors numbered 0 or placed past the disk's end are read but not stored.
      int64_t at = base + (int64_t(map[s]) - 1) * 128;
      if (map[s] >= 1 && at + 128 <= CCMI2xDiskSize) std::copy(data, data + 128, CMIRamDisk.begin() + at);
    }
    ++track;
  }
  in->Close();
  CMIRamDiskLoaded = true;
  return true;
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
  in->Seek(p + 31);
  mojo::Print("DISK:" + ReadStr(*in, 8));
  Skip(*in, 10);
  mojo::Print("USER:" + ReadLine(*in));

  // The marker bytes the search waits for may never come in a damaged image.
  const char* notFound = "CMI catalogue not found";
  bool shortName = false;
  while (true) {
    bool marker = false;
    ReadUpTo(*in, 0x7F, marker);
    if (!marker || in->Eof()) return stop(notFound);
    Skip(*in, 2);
    int a = in->ReadUByte();
    int b = in->ReadUByte();
    while (b == 0xFF && !in->Eof()) {
      Skip(*in, 1);
      b = in->ReadUByte();
    }
    if (in->Eof()) return stop(notFound);
    if (a == 0 || b > 0x7E) continue;
    while (b == 0 && !in->Eof()) {
      a = in->ReadUByte();
      b = in->ReadUByte();
    }
    if (in->Eof()) return stop(notFound);
    if (b == 0xFF && a >= 0x80) continue;
    in->Seek(in->Position() - 2);
    shortName = in->ReadUByte() == 0xFF;
    break;
  }

  int stored = 0;
  for (int entry = 0; entry < 131 && !in->Eof(); ++entry) {
    std::string name = ReadStr(*in, shortName ? 6 : 8);
    std::string ext = ReadStr(*in, 2);
    int dir1 = in->ReadUByte();
    int dir2 = in->ReadUByte();
    int kind = in->ReadUByte();
    Skip(*in, 3);
    if (!name.empty() && (name[0] == '!' || name[0] == '|')) break;
    if (kind == 16 && stored < int(CMIFileStructure.size())) {
      auto& slot = CMIFileStructure[size_t(stored++)];
      if (!slot) slot = std::make_shared<TCMISample>();
      slot->name = name;
      slot->ext = ext;
      slot->dirByte1 = dir1;
      slot->dirByte2 = dir2;
    }
    int sep = 0;
    do {
      sep = in->ReadUByte();
    } while (sep <= 2 && !in->Eof());
    if (sep <= 2) break;
    shortName = sep == 0xFF;
    if (shortName) Skip(*in, 1);
    else in->Seek(in->Position() - 1);
  }
  in->Close();
  if (stored > 0) {
    ConvertIMDToBinary(path);
    // The samples of the catalogue are played from the RAM disk.
    if (!xConvertIMDToBinary(path)) mojo::Print("CMI disk not loaded into the RAM disk");
  }
}

}  // namespace audio
