// The game's road to the synthesizer, one that never holds up the mixing: the game's sound
// calls are posted to a queue the producer drains before the next fragment it mixes (and
// while it waits at a callback's step, so a handler's calls land at that step as before),
// and the few things the game reads come from what the producer publishes after each
// fragment. The producer never takes the front's lock nor waits for the thread posting; a
// main thread that has lost its core holds up nothing but its own changes, which reach the
// sound in the fragment after they were posted. Without a producer thread (before the run
// loop's first turn, no device, clocked or offline output) a call runs at once on the calling
// thread under the synthesizer's lock, and a read reads the state itself.
#pragma once
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>

#include "duzozarer/synth/song.h"
#include "duzozarer/synth/statelock.h"
#include "platform/audiodata.h"

namespace audio {

class Synth;

class SynthFront {
 public:
  static constexpr int VOICES = 16;
  // Calls posted and not yet applied, at most; a poster finding the queue full waits for the
  // producer (the poster waits for the mixing, never the other way).
  static constexpr size_t POST_CAPACITY = 1024;

  explicit SynthFront(Synth& synth) : synth_(synth) {}
  SynthFront(const SynthFront&) = delete;
  SynthFront& operator=(const SynthFront&) = delete;

  // The game's side's lock (recursive): held around its calls and reads, and while the
  // main thread runs the queued callbacks of a synthesizer that runs them on the front.
  [[nodiscard]] SynthLock Lock() const { return SynthLock(lock_); }
  StateLock& Capability() const RETURN_CAPABILITY(lock_) { return lock_; }
  bool LockHeld() const { return lock_.HeldByCaller(); }
  void AssertHeldHere() const ASSERT_CAPABILITY(lock_) { assert(LockHeld()); }

  // ---- calls (the synthesizer's own of the same names) ----
  void SectionPlay(bool flag) REQUIRES(lock_);
  void SetSectionPos(int section) REQUIRES(lock_);
  void SongBPM(int bpm) REQUIRES(lock_);
  void SongTrackMute(int track, int value) REQUIRES(lock_);
  void TorvoSetNote(int n, int note) REQUIRES(lock_);
  void TorvoNoteOn(int n, std::shared_ptr<mojo::AudioData> data) REQUIRES(lock_);
  void TorvoNoteOff(int n, int step) REQUIRES(lock_);
  void SetTorvoVolume(int n, double code) REQUIRES(lock_);
  void SetTorvoNoise(int n, double code) REQUIRES(lock_);
  void SetTorvoPan(int n, double code) REQUIRES(lock_);
  void SetTorvoEnhance(int n, double code) REQUIRES(lock_);
  void SetTorvoDelay(int n, double code) REQUIRES(lock_);
  void SetTorvoBitz(int n, double code) REQUIRES(lock_);

  // ---- reads ----
  // The sequencer's play state after the last fragment mixed; in a callback the main thread
  // runs, the section at the step that raised it.
  bool Playing() const REQUIRES(lock_);
  int CurrentSection() const REQUIRES(lock_);
  // Whether SetSectionPos(section) and SectionPlay(true) start the section playing (its first
  // entry repeats and its pattern exists): the song as it stood when the producer started.
  bool SectionPlays(int section) const REQUIRES(lock_);
  // Voice n's playhead after the last fragment mixed; 0 for a voice whose note start is
  // posted and not yet mixed (as the voice's own reads just after its start).
  float GetTorvoPlayhead(int n) const REQUIRES(lock_);
  // The sample data of sound slot `slot` (null when none): the slots as they stood when the
  // producer started (the game loads them before).
  std::shared_ptr<mojo::AudioData> SoundSlot(int slot) const REQUIRES(lock_);

 private:
  friend class Synth;
  // A call as posted: what runs it and its arguments. No closure, so posting allocates
  // nothing the producer would free (a free into the main thread's heap takes that heap's
  // lock, which a main thread that lost its core may hold). The sample data stays held by
  // the slots, so the producer only drops a reference.
  struct Posted;
  using Run = void (*)(Synth& synth, const Posted& call);
  struct Posted {
    Run run = nullptr;
    int n = 0, value = 0;
    double code = 0;
    std::shared_ptr<mojo::AudioData> data;
  };
  void Post(Run run, int n, int value, double code = 0, std::shared_ptr<mojo::AudioData> data = nullptr)
      REQUIRES(lock_);
  bool Posting() const;  // a producer thread runs: calls are posted
  // The producer's side, under the synthesizer's lock (Synth): runs what was posted, in
  // order, and publishes what the game reads.
  void ApplyPosted();
  void Publish();
  // The main thread, under the synthesizer's lock, as the producer starts (the slots and the
  // song the game reads from then on) and after it has stopped (what it left posted).
  void TakeSnapshot();
  void ApplyLeft();

  Synth& synth_;
  mutable StateLock lock_;
  // Single poster (the front's lock), single taker (the producer): a ring of calls.
  std::array<Posted, POST_CAPACITY> posted_;
  std::atomic<uint64_t> postedCount_{0};   // calls posted, by the poster
  std::atomic<uint64_t> appliedCount_{0};  // calls applied, by the producer
  // Published by the producer.
  std::atomic<bool> playing_{false};
  std::atomic<int> section_{0};
  std::array<std::atomic<float>, VOICES> playheads_{};
  // The posted count at each voice's last note start (the poster's own).
  std::array<uint64_t, VOICES> noteOnAt_{};
  // The section of the callback the main thread runs, -1 outside one (the main thread's).
  int callSection_ = -1;
  // Taken as the producer starts.
  std::array<std::shared_ptr<mojo::AudioData>, VOICES> slots_{};
  std::array<bool, SECTION_COUNT> sectionPlays_{};
};

}  // namespace audio
