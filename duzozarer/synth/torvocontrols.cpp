#include "duzozarer/synth/torvocontrols.h"

#include <algorithm>
#include <cmath>

#include "duzozarer/synth/controlblock.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace audio {

namespace {

using C = TorvoControl;

enum class Family { Fraction, Cached, Integer, Switch };

Family FamilyOf(C c) {
  switch (c) {
    case C::Volume: case C::Volume2: case C::PitchBend: case C::Mix: case C::Filter: case C::Feedback:
    case C::Enhance: case C::Delay: case C::DelayOut: case C::DelayIn: case C::Bitz: case C::Stereo:
      return Family::Cached;
    case C::LoopStart: case C::LoopMix: case C::LoopEnd: case C::StartSegment:
      return Family::Integer;
    case C::Portamento: case C::Loop: case C::LoopX:
      return Family::Switch;
    default:
      return Family::Fraction;
  }
}

// The parameter a cached control keeps its value in.
float CachedValue(const Voice& v, C c) {
  switch (c) {
    case C::Volume: return v.controls.volumeValue;
    case C::Volume2: return v.controls.volume2Value;
    case C::PitchBend: return float(v.pitchMod);
    case C::Mix: return float(v.delay.stereoMix);
    case C::Filter: return float(v.filter.lowpassAmount);
    case C::Feedback: return v.feedback;
    case C::Enhance: return float(v.filter.enhanceAmount);
    case C::Delay: return float(v.delay.delayTime);
    case C::DelayOut: return float(v.delay.delayOutput);
    case C::DelayIn: return float(v.delay.delayInput);
    case C::Bitz: return v.level.crushAmount;
    case C::Stereo: return float(v.delay.stereoWidth);
    default: return 0;
  }
}

void ApplyCached(Voice& v, C c, float x) {
  double u = ClampD(x, 0, 1);
  switch (c) {
    case C::Volume: v.controls.volumeValue = x; break;
    case C::Volume2: v.controls.volume2Value = x; break;
    case C::PitchBend: v.ModPitch(x); break;
    case C::Mix: v.delay.stereoMix = x; break;
    case C::Filter: v.filter.lowpassAmount = u; break;
    case C::Feedback: v.feedback = float(u); break;
    case C::Enhance: v.filter.enhanceAmount = u; break;
    case C::DelayIn: v.delay.delayInput = u; break;
    case C::DelayOut: v.delay.delayOutput = u; break;
    case C::Delay:
      v.delay.delayTime = x;
      v.delay.delayLength = mojo::Trunc(u * 6024.0);
      break;
    case C::Bitz:
      v.level.crushAmount = float(u);
      v.level.crushSteps = mojo::Trunc(double(v.level.crushAmount) * 25531.0 + 1.0);
      break;
    case C::Stereo:
      v.delay.stereoWidth = x;
      v.delay.stereoOffset = StereoOffsetOf(x);
      break;
    default: break;
  }
}

int IntegerValue(const Voice& v, double c) {
  int r = 0;
  if (c < 128) r = int(c);
  else if (c < 192) r = v.controls.ControlValue(int(c));
  else if (c < 201) r = mojo::Trunc(double(v.modulation.TorvoFunctionValue(int(c) - 192, v) * 127.0f));
  else if (c == 201) r = mojo::Trunc(v.velocity * 127.0);
  else if (c == 202) r = v.note;
  else if (c == 203) r = mojo::Trunc(double(v.stepPan * 127.0f));
  else if (c == 204) r = mojo::Trunc(v.aftertouch * 127.0);
  else if (c < 214) r = v.controls.GetLFO(int(c) - 205);
  return std::clamp(r, 0, 127);
}

}  // namespace

bool IsIntegerTorvoControl(TorvoControl c) { return FamilyOf(c) == Family::Integer; }

// ---------------------------------------------------------------- new values and resets

double TorvoNewCode(TorvoControl c) {
  switch (c) {
    case C::Volume: case C::Volume2: case C::Mix: case C::DelayIn: return 127;
    case C::Tuning: case C::RootNote: case C::PitchBend: case C::Pan: case C::DelayOut: case C::BTune:
    case C::Stereo: return 63;
    case C::Filter: return 16;
    case C::LoopX: return 1;
    default: return 0;
  }
}

double TorvoResetCode(TorvoControl c) {
  if (c == C::LoopMix) return 1;
  if (c == C::BTune) return 0;
  return TorvoNewCode(c);
}

TorvoControls::TorvoControls() {
  for (int i = 0; i < TORVO_CONTROL_COUNT; ++i) code[size_t(i)] = TorvoNewCode(TorvoControl(i));
  lfoMax.fill(127);
  lfoSpeed.fill(32);
  lfoRate.fill(32.0f / 5000.0f);
  lfoRate2.fill(32.0f / 2500.0f);
  lfoHalf.fill(63.5f);
}

// ---------------------------------------------------------------- control LFOs

void TorvoControls::SetLFOMin(int i, int v) {
  if (i < 0 || i >= TORVO_LFOS) return;
  lfoMin[size_t(i)] = std::clamp(v, 0, 127);
  lfoHalf[size_t(i)] = float(lfoMax[size_t(i)] - lfoMin[size_t(i)]) * 0.5f;
}

void TorvoControls::SetLFOMax(int i, int v) {
  if (i < 0 || i >= TORVO_LFOS) return;
  lfoMax[size_t(i)] = std::clamp(v, 0, 127);
  lfoHalf[size_t(i)] = float(lfoMax[size_t(i)] - lfoMin[size_t(i)]) * 0.5f;
}

void TorvoControls::SetLFOSpeed(int i, int v) {
  if (i < 0 || i >= TORVO_LFOS) return;
  lfoSpeed[size_t(i)] = std::clamp(v, 0, 127);
  lfoRate[size_t(i)] = float(lfoSpeed[size_t(i)]) / 5000.0f;
  lfoRate2[size_t(i)] = float(lfoSpeed[size_t(i)]) / 2500.0f;
}

void TorvoControls::UpdateLFO() {
  float ms = float(mojo::Millisecs());
  for (int i = 0; i < TORVO_LFOS; ++i) UpdateTorvoLFO(i, ms);
}

void TorvoControls::UpdateTorvoLFO(int i, float ms) {
  if (i < 0 || i >= TORVO_LFOS) return;
  size_t k = size_t(i);
  float half = lfoHalf[k];
  float centre = float(lfoMin[k]) + half;
  if (i < 3) {
    float w = centre + half * std::sin(ms * lfoRate[k]);
    lfoRising[k] = w > lfoLast[k];
    lfoLast[k] = w;
    lfoOut[k] = mojo::Trunc(double(w));
    return;
  }
  float w = centre + half * std::sin(ms * lfoRate2[k]);
  bool wasRising = lfoRising[k];
  lfoRising[k] = w > lfoLast[k];
  if (!wasRising && w > lfoLast[k]) {
    // The fast wave has just turned upward: take a new step.
    if (i < 6) {
      lfoOut[k] = mojo::Trunc(double(centre + half * std::sin(ms * lfoRate[k] * 0.125f)));
    } else {
      lfoOut[k] = mojo::Trunc(mojo::Rnd(double(lfoMin[k]), double(lfoMax[k])));
    }
  }
  lfoLast[k] = w;
}

// ---------------------------------------------------------------- resolution

float ResolveTorvoCode(const Voice& v, double c) {
  if (c < 128) return float(c) / 127.0f;
  if (c < 192) return float(v.controls.ControlValue(int(c))) / 127.0f;
  if (c < 201) return v.modulation.TorvoFunctionValue(int(c) - 192, v);
  if (c == 201) return float(v.velocity);
  if (c == 202) return float(v.note) / 127.0f;
  if (c == 203) return v.stepPan;
  if (c == 204) return float(v.aftertouch);
  if (c < 214) return float(v.controls.GetLFO(int(c) - 205)) / 127.0f;
  return 0;
}

float ResolveTorvoControl(const Voice& v, TorvoControl c) {
  double code = v.controls.Code(c);
  switch (FamilyOf(c)) {
    case Family::Integer: return float(IntegerValue(v, code));
    case Family::Cached: return code <= 127 ? CachedValue(v, c) : ResolveTorvoCode(v, code);
    case Family::Switch: return float(code);
    default: return code <= 127 ? float(code) / 127.0f : ResolveTorvoCode(v, code);
  }
}

void SetTorvoControl(Voice& v, TorvoControl c, double code) {
  if (std::isnan(code)) code = 0;
  Family family = FamilyOf(c);
  if (family == Family::Switch) {
    int s = std::clamp(mojo::Trunc(code), 0, 76);
    v.controls.code[size_t(c)] = s;
    if (c == C::Portamento) v.portaSource = s;
    else if (c == C::Loop) v.engine.loopSource = s;
    else v.engine.loopXSource = s;
    return;
  }
  // Codes are whole numbers, bound to what a control block's byte holds, so a code saved
  // loads back as it was (codes above 213 resolve to 0 like any past the table).
  code = std::clamp(std::trunc(code), 0.0, double(TORVO_CODE_MAX));
  v.controls.code[size_t(c)] = code;
  if (family == Family::Cached) {
    ApplyCached(v, c, float(code) / 127.0f);
    ApplyCached(v, c, ResolveTorvoControl(v, c));
    return;
  }
  if (family == Family::Integer) return;
  float x = ResolveTorvoControl(v, c);
  switch (c) {
    case C::Tuning: v.tuning = double((x - 0.5f) / 10.0f + 1.0f); break;
    case C::RootNote: v.rootOffset = mojo::Trunc(double(x * 127.0f - 63.0f)); break;
    case C::NoiseTune: v.engine.noisePeriod = 127.0f - x * 127.0f; break;
    case C::BTune: v.bTuneFactor = BTuneFactorOf(x); break;
    case C::Echo: v.modulation.env1.SetRelease(code != 0 ? 0.1 : 0.0); break;
    default: break;
  }
}

// ---------------------------------------------------------------- the voice's resolvers

float Voice::TorvoVolumeVal() const { return ResolveTorvoControl(*this, C::Volume); }
float Voice::TorvoVolume2Val() const { return ResolveTorvoControl(*this, C::Volume2); }
int Voice::TorvoLoopStartVal() const { return int(ResolveTorvoControl(*this, C::LoopStart)); }
int Voice::TorvoLoopMixVal() const { return int(ResolveTorvoControl(*this, C::LoopMix)); }
int Voice::TorvoLoopEndVal() const { return int(ResolveTorvoControl(*this, C::LoopEnd)); }
int Voice::TorvoStartSegmentVal() const { return int(ResolveTorvoControl(*this, C::StartSegment)); }
float Voice::TorvoNoiseVal() const { return ResolveTorvoControl(*this, C::Noise); }
float Voice::TorvoResVal() const { return ResolveTorvoControl(*this, C::Res); }
float Voice::TorvoTuningVal() const { return ResolveTorvoControl(*this, C::Tuning); }
float Voice::TorvoNoiseTuneVal() const { return ResolveTorvoControl(*this, C::NoiseTune); }
float Voice::TorvoRootNoteVal() const { return ResolveTorvoControl(*this, C::RootNote); }
float Voice::TorvoPortamentoSpeedVal() const { return ResolveTorvoControl(*this, C::PortamentoSpeed); }
float Voice::TorvoBTuneVal() const { return ResolveTorvoControl(*this, C::BTune); }
float Voice::TorvoBoostVal() const { return ResolveTorvoControl(*this, C::Boost); }
float Voice::TorvoFilterVal() const { return ResolveTorvoControl(*this, C::Filter); }
float Voice::TorvoEnhanceVal() const { return ResolveTorvoControl(*this, C::Enhance); }
float Voice::TorvoPitchBendVal() const { return ResolveTorvoControl(*this, C::PitchBend); }
float Voice::TorvoPanVal() const { return ResolveTorvoControl(*this, C::Pan); }
float Voice::TorvoStereoVal() const { return ResolveTorvoControl(*this, C::Stereo); }
float Voice::TorvoMixVal() const { return ResolveTorvoControl(*this, C::Mix); }
float Voice::TorvoBitzVal() const { return ResolveTorvoControl(*this, C::Bitz); }
float Voice::TorvoDelayVal() const { return ResolveTorvoControl(*this, C::Delay); }
float Voice::TorvoDelayInVal() const { return ResolveTorvoControl(*this, C::DelayIn); }
float Voice::TorvoDelayOutVal() const { return ResolveTorvoControl(*this, C::DelayOut); }
float Voice::TorvoFeedbackVal() const { return ResolveTorvoControl(*this, C::Feedback); }
float Voice::TorvoEchoVal() const { return ResolveTorvoControl(*this, C::Echo); }
int Voice::TorvoEchoCode() const { return controls.IntCode(C::Echo); }

// ---------------------------------------------------------------- control blocks

ControlBlock CaptureControls(Voice& v, int voiceNumber) {
  ControlBlock b;
  const TorvoControls& c = v.controls;
  b.voice = voiceNumber;
  b.mode = int(v.engine.torvoMode);
  b.startSegment = c.IntCode(TorvoControl::StartSegment);
  b.loopStart = c.IntCode(TorvoControl::LoopStart);
  b.loopEnd = c.IntCode(TorvoControl::LoopEnd);
  b.loopMix = c.IntCode(TorvoControl::LoopMix);
  b.bTune = c.IntCode(TorvoControl::BTune);
  b.loopX = c.IntCode(TorvoControl::LoopX);
  b.loop = c.IntCode(TorvoControl::Loop);
  for (int s = 0; s < SUBVOICES; ++s) {
    b.subStart[size_t(s)] = v.subvoiceStart[size_t(s)];
    b.subEnd[size_t(s)] = v.subvoiceEnd[size_t(s)];
    b.subRoot[size_t(s)] = v.subvoiceRoot[size_t(s)] + 64;
  }
  for (int k = 0; k < KEYMAP_KEYS; ++k) b.keyMap[size_t(k)] = v.subvoiceRef[size_t(k)];
  for (int i = 0; i < TORVO_BLOCK_CODES; ++i) b.codes[size_t(i)] = c.IntCode(TorvoControl(i));
  for (int j = 0; j < TORVO_FUNCTIONS; ++j) {
    ControlBlock::Function& f = b.functions[size_t(j)];
    f.lfoMin = c.lfoMin[size_t(j)];
    f.lfoMax = c.lfoMax[size_t(j)];
    f.lfoSpeed = c.lfoSpeed[size_t(j)];
    v.modulation.SetTorvoFunction(j);
    f.input = v.modulation.GetTorvoFunctionInput();
    f.tracking = v.modulation.GetTorvoFunctionTracking();
    f.points = v.modulation.functionTable[size_t(j)];
  }
  return b;
}

void ApplyControls(Voice& v, const ControlBlock& b) {
  v.TorvoMode(std::clamp(b.mode, 0, 4));
  SetTorvoControl(v, TorvoControl::StartSegment, b.startSegment);
  SetTorvoControl(v, TorvoControl::LoopStart, b.loopStart);
  SetTorvoControl(v, TorvoControl::LoopEnd, b.loopEnd);
  SetTorvoControl(v, TorvoControl::LoopMix, b.loopMix);
  SetTorvoControl(v, TorvoControl::BTune, b.bTune);
  SetTorvoControl(v, TorvoControl::LoopX, b.loopX);
  SetTorvoControl(v, TorvoControl::Loop, b.loop);
  for (int s = 0; s < SUBVOICES; ++s) {
    size_t i = size_t(s);
    if (b.subStart[i] >= 0 && b.subStart[i] <= 127) v.subvoiceStart[i] = b.subStart[i];
    if (b.subEnd[i] >= 0 && b.subEnd[i] <= 127) v.subvoiceEnd[i] = b.subEnd[i];
    if (b.subRoot[i] >= 1 && b.subRoot[i] <= 96) v.subvoiceRoot[i] = b.subRoot[i] - 64;
  }
  for (int k = 0; k < KEYMAP_KEYS; ++k)
    if (b.keyMap[size_t(k)] >= 0 && b.keyMap[size_t(k)] <= 16) v.subvoiceRef[size_t(k)] = uint8_t(b.keyMap[size_t(k)]);
  for (int i = 0; i < TORVO_BLOCK_CODES; ++i) SetTorvoControl(v, TorvoControl(i), b.codes[size_t(i)]);
  for (int j = 0; j < TORVO_FUNCTIONS; ++j) {
    const ControlBlock::Function& f = b.functions[size_t(j)];
    v.controls.SetLFOMin(j, f.lfoMin);
    v.controls.SetLFOMax(j, f.lfoMax);
    v.controls.SetLFOSpeed(j, f.lfoSpeed);
    v.modulation.SetTorvoFunction(j);
    v.modulation.SetTorvoFunctionInput(f.input);
    v.modulation.SetTorvoFunctionTracking(f.tracking);
    v.modulation.functionTable[size_t(j)] = f.points;
  }
}

}  // namespace audio
