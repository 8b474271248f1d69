// The song the sequencer plays: patterns of sixteen tracks, sections of pattern entries and
// the list of song blocks, with the editing and query operations an editor needs.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "duzozarer/synth/statelock.h"

namespace audio {

// Status of one step of a track.
inline constexpr int8_t NOTE_NULL = 0;
inline constexpr int8_t NOTE_ON = 1;
inline constexpr int8_t NOTE_PLAYING = 2;
inline constexpr int8_t NOTE_OFF = 3;
inline constexpr int8_t NOTE_ONOFF = 4;

inline constexpr int TRACK_SLOTS = 128;  // stored steps; 0..95 are played
inline constexpr int PATTERN_STEPS = 96;
inline constexpr int PATTERN_TRACKS = 16;
inline constexpr int PATTERN_COUNT = 256;
inline constexpr int SECTION_COUNT = 26;
inline constexpr int SECTION_ENTRIES = 8;
inline constexpr int BLOCK_COUNT = 612;
inline constexpr int BLOCK_SECTION_BASE = 1000;  // a block value 1000 + s plays section s
// What the song file holds, and so what the setters take: repeat counts in a signed byte,
// block references in 16 bits (one that names no pattern or section plays nothing).
inline constexpr int REPEAT_MAX = INT8_MAX;
inline constexpr int BLOCK_REF_MIN = INT16_MIN;
inline constexpr int BLOCK_REF_MAX = INT16_MAX;

// One row of a pattern, for one voice.
class Track {
 public:
  int8_t Mute = 0;
  std::array<int8_t, TRACK_SLOTS> Status{};
  std::array<int8_t, TRACK_SLOTS> Note{};
  std::array<int8_t, TRACK_SLOTS> Length{};
  std::array<int8_t, TRACK_SLOTS> Octave{};
  std::array<int16_t, TRACK_SLOTS> Key{};
  std::array<double, TRACK_SLOTS> Pitch{};
  std::array<float, TRACK_SLOTS> VelocityLevel{};
  std::array<float, TRACK_SLOTS> Velocity{};
  std::array<float, TRACK_SLOTS> PanLevel{};
  std::array<int8_t, TRACK_SLOTS> Pan{};

  void RecordNote(int step, int octave, int note, double pitch, int velocity, int pan, int length);
  void RemoveNote(int step);
  void SetNoteVel(int step, int v);
  void SetNotePan(int step, int p);
  void SetNotePitch(int step, int octave, int note, float pitch);
  void SetNoteLength(int step, int length);
  void Copy(const Track& source);  // every slot, never the mute flag
  void MoveNotes(uint8_t from, const Track& source);
  void CopySlot(int to, const Track& source, int from);

  static bool ValidStep(int step) { return step >= 0 && step < TRACK_SLOTS; }
};

class Pattern {
 public:
  std::array<std::unique_ptr<Track>, PATTERN_TRACKS> Tracks;
  std::unique_ptr<Track> Scratch;

  Track* GetTrack(int t) const { return t >= 0 && t < PATTERN_TRACKS ? Tracks[t].get() : nullptr; }
  Track& MakeTrack(int t);

  void RecordNote(int track, int step, int octave, int note, double pitch, int velocity, int pan, int length);
  void RemoveNote(int track, int step);
  void SetNoteVel(int track, int step, int v);
  void SetNotePitch(int track, int step, int octave, int note, float pitch);
  void SetNotePan(int track, int step, int pan);
  void SetNoteLength(int track, int step, int length);
  void SetTrackMute(int track, int value);
  void Copy(const Pattern* source);
  void MoveNotes(int track, uint8_t from);
};

// An ordered list of up to eight pattern entries, each with a repeat count.
class Section {
 public:
  std::array<int16_t, SECTION_ENTRIES> EntryPattern{};
  std::array<int8_t, SECTION_ENTRIES> EntryRepeat{};
  int Count = -1;    // index of the last entry; -1 = empty
  int Position = 0;  // 0..Count+1

  void SetPosition(int p);
  // Nothing, with a message, unless pos is 0..7, pattern 0..255 and repeat 0..REPEAT_MAX.
  void Overwrite(int pos, int pattern, int repeat);
  void Insert(int pos, int pattern, int repeat);
  void ZeroPattern(int n);
  void DeletePattern(int n);

  // The entry at Position (entries past the stored eight read as pattern 0, repeat 0).
  int PositionPattern() const {
    return Position >= 0 && Position < SECTION_ENTRIES ? EntryPattern[Position] : 0;
  }
  int PositionRepeat() const {
    return Position >= 0 && Position < SECTION_ENTRIES ? EntryRepeat[Position] : 0;
  }
};

// The tables of a song and every operation on them that needs no playback state.
class SongModel {
 public:
  SongModel();
  SongModel(const SongModel&) = delete;
  SongModel& operator=(const SongModel&) = delete;
  virtual ~SongModel() = default;

  // The lock as the thread-safety analysis names it, for a hold it sees (StateHold) and for
  // the annotations of the callers. A model alone (a song being read) has no other thread.
  StateLock& Capability() const RETURN_CAPABILITY(stateLock_) { return stateLock_; }

  std::array<std::unique_ptr<Pattern>, PATTERN_COUNT> Patterns GUARDED_BY(stateLock_);
  std::array<Section, SECTION_COUNT> Sections GUARDED_BY(stateLock_);
  std::array<int16_t, BLOCK_COUNT> BlockRef GUARDED_BY(stateLock_){};
  std::array<int8_t, BLOCK_COUNT> BlockRepeat GUARDED_BY(stateLock_){};
  int SongPos GUARDED_BY(stateLock_) = 0;
  Track TrackClipboard GUARDED_BY(stateLock_);
  Pattern PatternClipboard GUARDED_BY(stateLock_);
  bool Recording GUARDED_BY(stateLock_) = false;
  int DownStep GUARDED_BY(stateLock_) = -1;
  int UpStep GUARDED_BY(stateLock_) = -1;
  int BlockCursor GUARDED_BY(stateLock_) = 0;

  Pattern* GetPattern(int p) const REQUIRES(stateLock_) {
    return p >= 0 && p < PATTERN_COUNT ? Patterns[p].get() : nullptr;
  }
  Track* GetTrack(int p, int t) const REQUIRES(stateLock_);
  Pattern& MakePattern(int p) REQUIRES(stateLock_);
  static bool ValidSection(int s) { return s >= 0 && s < SECTION_COUNT; }
  static bool ValidBlock(int b) { return b >= 0 && b < BLOCK_COUNT; }

  void SongRecord(bool flag) REQUIRES(stateLock_) { Recording = flag; }
  void RecordNote(int p, int t, int step, int octave, int note, double pitch, int velocity, int pan,
                  int length) REQUIRES(stateLock_);
  void SetNoteVelocity(int p, int t, int step, int v) REQUIRES(stateLock_);
  void SetNotePitch(int p, int t, int step, int octave, int note, float pitch) REQUIRES(stateLock_);
  void SetNotePan(int p, int t, int step, int pan) REQUIRES(stateLock_);
  void SetNoteLength(int p, int t, int step, int length) REQUIRES(stateLock_);
  void RemoveNote(int p, int t, int step) REQUIRES(stateLock_);
  void RemoveAllNotes(int p, int t) REQUIRES(stateLock_);
  void FillNotes(int p, int t, int octave, int note, double pitch, float velocity, float pan, int interval)
      REQUIRES(stateLock_);
  void MoveNotes(int p, int t, uint8_t from) REQUIRES(stateLock_);
  void TrackCopy(int p, int t) REQUIRES(stateLock_);
  void TrackPaste(int p, int t) REQUIRES(stateLock_);
  void PatternCopy(int p) REQUIRES(stateLock_);
  void PatternPaste(int p) REQUIRES(stateLock_);
  void PatternClear(int p) REQUIRES(stateLock_);
  bool PatternExists(int p) const REQUIRES(stateLock_) { return GetPattern(p) != nullptr; }
  void SongTrackMute(int t, int value) REQUIRES(stateLock_);
  void SetTrackMute(int p, int t, int value) REQUIRES(stateLock_);
  int GetTrackMute(int p, int t) const REQUIRES(stateLock_);
  int GetNoteStatus(int p, int t, int step) REQUIRES(stateLock_);
  int GetNoteVelocity(int p, int t, int step) const REQUIRES(stateLock_);
  float GetNotePitch(int p, int t, int step) const REQUIRES(stateLock_);
  int GetNotePan(int p, int t, int step) const REQUIRES(stateLock_);
  int GetNoteOctave(int p, int t, int step) const REQUIRES(stateLock_);
  int GetNoteNote(int p, int t, int step) const REQUIRES(stateLock_);
  int GetNoteLength(int p, int t, int step) const REQUIRES(stateLock_);
  void SectionOverwrite(int s, int pos, int pattern, int repeat) REQUIRES(stateLock_);
  void SectionInsert(int s, int pos, int pattern, int repeat) REQUIRES(stateLock_);
  int SectionPattern(int s, int e) const REQUIRES(stateLock_);
  int SectionRepeat(int s, int e) const REQUIRES(stateLock_);
  int GetSectionPos(int s) const REQUIRES(stateLock_) { return ValidSection(s) ? Sections[s].Position : 0; }
  int GetSectionCount(int s) const REQUIRES(stateLock_) { return ValidSection(s) ? Sections[s].Count : -1; }
  void SongPosition(int n) REQUIRES(stateLock_);
  int SongPosition() const REQUIRES(stateLock_) { return SongPos + 1; }
  void SongBlock(int n) REQUIRES(stateLock_);
  // Nothing, with a message, for a ref outside BLOCK_REF_MIN..MAX or a repeat outside
  // 0..REPEAT_MAX.
  void BlockOverwrite(int ref, int repeat) REQUIRES(stateLock_);
  void BlockInsert(int ref, int repeat) REQUIRES(stateLock_);
  // Removes one block, at SongPos, whatever n is (the blocks after it move down one and the
  // last becomes (0, 0)).
  void DeleteBlocks(int n) REQUIRES(stateLock_);
  void ZeroBlocks(int n) REQUIRES(stateLock_);
  int GetBlockPattern(int b) const REQUIRES(stateLock_) { return ValidBlock(b) ? BlockRef[b] : 0; }
  int GetBlockRepeat(int b) const REQUIRES(stateLock_) { return ValidBlock(b) ? BlockRepeat[b] : 0; }

  // Replaces the patterns, sections and blocks with another model's, keeping the mute flag of
  // every track that exists in both (what a song load does).
  void TakeSongFrom(SongModel& other) REQUIRES(stateLock_, other.stateLock_);

 protected:
  // The owner's state lock (the synthesizer's), which guards the song and its playing: the
  // producer reads them at each step.
  mutable StateLock stateLock_;

 private:
  // Is there a note starting at this step (the condition of the note getters)?
  const Track* NoteTrack(int p, int t, int step) const REQUIRES(stateLock_);
};

}  // namespace audio
