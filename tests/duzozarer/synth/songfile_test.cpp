/*
 * Checks how songs are written to a stream and read back. A song is a table of 256 pattern bytes,
 * then for each pattern present 16 track bytes and its tracks, then 26 sections and 612 blocks.
 * The tests build a model through its setters, save it to a string, patch or cut that string, and
 * load it into a second model. A successful load replaces the song that was there, while a refused
 * one must leave it as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "duzozarer/synth/songfile.h"
#include "platform/stream.h"
#include "support/printed.h"
#include "support/scratch.h"
#include "support/sparse_file.h"

using namespace audio;

namespace {

// Saving to a string lets the tests cut and patch files by offset and compare two whole songs with
// one string comparison.
std::string Save(const SongModel& m) {
  mojo::MemoryStream out;
  SaveSong(m, out);
  return out.Bytes();
}

bool Load(SongModel& m, const std::string& bytes) {
  mojo::MemoryStream in(bytes);
  return LoadSong(m, in);
}

// The smallest file: 256 pattern bytes, 676 for the sections and 1836 for the blocks, 2768 in all.
// Sections and blocks are written even when nothing is in them.
constexpr size_t kEmptySong = 256 + 26 * 26 + 612 * 3;
// Holds only for a song without patterns, as pattern records push the sections further back.
constexpr size_t kSectionsAt = 256;

// Fills two patterns with three tracks: 0/0, 0/15 and 200/7. Other tests compute sizes and offsets
// from exactly this set, so adding a track here shifts them.
void BuildSong(SongModel& m) {
  // RecordNote writes nothing outside record mode; FillNotes does not need it.
  m.SongRecord(true);
  m.RecordNote(0, 0, 0, 4, 0, 1.25, 100, 30, 3);
  m.RecordNote(0, 15, 95, 2, 11, 0.5, 1, 127, 1);
  m.FillNotes(200, 7, 3, 5, 2.0, 0.25f, 0.75f, 12);
  // Slots past step 95 are kept although they never play.
  Track& t = *m.GetTrack(200, 7);
  t.Status[120] = 9;
  t.Pitch[127] = -3.5;
  t.Key[100] = -300;
  m.SectionOverwrite(0, 0, 200, 2);  // one entry: Count 0
  // Eight entries fill the last section to its end, each with the highest repeat, which gives a
  // Count of 7.
  for (int e = 0; e < 8; ++e) m.SectionOverwrite(25, e, e, 127);
  // Each BlockOverwrite writes at the song position and then steps on, so 1025 lands in block 0
  // and 255 in block 1. Block 611 is the last one.
  m.SongPosition(0);
  m.BlockOverwrite(1025, 3);
  m.BlockOverwrite(255, 0);
  m.SongPosition(611);
  m.BlockOverwrite(0, 1);
}

}  // namespace

TEST(SongFile, EmptySongLayout) {
  SongModel m;
  std::string bytes = Save(m);
  ASSERT_EQ(bytes.size(), kEmptySong);
  for (size_t i = 0; i < 256; ++i) ASSERT_EQ(bytes[i], 0);
  // An empty section has a Count of -1, stored as two 0xFF bytes at the start of its 26-byte
  // record.
  for (int s = 0; s < 26; ++s) {
    EXPECT_EQ(uint8_t(bytes[kSectionsAt + s * 26]), 0xFF);
    EXPECT_EQ(uint8_t(bytes[kSectionsAt + s * 26 + 1]), 0xFF);
  }
  // A track without notes still takes its full 3456 bytes, and its pattern adds 16 track bytes.
  m.MakePattern(4).MakeTrack(9);
  EXPECT_EQ(Save(m).size(), kEmptySong + 16 + 3456);
}

TEST(SongFile, RoundTripIsByteExact) {
  SongModel m;
  BuildSong(m);
  std::string first = Save(m);
  // 2768 + 32 + 10368 = 13168 bytes.
  EXPECT_EQ(first.size(), kEmptySong + 2 * 16 + 3 * 3456);
  SongModel back;
  ASSERT_TRUE(Load(back, first));
  EXPECT_EQ(Save(back), first);
  EXPECT_EQ(back.GetSectionCount(0), 0);  // a one-entry section stays one entry
  EXPECT_EQ(back.GetTrack(200, 7)->Status[120], 9);
  EXPECT_EQ(back.GetTrack(200, 7)->Pitch[127], -3.5);
  EXPECT_EQ(back.GetBlockPattern(0), 1025);
  EXPECT_EQ(back.GetBlockRepeat(1), 0);
  EXPECT_EQ(back.SectionRepeat(25, 7), 127);
  EXPECT_EQ(back.GetNoteStatus(0, 15, 95), NOTE_ONOFF);
}

// The file decides which patterns and tracks exist after a load. Mutes are not part of it, so a
// track found on both sides keeps the flag it had, and a newly made one starts unmuted.
TEST(SongFile, PresenceBytesAndMutes) {
  SongModel m;
  BuildSong(m);
  std::string bytes = Save(m);
  SongModel target;
  target.MakePattern(0).MakeTrack(0).Mute = 1;  // in both: its mute survives
  target.MakePattern(0).MakeTrack(3);           // not in the file: removed
  target.MakePattern(9);                        // not in the file: removed
  ASSERT_TRUE(Load(target, bytes));
  EXPECT_EQ(target.GetTrackMute(0, 0), 1);
  EXPECT_EQ(target.GetTrackMute(0, 15), 0);
  EXPECT_EQ(target.GetTrack(0, 3), nullptr);
  EXPECT_FALSE(target.PatternExists(9));

  // A pattern byte of 2 reads as absent; a track byte of 2 as present.
  std::string odd = bytes;
  odd[200] = 2;
  odd[256] = 2;  // pattern 0's first track byte
  // Skips the pattern table and pattern 0's record, which is 16 track bytes plus tracks 0 and 15:
  // offset 7184.
  const size_t pattern200 = 256 + 16 + 2 * 3456;
  // Were the record left in, the reader would take its bytes for the sections that follow the
  // patterns.
  odd.erase(pattern200, 16 + 3456);  // its record goes, as a writer of that byte would leave it
  SongModel read;
  ASSERT_TRUE(Load(read, odd));
  EXPECT_FALSE(read.PatternExists(200));
  EXPECT_NE(read.GetTrack(0, 0), nullptr);
}

TEST(SongFile, BadFilesAreRefusedAndTheSongKept) {
  SongModel source;
  BuildSong(source);
  const std::string good = Save(source);
  // Counted back from the end, because sections and blocks have fixed sizes whatever patterns come
  // before: 13168 - 1836 - 676 = 10656.
  const size_t sections = good.size() - 612 * 3 - 26 * 26;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Overwrites bytes in place, so the length stays right and only the patched value can cause the
  // refusal.
  auto with = [&](size_t at, std::string patch) {
    std::string b = good;
    b.replace(at, patch.size(), patch);
    return b;
  };
  // The patched values are little-endian 16-bit numbers one past a limit: count 8 where 7 is the
  // highest, count -2 where -1 is the lowest, and pattern 256 where 255 is the last. Their lengths
  // are given because a plain literal would end at its zero byte. The garbage announces all 16
  // tracks of pattern 0, 55296 bytes, far more than its 9000.
  Case cases[] = {
      {"empty", ""},
      {"cut in the pattern table", good.substr(0, 100)},
      {"cut in a track", good.substr(0, 256 + 16 + 1000)},
      {"cut in the blocks", good.substr(0, good.size() - 1)},
      {"section count past its entries", with(sections, std::string("\x08\x00", 2))},
      {"section count below -1", with(sections, std::string("\xFE\xFF", 2))},
      {"section entry naming no pattern", with(sections + 2, std::string("\x00\x01", 2))},
      {"garbage", std::string(9000, '\x01')},
  };
  for (const Case& c : cases) {
    SongModel kept;
    // Pattern 77 and a Count of 3 in section 1 are not in the source song, so a load that changed
    // the model before failing would lose them.
    kept.MakePattern(77).MakeTrack(2).Status[5] = NOTE_ON;
    kept.Sections[1].Count = 3;
    EXPECT_FALSE(Load(kept, c.bytes)) << c.what;
    EXPECT_EQ(kept.GetNoteStatus(77, 2, 5), NOTE_ON) << c.what;
    EXPECT_EQ(kept.GetSectionCount(1), 3) << c.what;
  }
}

// What the setters take is what the file holds: each field at its setter's limits loads back
// as it was set; just past them the setter refuses it with a message and keeps what it had.
TEST(SongFile, EverySettableFieldLoadsBackAsSet) {
  struct Case {
    const char* what;
    std::function<void(SongModel&)> set;
    bool taken;
  };
  // The returned lambda outlives this call, so it captures ref and repeat by value.
  auto block = [](int ref, int repeat) {
    return [=](SongModel& m) { m.SongPosition(7), m.BlockOverwrite(ref, repeat); };
  };
  auto inserted = [](int ref, int repeat) {
    return [=](SongModel& m) { m.SongPosition(7), m.BlockInsert(ref, repeat); };
  };
  auto entry = [](int pos, int pattern, int repeat) {
    return [=](SongModel& m) { m.SectionOverwrite(3, pos, pattern, repeat); };
  };
  auto entryIn = [](int pos, int pattern, int repeat) {
    return [=](SongModel& m) { m.SectionInsert(3, pos, pattern, repeat); };
  };
  // Limits under test: block references -32768 to 32767, repeats 0 to 127, entry positions 0 to 7,
  // entry patterns 0 to 255. A block reference need not name anything that exists: 1026 would be
  // section 26, one past the last, and is still taken.
  const Case cases[] = {
      {"block ref lowest", block(-32768, 1), true},
      {"block ref highest", block(32767, 1), true},
      {"block naming no pattern", block(999, 2), true},
      {"block naming section 26", block(1026, 2), true},
      {"block ref below", block(-32769, 1), false},
      {"block ref above", block(32768, 1), false},
      {"block repeat 0", block(0, 0), true},
      {"block repeat 127", block(0, 127), true},
      {"block repeat -1", block(0, -1), false},
      {"block repeat 128", block(0, 128), false},
      {"block repeat 200", block(0, 200), false},
      {"inserted block repeat 127", inserted(5, 127), true},
      {"inserted block repeat 128", inserted(5, 128), false},
      {"inserted block ref above", inserted(40000, 1), false},
      {"entry at 7", entry(7, 255, 127), true},
      {"entry at 8", entry(8, 1, 1), false},
      {"entry at -1", entry(-1, 1, 1), false},
      {"entry pattern 256", entry(0, 256, 1), false},
      {"entry pattern -1", entry(0, -1, 1), false},
      {"entry repeat 0", entry(0, 0, 0), true},
      {"entry repeat 128", entry(0, 1, 128), false},
      {"entry repeat -1", entry(0, 1, -1), false},
      {"inserted entry repeat 127", entryIn(0, 9, 127), true},
      {"inserted entry repeat 128", entryIn(0, 9, 128), false},
  };
  for (const Case& c : cases) {
    SongModel m;
    // Gives the section two entries, so a refused edit has something to damage.
    m.SectionOverwrite(3, 0, 4, 5);
    m.SectionOverwrite(3, 1, 6, 7);
    const std::string before = Save(m);
    const std::string said = marrow_test::Printed([&] { c.set(m); });
    // The message must appear exactly when the value is refused: a silent refusal fails here, and
    // so does a warning about a value that was taken.
    EXPECT_EQ(said.find("refused") == std::string::npos, c.taken) << c.what << ": " << said;
    const std::string saved = Save(m);
    if (!c.taken) {
      EXPECT_EQ(saved, before) << c.what;
    }
    SongModel back;
    bool loaded = false;
    marrow_test::Printed([&] { loaded = Load(back, saved); });
    ASSERT_TRUE(loaded) << c.what;
    // Compares the loaded values with those set, not just two saves: a number cut down to fit the
    // file would give equal saves both times.
    for (int b = 0; b < BLOCK_COUNT; ++b) {
      EXPECT_EQ(back.GetBlockPattern(b), m.GetBlockPattern(b)) << c.what << " block " << b;
      EXPECT_EQ(back.GetBlockRepeat(b), m.GetBlockRepeat(b)) << c.what << " block " << b;
    }
    EXPECT_EQ(back.GetSectionCount(3), m.GetSectionCount(3)) << c.what;
    for (int e = 0; e < SECTION_ENTRIES; ++e) {
      EXPECT_EQ(back.SectionPattern(3, e), m.SectionPattern(3, e)) << c.what << " entry " << e;
      EXPECT_EQ(back.SectionRepeat(3, e), m.SectionRepeat(3, e)) << c.what << " entry " << e;
    }
  }
  // What was set, exactly, where a setter took it.
  SongModel m;
  // The first call fills block 0 and moves on to block 1; the second is aimed at block 1, which
  // keeps its repeat of 0.
  m.SongPosition(0);
  marrow_test::Printed([&] {
    m.BlockOverwrite(-32768, 127);
    m.BlockOverwrite(0, 200);
  });
  EXPECT_EQ(m.GetBlockPattern(0), -32768);
  EXPECT_EQ(m.GetBlockRepeat(0), 127);
  EXPECT_EQ(m.GetBlockRepeat(1), 0);
  EXPECT_EQ(m.SongPos, 1);  // a refused block does not move the song position
}

// A load reads exactly the song's own bytes, so data placed after it in the same stream can be
// read next.
TEST(SongFile, StreamPositionAfterLoadAndMissingFile) {
  SongModel m;
  BuildSong(m);
  std::string bytes = Save(m) + "tail";
  mojo::MemoryStream in(bytes);
  SongModel back;
  ASSERT_TRUE(LoadSong(back, in));
  EXPECT_EQ(in.ReadString(4), "tail");
  EXPECT_FALSE(LoadSong(back, std::string("/nonexistent/tunes.rs")));
  EXPECT_FALSE(LoadSong(back, std::string()));
  // Neither failed open has touched the song loaded before.
  EXPECT_TRUE(back.PatternExists(200));
}

// Sparse files: one just past the largest song is refused unread, though its head is a good
// song, and the song loaded before is kept; the same song at its own length loads.
TEST(SongFile, AFileLargerThanAnySongIsRefusedUnread) {
  SongModel source;
  BuildSong(source);
  const std::string good = Save(source);
  const std::string path = marrow_test::ScratchDir("songfile") + "/huge.rs";
  ASSERT_TRUE(marrow_test::MakeSparseFile(path, SONG_MAX_FILE_BYTES + 1, good));
  SongModel kept;
  kept.MakePattern(77).MakeTrack(2).Status[5] = NOTE_ON;
  bool loaded = true;
  int64_t read = 0;
  // BytesRead measures the load while Printed, around it, collects the message.
  const std::string printed =
      marrow_test::Printed([&] { read = marrow_test::BytesRead([&] { loaded = LoadSong(kept, path); }); });
  EXPECT_FALSE(loaded);
  // Less than 64 KiB read shows that the length is checked before the contents.
  EXPECT_LT(read, 1 << 16);
  EXPECT_NE(printed.find("too large"), std::string::npos) << printed;
  EXPECT_EQ(kept.GetNoteStatus(77, 2, 5), NOTE_ON);
  ASSERT_TRUE(marrow_test::MakeSparseFile(path, int64_t(good.size()), good));
  EXPECT_TRUE(LoadSong(kept, path));
  EXPECT_EQ(Save(kept), good);
}

// Velocities are floats in the file and come in through FillNotes as floats: NaN and values
// past any integer load and read back as a byte, never as undefined behaviour.
TEST(SongFile, HostileVelocitiesAndPansStayInRange) {
  const float kHuge = 1e30f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  SongModel source;
  source.SongRecord(true);
  source.RecordNote(0, 0, 0, 4, 0, 1.0, 77, 30, 3);
  const std::string good = Save(source);
  // 77 serves as a marker: its four float bytes must occur once in the file, which the two
  // assertions confirm before anything is patched. They are taken in the machine's own byte order.
  const float seventySeven = 77.0f;
  const std::string mark(reinterpret_cast<const char*>(&seventySeven), 4);
  const size_t at = good.find(mark);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(good.find(mark, at + 1), std::string::npos);
  // 3e9f is finite but above 2147483647, and converting such a float straight to a 32-bit int is
  // undefined in C++.
  for (float bad : {nan, kHuge, -kHuge, inf, -inf, 3e9f}) {
    std::string bytes = good;
    bytes.replace(at, 4, std::string(reinterpret_cast<const char*>(&bad), 4));
    SongModel m;
    ASSERT_TRUE(Load(m, bytes)) << bad;
    const int v = m.GetNoteVelocity(0, 0, 0);
    EXPECT_GE(v, -128) << bad;
    EXPECT_LE(v, 127) << bad;
    // Editing the loaded note, from length 3 to 2, must still leave a note starting at step 0.
    m.SetNoteLength(0, 0, 0, 2);
    EXPECT_EQ(m.GetNoteStatus(0, 0, 0), NOTE_ON) << bad;
  }
  for (float bad : {nan, kHuge, -inf}) {
    SongModel m;
    // FillNotes takes velocity and pan as fractions of full scale, 0.5f giving 63, so the bad
    // value goes through both conversions.
    m.FillNotes(1, 2, 3, 4, 1.0, bad, bad, 16);
    // Checked first because an empty step answers a pan of -1, which would pass the range check
    // below.
    ASSERT_NE(m.GetNoteStatus(1, 2, 0), NOTE_NULL) << bad;
    EXPECT_GE(m.GetNoteVelocity(1, 2, 0), -128) << bad;
    EXPECT_LE(m.GetNotePan(1, 2, 0), 127) << bad;
  }
}
