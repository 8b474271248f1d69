/*
 * Turns the control codes stored on a voice into the settings its sound code reads, and back into
 * plain values on request. A constant table gives each control a family, and that family decides
 * how SetTorvoControl stores a code and how ResolveTorvoControl reads it. Setting stores the code
 * first and then drives the setting from the resolved value, so that order matters. Codes above
 * 127 are looked up live, from the voice's state, its functions, the shared control table or the
 * control LFOs advanced here by the clock. Whole control sets move to and from a ControlBlock as
 * raw codes, which keeps the routing intact.
 */
#include "duzozarer/synth/torvocontrols.h"

#include <algorithm>
#include <cmath>

#include "duzozarer/synth/controlblock.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"

namespace audio {

namespace {

using C = TorvoControl;

// A Fraction resolves from its code on each read, while a Cached control with a fixed code reads
// the value held in the voice. An Integer resolves to 0..127, and a Switch holds a source number
// that is never looked up as a code.
enum class Family { Fraction, Cached, Integer, Switch };

// One row per control, in enum order: its family, its new-voice and reset codes, where a
// cached control keeps its value, and what setting it drives: a cached control's parameter
// from its value x, a fraction's derived value from its resolved x (or its code), a switch's
// source from its number. Integer controls drive nothing when set.
struct ControlRow {
  // Rows are found by index, so this field only lets the compile-time check prove that the table
  // is in enum order.
  C control;
  Family family;
  double newCode, resetCode;
  float (*cached)(const Voice& v);
  void (*apply)(Voice& v, float x, double code);
};

// Builds both the getter and the setter of a cached row. The setter text may hold several
// statements split by semicolons, but a comma outside parentheses would start a new macro
// argument. It can use x as resolved, or u, which is x held to 0..1.
#define CACHED(get, set)                                                     \
  [](const Voice& v) { return float(get); }, [](Voice& v, float x, double) { \
    [[maybe_unused]] double u = ClampD(x, 0, 1);                             \
    set;                                                                     \
  }
#define DRIVES(set) nullptr, [](Voice& v, [[maybe_unused]] float x, [[maybe_unused]] double code) { set; }
// New-voice and reset codes differ in two rows, LoopMix (0 and 1) and BTune (63 and 0). Examples
// of the formulas: Delay at 127 gives a length of 6024, NoiseTune at 0 gives a period of 127 and
// at 127 a period of 0, and Tuning runs from 0.95 at code 0 to 1.05 at 127.
constexpr ControlRow ROWS[] = {
    {C::Volume, Family::Cached, 127, 127, CACHED(v.controls.volumeValue, v.controls.volumeValue = x)},
    {C::Volume2, Family::Cached, 127, 127, CACHED(v.controls.volume2Value, v.controls.volume2Value = x)},
    {C::Ref, Family::Fraction, 0, 0, nullptr, nullptr},
    {C::Pan, Family::Fraction, 63, 63, nullptr, nullptr},
    {C::Filter, Family::Cached, 16, 16, CACHED(v.filter.lowpassAmount, v.filter.lowpassAmount = u)},
    {C::Enhance, Family::Cached, 0, 0, CACHED(v.filter.enhanceAmount, v.filter.enhanceAmount = u)},
    {C::Stereo, Family::Cached, 63, 63,
     CACHED(v.delay.stereoWidth, v.delay.stereoWidth = x; v.delay.stereoOffset = StereoOffsetOf(x))},
    {C::Mix, Family::Cached, 127, 127, CACHED(v.delay.stereoMix, v.delay.stereoMix = x)},
    {C::Bitz, Family::Cached, 0, 0,
     CACHED(v.level.crushAmount, v.level.crushAmount = float(u);
            v.level.crushSteps = mojo::Trunc(double(v.level.crushAmount) * 25531.0 + 1.0))},
    {C::Noise, Family::Fraction, 0, 0, nullptr, nullptr},
    {C::NoiseTune, Family::Fraction, 0, 0, DRIVES(v.engine.noisePeriod = 127.0f - x * 127.0f)},
    {C::Boost, Family::Fraction, 0, 0, nullptr, nullptr},
    {C::Res, Family::Fraction, 0, 0, nullptr, nullptr},
    {C::Portamento, Family::Switch, 0, 0, DRIVES(v.portaSource = int(code))},
    {C::PortamentoSpeed, Family::Fraction, 0, 0, nullptr, nullptr},
    {C::Delay, Family::Cached, 0, 0,
     CACHED(v.delay.delayTime, v.delay.delayTime = x; v.delay.delayLength = mojo::Trunc(u * 6024.0))},
    {C::DelayIn, Family::Cached, 127, 127, CACHED(v.delay.delayInput, v.delay.delayInput = u)},
    {C::DelayOut, Family::Cached, 63, 63, CACHED(v.delay.delayOutput, v.delay.delayOutput = u)},
    {C::Echo, Family::Fraction, 0, 0, DRIVES(v.modulation.env1.SetRelease(code != 0 ? 0.1 : 0.0))},
    {C::Feedback, Family::Cached, 0, 0, CACHED(v.feedback, v.feedback = float(u))},
    {C::PitchBend, Family::Cached, 63, 63, CACHED(v.pitchMod, v.ModPitch(x))},
    {C::RootNote, Family::Fraction, 63, 63, DRIVES(v.rootOffset = mojo::Trunc(double(x * 127.0f - 63.0f)))},
    {C::Tuning, Family::Fraction, 63, 63, DRIVES(v.tuning = double((x - 0.5f) / 10.0f + 1.0f))},
    {C::LoopStart, Family::Integer, 0, 0, nullptr, nullptr},
    {C::LoopMix, Family::Integer, 0, 1, nullptr, nullptr},
    {C::LoopEnd, Family::Integer, 0, 0, nullptr, nullptr},
    {C::StartSegment, Family::Integer, 0, 0, nullptr, nullptr},
    {C::BTune, Family::Fraction, 63, 0, DRIVES(v.bTuneFactor = BTuneFactorOf(x))},
    {C::Loop, Family::Switch, 0, 0, DRIVES(v.engine.loopSource = int(code))},
    {C::LoopX, Family::Switch, 1, 1, DRIVES(v.engine.loopXSource = int(code))},
};
#undef CACHED
#undef DRIVES
static_assert(std::size(ROWS) == size_t(TORVO_CONTROL_COUNT), "one row per control");

// The rows are in enum order, a cached control says where its value is, every switch drives
// its source, and the header's name lists hold each control once, the switches in their own.
static_assert(
    [] {
      // Counts how often each control is named across both lists; the macros below also fail the
      // check when a control sits in the list of the wrong kind.
      int named[TORVO_CONTROL_COUNT] = {};
#define AUDIO_NAMED_VALUE(name)                                  \
  if (ROWS[int(C::name)].family == Family::Switch) return false; \
  ++named[int(C::name)];
#define AUDIO_NAMED_SWITCH(name)                                 \
  if (ROWS[int(C::name)].family != Family::Switch) return false; \
  ++named[int(C::name)];
      AUDIO_TORVO_VALUE_CONTROLS(AUDIO_NAMED_VALUE)
      AUDIO_TORVO_SWITCH_CONTROLS(AUDIO_NAMED_SWITCH)
#undef AUDIO_NAMED_VALUE
#undef AUDIO_NAMED_SWITCH
      for (int i = 0; i < TORVO_CONTROL_COUNT; ++i) {
        const ControlRow& r = ROWS[i];
        // A count of 0 means a control was left out of the lists, and 2 or more means it was named
        // twice.
        if (r.control != C(i) || named[i] != 1) return false;
        if ((r.family == Family::Cached) != (r.cached != nullptr)) return false;
        // SetTorvoControl calls apply for these two families without testing for null, so a
        // missing function has to stop the build here.
        if ((r.family == Family::Cached || r.family == Family::Switch) && !r.apply) return false;
        if (r.family == Family::Integer && r.apply) return false;
      }
      return true;
    }(),
    "the control rows and the name lists disagree");

// The index is not checked, so c must be a real control and not Count.
const ControlRow& RowOf(C c) { return ROWS[size_t(c)]; }
Family FamilyOf(C c) { return RowOf(c).family; }

// Gives a code's value as a whole number 0..127, using the same code ranges as ResolveTorvoCode; a
// range changed in one must change in the other. Codes 128..191 index the control table with the
// code itself, not with the code less 128. For 192..200 and 205..213 the base is subtracted, so
// 207 reads LFO 2.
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
  // Sources are not bound to the range themselves, so the clamp is what keeps the 0..127 promise
  // to the callers.
  return std::clamp(r, 0, 127);
}

}  // namespace

bool IsIntegerTorvoControl(TorvoControl c) { return FamilyOf(c) == Family::Integer; }

// ---------------------------------------------------------------- new values and resets

double TorvoNewCode(TorvoControl c) { return RowOf(c).newCode; }
double TorvoResetCode(TorvoControl c) { return RowOf(c).resetCode; }

// Writes the codes straight into the array without running any row's apply, so what the controls
// drive must already start at matching values, as volumeValue does with 1 for code 127.
TorvoControls::TorvoControls() {
  for (int i = 0; i < TORVO_CONTROL_COUNT; ++i) code[size_t(i)] = TorvoNewCode(TorvoControl(i));
  lfoMax.fill(127);
  lfoSpeed.fill(32);
  // These starting rates and the half range must agree with what the setters compute for speed 32
  // and limits 0..127: 32 / 5000, 32 / 2500 and (127 - 0) / 2.
  lfoRate.fill(32.0f / 5000.0f);
  lfoRate2.fill(32.0f / 2500.0f);
  lfoHalf.fill(63.5f);
}

// ---------------------------------------------------------------- control LFOs

void TorvoControls::SetLFOMin(int i, int v) {
  if (i < 0 || i >= TORVO_LFOS) return;
  lfoMin[size_t(i)] = std::clamp(v, 0, 127);
  // Half the span is kept ready for the wave and must be redone whenever either limit changes.
  // Limits in reverse order still work for the sine: 100 and 20 give a half of -40 and a centre of
  // 60, so it swings over 20..100 upside down.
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
  // Radians per millisecond. Speed 32 gives 0.0064, a cycle of about 982 ms, and the second rate
  // runs twice as fast, at about 491 ms. Speed 0 holds the wave at its centre.
  lfoRate[size_t(i)] = float(lfoSpeed[size_t(i)]) / 5000.0f;
  lfoRate2[size_t(i)] = float(lfoSpeed[size_t(i)]) / 2500.0f;
}

// The phase comes from the absolute clock and not from a running sum, so a late or skipped tick
// does not make the waves drift.
void TorvoControls::UpdateLFO(int ms) {
  for (int i = 0; i < TORVO_LFOS; ++i) UpdateTorvoLFO(i, float(ms));
}

void TorvoControls::UpdateTorvoLFO(int i, float ms) {
  if (i < 0 || i >= TORVO_LFOS) return;
  size_t k = size_t(i);
  float half = lfoHalf[k];
  float centre = float(lfoMin[k]) + half;
  // LFOs 0..2 are plain sines, 3..5 a slow sine sampled in steps, and 6..8 random steps.
  if (i < 3) {
    float w = centre + half * std::sin(ms * lfoRate[k]);
    // Compared with the last value before that is overwritten; the direction is what GetLFOSwitch
    // reports.
    lfoRising[k] = w > lfoLast[k];
    lfoLast[k] = w;
    lfoOut[k] = mojo::Trunc(double(w));
    return;
  }
  // For the stepped kinds this wave is only the step clock and is never put out itself; lfoOut
  // holds its value between steps.
  float w = centre + half * std::sin(ms * lfoRate2[k]);
  // Saved before the next line replaces it, since a step is due only when the direction changes
  // from falling to rising, once per cycle.
  bool wasRising = lfoRising[k];
  lfoRising[k] = w > lfoLast[k];
  if (!wasRising && w > lfoLast[k]) {
    // The fast wave has just turned upward: take a new step.
    if (i < 6) {
      // The sampled sine runs at an eighth of the plain rate, a sixteenth of the step clock, so
      // one slow cycle takes 16 steps. At speed 32 that is a step about every 491 ms and a cycle
      // of about 7.9 s.
      lfoOut[k] = mojo::Trunc(double(centre + half * std::sin(ms * lfoRate[k] * 0.125f)));
    } else {
      lfoOut[k] = mojo::Trunc(Draw(double(lfoMin[k]), double(lfoMax[k])));
    }
  }
  lfoLast[k] = w;
}

// ---------------------------------------------------------------- resolution

float ResolveTorvoCode(const Voice& v, double c) {
  // Unlike IntegerValue, this neither truncates nor clamps the result. Code 207 with LFO 2 at 64
  // gives 64 / 127, about 0.504.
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
    // A fixed code reads the setting in the voice, so a value changed there directly is what comes
    // back. A routed code skips the cached value and asks the source, and resolving never writes
    // the result back.
    case Family::Cached: return code <= 127 ? RowOf(c).cached(v) : ResolveTorvoCode(v, code);
    // Returns the source number, not whether that source is on.
    case Family::Switch: return float(code);
    case Family::Fraction: break;
  }
  return code <= 127 ? float(code) / 127.0f : ResolveTorvoCode(v, code);
}

void SetTorvoControl(Voice& v, TorvoControl c, double code) {
  // Has to come first: a NaN would pass through the clamps, and turning it into an integer is
  // undefined.
  if (std::isnan(code)) code = 0;
  const ControlRow& row = RowOf(c);
  if (row.family == Family::Switch) {
    // Switch codes have their own upper limit and return before the general one applies, so 200 is
    // stored as 76.
    int s = std::clamp(mojo::Trunc(code), 0, 76);
    v.controls.code[size_t(c)] = s;
    row.apply(v, float(s), s);
    return;
  }
  // Codes are whole numbers, bound to what a control block's byte holds, so a code saved
  // loads back as it was (codes above 213 resolve to 0 like any past the table).
  code = std::clamp(std::trunc(code), 0.0, double(TORVO_CODE_MAX));
  // Stored before any apply, because ResolveTorvoControl reads the code from here and would
  // otherwise resolve the old one.
  v.controls.code[size_t(c)] = code;
  if (row.family == Family::Cached) {
    // Puts the new value in the cache first; without it, a fixed code would resolve to the old
    // cached value and the change would be lost.
    row.apply(v, float(code) / 127.0f, code);
    // For a routed code this replaces the value just written: 200 first gives 200 / 127, about
    // 1.57, and then the source's present value.
    row.apply(v, ResolveTorvoControl(v, c), code);
    return;
  }
  // Fraction rows without an apply need no work here, since their value is worked out when it is
  // read; Integer rows have none by the table check.
  if (row.apply) row.apply(v, ResolveTorvoControl(v, c), code);
}

// ---------------------------------------------------------------- the voice's resolvers

float Voice::TorvoVolumeVal() const { return ResolveTorvoControl(*this, C::Volume); }
float Voice::TorvoVolume2Val() const { return ResolveTorvoControl(*this, C::Volume2); }
// The integer controls pass through float as whole numbers 0..127, which a float holds exactly, so
// the cast loses nothing.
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
// Gives the stored code and not the resolved value, so a routed Echo stays nonzero even while its
// source reads 0.
int Voice::TorvoEchoCode() const { return controls.IntCode(C::Echo); }

// ---------------------------------------------------------------- control blocks

ControlBlock CaptureControls(Voice& v, int voiceNumber) {
  ControlBlock b;
  const TorvoControls& c = v.controls;
  b.voice = voiceNumber;
  b.mode = int(v.engine.torvoMode);
  // Codes are saved as stored, not resolved, so a control routed to a live source is still routed
  // after loading.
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
    // Shifted by 64 so that the roots ApplyControls accepts, -63..32, are stored as 1..96; a root
    // of -4 becomes 60.
    b.subRoot[size_t(s)] = v.subvoiceRoot[size_t(s)] + 64;
  }
  for (int k = 0; k < KEYMAP_KEYS; ++k) b.keyMap[size_t(k)] = v.subvoiceRef[size_t(k)];
  // Relies on the block codes being the first entries of TorvoControl, in that order; moving one
  // would change what saved blocks mean.
  for (int i = 0; i < TORVO_BLOCK_CODES; ++i) b.codes[size_t(i)] = c.IntCode(TorvoControl(i));
  for (int j = 0; j < TORVO_FUNCTIONS; ++j) {
    ControlBlock::Function& f = b.functions[size_t(j)];
    f.lfoMin = c.lfoMin[size_t(j)];
    f.lfoMax = c.lfoMax[size_t(j)];
    f.lfoSpeed = c.lfoSpeed[size_t(j)];
    // Selects the function that the two getters below read, which is why the voice is not const
    // here. The last function stays selected afterwards.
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
    // A start, end or root outside its range is skipped, not clamped, so the voice keeps the one
    // it had.
    if (b.subStart[i] >= 0 && b.subStart[i] <= 127) v.subvoiceStart[i] = b.subStart[i];
    if (b.subEnd[i] >= 0 && b.subEnd[i] <= 127) v.subvoiceEnd[i] = b.subEnd[i];
    if (b.subRoot[i] >= 1 && b.subRoot[i] <= 96) v.subvoiceRoot[i] = b.subRoot[i] - 64;
  }
  // Entries outside 0..16 leave the key's present zone alone. Zones 15 and 16 are accepted, though
  // KeyZone gives no zone for them and such a key reads no sample.
  for (int k = 0; k < KEYMAP_KEYS; ++k)
    if (b.keyMap[size_t(k)] >= 0 && b.keyMap[size_t(k)] <= 16)
      v.subvoiceRef[size_t(k)] = uint8_t(b.keyMap[size_t(k)]);
  // Goes through SetTorvoControl and not straight into the array, so each code is bounded and the
  // setting it drives is recomputed.
  for (int i = 0; i < TORVO_BLOCK_CODES; ++i) SetTorvoControl(v, TorvoControl(i), b.codes[size_t(i)]);
  for (int j = 0; j < TORVO_FUNCTIONS; ++j) {
    const ControlBlock::Function& f = b.functions[size_t(j)];
    // The half range is briefly computed against the old maximum; SetLFOMax then redoes it with
    // both new limits.
    v.controls.SetLFOMin(j, f.lfoMin);
    v.controls.SetLFOMax(j, f.lfoMax);
    v.controls.SetLFOSpeed(j, f.lfoSpeed);
    // Must come before the input and tracking calls, which act on the selected function; the
    // points are indexed directly.
    v.modulation.SetTorvoFunction(j);
    v.modulation.SetTorvoFunctionInput(f.input);
    v.modulation.SetTorvoFunctionTracking(f.tracking);
    v.modulation.functionTable[size_t(j)] = f.points;
  }
}

}  // namespace audio
