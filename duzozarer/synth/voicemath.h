// Small arithmetic helpers shared by the voice and its effect kinds.
#pragma once

// The synthesizer is built for x86-64 by GCC or Clang only: its vector steps use SSE2, which
// every such processor has, without a scalar stand-in, and the four-lane forms (AVX2) are chosen
// at run time (widevectors.h).
#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr bool AUDIO_X86_64 = true;
#else
inline constexpr bool AUDIO_X86_64 = false;
#endif
static_assert(AUDIO_X86_64, "the synthesizer's vector steps are written for x86-64 (GCC or Clang)");

#include <cmath>
#include <cstdint>
#include <xmmintrin.h>
#include <emmintrin.h>

#include "platform/maths.h"

namespace audio {

// A signed 16-bit sample value times 2^-16: full scale reads as +-0.5.
inline constexpr double SAMPLE_SCALE = 1.0 / 65536.0;

// x rounded to single precision. The empty asm keeps the optimiser from folding the round trip
// away when it vectorises (GCC 12 drops it from some paired expressions).
inline double SingleD(double x) {
  float f = float(x);
  asm("" : "+x"(f));
  return double(f);
}

// Clamp(v, -1, 1) in single precision without branches, for values that are never NaN.
inline float ClampUnit(float v) {
  return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(-1.0f)), _mm_set_ss(1.0f)));
}

// True when no value of a[0..n) is infinite or NaN.
inline bool AllFinite(const double* a, int n) {
  int i = 0;
  // A value is not finite when its exponent bits are all set, which the masked value then
  // shows as infinity.
  const __m128d exponent = _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000ll));
  __m128d bad = _mm_setzero_pd();
  for (; i + 4 <= n; i += 4) {
    __m128d a0 = _mm_and_pd(_mm_loadu_pd(a + i), exponent);
    __m128d a1 = _mm_and_pd(_mm_loadu_pd(a + i + 2), exponent);
    bad = _mm_or_pd(bad, _mm_or_pd(_mm_cmpeq_pd(a0, exponent), _mm_cmpeq_pd(a1, exponent)));
  }
  if (_mm_movemask_pd(bad) != 0) return false;
  for (; i < n; ++i)
    if (!std::isfinite(a[i])) return false;
  return true;
}

// The largest of the finite values a[0..n), n >= 1. Of a -0 and a +0 either may come back.
inline double MaxOf(const double* a, int n) {
  double m = a[0];
  int i = 1;
  if (n >= 5) {
    __m128d m0 = _mm_loadu_pd(a), m1 = _mm_loadu_pd(a + 2);
    for (i = 4; i + 4 <= n; i += 4) {
      m0 = _mm_max_pd(m0, _mm_loadu_pd(a + i));
      m1 = _mm_max_pd(m1, _mm_loadu_pd(a + i + 2));
    }
    m0 = _mm_max_pd(m0, m1);
    m0 = _mm_max_sd(m0, _mm_unpackhi_pd(m0, m0));
    m = _mm_cvtsd_f64(m0);
  }
  for (; i < n; ++i) m = a[i] > m ? a[i] : m;
  return m;
}

// a[i] *= k for i in 0..n.
inline void ScaleBy(double* a, int n, double k) {
  int i = 0;
  const __m128d k2 = _mm_set1_pd(k);
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(a + i, _mm_mul_pd(_mm_loadu_pd(a + i), k2));
  for (; i < n; ++i) a[i] *= k;
}

// NaN gives lo, so a bad setter value or file value cannot reach a float-to-int cast.
inline double ClampD(double v, double lo, double hi) { return !(v > lo) ? lo : (v >= hi ? hi : v); }
inline float ClampF(float v, float lo, float hi) { return !(v > lo) ? lo : (v >= hi ? hi : v); }
inline double LerpD(double a, double b, double t) { return (1.0 - t) * a + t * b; }

// fmod with a fast path for the common case of a position already inside the period.
// Gives NaN for a period of 0, as fmod does; callers test the period first.
inline double FmodFast(double x, double y) {
  if (x >= 0.0 && x < y) return x;
  return std::fmod(x, y);
}

// fmod by a power of two, exactly: the quotient and the product are exact, and the difference of
// two doubles this close is too.
inline double FmodPow2(double x, double y) {
  if (x >= 0.0 && x < y) return x;
  if (x >= 0.0 && x < 9.0e15) return x - y * double(int64_t(x / y));
  return std::fmod(x, y);
}

// fmod by a whole number y, exactly: the rounded quotient is at most one off, the product of two
// whole numbers this size is exact, and so are the difference (smaller than x, on x's grid) and
// the one correction. Any other y goes to fmod.
inline double FmodWhole(double x, double y) {
  if (x >= 0.0 && x < y) return x;
  if (x >= 0.0 && x < 9.0e15 && y >= 1.0 && y < 2147483648.0 && y == double(int64_t(y))) {
    double r = x - y * double(int64_t(x / y));
    if (r < 0.0) return r + y;
    if (r >= y) return r - y;
    return r;
  }
  return std::fmod(x, y);
}

// FmodWhole with the period's reciprocal at hand: x times it is within one of the quotient
// (for x below 2^32), and the one correction makes the remainder exact all the same.
inline double FmodWholeBy(double x, double y, double inverse) {
  if (x >= 0.0 && x < y) return x;
  if (x >= 0.0 && x < 4.0e9 && y >= 1.0 && y < 2147483648.0 && y == double(int64_t(y))) {
    double r = x - y * double(int64_t(x * inverse));
    if (r < 0.0) return r + y;
    if (r >= y) return r - y;
    return r;
  }
  return std::fmod(x, y);
}

// Rate factor of the second play position from the BTune control value.
inline double BTuneFactorOf(float b) {
  if (b < 0.5f) return double(b + 0.5f);
  if (b == 0.5f) return 1.0;
  return double((b - 0.5f) * 2.0f + 1.0f);
}

// Delay in frames of the stereo effect from its width.
inline int StereoOffsetOf(double width) {
  return mojo::Trunc(ClampD((width - 0.5) * 2.0, -1.0, 1.0) * 3024.0);
}

}  // namespace audio
