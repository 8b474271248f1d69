/*
 * Steps through a song model in time and turns its tracks into voice calls. UpdateSong is meant to
 * be called over and over: when a step is due it runs PlayStep on the current pattern, and after
 * the last step EndOfPattern chooses what follows by PlayMode. EnterSection and NextBlock load the
 * pattern and repeat counts for sections and song blocks. PatternPlay, SongPlay and SectionPlay
 * choose the mode and set the time of the first step. The voices belong to the owner and are
 * reached through virtual hooks, while held_ remembers which notes still need a release.
 */
#include "duzozarer/synth/sequencer.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace audio {

void Sequencer::SequencerLog(const char* line) { mojo::Print(line); }

int64_t Sequencer::SequencerClock() { return mojo::Microsecs(); }

void Sequencer::SongBPM(int bpm) {
  SequencerAssertHeld();
  if (bpm <= 0) return;  // no tempo to compute
  // At 120 BPM this is 314142.625 / 120 * 5, cut to 13089. The getter takes 13089 / 5 = 2617, and
  // 314142.625 / 2617 cuts back to 120.
  Speed = static_cast<int64_t>(314142.625f / static_cast<float>(bpm) * 5.0f);
}

int Sequencer::SongBPM() const {
  int64_t s = Speed / 5;
  // A Speed below 5 would otherwise lead to a division by zero.
  if (s <= 0) return 0;
  return static_cast<int>(314142.625 / static_cast<double>(s));
}

int64_t Sequencer::StepLength() const {
  // A Speed of 13089 (120 BPM) gives 20870 microseconds, so 24 steps last about half a second, one
  // beat.
  return mojo::TruncLong(double(static_cast<float>(Speed) * 1.5945f));  // saturates for absurd speeds
}

void Sequencer::SongSection(int n) {
  SequencerAssertHeld();
  CurrentSection = std::clamp(n, 0, SECTION_COUNT - 1);
}

void Sequencer::SetSectionPos(int section, int position) {
  SequencerAssertHeld();
  if (!ValidSection(section)) return;
  CurrentSection = section;
  Sections[section].SetPosition(position);
}

// Arguments out of range leave CurrentPattern as it was and return it.
int Sequencer::PatternFromSection(int section, int entry) {
  if (ValidSection(section) && entry >= 0 && entry < SECTION_ENTRIES)
    CurrentPattern = Sections[section].EntryPattern[entry];
  return CurrentPattern;
}

int Sequencer::PatternFromBlock() {
  CurrentPattern = BlockRef[SongPos];
  return CurrentPattern;
}

void Sequencer::PatternPlayhead(int n) {
  // The second modulo brings negative values into range: -1 becomes 95, and 97 becomes 1.
  PatternStep = ((n % PATTERN_STEPS) + PATTERN_STEPS) % PATTERN_STEPS;
}

void Sequencer::StopVoices() {
  for (int i = 0; i < VOICE_COUNT; ++i)
    if (HasVoice(i)) VoiceStop(i);
  held_.fill(false);
  heldOneStep_.fill(false);
}

// Touches only notes the sequencer started itself; a voice sounding for another reason is left
// alone.
void Sequencer::ReleaseHeld(int i) {
  if (!held_[i]) return;
  VoiceRelease(i);
  held_[i] = false;
  heldOneStep_[i] = false;
}

void Sequencer::PatternPlay(bool flag) {
  SequencerAssertHeld();
  PlayMode = 0;
  Playing = flag;
  if (flag) {
    // While the two steps are equal, RecordNoteLength returns without changing a note.
    DownStep = UpStep;
    // The first step comes after a short lead, 130890 microseconds at a Speed of 13089.
    // PatternStep is not reset, so the pattern goes on from where it stood.
    NextStepTime = SequencerClock() + Speed * 10;
  } else {
    StopVoices();
  }
}

void Sequencer::EnterSection(int section) {
  if (!ValidSection(section)) {
    // A block that names no section plays nothing (an absent pattern holds the step).
    InSection = false;
    CurrentPattern = -1;
    CurrentEntryRepeat = 0;
    return;
  }
  CurrentSection = section;
  Section& sec = Sections[section];
  sec.SetPosition(0);
  // BlockPass is left alone, because EndOfPattern also enters the section again for the next pass
  // of the same block.
  EntryPass = 0;
  CurrentPattern = sec.PositionPattern();
  CurrentEntryRepeat = sec.PositionRepeat();
  InSection = true;
}

void Sequencer::SongPlay(bool flag) {
  SequencerAssertHeld();
  PlayMode = 1;
  if (!flag) {
    Playing = false;
    StopVoices();
    return;
  }
  PatternStep = 0;
  BlockPass = 0;
  CurrentBlock = BlockRef[SongPos];
  std::string line;
  // Up to 999 the block's number is a pattern; above that it names a section, counted from
  // BLOCK_SECTION_BASE.
  if (CurrentBlock > 999) {
    EnterSection(CurrentBlock - BLOCK_SECTION_BASE);
    line = "section= " + std::to_string(CurrentSection) +
           "  pos= " + std::to_string(Sections[CurrentSection].Position) +
           "  repeat= " + std::to_string(CurrentEntryRepeat) + "  pattern= " + std::to_string(CurrentPattern);
  } else {
    CurrentPattern = CurrentBlock;
    InSection = false;
    line = "block song pattern= " + std::to_string(CurrentPattern) +
           "  repeat= " + std::to_string(BlockRepeat[SongPos]);
  }
  SequencerLog(line.c_str());
  CurrentBlockRepeat = BlockRepeat[SongPos];
  if (CurrentBlockRepeat <= 0) return;
  RaiseCall(Call::SectionStep);
  Playing = true;
  NextStepTime = SequencerClock() + Speed * 10;
}

void Sequencer::SectionPlay(bool flag) {
  SequencerAssertHeld();
  PlayMode = 2;
  PatternStep = 0;
  Playing = flag;
  if (!flag) {
    StopVoices();
    return;
  }
  EntryPass = 0;
  if (!ValidSection(CurrentSection)) CurrentSection = 0;
  // Starts from the section's own Position, which SetSectionPos can set beforehand, not from its
  // first entry.
  const Section& sec = Sections[CurrentSection];
  CurrentEntryRepeat = sec.PositionRepeat();
  CurrentPattern = sec.PositionPattern();
  std::string line = "section= " + std::to_string(CurrentSection) + "  pos= " + std::to_string(sec.Position) +
                     "  repeat= " + std::to_string(CurrentEntryRepeat) +
                     "  pattern= " + std::to_string(CurrentPattern);
  SequencerLog(line.c_str());
  if (CurrentEntryRepeat < 1) {
    Playing = false;
    // Playback ends here: let go of the notes the last section was holding.
    for (int i = 0; i < VOICE_COUNT; ++i) ReleaseHeld(i);
    RaiseCall(Call::SongEnd);
    return;
  }
  NextStepTime = SequencerClock() + Speed * 10;
}

void Sequencer::UpdateSong() {
  SequencerAssertHeld();
  if (SequencerPaused() || !Playing) return;
  int64_t now = SequencerClock();
  if (now < NextStepTime) return;
  // Adds to the time that was due, not to the present time, so a call 5 ms late does not shift the
  // steps after it. Each call plays one step at most, and a backlog is worked off over the
  // following calls.
  NextStepTime += StepLength();
  if (!GetPattern(CurrentPattern)) {
    // The step holds while the pattern is missing; nothing would release what sounds.
    for (int i = 0; i < VOICE_COUNT; ++i) ReleaseHeld(i);
    return;
  }
  if (PatternStep < 0 || PatternStep >= PATTERN_STEPS) PatternStep = 0;
  PlayStep();
  StepPlayed(CurrentPattern, PatternStep);
  int played = PatternStep;
  PatternStep += 1;
  if (played < PATTERN_STEPS - 1) return;
  // Reset before EndOfPattern, so the pattern it picks begins at its first step.
  PatternStep = 0;
  EndOfPattern();
}

void Sequencer::PlayStep() {
  const Pattern& pattern = *Patterns[CurrentPattern];
  const int step = PatternStep;
  for (int i = 0; i < VOICE_COUNT; ++i) {
    if (!HasVoice(i)) continue;
    const Track* track = pattern.GetTrack(i);
    if (!track) {
      ReleaseHeld(i);
      continue;
    }
    const int8_t status = track->Status[step];
    const bool continues = status == NOTE_PLAYING || status == NOTE_OFF;
    const bool starts = status == NOTE_ON || status == NOTE_ONOFF;
    // A held note ends when its one step is over or when nothing on the track carries it on.
    bool release = held_[i] && (heldOneStep_[i] || (!continues && !starts));

    const int ref = VoiceRef(i);
    const bool slotHere = SlotHasSample(i);
    const bool slotRef = ref >= 0 && ref < VOICE_COUNT && SlotHasSample(ref);
    // With no sample in either slot the voice only receives the note's values; VoiceStart is not
    // called and held_ stays unset.
    if (!slotHere && !slotRef) {
      if (release || status == NOTE_OFF) ReleaseHeld(i);
      if (starts) VoiceStepNote(i, track->Key[step], track->PanLevel[step], track->VelocityLevel[step], true);
      continue;
    }
    // A key the player holds while recording on this track sounds while it is held, over
    // the note just recorded for it too.
    if (!PlayerHolds(i) && ((step > 0 && track->Status[step - 1] == NOTE_ONOFF) || status == NOTE_OFF))
      release = true;
    // The release comes before a start on the same step, so it ends the old note and not the new
    // one.
    if (release) {
      VoiceRelease(i);
      held_[i] = heldOneStep_[i] = false;
    }
    if (!starts) continue;
    VoiceStepNote(i, track->Key[step], track->PanLevel[step], track->VelocityLevel[step], false);
    // A muted track still passes its note values to the voice but does not start it.
    if (track->Mute) continue;
    // For voice 3 with a ref of 7: with both slots loaded, 7 sounds with 3 as the layer; with only
    // 7 loaded, 7 sounds alone; with only 3 loaded, 3 sounds alone.
    if (ref == i || !slotRef) {
      if (!slotHere) continue;
      VoiceStart(i, i, -1);
    } else if (slotHere) {
      VoiceStart(i, ref, i);
    } else {
      VoiceStart(i, ref, -1);
    }
    held_[i] = true;
    heldOneStep_[i] = status == NOTE_ONOFF;
  }
}

void Sequencer::EndOfPattern() {
  if (PlayMode == 2) {
    // With a repeat of 2, EntryPass is 1 after the first pass and the pattern plays again; at 2
    // the section moves on.
    if (++EntryPass < CurrentEntryRepeat) return;
    EntryPass = 0;
    if (!ValidSection(CurrentSection)) return;
    Section& sec = Sections[CurrentSection];
    sec.SetPosition(sec.Position + 1);
    // Count is the index of the last entry, and SetPosition allows one past it. With Count 2,
    // position 3 means the end and the section loops to 0.
    if (sec.Position > sec.Count) sec.SetPosition(0);
    CurrentPattern = sec.PositionPattern();
    CurrentEntryRepeat = sec.PositionRepeat();
    RaiseCall(Call::SectionStep);
    return;
  }
  if (PlayMode != 1) return;
  if (InSection) {
    if (++EntryPass < CurrentEntryRepeat) return;
    EntryPass = 0;
    if (!ValidSection(CurrentSection)) return;
    Section& sec = Sections[CurrentSection];
    sec.SetPosition(sec.Position + 1);
    CurrentPattern = sec.PositionPattern();
    CurrentEntryRepeat = sec.PositionRepeat();
    if (sec.Position <= sec.Count) {
      RaiseCall(Call::SectionStep);
      return;
    }
    // The position is now one past the last entry, and what was read there is not played: the
    // section is entered again or NextBlock moves on.
    if (++BlockPass < CurrentBlockRepeat) {
      EnterSection(CurrentBlock - BLOCK_SECTION_BASE);
      RaiseCall(Call::SectionStep);
      return;
    }
    // Raised before NextBlock, so a handler that runs at once still sees the finished block.
    RaiseCall(Call::SectionStep);
    NextBlock();
    return;
  }
  if (++BlockPass < CurrentBlockRepeat) return;
  NextBlock();
}

void Sequencer::NextBlock() {
  BlockPass = 0;
  if (SongPos + 1 >= BLOCK_COUNT) {
    // Past the last block there is nothing more to play.
    Playing = false;
    StopVoices();
    RaiseCall(Call::SongEnd);
    return;
  }
  SongPos += 1;
  CurrentBlock = BlockRef[SongPos];
  CurrentBlockRepeat = BlockRepeat[SongPos];
  if (CurrentBlock <= 999) {
    CurrentPattern = CurrentBlock;
    InSection = false;
  } else {
    EnterSection(CurrentBlock - BLOCK_SECTION_BASE);
  }
  if (CurrentBlockRepeat <= 0) RaiseCall(Call::SongEnd);
}

void Sequencer::RecordNoteLength(int t) {
  SequencerAssertHeld();
  if (!GetPattern(CurrentPattern) || !Playing) return;
  if (UpStep == DownStep || UpStep < 0 || DownStep < 0) return;
  if (Track* tr = GetTrack(CurrentPattern, t)) {
    // Down at step 10 and up at step 14 gives a length of 4, covering steps 10 to 13. An up step
    // before the down step changes nothing.
    if (UpStep - DownStep > 0) tr->SetNoteLength(DownStep, UpStep - DownStep);
  }
  std::string line = "RecordNoteLength down= " + std::to_string(DownStep) + "  up= " + std::to_string(UpStep);
  SequencerLog(line.c_str());
}

void Sequencer::ZeroSections(int n) {
  if (ValidSection(CurrentSection)) Sections[CurrentSection].ZeroPattern(n);
}

void Sequencer::DeleteSections(int n) {
  if (ValidSection(CurrentSection)) Sections[CurrentSection].DeletePattern(n);
}

}  // namespace audio
