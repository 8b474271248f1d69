/*
 * Holds the table of effect kinds and the input setters and getters that its rows point to. A
 * caller names an input either by kind and input number or by a reference code, block * 10 +
 * input, which FXFromRef resolves through the same table. SetFXInput finds the row and calls its
 * setter, which stores the value on the Voice and, where needed, a second value derived from it.
 * GetFXInput goes the same way to the getter, which gives back the stored input and not the
 * derived value. Each setter must therefore update both fields together.
 */
#include "duzozarer/synth/effectcatalogue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

namespace {

// A 0..1 input in single precision.
inline float Unit(double v) { return ClampF(float(v), 0.0f, 1.0f); }

// Inputs 2..6 of the sample engine store Torvo control codes.
void TorvoCode(Voice& v, TorvoControl c, double x) { SetTorvoControl(v, c, double(mojo::Trunc(x))); }
// bTuneFactor is derived from the stored tuning code, so the code goes in first and the factor is
// then computed from what the voice holds; TorvoCode alone would leave the factor at its old
// value.
void TorvoTune(Voice& v, double x) {
  TorvoCode(v, TorvoControl::BTune, x);
  v.bTuneFactor = BTuneFactorOf(v.TorvoBTuneVal());
}

// The drawsRandom trait for kinds that have it whatever their settings; the Torvo row tests its
// noise amount instead.
bool Always(const Voice&) { return true; }

}  // namespace

// An input row: its name, its conversion through the voice's named setter, its stored value.
#define IN(label, Named)                                          \
  {                                                               \
    .name = label, .set = [](Voice& v, double x) { v.Named(x); }, \
    .get = [](const Voice& v) { return double(v.Named()); }       \
  }
// For inputs without a setter and getter of one name, or with a conversion in between. Both
// arguments are expressions pasted into the lambdas, so they must use the names v and x (the
// getter only v). Nothing is captured, which lets the rows be constants.
#define IN_RAW(label, setter, getter)                         \
  {                                                           \
    .name = label, .set = [](Voice& v, double x) { setter; }, \
    .get = [](const Voice& v) { return double(getter); }      \
  }
// The array index is the kind number, and block * 10 + input is an input's reference code, so
// changing a block changes the codes of that kind. Mono and L Store have no inputs and block -1.
// FM 1 and FM 2 share block 18 and the same four setters. FeedBk, OutPut and FX have no step
// function, and a null blockForm marks a kind without a whole-fragment form. Where a row has a
// wipe, it resets the running state and leaves the input settings alone.
constexpr FXKindInfo FXCatalogue::ROWS[FX_KINDS] = {
    {.kind = FX_NOISE,
     .name = "Noise",
     .category = 0,
     .block = 0,
     .singleInput = false,
     .step = &Voice::FxNoise,
     .blockForm = nullptr,
     .inputCount = 3,
     .inputs = {IN("Depth", NoiseDepth), IN("Stereo", NoiseStereo), IN("Mix", WhiteNoise)},
     .traits = {.drawsRandom = Always, .wipe = [](Voice& v) { v.osc.noiseValueL = v.osc.noiseValueR = 0; }}},
    {.kind = FX_BITS,
     .name = "Bits",
     .category = 1,
     .block = 1,
     .singleInput = true,
     .step = &Voice::FxBits,
     .blockForm = &BlockBits,
     .inputCount = 1,
     .inputs = {IN("Amount", Grunge)},
     .traits = {.sameSides = &BlockBitsSide}},
    {.kind = FX_CRUNCH,
     .name = "Crunch",
     .category = 1,
     .block = 2,
     .singleInput = false,
     .step = &Voice::FxCrunch,
     .blockForm = &BlockCrunch,
     .inputCount = 2,
     .inputs = {IN("Bits", BitCrush), IN("Crunch", BitCrushAmount)},
     .traits = {}},
    {.kind = FX_DISTORT,
     .name = "Distort",
     .category = 1,
     .block = 3,
     .singleInput = true,
     .step = &Voice::FxDistort,
     .blockForm = &BlockDistort,
     .inputCount = 1,
     .inputs = {IN("Crunch", Distort)},
     .traits = {}},
    {.kind = FX_DELAY,
     .name = "Delay",
     .category = 2,
     .block = 4,
     .singleInput = false,
     .step = &Voice::FxDelay,
     .blockForm = &BlockDelay,
     .inputCount = 3,
     .inputs = {IN("Input", DelayInput), IN("Time", DelayTime), IN("Out", DelayOutput)},
     .traits = {.writesDelayLine = true,
                .sameSides = &BlockDelaySameSides,
                .keepsLines = true,
                .wipe =
                    [](Voice& v) {
                      // Clears the sound held in both lines; delayLength and the levels stay as
                      // set.
                      v.delay.delayLineL.fill(0);
                      v.delay.delayLineR.fill(0);
                    }}},
    {.kind = FX_STEREO,
     .name = "Stereo",
     .category = 2,
     .block = 5,
     .singleInput = false,
     .step = &Voice::FxStereo,
     .blockForm = &BlockStereo,
     .inputCount = 2,
     .inputs = {IN("Delay", StereoDelay), IN("Mix", StereoMix)},
     .traits = {.keepsLines = true, .wipe = [](Voice& v) { v.delay.stereoLine.fill(0); }}},
    {.kind = FX_COMPRESS,
     .name = "Compress",
     .category = 1,
     .block = 6,
     .singleInput = false,
     .step = &Voice::FxCompress,
     .blockForm = nullptr,
     .inputCount = 2,
     .inputs = {IN("Trigger", CompressTrigger), IN("Decay", CompressDecay)},
     .traits = {.readsMeters = true,
                .wipe =
                    [](Voice& v) {
                      // Only a gain that is infinite or NaN is put back to 1; a finite gain is
                      // kept, so a wipe does not make the level jump.
                      if (!std::isfinite(v.level.compressGain)) v.level.compressGain = 1;
                    }}},
    {.kind = FX_MONO,
     .name = "Mono",
     .category = 2,
     .block = -1,
     .singleInput = false,
     .step = &Voice::FxMono,
     .blockForm = &BlockMono,
     .inputCount = 0,
     .inputs = {},
     .traits = {}},
    {.kind = FX_PHASE,
     .name = "Phase",
     .category = 2,
     .block = 7,
     .singleInput = false,
     .step = &Voice::FxPhase,
     .blockForm = &BlockPhase,
     .inputCount = 2,
     .inputs = {IN("Amount", Flange), IN("Mix", FlangeMix)},
     .traits = {.keepsLines = true,
                .wipe =
                    [](Voice& v) {
                      // These are the flange's own lines, apart from the delay lines of the Delay
                      // kind.
                      v.delay.flangeLineL.fill(0);
                      v.delay.flangeLineR.fill(0);
                    }}},
    {.kind = FX_SHAPER,
     .name = "Shaper",
     .category = 3,
     .block = 8,
     .singleInput = true,
     .step = &Voice::FxShaper,
     .blockForm = &BlockShaper,
     .inputCount = 1,
     .inputs = {IN("Ratio", Shape)},
     .traits = {}},
    {.kind = FX_FILTER,
     .name = "Filter",
     .category = 3,
     .block = 9,
     .singleInput = false,
     .step = &Voice::FxFilter,
     .blockForm = &BlockFilter,
     .inputCount = 3,
     .inputs = {IN("Res", FilterRes), IN("Cutoff", FilterCutoff), IN("Mix", FilterMix)},
     .traits = {.keepsLines = true,
                .wipe = [](Voice& v) { v.filter.filterLines = FilterState::FilterLines{}; }}},
    {.kind = FX_SAMPLE,
     .name = "Sample",
     .category = 0,
     .block = 10,
     .singleInput = false,
     .step = &Voice::FxSample,
     .blockForm = nullptr,
     .inputCount = 5,
     .inputs = {IN("Start", LoopStart), IN("Loop", LoopLength), IN("LEnd", LoopEnd), IN("XFade", LoopXFade),
                IN("Mix", LoopMix)},
     .traits = {.icon = &IconSample}},
    {.kind = FX_SAMPLE_R,
     .name = "Sample R",
     .category = 0,
     .block = 11,
     .singleInput = false,
     .step = &Voice::FxSampleReverse,
     .blockForm = nullptr,
     .inputCount = 2,
     .inputs = {IN("Offset", OffsetRev), IN("Mix", LoopMixRev)},
     .traits = {.icon = &IconSampleReverse}},
    {.kind = FX_DRIVE,
     .name = "Drive",
     .category = 1,
     .block = 12,
     .singleInput = true,
     .step = &Voice::FxDrive,
     .blockForm = &BlockDrive,
     .inputCount = 1,
     .inputs = {IN("Volume", OverDrive)},
     .traits = {}},
    {.kind = FX_COMB,
     .name = "Comb",
     .category = 3,
     .block = 13,
     .singleInput = false,
     .step = &Voice::FxComb,
     .blockForm = &BlockComb,
     .inputCount = 2,
     .inputs = {IN("Res", Comb), IN("Mix", CombAmount)},
     .traits = {}},
    {.kind = FX_ORGAN,
     .name = "Organ",
     .category = 0,
     .block = 14,
     .singleInput = false,
     .step = &Voice::FxOrgan,
     .blockForm = &BlockOrgan,
     .inputCount = 9,
     .inputs = {IN("2", Osc0), IN("Mix", Osc0Mix), IN("4", Osc1), IN("Mix", Osc1Mix), IN("8", Osc2),
                IN("Mix", Osc2Mix), IN("16", Osc3), IN("Mix", Osc3Mix), IN("Smooth", OscSmooth)},
     .traits = {.icon = &IconOrgan}},
    {.kind = FX_FEEDBK,
     .name = "FeedBk",
     .category = 2,
     .block = 15,
     .singleInput = true,
     .step = nullptr,
     .blockForm = nullptr,
     .inputCount = 1,
     .inputs = {IN("Amount", Feedback)},
     .traits = {}},
    {.kind = FX_SAW,
     .name = "Saw",
     .category = 0,
     .block = 16,
     .singleInput = false,
     .step = &Voice::FxSaw,
     .blockForm = nullptr,
     .inputCount = 3,
     .inputs = {IN("Tune", SawSize), IN("Add", SawAdd), IN("Mix", SawMix)},
     .traits = {}},
    {.kind = FX_PWM,
     .name = "PWM",
     .category = 0,
     .block = 17,
     .singleInput = false,
     .step = &Voice::FxPWM,
     .blockForm = nullptr,
     .inputCount = 2,
     .inputs = {IN("Width", PWMSize), IN("Mix", PWMMix)},
     .traits = {}},
    {.kind = FX_FM_1,
     .name = "FM 1",
     .category = 0,
     .block = 18,
     .singleInput = false,
     .step = &Voice::FxFM1,
     .blockForm = &BlockFM1,
     .inputCount = 4,
     .inputs = {IN("FM1", FM1), IN("FM2", FM2), IN("Add", FMAdd), IN("Mix", FMMix)},
     .traits = {}},
    {.kind = FX_FM_2,
     .name = "FM 2",
     .category = 0,
     .block = 18,
     .singleInput = false,
     .step = &Voice::FxFM2,
     .blockForm = &BlockFM2,
     .inputCount = 4,
     .inputs = {IN("FM1", FM1), IN("FM2", FM2), IN("Add", FMAdd), IN("Mix", FMMix)},
     .traits = {}},
    {.kind = FX_TRI,
     .name = "Tri",
     .category = 0,
     .block = 19,
     .singleInput = false,
     .step = &Voice::FxTri,
     .blockForm = nullptr,
     .inputCount = 3,
     .inputs = {IN("Tune", TriSize), IN("Add", TriAdd), IN("Mix", TriMix)},
     .traits = {}},
    {.kind = FX_PWM_SUB,
     .name = "PWM Sub",
     .category = 0,
     .block = 20,
     .singleInput = false,
     .step = &Voice::FxPWMSub,
     .blockForm = nullptr,
     .inputCount = 3,
     .inputs = {IN("Tune", PWMSTune), IN("Width", PWMSSize), IN("Mix", PWMSMix)},
     .traits = {}},
    {.kind = FX_BITCRUSH,
     .name = "BitCrush",
     .category = 1,
     .block = 21,
     .singleInput = false,
     .step = &Voice::FxBitCrush,
     .blockForm = &BlockBitCrush,
     .inputCount = 2,
     .inputs = {IN("Bits", Bit2Crush), IN("Mix", Bit2CrushAmount)},
     .traits = {}},
    {.kind = FX_GRANULAR,
     .name = "Granular",
     .category = 0,
     .block = 22,
     .singleInput = false,
     .step = &Voice::FxGranular,
     .blockForm = &BlockGranular,
     .inputCount = 3,
     .inputs = {IN("Length", GrainLength), IN("Offset", GrainOffset), IN("Mix", GrainMix)},
     .traits = {.drawsRandom = Always, .icon = &IconGranular}},
    {.kind = FX_OUTPUT,
     .name = "OutPut",
     .category = -1,
     .block = 23,
     .singleInput = false,
     .step = nullptr,
     .blockForm = nullptr,
     .inputCount = 4,
     .inputs = {IN_RAW("Note", v.Note(mojo::Trunc(x * 128.0)), double(v.note) / 128.0), IN("Pitch", ModPitch),
                IN_RAW("Volume", v.Volume(double(Unit(x))), v.volume),
                IN_RAW("Pan", v.Pan(double(Unit(x))), v.pan)},
     .traits = {}},
    {.kind = FX_L_STORE,
     .name = "L Store",
     .category = 2,
     .block = -1,
     .singleInput = false,
     .step = &Voice::FxLStore,
     .blockForm = nullptr,
     .inputCount = 0,
     .inputs = {},
     .traits = {.wipe = [](Voice& v) { v.delay.storeL = 0; }}},
    {.kind = FX_R_MIX,
     .name = "R Mix",
     .category = 2,
     .block = 24,
     .singleInput = false,
     .step = &Voice::FxRMix,
     .blockForm = nullptr,
     .inputCount = 2,
     .inputs = {IN("L Mix", MixLSpread), IN("R Mix", MixRSpread)},
     .traits = {}},
    {.kind = FX_WAVETABLE64,
     .name = "Wavetable64",
     .category = 0,
     .block = 25,
     .singleInput = false,
     .step = &Voice::FxWavetable,
     .blockForm = nullptr,
     .inputCount = 4,
     .inputs = {IN("Table", Wavetable), IN("-Mod", WavetableMinusMod), IN("+Mod", WavetablePlusMod),
                IN("Mix", WavetableMix)},
     .traits = {.icon = &IconWavetable}},
    {.kind = FX_BUTTER,
     .name = "Butter",
     .category = 3,
     .block = 26,
     .singleInput = false,
     .step = &Voice::FxButter,
     .blockForm = &BlockButter,
     .inputCount = 3,
     .inputs = {IN("A", ButterA), IN("B", ButterB), IN("Mix", ButterC)},
     .traits = {.wipe =
                    [](Voice& v) {
                      // The filter feeds on its past values, so they are zeroed for both sides
                      // together.
                      v.filter.bwL.fill(0);
                      v.filter.bwR.fill(0);
                    }}},
    {.kind = FX_BOOST,
     .name = "Boost",
     .category = 1,
     .block = 27,
     .singleInput = false,
     .step = &Voice::FxBoost,
     .blockForm = &BlockBoost,
     .inputCount = 3,
     .inputs = {IN("A", BoostA), IN("B", BoostB), IN("Mix", BoostC)},
     .traits = {.wipe = [](Voice& v) { v.level.boostStateL = v.level.boostStateR = 0; }}},
    {.kind = FX_FX,
     .name = "FX",
     .category = -1,
     .block = 28,
     .singleInput = false,
     .step = nullptr,
     .blockForm = nullptr,
     .inputCount = 3,
     .inputs = {IN("FX1", FX1), IN("FX2", FX2), IN("FX3", FX3)},
     .traits = {}},
    {.kind = FX_LOWPASS,
     .name = "Lowpass",
     .category = 3,
     .block = 29,
     .singleInput = false,
     .step = &Voice::FxLowpass,
     .blockForm = &BlockLowpass,
     .inputCount = 2,
     .inputs = {IN_RAW("Amount", v.LowpassAmount(x), v.filter.lowpassAmount), IN("Enhance", EnhanceAmount)},
     .traits = {.keepsLines = true, .wipe = [](Voice& v) { v.filter.lines = FilterState::Lines{}; }}},
    {.kind = FX_VECTOR,
     .name = "Vector",
     .category = 0,
     .block = 30,
     .singleInput = false,
     .step = &Voice::FxVector,
     .blockForm = &BlockVector,
     .inputCount = 7,
     .inputs = {IN("0 Len", Vector0Pos), IN("1 Len", Vector1Pos), IN("2 Len", Vector2Pos),
                IN("3 Len", Vector3Pos), IN("X Pos", VectorXPos), IN("Y Pos", VectorYPos),
                IN("Mix", VectorMix)},
     .traits = {.icon = &IconVector}},
    {.kind = FX_TORVO_IIZ,
     .name = "Torvo IIz",
     .category = 0,
     .block = 31,
     .singleInput = false,
     .step = &Voice::FxTorvo,
     .blockForm = nullptr,
     .inputCount = 6,
     .inputs = {IN("Mode", TorvoMode),
                IN_RAW("LpStart", TorvoCode(v, TorvoControl::LoopStart, x),
                       v.controls.Code(TorvoControl::LoopStart)),
                IN_RAW("LpEnd", TorvoCode(v, TorvoControl::LoopEnd, x),
                       v.controls.Code(TorvoControl::LoopEnd)),
                IN_RAW("Pan", TorvoCode(v, TorvoControl::Pan, x), v.controls.Code(TorvoControl::Pan)),
                IN_RAW("Tune", TorvoTune(v, x), v.controls.Code(TorvoControl::BTune)),
                IN_RAW("Noise", TorvoCode(v, TorvoControl::Noise, x), v.controls.Code(TorvoControl::Noise))},
     .traits = {.drawsRandom = [](const Voice& v) { return v.engine.noiseAmount > 0; },
                .readsDelayLine = [](const Voice& v) { return v.engine.resonance > 0; },
                .wipe =
                    [](Voice& v) {
                      // Both history buffers go together, so that neither side keeps older sound
                      // than the other.
                      v.engine.historyL.fill(0);
                      v.engine.historyR.fill(0);
                    },
                .icon = &IconTorvo}},
};
#undef IN
#undef IN_RAW

// One row per kind, in kind order: a missing row would be left zero and fail here.
static_assert(
    [] {
      // The limit of 9 inputs comes from the reference code, whose last decimal digit is the input
      // number: a tenth input would spill into the next block's codes. Organ already uses all
      // nine.
      for (int k = 0; k < FX_KINDS; ++k)
        if (FXCatalogue::ROWS[k].kind != k || FXCatalogue::ROWS[k].inputCount > 9) return false;
      return true;
    }(),
    "one row per effect kind, in kind order");

// Splits a reference code into kind and input: 143 is block 14, input 3, which is Organ's "4".
// Code 5 is block 0, input 5, and fails because Noise has three inputs. The outputs may be written
// even when the answer is false, so use them only after true.
bool FXFromRef(int ref, int& kind, int& input) {
  // Zero and negative codes are turned away first, so the rows with block -1 can never match.
  if (ref <= 0) return false;
  int block = ref / 10;
  input = ref % 10;
  // The first kind of a block owns its codes (kind 19 those it shares with kind 20).
  for (const FXKindInfo& row : FXCatalogue::ROWS)
    if (row.block == block) {
      kind = row.kind;
      // The answer is settled at the first row with this block; later rows that share it are not
      // tried. Digit 0 is no input.
      return input >= 1 && input <= row.inputCount;
    }
  // No row has this block: the highest is 31, so codes from 320 up end here.
  return false;
}

// ---------------------------------------------------------------- catalogue on the voice

std::string Voice::GetFXName(int kind) {
  // An unknown kind gives an empty name instead of an error, and the lookups below answer it with
  // -1, 0 or an empty string in the same way.
  const FXKindInfo* k = FXInfo(kind);
  return k ? k->name : "";
}

int Voice::GetFXKind(int kind) {
  // What comes back is the row's category, not the kind number. -1 means an unknown kind, but
  // OutPut and FX carry -1 too.
  const FXKindInfo* k = FXInfo(kind);
  return k ? k->category : -1;
}

int Voice::GetFXInputCount(int kind) {
  const FXKindInfo* k = FXInfo(kind);
  return k ? k->inputCount : 0;
}

std::string Voice::GetFXInputName(int kind, int input) {
  const FXKindInfo* k = FXInfo(kind);
  if (!k) return "";
  // Tested before the range check, so a single-input kind gives its one name for any number, even
  // 0.
  if (k->singleInput) return k->inputs[0].name;
  if (input < 1 || input > k->inputCount) return "";
  return k->inputs[input - 1].name;
}

// The way back from FXFromRef. The trip is not exact for FM 2: its input 4 gives 184, which
// resolves to FM 1. That still reaches the right value, as both rows use the same setters. -1
// means that there is no code.
int Voice::GetFXInputRef(int kind, int input) {
  const FXKindInfo* k = FXInfo(kind);
  if (!k || k->block < 0) return -1;
  const int block = k->block;
  // Any input number gives the one code: Distort, block 3, answers 31 for input 1 and for input 7.
  if (k->singleInput) return block * 10 + 1;
  if (input < 1 || input > k->inputCount) return -1;
  return block * 10 + input;
}

void Voice::SetFXInputRef(int ref, double value) {
  // Left unset on purpose of speed or not, these are read only after FXFromRef has answered true;
  // a code it rejects changes nothing.
  int kind, input;
  if (FXFromRef(ref, kind, input)) SetFXInput(kind, input, value);
}

// ---------------------------------------------------------------- named input setters

void Voice::NoiseDepth(double v) {
  osc.noiseDepth = Unit(v);
  // Runs from 1 to 257, never 0: a depth of 0.5 gives 129.
  osc.noiseHold = mojo::Trunc(double(osc.noiseDepth) * 256.0) + 1;
}
void Voice::NoiseStereo(double v) {
  osc.noiseStereo = Unit(v);
  // Kept as the complement, so the two shares add up to 1.
  osc.noiseMono = 1.0f - osc.noiseStereo;
}
void Voice::WhiteNoise(double v) { osc.noiseLevel = Unit(v); }
void Voice::Grunge(double v) {
  level.crushAmount = Unit(v);
  // The added 1 keeps the count from reaching 0: amounts of 0, 0.5 and 1 give 1, 12766 and 25532.
  level.crushSteps = mojo::Trunc(double(level.crushAmount) * 25531.0 + 1.0);
}
void Voice::BitCrush(double v) {
  // The raw value is stored unclamped for the getter, while the period is held to 0..16: an input
  // of 0.5 gives 8, and 1.5 reads back as 1.5 but gives 16.
  level.crunchBitsRaw = float(v);
  level.crunchPeriod = mojo::Trunc(ClampD(v * 16.0, 0, 16));
}
// Stored as given, without the 0..1 clamp that most inputs have.
void Voice::BitCrushAmount(double v) { level.crunchLevel = float(v); }
void Voice::Distort(double v) {
  level.distortAmount = Unit(v);
  // The share of the signal left as it was; it must follow each change of distortAmount.
  level.distortKeep = 1.0f - level.distortAmount;
}
void Voice::DelayInput(double v) { delay.delayInput = Unit(v); }
void Voice::DelayTime(double v) {
  // The getter returns this unclamped value; the length comes from the clamped one and stays
  // within 0..6024. An input of 0.5 gives 3012.
  delay.delayTime = v;
  delay.delayLength = mojo::Trunc(double(Unit(v)) * 6024.0);
}
void Voice::DelayOutput(double v) { delay.delayOutput = Unit(v); }
void Voice::StereoDelay(double v) {
  delay.stereoWidth = v;
  // Derived from the same unclamped input, so the width read back and the offset in use belong
  // together.
  delay.stereoOffset = StereoOffsetOf(v);
}
void Voice::StereoMix(double v) { delay.stereoMix = v; }
void Voice::CompressTrigger(double v) { level.compressTrigger = float(v); }
void Voice::CompressDecay(double v) {
  level.compressDecay = v;
  // A higher decay gives a smaller step: 0 gives 0.01, 0.5 gives 0.005 and 1 gives 0.
  level.compressStep = (1.0 - v) / 100.0;
}
void Voice::Flange(double v) { delay.flangeRate = Unit(v); }
void Voice::FlangeMix(double v) { delay.flangeMix = Unit(v); }
// Maps 0..1 onto -1..1, so 0.5 is the neutral middle and 0.75 is stored as 0.5. The getter maps it
// back.
void Voice::Shape(double v) { filter.shape = ClampF(float(2.0 * v - 1.0), -1.0f, 1.0f); }
// The floor is 0.1, so an input of 0 reads back as about 0.1.
void Voice::FilterRes(double v) { filter.filterRes = ClampF(float(v), 0.1f, 1.0f); }
void Voice::FilterCutoff(double v) { filter.filterCutoff = Unit(v); }
void Voice::FilterMix(double v) {
  filter.filterWet = Unit(v);
  // Within 0..1 the two shares add up to 1: an input of 0.25 gives 0.25 wet and 0.75 dry.
  filter.filterDry = float(1.0 - v);
}
void Voice::LoopStart(double v) {
  engine.startRaw = Unit(v);
  // The start reaches at most a quarter into the sample: with 44100 frames, an input of 1 gives
  // frame 11025. The product is taken from sampleLength at this moment, so a new length needs it
  // computed again.
  engine.startPos = double(sampleLength) * engine.startRaw * 0.25;
}
void Voice::LoopLength(double v) { engine.loopLength = Unit(v); }
void Voice::LoopEnd(double v) { engine.loopEndFrac = Unit(v); }
void Voice::LoopXFade(double v) {
  engine.xfadeRaw = Unit(v);
  // The fade spans 0 to 1024 frames; an input of 0.25 gives 256.
  engine.xfadeFrames = mojo::Trunc(double(engine.xfadeRaw) * 1024.0);
}
void Voice::LoopMix(double v) { engine.loopMix = Unit(v); }
void Voice::OffsetRev(double v) {
  engine.reverseOffsetRaw = Unit(v);
  // Centred on the middle of the input: 0.5 means no offset, 0 gives -0.5 and 1 gives 0.5.
  engine.reverseOffset = v - 0.5;
}
void Voice::LoopMixRev(double v) { engine.reverseMix = Unit(v); }
void Voice::OverDrive(double v) {
  level.drive = Unit(v);
  // The gain runs from 0 to 6, so an input of 0.5 already triples the level.
  level.driveGain = 6.0f * level.drive;
}
// The unclamped input is recovered by the getter, which multiplies by the same 2000; change both
// together.
void Voice::Comb(double v) { filter.combRate = v / 2000.0; }
// Stored upside down: an amount of 1 gives a floor of 0, and the getter subtracts from 1 again.
void Voice::CombAmount(double v) { filter.combFloor = float(1.0 - v); }
void Voice::Osc(int k, double v) {
  // The stored frequency lies between 0.01 and 0.1, as the input is held to at least 0.1 before
  // the division; an input of 0 therefore reads back as about 0.1. A partial number outside 0..3
  // is ignored, which protects the array.
  if (k >= 0 && k < 4) osc.organFreq[size_t(k)] = double(ClampF(float(v), 0.1f, 1.0f)) / 10.0;
}
void Voice::OscMix(int k, double v) {
  // The floor of 0.1 holds for the level too, so this setter cannot turn a partial off completely.
  if (k >= 0 && k < 4) osc.organLevel[size_t(k)] = double(ClampF(float(v), 0.1f, 1.0f));
}
// Spans 2.4 to 24: an input of 0.5 gives 12. The getter divides by 24.
void Voice::OscSmooth(double v) { osc.organSmooth = double(ClampF(float(v), 0.1f, 1.0f)) * 24.0; }
void Voice::Feedback(double v) { feedback = Unit(v); }
void Voice::SawSize(double v) {
  osc.sawTune = Unit(v);
  // A higher tune shortens the period: inputs of 0, 0.5 and 1 give 288, 256 and 224.
  osc.sawPeriod = mojo::Trunc((0.5 - double(osc.sawTune)) * 64.0 + 256.0);
}
void Voice::SawAdd(double v) { osc.sawAdd = Unit(v); }
void Voice::SawMix(double v) { osc.sawMix = Unit(v); }
void Voice::PWMSize(double v) {
  osc.pwmWidthRaw = Unit(v);
  // The width lies in 0..256, so 0.5 gives 128. Both end values can be reached.
  osc.pwmWidth = mojo::Trunc(double(osc.pwmWidthRaw) * 256.0);
}
void Voice::PWMMix(double v) { osc.pwmMix = Unit(v); }
// Stored inverted and kept off 0: inputs of 0 and 1 give 1.1 and about 0.1. The getter applies the
// same subtraction to get the input back.
void Voice::FM1(double v) { osc.fmRatio1 = 1.1f - Unit(v); }
void Voice::FM2(double v) { osc.fmRatio2 = 1.1f - Unit(v); }
void Voice::FMAdd(double v) { osc.fmAdd = Unit(v); }
void Voice::FMMix(double v) { osc.fmMix = Unit(v); }
void Voice::TriSize(double v) {
  osc.triTune = Unit(v);
  // The same mapping as in SawSize, so equal tunes give the saw and the triangle equal periods.
  osc.triPeriod = mojo::Trunc((0.5 - double(osc.triTune)) * 64.0 + 256.0);
}
void Voice::TriAdd(double v) { osc.triAdd = Unit(v); }
void Voice::TriMix(double v) { osc.triMix = Unit(v); }
void Voice::PWMSTune(double v) {
  // The stored tune is clamped, the detune below is not. Inputs of 0, 0.5 and 1 give detunes of
  // -64, 0 and 64, and so periods of 576, 512 and 448.
  osc.subTune = Unit(v);
  // From the unclamped input, but never so far down that the period (512 - detune) leaves the
  // int range: a Tune of -1e300 or -infinity gives the longest period an int holds.
  osc.subDetune = std::max(mojo::Trunc((v - 0.5) * 128.0), 512 - INT32_MAX);
}
void Voice::PWMSSize(double v) {
  osc.subWidthRaw = Unit(v);
  // The same 0..256 scale as in PWMSize.
  osc.subWidth = mojo::Trunc(double(osc.subWidthRaw) * 256.0);
}
void Voice::PWMSMix(double v) { osc.subMix = Unit(v); }
void Voice::Bit2Crush(double v) {
  level.bitCrushRaw = float(v);
  // Stays a fraction rather than a whole number of bits and never falls under 1: inputs of 0, 0.5
  // and 1 give 1, 8 and 16. The getter returns the raw value above, not this one.
  level.bitCrushBits = ClampF(float(v * 16.0), 1.0f, 16.0f);
}
void Voice::Bit2CrushAmount(double v) { level.bitCrushMix = float(v); }
void Voice::GrainLength(double v) {
  // The floor of 0.01 keeps the grain from shrinking to nothing: with 44100 frames, an input of 0
  // still gives about 441. Like the loop start, the length in frames is tied to sampleLength at
  // the time of the call.
  engine.grainLengthRaw = ClampF(float(v), 0.01f, 1.0f);
  engine.grainLength = double(sampleLength) * engine.grainLengthRaw;
}
void Voice::GrainOffset(double v) {
  engine.grainOffsetRaw = Unit(v);
  // Counted in frames of the present sample: an input of 0.5 on 44100 frames gives 22050.
  engine.grainOffset = double(sampleLength) * engine.grainOffsetRaw;
}
void Voice::GrainMix(double v) { engine.grainMix = Unit(v); }
void Voice::MixLSpread(double v) {
  delay.spreadL = Unit(v);
  // The complement is stored with the share, so both must change in the same call.
  delay.spreadLInv = 1.0 - delay.spreadL;
}
void Voice::MixRSpread(double v) {
  delay.spreadR = Unit(v);
  delay.spreadRInv = 1.0 - delay.spreadR;
}
void Voice::Wavetable(double v) {
  engine.tablePos = Unit(v);
  // The order matters: tableIndex is copied before TableIndex() is called, so tablePrevIndex holds
  // the index from before this change.
  engine.tablePrevIndex = engine.tableIndex;
  engine.TableIndex();
}
void Voice::WavetableMinusMod(double v) {
  engine.tableMinus = Unit(v);
  // The modulation bounds also go into TableIndex(), but tablePrevIndex is left alone here and in
  // WavetablePlusMod; only a move of the table position itself records it.
  engine.TableIndex();
}
void Voice::WavetablePlusMod(double v) {
  engine.tablePlus = Unit(v);
  engine.TableIndex();
}
void Voice::WavetableMix(double v) { engine.tableMix = Unit(v); }
void Voice::ButterA(double v) { filter.butterA = Unit(v); }
void Voice::ButterB(double v) { filter.butterB = Unit(v); }
void Voice::ButterC(double v) { filter.butterMix = Unit(v); }
void Voice::BoostA(double v) {
  level.boostA = Unit(v);
  // Falls from 1 at an input of 0 to 0.5 at an input of 1. The divisor is at least 1, so it cannot
  // reach 0.
  level.boostDecay = 1.0 / (level.boostA + 1.0);
}
void Voice::BoostB(double v) { level.boostB = Unit(v); }
void Voice::BoostC(double v) { level.boostMix = Unit(v); }
void Voice::FX1(double v) { fx1 = Unit(v); }
void Voice::FX2(double v) { fx2 = Unit(v); }
void Voice::FX3(double v) { fx3 = Unit(v); }
void Voice::LowpassAmount(double v) { filter.lowpassAmount = Unit(v); }
void Voice::EnhanceAmount(double v) { filter.enhanceAmount = Unit(v); }
void Voice::VectorPos(int k, double v) {
  // A corner number outside 0..3 is ignored, as in Osc and OscMix.
  if (k >= 0 && k < 4) engine.vectorLen[size_t(k)] = Unit(v);
}
void Voice::VectorXPos(double v) { engine.vectorX = Unit(v); }
void Voice::VectorYPos(double v) { engine.vectorY = Unit(v); }
void Voice::VectorMix(double v) { engine.vectorMix = Unit(v); }
// Whole modes only (NaN gives 0), so what the input stores is the mode that plays.
void Voice::TorvoMode(double v) { engine.torvoMode = double(std::clamp(mojo::Trunc(v), 0, 4)); }

// ---------------------------------------------------------------- named input getters

double Voice::NoiseDepth() const { return osc.noiseDepth; }
double Voice::NoiseStereo() const { return osc.noiseStereo; }
double Voice::WhiteNoise() const { return osc.noiseLevel; }
double Voice::Grunge() const { return level.crushAmount; }
// The raw input, not the clamped period derived from it, so setting what was read changes nothing.
double Voice::BitCrush() const { return level.crunchBitsRaw; }
double Voice::BitCrushAmount() const { return level.crunchLevel; }
double Voice::Distort() const { return level.distortAmount; }
double Voice::DelayInput() const { return delay.delayInput; }
// May lie outside 0..1, since the setter keeps the input unclamped beside the clamped length.
double Voice::DelayTime() const { return delay.delayTime; }
double Voice::DelayOutput() const { return delay.delayOutput; }
double Voice::StereoDelay() const { return delay.stereoWidth; }
double Voice::StereoMix() const { return delay.stereoMix; }
double Voice::CompressTrigger() const { return double(level.compressTrigger); }
double Voice::CompressDecay() const { return level.compressDecay; }
double Voice::Flange() const { return delay.flangeRate; }
double Voice::FlangeMix() const { return double(delay.flangeMix); }
// Undoes the setter's 2 * v - 1: a stored 0.5 gives 0.75.
double Voice::Shape() const { return double(filter.shape) * 0.5 + 0.5; }
double Voice::FilterRes() const { return filter.filterRes; }
double Voice::FilterCutoff() const { return filter.filterCutoff; }
double Voice::FilterMix() const { return filter.filterWet; }
double Voice::LoopStart() const { return engine.startRaw; }
double Voice::LoopLength() const { return engine.loopLength; }
double Voice::LoopEnd() const { return engine.loopEndFrac; }
double Voice::LoopXFade() const { return engine.xfadeRaw; }
double Voice::LoopMix() const { return engine.loopMix; }
double Voice::OffsetRev() const { return engine.reverseOffsetRaw; }
double Voice::LoopMixRev() const { return engine.reverseMix; }
double Voice::OverDrive() const { return level.drive; }
// Must use the setter's divisor, or reading and setting again would shift the rate.
double Voice::Comb() const { return filter.combRate * 2000.0; }
double Voice::CombAmount() const { return 1.0 - double(filter.combFloor); }
// Undoes the division by 10 in Voice::Osc; the result is at least about 0.1 once that setter has
// run.
double Voice::Osc0() const { return osc.organFreq[0] * 10.0; }
double Voice::Osc0Mix() const { return osc.organLevel[0]; }
double Voice::Osc1() const { return osc.organFreq[1] * 10.0; }
double Voice::Osc1Mix() const { return osc.organLevel[1]; }
double Voice::Osc2() const { return osc.organFreq[2] * 10.0; }
double Voice::Osc2Mix() const { return osc.organLevel[2]; }
double Voice::Osc3() const { return osc.organFreq[3] * 10.0; }
double Voice::Osc3Mix() const { return osc.organLevel[3]; }
// Undoes the setter's factor of 24.
double Voice::OscSmooth() const { return osc.organSmooth / 24.0; }
double Voice::Feedback() const { return feedback; }
double Voice::SawSize() const { return osc.sawTune; }
double Voice::SawAdd() const { return osc.sawAdd; }
double Voice::SawMix() const { return osc.sawMix; }
double Voice::PWMSize() const { return osc.pwmWidthRaw; }
double Voice::PWMMix() const { return osc.pwmMix; }
// The subtraction is done in float, as in the setter, so the input comes back to within float
// rounding.
double Voice::FM1() const { return double(1.1f - osc.fmRatio1); }
double Voice::FM2() const { return double(1.1f - osc.fmRatio2); }
double Voice::FMAdd() const { return osc.fmAdd; }
double Voice::FMMix() const { return osc.fmMix; }
double Voice::TriSize() const { return osc.triTune; }
double Voice::TriAdd() const { return osc.triAdd; }
double Voice::TriMix() const { return osc.triMix; }
double Voice::PWMSTune() const { return osc.subTune; }
double Voice::PWMSSize() const { return osc.subWidthRaw; }
double Voice::PWMSMix() const { return osc.subMix; }
double Voice::Bit2Crush() const { return level.bitCrushRaw; }
double Voice::Bit2CrushAmount() const { return level.bitCrushMix; }
// The clamped input, not the length in frames, so it does not depend on the sample.
double Voice::GrainLength() const { return engine.grainLengthRaw; }
double Voice::GrainOffset() const { return engine.grainOffsetRaw; }
double Voice::GrainMix() const { return engine.grainMix; }
double Voice::ModPitch() const { return pitchMod; }
double Voice::Volume() const { return volume; }
double Voice::Pan() const { return pan; }
double Voice::MixLSpread() const { return delay.spreadL; }
double Voice::MixRSpread() const { return delay.spreadR; }
double Voice::Wavetable() const { return engine.tablePos; }
double Voice::WavetableMinusMod() const { return engine.tableMinus; }
double Voice::WavetablePlusMod() const { return engine.tablePlus; }
double Voice::WavetableMix() const { return engine.tableMix; }
double Voice::ButterA() const { return filter.butterA; }
double Voice::ButterB() const { return filter.butterB; }
double Voice::ButterC() const { return filter.butterMix; }
double Voice::BoostA() const { return level.boostA; }
double Voice::BoostB() const { return level.boostB; }
double Voice::BoostC() const { return level.boostMix; }
double Voice::FX1() const { return fx1; }
double Voice::FX2() const { return fx2; }
double Voice::FX3() const { return fx3; }
double Voice::EnhanceAmount() const { return filter.enhanceAmount; }
double Voice::Vector0Pos() const { return engine.vectorLen[0]; }
double Voice::Vector1Pos() const { return engine.vectorLen[1]; }
double Voice::Vector2Pos() const { return engine.vectorLen[2]; }
double Voice::Vector3Pos() const { return engine.vectorLen[3]; }
double Voice::VectorXPos() const { return engine.vectorX; }
double Voice::VectorYPos() const { return engine.vectorY; }
double Voice::VectorMix() const { return engine.vectorMix; }

// ---------------------------------------------------------------- inputs by number

// The row's input: a single-input kind answers to any input number.
static const FXInputRow* InputOf(int kind, int input) {
  // Shared by SetFXInput and GetFXInput, so both accept the same numbers. Inputs count from 1 and
  // the array from 0. Null covers an unknown kind as well as an input out of range, such as any
  // input of Mono.
  const FXKindInfo* k = FXInfo(kind);
  if (!k) return nullptr;
  if (k->singleInput) input = 1;
  if (input < 1 || input > k->inputCount) return nullptr;
  return &k->inputs[input - 1];
}

void Voice::SetFXInput(int kind, int input, double v) {
  // An unknown kind or input is passed over silently. Otherwise the row's setter does its own
  // clamping and updates the derived values.
  if (const FXInputRow* in = InputOf(kind, input)) in->set(*this, v);
}

double Voice::GetFXInput(int kind, int input) const {
  const FXInputRow* in = InputOf(kind, input);
  // 0 also stands for an input that does not exist, so a caller that must tell the two apart has
  // to check GetFXInputCount first.
  return in ? in->get(*this) : 0.0;
}

}  // namespace audio
