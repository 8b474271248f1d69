// Level and distortion kinds: 1 Bits, 2 Crunch, 3 Distort, 6 Compress, 13 Drive, 23 BitCrush and
// 30 Boost. Each per-frame step is written once and used by both the per-frame and the
// whole-fragment form.
#include <bit>
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

namespace audio {

namespace {

// As Quantise's (voicemath.h), for a side scaled by 32767.
constexpr double CRUSH_EXACT_BELOW = 9.0e18 / 32767.0;

inline double Crush(double side, int64_t mask, double mix) {
  double t = side * 32767.0;
  int64_t n = MagnitudeBelow<CRUSH_EXACT_BELOW>(side) ? int64_t(t) : mojo::TruncLong(t);
  double c = double(n & mask) / 32767.0;
  return (1.0 - mix) * side + mix * c;
}

inline int64_t CrushMask(const LevelState& s) {
  int bits = mojo::Trunc(double(s.bitCrushBits));
  bits = bits < 0 ? 0 : (bits > 62 ? 62 : bits);
  return int64_t(~uint64_t(0) << bits);
}

inline void CrunchStep(const LevelState& s, double& l, double& r, int frame) {
  if ((frame % 16) < s.crunchPeriod) {
    l *= s.crunchLevel;
    r *= s.crunchLevel;
  }
}

inline void DistortStep(const LevelState& s, double& l, double& r) {
  if (MagnitudeAbove<DISTORT_ABOVE>(l)) l *= s.distortKeep;
  if (MagnitudeAbove<DISTORT_ABOVE>(r)) r *= s.distortKeep;
}

inline void DriveStep(double gain, double& l, double& r) {
  l *= gain;
  r *= gain;
}

inline void BoostSide(const LevelState& s, double& side, double& state) {
  double c = ClampD((state * s.boostB + side) * s.boostMix, -1, 1);
  state = (state * s.boostDecay + c) * s.boostA;
  side += c;
}

}  // namespace

void Voice::FxBits() {
  accL = Quantise(accL, level.crushSteps);
  accR = Quantise(accR, level.crushSteps);
}
bool BlockBitsSide(Voice& v, double* side, int n) {
  int steps = v.level.crushSteps;
  if (steps > 1) {
    for (int i = 0; i < n; ++i) side[i] = Quantise(side[i], steps);
  } else {
    if (WideVectors()) QuantiseUnitWide(side, n);
    else QuantiseUnit(side, n);
  }
  return true;
}

void BlockBits(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  BlockBitsSide(v, L, n);
  BlockBitsSide(v, R, n);
}

void Voice::FxCrunch() { CrunchStep(level, accL, accR, frameCounter); }
void BlockCrunch(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  for (int i = 0; i < n; ++i) CrunchStep(v.level, L[i], R[i], i);
}

void Voice::FxDistort() { DistortStep(level, accL, accR); }
void BlockDistort(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  for (int i = 0; i < n; ++i) DistortStep(v.level, L[i], R[i]);
}

void Voice::FxCompress() {
  if (level.compressing) {
    accL *= level.compressGain;
    accR *= level.compressGain;
    if (frameCounter % 100 == 0) {
      level.compressGain -= level.compressStep;
      if (level.compressGain < 0) ReleaseNote();
    }
  } else if (level.compressTrigger > meterL || level.compressTrigger > meterR) {
    level.compressing = true;
  }
}

void Voice::FxDrive() { DriveStep(level.driveGain, accL, accR); }
void BlockDrive(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  const double gain = v.level.driveGain;
  for (int i = 0; i < n; ++i) DriveStep(gain, L[i], R[i]);
}

void Voice::FxBitCrush() {
  int64_t mask = CrushMask(level);
  accL = Crush(accL, mask, level.bitCrushMix);
  accR = Crush(accR, mask, level.bitCrushMix);
}
void BlockBitCrush(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  int64_t mask = CrushMask(v.level);
  double mix = v.level.bitCrushMix;
  for (int i = 0; i < n; ++i) {
    L[i] = Crush(L[i], mask, mix);
    R[i] = Crush(R[i], mask, mix);
  }
}

void Voice::FxBoost() {
  BoostSide(level, accL, level.boostStateL);
  BoostSide(level, accR, level.boostStateR);
}
void BlockBoost(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  // With no mix and no stored emphasis (+0 all three) the kind adds a zero of each value's own
  // sign and its state stays +0; only a -0 (which the +0 it adds turns into +0), an infinity
  // or a NaN (which make NaN of the emphasis) need the steps.
  if (std::bit_cast<uint64_t>(v.level.boostMix) == 0 && std::bit_cast<uint64_t>(v.level.boostStateL) == 0 &&
      std::bit_cast<uint64_t>(v.level.boostStateR) == 0 && v.SidesOrdinary(L, R, n)) {
    v.KeptSidesOrdinary();
    return;
  }
  double sl = v.level.boostStateL, sr = v.level.boostStateR;
  for (int i = 0; i < n; ++i) {
    BoostSide(v.level, L[i], sl);
    BoostSide(v.level, R[i], sr);
  }
  v.level.boostStateL = sl;
  v.level.boostStateR = sr;
}

}  // namespace audio
