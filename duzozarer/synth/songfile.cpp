/*
 * Turns a song's tables into a flat run of bytes and back. The bytes hold no field names or
 * lengths, so the load side must read what the save side writes, in the same order: 256 pattern
 * flags, the marked patterns, the sections, the blocks. Saving builds the whole string in memory
 * and writes it at once. Loading parses into a fresh model and moves that into the caller's song
 * only when the parse succeeds.
 */
#include "duzozarer/synth/songfile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/bytecursor.h"
#include "platform/strings.h"

namespace audio {

namespace {

constexpr int64_t kMaxSongBytes = SONG_MAX_FILE_BYTES;

// A step takes 27 bytes (five fields of 1, one of 2, one of 8, three of 4), which
// TRACK_RECORD_BYTES counts on: a field added here must change that constant and LoadTrack too.
// The mute flag is not written.
void SaveTrack(const Track& t, mojo::ByteWriter& w) {
  for (int i = 0; i < TRACK_SLOTS; ++i) {
    w.U8(t.Status[i]);
    w.U8(t.Note[i]);
    w.U8(t.Length[i]);
    w.U8(t.Octave[i]);
    w.I16(t.Key[i]);
    w.F64(t.Pitch[i]);
    w.F32(t.VelocityLevel[i]);
    w.F32(t.Velocity[i]);
    w.F32(t.PanLevel[i]);
    w.U8(t.Pan[i]);
  }
}

// Relies on the caller to check that a whole record is left. The signed reads undo the U8 writes:
// a -1 stored as 255 comes back as -1.
void LoadTrack(Track& t, mojo::ByteReader& r) {
  for (int i = 0; i < TRACK_SLOTS; ++i) {
    t.Status[i] = r.I8();
    t.Note[i] = r.I8();
    t.Length[i] = r.I8();
    t.Octave[i] = r.I8();
    t.Key[i] = r.I16();
    t.Pitch[i] = r.F64();
    t.VelocityLevel[i] = r.F32();
    t.Velocity[i] = r.F32();
    t.PanLevel[i] = r.F32();
    t.Pan[i] = r.I8();
  }
}

void SavePattern(const Pattern& p, mojo::ByteWriter& w) {
  for (const auto& t : p.Tracks) w.U8(t ? 1 : 0);
  for (const auto& t : p.Tracks)
    if (t) SaveTrack(*t, w);
}

void SaveSection(const Section& s, mojo::ByteWriter& w) {
  // Entries past Count are written too, which keeps the record at its fixed 26 bytes.
  w.I16(s.Count);
  for (int e = 0; e < SECTION_ENTRIES; ++e) {
    w.I16(s.EntryPattern[e]);
    w.U8(s.EntryRepeat[e]);
  }
}

bool Refuse(const char* why) {
  mojo::Print(std::string("song file refused: ") + why);
  return false;
}

// Parses a whole song into `out` (a fresh model).
bool ParseSong(mojo::ByteReader& r, SongModel& out) REQUIRES(out.Capability()) {
  mojo::Print("load patterns");
  std::array<uint8_t, PATTERN_COUNT> present{};
  for (auto& b : present) b = r.U8();
  if (!r.Ok()) return Refuse("the pattern table is cut short");
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    if (present[p] != 1) continue;  // only exactly 1 marks a pattern
    Pattern& pat = out.MakePattern(p);
    std::array<uint8_t, PATTERN_TRACKS> tracks{};
    for (auto& b : tracks) b = r.U8();
    for (int t = 0; t < PATTERN_TRACKS; ++t) {
      if (tracks[t] == 0) continue;  // any other byte marks a track
      if (!r.Has(TRACK_RECORD_BYTES)) return Refuse("a track is cut short");
      LoadTrack(pat.MakeTrack(t), r);
    }
    if (!r.Ok()) return Refuse("a pattern is cut short");
  }
  mojo::Print("load sections & blocks");
  // The rest has a fixed size, 26 * 26 + 612 * 3 = 2512 bytes, so one check covers the reads
  // below.
  if (!r.Has(SECTION_COUNT * SECTION_RECORD_BYTES + BLOCK_COUNT * BLOCK_RECORD_BYTES))
    return Refuse("the sections or blocks are cut short");
  for (Section& s : out.Sections) {
    s.Count = r.I16();
    s.Position = 0;
    for (int e = 0; e < SECTION_ENTRIES; ++e) {
      s.EntryPattern[e] = r.I16();
      s.EntryRepeat[e] = r.I8();
    }
    // Count is the index of the last entry, so 7 is the highest; 8 would send the loop below past
    // the end of EntryPattern.
    if (s.Count < -1 || s.Count >= SECTION_ENTRIES)
      return Refuse("a section counts more entries than it holds");
    for (int e = 0; e <= s.Count; ++e)
      if (s.EntryPattern[e] < 0 || s.EntryPattern[e] >= PATTERN_COUNT)
        return Refuse("a section names no pattern");
    mojo::Print("count:" + std::to_string(s.Count));
  }
  // Every block the writer writes: one naming no pattern or section plays nothing.
  for (int b = 0; b < BLOCK_COUNT; ++b) {
    out.BlockRef[b] = r.I16();
    out.BlockRepeat[b] = r.I8();
  }
  return r.Ok();
}

}  // namespace

void SaveSong(const SongModel& song, mojo::Stream& stream) { stream.WriteBytes(SongBytes(song)); }

std::string SongBytes(const SongModel& song) {
  mojo::ByteWriter w;
  mojo::Print("save patterns");
  for (const auto& p : song.Patterns) w.U8(p ? 1 : 0);
  for (const auto& p : song.Patterns)
    if (p) SavePattern(*p, w);
  mojo::Print("save sections");
  for (const Section& s : song.Sections) SaveSection(s, w);
  mojo::Print("save blocks");
  for (int b = 0; b < BLOCK_COUNT; ++b) {
    w.I16(song.BlockRef[b]);
    w.U8(song.BlockRepeat[b]);
  }
  // The string is a member of w, so a plain return would copy it.
  return std::move(w.bytes);
}

bool LoadSong(SongModel& song, mojo::Stream& stream) {
  int64_t start = stream.Position();
  // A position past the end gives 0, and the cap bounds the allocation whatever length the stream
  // reports.
  int64_t available = std::clamp<int64_t>(stream.Length() - start, 0, kMaxSongBytes);
  std::vector<uint8_t> bytes(static_cast<size_t>(available));
  int64_t got = available > 0 ? stream.Read(bytes.data(), available) : 0;
  mojo::ByteReader r(bytes.data(), static_cast<size_t>(std::max<int64_t>(got, 0)));
  auto fresh = std::make_unique<SongModel>();
  StateHold freshHold(fresh->Capability());  // no other thread has it: for the analysis
  if (!ParseSong(r, *fresh)) {
    stream.Seek(start);
    return false;
  }
  // The read above may have gone beyond the song; this puts the stream on the byte after its last
  // block.
  stream.Seek(start + static_cast<int64_t>(r.Position()));
  song.TakeSongFrom(*fresh);
  return true;
}

bool ReadSongFile(const std::string& path, std::string& bytes) {
  if (path.empty()) return false;
  std::shared_ptr<mojo::Stream> stream = mojo::Stream::Open(path, "r");
  if (!stream || !stream->IsOpen()) {
    mojo::Print("XX " + path + " not opened");
    return false;
  }
  // No song is that long: a larger file is not one, and its head is not read as one.
  if (stream->Length() > kMaxSongBytes) {
    mojo::Print("XX " + path + ": too large for a song (" + std::to_string(stream->Length()) + " bytes)");
    return false;
  }
  bytes = stream->ReadString(int(stream->Length()));
  stream->Close();
  return true;
}

bool LoadSong(SongModel& song, const std::string& path) {
  std::string bytes;
  if (!ReadSongFile(path, bytes)) return false;
  mojo::MemoryStream stream(bytes);
  return LoadSong(song, stream);
}

}  // namespace audio
