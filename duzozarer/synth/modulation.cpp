/*
 * Computes a voice's control values on demand and carries them along wires to its effect inputs.
 * TriggerWires asks GetKontrolOutput for each wire's source, which reads an envelope, an LFO or
 * another output and may invert it or pass it through a curve. Reading an envelope changes its
 * state, and LFOValue reads envelope 1 as well, so the number and order of reads matter. NoteReset
 * starts the envelopes and Release lets them go; a read that finds envelope 1 at 0 in its release
 * clears the voice's playing flag. Parameters arrive by type and kind through one table of setters
 * and getters.
 */
#include "duzozarer/synth/modulation.h"

#include <algorithm>
#include <cmath>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/maths.h"

namespace audio {

namespace {
constexpr double kTwoPi = mojo::TwoPi;

// Parameters 0..1 are kept in single precision.
double Unit(double v) { return double(ClampF(float(v), 0.0f, 1.0f)); }
}  // namespace

// ---------------------------------------------------------------- envelopes

void Envelope::SetDelay(double v) {
  delay = Unit(v);
  // Microseconds since note on: a delay of 0.5 lasts 750000.
  delayTime = mojo::TruncLong(delay * 1500000.0);
}

void Envelope::SetAttack(double v) {
  attack = Unit(v);
  attackTime = mojo::TruncLong(attack * 1500000.0);
  // Rise per microsecond, so attack 0.5 takes 750000 us to reach 1. The shortcut below 0.001 also
  // keeps attackTime 0 out of the division.
  attackRate = attack < 0.001 ? 1.0 : double(1.0f / float(attackTime));
}

void Envelope::SetDecay(double v) {
  decay = Unit(v);
  decayTime = mojo::TruncLong(decay * 1500000.0);
  decayRate = decay < 0.001 ? 1.0 : double(0.1f / float(decayTime));
}

void Envelope::SetSustain(double v) { sustain = Unit(v); }
void Envelope::SetLevel(double v) { level = Unit(v); }

void Envelope::SetRelease(double v) {
  release = Unit(v);
  releaseRate = (1.0 - release) * 0.0000003;
  // With a rate of 0 the value would not fall and the release would not end.
  if (releaseRate == 0) releaseRate = 0.0000003;
}

// Skips the stages whose length is 0; with neither delay nor attack the note begins at full value
// in the decay.
void Envelope::Restart() {
  value = 0;
  releaseStart = -1;
  lastRead = 0;  // the note's own time starts again
  if (delay != 0) {
    stage = 0;
  } else if (attack != 0) {
    stage = 1;
  } else {
    value = 1;
    stage = 2;
  }
}

bool Envelope::Release(int64_t elapsed) {
  // A release already under way goes on from where it began (a one-shot releases its note at
  // every wrap): starting it again would hold the envelope up for ever.
  if (stage == 4 && release != 0) return false;
  // The value is left as it stands, so the fall starts from wherever the attack, decay or sustain
  // had brought it.
  releaseStart = elapsed;
  lastRead = elapsed;
  stage = 4;
  if (release == 0) {
    value = 0;
    return true;
  }
  return false;
}

// Moves on by at most one stage a read: the read that ends the delay still returns 0, and the next
// one computes the attack. Stage 3 has no case of its own, so the value stays where the decay left
// it, even if sustain is changed later.
double Envelope::Evaluate(int64_t t, bool& ended) {
  lastRead = t;
  switch (stage) {
    case 0:
      if (t < delayTime) return 0;
      stage = 1;
      break;
    case 1:
      if (attack == 0) {
        value = 1;
        stage = 2;
      } else {
        // Worked out afresh from the time, so extra reads in the attack do no harm, unlike in the
        // decay and the release.
        value = double(t - delayTime) * attackRate;
        if (value > 1) {
          value = 1;
          stage = 2;
        }
      }
      break;
    case 2:
      if (value <= sustain) {
        stage = 3;
      } else {
        int64_t e = t - delayTime - attackTime;
        if (e > decayTime) {
          stage = 3;
        } else {
          // Takes the whole time since the decay began off the current value at each read, so the
          // falls add up; max stops them at the sustain value.
          value = std::max(value - double(e) * decayRate, sustain);
        }
      }
      break;
    case 4:
      // The falls add up over the reads here too. With release 0.5 the rate is 0.00000015, so
      // reads 10000 and 20000 us after the start take off 0.0015 and then 0.003.
      value -= double(t - releaseStart) * releaseRate;
      if (value <= 0) {
        value = 0;
        ended = true;
      }
      break;
    default: break;
  }
  return value * level;
}

// ---------------------------------------------------------------- LFOs

void ModLFO::SetHold(double v, int64_t now) {
  hold = Unit(v);
  holdTime = mojo::TruncLong(hold * 500000.0);
  // Counts the new hold from now, so the present wave value stays for its full length; with hold 0
  // the next read computes a new one.
  nextUpdate = now + holdTime;
}
void ModLFO::SetRate(double v) {
  rate = Unit(v);
  // Radians per unit of time: at rate 1, 1000000 units advance the sine by 30 radians, nearly five
  // cycles.
  step = rate * 0.00003;
}
void ModLFO::SetDepth(double v) {
  depth = Unit(v);
  // Reaches 2, so a deep LFO is cut flat by the final clamp; at height 0.5 an amplitude of 0.5
  // just fills 0..1.
  amplitude = 2.0 * depth;
}
void ModLFO::SetHeight(double v) { height = Unit(v); }
void ModLFO::SetOffset(double v) {
  offset = Unit(v);
  phase = offset * kTwoPi;
}
void ModLFO::SetEnvAmount(double v) { envAmount = Unit(v); }

// Holds back the sine alone: height, envelope 1's value e and envAmount take effect at every read,
// even during a hold. With sync the sine runs on the note's own time, so it starts from the same
// phase for each note.
double ModLFO::Evaluate(int64_t now, int64_t elapsed, double e) {
  double w;
  if (now < nextUpdate) {
    w = wave;
  } else {
    nextUpdate = now + holdTime;
    double x = double(sync ? elapsed : now);
    w = std::sin(x * step + phase) * amplitude;
    wave = w;
  }
  return double(ClampF(float(LerpD(height + w, height + e * w, envAmount)), 0.0f, 1.0f));
}

// ---------------------------------------------------------------- the modulation section

Modulation::Modulation() { trackingFactor.fill(1.0f); }

void Modulation::NoteReset() {
  env1.Restart();
  env2.Restart();
  env3.Restart();
}

// The result is envelope 1's alone, as the other two do not decide when the note ends.
bool Modulation::Release(int64_t elapsed) {
  bool ended = env1.Release(elapsed);
  env2.Release(elapsed);
  env3.Release(elapsed);
  return ended;
}

double Modulation::EnvValue(int e, Voice& v) {
  bool ended = false;
  double value = Env(e).Evaluate(v.elapsedTime, ended);
  // Compares addresses because Env gives envelope 1 for any number but 2 and 3.
  if (ended && &Env(e) == &env1) v.playing = false;
  return value;
}

// Keeps envelope 1 moving, and lets its release end the note, when no wire would read it. A second
// read in the same tick would make its decay and release fall faster.
void Modulation::ReadEnv1AtTick(Voice& v) {
  if (!v.playing) return;
  for (int i = 0; i <= wireLast; ++i) {
    // Envelope 1's own outputs and the LFOs' (each LFO evaluation reads it).
    const int code = wireSource[size_t(i)], decade = code / 10;
    // These are the codes for which GetKontrolOutput reaches EnvValue(1) or LFOValue. A code
    // ending in 0, such as 30 or 60, returns before any read and so does not count.
    if (code >= 1 && code <= 119 && code % 10 != 0 && (decade == 3 || (decade >= 6 && decade <= 8))) return;
  }
  EnvValue(1, v);
}

double Modulation::LFOValue(int l, Voice& v) {
  // Read even when the LFO's envAmount is 0, so a wired LFO both advances envelope 1 and can end
  // the note.
  double e = EnvValue(1, v);
  return LFO(l).Evaluate(v.nowTime, v.elapsedTime, e);
}

double Modulation::OutNoteOn(const Voice& v) const {
  if (!v.playing) return 0;  // no note, no output, whatever the height
  // At rate 1 the ramp is full after 125000 us, at rate 0.5 after 250000; at rate 0 only the
  // height is left.
  float raw = float(v.elapsedTime) * 0.000008f;
  float value =
      ClampF(raw * float(outNoteOnRate), 0.0f, 1.0f) * float(outNoteOnDepth) + float(outNoteOnHeight);
  return double(ClampF(value, 0.0f, 1.0f));
}

double Modulation::OutPitch(const Voice& v) const {
  // Truncated to a whole note number before the division, so the output moves in steps of 1/127.
  // At the default height 0.5 and depth 0, note 60 gives 60/127; depth 0.5 doubles it to 120/127.
  float k = float((outPitchHeight - 0.5) * 127.0 + (2.0 * outPitchDepth + 1.0) * v.note);
  return double(ClampF(float(mojo::Trunc(double(k))) / 127.0f, 0.0f, 1.0f));
}

double Modulation::GetKontrolOutput(int code, Voice& v) {
  if (code < 1 || code > 119) return 0;
  int decade = code / 10;
  int member = code % 10;
  if (member == 0) return 0;
  double x = 0;
  switch (decade) {
    case 0: x = OutNoteOn(v); break;
    case 1: x = OutPitch(v); break;
    case 2: x = v.volumeOut; break;
    case 3: x = EnvValue(1, v); break;
    case 4: x = EnvValue(2, v); break;
    case 5: x = EnvValue(3, v); break;
    case 6: x = LFOValue(1, v); break;
    case 7: x = LFOValue(2, v); break;
    case 8: x = LFOValue(3, v); break;
    case 9: x = double(float(ext1)); break;
    case 10: x = double(float(ext2)); break;
    default: x = double(float(ext3)); break;
  }
  if (member <= 3) return x;
  if (member <= 6) return 1.0 - x;
  // The volume output can exceed 1: keep the point on the curve.
  int point = std::clamp(mojo::Trunc(x * (CURVE_POINTS - 1)), 0, CURVE_POINTS - 1);
  // The three external inputs, decades 9 to 11, share curve 9.
  return functionCurves[size_t(std::min(decade, 9))][size_t(point)];
}

void Modulation::SetOutNoteOnTime(double v) {
  outNoteOnTime = Unit(v);
  outNoteOnRate = (1.0 - outNoteOnTime) * (outNoteOnStretch ? 0.1 : 1.0);
}

// The rate depends on both time and stretch, so each setter computes it again and they may be
// called in either order. Time 0.25 gives 0.75, or 0.075 when stretched.
void Modulation::SetOutNoteOnStretch(bool b) {
  outNoteOnStretch = b;
  outNoteOnRate = (1.0 - outNoteOnTime) * (outNoteOnStretch ? 0.1 : 1.0);
}

void Modulation::SetExt(int n, double v) {
  double x = Unit(v);
  if (n == 1) ext1 = x;
  else if (n == 2) ext2 = x;
  else if (n == 3) ext3 = x;
}

// The lambdas capture nothing, so they convert to the plain function pointers of a row and can
// stand in a constexpr table.
#define SET(body)                                                                       \
  []([[maybe_unused]] Modulation& m, [[maybe_unused]] int u, [[maybe_unused]] double x, \
     [[maybe_unused]] Voice& v) { body; }
#define GET(value)                                                                                    \
  []([[maybe_unused]] const Modulation& m, [[maybe_unused]] int u, [[maybe_unused]] const Voice& v) { \
    return double(value);                                                                             \
  }
// Being constexpr lets the static_assert below check the rows during compilation.
constexpr KontrolInputRow Modulation::INPUT_ROWS[KONTROL_INPUT_ROWS] = {
    // the note-on output
    {-2, -2, 0, SET(m.SetOutNoteOnStretch(x > 0.5)), GET(m.outNoteOnStretch ? 1 : 0)},
    {-2, -2, 1, SET(m.outNoteOnHeight = Unit(x)), GET(m.outNoteOnHeight)},
    {-2, -2, 2, SET(m.SetOutNoteOnTime(x)), GET(m.outNoteOnTime)},
    {-2, -2, 3, SET(m.outNoteOnDepth = Unit(x)), GET(m.outNoteOnDepth)},
    // the pitch output
    {-1, -1, 1, SET(m.outPitchDepth = Unit(x)), GET(float(m.outPitchDepth))},
    {-1, -1, 2, SET(m.outPitchHeight = Unit(x)), GET(float(m.outPitchHeight))},
    // the voice's volume
    {0, 0, 1, SET(v.VolumeHeight(x)), GET(v.volumeHeight)},
    {0, 0, 2, SET(v.VolumeLevel(x)), GET(v.volumeLevel)},
    // the envelopes, in AUDIO_ENVELOPE_PARAMS's kinds
    {1, 3, 1, SET(m.Env(u).SetDelay(x)), GET(float(m.Env(u).delay))},
    {1, 3, 2, SET(m.Env(u).SetAttack(x)), GET(float(m.Env(u).attack))},
    {1, 3, 3, SET(m.Env(u).SetDecay(x)), GET(float(m.Env(u).decay))},
    {1, 3, 4, SET(m.Env(u).SetSustain(x)), GET(float(m.Env(u).sustain))},
    {1, 3, 5, SET(m.Env(u).SetRelease(x)), GET(float(m.Env(u).release))},
    {1, 3, 6, SET(m.Env(u).SetLevel(x)), GET(float(m.Env(u).level))},
    // the LFOs, in AUDIO_LFO_PARAMS's kinds; kind 0 toggles the sync whatever the value
    {4, 6, 0, SET(m.LFO(u).ToggleSync()), GET(m.LFO(u).sync ? 1 : 0)},
    {4, 6, 1, SET(m.LFO(u).SetHold(x, v.nowTime)), GET(float(m.LFO(u).hold))},
    {4, 6, 2, SET(m.LFO(u).SetRate(x)), GET(float(m.LFO(u).rate))},
    {4, 6, 3, SET(m.LFO(u).SetDepth(x)), GET(float(m.LFO(u).depth))},
    {4, 6, 4, SET(m.LFO(u).SetHeight(x)), GET(float(m.LFO(u).height))},
    {4, 6, 5, SET(m.LFO(u).SetOffset(x)), GET(float(m.LFO(u).offset))},
    {4, 6, 6, SET(m.LFO(u).SetEnvAmount(x)), GET(float(m.LFO(u).envAmount))},
    // the external inputs
    {7, 9, 1, SET(m.SetExt(u, x)), GET(float(u == 1 ? m.ext1 : (u == 2 ? m.ext2 : m.ext3)))},
};
#undef SET
#undef GET

// Every row filled (a missing one would be left zero) and no input in two rows.
static_assert(
    [] {
      for (const KontrolInputRow& r : Modulation::INPUT_ROWS) {
        if (!r.set || !r.get || r.lastType < r.firstType) return false;
        // Rows of one kind clash when their type ranges overlap: 1..3 and 4..6 may both have kind
        // 1. This is why InputRow can stop at its first match.
        for (const KontrolInputRow& o : Modulation::INPUT_ROWS)
          if (&o != &r && o.kind == r.kind && o.firstType <= r.lastType && r.firstType <= o.lastType)
            return false;
      }
      return true;
    }(),
    "one row per control input");

namespace {
// Turns the type into the unit number within its row: type 5 in the row 4..6 is unit 2. Without a
// match unit is left untouched.
const KontrolInputRow* InputRow(int type, int kind, int& unit) {
  for (const KontrolInputRow& r : Modulation::INPUT_ROWS)
    if (kind == r.kind && type >= r.firstType && type <= r.lastType) {
      unit = type - r.firstType + 1;
      return &r;
    }
  return nullptr;
}
}  // namespace

void Modulation::SetKontrolInput(int type, int kind, double value, Voice& v) {
  int unit = 0;
  if (const KontrolInputRow* row = InputRow(type, kind, unit)) row->set(*this, unit, value, v);
}

double Modulation::GetKontrolInput(int type, int kind, const Voice& v) const {
  int unit = 0;
  const KontrolInputRow* row = InputRow(type, kind, unit);
  return row ? row->get(*this, unit, v) : 0;
}

void Modulation::SetFunction(int curve, int point, double value) {
  if (curve < 0 || curve >= CURVE_COUNT || point < 0 || point >= CURVE_POINTS) return;
  // Stored without a clamp, so a curve can put out values beyond 0..1.
  functionCurves[size_t(curve)][size_t(point)] = float(value);
}

double Modulation::GetFunction(int curve, int point) const {
  if (curve < 0 || curve >= CURVE_COUNT || point < 0 || point >= CURVE_POINTS) return 0;
  return functionCurves[size_t(curve)][size_t(point)];
}

// Selects the function that the input and tracking setters act on, so it has to be called before
// them.
void Modulation::SetTorvoFunction(int f) { currentFunction = std::clamp(f, 0, TORVO_FUNCTIONS - 1); }
void Modulation::SetTorvoFunctionInput(int i) {
  functionInput[size_t(currentFunction)] = std::clamp(i, 0, 17);
}

// Maps -99..99 to a factor on the input: -99 gives 0, 0 gives 1, 50 gives 2 and 99 gives 2.98. The
// setting itself is kept for the getter.
void Modulation::SetTorvoFunctionTracking(int t) {
  t = std::clamp(t, -99, 99);
  functionTracking[size_t(currentFunction)] = t;
  float factor = 1.0f;
  if (t < 0) factor = float(t + 99) / 100.0f;
  else if (t > 0) factor = float(t) / 50.0f + 1.0f;
  trackingFactor[size_t(currentFunction)] = factor;
}

void Modulation::SetTorvoFOutput(int f, int x, float value) {
  if (f < 0 || f >= TORVO_FUNCTIONS || x < 0 || x >= FUNCTION_POINTS) return;
  functionTable[size_t(f)][size_t(x)] = value;
}

float Modulation::GetTorvoFOutput(int f, int x) const {
  if (f < 0 || f >= TORVO_FUNCTIONS) return 0;
  // Point 0 reads as point 1 here, while TorvoFunctionValue looks up point 0 itself.
  return functionTable[size_t(f)][size_t(std::clamp(x, 1, FUNCTION_POINTS - 1))];
}

int Modulation::GetTorvoFInput(int f, const Voice& v) const {
  if (f < 0 || f >= TORVO_FUNCTIONS) return -1;
  float tr = trackingFactor[size_t(f)];
  int input = functionInput[size_t(f)];
  auto t = [](float x) { return mojo::Trunc(double(x)); };
  if (input == 0) return t(tr * float(v.velocity) * 127.0f);
  if (input == 1) return t(float(v.note) * tr);
  if (input == 2) return t(tr * float(v.aftertouch) * 127.0f);
  // Counts whole steps of 5000 us before tracking scales them.
  if (input == 3) return t(float(mojo::TruncLong(double(float(v.elapsedTime) * 0.0002f))) * tr);
  if (input >= 4 && input <= 8) return t(float(v.controls.lfoOut[size_t(input - 4)]) * tr);
  // Inputs 9..17 become control codes 128..136.
  if (input >= 9 && input <= 17) return t(float(v.controls.ControlValue(input + 119)) * tr);
  return -1;
}

float Modulation::TorvoFunctionValue(int f, const Voice& v) const {
  if (f < 0 || f >= TORVO_FUNCTIONS) return 0;
  // The scaled input can leave the table: note 100 with tracking 50 gives 200 and reads the last
  // point, 127.
  int x = std::clamp(GetTorvoFInput(f, v), 0, FUNCTION_POINTS - 1);
  return functionTable[size_t(f)][size_t(x)];
}

bool Modulation::AddWire(int source, int target) {
  if (wireLast + 1 >= WIRE_MAX) return false;  // the list is full: the wire is not added
  ++wireLast;
  wireSource[size_t(wireLast)] = source;
  wireTarget[size_t(wireLast)] = target;
  return true;
}

void Modulation::RemoveWire(int index, Voice& v) {
  if (index < 0 || index > wireLast) return;
  if (wireTarget[size_t(index)] == 232) v.SetFXInputRef(232, 0.5);  // recentre the pitch
  // Closes the gap without changing the order in which the wires are read; later wires move down
  // one index.
  for (int i = index; i < wireLast; ++i) {
    wireSource[size_t(i)] = wireSource[size_t(i + 1)];
    wireTarget[size_t(i)] = wireTarget[size_t(i + 1)];
  }
  --wireLast;
}

// Every wire reads its source anew, so two wires from one envelope advance it twice. If a read
// ends the note, a note-on output wired later in the list already gives 0 in this pass.
void Modulation::TriggerWires(Voice& v) {
  for (int i = 0; i <= wireLast; ++i) {
    double x = GetKontrolOutput(wireSource[size_t(i)], v);
    v.SetFXInputRef(wireTarget[size_t(i)], x);
  }
}

}  // namespace audio
