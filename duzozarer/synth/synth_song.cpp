// The synthesizer's side of the sequencer and the song file: how a step reaches a voice.
#include <algorithm>
#include <cstdio>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/songfile.h"
#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/safesave.h"

namespace audio {

bool Synth::SequencerPaused() { return Paused; }

bool Synth::HasVoice(int i) { return GetVoice(i) != nullptr; }

int Synth::VoiceRef(int i) {
  Voice* v = GetVoice(i);
  return v ? v->controls.IntCode(TorvoControl::Ref) : -1;
}

// The slots' guard stands in for this lock (sampledata.h): asserted here, claimed for the
// analysis by this accessor alone.
std::array<std::shared_ptr<SampleData>, Synth::MAX_VOICES>& Synth::SoundSlots() const
    NO_THREAD_SAFETY_ANALYSIS {
  AssertHeld();
  return sound;
}

bool Synth::SlotHasSample(int slot) {
  const auto& slots = SoundSlots();
  return slot >= 0 && slot < int(slots.size()) && slots[size_t(slot)] && slots[size_t(slot)]->Data;
}

void Synth::VoiceStepNote(int i, int key, float pan, float velocity, bool zoneFromSubvoice) {
  Voice* v = GetVoice(i);
  if (!v) return;
  int k = std::clamp(key + v->rootOffset, 0, 127);
  v->key = k;
  int zone = zoneFromSubvoice ? int(v->subvoice) : (k > 95 ? 0 : int(v->subvoiceRef[size_t(k)]));
  int shift = zone >= 0 && zone <= 15 ? v->subvoiceRoot[size_t(zone)] : 0;
  v->Note(std::clamp(k + shift, 0, 127));
  v->stepPan = pan;
  v->velocity = ClampD(double(velocity), 0.0, 1.0);
}

void Synth::VoiceStart(int i, int slot, int layerSlot) {
  Voice* v = GetVoice(i);
  if (!v || !SlotHasSample(slot)) return;
  std::shared_ptr<mojo::AudioData> layer;
  if (SlotHasSample(layerSlot)) layer = SoundSlots()[size_t(layerSlot)]->Data;
  v->NoteOn(SoundSlots()[size_t(slot)]->Data, layer);
  keyHeld_[size_t(i)] = false;  // the song's note now
  stepSounded_ = true;
}

void Synth::VoiceRelease(int i) {
  if (Voice* v = GetVoice(i)) v->NoteOff();
}

void Synth::VoiceStop(int i) {
  if (Voice* v = GetVoice(i)) v->NoteFade();  // all at once, but over a few ms: no click
}

// The savers take the song under the lock (the sequencer steps beside them) and write it
// with the lock let go, the caller's holds too: from a callback or while the song plays, the
// producer mixes on through the writing.
void Synth::SaveRS(mojo::Stream& stream) {
  std::string bytes;
  {
    StateHold hold(stateLock_);
    bytes = SongBytes(*this);
  }
  stream.WriteBytes(bytes);
}

bool Synth::SaveRS(const std::string& path) {
  StateHold hold(stateLock_);
  const std::string bytes = SongBytes(*this);
  StateUnlock unlocked(stateLock_);
  return mojo::SaveBytes(bytes, path);
}

bool Synth::LoadRS(mojo::Stream& stream) {
  AssertHeld();
  return LoadSong(*this, stream);
}

// The file is read with the lock let go, the caller's holds too (a callback's); the song is
// taken in under it.
bool Synth::LoadRS(const std::string& path) {
  if (path.empty()) return false;
  std::string bytes;
  StateHold hold(stateLock_);
  {
    StateUnlock unlocked(stateLock_);
    if (!ReadSongFile(path, bytes)) return false;
  }
  Paused = true;
  mojo::MemoryStream stream(bytes);
  bool ok = LoadSong(*this, stream);
  Paused = false;
  return ok;
}

}  // namespace audio
