// The voice's modulation and control-set operations by name: each is one row of the
// control-input table or one control of the Torvo set (the names made: generatednames.h).
#include "duzozarer/synth/voice.h"

namespace audio {

// One row becomes a setter taking double and a const getter returning float, told apart by their
// parameters. With prefix Env2, type 2 and kind k, the setter calls SetKontrolInput(2, k, v,
// *this) and the getter reads the same type and kind, narrowed to single precision.
#define AUDIO_DEFINE_PARAM(prefix, type, name, kind)                                       \
  void Voice::prefix##name(double v) { modulation.SetKontrolInput(type, kind, v, *this); } \
  float Voice::prefix##name() const { return float(modulation.GetKontrolInput(type, kind, *this)); }
// The type number must match the prefix, since nothing else ties them: envelopes 1 to 3 are types
// 1 to 3, and LFOs 1 to 3 are types 4 to 6.
#define AUDIO_DEFINE_ENV1(name, kind) AUDIO_DEFINE_PARAM(Env1, 1, name, kind)
#define AUDIO_DEFINE_ENV2(name, kind) AUDIO_DEFINE_PARAM(Env2, 2, name, kind)
#define AUDIO_DEFINE_ENV3(name, kind) AUDIO_DEFINE_PARAM(Env3, 3, name, kind)
#define AUDIO_DEFINE_LFO1(name, kind) AUDIO_DEFINE_PARAM(LFO1, 4, name, kind)
#define AUDIO_DEFINE_LFO2(name, kind) AUDIO_DEFINE_PARAM(LFO2, 5, name, kind)
#define AUDIO_DEFINE_LFO3(name, kind) AUDIO_DEFINE_PARAM(LFO3, 6, name, kind)
// The same list is expanded once per envelope, so all three get the same names and kinds; each
// name generated here must also be declared in Voice.
AUDIO_ENVELOPE_PARAMS(AUDIO_DEFINE_ENV1)
AUDIO_ENVELOPE_PARAMS(AUDIO_DEFINE_ENV2)
AUDIO_ENVELOPE_PARAMS(AUDIO_DEFINE_ENV3)
AUDIO_LFO_PARAMS(AUDIO_DEFINE_LFO1)
AUDIO_LFO_PARAMS(AUDIO_DEFINE_LFO2)
AUDIO_LFO_PARAMS(AUDIO_DEFINE_LFO3)
#undef AUDIO_DEFINE_ENV1
#undef AUDIO_DEFINE_ENV2
#undef AUDIO_DEFINE_ENV3
#undef AUDIO_DEFINE_LFO1
#undef AUDIO_DEFINE_LFO2
#undef AUDIO_DEFINE_LFO3
#undef AUDIO_DEFINE_PARAM

void Voice::LFO1Sync(bool) { modulation.lfo1.ToggleSync(); }
// The argument is not read: either value goes to ToggleSync, so a caller wanting a particular
// state compares the getter first.
void Voice::LFO2Sync(bool) { modulation.lfo2.ToggleSync(); }
void Voice::LFO3Sync(bool) { modulation.lfo3.ToggleSync(); }
bool Voice::LFO1Sync() const { return modulation.lfo1.sync; }
bool Voice::LFO2Sync() const { return modulation.lfo2.sync; }
bool Voice::LFO3Sync() const { return modulation.lfo3.sync; }

void Voice::OutNoteOnTime(double v) { modulation.SetOutNoteOnTime(v); }
void Voice::OutNoteOnStretch(bool b) { modulation.SetOutNoteOnStretch(b); }
// Height and depth go through the control-input table under type -2 and are handed the voice,
// while time and stretch above have setters of their own.
void Voice::OutNoteOnHeight(double v) { modulation.SetKontrolInput(-2, 1, v, *this); }
void Voice::OutNoteOnDepth(double v) { modulation.SetKontrolInput(-2, 3, v, *this); }
// Type -1 has its own kind numbers: depth is kind 1 here, but height is kind 1 under type -2.
void Voice::OutPitchDepth(double v) { modulation.SetKontrolInput(-1, 1, v, *this); }
void Voice::OutPitchHeight(double v) { modulation.SetKontrolInput(-1, 2, v, *this); }
// The getters read the stored fields directly, without a table lookup. Narrowing shows in the
// result: a stored 0.1 reads as about 0.1000000015.
float Voice::OutNoteOnTime() const { return float(modulation.outNoteOnTime); }
bool Voice::OutNoteOnStretch() const { return modulation.outNoteOnStretch; }
float Voice::OutNoteOnHeight() const { return float(modulation.outNoteOnHeight); }
float Voice::OutNoteOnDepth() const { return float(modulation.outNoteOnDepth); }
float Voice::OutPitchDepth() const { return float(modulation.outPitchDepth); }
float Voice::OutPitchHeight() const { return float(modulation.outPitchHeight); }
void Voice::Ext1(double v) { modulation.SetExt(1, v); }
void Voice::Ext2(double v) { modulation.SetExt(2, v); }
void Voice::Ext3(double v) { modulation.SetExt(3, v); }
float Voice::Ext1() const { return float(modulation.ext1); }
float Voice::Ext2() const { return float(modulation.ext2); }
float Voice::Ext3() const { return float(modulation.ext3); }

double Voice::Env1() { return modulation.EnvValue(1, *this); }
double Voice::Env2() { return modulation.EnvValue(2, *this); }
double Voice::Env3() { return modulation.EnvValue(3, *this); }
// LFOValue counts the LFOs from 1, unlike the table's types: LFO2 is 2 here and type 5 there.
double Voice::LFO1() { return modulation.LFOValue(1, *this); }
double Voice::LFO2() { return modulation.LFOValue(2, *this); }
double Voice::LFO3() { return modulation.LFOValue(3, *this); }
double Voice::OutNoteOn() const { return modulation.OutNoteOn(*this); }
double Voice::OutPitch() const { return modulation.OutPitch(*this); }
double Voice::GetKontrolOutput(int code) { return modulation.GetKontrolOutput(code, *this); }
// The numeric way into the table the named setters use: type 5 with some kind does what the LFO2
// setter of that kind does.
void Voice::SetKontrolInput(int type, int kind, double value) {
  modulation.SetKontrolInput(type, kind, value, *this);
}
// Gives the full double, where the named getters round to float.
double Voice::GetKontrolInput(int type, int kind) const {
  return modulation.GetKontrolInput(type, kind, *this);
}
void Voice::SetFunction(int curve, int point, double value) { modulation.SetFunction(curve, point, value); }
double Voice::GetFunction(int curve, int point) const { return modulation.GetFunction(curve, point); }
bool Voice::AddWire(int source, int target) { return modulation.AddWire(source, target); }
// Takes a wire by index, not by source and target as AddWire does, and also needs the voice.
void Voice::RemoveWire(int index) { modulation.RemoveWire(index, *this); }
void Voice::TriggerWires() { modulation.TriggerWires(*this); }

// Each listed name must be an enumerator of TorvoControl, as it forms both the method name and the
// control passed on.
#define AUDIO_DEFINE_TORVO(name) \
  void Voice::Torvo##name(double code) { SetTorvoControl(*this, TorvoControl::name, code); }
AUDIO_TORVO_VALUE_CONTROLS(AUDIO_DEFINE_TORVO)
AUDIO_TORVO_SWITCH_CONTROLS(AUDIO_DEFINE_TORVO)
#undef AUDIO_DEFINE_TORVO

int Voice::TorvoRes() const { return controls.IntCode(TorvoControl::Res); }
// The setters take a double code but these getters return int, so a fraction cannot be read back
// through them.
int Voice::TorvoRef() const { return controls.IntCode(TorvoControl::Ref); }
int Voice::TorvoPortamentoSpeed() const { return controls.IntCode(TorvoControl::PortamentoSpeed); }
int Voice::TorvoBoost() const { return controls.IntCode(TorvoControl::Boost); }
int Voice::TorvoBTune() const { return controls.IntCode(TorvoControl::BTune); }
// Mode comes from the engine's own state, while the other Torvo getters read codes kept in
// controls.
int Voice::TorvoMode() const { return int(engine.torvoMode); }
int Voice::TorvoLoopStart() const { return controls.IntCode(TorvoControl::LoopStart); }
int Voice::TorvoLoopEnd() const { return controls.IntCode(TorvoControl::LoopEnd); }
int Voice::TorvoPan() const { return controls.IntCode(TorvoControl::Pan); }
int Voice::TorvoNoise() const { return controls.IntCode(TorvoControl::Noise); }

}  // namespace audio
