// The synthesizer's operations on the numbered voices' control sets, the Torvo play
// operations the game uses for its sound effects, and the main voice's modulation. The
// names the control lists make here are written out in generatednames.h.
#include <algorithm>
#include <cmath>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/notes.h"
#include "platform/strings.h"

namespace audio {

// ---------------------------------------------------------------- control codes by name

#define AUDIO_DEFINE_SET_GET(name)                                                    \
  void Synth::SetTorvo##name(int n, double code) {                                    \
    if (Voice* v = GetVoice(n)) audio::SetTorvoControl(*v, TorvoControl::name, code); \
  }                                                                                   \
  int Synth::GetTorvo##name(int n) const {                                            \
    Voice* v = GetVoice(n);                                                           \
    return v ? v->controls.IntCode(TorvoControl::name) : 0;                           \
  }
// The Val getters return the value in force after ResolveTorvoControl. An integer control comes
// back as it is, another one is scaled by 127, so a resolved 0.5 reads as 63.5.
#define AUDIO_DEFINE_VAL(name)                                         \
  float Synth::GetTorvo##name##Val(int n) const {                      \
    Voice* v = GetVoice(n);                                            \
    if (!v) return 0;                                                  \
    float x = ResolveTorvoControl(*v, TorvoControl::name);             \
    return IsIntegerTorvoControl(TorvoControl::name) ? x : x * 127.0f; \
  }
// The value controls get a setter, a code getter and a Val getter; the switch controls get no Val
// getter. A control added to either list gains its methods here.
AUDIO_TORVO_VALUE_CONTROLS(AUDIO_DEFINE_SET_GET)
AUDIO_TORVO_SWITCH_CONTROLS(AUDIO_DEFINE_SET_GET)
AUDIO_TORVO_VALUE_CONTROLS(AUDIO_DEFINE_VAL)
#undef AUDIO_DEFINE_SET_GET
#undef AUDIO_DEFINE_VAL

void Synth::SetTorvoMode(int n, double v) {
  // Callers count modes from one while the voice counts from zero: 1 becomes 0, 4 becomes 3, and 5
  // or more ends at 4.
  if (Voice* voice = GetVoice(n)) voice->TorvoMode(std::clamp(v - 1.0, 0.0, 4.0));
}
int Synth::GetTorvoMode(int n) const {
  // This is the engine's own number, with no one added back.
  Voice* v = GetVoice(n);
  return v ? int(v->engine.torvoMode) : 0;
}
// Reads the pan that VoiceStepNote left on the voice, or 0.5 when there is no such voice.
float Synth::GetTorvoPanPan(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->stepPan : 0.5f;
}

// An index outside the switch table is ignored here and reads as off in the getter.
void Synth::SetTorvoSwitch(int i, bool on) {
  AssertHeld();
  if (i >= 0 && i < SWITCH_COUNT) Switches[size_t(i)] = on ? 1 : 0;
}
bool Synth::GetTorvoSwitch(int i) const { return i >= 0 && i < SWITCH_COUNT && Switches[size_t(i)] != 0; }
// Only entries from 128 up can be written, and a value of 200 is stored as 127. The getter reads
// the entries below 128 too.
void Synth::SetTorvoControl(int i, int v) {
  AssertHeld();
  if (i >= 128 && i < CONTROL_VALUE_COUNT) ControlValues[size_t(i)] = std::clamp(v, 0, 127);
}
int Synth::GetTorvoControl(int i) const {
  return i >= 0 && i < CONTROL_VALUE_COUNT ? ControlValues[size_t(i)] : 0;
}

// The LFO calls look the voice up and pass the index on as given. A missing voice swallows a
// setting and reads as 0 or off, which a caller cannot tell from a stored 0.
void Synth::SetTorvoLFOMin(int n, int i, int v) {
  if (Voice* voice = GetVoice(n)) voice->controls.SetLFOMin(i, v);
}
void Synth::SetTorvoLFOMax(int n, int i, int v) {
  if (Voice* voice = GetVoice(n)) voice->controls.SetLFOMax(i, v);
}
void Synth::SetTorvoLFOSpeed(int n, int i, int v) {
  if (Voice* voice = GetVoice(n)) voice->controls.SetLFOSpeed(i, v);
}
int Synth::GetTorvoLFOMin(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->controls.GetLFOMin(i) : 0;
}
int Synth::GetTorvoLFOMax(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->controls.GetLFOMax(i) : 0;
}
int Synth::GetTorvoLFOSpeed(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->controls.GetLFOSpeed(i) : 0;
}
int Synth::GetTorvoLFO(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->controls.GetLFO(i) : 0;
}
bool Synth::GetTorvoLFOSwitch(int n, int i) const {
  Voice* v = GetVoice(n);
  return v && v->controls.GetLFOSwitch(i);
}

// The tables belong to the voice, which gets the index unchecked from here.
void Synth::SetTorvoVolumeTable(int n, int i, float v) {
  if (Voice* voice = GetVoice(n)) voice->SetTorvoVolumeTable(i, v);
}
void Synth::SetTorvoTableCount(int n, int i, int count) {
  if (Voice* voice = GetVoice(n)) voice->SetTorvoTableCount(i, count);
}
float Synth::GetTorvoVolumeTable(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->GetTorvoVolumeTable(i) : 0;
}
int Synth::GetTorvoTableCount(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->GetTorvoTableCount(i) : 0;
}

// ---------------------------------------------------------------- Torvo functions

void Synth::SetTorvoFunction(int n, int f) {
  // The input and tracking setters below name no function, so this call goes before them, as
  // TorvoControlReset does for each function in turn.
  if (Voice* v = GetVoice(n)) v->modulation.SetTorvoFunction(f);
}
void Synth::SetTorvoFunctionInput(int n, int i) {
  if (Voice* v = GetVoice(n)) v->modulation.SetTorvoFunctionInput(i);
}
void Synth::SetTorvoFunctionTracking(int n, int t) {
  if (Voice* v = GetVoice(n)) v->modulation.SetTorvoFunctionTracking(t);
}
// Infinities and NaN are turned away before the voice is looked up, so the message appears even
// for a voice that does not exist, and the point keeps its old value.
void Synth::SetTorvoFOutput(int n, int f, int x, float value) {
  // A control block reads a point that is no number as 0: such a point is not taken.
  if (!std::isfinite(value)) {
    mojo::Print("function point refused: " + mojo::Str(value) + " is not a finite number");
    return;
  }
  if (Voice* v = GetVoice(n)) v->modulation.SetTorvoFOutput(f, x, value);
}
int Synth::GetTorvoFunction(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->modulation.GetTorvoFunction() : 0;
}
int Synth::GetTorvoFunctionInput(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->modulation.GetTorvoFunctionInput() : 0;
}
int Synth::GetTorvoFunctionTracking(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->modulation.GetTorvoFunctionTracking() : 0;
}
float Synth::GetTorvoFOutput(int n, int f, int x) const {
  Voice* v = GetVoice(n);
  return v ? v->modulation.GetTorvoFOutput(f, x) : 0;
}
// A missing voice gives -1 here, not the 0 of the getters above. The voice goes along as an
// argument because the modulation reads the input from it.
int Synth::GetTorvoFInput(int n, int f) const {
  Voice* v = GetVoice(n);
  return v ? v->modulation.GetTorvoFInput(f, *v) : -1;
}

// ---------------------------------------------------------------- reset, copy and paste

void Synth::TorvoControlReset(int n) {
  // Reset, copy and paste work on voices 0 to 15 only, even if GetVoice knows a voice outside that
  // range.
  Voice* v = GetVoice(n);
  if (!v || n < 0 || n > 15) return;
  for (int c = 0; c < TORVO_CONTROL_COUNT; ++c) {
    TorvoControl control = TorvoControl(c);
    // Ref becomes the voice's own number, so voice 5 refers to 5 and TorvoNoteOn plays the given
    // sample alone, with no layer.
    audio::SetTorvoControl(*v, control, control == TorvoControl::Ref ? double(n) : TorvoResetCode(control));
  }
  // This is the voice's zero-based mode, the one SetTorvoMode(n, 4) would choose.
  v->TorvoMode(3);
  // The zones are written straight into the arrays because SetSubvoiceRoot does not take -1. That
  // root moves a note down by one: TorvoSetNote turns 60 into 59.
  for (int s = 0; s < SUBVOICES; ++s) {
    v->subvoiceStart[size_t(s)] = 0;
    v->subvoiceEnd[size_t(s)] = 127;
    v->subvoiceRoot[size_t(s)] = -1;
  }
  // The key map comes from the control clipboard, so an earlier TorvoControlCopy decides it. An
  // entry outside 0..16 leaves the key as it was. An entry of 16 lies past the sixteen zones, and
  // the note is then played without a root shift.
  for (int k = 0; k < KEYMAP_KEYS; ++k) {
    int e = controlClipboard_.keyMap[size_t(k)];
    if (e >= 0 && e <= 16) v->subvoiceRef[size_t(k)] = uint8_t(e);
  }
  for (int j = 0; j < TORVO_FUNCTIONS; ++j) {
    v->controls.SetLFOMin(j, 0);
    v->controls.SetLFOMax(j, 127);
    v->controls.SetLFOSpeed(j, 34);
    // The function has to be chosen before its input and tracking are set, since those two calls
    // carry no index. The table below is cleared by index and does not depend on the choice.
    v->modulation.SetTorvoFunction(j);
    v->modulation.SetTorvoFunctionInput(0);
    v->modulation.SetTorvoFunctionTracking(63);
    v->modulation.functionTable[size_t(j)].fill(0);
  }
}

void Synth::TorvoControlCopy(int n) {
  Voice* v = GetVoice(n);
  if (!v || n < 0 || n > 15) return;
  // The clipboard holds a captured block, not a link to the voice, so later changes to the voice
  // do not reach it.
  controlClipboard_ = CaptureControls(*v, n);
  controlClipboardFull_ = true;
}

void Synth::TorvoControlPaste(int n) {
  Voice* v = GetVoice(n);
  // Before the first copy there is nothing to paste and the voice stays untouched. Pasting does
  // not empty the clipboard, so one copy can serve several voices.
  if (!v || n < 0 || n > 15 || !controlClipboardFull_) return;
  ApplyControls(*v, controlClipboard_);
}

void Synth::TorvoCopyFunction(int n, int f) {
  Voice* v = GetVoice(n);
  if (!v || n < 0 || n > 15 || f < 0 || f >= TORVO_FUNCTIONS) return;
  // Entry 9 holds the single copied function whatever its index, so function 2 of one voice can be
  // pasted over function 5 of another. The table and its input are taken; the tracking is not.
  functionClipboard_[9] = v->modulation.functionTable[size_t(f)];
  functionClipboardInput_[9] = v->modulation.functionInput[size_t(f)];
}

void Synth::TorvoPasteFunction(int n, int f) {
  Voice* v = GetVoice(n);
  if (!v || n < 0 || n > 15 || f < 0 || f >= TORVO_FUNCTIONS) return;
  // The table and its input are replaced together, so the pasted curve keeps the input it was
  // copied with.
  v->modulation.functionTable[size_t(f)] = functionClipboard_[9];
  v->modulation.functionInput[size_t(f)] = functionClipboardInput_[9];
}

void Synth::TorvoCopyAllFunction(int n) {
  Voice* v = GetVoice(n);
  if (!v || n < 0 || n > 15) return;
  // Each function goes to the entry of its own index, so TorvoPasteAllFunction puts every curve
  // back in the place it came from.
  for (int f = 0; f < TORVO_FUNCTIONS; ++f) {
    functionClipboard_[size_t(f)] = v->modulation.functionTable[size_t(f)];
    functionClipboardInput_[size_t(f)] = v->modulation.functionInput[size_t(f)];
  }
}

void Synth::TorvoPasteAllFunction(int n) {
  Voice* v = GetVoice(n);
  if (!v || n < 0 || n > 15) return;
  // Only tables and inputs are replaced; the target voice keeps its tracking.
  for (int f = 0; f < TORVO_FUNCTIONS; ++f) {
    v->modulation.functionTable[size_t(f)] = functionClipboard_[size_t(f)];
    v->modulation.functionInput[size_t(f)] = functionClipboardInput_[size_t(f)];
  }
}

// ---------------------------------------------------------------- play operations

void Synth::TorvoSetNote(int n, int note) {
  Voice* v = GetVoice(n);
  if (!v) return;
  // The zone is looked up with the note as given, and notes outside 0..95 use zone 0.
  // VoiceStepNote adds the voice's rootOffset first; this path does not.
  int zone = note >= 0 && note <= 95 ? int(v->subvoiceRef[size_t(note)]) : 0;
  // Roots are stored as shifts around 0, and the 64 added here is taken off again below. Note 60
  // in a zone of root 5 gives 60 - 64 + 69 = 65. A zone past 15 shifts nothing.
  int root = zone >= 0 && zone <= 15 ? v->subvoiceRoot[size_t(zone)] + 64 : 64;
  // The note is held to 0..127 before the shift and again after it, so 125 with a root of 5 ends
  // at 127.
  v->Note(std::clamp(std::clamp(note, 0, 127) - 64 + root, 0, 127));
}

void Synth::TorvoNoteOn(int n, std::shared_ptr<mojo::AudioData> data) {
  Voice* v = GetVoice(n);
  if (!v) return;
  // The key counts as held only while recording. VoiceStart clears the mark when the song takes
  // the voice over.
  keyHeld_[size_t(n)] = Recording;
  int r = v->controls.IntCode(TorvoControl::Ref);
  // A Ref code beyond the sixteen slots counts as an empty slot.
  if (r == n || !SlotHasSample(r)) {
    // A voice that refers to itself, or to a slot without a sample, plays the given sample with no
    // layer.
    v->NoteOn(std::move(data), nullptr);
  } else {
    // The referenced slot's sample becomes the main one and the given sample its layer, the same
    // argument order VoiceStart uses.
    v->NoteOn(SoundSlots()[size_t(r)]->Data, std::move(data));
  }
}

void Synth::TorvoNoteOff(int n, int step) {
  if (Voice* v = GetVoice(n)) {
    v->ReleaseNote();
    keyHeld_[size_t(n)] = false;
  }
  // The step is recorded even when the voice does not exist.
  UpStep = step;
}

void Synth::TorvoNoteStop(int n) {
  Voice* v = GetVoice(n);
  if (!v) return;
  // Stopping also resets the voice after its release, which TorvoNoteOff does not, and it leaves
  // UpStep alone.
  keyHeld_[size_t(n)] = false;
  v->ReleaseNote();
  v->NoteReset();
}

void Synth::TorvoPitch(int n, double rate) {
  if (Voice* v = GetVoice(n)) v->Pitch(rate);
}
int Synth::TorvoGetNote(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->note : 0;
}
int Synth::TorvoTime(int n) const {
  Voice* v = GetVoice(n);
  // Counts whole units of 5000 in elapsedTime: 12000 gives 2.4, returned as 2. The product is
  // taken in float, so a value right at a boundary follows float rounding.
  return v ? int(mojo::TruncLong(double(float(v->elapsedTime) * 0.0002f))) : 0;
}
float Synth::TorvoPlayhead(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->Playhead() : 0;
}
// The same value under a second name, the one SynthFront reads.
float Synth::GetTorvoPlayhead(int n) const { return TorvoPlayhead(n); }
void Synth::TorvoSetFXInput(int n, int kind, int input, double value) {
  if (Voice* v = GetVoice(n)) v->SetFXInput(kind, input, value);
}
double Synth::TorvoGetFXInput(int n, int kind, int input) const {
  Voice* v = GetVoice(n);
  return v ? v->GetFXInput(kind, input) : 0;
}
// This is the offset VoiceStepNote adds to a key before it looks up the zone.
int Synth::GetTorvoRootCoreNote(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->rootOffset : 0;
}
void Synth::SetSubvoiceRootNote(int n, int value) {
  // This sets the voice's key, the field VoiceStepNote also writes; no zone's root changes.
  if (Voice* v = GetVoice(n)) v->key = value;
}
void Synth::SetSubvoice(int n, int s) {
  Voice* v = GetVoice(n);
  // A number outside 0..15 is ignored. VoiceStepNote takes its zone from this field when asked to,
  // and not from the key map.
  if (v && s >= 0 && s <= 15) v->subvoice = uint8_t(s);
}
int Synth::GetSubvoice(int n) const {
  Voice* v = GetVoice(n);
  return v ? v->subvoice : 0;
}
void Synth::SetSubvoiceStart(int n, int i, int value) {
  if (Voice* v = GetVoice(n)) v->SetSubvoiceStart(i, value);
}
void Synth::SetSubvoiceEnd(int n, int i, int value) {
  if (Voice* v = GetVoice(n)) v->SetSubvoiceEnd(i, value);
}
void Synth::SetSubvoiceRoot(int n, int i, int value) {
  if (Voice* v = GetVoice(n)) v->SetSubvoiceRoot(i, value);  // roots 1..96 only
}
// A missing voice reads as 64 here and in the next two getters, not as 0.
int Synth::GetSubvoiceStart(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->GetSubvoiceStart(i) : 64;
}
int Synth::GetSubvoiceEnd(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->GetSubvoiceEnd(i) : 64;
}
int Synth::GetSubvoiceRoot(int n, int i) const {
  Voice* v = GetVoice(n);
  return v ? v->GetSubvoiceRoot(i) : 64;
}
void Synth::SetSubvoiceRef(int n, int key, int value) {
  if (Voice* v = GetVoice(n)) v->SetSubvoiceRef(key, value);
}
int Synth::GetSubvoiceRef(int n, int key) const {
  Voice* v = GetVoice(n);
  return v ? v->GetSubvoiceRef(key) : 0;
}
// The map has one entry per key, shared by the subvoices: s only has to be in range and does not
// change the answer.
int Synth::GetSubvoiceRef(int n, int key, int s) const {
  return s >= 0 && s <= 15 ? GetSubvoiceRef(n, key) : 0;
}

// ---------------------------------------------------------------- main-voice modulation

bool Synth::AddWire(int source, int target) { return Main().modulation.AddWire(source, target); }
// Main() goes in a second time because the modulation is handed the voice it acts on.
void Synth::RemoveWire(int index) { Main().modulation.RemoveWire(index, Main()); }
void Synth::SetKontrolInput(int type, int kind, double value) {
  Main().modulation.SetKontrolInput(type, kind, value, Main());
}
double Synth::GetKontrolInput(int type, int kind) const {
  return Main().modulation.GetKontrolInput(type, kind, Main());
}
void Synth::SetFunction(int curve, int point, double value) {
  Main().modulation.SetFunction(curve, point, value);
}
double Synth::GetFunction(int curve, int point) const { return Main().modulation.GetFunction(curve, point); }
// The three inputs share one setter, picked by number, while the getters read their fields
// directly.
void Synth::SetExt1(double v) { Main().modulation.SetExt(1, v); }
void Synth::SetExt2(double v) { Main().modulation.SetExt(2, v); }
void Synth::SetExt3(double v) { Main().modulation.SetExt(3, v); }
double Synth::GetExt1() const { return Main().modulation.ext1; }
double Synth::GetExt2() const { return Main().modulation.ext2; }
double Synth::GetExt3() const { return Main().modulation.ext3; }
// Note-on and pitch outputs are worked out from the voice at the call; the getters after them
// return stored settings.
double Synth::GetOutNoteOn() const { return Main().modulation.OutNoteOn(Main()); }
double Synth::GetOutPitch() const { return Main().modulation.OutPitch(Main()); }
float Synth::GetOutNoteOnTime() const { return float(Main().modulation.outNoteOnTime); }
bool Synth::GetOutNoteOnStretch() const { return Main().modulation.outNoteOnStretch; }
float Synth::GetOutNoteOnHeight() const { return float(Main().modulation.outNoteOnHeight); }
float Synth::GetOutNoteOnDepth() const { return float(Main().modulation.outNoteOnDepth); }
float Synth::GetOutPitchHeight() const { return float(Main().modulation.outPitchHeight); }
float Synth::GetOutPitchDepth() const { return float(Main().modulation.outPitchDepth); }
// Any number but 2 or 3 means envelope 1, so GetEnv(0) and GetEnv(7) agree. The parameter getters
// below pass the number on unchanged.
double Synth::GetEnv(int e) { return Main().modulation.EnvValue(e == 2 || e == 3 ? e : 1, Main()); }
float Synth::GetEnvDelay(int e) const { return float(Main().modulation.Env(e).delay); }
float Synth::GetEnvAttack(int e) const { return float(Main().modulation.Env(e).attack); }
float Synth::GetEnvDecay(int e) const { return float(Main().modulation.Env(e).decay); }
float Synth::GetEnvSustain(int e) const { return float(Main().modulation.Env(e).sustain); }
float Synth::GetEnvRelease(int e) const { return float(Main().modulation.Env(e).release); }
float Synth::GetEnvLevel(int e) const { return float(Main().modulation.Env(e).level); }
// The same rule as GetEnv: any number but 2 or 3 reads LFO 1.
double Synth::GetLFO(int l) { return Main().modulation.LFOValue(l == 2 || l == 3 ? l : 1, Main()); }
bool Synth::GetLFOSync(int l) const { return Main().modulation.LFO(l).sync; }
float Synth::GetLFOHold(int l) const { return float(Main().modulation.LFO(l).hold); }
float Synth::GetLFORate(int l) const { return float(Main().modulation.LFO(l).rate); }
float Synth::GetLFODepth(int l) const { return float(Main().modulation.LFO(l).depth); }
float Synth::GetLFOHeight(int l) const { return float(Main().modulation.LFO(l).height); }
float Synth::GetLFOOffset(int l) const { return float(Main().modulation.LFO(l).offset); }
float Synth::GetLFOEnv1(int l) const { return float(Main().modulation.LFO(l).envAmount); }

}  // namespace audio
