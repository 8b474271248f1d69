// A voice's modulation: three envelopes, three LFOs, three external inputs, the note-on and
// pitch outputs, function curves, nine key-tracking Torvo functions and up to 64 wires from
// control outputs to effect inputs. Nothing here has a clock of its own: an envelope or LFO
// advances when somebody reads it.
#pragma once
#include <array>
#include <cstdint>

namespace audio {

class Voice;
class Modulation;

// One row per control input of SetKontrolInput / GetKontrolInput: the input types it covers,
// its kind, its setter and its getter. The rows of the envelopes (types 1..3), the LFOs (4..6)
// and the external inputs (7..9) stand for all three, `unit` (1..3) telling which; the note-on
// (-2), pitch (-1) and volume (0) rows cover one type, unit 1.
struct KontrolInputRow {
  int firstType, lastType, kind;
  void (*set)(Modulation& m, int unit, double value, Voice& v);
  double (*get)(const Modulation& m, int unit, const Voice& v);
};
inline constexpr int KONTROL_INPUT_ROWS = 22;

inline constexpr int WIRE_MAX = 64;
inline constexpr int CURVE_COUNT = 13;
inline constexpr int CURVE_POINTS = 300;
inline constexpr int TORVO_FUNCTIONS = 9;
inline constexpr int FUNCTION_POINTS = 128;

// The named parameters of an envelope and of an LFO with their kind in the control-input table
// (the voice's Env1Delay(v) ... LFO3Env1(v) operations are made from these lists; every name
// made is written out in generatednames.h).
#define AUDIO_ENVELOPE_PARAMS(X) X(Delay, 1) X(Attack, 2) X(Decay, 3) X(Sustain, 4) X(Release, 5) X(Level, 6)
#define AUDIO_LFO_PARAMS(X) X(Hold, 1) X(Rate, 2) X(Depth, 3) X(Height, 4) X(Offset, 5) X(Env1, 6)

struct Envelope {
  double value = 0;
  int stage = 0;  // 0 delay, 1 attack, 2 decay, 3 sustain, 4 release
  double delay = 0, attack = 0, decay = 0, sustain = 1, release = 0, level = 1;
  int64_t delayTime = 0;
  int64_t attackTime = 0;
  double attackRate = 1;
  int64_t decayTime = 0;
  double decayRate = 0;
  double releaseRate = 0.0000003;
  int64_t releaseStart = 0;
  // The elapsed time of the last evaluation (or of the release): a release nobody reads is
  // read by the voice itself once this is RELEASE_READ_GAP old, so it ends.
  int64_t lastRead = 0;
  static constexpr int64_t RELEASE_READ_GAP = 20000;  // us, above the 70 Hz control tick's

  void SetDelay(double v);
  void SetAttack(double v);
  void SetDecay(double v);
  void SetSustain(double v);
  void SetRelease(double v);
  void SetLevel(double v);

  void Restart();
  // Enters the release stage; true when the value dropped to 0 at once (release 0).
  bool Release(int64_t elapsed);
  // Advances by the time since note on; `ended` is set when the release reached 0.
  double Evaluate(int64_t elapsed, bool& ended);
};

struct ModLFO {
  bool sync = false;
  double hold = 0;
  int64_t holdTime = 0;
  int64_t nextUpdate = 0;
  double rate = 0.1;
  double step = 0.000005;
  double depth = 0.25;
  double amplitude = 0.5;
  double height = 0.5;
  double offset = 0;
  double phase = 0;
  double envAmount = 0;
  double wave = 0;

  void ToggleSync() { sync = !sync; }
  void SetHold(double v, int64_t now);
  void SetRate(double v);
  void SetDepth(double v);
  void SetHeight(double v);
  void SetOffset(double v);
  void SetEnvAmount(double v);
  // The LFO's value 0..1 given envelope 1's value e.
  double Evaluate(int64_t now, int64_t elapsed, double e);
};

class Modulation {
 public:
  Modulation();

  Envelope env1, env2, env3;
  ModLFO lfo1, lfo2, lfo3;
  double ext1 = 0, ext2 = 0, ext3 = 0;

  double outNoteOnTime = 0;
  bool outNoteOnStretch = false;
  double outNoteOnRate = 1;
  double outNoteOnHeight = 0;
  double outNoteOnDepth = 1;
  double outPitchDepth = 0;
  double outPitchHeight = 0.5;

  std::array<std::array<float, CURVE_POINTS>, CURVE_COUNT> functionCurves{};
  std::array<std::array<float, FUNCTION_POINTS>, TORVO_FUNCTIONS> functionTable{};
  std::array<int, TORVO_FUNCTIONS> functionInput{};
  std::array<int, TORVO_FUNCTIONS> functionTracking{};
  std::array<float, TORVO_FUNCTIONS> trackingFactor{};
  int currentFunction = 0;

  int wireLast = -1;
  std::array<int, WIRE_MAX> wireSource{};
  std::array<int, WIRE_MAX> wireTarget{};

  // ---- notes (called by the voice) ----
  void NoteReset();
  bool Release(int64_t elapsed);  // true: envelope 1 ended at once
  void SilenceEnv1() { env1.value = 0; }
  // The control tick's read of envelope 1 while the note plays, unless a wire reads it (and
  // so reads it where the wires are applied).
  void ReadEnv1AtTick(Voice& v);

  Envelope& Env(int e) { return e == 2 ? env2 : (e == 3 ? env3 : env1); }
  ModLFO& LFO(int l) { return l == 2 ? lfo2 : (l == 3 ? lfo3 : lfo1); }
  const Envelope& Env(int e) const { return e == 2 ? env2 : (e == 3 ? env3 : env1); }
  const ModLFO& LFO(int l) const { return l == 2 ? lfo2 : (l == 3 ? lfo3 : lfo1); }

  // ---- sources (each evaluation advances what it reads) ----
  double EnvValue(int e, Voice& v);  // envelope value x level
  double LFOValue(int l, Voice& v);
  double OutNoteOn(const Voice& v) const;
  double OutPitch(const Voice& v) const;
  double GetKontrolOutput(int code, Voice& v);

  // ---- parameters ----
  void SetOutNoteOnTime(double v);
  void SetOutNoteOnStretch(bool b);
  // Through the row of (type, kind); an input no row holds is ignored and reads 0.
  void SetKontrolInput(int type, int kind, double value, Voice& v);
  double GetKontrolInput(int type, int kind, const Voice& v) const;
  static const KontrolInputRow INPUT_ROWS[KONTROL_INPUT_ROWS];
  void SetExt(int n, double v);

  // ---- function curves (indexes are the caller's duty; out of range does nothing / 0) ----
  void SetFunction(int curve, int point, double value);
  double GetFunction(int curve, int point) const;

  // ---- Torvo functions ----
  void SetTorvoFunction(int f);
  void SetTorvoFunctionInput(int i);
  void SetTorvoFunctionTracking(int t);
  void SetTorvoFOutput(int f, int x, float value);
  int GetTorvoFunction() const { return currentFunction; }
  int GetTorvoFunctionInput() const { return functionInput[currentFunction]; }
  int GetTorvoFunctionTracking() const { return functionTracking[currentFunction]; }
  float GetTorvoFOutput(int f, int x) const;
  int GetTorvoFInput(int f, const Voice& v) const;
  // The value of Torvo control code 192 + f.
  float TorvoFunctionValue(int f, const Voice& v) const;

  // ---- wires ----
  bool AddWire(int source, int target);  // false when the list is full
  void RemoveWire(int index, Voice& v);
  void TriggerWires(Voice& v);
};

}  // namespace audio
