/*
 * Carries synthesizer calls over to the thread that mixes, so that the caller need not take the
 * state lock while the producer runs. Post writes each call into a ring; ApplyPosted runs them in
 * order on the synthesizer and then publishes fresh values for the getters. With no producer
 * running, calls and getters go straight to the synthesizer under the lock. Slot samples and
 * section answers come from TakeSnapshot, so they stay as they were at its last call.
 */
#include "duzozarer/synth/synthfront.h"

#include <thread>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"

namespace audio {

namespace {
bool IsVoice(int n) { return n >= 0 && n < SynthFront::VOICES; }

// Whether SetSectionPos(section) and SectionPlay(true) start it: its first entry repeats and
// names a pattern that exists.
bool StartsPlaying(const Synth& synth, int section) REQUIRES(synth.Capability()) {
  // A copy is moved to its first entry, so the live section keeps its position. The caller must
  // pass a valid section.
  Section first = synth.Sections[size_t(section)];
  first.SetPosition(0);
  return first.PositionRepeat() >= 1 && synth.PatternExists(first.PositionPattern());
}
}  // namespace

bool SynthFront::Posting() const { return synth_.ProducerRunning(); }

void SynthFront::Post(Run run, int n, int value, double code, std::shared_ptr<mojo::AudioData> data) {
  Posted call{run, n, value, code, std::move(data)};
  if (!Posting()) {
    StateHold hold(synth_.Capability());
    call.run(synth_, call);
    return;
  }
  // Only the posting side writes this count, so a relaxed read is enough. Two threads posting at
  // once would claim the same entry.
  const uint64_t k = postedCount_.load(std::memory_order_relaxed);
  // A full ring makes the caller wait until an entry has been applied or the ring is stopping. The
  // acquire pairs with the release in ApplyPosted, so an entry is reused only after its call is
  // done.
  while (k - appliedCount_.load(std::memory_order_acquire) >= POST_CAPACITY && !synth_.Ring.Stopping())
    std::this_thread::yield();
  if (k - appliedCount_.load(std::memory_order_acquire) >= POST_CAPACITY) return;  // closing
  posted_[k % POST_CAPACITY] = std::move(call);
  // The entry is filled before the count is released, or the producer could run a half-written
  // call.
  postedCount_.store(k + 1, std::memory_order_release);
}

void SynthFront::ApplyPosted() {
  uint64_t k = appliedCount_.load(std::memory_order_relaxed);
  // The end is read once: calls posted during this pass wait for the next.
  const uint64_t end = postedCount_.load(std::memory_order_acquire);
  for (; k < end; ++k) {
    Posted& call = posted_[k % POST_CAPACITY];
    call.run(synth_, call);
    // The sample is let go before the entry is handed back; otherwise the ring would keep it alive
    // until the entry's reuse.
    call.data.reset();
    // Counting after each call, not after the loop, frees entries early for a waiting Post.
    appliedCount_.store(k + 1, std::memory_order_release);
  }
  Publish();
}

void SynthFront::Publish() {
  synth_.AssertHeldHere();
  playing_.store(synth_.Playing, std::memory_order_relaxed);
  section_.store(synth_.CurrentSection, std::memory_order_relaxed);
  for (int n = 0; n < VOICES; ++n)
    playheads_[size_t(n)].store(synth_.GetTorvoPlayhead(n), std::memory_order_relaxed);
}

void SynthFront::TakeSnapshot() {
  synth_.AssertHeldHere();
  for (int n = 0; n < VOICES; ++n) {
    const auto& slot = synth_.SoundSlots()[size_t(n)];
    // These are plain fields, not atomics like those in Publish, so no other thread may be reading
    // them during the snapshot.
    slots_[size_t(n)] = slot ? slot->Data : nullptr;
  }
  for (int s = 0; s < SECTION_COUNT; ++s) sectionPlays_[size_t(s)] = StartsPlaying(synth_, s);
  Publish();
}

void SynthFront::ApplyLeft() { ApplyPosted(); }

// The calls: what the synthesizer's own of the same name does, posted.
void SynthFront::SectionPlay(bool flag) {
  // The lambda captures nothing; its arguments travel in the posted record, the flag as 1 or 0.
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.SectionPlay(c.value != 0);
      },
      0, flag ? 1 : 0);
}
void SynthFront::SetSectionPos(int section) {
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.SetSectionPos(c.value);
      },
      0, section);
}
void SynthFront::SongBPM(int bpm) {
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.SongBPM(c.value);
      },
      0, bpm);
}
void SynthFront::SongTrackMute(int track, int value) {
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.SongTrackMute(c.n, c.value);
      },
      track, value);
}
void SynthFront::TorvoSetNote(int n, int note) {
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.TorvoSetNote(c.n, c.value);
      },
      n, note);
}
void SynthFront::TorvoNoteOn(int n, std::shared_ptr<mojo::AudioData> data) {
  // Notes the count at which this note-on will have been applied: with 7 posted so far it is 8. It
  // must come before Post, which raises the count.
  if (IsVoice(n) && Posting()) noteOnAt_[size_t(n)] = postedCount_.load(std::memory_order_relaxed) + 1;
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.TorvoNoteOn(c.n, c.data);
      },
      n, 0, 0, std::move(data));
}
void SynthFront::TorvoNoteOff(int n, int step) {
  Post(
      [](Synth& s, const Posted& c) {
        s.AssertHeldHere();
        s.TorvoNoteOff(c.n, c.value);
      },
      n, step);
}

#define AUDIO_FRONT_SET(name)                           \
  void SynthFront::SetTorvo##name(int n, double code) { \
    Post(                                               \
        [](Synth& s, const Posted& c) {                 \
          s.AssertHeldHere();                           \
          s.SetTorvo##name(c.n, c.code);                \
        },                                              \
        n, 0, code);                                    \
  }
AUDIO_FRONT_SET(Volume)
AUDIO_FRONT_SET(Noise)
AUDIO_FRONT_SET(Pan)
AUDIO_FRONT_SET(Enhance)
AUDIO_FRONT_SET(Delay)
AUDIO_FRONT_SET(Bitz)
#undef AUDIO_FRONT_SET

bool SynthFront::Playing() const {
  if (Posting()) return playing_.load(std::memory_order_relaxed);
  StateHold hold(synth_.Capability());
  return synth_.Playing;
}

int SynthFront::CurrentSection() const {
  // A section set for the current call comes before both the published one and the synthesizer's
  // own.
  if (callSection_ >= 0) return callSection_;
  if (Posting()) return section_.load(std::memory_order_relaxed);
  StateHold hold(synth_.Capability());
  return synth_.CurrentSection;
}

bool SynthFront::SectionPlays(int section) const {
  if (!SongModel::ValidSection(section)) return false;
  if (Posting()) return sectionPlays_[size_t(section)];
  StateHold hold(synth_.Capability());
  return StartsPlaying(synth_, section);
}

float SynthFront::GetTorvoPlayhead(int n) const {
  if (!Posting()) {
    StateHold hold(synth_.Capability());
    return synth_.GetTorvoPlayhead(n);
  }
  if (!IsVoice(n)) return 0;
  // Until the note-on has been applied, the published playhead may belong to the voice's previous
  // note, so 0 is returned.
  if (appliedCount_.load(std::memory_order_acquire) < noteOnAt_[size_t(n)]) return 0;
  return playheads_[size_t(n)].load(std::memory_order_relaxed);
}

std::shared_ptr<mojo::AudioData> SynthFront::SoundSlot(int slot) const {
  if (!IsVoice(slot)) return nullptr;
  if (Posting()) return slots_[size_t(slot)];
  StateHold hold(synth_.Capability());
  const auto& s = synth_.SoundSlots()[size_t(slot)];
  return s ? s->Data : nullptr;
}

}  // namespace audio
