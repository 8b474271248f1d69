/*
 * Starts, releases and resets a voice's note and stores the pitch, level and subvoice values it
 * plays with. NoteOn takes the samples, clears what the last note left and stamps the start time;
 * ReleaseNote later ends the note through the envelopes or a timed echo fade. Note feeds Pitch,
 * which joins rate, tuning and modulation offset, then jumps there or sets up a glide. Level
 * setters clamp their input, while the table setters drop an index out of range.
 */
#include "duzozarer/synth/voice.h"

#include <algorithm>
#include <cmath>

#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/clock.h"
#include "platform/notes.h"

namespace audio {

Voice::Voice(Synth* owner) : synth(owner) {
  if (synth) {
    // Borrowed pointers into the synthesizer's own storage: it must outlive the voice, and these
    // arrays must not be reallocated meanwhile.
    controls.switches = synth->Switches.data();
    controls.controlValues = synth->ControlValues.data();
    controls.random = &synth->Random;
  }
  chain.fill(0);
  chain[0] = FX_TORVO_IIZ;
  // chainEnd is the index of the last used cell, so 0 means a chain of one kind.
  chainEnd = 0;
  subvoiceRef.fill(0);
  subvoiceRoot.fill(0);
  subvoiceStart.fill(0);
  subvoiceEnd.fill(127);
}

// ---------------------------------------------------------------- notes

void Voice::NoteOn(std::shared_ptr<mojo::AudioData> s, std::shared_ptr<mojo::AudioData> layer) {
  sample = std::move(s);
  layerSample = std::move(layer);
  widened_.of = nullptr;
  feedbackTrim_ = 1;
  heldRunL_ = heldRunR_ = 0;
  still_ = StillRun{};
  dry_.frames = -1;
  // Has to run before playing is set below, because it clears that flag.
  NoteReset();
  noteOnTime = Clock();
  elapsedTime = 0;
  playing = true;
  // A fade still pending from the previous note would otherwise carry over into this one.
  fadeLeft_ = 0;
}

void Voice::NoteReset() {
  playing = false;
  modulation.NoteReset();
  level.NoteReset();
  delay.NoteReset();
  filter.NoteReset();
  osc.NoteReset();
  engine.NoteReset();
  playPos = tunedPos = 0;
}

void Voice::NoteOff() { ReleaseNote(); }

// With an echo code above 0 the note sounds on through the fade. A nonzero echoFadeStep marks a
// fade already begun, so a second release does not restart it.
void Voice::ReleaseNote() {
  if (TorvoEchoCode() <= 0) {
    if (modulation.Release(elapsedTime)) playing = false;
  } else if (engine.echoFadeStep == 0) {
    StartEchoFade();
  }
}

void Voice::StartEchoFade() {
  int64_t length = mojo::TruncLong(double(TorvoEchoVal()) * 2000000.0);
  if (length <= 0) {
    // A fade of no length (an echo control routed to a source at 0) ends the note at once
    // instead of dividing by zero.
    modulation.SilenceEnv1();
    playing = false;
    return;
  }
  engine.echoFadeLength = length;
  engine.echoFadeStart = elapsedTime;
  // The step is the fade's share per unit of elapsedTime: an echo value of 0.5 gives a length of
  // 1000000 and a step of 0.000001.
  engine.echoFadeStep = 1.0f / float(length);
}

int64_t Voice::Clock() const {
  if (!synth) return mojo::Microsecs();
  synth->AssertHeldHere();
  return synth->NoteClock();
}

// Counts units of 5000 in elapsedTime, so 1000000 gives 200.
int Voice::RunTime() const { return mojo::TruncLong(double(float(elapsedTime) * 0.0002f)); }

// ---------------------------------------------------------------- pitch

void Voice::Note(int n) {
  note = std::clamp(n, 0, 127);
  Pitch(double(mojo::GetPitch(note)));
}

void Voice::Pitch(double rate) {
  basePitch = rate * tuning;
  portaStep = 0;
  // The modulation offset is added to the rate, not multiplied: base 1.0 with pitchMod 0.75 aims
  // at 1.25.
  double target = basePitch + pitchModOffset;
  if (!portaGate) {
    pitch = target;
  } else {
    portaTarget = target;
    // The step takes its sign from the direction of the glide, and is 0 when the pitch is already
    // on target.
    portaStep = target > pitch ? portaSpeed : (target < pitch ? -portaSpeed : 0.0);
  }
}

void Voice::ModPitch(double value) {
  pitchMod = ClampD(value, 0, 1);
  pitchModOffset = pitchMod - 0.5;
  // During a glide only the offset is stored; Pitch reads it when it next sets a target.
  if (!portaGate) pitch = pitchModOffset + basePitch;
}

// ---------------------------------------------------------------- levels

void Voice::Volume(double v) { volume = ClampD(v, 0, 1); }
void Voice::Volume2(double v) { volume2 = ClampD(v, 0, 1); }
void Voice::Velocity(double v) { velocity = ClampD(v, 0, 1); }
void Voice::Pan(double v) { pan = ClampD(v, 0, 1); }
void Voice::AfterTouch(double v) { aftertouch = ClampD(v, 0, 1); }
// A meter value of 0.3 shows as 0.6, and 0.5 or more as full.
float Voice::OutputLeft() const { return ClampF(2.0f * meterL, 0, 1); }
float Voice::OutputRight() const { return ClampF(2.0f * meterR, 0, 1); }

void Voice::VolumeLevel(double v) {
  volumeLevel = ClampD(v, 0.1, 1);
  volumeOut = (volume * volumeDepth + volumeHeight) * volumeLevel;
}
void Voice::VolumeDepth(double v) {
  volumeDepth = ClampD(v, 0.1, 1);
  volumeOut = (volume * volumeDepth + volumeHeight) * volumeLevel;
}
void Voice::VolumeHeight(double v) {
  volumeHeight = ClampD(v, 0.1, 1);
  volumeOut = volume * volumeLevel + volumeHeight;
}

// ---------------------------------------------------------------- subvoices

void Voice::Subvoice(int n) { subvoice = uint8_t(std::clamp(n, 0, 15)); }
void Voice::SetSubvoiceStart(int i, int v) {
  if (i >= 0 && i <= 15 && v >= 0 && v <= 127) subvoiceStart[size_t(i)] = v;
}
void Voice::SetSubvoiceEnd(int i, int v) {
  if (i >= 0 && i <= 15 && v >= 0 && v <= 127) subvoiceEnd[size_t(i)] = v;
}
void Voice::SetSubvoiceRoot(int i, int v) {
  // Roots 1..96 only: a control block keeps no other (its reader refuses them).
  if (i >= 0 && i <= 15 && v >= 1 && v <= 96) subvoiceRoot[size_t(i)] = v - 64;
}
void Voice::SetSubvoiceRef(int k, int v) {
  if (k >= 0 && k <= 95 && v >= 0 && v <= 16) subvoiceRef[size_t(k)] = uint8_t(v);
}
int Voice::GetSubvoiceStart(int i) const { return (i >= 0 && i <= 15) ? subvoiceStart[size_t(i)] : 64; }
int Voice::GetSubvoiceEnd(int i) const { return (i >= 0 && i <= 15) ? subvoiceEnd[size_t(i)] : 64; }
// The fallback of 64 equals what an untouched root reads as.
int Voice::GetSubvoiceRoot(int i) const { return (i >= 0 && i <= 15) ? subvoiceRoot[size_t(i)] + 64 : 64; }
int Voice::GetSubvoiceRef(int k) const { return (k >= 0 && k <= 95) ? subvoiceRef[size_t(k)] : 0; }

void Voice::SetTorvoVolumeTable(int i, float v) {
  if (i >= 0 && i <= 127) engine.volumeTable[size_t(i)] = v;
}
void Voice::SetTorvoTableCount(int i, int v) {
  if (i >= 0 && i <= 127) engine.tableCount[size_t(i)] = v;
}
float Voice::GetTorvoVolumeTable(int i) const {
  return (i >= 0 && i <= 127) ? engine.volumeTable[size_t(i)] : 0.0f;
}
int Voice::GetTorvoTableCount(int i) const { return (i >= 0 && i <= 127) ? engine.tableCount[size_t(i)] : 0; }

}  // namespace audio
