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

inline void NoiseStep(OscillatorState& s, int frame) {
  int hold = s.noiseHold > 0 ? s.noiseHold : 1;
  if (frame % hold == 0) {
    s.noiseValueL = double(s.noiseLevel) * mojo::Rnd(-1.0, 1.0) * 0.4;
    s.noiseValueR = double(s.noiseMono) * s.noiseValueL + double(s.noiseStereo) * (double(s.noiseLevel) * mojo::Rnd(-1.0, 1.0) * 0.4);
  }
}

constexpr double ORGAN_PERIODS[4] = {256, 128, 64, 32};

// Drawbar k's value at x, the play position's remainder by its period P.
inline double DrawbarValue(const OscillatorState& s, int k, double P, double x) {
  double arg = s.organFreq[size_t(k)] * x;
  // sin gives a zero of either sign back as it is (a frequency of 0 is the usual first drawbar).
  double v = (arg == 0 ? arg : std::sin(arg)) * s.organLevel[size_t(k)];
  if (x > P - s.organSmooth) v *= 1.0 - (x - P + s.organSmooth) / s.organSmooth;
  return v;
}

inline double OrganValue(const OscillatorState& s, double x0) {
  double sum = 0;
  double x = x0;
  for (int k = 0; k < 4; ++k) {
    // The remainder by 2P is exact, and so is its remainder by P: the remainder of x0 by P.
    x = FmodPow2(x, ORGAN_PERIODS[k]);
    sum += DrawbarValue(s, k, ORGAN_PERIODS[k], x);
  }
  return sum;
}

inline double SawValue(const OscillatorState& s, double x) {
  double main = FmodPow2(x, 256.0) * (1.0 / 256.0) - 0.5;
  double second = FmodWhole(x, double(s.sawPeriod)) / s.sawPeriod - 0.5;
  return double(s.sawMix) * (double(s.sawAdd) * second + main);
}

inline double PWMValue(const OscillatorState& s, double x) {
  double u = FmodPow2(x, 256.0) < s.pwmWidth ? 0.5 : -0.5;
  return double(s.pwmMix) * u;
}

inline double FM1Value(const OscillatorState& s, double x) {
  double a = std::sin(FmodPow2(x, 128.0) / double(s.fmRatio1 * 32.0f));
  double b = std::sin(FmodPow2(x, 512.0) / double(s.fmRatio2) / double(s.fmRatio2 * 64.0f));
  return double(s.fmMix * 0.5f) * (double(s.fmAdd) * b + a);
}

// sin of FM 2's add, made again only when the control changes.
inline double SinOfFmAdd(OscillatorState& s) {
  if (std::bit_cast<uint32_t>(s.fmAdd) != std::bit_cast<uint32_t>(s.sinFmAddOf)) {
    s.sinFmAdd = std::sin(double(s.fmAdd));
    s.sinFmAddOf = s.fmAdd;
  }
  return s.sinFmAdd;
}

inline double FM2Value(OscillatorState& s, double x) {
  double a = std::sin(std::sin(FmodPow2(x, 512.0) / double(s.fmRatio1 * 64.0f)));
  double b = std::sin(std::sin(FmodPow2(x, 256.0) / double(s.fmRatio2 * 32.0f)));
  double u = SinOfFmAdd(s) * b + a;
  return double(s.fmMix * 0.5f) * u;
}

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
  NoiseStep(osc, frameCounter);
  accL += osc.noiseValueL;
  accR += osc.noiseValueR;
  positionIndicator = view_.frames > 0 ? float(FmodFast(playPos, double(view_.frames))) : 0.0f;
}

void Voice::FxOrgan() {
  double sum = OrganValue(osc, playPos);
  accL = (accL + sum) * 0.5;
  accR = (accR + sum) * 0.5;
}

namespace {
inline void AddBoth(double& l, double& r, double v) {
  l += v;
  r += v;
}
}  // namespace

void BlockOrgan(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  // OrganValue drawbar by drawbar over the fragment, so that the sines of one pass, which do
  // not wait on each other, overlap in the processor; each frame's sum in drawbar order.
  const OscillatorState s = v.osc;
  double x[512], sum[512];
  for (int i = 0; i < n; ++i) {
    x[i] = pos[i];
    sum[i] = 0;
  }
  for (int k = 0; k < 4; ++k) {
    const double P = ORGAN_PERIODS[k];
    for (int i = 0; i < n; ++i) {
      x[i] = FmodPow2(x[i], P);
      sum[i] += DrawbarValue(s, k, P, x[i]);
    }
  }
  for (int i = 0; i < n; ++i) {
    L[i] = (L[i] + sum[i]) * 0.5;
    R[i] = (R[i] + sum[i]) * 0.5;
  }
}

void Voice::FxSaw() { AddBoth(accL, accR, SawValue(osc, playPos)); }
void Voice::FxPWM() { AddBoth(accL, accR, PWMValue(osc, playPos)); }
void Voice::FxFM1() { AddBoth(accL, accR, FM1Value(osc, playPos)); }
void Voice::FxFM2() { AddBoth(accL, accR, FM2Value(osc, playPos)); }
void Voice::FxTri() { AddBoth(accL, accR, TriValue(osc, playPos)); }
void Voice::FxPWMSub() { AddBoth(accL, accR, PWMSubValue(osc, playPos)); }

namespace {
// The last fragment's sines of FM 1, frame by frame: argument and value. The two FM kinds share
// their inputs, so FM 2's inner sines often take the very same arguments (with equal ratios,
// or ratios of 1). Every entry is a sine of its own argument, so a match by bits is exact
// whichever voice left it.
struct SinesOfFrames {
  double arg[512]{}, value[512]{};  // sin(+0) is +0
};
thread_local SinesOfFrames fm1SinA, fm1SinB;

inline bool BitsEqual(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
inline double SinAt(int i, double arg) {
  if (BitsEqual(arg, fm1SinB.arg[i])) return fm1SinB.value[i];
  if (BitsEqual(arg, fm1SinA.arg[i])) return fm1SinA.value[i];
  return std::sin(arg);
}
}  // namespace

void BlockFM1(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  // FM1Value, its divisors made once.
  const double divA = double(v.osc.fmRatio1 * 32.0f), r2 = double(v.osc.fmRatio2),
               divB = double(v.osc.fmRatio2 * 64.0f);
  const double mix = double(v.osc.fmMix * 0.5f), add = double(v.osc.fmAdd);
  for (int i = 0; i < n; ++i) {
    double x = pos[i];
    fm1SinA.arg[i] = FmodPow2(x, 128.0) / divA;
    fm1SinB.arg[i] = FmodPow2(x, 512.0) / r2 / divB;
  }
  // The sines in a pass of their own, where they do not wait on each other.
  for (int i = 0; i < n; ++i) {
    fm1SinA.value[i] = std::sin(fm1SinA.arg[i]);
    fm1SinB.value[i] = std::sin(fm1SinB.arg[i]);
  }
  for (int i = 0; i < n; ++i) AddBoth(L[i], R[i], mix * (add * fm1SinB.value[i] + fm1SinA.value[i]));
}
void BlockFM2(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  // FM2Value, its divisors made once and its inner sines taken from FM 1's where they match.
  const double sinAdd = SinOfFmAdd(v.osc);
  const double divA = double(v.osc.fmRatio1 * 64.0f), divB = double(v.osc.fmRatio2 * 32.0f);
  const double mix = double(v.osc.fmMix * 0.5f);
  // The inner sines of all frames first, then the outer ones: each pass's sines are
  // independent of each other, so the processor overlaps them.
  double innerA[512], innerB[512];
  for (int i = 0; i < n; ++i) {
    double x = pos[i];
    innerA[i] = SinAt(i, FmodPow2(x, 512.0) / divA);
    innerB[i] = SinAt(i, FmodPow2(x, 256.0) / divB);
  }
  for (int i = 0; i < n; ++i) {
    double a = std::sin(innerA[i]);
    double b = std::sin(innerB[i]);
    AddBoth(L[i], R[i], mix * (sinAdd * b + a));
  }
}

}  // namespace audio
