// The pattern sequencer: plays the song model on the numbered voices in steps of the
// microsecond clock, looping a pattern, a section or the song's blocks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "duzozarer/synth/song.h"
#include "duzozarer/synth/statelock.h"

namespace audio {

class Sequencer : public SongModel {
 public:
  static constexpr int VOICE_COUNT = 16;

  std::function<void()> OnSectionStep GUARDED_BY(stateLock_);
  std::function<void()> OnSongEnd GUARDED_BY(stateLock_);

  int PlayMode GUARDED_BY(stateLock_) =
      0;  // 0 loop the pattern, 1 play the song blocks, 2 play the current section
  bool Playing GUARDED_BY(stateLock_) = false;
  int64_t Speed GUARDED_BY(stateLock_) = 14500;
  int64_t NextStepTime GUARDED_BY(stateLock_) = 0;
  int PatternStep GUARDED_BY(stateLock_) = 0;
  int CurrentPattern GUARDED_BY(stateLock_) = 0;
  int CurrentSection GUARDED_BY(stateLock_) = 0;
  int CurrentBlock GUARDED_BY(stateLock_) = 0;
  int BlockPass GUARDED_BY(stateLock_) = 0;
  int CurrentBlockRepeat GUARDED_BY(stateLock_) = 0;
  bool InSection GUARDED_BY(stateLock_) = false;
  int EntryPass GUARDED_BY(stateLock_) = 0;
  int CurrentEntryRepeat GUARDED_BY(stateLock_) = 0;

  void UpdateSong() REQUIRES(stateLock_);
  void SongPlay(bool flag) REQUIRES(stateLock_);
  void SectionPlay(bool flag) REQUIRES(stateLock_);
  void PatternPlay(bool flag) REQUIRES(stateLock_);
  void SongSpeed(int v) REQUIRES(stateLock_) { Speed = static_cast<int64_t>(v) * 5; }
  int SongSpeed() const REQUIRES(stateLock_) { return static_cast<int>(Speed / 5); }
  void SongBPM(int bpm) REQUIRES(stateLock_);
  int SongBPM() const REQUIRES(stateLock_);
  void SongSection(int n) REQUIRES(stateLock_);
  void SetSectionPos(int section, int position) REQUIRES(stateLock_);
  void SetSectionPos(int section) REQUIRES(stateLock_) { SetSectionPos(section, 0); }
  void SongPattern(int n) REQUIRES(stateLock_) { CurrentPattern = n; }
  int PatternFromSection(int section, int entry) REQUIRES(stateLock_);
  int PatternFromBlock() REQUIRES(stateLock_);
  void PatternPlayhead(int n) REQUIRES(stateLock_);
  int64_t StepLength() const REQUIRES(stateLock_);  // microseconds of one step at the present speed

  // Model operations that need the playback state.
  void RecordNoteLength(int t) REQUIRES(stateLock_);
  void ZeroSections(int n) REQUIRES(stateLock_);
  void DeleteSections(int n) REQUIRES(stateLock_);

 protected:
  // What the sequencer needs of the synthesizer that owns it.
  virtual bool SequencerPaused() { return false; }
  virtual bool HasVoice(int /*i*/) { return false; }
  virtual int VoiceRef(int i) { return i; }                   // the voice's Ref control code, truncated
  virtual bool SlotHasSample(int /*slot*/) { return false; }  // sound[slot] holds sample data
  virtual void VoiceStepNote(int /*i*/, int /*key*/, float /*pan*/, float /*velocity*/,
                             bool /*zoneFromSubvoice*/) {}
  virtual void VoiceStart(int /*i*/, int /*slot*/, int /*layerSlot*/) {}  // layerSlot -1: none
  virtual void VoiceRelease(int /*i*/) {}
  virtual void VoiceStop(int /*i*/) {}
  // Voice i sounds a key the player holds while recording (not one of the song's notes).
  virtual bool PlayerHolds(int /*i*/) { return false; }
  virtual void SequencerLog(const char* line);
  // Step `step` of pattern `pattern` has just been played.
  virtual void StepPlayed(int /*pattern*/, int /*step*/) {}
  // The owner checks its lock rule at the sequencer's entries (nothing to check alone).
  virtual void SequencerAssertHeld() const {}
  // The time the steps are measured in, in microseconds: the program's clock, unless the
  // owner clocks the sequencer by the audio it produces.
  virtual int64_t SequencerClock();

  enum class Call { SectionStep, SongEnd };
  // OnSectionStep or OnSongEnd is due; an owner stepping the sequencer off the main thread
  // queues it there instead of running it now.
  virtual void RaiseCall(Call call) REQUIRES(stateLock_) { RunCall(call); }
  void RunCall(Call call) REQUIRES(stateLock_) {
    const std::function<void()>& f = call == Call::SectionStep ? OnSectionStep : OnSongEnd;
    if (f) f();
  }

 private:
  void PlayStep() REQUIRES(stateLock_);
  void EndOfPattern() REQUIRES(stateLock_);
  void NextBlock() REQUIRES(stateLock_);
  void EnterSection(int section) REQUIRES(stateLock_);
  void ReleaseHeld(int i) REQUIRES(stateLock_);
  void StopVoices() REQUIRES(stateLock_);

  // Voices sounding a note that this sequencer started and has not released yet, and
  // whether that note was a one-step note (released at the next step, whatever plays then).
  std::array<bool, VOICE_COUNT> held_ GUARDED_BY(stateLock_){};
  std::array<bool, VOICE_COUNT> heldOneStep_ GUARDED_BY(stateLock_){};
};

}  // namespace audio
