// Level and distortion kinds: 1 Bits, 2 Crunch, 3 Distort, 6 Compress, 13 Drive, 23 BitCrush and
// 30 Boost. Each per-frame step is written once and used by both the per-frame and the
// whole-fragment form.
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

namespace {

// Quantises to a multiple of `steps` units of 1/65535. The integer is 64-bit and saturating,
// so a runaway value cannot overflow it.
inline double Quantise(double side, int steps) {
  double t = side * 65535.0;
  int64_t n = std::fabs(t) < 9.0e18 ? int64_t(t) : mojo::TruncLong(t);
  if (steps > 1) n -= n % steps;
  return double(n) * (1.0 / 65535.0);
}

inline double Crush(double side, int64_t mask, double mix) {
  double t = side * 32767.0;
  int64_t n = std::fabs(t) < 9.0e18 ? int64_t(t) : mojo::TruncLong(t);
  double c = double(n & mask) / 32767.0;
  return (1.0 - mix) * side + mix * c;
}

inline int64_t CrushMask(const Voice& v) {
  int bits = mojo::Trunc(double(v.bitCrushBits));
  bits = bits < 0 ? 0 : (bits > 62 ? 62 : bits);
  return int64_t(~uint64_t(0) << bits);
}

inline void CrunchStep(const Voice& v, double& l, double& r, int frame) {
  if ((frame % 16) < v.crunchPeriod) {
    l *= v.crunchLevel;
    r *= v.crunchLevel;
  }
}

inline void DistortStep(const Voice& v, double& l, double& r) {
  if (std::fabs(l) > 0.2) l *= v.distortKeep;
  if (std::fabs(r) > 0.2) r *= v.distortKeep;
}

inline void BoostSide(const Voice& v, double& side, double& state) {
  double c = ClampD((state * v.boostB + side) * v.boostMix, -1, 1);
  state = (state * v.boostDecay + c) * v.boostA;
  side += c;
}

}  // namespace

void Voice::FxBits() {
  accL = Quantise(accL, crushSteps);
  accR = Quantise(accR, crushSteps);
}
void BlockBits(Voice& v, double* L, double* R, int n) {
  int steps = v.crushSteps;
  for (int i = 0; i < n; ++i) {
    L[i] = Quantise(L[i], steps);
    R[i] = Quantise(R[i], steps);
  }
}

void Voice::FxCrunch() { CrunchStep(*this, accL, accR, frameCounter); }
void BlockCrunch(Voice& v, double* L, double* R, int n) {
  for (int i = 0; i < n; ++i) CrunchStep(v, L[i], R[i], i);
}

void Voice::FxDistort() { DistortStep(*this, accL, accR); }
void BlockDistort(Voice& v, double* L, double* R, int n) {
  for (int i = 0; i < n; ++i) DistortStep(v, L[i], R[i]);
}

void Voice::FxCompress() {
  if (compressing) {
    accL *= compressGain;
    accR *= compressGain;
    if (frameCounter % 100 == 0) {
      compressGain -= compressStep;
      if (compressGain < 0) ReleaseNote();
    }
  } else if (compressTrigger > meterL || compressTrigger > meterR) {
    compressing = true;
  }
}

void Voice::FxDrive() {
  accL *= driveGain;
  accR *= driveGain;
}
void BlockDrive(Voice& v, double* L, double* R, int n) {
  double g = v.driveGain;
  for (int i = 0; i < n; ++i) {
    L[i] *= g;
    R[i] *= g;
  }
}

void Voice::FxBitCrush() {
  int64_t mask = CrushMask(*this);
  accL = Crush(accL, mask, bitCrushMix);
  accR = Crush(accR, mask, bitCrushMix);
}
void BlockBitCrush(Voice& v, double* L, double* R, int n) {
  int64_t mask = CrushMask(v);
  double mix = v.bitCrushMix;
  for (int i = 0; i < n; ++i) {
    L[i] = Crush(L[i], mask, mix);
    R[i] = Crush(R[i], mask, mix);
  }
}

void Voice::FxBoost() {
  BoostSide(*this, accL, boostStateL);
  BoostSide(*this, accR, boostStateR);
}
void BlockBoost(Voice& v, double* L, double* R, int n) {
  // With no mix and no stored emphasis the kind adds exactly 0 and its state stays 0.
  if (v.boostMix == 0 && v.boostStateL == 0 && v.boostStateR == 0) return;
  double sl = v.boostStateL, sr = v.boostStateR;
  for (int i = 0; i < n; ++i) {
    BoostSide(v, L[i], sl);
    BoostSide(v, R[i], sr);
  }
  v.boostStateL = sl;
  v.boostStateR = sr;
}

}  // namespace audio
