// ImageDisk images of CMI disks: the catalogue, the ".raw" sector dump, the RAM disk decoder,
// and the container's CMI loader over the RAM disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "duzozarer/sampledata/imagedisk.h"
#include "duzozarer/sampledata/rawsample.h"
#include "duzozarer/sampledata/sampledata.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"

using namespace audio;

namespace {

using Bytes = std::string;
using marrow_test::Printed;

std::string ImdPath(const std::string& name, const Bytes& bytes) {
  return marrow_test::WriteScratch("imagedisk", name, bytes);
}

Bytes Header(const std::string& version = "1.17") {
  return "IMD " + version + ": 15/12/2026 08:30:00\r\nCMI disk\r\nsecond line" + Bytes(1, '\x1A');
}

struct Sector {
  int number;
  int type;
  Bytes data;  // S bytes for odd types, one fill byte for even types
};

Bytes Track(int mode, int cyl, int head, int code, const std::vector<Sector>& sectors) {
  Bytes t{char(mode), char(cyl), char(head), char(sectors.size()), char(code)};
  for (const Sector& s : sectors) t += char(s.number);
  if (head & 0x80) t += Bytes(sectors.size(), char(cyl));
  if (head & 0x40) t += Bytes(sectors.size(), char(head & 63));
  for (const Sector& s : sectors) t += char(s.type) + (s.type ? s.data : Bytes());
  return t;
}

// A whole CMI disk: 77 tracks of 26 sectors; track 0 carries the disk name, the user line and
// the catalogue; track 1 stores its sectors in reverse order; other sectors hold their number.
Bytes CmiDisk() {
  Bytes image = Header();
  for (int t = 0; t < 77; ++t) {
    std::vector<Sector> sectors;
    for (int i = 0; i < 26; ++i) {
      int s = t == 1 ? 26 - i : i + 1;
      sectors.push_back({s, 1, Bytes(128, char(s))});
    }
    if (t == 0) {
      Bytes& first = sectors[0].data;
      first.assign(128, '\0');
      first.replace(0, 8, "VOICES 1");
      first.replace(18, 6, "ALICE\r");
      Bytes cat = Bytes("\x7F\x00\x00\x01", 4);
      cat += "SAMPLE1 S1" + Bytes("\x03\x04\x10\x00\x00\x00", 6) + Bytes(1, '\0');
      cat += "OTHER   XX" + Bytes("\x05\x06\x05\x00\x00\x00", 6) + Bytes("\x01\xFF\x00", 3);
      cat += "SHORT1S2" + Bytes("\x07\x08\x10\x00\x00\x00", 6) + Bytes("\x02", 1);
      cat += "|       " + Bytes(8, '\0');
      Bytes& second = sectors[1].data;
      second.assign(128, '\0');
      second.replace(0, cat.size(), cat);
    }
    image += Track(0, t, 0, 0, sectors);
  }
  return image;
}

// A CMI disk of `tracks` tracks as its sectors hold it: the name and user line in sector 1,
// then from byte `at` the catalogue of `names` (kind 16, each followed by `gap` separator
// bytes), and sample bytes that differ from track to track after it.
Bytes DiskBytes(int tracks, const std::vector<std::string>& names, int at = 128, int gap = 1,
                char kind = 0x10) {
  Bytes disk(size_t(tracks) * 26 * 128, '\0');
  disk.replace(0, 8, "VOICES 2");
  disk.replace(18, 4, "BOB\r");
  Bytes cat = Bytes("\x7F\x00\x00\x01", 4);
  for (const std::string& name : names)
    cat += name + Bytes(8 - name.size(), ' ') + "S1" + Bytes("\x03\x04", 2) + kind + Bytes(3, '\0') +
           Bytes(size_t(gap), '\0');
  cat += "|       ";
  disk.replace(size_t(at), cat.size(), cat);
  for (size_t i = size_t(at) + cat.size() + 8; i < disk.size(); ++i)
    disk[i] = char((i * 7 + i / 3328) & 0xFF);
  return disk;
}

// The image of those sectors as an imager writes it: a sector of one byte value as a fill
// record, the others plain; track 0 with a cylinder map when `maps`.
Bytes ImageOf(const Bytes& disk, bool maps = false) {
  Bytes image = Header();
  for (size_t t = 0; t < disk.size() / 3328; ++t) {
    std::vector<Sector> sectors;
    for (int i = 0; i < 26; ++i) {
      const Bytes data = disk.substr(t * 3328 + size_t(i) * 128, 128);
      const bool same = data.find_first_not_of(data[0]) == Bytes::npos;
      sectors.push_back({i + 1, same ? 2 : 1, same ? data.substr(0, 1) : data});
    }
    image += Track(0, int(t), t == 0 && maps ? 0x80 : 0, 0, sectors);
  }
  return image;
}

std::vector<std::string> Catalogue() {
  std::vector<std::string> names;
  for (const auto& slot : CMIFileStructure)
    if (slot) names.push_back(slot->name);
  return names;
}

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto n = std::filesystem::file_size(path, ec);
  return ec ? -1 : int64_t(n);
}

}  // namespace

TEST(ImageDisk, LoadReadsCatalogueAndWritesSectorDump) {
  for (auto& slot : CMIFileStructure) slot.reset();
  std::string path = ImdPath("cmi.imd", CmiDisk());
  std::string raw = path.substr(0, path.size() - 4) + ".raw";
  std::filesystem::remove(raw);
  std::string out = Printed([&] { LoadIMD(path); });
  EXPECT_NE(out.find("15/12/2026 08:30:00\n"), std::string::npos);
  EXPECT_NE(out.find("CMI disk\nsecond line\n"), std::string::npos);
  EXPECT_NE(out.find("DISK:VOICES 1\n"), std::string::npos);
  EXPECT_NE(out.find("USER:ALICE\n"), std::string::npos);

  ASSERT_TRUE(CMIFileStructure[0] && CMIFileStructure[1]);
  EXPECT_EQ(CMIFileStructure[0]->name, "SAMPLE1 ");
  EXPECT_EQ(CMIFileStructure[0]->ext, "S1");
  EXPECT_EQ(CMIFileStructure[0]->dirByte1, 3);
  EXPECT_EQ(CMIFileStructure[0]->dirByte2, 4);
  // The kind-5 entry is passed over; the entry after a 0xFF separator has a six-letter name.
  EXPECT_EQ(CMIFileStructure[1]->name, "SHORT1");
  EXPECT_EQ(CMIFileStructure[1]->ext, "S2");
  EXPECT_EQ(CMIFileStructure[1]->dirByte1, 7);
  EXPECT_FALSE(CMIFileStructure[2]);

  EXPECT_EQ(FileSize(raw), 77 * 26 * 128);
  for (const char* line :
       {"Required cylinders: 77\n", "Required heads    : 1\n", "Total sectors     : 2002\n",
        "bytes written     : 256256\n", "Data rate         :\n 500kbps\nEst. maximum track: 5623 bytes\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  EXPECT_EQ(out.find("300kbps"), std::string::npos);

  // The same load fills the RAM disk, so the catalogue's samples play from it.
  SampleData sample(4);
  EXPECT_EQ(Printed([&] { sample.LoadIMD(0); }), "loading CMI SAMPLE1 \n");
  ASSERT_TRUE(sample.Data);
  ASSERT_EQ(sample.Data->Length(), 77 * 26 * 128);  // the disk's sectors, not the whole RAM disk
  EXPECT_EQ(sample.Data->GetSampleMono16(26 * 128 + 128), int16_t(float(int8_t(128 - 2) / 127.0) * 32768.0f));

  // A dump already there with the same bytes is fine; the disk imaged again to the same name
  // replaces its dump; a file of that name with other bytes is never replaced.
  out = Printed([&] { LoadIMD(path); });
  EXPECT_EQ(out.find("not replaced"), std::string::npos);
  Bytes again = CmiDisk();
  const size_t lastSector = again.size() - 128;
  again.replace(lastSector, 128, Bytes(128, 'n'));
  ImdPath("cmi.imd", again);
  out = Printed([&] { LoadIMD(path); });
  EXPECT_EQ(out.find("not replaced"), std::string::npos) << out;
  EXPECT_EQ(marrow_test::ReadScratch(raw).substr(77 * 26 * 128 - 128), Bytes(128, 'n'));
  std::ofstream(raw, std::ios::binary | std::ios::trunc) << "my own notes";
  out = Printed([&] { LoadIMD(path); });
  EXPECT_NE(out.find(raw + " holds something else: not replaced\n"), std::string::npos) << out;
  EXPECT_EQ(FileSize(raw), 12);
}

// A cut save of the sector dump leaves no ".raw": a later conversion would take a part dump
// for one that is already there.
TEST(ImageDisk, SectorDumpIsSavedWholeOrNotAtAll) {
  const std::string dir = marrow_test::SaveScratchDir("imagedisk-faults");
  const Bytes image = Header() + Track(0, 0, 0, 0, {{1, 1, Bytes(128, 'a')}, {2, 1, Bytes(128, 'b')}});
  for (const char* name : {"probe-disk.imd", "disk.imd"}) ASSERT_TRUE(mojo::SaveBytes(image, dir + name));
  marrow_test::ExpectWholeOrNoFile(dir, "disk.raw", [&](const std::string& raw) {
    bool ok = false;
    Printed([&] { ok = ConvertIMDToBinary(raw.substr(0, raw.size() - 4) + ".imd"); });
    return ok;
  });
  EXPECT_EQ(marrow_test::ReadScratch(dir + "disk.raw"), Bytes(128, 'a') + Bytes(128, 'b'));
}

TEST(ImageDisk, CmiLoaderWithoutADiskLoadsNothing) {
  CMIRamDiskBytes = 0;
  SampleData s(4);
  auto before = s.Data;
  EXPECT_EQ(Printed([&] { s.LoadIMD(0); }), "loading CMI: no disk image loaded\n");
  EXPECT_EQ(s.Data, before);
  // A damaged image leaves no disk either.
  EXPECT_FALSE(xConvertIMDToBinary(ImdPath("cut.imd", Header() + Bytes("\x00\x00\x00\x01\x01", 5))));
  EXPECT_EQ(Printed([&] { s.LoadIMD(0); }), "loading CMI: no disk image loaded\n");
}

TEST(ImageDisk, RamDiskPlacesSectorsByNumberAndLoadsAsOneBuffer) {
  CMIRamDisk.fill(0);
  for (auto& slot : CMIFileStructure) slot.reset();
  CMIFileStructure[0] = std::make_shared<TCMISample>();
  CMIFileStructure[0]->name = "SAMPLE1 ";
  std::string path = ImdPath("ram.imd", CmiDisk());
  EXPECT_TRUE(xConvertIMDToBinary(path));
  const int track = 26 * 128;
  EXPECT_EQ(CMIRamDisk[size_t(track * 1 + 0)], 1);  // stored last, numbered 1
  EXPECT_EQ(CMIRamDisk[size_t(track * 1 + 25 * 128 + 127)], 26);
  EXPECT_EQ(CMIRamDisk[size_t(track * 76 + 4 * 128)], 5);
  EXPECT_EQ(CMIRamDisk[size_t(77 * track)], 0);  // past the disk's tracks

  CMIRamDisk.fill(128);
  std::shared_ptr<mojo::AudioData> data;
  std::string out = Printed([&] { data = audio::LoadIMD(0); });
  ASSERT_TRUE(data);
  EXPECT_EQ(out, "loading CMI SAMPLE1 \n");
  ASSERT_EQ(data->Length(), 77 * 26 * 128);
  bool silent = true;
  for (int i = 0; i < data->Length(); ++i) silent = silent && data->GetSampleMono16(i) == 0;
  EXPECT_TRUE(silent);
  CMIRamDisk[0] = 0;
  CMIRamDisk[1] = 255;
  CMIRamDisk[2] = 64;
  data = audio::LoadIMD(0);
  EXPECT_EQ(data->GetSampleMono16(0), -32768);  // -128 / 127 clamps
  EXPECT_EQ(data->GetSampleMono16(1), -32768);
  EXPECT_EQ(data->GetSampleMono16(2), int16_t(float(64 / 127.0) * 32768.0f));
  EXPECT_FALSE(audio::LoadIMD(-1));
  EXPECT_FALSE(audio::LoadIMD(131));
}

TEST(ImageDisk, ConvertHandlesRecordKindsMapsAndStops) {
  struct Case {
    const char* what;
    Bytes tracks;
    int64_t rawBytes;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {"mode 6",
       Bytes("\x06\x00\x00\x00\x00", 5),
       0,
       {"Bad MODE value\n",
        "Required cylinders: 1\nRequired heads    : 1\nTotal sectors     : 0\nbytes written     : 0\n"
        "Data rate         :\nEst. maximum track: 0 bytes\n"}},
      {"fill and empty records",
       Track(3, 2, 0, 2, {{1, 2, "\xE5"}, {2, 0, ""}}),
       512,
       {"Sector size= 512  Disk size= 1279  Number of Sectors= 2\n", "bytes written     : 512\n",
        " 500kbps\n"}},
      {"both maps",
       Track(2, 0, 0xC1, 0, {{1, 1, Bytes(128, 'a')}}),
       128,
       {"Head= 193\nprocess Cylinder Head\nprocess Head map\nposition= ", "Required heads    : 2\n",
        " 250kbps\n"}},
      {"size code 7", Bytes("\x00\x00\x00\x01\x07\x01\x01", 7), 0, {"Bad Ssize value\n"}},
      {"cut in header", Bytes("\x00\x00\x00\x01", 4), 0, {"EOF on #Sectors\n", "Total sectors     : 0\n"}},
      {"cut in data",
       Track(0, 0, 0, 0, {{1, 1, Bytes(128, 'a')}, {2, 1, Bytes(128, 'b')}}).substr(0, 7 + 129 + 1 + 50),
       128 + 50,
       {"bytes written     : 178\n"}},
      {"huge counts", Bytes("\x05\xFF\xFF\xFF\x06", 5) + Bytes(255, '\x01'), 0, {"Sector size= 8192"}},
  };
  for (const Case& c : cases) {
    std::string path = ImdPath("conv.imd", Header() + c.tracks);
    std::filesystem::remove(path.substr(0, path.size() - 4) + ".raw");
    bool ok = false;
    std::string out = Printed([&] { ok = ConvertIMDToBinary(path); });
    EXPECT_TRUE(ok) << c.what;
    EXPECT_NE(out.find("header\nIMD 1.17"), std::string::npos) << c.what;
    EXPECT_EQ(FileSize(path.substr(0, path.size() - 4) + ".raw"), c.rawBytes) << c.what;
    for (const std::string& line : c.lines)
      EXPECT_NE(out.find(line), std::string::npos) << c.what << ": " << line;
  }
  bool answer = true;
  std::string out = Printed([&] { answer = ConvertIMDToBinary("/nonexistent/x.imd"); });
  EXPECT_FALSE(answer);
  EXPECT_EQ(out, "Binary can't open\n");
}

// A bad track stops the decode with its message: the tracks read before it stay in the RAM
// disk, nothing of the bad one is stored, and there is no disk to play.
TEST(ImageDisk, BadImagesAreReportedAndKeepWhatWasRead) {
  struct Case {
    const char* what;
    Bytes track;  // after a good first track
    const char* line;
  };
  const int trackBytes = 26 * 128;
  const Bytes good = Track(0, 0, 0, 0, {{1, 1, Bytes(128, 'g')}, {2, 2, "h"}});
  std::vector<Case> bad = {
      {"size code 1", Track(0, 1, 0, 1, {{1, 1, Bytes(256, 'a')}}), "Binary Error b1 <> $00\n"},
      {"type 3", Track(0, 1, 0, 0, {{1, 3, Bytes(128, 'a')}}), "Binary Read Error\n"},
      {"cut sector", Track(0, 1, 0, 0, {{1, 1, Bytes(128, 'a')}}).substr(0, 17), "Binary Read Error\n"},
      {"too many sectors", Bytes("\x00\x01\x00\x65\x00", 5) + Bytes(101, '\x01'),
       "Binary Error too many sectors\n"},
  };
  for (const Case& c : bad) {
    CMIRamDisk.fill(9);
    CMIRamDiskBytes = CCMI2xDiskSize;
    std::string path = ImdPath("bad.imd", Header() + good + c.track);
    bool ok = true;
    std::string out = Printed([&] { ok = xConvertIMDToBinary(path); });
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(out, c.line) << c.what;
    EXPECT_EQ(CMIRamDiskBytes, 0) << c.what;
    EXPECT_EQ(CMIRamDisk[0], 'g') << c.what;
    EXPECT_EQ(CMIRamDisk[127], 'g') << c.what;
    EXPECT_EQ(CMIRamDisk[128 + 127], 'h') << c.what;
    EXPECT_EQ(CMIRamDisk[size_t(trackBytes)], 9) << c.what;
  }
  // An image whose comment never ends reads nothing: the disk there before stays, whole.
  CMIRamDisk.fill(9);
  CMIRamDiskBytes = CCMI2xDiskSize;
  bool ok = true;
  std::string out = Printed([&] { ok = xConvertIMDToBinary(ImdPath("bad.imd", "IMD 1.17: no end")); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "Not found start of binary\n");
  EXPECT_EQ(CMIRamDiskBytes, CCMI2xDiskSize);
  EXPECT_EQ(CMIRamDisk[0], 9);

  // A sector numbered 0 is passed over, not written before the disk's start nor anywhere
  // else; the RAM disk holds this disk only, so its sector 1, which it lacks, is zero.
  std::string path =
      ImdPath("odd.imd", Header() + Track(0, 0, 0, 0, {{0, 1, Bytes(128, 'z')}, {255, 2, "y"}}));
  EXPECT_TRUE(xConvertIMDToBinary(path));
  EXPECT_EQ(CMIRamDisk[0], 0);
  EXPECT_EQ(std::count(CMIRamDisk.begin(), CMIRamDisk.end(), 'z'), 0);
  EXPECT_EQ(CMIRamDisk[254 * 128], 'y');
  EXPECT_EQ(CMIRamDiskBytes, 255 * 128);
}

TEST(ImageDisk, LoadRejectsBadImagesWithoutTouchingTheCatalogue) {
  for (auto& slot : CMIFileStructure) slot.reset();
  CMIFileStructure[0] = std::make_shared<TCMISample>();
  CMIFileStructure[0]->name = "KEPT";
  Bytes noCatalogue = Header() + Track(0, 0, 0, 0, {{1, 1, Bytes(128, '\0')}});
  noCatalogue += Bytes(9300, '\x20');
  Bytes endless = noCatalogue + Bytes("\x7F\x00\x00\x01", 4) + "A";  // catalogue cut after its first byte
  Bytes zeros = noCatalogue + Bytes("\x7F\x00\x00\x01\x00", 5) + Bytes(40, '\0');
  struct Case {
    const char* what;
    Bytes image;
    const char* line;
  };
  std::vector<Case> cases = {
      {"header", "XMD 1.17: 15/12/2026 08:30:00\r\n\x1A", "IMD has wrong header\n"},
      {"version", Header("1.18"), "IMD version not supported\n"},
      {"small", (Header() + Bytes(1, '\0') + Bytes(9300, 'x')).substr(0, 9280), "bad File\n"},
      {"no catalogue", noCatalogue, "CMI catalogue not found\n"},
      {"zeros to the end", zeros, "CMI catalogue not found\n"},
      {"cut entry", endless, "USER:"},
      {"empty", "", "IMD has wrong header\n"},
  };
  for (const Case& c : cases) {
    std::string path = ImdPath("load.imd", c.image);
    std::string out = Printed([&] { LoadIMD(path); });
    EXPECT_EQ(out.rfind(path + "\n", 0), 0u) << c.what;
    EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
    EXPECT_EQ(out.find("\nheader\n"), std::string::npos) << c.what;  // no conversion
    EXPECT_EQ(CMIFileStructure[0]->name, "KEPT") << c.what;
  }
  EXPECT_EQ(Printed([] { LoadIMD("/nonexistent/a.imd"); }), "IMD /nonexistent/a.imd not opened\n");
}

TEST(ImageDisk, ReadLineStopsAtControlAndHighBytes) {
  mojo::MemoryStream s;
  s.WriteBytes(Bytes("AB\x0D\xC1Z", 5));
  s.Seek(0);
  EXPECT_EQ(ReadLine(s), "AB");
  EXPECT_EQ(IMDByte, 13);
  EXPECT_EQ(ReadLine(s), "");
  EXPECT_EQ(IMDByte, int8_t(0xC1));
  EXPECT_EQ(ReadStr(s, 5), "Z");
  EXPECT_EQ(ReadStr(s, -1), "");
}

// Images larger than any floppy are refused by their size, unread: the catalogue, the RAM disk
// and any ".raw" stay as they were, and next to nothing of them is read. At the largest size
// taken, an image of empty tracks is read to its cap of tracks, and no further than its size.
TEST(ImageDisk, HugeImagesAnswerAtOnce) {
  for (auto& slot : CMIFileStructure) slot.reset();
  CMIFileStructure[0] = std::make_shared<TCMISample>();
  CMIFileStructure[0]->name = "KEPT";
  CMIRamDisk.fill(0x55);
  CMIRamDiskBytes = CCMI2xDiskSize;
  const std::string dir = marrow_test::SaveScratchDir("imagedisk-huge");
  const std::string huge = dir + "huge.imd";
  ASSERT_TRUE(marrow_test::MakeSparseFile(huge, int64_t(2) << 30, Header()));
  struct Case {
    const char* what;
    std::function<bool()> run;
    bool result;
  } cases[] = {
      {"catalogue",
       [&] {
         LoadIMD(huge);
         return false;
       },
       false},
      {"sector dump", [&] { return ConvertIMDToBinary(huge); }, false},
      {"RAM disk", [&] { return xConvertIMDToBinary(huge); }, false},
  };
  for (const Case& c : cases) {
    bool result = true;
    std::string out;
    EXPECT_LT(marrow_test::BytesRead([&] { out = Printed([&] { result = c.run(); }); }), 1 << 16) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_NE(out.find("Image larger than any floppy disk"), std::string::npos) << c.what << "\n" << out;
  }
  EXPECT_EQ(CMIFileStructure[0]->name, "KEPT");
  EXPECT_EQ(CMIRamDisk[1000], 0x55);
  EXPECT_EQ(CMIRamDiskBytes, CCMI2xDiskSize);
  EXPECT_FALSE(std::filesystem::exists(dir + "huge.raw"));

  const std::string largest = dir + "largest.imd";
  ASSERT_TRUE(marrow_test::MakeSparseFile(largest, int64_t(16) << 20, Header()));
  std::string out;
  bool result = false;
  const int64_t most = (int64_t(18) << 20);  // the image and its header reads, not the gigabytes
  EXPECT_LT(marrow_test::BytesRead([&] { out = Printed([&] { result = ConvertIMDToBinary(largest); }); }),
            most);
  EXPECT_TRUE(result);
  EXPECT_NE(out.find("More tracks than a disk has"), std::string::npos);
  EXPECT_NE(out.find("Required cylinders: 1\n"), std::string::npos);
  EXPECT_EQ(FileSize(dir + "largest.raw"), 0);
  EXPECT_LT(marrow_test::BytesRead([&] { out = Printed([&] { result = xConvertIMDToBinary(largest); }); }),
            most);
  EXPECT_FALSE(result);
  EXPECT_NE(out.find("More tracks than a disk has"), std::string::npos) << out;
  EXPECT_LT(marrow_test::BytesRead([&] { out = Printed([&] { LoadIMD(largest); }); }), most);
  EXPECT_NE(out.find("CMI catalogue not found"), std::string::npos) << out;
  std::filesystem::remove(huge);
  std::filesystem::remove(largest);
}

// A musician's session: disk A, then disk B, then C, which holds text entries only. Each
// disk's catalogue lists its own samples only, none for C, and every entry opens that disk's
// sectors, ending where they end.
TEST(ImageDisk, ASecondDiskListsAndPlaysOnlyItsOwnSamples) {
  for (auto& slot : CMIFileStructure) slot.reset();
  struct Disk {
    const char* file;
    int tracks;
    std::vector<std::string> names;
    char kind;
  } disks[] = {
      {"a.imd", 77, {"VOICE01", "BASS01", "DRUMKIT1", "STRINGS"}, 0x10},
      {"b.imd", 40, {"PIANO1", "FLUTE2"}, 0x10},
      {"c.imd", 20, {"README", "NOTES"}, 0x05},
  };
  for (const Disk& d : disks) {
    SCOPED_TRACE(d.file);
    const Bytes bytes = DiskBytes(d.tracks, d.names, 128, 1, d.kind);
    const std::string path = ImdPath(d.file, ImageOf(bytes));
    const std::string out = Printed([&] { LoadIMD(path); });
    EXPECT_NE(out.find("DISK:VOICES 2\nUSER:BOB\n"), std::string::npos) << out;
    const bool samples = d.kind == 0x10;
    EXPECT_EQ(out.find("CMI disk holds no sample") == std::string::npos, samples) << out;
    std::vector<std::string> padded;
    for (const std::string& n : d.names)
      if (samples) padded.push_back(n + std::string(8 - n.size(), ' '));
    EXPECT_EQ(Catalogue(), padded);
    EXPECT_EQ(CMIRamDiskBytes, d.tracks * 26 * 128);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), CMIRamDisk.begin(),
                           [](char b, uint8_t r) { return uint8_t(b) == r; }));
    EXPECT_TRUE(std::all_of(CMIRamDisk.begin() + int64_t(bytes.size()), CMIRamDisk.end(),
                            [](uint8_t r) { return r == 0; }));
    EXPECT_EQ(FileSize(marrow_test::ScratchDir("imagedisk") + "/" + std::string(d.file, 1) + ".raw"),
              samples ? int64_t(bytes.size()) : -1);
    for (size_t e = 0; e < padded.size(); ++e) {
      SampleData s(4);
      Printed([&] { s.LoadIMD(int(e)); });
      ASSERT_EQ(s.Data->Length(), int(bytes.size()));
      for (int i = 0; i < s.Data->Length(); ++i) {
        const float v = float(int8_t(uint8_t(128 - uint8_t(bytes[size_t(i)])))) / 127.0f;
        ASSERT_EQ(s.Data->GetSampleMono16(i), int16_t(std::clamp(v * 32768.0f, -32768.0f, 32767.0f))) << i;
      }
    }
  }
  // Disk C holds no sample: B's are gone with it.
  SampleData gone(4);
  const auto before = gone.Data;
  EXPECT_EQ(Printed([&] { gone.LoadIMD(0); }), "loading CMI: no catalogue entry 0\n");
  EXPECT_EQ(gone.Data, before);
}

// A catalogue longer than a sector is read from the sectors, not the image's records: the
// type byte of the next sector, a fill record of separator bytes or a track header between
// two entries is no part of it.
TEST(ImageDisk, EveryEntryOfALongCatalogueIsListed) {
  struct Case {
    const char* what;
    int entries;
    int at;   // where the catalogue starts on the disk
    int gap;  // separator bytes after each entry
    bool maps;
  } cases[] = {
      {"12 entries", 12, 128, 1, false},
      {"40 entries", 40, 128, 1, false},
      {"a sector of separators between entries", 12, 128, 200, false},
      {"across the first track's end", 12, 3328 - 100, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& slot : CMIFileStructure) slot.reset();
    std::vector<std::string> names;
    for (int i = 1; i <= c.entries; ++i)
      names.push_back("VOICE" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const std::string path = ImdPath("long.imd", ImageOf(DiskBytes(77, names, c.at, c.gap), c.maps));
    Printed([&] { LoadIMD(path); });
    std::vector<std::string> padded;
    for (const std::string& n : names) padded.push_back(n + " ");
    EXPECT_EQ(Catalogue(), padded);
  }
}
