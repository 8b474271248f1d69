/*
 * Checks that a SoundBank of 50 sound slots survives a trip through its file format and that bad
 * input changes nothing. Tests fill a bank through its setters or by writing its arrays directly,
 * save it, and compare either the raw bytes or a second bank loaded from them. Others build files
 * by hand from LE32 and Bytes: a designator of 968, a record count, the records, a sample count,
 * then a slot, a length and the characters for each path. Failed loads and saves are checked by
 * what they leave behind, in the bank and on disk. Files live in scratch folders, and several
 * tests reuse one name from case to case.
 */
#include "zindle/sound/soundbank.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/stream.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/save_checks.h"
#include "support/scratch.h"
#include "support/sparse_file.h"

using marrow_test::Bytes;
using marrow_test::LE32;
using Tonequirk::SoundBank;

namespace {

std::string Scratch(const std::string& name) { return marrow_test::ScratchDir("soundbank") + "/" + name; }

// Runs f inside Printed and drops the text, passing on only f's answer. Tests that check the
// wording of a message call Printed themselves.
bool Quiet(const std::function<bool()>& f) {
  bool result = false;
  marrow_test::Printed([&] { result = f(); });
  return result;
}

// A kind-0 record of slot 7 as the bank writes it: 23 body bytes, three empty graphs.
std::string Slot7Record() {
  // Slot 7, record type 2, colour code 4, kind 0, then the values 1 to 21 in the order the fields
  // are stored, from the wave parameters to portamento. The last three zeros say that no pitch,
  // pan or volume graph follows. That is 28 bytes: slot and type, 23 of body and 3 for the graphs.
  return Bytes(
      {7, 2, 4, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 0, 0, 0});
}

}  // namespace

TEST(SoundBankFile, SlotSevenIsFortyBytes) {
  SoundBank bank;
  // Colour 4, kind 0 and the values 1 to 21 given to the setters below are all told apart by their
  // position in Slot7Record, so two fields swapped in the writer show up here. The 99 is the fifth
  // wave parameter, which must not appear in the file.
  bank.Add(7, 4, 0, 1, 2, 3, 4, 99);
  bank.SetChipFX(7, 5, 6, 7);
  bank.SetPitchEnv(7, 8, 9, 10, false, nullptr);
  bank.SetPanEnv(7, 11, 12, 13, false, nullptr);
  bank.SetADSSR(7, 14, 15, 16, 17, 18);
  bank.SetVolumeEnv(7, 19, 20, false, nullptr);
  bank.SetPortamento(7, 21);
  std::string path = Scratch("seven.bank");
  std::string printed = marrow_test::Printed([&] { bank.Save(nullptr, path); });
  EXPECT_NE(printed.find("count 1"), std::string::npos);
  // 4 bytes of designator, 4 of record count, 28 of record and 4 of sample count make the forty
  // bytes.
  EXPECT_EQ(marrow_test::ReadScratch(path), LE32(968) + LE32(1) + Slot7Record() + LE32(0));

  SoundBank back;
  // A leftover value in a field the file does not carry: if Load only overwrote what it reads, the
  // 42 would still be there afterwards.
  back.WaveParam5[7] = 42;
  ASSERT_TRUE(Quiet([&] { return back.Load(path); }));
  EXPECT_TRUE(back.Used[7]);
  EXPECT_EQ(back.Portamento[7], 21);
  EXPECT_EQ(back.PanEnv3[7], 13);
  EXPECT_EQ(back.WaveParam5[7], 0);  // not in the format; the load starts from an empty slot
  EXPECT_EQ(back.FilePath, path);
  // Reload answers false while the file's time is the one already loaded. Moving that time five
  // seconds on, with the content untouched, is enough to make it load again.
  EXPECT_FALSE(back.Reload());
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  EXPECT_TRUE(back.Reload());
}

TEST(SoundBankFile, SamplesGraphsAndEmptyBanksRoundTrip) {
  SoundBank bank;
  bank.Add(3, 1, 5, 0, 0, 0, 0, 0);
  bank.SetPath(3, "/x/kick.wav", false, true);
  bank.Add(4, 1, 5, 0, 0, 0, 0, 0);
  bank.SetPath(4, "/x/snare.wav", true, false);
  // Slot 4 leaves use but keeps its path. The file therefore has two records, for slots 3 and 6,
  // while its sample part still brings back the path of slot 4.
  bank.Bin(4);
  bank.Kind[4] = 5;  // unused, but still a sample slot
  bank.Add(6, 2, 6, 0, 0, 0, 0, 0);
  bank.SetPath(6, "/x/six.ogg", false, false);
  float ramp[100];
  for (int i = 0; i < 100; ++i) ramp[i] = float(i) / 100.0f;
  bank.SetVolumeEnv(3, 1, 2, true, ramp);
  std::string path = Scratch("samples.bank");
  marrow_test::Printed([&] { bank.Save(nullptr, path); });
  std::string bytes = marrow_test::ReadScratch(path);
  EXPECT_EQ(bytes.substr(0, 8), LE32(968) + LE32(2));

  SoundBank back;
  ASSERT_TRUE(Quiet([&] { return back.Load(path); }));
  EXPECT_TRUE(back.Used[3]);
  EXPECT_TRUE(back.PathFlag2[3]);
  EXPECT_EQ(back.SamplePath[3], "/x/kick.wav");
  EXPECT_FALSE(back.Used[4]);
  EXPECT_EQ(back.SamplePath[4], "/x/snare.wav");
  EXPECT_EQ(back.SamplePath[6], "/x/six.ogg");
  EXPECT_TRUE(back.VolumeGraphUsed[3]);
  EXPECT_FLOAT_EQ(back.VolumeGraph[3][50], 0.5f);

  // A bank with nothing used writes nothing, and says why: the bank already on disk stays
  // as it was, also when slots hold sample paths alone.
  SoundBank empty;
  SoundBank pathsOnly;
  marrow_test::Printed([&] { pathsOnly.SetPath(4, "/x/snare.wav", false, false); });
  // Slot 9 gets a sample kind but no path, and the message below must still name it beside slot 4.
  pathsOnly.Kind[9] = 5;
  struct Case {
    SoundBank& bank;
    const char* said;
  } cases[] = {
      {empty, "count 0\nsavefile not written: no slot holds a sound\n"},
      {pathsOnly,
       "count 0\nsavefile not written: no slot holds a sound; the sample paths of slots 4, 9 are not "
       "saved alone\n"},
  };
  for (const Case& c : cases) {
    // Starts as true so that the check below passes only if Save really answered false.
    bool answer = true;
    const std::string printed = marrow_test::Printed([&] { answer = c.bank.Save(nullptr, path); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(printed, c.said);
    EXPECT_EQ(marrow_test::ReadScratch(path), bytes);
  }
  std::string none = Scratch("never-written.bank");
  std::filesystem::remove(none);
  // The same refusal for a name that does not exist yet: no empty file may be created, and
  // FileTime stays 0 because nothing was saved.
  EXPECT_FALSE(Quiet([&] { return empty.Save(nullptr, none); }));
  EXPECT_FALSE(std::filesystem::exists(none));
  EXPECT_EQ(empty.FileTime, 0);
}

TEST(SoundBankFile, SavesWholeOrNotAtAll) {
  SoundBank bank;
  bank.Add(3, 1, 5, 0, 0, 0, 0, 0);
  bank.SetPath(3, "/x/kick.wav", false, true);
  float ramp[100] = {};
  // The graph is marked as in use, so its 100 points are part of the record and the save is longer
  // than a plain slot's.
  bank.SetPitchEnv(3, 1, 2, 3, true, ramp);
  marrow_test::ExpectWholeOrNothing(
      marrow_test::SaveScratchDir("soundbank-save"), "whole.bank",
      [&](const std::string& p) { return Quiet([&] { return bank.Save(nullptr, p); }); });
  // A failed save to a new name leaves no file, and does not count as a save.
  const int64_t before = bank.FileTime;
  const std::string fresh = Scratch("fault.bank");
  std::filesystem::remove(fresh);
  {
    // The block ends the fault's life right after this one save, so the saves further down run
    // without it.
    mojo::ScopedSaveFault fault(10);
    EXPECT_FALSE(Quiet([&] { return bank.Save(nullptr, fresh); }));
  }
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(bank.FileTime, before);

  // A folder that refuses new files (where permissions bind: not for root).
  const std::string locked = marrow_test::SaveScratchDir("soundbank-locked");
  // Read and search rights stay, only writing goes: the exists check below can still look inside
  // the folder while creating a file in it fails.
  std::filesystem::permissions(locked,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Tries to create a file to learn whether the permissions hold for this user. If it succeeds, as
  // it does for root, the refusal cannot be tested and the checks are skipped.
  const bool binds = !std::ofstream(locked + "probe");
  if (binds) {
    EXPECT_FALSE(Quiet([&] { return bank.Save(nullptr, locked + "locked.bank"); }));
    EXPECT_FALSE(std::filesystem::exists(locked + "locked.bank"));
  }
  // Gives the rights back, or a later run could not write to or clear this folder.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(SoundBankFile, DamagedFilesLeaveTheBankAsItWas) {
  std::string good = LE32(968) + LE32(1) + Slot7Record() + LE32(0);
  struct Case {
    const char* name;
    // Each case breaks the file at a different point. "truncated" keeps 20 of 40 bytes, so it ends
    // 12 bytes into slot 7's record. The unknown type 7 has no body, so that file ends where the
    // sample count should start. The path of 4097 characters is complete, so it is refused for its
    // length and not for missing bytes.
    std::string bytes;
  } cases[] = {
      {"designator", LE32(969) + LE32(0) + LE32(0)},
      {"truncated", good.substr(0, 20)},
      {"cut after a skipped slot byte", LE32(968) + LE32(2) + Bytes({60})},
      {"cut after a type the bank does not know", LE32(968) + LE32(1) + Bytes({9, 7})},
      {"huge count", LE32(968) + LE32(0x7fffffff) + Bytes({1, 2, 3})},
      {"huge samples", LE32(968) + LE32(0) + LE32(0x7fffffff) + LE32(1)},
      {"huge path", LE32(968) + LE32(0) + LE32(1) + LE32(2) + LE32(0x7fffffff) + "ab"},
      {"path longer than a path gets",
       LE32(968) + LE32(0) + LE32(1) + LE32(2) + LE32(4097) + std::string(4097, 'a')},
  };
  for (const Case& c : cases) {
    SoundBank bank;
    // Slot 2 and the path "before" stand for a bank already in use. Load must not touch them until
    // the whole file has been read: even in the truncated case, where slot 7's record has begun,
    // slot 7 stays unused.
    bank.Add(2, 3, 1, 0, 0, 0, 0, 0);
    bank.FilePath = "before";
    std::string path = marrow_test::WriteScratch("soundbank", "damaged.bank", c.bytes);
    EXPECT_FALSE(Quiet([&] { return bank.Load(path); })) << c.name;
    EXPECT_TRUE(bank.Used[2]) << c.name;
    EXPECT_FALSE(bank.Used[7]) << c.name;
    EXPECT_EQ(bank.FilePath, "before") << c.name;
  }
  SoundBank bank;
  EXPECT_FALSE(Quiet([&] { return bank.Load(Scratch("none.bank")); }));

  // Old record types, a negative sample count, and colour codes clamped on the way in.
  std::string type0 = Bytes({5, 0, char(-3), 1, 0, 0, 0, 0, 9, 9, 9, 8, 8, 1, 2, 3, 4, 5, 6, 7, 0, 0});
  // With kind 5 this record also carries a sample index of 3 and two flags, which the type 0
  // record of kind 1 lacks. It comes second on purpose of alignment: if the type 0 record were
  // read with a wrong length, slot 6 would be filled from shifted bytes.
  std::string type1 =
      Bytes({6, 1, 12, 5, 0, 0, 0, 0, 3, 1, 1, 9, 9, 9, 8, 8, 7, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0});
  std::string path =
      marrow_test::WriteScratch("soundbank", "old.bank", LE32(968) + LE32(2) + type0 + type1 + LE32(-1));
  ASSERT_TRUE(Quiet([&] { return bank.Load(path); }));
  // The colour codes -3 and 12 from the file are brought to 0 and 10, the ends of the allowed
  // range.
  EXPECT_EQ(bank.ColorCode[5], 0);
  EXPECT_EQ(bank.ColorCode[6], 10);
  EXPECT_EQ(bank.Portamento[5], 7);
  EXPECT_EQ(bank.SampleIndex[6], 3);
  EXPECT_TRUE(bank.PathFlag1[6]);
  EXPECT_EQ(bank.PanEnv3[6], 7);
  EXPECT_EQ(bank.Portamento[6], 7);
}

// A slot byte outside 0..49 is skipped alone and the next byte read as the next record's
// slot; a record type other than 0, 1 or 2 marks its slot used and has no body.
TEST(SoundBankFile, BadSlotBytesAreSkippedAndUnknownTypesMarkTheirSlotUsed) {
  struct Case {
    const char* name;
    // Skipped slot bytes count as records too. In "each kind" the four are -128 alone, slot 9 with
    // type 3, the full record of slot 7, and slot 49 with type 100, which leaves 7, 9 and 49 in
    // use.
    int32_t records;
    std::string bytes;
    std::vector<int> used;
  } cases[] = {
      {"slot 60", 2, Bytes({60}) + Slot7Record(), {7}},
      {"slot -1", 2, Bytes({-1}) + Slot7Record(), {7}},
      {"slot 50 after the record", 2, Slot7Record() + Bytes({50}), {7}},
      {"type 7", 2, Bytes({9, 7}) + Slot7Record(), {7, 9}},
      {"type -1", 2, Slot7Record() + Bytes({3, -1}), {3, 7}},
      {"each kind", 4, Bytes({-128, 9, 3}) + Slot7Record() + Bytes({49, 100}), {7, 9, 49}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundBank bank;
    bank.Add(2, 3, 1, 0, 0, 0, 0, 0);  // a load replaces the slots in use
    const std::string path =
        marrow_test::WriteScratch("soundbank", "skips.bank", LE32(968) + LE32(c.records) + c.bytes + LE32(0));
    ASSERT_TRUE(Quiet([&] { return bank.Load(path); }));
    std::vector<int> used;
    for (int s = 0; s < SoundBank::SLOTS; ++s)
      if (bank.Used[size_t(s)]) used.push_back(s);
    EXPECT_EQ(used, c.used);
    // Slot 7's first, last and a late field show that its record was read from the right byte,
    // after whatever was skipped before it.
    EXPECT_EQ(bank.ColorCode[7], 4);
    EXPECT_EQ(bank.Portamento[7], 21);
    EXPECT_EQ(bank.VolumeEnv2[7], 20);
    // What loads saves and loads back.
    const std::string again = Scratch("skips-again.bank");
    ASSERT_TRUE(Quiet([&] { return bank.Save(nullptr, again); }));
    SoundBank back;
    ASSERT_TRUE(Quiet([&] { return back.Load(again); }));
    EXPECT_EQ(back.Used, bank.Used);
    EXPECT_EQ(back.Portamento, bank.Portamento);
  }
}

TEST(SoundBankSlots, SettersAndPaths) {
  SoundBank bank;
  bank.SetColor(1, 5);
  EXPECT_EQ(bank.ColorCode[1], 0);  // not used
  // Add brings the colour into 0 to 10, so 100 becomes 10. Adding the same slot again replaces its
  // values, and -3 becomes 0.
  bank.Add(1, 100, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(bank.ColorCode[1], 10);
  bank.Add(1, -3, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(bank.ColorCode[1], 0);
  bank.Add(60, 1, 1, 1, 1, 1, 1, 1);  // ignored
  EXPECT_EQ(bank.GetPath(50), "");
  EXPECT_EQ(bank.GetPath(-1), "");
  EXPECT_TRUE(marrow_test::Printed([&] { bank.SetPath(50, "x", true, true); }).empty());

  // None of these slots was added, yet Collect lists them: it goes by the paths. Slots 2 and 9
  // share a file name and get a line each. Slot 4 is left out, as the quote in its name would end
  // the import string early.
  bank.SetPath(2, "/a/loop.wav", false, false);
  bank.SetPath(9, "/b/loop.wav", false, false);
  bank.SetPath(4, "/c/bad\"name.wav", false, false);
  bank.FilePath = "/d/my.bank";
  std::string out = Scratch("collect.txt");
  {
    // The stream lives only in this block, so it is closed and its text is on disk before the file
    // is read back.
    auto stream = mojo::FileStream::Open(out, "w");
    marrow_test::Printed([&] { bank.Collect(stream.get()); });
  }
  EXPECT_EQ(marrow_test::ReadScratch(out),
            "' Auto import of sound assets\r\r#import \"assets/my.bank\"\r\r#import \"assets/loop.wav\"\r"
            "#import \"assets/loop.wav\"\r");
  bank.Collect(nullptr);
}

TEST(SoundBankFile, LargestBankLoadsAndHugeFilesAnswerAtOnce) {
  // Every slot used, every graph in use, every path as long as a path gets and made of
  // characters that take two bytes in the file: the largest bank the writer makes.
  SoundBank big;
  float ramp[100];
  for (int i = 0; i < 100; ++i) ramp[i] = float(i);
  for (int s = 0; s < SoundBank::SLOTS; ++s) {
    big.Add(s, 1, 5, 0, 0, 0, 0, 0);
    big.SetPitchEnv(s, 0, 0, 0, true, ramp);
    big.SetPanEnv(s, 0, 0, 0, true, ramp);
    big.SetVolumeEnv(s, 0, 0, true, ramp);
    big.SamplePath[size_t(s)] = std::string(SoundBank::MAX_PATH_BYTES, char(0xE9));
  }
  const std::string path = Scratch("largest.bank");
  ASSERT_TRUE(Quiet([&] { return big.Save(nullptr, path); }));
  // The constant must equal what the writer makes, to the byte. Load reads little more than this
  // from any file, so a new field or a longer path limit has to raise it too, or the largest bank
  // would be cut short.
  EXPECT_EQ(int64_t(marrow_test::ReadScratch(path).size()), SoundBank::MAX_FILE_BYTES);
  SoundBank back;
  ASSERT_TRUE(Quiet([&] { return back.Load(path); }));
  EXPECT_EQ(back.SamplePath[49], big.SamplePath[49]);
  big.SamplePath[3] += "x";  // one more would not load back: not saved
  EXPECT_FALSE(Quiet([&] { return big.Save(nullptr, Scratch("too-long.bank")); }));

  const std::string good = LE32(968) + LE32(1) + Slot7Record() + LE32(0);
  struct Case {
    const char* name;
    std::string head;
    bool loads;
  } cases[] = {
      {"no designator", "", false},
      {"a bank, then zeros", good, true},
      {"a huge record count", LE32(968) + LE32(0x7fffffff), false},
  };
  const std::string huge = marrow_test::SaveScratchDir("soundbank-huge") + "huge.bank";
  for (const Case& c : cases) {
    // The file claims 2 GiB but holds only the head; the rest reads as zeros. With no head the
    // designator is 0 and is refused, while zeros after a complete bank are ignored.
    ASSERT_TRUE(marrow_test::MakeSparseFile(huge, int64_t(2) << 30, c.head)) << c.name;
    SoundBank bank;
    bank.Add(2, 3, 1, 0, 0, 0, 0, 0);
    bool loaded = false;
    const int64_t read = marrow_test::BytesRead([&] { loaded = Quiet([&] { return bank.Load(huge); }); });
    EXPECT_LE(read, SoundBank::MAX_FILE_BYTES + (1 << 16)) << c.name;  // at most the largest bank
    EXPECT_EQ(loaded, c.loads) << c.name;
    // Slot 2 was in use before the load, so it must be gone after a load that succeeds and still
    // there after one that fails.
    EXPECT_EQ(bank.Used[2], !c.loads) << c.name;
    EXPECT_EQ(bank.Used[7], c.loads) << c.name;
  }
  std::filesystem::remove(huge);
}

// Every field of the file at the limits its setter takes (and, for the colour code, just
// past them, where Add keeps it within them): saved, loaded and compared field by field.
TEST(SoundBankFile, EveryFieldAtItsLimitsLoadsBackAsItIs) {
  struct Case {
    int slot;
    // Colours -1 and 11 are one step outside what Add keeps. Kinds 4 and 5 are the two sides of
    // the line between wave slots and sample slots, and -128 and 127 are the ends of a signed
    // byte.
    int8_t colour, kind, value;  // value: every byte field of the slot
    int sampleIndex;
    bool flag1, flag2;
    const char* path;
    float point;  // every graph point
  } cases[] = {
      {0, 0, 0, -128, 0, false, false, "", -FLT_MAX},
      {1, 10, 4, 127, 0, false, false, "/w/wave-slot-path.wav", FLT_MAX},
      {2, -1, 5, 0, -128, true, false, "/s/low.wav", -0.0f},
      {3, 11, 5, 1, 127, false, true, "/s/high.wav", FLT_TRUE_MIN},
      {4, 5, 127, -1, 99, true, true, "", 1.5f},
      {5, 5, -128, 2, 0, false, false, "/neg/kind.wav", -1.0f},
  };
  SoundBank bank;
  for (const Case& c : cases) {
    const int8_t v = c.value;
    bank.Add(c.slot, c.colour, c.kind, v, v, v, v, 0);
    bank.SetChipFX(c.slot, v, v, v);
    float graph[100];
    std::fill(std::begin(graph), std::end(graph), c.point);
    bank.SetPitchEnv(c.slot, v, v, v, true, graph);
    // Only even slots use the pan graph, so the flag is tested both set and clear.
    bank.SetPanEnv(c.slot, v, v, v, c.slot % 2 == 0, graph);
    bank.SetVolumeEnv(c.slot, v, v, true, graph);
    bank.SetADSSR(c.slot, v, v, v, v, v);
    bank.SetPortamento(c.slot, v);
    if (*c.path) marrow_test::Printed([&] { bank.SetPath(c.slot, c.path, c.flag1, c.flag2); });
    // Written directly, after the setters. Wave slots keep 0 because their record has no sample
    // index, and any other value would not come back.
    bank.SampleIndex[size_t(c.slot)] = c.kind >= 5 ? c.sampleIndex : 0;
  }
  EXPECT_EQ(bank.ColorCode[2], 0);
  EXPECT_EQ(bank.ColorCode[3], 10);
  bank.Bin(5);  // an unused sample slot keeps its path in the file
  // With the kind back at 0, the path is what is left to mark slot 5 as worth a place in the
  // sample part.
  bank.Kind[5] = 0;
  const std::string path = Scratch("limits.bank");
  ASSERT_TRUE(Quiet([&] { return bank.Save(nullptr, path); }));
  SoundBank back;
  ASSERT_TRUE(Quiet([&] { return back.Load(path); }));
  for (size_t s = 0; s < SoundBank::SLOTS; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(back.Used[s], bank.Used[s]);
    EXPECT_EQ(back.SamplePath[s], bank.SamplePath[s]);
    if (!bank.Used[s]) continue;  // only a used slot has a record
    EXPECT_EQ(back.ColorCode[s], bank.ColorCode[s]);
    EXPECT_EQ(back.Kind[s], bank.Kind[s]);
    EXPECT_EQ(back.SampleIndex[s], bank.SampleIndex[s]);
    if (bank.Kind[s] >= 5) {  // a wave slot's record has no place for the flags
      EXPECT_EQ(back.PathFlag1[s], bank.PathFlag1[s]);
      EXPECT_EQ(back.PathFlag2[s], bank.PathFlag2[s]);
    }
    // All byte fields of one slot hold the same value here, so this finds values lost or altered
    // at the limits but not two fields swapped. The forty-byte test covers the order.
    for (auto field :
         {&SoundBank::WaveParam1,    &SoundBank::WaveParam2, &SoundBank::WaveParam3, &SoundBank::WaveParam4,
          &SoundBank::ChipFX1,       &SoundBank::ChipFX2,    &SoundBank::ChipFX3,    &SoundBank::PitchEnv1,
          &SoundBank::PitchEnv2,     &SoundBank::PitchEnv3,  &SoundBank::PanEnv1,    &SoundBank::PanEnv2,
          &SoundBank::PanEnv3,       &SoundBank::Attack,     &SoundBank::Decay,      &SoundBank::SustainLevel,
          &SoundBank::SustainLength, &SoundBank::Release,    &SoundBank::VolumeEnv1, &SoundBank::VolumeEnv2,
          &SoundBank::Portamento})
      EXPECT_EQ((back.*field)[s], (bank.*field)[s]);
    for (auto [used, graph] : {std::pair{&SoundBank::PitchGraphUsed, &SoundBank::PitchGraph},
                               std::pair{&SoundBank::PanGraphUsed, &SoundBank::PanGraph},
                               std::pair{&SoundBank::VolumeGraphUsed, &SoundBank::VolumeGraph}}) {
      EXPECT_EQ((back.*used)[s], (bank.*used)[s]);
      // The points of a graph not in use are not in the file, so there is nothing to compare. For
      // the others the bits are compared, since == would take -0.0 and 0.0 as equal.
      if ((bank.*used)[s]) {
        EXPECT_EQ(std::memcmp(&(back.*graph)[s], &(bank.*graph)[s], sizeof(float) * 100), 0);
      }
    }
  }

  // Past what the file holds: refused before anything is written.
  struct Refused {
    const char* name;
    // Sets the field directly, because Add would bring a colour back into range. Each value is the
    // first one outside: 11 and -1 around 0 to 10, 128 and -129 around a signed byte.
    std::function<void(SoundBank&)> set;
    const char* why;
  } refused[] = {
      {"colour code 11", [](SoundBank& b) { b.ColorCode[1] = 11; }, "colour code 11"},
      {"colour code -1", [](SoundBank& b) { b.ColorCode[0] = -1; }, "colour code -1"},
      {"sample index 128", [](SoundBank& b) { b.SampleIndex[3] = 128; }, "sample index 128"},
      {"sample index -129", [](SoundBank& b) { b.SampleIndex[2] = -129; }, "sample index -129"},
  };
  const std::string dir = marrow_test::SaveScratchDir("soundbank-refused");
  for (const Refused& c : refused) {
    // A fresh copy for each case, so that only one value is out of range and the message can only
    // be about that one.
    SoundBank copy = bank;
    c.set(copy);
    marrow_test::ExpectRefusedAndKept(
        dir, "refused.bank", [&](const std::string& p) { return copy.Save(nullptr, p); }, c.why);
  }
  // Values a record does not carry do not stop the save.
  SoundBank unwritten = bank;
  unwritten.ColorCode[10] = 50;     // an unused slot
  unwritten.SampleIndex[0] = 1000;  // a wave slot
  EXPECT_TRUE(Quiet([&] { return unwritten.Save(nullptr, Scratch("unwritten.bank")); }));
}
