// The effect kinds that make sound instead of reading the sample: 0 Noise and the oscillators
// 15 Organ, 17 Saw, 18 PWM, 19 FM 1, 20 FM 2, 21 Tri and 22 PWM Sub. The oscillators take their
// phase from the main play position, so they follow the note's pitch and glide.
#include <bit>
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"

namespace audio {

namespace {

// Each oscillator's value at the play position x, from its own state alone.

inline void NoiseStep(OscillatorState& s, TorvoControls& draws, int frame) {
  int hold = s.noiseHold > 0 ? s.noiseHold : 1;
  if (frame % hold == 0) {
    s.noiseValueL = double(s.noiseLevel) * draws.Draw(-1.0, 1.0) * 0.4;
    s.noiseValueR = double(s.noiseMono) * s.noiseValueL +
                    double(s.noiseStereo) * (double(s.noiseLevel) * draws.Draw(-1.0, 1.0) * 0.4);
  }
}

constexpr double ORGAN_PERIODS[4] = {256, 128, 64, 32};

// The organ's drawbars as they stand for a fragment (or a frame).
struct OrganKernel {
  double freq[4], level[4], smooth;

  explicit OrganKernel(const OscillatorState& s) : smooth(s.organSmooth) {
    for (int k = 0; k < 4; ++k) {
      freq[k] = s.organFreq[size_t(k)];
      level[k] = s.organLevel[size_t(k)];
    }
  }
  // Drawbar k's value, x going on from the remainder by the period before (or the play
  // position) to the remainder by its own: the remainder by 2P is exact, and so is its
  // remainder by P, the remainder of the play position by P.
  double Drawbar(int k, double& x) const {
    const double P = ORGAN_PERIODS[k];
    x = FmodPow2(x, P);
    double arg = freq[k] * x;
    // sin gives a zero of either sign back as it is (a frequency of 0 is the usual first drawbar).
    double v = (arg == 0 ? arg : std::sin(arg)) * level[k];
    if (x > P - smooth) v *= 1.0 - (x - P + smooth) / smooth;
    return v;
  }
  // The drawbars' sum at play position x, in drawbar order.
  double Frame(double x) const {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += Drawbar(k, x);
    return sum;
  }
  static void Mix(double& l, double& r, double sum) {
    l = (l + sum) * 0.5;
    r = (r + sum) * 0.5;
  }
};

inline double SawValue(const OscillatorState& s, double x) {
  double main = FmodPow2(x, 256.0) * (1.0 / 256.0) - 0.5;
  double second = FmodWhole(x, double(s.sawPeriod)) / s.sawPeriod - 0.5;
  return double(s.sawMix) * (double(s.sawAdd) * second + main);
}

inline double PWMValue(const OscillatorState& s, double x) {
  double u = FmodPow2(x, 256.0) < s.pwmWidth ? 0.5 : -0.5;
  return double(s.pwmMix) * u;
}

// sin of FM 2's add, made again only when the control changes.
inline double SinOfFmAdd(OscillatorState& s) {
  if (std::bit_cast<uint32_t>(s.fmAdd) != std::bit_cast<uint32_t>(s.sinFmAddOf)) {
    s.sinFmAdd = std::sin(double(s.fmAdd));
    s.sinFmAddOf = s.fmAdd;
  }
  return s.sinFmAdd;
}

// The FM kinds as they stand for a fragment (or a frame): a frame is its two sines' arguments
// at the play position, the sines, and the value from them.
struct FM1Kernel {
  double divA, ratio2, divB, mix, add;

  explicit FM1Kernel(const OscillatorState& s)
      : divA(double(s.fmRatio1 * 32.0f)),
        ratio2(double(s.fmRatio2)),
        divB(double(s.fmRatio2 * 64.0f)),
        mix(double(s.fmMix * 0.5f)),
        add(double(s.fmAdd)) {}
  double ArgA(double x) const { return FmodPow2(x, 128.0) / divA; }
  double ArgB(double x) const { return FmodPow2(x, 512.0) / ratio2 / divB; }
  double Value(double sinA, double sinB) const { return mix * (add * sinB + sinA); }
  double Frame(double x) const { return Value(std::sin(ArgA(x)), std::sin(ArgB(x))); }
};

// FM 2 takes the sine of each inner sine.
struct FM2Kernel {
  double divA, divB, mix, sinAdd;

  explicit FM2Kernel(OscillatorState& s)
      : divA(double(s.fmRatio1 * 64.0f)),
        divB(double(s.fmRatio2 * 32.0f)),
        mix(double(s.fmMix * 0.5f)),
        sinAdd(SinOfFmAdd(s)) {}
  double ArgA(double x) const { return FmodPow2(x, 512.0) / divA; }
  double ArgB(double x) const { return FmodPow2(x, 256.0) / divB; }
  double Value(double innerA, double innerB) const {
    return mix * (sinAdd * std::sin(innerB) + std::sin(innerA));
  }
  double Frame(double x) const { return Value(std::sin(ArgA(x)), std::sin(ArgB(x))); }
};

inline double TriValue(const OscillatorState& s, double x) {
  double t = double(s.triAdd) * (FmodWhole(x, double(s.triPeriod)) / s.triPeriod - 0.5) +
             FmodPow2(x, 256.0) * (1.0 / 256.0) - 0.5;
  double u = std::fabs(t) - 0.25;
  return double(2.0f * s.triMix) * u;
}

inline double PWMSubValue(const OscillatorState& s, double x) {
  int period = 512 - s.subDetune;
  // A Tune input far outside 0..1 can leave no period at all: the pulse then stays low.
  double u = (period > 0 && FmodWhole(x, double(period)) < s.subWidth) ? 0.5 : -0.5;
  return double(s.subMix) * u;
}

}  // namespace

void Voice::FxNoise() {
  NoiseStep(osc, controls, frameCounter);
  accL += osc.noiseValueL;
  accR += osc.noiseValueR;
  positionIndicator = view_.frames > 0 ? float(FmodFast(playPos, double(view_.frames))) : 0.0f;
}

void Voice::FxOrgan() { OrganKernel::Mix(accL, accR, OrganKernel(osc).Frame(playPos)); }

namespace {
inline void AddBoth(double& l, double& r, double v) {
  l += v;
  r += v;
}
}  // namespace

void BlockOrgan(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  // Drawbar by drawbar over the fragment, so that the sines of one pass, which do not wait on
  // each other, overlap in the processor; each frame's sum in drawbar order.
  const OrganKernel k(v.osc);
  double x[512], sum[512];
  for (int i = 0; i < n; ++i) {
    x[i] = pos[i];
    sum[i] = 0;
  }
  for (int d = 0; d < 4; ++d)
    for (int i = 0; i < n; ++i) sum[i] += k.Drawbar(d, x[i]);
  for (int i = 0; i < n; ++i) OrganKernel::Mix(L[i], R[i], sum[i]);
}

void Voice::FxSaw() { AddBoth(accL, accR, SawValue(osc, playPos)); }
void Voice::FxPWM() { AddBoth(accL, accR, PWMValue(osc, playPos)); }
void Voice::FxFM1() { AddBoth(accL, accR, FM1Kernel(osc).Frame(playPos)); }
void Voice::FxFM2() { AddBoth(accL, accR, FM2Kernel(osc).Frame(playPos)); }
void Voice::FxTri() { AddBoth(accL, accR, TriValue(osc, playPos)); }
void Voice::FxPWMSub() { AddBoth(accL, accR, PWMSubValue(osc, playPos)); }

namespace {
// FM 2's inner sine of frame i: FM 1's of the same frame in this voice where the argument
// matches it bit for bit.
inline double InnerSine(const OscillatorState::FmSines& fm1, int i, double arg) {
  if (std::bit_cast<uint64_t>(arg) == std::bit_cast<uint64_t>(fm1.argB[i])) return fm1.sinB[i];
  if (std::bit_cast<uint64_t>(arg) == std::bit_cast<uint64_t>(fm1.argA[i])) return fm1.sinA[i];
  return std::sin(arg);
}
}  // namespace

// Each pass's sines are independent of each other, so the processor overlaps them.
void BlockFM1(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  const FM1Kernel k(v.osc);
  OscillatorState::FmSines& s = v.osc.fm1Sines;
  for (int i = 0; i < n; ++i) {
    // Read once: the store to argA could alias pos as far as the compiler knows.
    const double x = pos[i];
    s.argA[i] = k.ArgA(x);
    s.argB[i] = k.ArgB(x);
  }
  for (int i = 0; i < n; ++i) {
    s.sinA[i] = std::sin(s.argA[i]);
    s.sinB[i] = std::sin(s.argB[i]);
  }
  for (int i = 0; i < n; ++i) AddBoth(L[i], R[i], k.Value(s.sinA[i], s.sinB[i]));
}
void BlockFM2(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  // The inner sines of all frames first, then the outer ones.
  const FM2Kernel k(v.osc);
  const OscillatorState::FmSines& fm1 = v.osc.fm1Sines;
  double innerA[512], innerB[512];
  for (int i = 0; i < n; ++i) {
    innerA[i] = InnerSine(fm1, i, k.ArgA(pos[i]));
    innerB[i] = InnerSine(fm1, i, k.ArgB(pos[i]));
  }
  for (int i = 0; i < n; ++i) AddBoth(L[i], R[i], k.Value(innerA[i], innerB[i]));
}

}  // namespace audio
