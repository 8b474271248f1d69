// Level and distortion kinds: 1 Bits, 2 Crunch, 3 Distort, 6 Compress, 13 Drive, 23 BitCrush and
// 30 Boost. Each per-frame step is written once and used by both the per-frame and the
// whole-fragment form.
#include <bit>
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/ordinaryvalues.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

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
  if (std::fabs(l) > 0.2) l *= s.distortKeep;
  if (std::fabs(r) > 0.2) r *= s.distortKeep;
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
namespace {
// Quantise over a side with steps 1 (the usual amount 0), two values a step: a value within
// the 32-bit range truncates as the 64-bit conversion does; one outside (or NaN) takes it.
void QuantiseUnit(double* a, int n) {
  int i = 0;
  const __m128d scale = _mm_set1_pd(65535.0), back = _mm_set1_pd(1.0 / 65535.0);
  const __m128i outside = _mm_set1_epi32(int32_t(0x80000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i q0 = _mm_cvttpd_epi32(_mm_mul_pd(_mm_loadu_pd(a + i), scale));
    __m128i q1 = _mm_cvttpd_epi32(_mm_mul_pd(_mm_loadu_pd(a + i + 2), scale));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_unpacklo_epi64(q0, q1), outside))) != 0) {
      for (int k = i; k < i + 4; ++k) a[k] = Quantise(a[k], 1);
      continue;
    }
    _mm_storeu_pd(a + i, _mm_mul_pd(_mm_cvtepi32_pd(q0), back));
    _mm_storeu_pd(a + i + 2, _mm_mul_pd(_mm_cvtepi32_pd(q1), back));
  }
  for (; i < n; ++i) a[i] = Quantise(a[i], 1);
}

// QuantiseUnit four values a step.
AUDIO_WIDE void QuantiseUnitWide(double* a, int n) {
  const __m256d scale = _mm256_set1_pd(65535.0), back = _mm256_set1_pd(1.0 / 65535.0);
  const __m128i outside = _mm_set1_epi32(int32_t(0x80000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i q = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_loadu_pd(a + i), scale));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(q, outside)) != 0) {
      for (int k = i; k < i + 4; ++k) a[k] = Quantise(a[k], 1);
      continue;
    }
    _mm256_storeu_pd(a + i, _mm256_mul_pd(_mm256_cvtepi32_pd(q), back));
  }
  _mm256_zeroupper();  // the two-lane code that follows runs at full speed only so
  for (; i < n; ++i) a[i] = Quantise(a[i], 1);
}
}  // namespace

bool BlockBitsSide(Voice& v, double* side, int n) {
  int steps = v.level.crushSteps;
  if (steps > 1) {
    for (int i = 0; i < n; ++i) side[i] = Quantise(side[i], steps);
  } else {
    if (WideVectors())
      QuantiseUnitWide(side, n);
    else
      QuantiseUnit(side, n);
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

void Voice::FxDrive() {
  accL *= level.driveGain;
  accR *= level.driveGain;
}
void BlockDrive(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  double g = v.level.driveGain;
  for (int i = 0; i < n; ++i) {
    L[i] *= g;
    R[i] *= g;
  }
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
      std::bit_cast<uint64_t>(v.level.boostStateR) == 0 && OrdinaryValues(L, R, n))
    return;
  double sl = v.level.boostStateL, sr = v.level.boostStateR;
  for (int i = 0; i < n; ++i) {
    BoostSide(v.level, L[i], sl);
    BoostSide(v.level, R[i], sr);
  }
  v.level.boostStateL = sl;
  v.level.boostStateR = sr;
}

}  // namespace audio
