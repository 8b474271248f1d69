#include "duzozarer/synth/effectcatalogue.h"

#include <algorithm>
#include <cmath>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

namespace {

const FXKindInfo kKinds[FX_KINDS] = {
    {"Noise", 0, 3, {"Depth", "Stereo", "Mix"}},
    {"Bits", 1, 1, {"Amount"}},
    {"Crunch", 1, 2, {"Bits", "Crunch"}},
    {"Distort", 1, 1, {"Crunch"}},
    {"Delay", 2, 3, {"Input", "Time", "Out"}},
    {"Stereo", 2, 2, {"Delay", "Mix"}},
    {"Compress", 1, 2, {"Trigger", "Decay"}},
    {"Mono", 2, 0, {}},
    {"Phase", 2, 2, {"Amount", "Mix"}},
    {"Shaper", 3, 1, {"Ratio"}},
    {"Filter", 3, 3, {"Res", "Cutoff", "Mix"}},
    {"Sample", 0, 5, {"Start", "Loop", "LEnd", "XFade", "Mix"}},
    {"Sample R", 0, 2, {"Offset", "Mix"}},
    {"Drive", 1, 1, {"Volume"}},
    {"Comb", 3, 2, {"Res", "Mix"}},
    {"Organ", 0, 9, {"2", "Mix", "4", "Mix", "8", "Mix", "16", "Mix", "Smooth"}},
    {"FeedBk", 2, 1, {"Amount"}},
    {"Saw", 0, 3, {"Tune", "Add", "Mix"}},
    {"PWM", 0, 2, {"Width", "Mix"}},
    {"FM 1", 0, 4, {"FM1", "FM2", "Add", "Mix"}},
    {"FM 2", 0, 4, {"FM1", "FM2", "Add", "Mix"}},
    {"Tri", 0, 3, {"Tune", "Add", "Mix"}},
    {"PWM Sub", 0, 3, {"Tune", "Width", "Mix"}},
    {"BitCrush", 1, 2, {"Bits", "Mix"}},
    {"Granular", 0, 3, {"Length", "Offset", "Mix"}},
    {"OutPut", -1, 4, {"Note", "Pitch", "Volume", "Pan"}},
    {"L Store", 2, 0, {}},
    {"R Mix", 2, 2, {"L Mix", "R Mix"}},
    {"Wavetable64", 0, 4, {"Table", "-Mod", "+Mod", "Mix"}},
    {"Butter", 3, 3, {"A", "B", "Mix"}},
    {"Boost", 1, 3, {"A", "B", "Mix"}},
    {"FX", -1, 3, {"FX1", "FX2", "FX3"}},
    {"Lowpass", 3, 2, {"Amount", "Enhance"}},
    {"Vector", 0, 7, {"0 Len", "1 Len", "2 Len", "3 Len", "X Pos", "Y Pos", "Mix"}},
    {"Torvo IIz", 0, 6, {"Mode", "LpStart", "LpEnd", "Pan", "Tune", "Noise"}},
};

// A 0..1 input in single precision.
inline float Unit(double v) { return ClampF(float(v), 0.0f, 1.0f); }

}  // namespace

const FXKindInfo* FXInfo(int kind) { return (kind >= 0 && kind < FX_KINDS) ? &kKinds[kind] : nullptr; }

bool FXSingleInput(int kind) { return kind == 1 || kind == 3 || kind == 9 || kind == 13 || kind == 16; }

int FXBlock(int kind) {
  if (kind < 0 || kind > 34 || kind == 7 || kind == 26) return -1;
  if (kind <= 6) return kind;
  if (kind <= 19) return kind - 1;
  if (kind == 20) return 18;
  if (kind <= 25) return kind - 2;
  return kind - 3;
}

bool FXFromRef(int ref, int& kind, int& input) {
  if (ref <= 0) return false;
  int block = ref / 10;
  input = ref % 10;
  if (block <= 6)
    kind = block;
  else if (block <= 18)
    kind = block + 1;
  else if (block <= 23)
    kind = block + 2;
  else if (block <= 31)
    kind = block + 3;
  else
    return false;
  return input >= 1 && input <= kKinds[kind].inputCount;
}

// ---------------------------------------------------------------- catalogue on the voice

std::string Voice::GetFXName(int kind) {
  const FXKindInfo* k = FXInfo(kind);
  return k ? k->name : "";
}

int Voice::GetFXKind(int kind) {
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
  if (FXSingleInput(kind)) return k->inputs[0];
  if (input < 1 || input > k->inputCount) return "";
  return k->inputs[input - 1];
}

int Voice::GetFXInputRef(int kind, int input) {
  const FXKindInfo* k = FXInfo(kind);
  int block = FXBlock(kind);
  if (!k || block < 0) return -1;
  if (FXSingleInput(kind)) return block * 10 + 1;
  if (input < 1 || input > k->inputCount) return -1;
  return block * 10 + input;
}

void Voice::SetFXInputRef(int ref, double value) {
  int kind, input;
  if (FXFromRef(ref, kind, input)) SetFXInput(kind, input, value);
}

// ---------------------------------------------------------------- named input setters

void Voice::NoiseDepth(double v) {
  noiseDepth = Unit(v);
  noiseHold = mojo::Trunc(double(noiseDepth) * 256.0) + 1;
}
void Voice::NoiseStereo(double v) {
  noiseStereo = Unit(v);
  noiseMono = 1.0f - noiseStereo;
}
void Voice::WhiteNoise(double v) { noiseLevel = Unit(v); }
void Voice::Grunge(double v) {
  crushAmount = Unit(v);
  crushSteps = mojo::Trunc(double(crushAmount) * 25531.0 + 1.0);
}
void Voice::BitCrush(double v) {
  crunchBitsRaw = float(v);
  crunchPeriod = mojo::Trunc(ClampD(v * 16.0, 0, 16));
}
void Voice::BitCrushAmount(double v) { crunchLevel = float(v); }
void Voice::Distort(double v) {
  distortAmount = Unit(v);
  distortKeep = 1.0f - distortAmount;
}
void Voice::DelayInput(double v) { delayInput = Unit(v); }
void Voice::DelayTime(double v) {
  delayTime = v;
  delayLength = mojo::Trunc(double(Unit(v)) * 6024.0);
}
void Voice::DelayOutput(double v) { delayOutput = Unit(v); }
void Voice::StereoDelay(double v) {
  stereoWidth = v;
  stereoOffset = StereoOffsetOf(v);
}
void Voice::StereoMix(double v) { stereoMix = v; }
void Voice::CompressTrigger(double v) { compressTrigger = float(v); }
void Voice::CompressDecay(double v) {
  compressDecay = v;
  compressStep = (1.0 - v) / 100.0;
}
void Voice::Flange(double v) { flangeRate = Unit(v); }
void Voice::FlangeMix(double v) { flangeMix = Unit(v); }
void Voice::Shape(double v) { shape = ClampF(float(2.0 * v - 1.0), -1.0f, 1.0f); }
void Voice::FilterRes(double v) { filterRes = ClampF(float(v), 0.1f, 1.0f); }
void Voice::FilterCutoff(double v) { filterCutoff = Unit(v); }
void Voice::FilterMix(double v) {
  filterWet = Unit(v);
  filterDry = float(1.0 - v);
}
void Voice::LoopStart(double v) {
  startRaw = Unit(v);
  startPos = double(sampleLength) * startRaw * 0.25;
}
void Voice::LoopLength(double v) { loopLength = Unit(v); }
void Voice::LoopEnd(double v) { loopEndFrac = Unit(v); }
void Voice::LoopXFade(double v) {
  xfadeRaw = Unit(v);
  xfadeFrames = mojo::Trunc(double(xfadeRaw) * 1024.0);
}
void Voice::LoopMix(double v) { loopMix = Unit(v); }
void Voice::OffsetRev(double v) {
  reverseOffsetRaw = Unit(v);
  reverseOffset = v - 0.5;
}
void Voice::LoopMixRev(double v) { reverseMix = Unit(v); }
void Voice::OverDrive(double v) {
  drive = Unit(v);
  driveGain = 6.0f * drive;
}
void Voice::Comb(double v) { combRate = v / 2000.0; }
void Voice::CombAmount(double v) { combFloor = float(1.0 - v); }
void Voice::Osc(int k, double v) {
  if (k >= 0 && k < 4) organFreq[size_t(k)] = double(ClampF(float(v), 0.1f, 1.0f)) / 10.0;
}
void Voice::OscMix(int k, double v) {
  if (k >= 0 && k < 4) organLevel[size_t(k)] = double(ClampF(float(v), 0.1f, 1.0f));
}
void Voice::OscSmooth(double v) { organSmooth = double(ClampF(float(v), 0.1f, 1.0f)) * 24.0; }
void Voice::Feedback(double v) { feedback = Unit(v); }
void Voice::SawSize(double v) {
  sawTune = Unit(v);
  sawPeriod = mojo::Trunc((0.5 - double(sawTune)) * 64.0 + 256.0);
}
void Voice::SawAdd(double v) { sawAdd = Unit(v); }
void Voice::SawMix(double v) { sawMix = Unit(v); }
void Voice::PWMSize(double v) {
  pwmWidthRaw = Unit(v);
  pwmWidth = mojo::Trunc(double(pwmWidthRaw) * 256.0);
}
void Voice::PWMMix(double v) { pwmMix = Unit(v); }
void Voice::FM1(double v) { fmRatio1 = 1.1f - Unit(v); }
void Voice::FM2(double v) { fmRatio2 = 1.1f - Unit(v); }
void Voice::FMAdd(double v) { fmAdd = Unit(v); }
void Voice::FMMix(double v) { fmMix = Unit(v); }
void Voice::TriSize(double v) {
  triTune = Unit(v);
  triPeriod = mojo::Trunc((0.5 - double(triTune)) * 64.0 + 256.0);
}
void Voice::TriAdd(double v) { triAdd = Unit(v); }
void Voice::TriMix(double v) { triMix = Unit(v); }
void Voice::PWMSTune(double v) {
  subTune = Unit(v);
  subDetune = mojo::Trunc((v - 0.5) * 128.0);
}
void Voice::PWMSSize(double v) {
  subWidthRaw = Unit(v);
  subWidth = mojo::Trunc(double(subWidthRaw) * 256.0);
}
void Voice::PWMSMix(double v) { subMix = Unit(v); }
void Voice::Bit2Crush(double v) {
  bitCrushRaw = float(v);
  bitCrushBits = ClampF(float(v * 16.0), 1.0f, 16.0f);
}
void Voice::Bit2CrushAmount(double v) { bitCrushMix = float(v); }
void Voice::GrainLength(double v) {
  grainLengthRaw = ClampF(float(v), 0.01f, 1.0f);
  grainLength = double(sampleLength) * grainLengthRaw;
}
void Voice::GrainOffset(double v) {
  grainOffsetRaw = Unit(v);
  grainOffset = double(sampleLength) * grainOffsetRaw;
}
void Voice::GrainMix(double v) { grainMix = Unit(v); }
void Voice::MixLSpread(double v) {
  spreadL = Unit(v);
  spreadLInv = 1.0 - spreadL;
}
void Voice::MixRSpread(double v) {
  spreadR = Unit(v);
  spreadRInv = 1.0 - spreadR;
}
void Voice::Wavetable(double v) {
  tablePos = Unit(v);
  tablePrevIndex = tableIndex;
  TableIndex();
}
void Voice::WavetableMinusMod(double v) {
  tableMinus = Unit(v);
  TableIndex();
}
void Voice::WavetablePlusMod(double v) {
  tablePlus = Unit(v);
  TableIndex();
}
void Voice::WavetableMix(double v) { tableMix = Unit(v); }
void Voice::ButterA(double v) { butterA = Unit(v); }
void Voice::ButterB(double v) { butterB = Unit(v); }
void Voice::ButterC(double v) { butterMix = Unit(v); }
void Voice::BoostA(double v) {
  boostA = Unit(v);
  boostDecay = 1.0 / (boostA + 1.0);
}
void Voice::BoostB(double v) { boostB = Unit(v); }
void Voice::BoostC(double v) { boostMix = Unit(v); }
void Voice::FX1(double v) { fx1 = Unit(v); }
void Voice::FX2(double v) { fx2 = Unit(v); }
void Voice::FX3(double v) { fx3 = Unit(v); }
void Voice::LowpassAmount(double v) { lowpassAmount = Unit(v); }
void Voice::EnhanceAmount(double v) { enhanceAmount = Unit(v); }
void Voice::VectorPos(int k, double v) {
  if (k >= 0 && k < 4) vectorLen[size_t(k)] = Unit(v);
}
void Voice::VectorXPos(double v) { vectorX = Unit(v); }
void Voice::VectorYPos(double v) { vectorY = Unit(v); }
void Voice::VectorMix(double v) { vectorMix = Unit(v); }
void Voice::TorvoMode(double v) { torvoMode = ClampD(v, 0, 4); }

// ---------------------------------------------------------------- named input getters

double Voice::NoiseDepth() const { return noiseDepth; }
double Voice::NoiseStereo() const { return noiseStereo; }
double Voice::WhiteNoise() const { return noiseLevel; }
double Voice::Grunge() const { return crushAmount; }
double Voice::BitCrush() const { return crunchBitsRaw; }
double Voice::BitCrushAmount() const { return crunchLevel; }
double Voice::Distort() const { return distortAmount; }
double Voice::DelayInput() const { return delayInput; }
double Voice::DelayTime() const { return delayTime; }
double Voice::DelayOutput() const { return delayOutput; }
double Voice::StereoDelay() const { return stereoWidth; }
double Voice::StereoMix() const { return stereoMix; }
double Voice::CompressTrigger() const { return double(compressTrigger); }
double Voice::CompressDecay() const { return compressDecay; }
double Voice::Flange() const { return flangeRate; }
double Voice::FlangeMix() const { return double(flangeMix); }
double Voice::Shape() const { return double(shape) * 0.5 + 0.5; }
double Voice::FilterRes() const { return filterRes; }
double Voice::FilterCutoff() const { return filterCutoff; }
double Voice::FilterMix() const { return filterWet; }
double Voice::LoopStart() const { return startRaw; }
double Voice::LoopLength() const { return loopLength; }
double Voice::LoopEnd() const { return loopEndFrac; }
double Voice::LoopXFade() const { return xfadeRaw; }
double Voice::LoopMix() const { return loopMix; }
double Voice::OffsetRev() const { return reverseOffsetRaw; }
double Voice::LoopMixRev() const { return reverseMix; }
double Voice::OverDrive() const { return drive; }
double Voice::Comb() const { return combRate * 2000.0; }
double Voice::CombAmount() const { return 1.0 - double(combFloor); }
double Voice::Osc0() const { return organFreq[0] * 10.0; }
double Voice::Osc0Mix() const { return organLevel[0]; }
double Voice::Osc1() const { return organFreq[1] * 10.0; }
double Voice::Osc1Mix() const { return organLevel[1]; }
double Voice::Osc2() const { return organFreq[2] * 10.0; }
double Voice::Osc2Mix() const { return organLevel[2]; }
double Voice::Osc3() const { return organFreq[3] * 10.0; }
double Voice::Osc3Mix() const { return organLevel[3]; }
double Voice::OscSmooth() const { return organSmooth / 24.0; }
double Voice::Feedback() const { return feedback; }
double Voice::SawSize() const { return sawTune; }
double Voice::SawAdd() const { return sawAdd; }
double Voice::SawMix() const { return sawMix; }
double Voice::PWMSize() const { return pwmWidthRaw; }
double Voice::PWMMix() const { return pwmMix; }
double Voice::FM1() const { return double(1.1f - fmRatio1); }
double Voice::FM2() const { return double(1.1f - fmRatio2); }
double Voice::FMAdd() const { return fmAdd; }
double Voice::FMMix() const { return fmMix; }
double Voice::TriSize() const { return triTune; }
double Voice::TriAdd() const { return triAdd; }
double Voice::TriMix() const { return triMix; }
double Voice::PWMSTune() const { return subTune; }
double Voice::PWMSSize() const { return subWidthRaw; }
double Voice::PWMSMix() const { return subMix; }
double Voice::Bit2Crush() const { return bitCrushRaw; }
double Voice::Bit2CrushAmount() const { return bitCrushMix; }
double Voice::GrainLength() const { return grainLengthRaw; }
double Voice::GrainOffset() const { return grainOffsetRaw; }
double Voice::GrainMix() const { return grainMix; }
double Voice::ModPitch() const { return pitchMod; }
double Voice::Volume() const { return volume; }
double Voice::Pan() const { return pan; }
double Voice::MixLSpread() const { return spreadL; }
double Voice::MixRSpread() const { return spreadR; }
double Voice::Wavetable() const { return tablePos; }
double Voice::WavetableMinusMod() const { return tableMinus; }
double Voice::WavetablePlusMod() const { return tablePlus; }
double Voice::WavetableMix() const { return tableMix; }
double Voice::ButterA() const { return butterA; }
double Voice::ButterB() const { return butterB; }
double Voice::ButterC() const { return butterMix; }
double Voice::BoostA() const { return boostA; }
double Voice::BoostB() const { return boostB; }
double Voice::BoostC() const { return boostMix; }
double Voice::FX1() const { return fx1; }
double Voice::FX2() const { return fx2; }
double Voice::FX3() const { return fx3; }
double Voice::EnhanceAmount() const { return enhanceAmount; }
double Voice::Vector0Pos() const { return vectorLen[0]; }
double Voice::Vector1Pos() const { return vectorLen[1]; }
double Voice::Vector2Pos() const { return vectorLen[2]; }
double Voice::Vector3Pos() const { return vectorLen[3]; }
double Voice::VectorXPos() const { return vectorX; }
double Voice::VectorYPos() const { return vectorY; }
double Voice::VectorMix() const { return vectorMix; }

// ---------------------------------------------------------------- inputs by number

void Voice::SetFXInput(int kind, int input, double v) {
  switch (kind) {
    case 0:
      if (input == 1) NoiseDepth(v);
      else if (input == 2) NoiseStereo(v);
      else if (input == 3) WhiteNoise(v);
      break;
    case 1: Grunge(v); break;
    case 2:
      if (input == 1) BitCrush(v);
      else if (input == 2) BitCrushAmount(v);
      break;
    case 3: Distort(v); break;
    case 4:
      if (input == 1) DelayInput(v);
      else if (input == 2) DelayTime(v);
      else if (input == 3) DelayOutput(v);
      break;
    case 5:
      if (input == 1) StereoDelay(v);
      else if (input == 2) StereoMix(v);
      break;
    case 6:
      if (input == 1) CompressTrigger(v);
      else if (input == 2) CompressDecay(v);
      break;
    case 8:
      if (input == 1) Flange(v);
      else if (input == 2) FlangeMix(v);
      break;
    case 9: Shape(v); break;
    case 10:
      if (input == 1) FilterRes(v);
      else if (input == 2) FilterCutoff(v);
      else if (input == 3) FilterMix(v);
      break;
    case 11:
      if (input == 1) LoopStart(v);
      else if (input == 2) LoopLength(v);
      else if (input == 3) LoopEnd(v);
      else if (input == 4) LoopXFade(v);
      else if (input == 5) LoopMix(v);
      break;
    case 12:
      if (input == 1) OffsetRev(v);
      else if (input == 2) LoopMixRev(v);
      break;
    case 13: OverDrive(v); break;
    case 14:
      if (input == 1) Comb(v);
      else if (input == 2) CombAmount(v);
      break;
    case 15:
      if (input >= 1 && input <= 8) {
        if (input % 2 == 1) Osc((input - 1) / 2, v);
        else OscMix((input - 1) / 2, v);
      } else if (input == 9) {
        OscSmooth(v);
      }
      break;
    case 16: Feedback(v); break;
    case 17:
      if (input == 1) SawSize(v);
      else if (input == 2) SawAdd(v);
      else if (input == 3) SawMix(v);
      break;
    case 18:
      if (input == 1) PWMSize(v);
      else if (input == 2) PWMMix(v);
      break;
    case 19:
    case 20:
      if (input == 1) FM1(v);
      else if (input == 2) FM2(v);
      else if (input == 3) FMAdd(v);
      else if (input == 4) FMMix(v);
      break;
    case 21:
      if (input == 1) TriSize(v);
      else if (input == 2) TriAdd(v);
      else if (input == 3) TriMix(v);
      break;
    case 22:
      if (input == 1) PWMSTune(v);
      else if (input == 2) PWMSSize(v);
      else if (input == 3) PWMSMix(v);
      break;
    case 23:
      if (input == 1) Bit2Crush(v);
      else if (input == 2) Bit2CrushAmount(v);
      break;
    case 24:
      if (input == 1) GrainLength(v);
      else if (input == 2) GrainOffset(v);
      else if (input == 3) GrainMix(v);
      break;
    case 25:
      if (input == 1) Note(mojo::Trunc(v * 128.0));
      else if (input == 2) ModPitch(v);
      else if (input == 3) Volume(double(Unit(v)));
      else if (input == 4) Pan(double(Unit(v)));
      break;
    case 27:
      if (input == 1) MixLSpread(v);
      else if (input == 2) MixRSpread(v);
      break;
    case 28:
      if (input == 1) Wavetable(v);
      else if (input == 2) WavetableMinusMod(v);
      else if (input == 3) WavetablePlusMod(v);
      else if (input == 4) WavetableMix(v);
      break;
    case 29:
      if (input == 1) ButterA(v);
      else if (input == 2) ButterB(v);
      else if (input == 3) ButterC(v);
      break;
    case 30:
      if (input == 1) BoostA(v);
      else if (input == 2) BoostB(v);
      else if (input == 3) BoostC(v);
      break;
    case 31:
      if (input == 1) FX1(v);
      else if (input == 2) FX2(v);
      else if (input == 3) FX3(v);
      break;
    case 32:
      if (input == 1) LowpassAmount(v);
      else if (input == 2) EnhanceAmount(v);
      break;
    case 33:
      if (input >= 1 && input <= 4) VectorPos(input - 1, v);
      else if (input == 5) VectorXPos(v);
      else if (input == 6) VectorYPos(v);
      else if (input == 7) VectorMix(v);
      break;
    case 34:
      if (input == 1) {
        torvoMode = double(std::clamp(mojo::Trunc(v), 0, 4));
      } else if (input >= 2 && input <= 6) {
        static constexpr TorvoControl controlOf[5] = {TorvoControl::LoopStart, TorvoControl::LoopEnd,
                                                      TorvoControl::Pan, TorvoControl::BTune,
                                                      TorvoControl::Noise};
        SetTorvoControl(*this, controlOf[input - 2], double(mojo::Trunc(v)));
        if (input == 5) bTuneFactor = BTuneFactorOf(TorvoBTuneVal());
      }
      break;
    default: break;
  }
}

double Voice::GetFXInput(int kind, int input) const {
  switch (kind) {
    case 0: return input == 1 ? noiseDepth : input == 2 ? noiseStereo : input == 3 ? noiseLevel : 0.0;
    case 1: return crushAmount;
    case 2: return input == 1 ? crunchBitsRaw : input == 2 ? crunchLevel : 0.0;
    case 3: return distortAmount;
    case 4: return input == 1 ? delayInput : input == 2 ? delayTime : input == 3 ? delayOutput : 0.0;
    case 5: return input == 1 ? stereoWidth : input == 2 ? stereoMix : 0.0;
    case 6: return input == 1 ? double(compressTrigger) : input == 2 ? compressDecay : 0.0;
    case 8: return input == 1 ? flangeRate : input == 2 ? double(flangeMix) : 0.0;
    case 9: return double(shape) * 0.5 + 0.5;
    case 10: return input == 1 ? filterRes : input == 2 ? filterCutoff : input == 3 ? filterWet : 0.0;
    case 11:
      switch (input) {
        case 1: return startRaw;
        case 2: return loopLength;
        case 3: return loopEndFrac;
        case 4: return xfadeRaw;
        case 5: return loopMix;
        default: return 0.0;
      }
    case 12: return input == 1 ? reverseOffsetRaw : input == 2 ? reverseMix : 0.0;
    case 13: return drive;
    case 14: return input == 1 ? combRate * 2000.0 : input == 2 ? 1.0 - double(combFloor) : 0.0;
    case 15:
      if (input >= 1 && input <= 8) {
        size_t k = size_t((input - 1) / 2);
        return input % 2 == 1 ? organFreq[k] * 10.0 : organLevel[k];
      }
      return input == 9 ? organSmooth / 24.0 : 0.0;
    case 16: return feedback;
    case 17: return input == 1 ? sawTune : input == 2 ? sawAdd : input == 3 ? sawMix : 0.0;
    case 18: return input == 1 ? pwmWidthRaw : input == 2 ? pwmMix : 0.0;
    case 19:
    case 20:
      switch (input) {
        case 1: return double(1.1f - fmRatio1);
        case 2: return double(1.1f - fmRatio2);
        case 3: return fmAdd;
        case 4: return fmMix;
        default: return 0.0;
      }
    case 21: return input == 1 ? triTune : input == 2 ? triAdd : input == 3 ? triMix : 0.0;
    case 22: return input == 1 ? subTune : input == 2 ? subWidthRaw : input == 3 ? subMix : 0.0;
    case 23: return input == 1 ? bitCrushRaw : input == 2 ? bitCrushMix : 0.0;
    case 24: return input == 1 ? grainLengthRaw : input == 2 ? grainOffsetRaw : input == 3 ? grainMix : 0.0;
    case 25:
      switch (input) {
        case 1: return double(note) / 128.0;
        case 2: return pitchMod;
        case 3: return volume;
        case 4: return pan;
        default: return 0.0;
      }
    case 27: return input == 1 ? spreadL : input == 2 ? spreadR : 0.0;
    case 28:
      switch (input) {
        case 1: return tablePos;
        case 2: return tableMinus;
        case 3: return tablePlus;
        case 4: return tableMix;
        default: return 0.0;
      }
    case 29: return input == 1 ? butterA : input == 2 ? butterB : input == 3 ? butterMix : 0.0;
    case 30: return input == 1 ? boostA : input == 2 ? boostB : input == 3 ? boostMix : 0.0;
    case 31: return input == 1 ? fx1 : input == 2 ? fx2 : input == 3 ? fx3 : 0.0;
    case 32: return input == 1 ? lowpassAmount : input == 2 ? enhanceAmount : 0.0;
    case 33:
      if (input >= 1 && input <= 4) return vectorLen[size_t(input - 1)];
      return input == 5 ? vectorX : input == 6 ? vectorY : input == 7 ? vectorMix : 0.0;
    case 34:
      switch (input) {
        case 1: return torvoMode;
        case 2: return controls.Code(TorvoControl::LoopStart);
        case 3: return controls.Code(TorvoControl::LoopEnd);
        case 4: return controls.Code(TorvoControl::Pan);
        case 5: return controls.Code(TorvoControl::BTune);
        case 6: return controls.Code(TorvoControl::Noise);
        default: return 0.0;
      }
    default: return 0.0;
  }
}

}  // namespace audio
