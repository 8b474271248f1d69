/*
 * Stores and edits a song: tracks of step slots inside patterns, sections that list patterns with
 * repeats, and blocks that name patterns or sections. Calls on SongModel check the indices and
 * pass down through Pattern to Track, where RecordNote and RemoveNote keep the Status values of
 * neighbouring steps consistent. Patterns and tracks are created on demand, so a null pointer
 * means an empty one, and readers answer with defaults. Most edits of a single note need Recording
 * to be set, while removing, filling and pasting do not. Section edits that zero or delete work
 * from Position, and block edits work from SongPos.
 */
#include "duzozarer/synth/song.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/maths.h"
#include "platform/strings.h"

namespace audio {

namespace {
constexpr int kLastPlayedStep = PATTERN_STEPS - 1;  // 95

// A section entry the file cannot hold is refused, with the reason, rather than stored changed.
bool EntryFits(int pos, int pattern, int repeat) {
  // The first check that fails gives the reason. Overwrite and Insert call this before they change
  // anything, so a refused entry leaves the section as it was.
  const char* why = pos < 0 || pos >= SECTION_ENTRIES         ? "position"
                    : pattern < 0 || pattern >= PATTERN_COUNT ? "pattern"
                    : repeat < 0 || repeat > REPEAT_MAX       ? "repeat"
                                                              : nullptr;
  if (why)
    mojo::Print(std::string("section entry refused: ") + why + " out of range (" + std::to_string(pos) +
                ", " + std::to_string(pattern) + ", " + std::to_string(repeat) + ")");
  return !why;
}

// One range covers both kinds of reference, since a block holds either a pattern number or a
// section's number in the same field.
bool BlockFits(int ref, int repeat) {
  const char* why = ref < BLOCK_REF_MIN || ref > BLOCK_REF_MAX ? "reference"
                    : repeat < 0 || repeat > REPEAT_MAX        ? "repeat"
                                                               : nullptr;
  if (why)
    mojo::Print(std::string("song block refused: ") + why + " out of range (" + std::to_string(ref) + ", " +
                std::to_string(repeat) + ")");
  return !why;
}
}  // namespace

// ---- Track ----

void Track::CopySlot(int to, const Track& s, int from) {
  // Covers the per-step arrays only. Mute belongs to the whole track and is not copied, so a
  // copied or pasted track keeps the target's mute. A new per-step array has to be added here, or
  // copies and moves will lose it.
  Status[to] = s.Status[from];
  Note[to] = s.Note[from];
  Length[to] = s.Length[from];
  Octave[to] = s.Octave[from];
  Key[to] = s.Key[from];
  Pitch[to] = s.Pitch[from];
  VelocityLevel[to] = s.VelocityLevel[from];
  Velocity[to] = s.Velocity[from];
  PanLevel[to] = s.PanLevel[from];
  Pan[to] = s.Pan[from];
}

void Track::RecordNote(int step, int octave, int note, double pitch, int velocity, int pan, int length) {
  // Lengths are kept in 8 bits: 300 wraps to 44, and 128 wraps to -128 and is refused by the next
  // check.
  length = static_cast<int8_t>(length);
  if (length <= 0 || !ValidStep(step)) return;
  // A note recorded inside an older one cuts the older one short.
  if (step > 0) {
    int run = 0;
    // Walks back over the older note's playing steps to find its start. If a note of length 8
    // starts at 10 and the new one at 14, run is 3 (steps 13, 12 and 11), start is 10, and the
    // older length becomes 4.
    for (int k = step - 1; k >= 0 && Status[k] == NOTE_PLAYING; --k) ++run;
    int start = step - 1 - run;
    if (run > 0 && start >= 0) Length[start] = static_cast<int8_t>(run + 1);
  }
  Length[step] = static_cast<int8_t>(length);
  Octave[step] = static_cast<int8_t>(octave);
  Note[step] = static_cast<int8_t>(note);
  // The key counts semitones, 12 to the octave: octave 5 with note 3 gives 63. Playback uses Key,
  // not Octave and Note.
  Key[step] = static_cast<int16_t>(static_cast<int8_t>(octave) * 12 + static_cast<int8_t>(note));
  Velocity[step] = static_cast<float>(static_cast<int8_t>(velocity));
  VelocityLevel[step] = Velocity[step] / 127.0f;
  Pan[step] = static_cast<int8_t>(pan);
  PanLevel[step] = Pan[step] / 127.0f;
  Pitch[step] = pitch;
  int end;
  // Length 1 at step 10 is a single NOTE_ONOFF. Length 4 is NOTE_ON at 10, NOTE_PLAYING at 11 and
  // 12, and NOTE_OFF at 13; length 2 has no playing step between the two.
  if (length == 1) {
    Status[step] = NOTE_ONOFF;
    end = step;
  } else {
    Status[step] = NOTE_ON;
    for (int k = step + 1; k <= step + length - 2 && k <= kLastPlayedStep; ++k) Status[k] = NOTE_PLAYING;
    end = step + length - 1;
    // Length 4 at step 94 would end at 97, so 94 starts, 95 plays and no step holds NOTE_OFF.
    // Length still says 4.
    if (end > kLastPlayedStep) return;  // runs past the pattern: no end step
    Status[end] = NOTE_OFF;
  }
  // The tail of an older, overwritten note disappears.
  for (int k = end + 1; k <= kLastPlayedStep && (Status[k] == NOTE_PLAYING || Status[k] == NOTE_OFF); ++k)
    Status[k] = NOTE_NULL;
}

// Changes only Status; the slot's key, velocity, pan and length stay stored.
void Track::RemoveNote(int step) {
  if (!ValidStep(step)) return;
  int8_t s = Status[step];
  // Empties a note from its start to the next start or empty step. The loop looks one slot past
  // the last played step, so Status must have an element at index PATTERN_STEPS.
  auto clearFrom = [&](int from) {
    Status[from] = NOTE_NULL;
    for (int k = from + 1; k <= PATTERN_STEPS; ++k) {
      if (Status[k] == NOTE_ON || Status[k] == NOTE_NULL || Status[k] == NOTE_ONOFF) break;
      Status[k] = NOTE_NULL;
    }
  };
  if (s == NOTE_ON) {
    // A note that was cut short by this one has no end step of its own. Its last playing step
    // becomes the end, or it would run on into the emptied steps without a NOTE_OFF.
    if (step > 0 && Status[step - 1] == NOTE_PLAYING) Status[step - 1] = NOTE_OFF;
    clearFrom(step);
  } else if (s == NOTE_ONOFF) {
    Status[step] = NOTE_OFF;
  } else if (s == NOTE_NULL || s == NOTE_PLAYING || s == NOTE_OFF) {
    // nothing starts here
  } else {
    clearFrom(step);
  }
}

void Track::SetNoteVel(int step, int v) {
  if (!ValidStep(step)) return;
  v = static_cast<int8_t>(v);
  VelocityLevel[step] = (v - 1) / 127.0f;
  Velocity[step] = static_cast<float>(v);
}

void Track::SetNotePan(int step, int p) {
  if (!ValidStep(step)) return;
  p = static_cast<int8_t>(p);
  PanLevel[step] = (p - 1) / 127.0f;
  Pan[step] = static_cast<int8_t>(p);
}

void Track::SetNotePitch(int step, int octave, int note, float pitch) {
  if (!ValidStep(step)) return;
  Octave[step] = static_cast<int8_t>(octave);
  Note[step] = static_cast<int8_t>(note);
  Pitch[step] = pitch;
  // Key is worked out again from the narrowed values, so that playback follows the new octave and
  // note.
  Key[step] = static_cast<int16_t>(Octave[step] * 12 + Note[step]);
}

void Track::SetNoteLength(int step, int length) {
  if (!ValidStep(step)) return;
  mojo::Print(std::to_string(step));
  // Records the note again from its stored values, so the statuses around it are laid out for the
  // new length. A length of 0 or less changes nothing.
  RecordNote(step, Octave[step], Note[step], Pitch[step], mojo::Trunc(Velocity[step]), Pan[step], length);
}

void Track::Copy(const Track& source) {
  for (int i = 0; i < TRACK_SLOTS; ++i) CopySlot(i, source, i);
}

void Track::MoveNotes(uint8_t from, const Track& source) {
  // Rotates the pattern to the left: with from 4, step 0 takes step 4 and step 92 takes step 0.
  // The source must be another track, because slots written early are read again later.
  for (int i = 0; i < TRACK_SLOTS; ++i) CopySlot(i, source, (from + i) % PATTERN_STEPS);
}

// ---- Pattern ----

Track& Pattern::MakeTrack(int t) {
  if (!Tracks[t]) Tracks[t] = std::make_unique<Track>();
  return *Tracks[t];
}

void Pattern::RecordNote(int track, int step, int octave, int note, double pitch, int velocity, int pan,
                         int length) {
  // Checked before MakeTrack, so a refused length does not leave an empty track behind.
  if (static_cast<int8_t>(length) <= 0 || track < 0 || track >= PATTERN_TRACKS) return;
  MakeTrack(track).RecordNote(step, octave, note, pitch, velocity, pan, length);
}

void Pattern::RemoveNote(int track, int step) {
  if (Track* t = GetTrack(track)) t->RemoveNote(step);
}
void Pattern::SetNoteVel(int track, int step, int v) {
  if (Track* t = GetTrack(track)) t->SetNoteVel(step, v);
}
void Pattern::SetNotePitch(int track, int step, int octave, int note, float pitch) {
  if (Track* t = GetTrack(track)) t->SetNotePitch(step, octave, note, pitch);
}
void Pattern::SetNotePan(int track, int step, int pan) {
  if (Track* t = GetTrack(track)) t->SetNotePan(step, pan);
}
void Pattern::SetNoteLength(int track, int step, int length) {
  if (Track* t = GetTrack(track)) t->SetNoteLength(step, length);
}
void Pattern::SetTrackMute(int track, int value) {
  if (Track* t = GetTrack(track)) t->Mute = static_cast<int8_t>(value);
}

void Pattern::Copy(const Pattern* source) {
  // Copying a pattern onto itself is skipped, as there is nothing to change.
  if (!source || source == this) return;
  for (int i = 0; i < PATTERN_TRACKS; ++i) {
    if (!source->Tracks[i]) {
      // A track the source lacks is dropped here too, so the target ends up with the same set of
      // tracks. The others are copied by value and share nothing with the source.
      Tracks[i].reset();
    } else {
      MakeTrack(i).Copy(*source->Tracks[i]);
    }
  }
}

void Pattern::MoveNotes(int track, uint8_t from) {
  Track* t = GetTrack(track);
  if (!t) return;
  // Holds the unrotated notes while the track is rewritten, and is kept for the next move.
  if (!Scratch) Scratch = std::make_unique<Track>();
  Scratch->Copy(*t);
  t->MoveNotes(from, *Scratch);
}

// ---- Section ----

void Section::SetPosition(int p) { Position = std::clamp(p, 0, Count + 1 < 0 ? 0 : Count + 1); }

void Section::Overwrite(int pos, int pattern, int repeat) {
  if (!EntryFits(pos, pattern, repeat)) return;
  // The entry written becomes the last one. Writing positions 0, 1 and 2 in turn builds a section
  // of three with Count 2, while writing position 0 again shortens it to one; later entries stay
  // stored but are past the end.
  Count = pos;
  EntryPattern[pos] = static_cast<int16_t>(pattern);
  EntryRepeat[pos] = static_cast<int8_t>(repeat);
}

void Section::Insert(int pos, int pattern, int repeat) {
  if (!EntryFits(pos, pattern, repeat)) return;
  // Runs from the top down so that each entry is read before it is overwritten. The entry in the
  // last place falls out.
  for (int k = SECTION_ENTRIES - 1; k > pos; --k) {
    EntryPattern[k] = EntryPattern[k - 1];
    EntryRepeat[k] = EntryRepeat[k - 1];
  }
  Count = std::min(Count + 1, SECTION_ENTRIES - 1);
  EntryPattern[pos] = static_cast<int16_t>(pattern);
  EntryRepeat[pos] = static_cast<int8_t>(repeat);
}

// Clears Position and the n entries after it: Position 2 with n 3 clears entries 2 to 5. Count
// does not change.
void Section::ZeroPattern(int n) {
  if (n < 0) return;
  // k - Position: Position + n overflows for n near INT_MAX
  for (int k = std::max(Position, 0); k - Position <= n && k < SECTION_ENTRIES; ++k) {
    EntryPattern[k] = 0;
    EntryRepeat[k] = 0;
  }
}

void Section::DeletePattern(int n) {
  if (n <= 0 || Position < 0) return;
  // Count is an index, so -1 stands for a section with no entries.
  Count = static_cast<int>(std::max<int64_t>(int64_t(Count) - n, -1));
  // Once every entry from Position on has been shifted out, more passes change nothing.
  const int passes = std::min(n, std::max(SECTION_ENTRIES - Position, 0));
  // Each pass removes the entry at Position by moving the later ones down. With Count 5, Position
  // 2 and n 2, the entries from 4 and 5 end up at 2 and 3, and Count is 3.
  for (int pass = 0; pass < passes; ++pass) {
    for (int k = Position; k + 1 < SECTION_ENTRIES; ++k) {
      EntryPattern[k] = EntryPattern[k + 1];
      EntryRepeat[k] = EntryRepeat[k + 1];
    }
    EntryPattern[SECTION_ENTRIES - 1] = 0;
    EntryRepeat[SECTION_ENTRIES - 1] = 0;
  }
  // Position may stand at most one past the new last entry, the same limit SetPosition keeps.
  Position = std::clamp(Position, 0, Count + 1);
}

// ---- SongModel ----

SongModel::SongModel() = default;

Track* SongModel::GetTrack(int p, int t) const {
  Pattern* pat = GetPattern(p);
  return pat ? pat->GetTrack(t) : nullptr;
}

// Like MakeTrack, this expects the caller to have checked the index.
Pattern& SongModel::MakePattern(int p) {
  if (!Patterns[p]) Patterns[p] = std::make_unique<Pattern>();
  return *Patterns[p];
}

void SongModel::RecordNote(int p, int t, int step, int octave, int note, double pitch, int velocity, int pan,
                           int length) {
  if (note < 0) return;
  // Cleared before the checks, so after a refused recording RecordNoteLength finds no down step
  // and cannot stretch an older note. A negative note returns earlier and leaves DownStep alone.
  DownStep = -1;
  if (!Recording || p < 0 || p >= PATTERN_COUNT) return;
  MakePattern(p).RecordNote(t, step, octave, note, pitch, velocity, pan, length);
  DownStep = step;
}

void SongModel::SetNoteVelocity(int p, int t, int step, int v) {
  // GetTrack returns null when the pattern is missing, so Patterns[p] can be used directly after
  // this check.
  if (!Recording || !GetTrack(p, t)) return;
  mojo::Print("set= " + std::to_string(v));
  Patterns[p]->SetNoteVel(t, step, v);
}
void SongModel::SetNotePitch(int p, int t, int step, int octave, int note, float pitch) {
  if (Recording && GetTrack(p, t)) Patterns[p]->SetNotePitch(t, step, octave, note, pitch);
}
void SongModel::SetNotePan(int p, int t, int step, int pan) {
  if (Recording && GetTrack(p, t)) Patterns[p]->SetNotePan(t, step, pan);
}
void SongModel::SetNoteLength(int p, int t, int step, int length) {
  if (Recording && GetTrack(p, t)) Patterns[p]->SetNoteLength(t, step, length);
}
void SongModel::RemoveNote(int p, int t, int step) {
  if (Pattern* pat = GetPattern(p)) pat->RemoveNote(t, step);
}
void SongModel::RemoveAllNotes(int p, int t) {
  if (Pattern* pat = GetPattern(p))
    for (int step = 0; step < PATTERN_STEPS; ++step) pat->RemoveNote(t, step);
}

void SongModel::FillNotes(int p, int t, int octave, int note, double pitch, float velocity, float pan,
                          int interval) {
  if (p < 0 || p >= PATTERN_COUNT) return;
  Pattern& pat = MakePattern(p);
  interval = static_cast<int8_t>(interval);
  if (interval <= 0) return;
  // The levels are fractions: 1.0 becomes 127, the largest value 8 bits can hold.
  int v = static_cast<int8_t>(mojo::Trunc(velocity * 127));
  int q = static_cast<int8_t>(mojo::Trunc(pan * 127));
  // Each note is as long as the interval, so they follow without gaps: an interval of 24 starts
  // notes at 0, 24, 48 and 72, the last ending at 95. The step equal to PATTERN_STEPS is left for
  // Track to accept or refuse.
  for (int step = 0; step <= PATTERN_STEPS; step += interval)
    pat.RecordNote(t, step, octave, note, pitch, v, q, interval);
}

void SongModel::MoveNotes(int p, int t, uint8_t from) {
  if (GetTrack(p, t)) Patterns[p]->MoveNotes(t, from);
}
void SongModel::TrackCopy(int p, int t) {
  if (Track* tr = GetTrack(p, t)) TrackClipboard.Copy(*tr);
}
void SongModel::TrackPaste(int p, int t) {
  Pattern* pat = GetPattern(p);
  if (!pat || t < 0 || t >= PATTERN_TRACKS) return;
  // Creates a missing track, but only in a pattern that exists; PatternPaste creates the pattern
  // as well.
  pat->MakeTrack(t).Copy(TrackClipboard);
}
void SongModel::PatternCopy(int p) {
  if (Pattern* pat = GetPattern(p)) PatternClipboard.Copy(pat);
}
void SongModel::PatternPaste(int p) {
  if (p < 0 || p >= PATTERN_COUNT) return;
  MakePattern(p).Copy(&PatternClipboard);
}
void SongModel::PatternClear(int p) {
  mojo::Print("patternClear " + std::to_string(p));
  // Frees the pattern. If it is the one playing, the sequencer finds it missing at the next due
  // step, releases held notes and waits there.
  if (p >= 0 && p < PATTERN_COUNT) Patterns[p].reset();
}

// Reaches only tracks that exist now; one created later does not take over this mute.
void SongModel::SongTrackMute(int t, int value) {
  for (auto& pat : Patterns)
    if (pat) pat->SetTrackMute(t, value);
}
void SongModel::SetTrackMute(int p, int t, int value) {
  if (Pattern* pat = GetPattern(p)) pat->SetTrackMute(t, value);
}
int SongModel::GetTrackMute(int p, int t) const {
  const Track* tr = GetTrack(p, t);
  return tr ? tr->Mute : 0;
}

int SongModel::GetNoteStatus(int p, int t, int step) {
  Pattern* pat = GetPattern(p);
  if (step < 0 || !pat || t < 0 || t >= PATTERN_TRACKS || step >= TRACK_SLOTS) return NOTE_NULL;
  // Creates the track if the pattern lacks it, which is why this reader is not const. A missing
  // pattern is not created.
  return pat->MakeTrack(t).Status[step];
}

const Track* SongModel::NoteTrack(int p, int t, int step) const {
  const Track* tr = GetTrack(p, t);
  if (step < 0 || step >= TRACK_SLOTS || !tr) return nullptr;
  // Only a step where a note starts counts. For a note on steps 10 to 13, the getters built on
  // this answer for step 10 and give their defaults for 11 to 13.
  return (tr->Status[step] == NOTE_ON || tr->Status[step] == NOTE_ONOFF) ? tr : nullptr;
}

int SongModel::GetNoteVelocity(int p, int t, int step) const {
  const Track* tr = NoteTrack(p, t, step);
  return tr ? static_cast<int8_t>(mojo::Trunc(tr->Velocity[step])) : 0;
}
float SongModel::GetNotePitch(int p, int t, int step) const {
  const Track* tr = NoteTrack(p, t, step);
  return tr ? static_cast<float>(tr->Pitch[step]) : 1.0f;
}
int SongModel::GetNotePan(int p, int t, int step) const {
  const Track* tr = NoteTrack(p, t, step);
  return tr ? tr->Pan[step] : -1;
}
int SongModel::GetNoteOctave(int p, int t, int step) const {
  const Track* tr = NoteTrack(p, t, step);
  return tr ? tr->Octave[step] : -1;
}
int SongModel::GetNoteNote(int p, int t, int step) const {
  const Track* tr = NoteTrack(p, t, step);
  return tr ? tr->Note[step] : -1;
}
int SongModel::GetNoteLength(int p, int t, int step) const {
  const Track* tr = GetTrack(p, t);
  // Does not ask whether a note starts here, so the length stored for a removed note is still
  // returned.
  return tr && Track::ValidStep(step) ? tr->Length[step] : 0;
}

void SongModel::SectionOverwrite(int s, int pos, int pattern, int repeat) {
  if (ValidSection(s)) Sections[s].Overwrite(pos, pattern, repeat);
}
void SongModel::SectionInsert(int s, int pos, int pattern, int repeat) {
  if (ValidSection(s)) Sections[s].Insert(pos, pattern, repeat);
}
int SongModel::SectionPattern(int s, int e) const {
  return ValidSection(s) && e >= 0 && e < SECTION_ENTRIES ? Sections[s].EntryPattern[e] : 0;
}
int SongModel::SectionRepeat(int s, int e) const {
  return ValidSection(s) && e >= 0 && e < SECTION_ENTRIES ? Sections[s].EntryRepeat[e] : 0;
}

void SongModel::SongPosition(int n) { SongPos = std::clamp(n, 0, BLOCK_COUNT - 1); }
void SongModel::SongBlock(int n) { BlockCursor = std::clamp(n, 0, 50); }

void SongModel::BlockOverwrite(int ref, int repeat) {
  if (!BlockFits(ref, repeat)) return;
  BlockRef[SongPos] = static_cast<int16_t>(ref);
  BlockRepeat[SongPos] = static_cast<int8_t>(repeat);
  // Moves on by one, so repeated calls fill successive blocks. At the last block the position
  // stays, and further calls replace that block.
  SongPos = std::min(SongPos + 1, BLOCK_COUNT - 1);
}

void SongModel::BlockInsert(int ref, int repeat) {
  // Checked before the shift, since BlockOverwrite would refuse the same values only after the
  // blocks had moved.
  if (!BlockFits(ref, repeat)) return;
  for (int b = BLOCK_COUNT - 1; b > SongPos; --b) {
    BlockRef[b] = BlockRef[b - 1];
    BlockRepeat[b] = BlockRepeat[b - 1];
  }
  // Writes into the gap at SongPos and steps past it, so several inserts in a row keep their
  // order.
  BlockOverwrite(ref, repeat);
}

// Removes the single block at SongPos, whatever count is passed, and closes the gap. The last
// block becomes pattern 0 with repeat 0.
void SongModel::DeleteBlocks(int /*n*/) {
  for (int b = SongPos; b + 1 < BLOCK_COUNT; ++b) {
    BlockRef[b] = BlockRef[b + 1];
    BlockRepeat[b] = BlockRepeat[b + 1];
  }
  BlockRef[BLOCK_COUNT - 1] = 0;
  BlockRepeat[BLOCK_COUNT - 1] = 0;
}

void SongModel::ZeroBlocks(int n) {
  if (n < 0) return;
  // Clears SongPos and the n blocks after it. Comparing the difference with n avoids an overflow
  // of SongPos + n for a very large n.
  for (int b = std::max(SongPos, 0); b - SongPos <= n && b < BLOCK_COUNT; ++b) {
    BlockRef[b] = 0;
    BlockRepeat[b] = 0;
  }
}

// Moves the patterns out of other, which is left without any, and copies the sections and blocks.
// SongPos and the clipboards stay as they are here.
void SongModel::TakeSongFrom(SongModel& other) {
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    std::unique_ptr<Pattern>& incoming = other.Patterns[p];
    // Tracks present in both songs keep the mute set here. This has to happen before the move
    // below, which destroys the old pattern.
    if (incoming && Patterns[p]) {
      for (int t = 0; t < PATTERN_TRACKS; ++t)
        if (incoming->Tracks[t] && Patterns[p]->Tracks[t])
          incoming->Tracks[t]->Mute = Patterns[p]->Tracks[t]->Mute;
    }
    // A pattern missing from other empties the slot here too, so nothing of the old song remains.
    Patterns[p] = std::move(incoming);
  }
  for (int s = 0; s < SECTION_COUNT; ++s) Sections[s] = other.Sections[s];
  BlockRef = other.BlockRef;
  BlockRepeat = other.BlockRepeat;
}

}  // namespace audio
