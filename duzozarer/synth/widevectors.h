// The synthesizer's vector lanes, the one place its SIMD lives. `Two` holds two doubles (SSE2,
// which every x86-64 has); the four-lane forms (AVX2) are chosen at run time where the
// processor has them. Every helper on lanes gives, lane by lane, the bits its scalar twin gives
// (voicemath.h, of the same name or named beside it): the same IEEE operations in the same
// order, no fused multiply-add (only the 256-bit integer and float instructions are enabled),
// so the output is the same bit for bit on either road. widevectors_test holds each helper to
// its twin.
#pragma once
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "duzozarer/synth/voicemath.h"

// The synthesizer is built for x86-64 by GCC or Clang only: its vector steps use SSE2, which
// every such processor has, without a scalar stand-in.
#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr bool AUDIO_X86_64 = true;
#else
inline constexpr bool AUDIO_X86_64 = false;
#endif
static_assert(AUDIO_X86_64, "the synthesizer's vector steps are written for x86-64 (GCC or Clang)");

#include <immintrin.h>
#define AUDIO_WIDE __attribute__((target("avx2")))
#define AUDIO_WIDE_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace audio {

// Whether the four-lane forms run: the processor's answer, unless a test turned them off to
// compare the roads. Atomic: the producer thread reads it.
inline std::atomic<bool>& WideVectorsAllowed() {
  static std::atomic<bool> allowed{true};
  return allowed;
}

inline bool WideVectors() {
  static const bool present = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return present && WideVectorsAllowed();
}

// Two doubles side by side; a comparison gives a lane of all ones where it holds.
struct Two {
  __m128d v;
};
inline Two Both(double x) { return {_mm_set1_pd(x)}; }
inline Two Pair(double lane0, double lane1) { return {_mm_setr_pd(lane0, lane1)}; }
inline Two Load(const double* p) { return {_mm_loadu_pd(p)}; }
inline void Store(double* p, Two a) { _mm_storeu_pd(p, a.v); }
inline double Lane0(Two a) { return _mm_cvtsd_f64(a.v); }
inline double Lane1(Two a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v)); }
inline Two operator+(Two a, Two b) { return {_mm_add_pd(a.v, b.v)}; }
inline Two operator-(Two a, Two b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Two operator*(Two a, Two b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Two operator/(Two a, Two b) { return {_mm_div_pd(a.v, b.v)}; }
inline Two operator&(Two a, Two b) { return {_mm_and_pd(a.v, b.v)}; }
inline Two operator|(Two a, Two b) { return {_mm_or_pd(a.v, b.v)}; }
inline Two operator<(Two a, Two b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Two operator>=(Two a, Two b) { return {_mm_cmpge_pd(a.v, b.v)}; }
inline bool BothSet(Two mask) { return _mm_movemask_pd(mask.v) == 3; }
// Lanes from -2^31 to below 2^31 truncated toward zero (others give -2^31).
inline Two TruncSmall(Two a) { return {_mm_cvtepi32_pd(_mm_cvttpd_epi32(a.v))}; }

// Clamp(v, -1, 1) in single precision without branches, for values that are never NaN: the
// one-lane min and max, which the compiler does not give plain comparisons as.
inline float ClampUnit(float v) {
  return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(-1.0f)), _mm_set_ss(1.0f)));
}

// x rounded to single precision and clamped to -1 .. 1, back in double (x is never NaN).
inline double ClampUnitSingle(double x) { return double(ClampUnit(float(x))); }
inline Two ClampUnitSingle(Two x) {
  const __m128 f = _mm_cvtpd_ps(x.v);
  return {_mm_cvtps_pd(_mm_min_ps(_mm_max_ps(f, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f)))};
}

// Four doubles side by side, for the four-lane forms. Kernels written once for any lane type
// use them from functions of the ordinary target, so they are not always_inline (the four-lane
// form calling such a kernel, AUDIO_WIDE_FLAT, takes it and them in whole), and a Four is held
// as plain doubles: a 256-bit vector passed or returned by value would travel differently on
// either side of a call between the two targets where nothing is inlined (a debug build).
#define AUDIO_WIDE_FLAT __attribute__((target("avx2"), flatten))
struct alignas(32) Four {
  double lane[4];
};
AUDIO_WIDE_INLINE __m256d Vec(const Four& a) { return _mm256_load_pd(a.lane); }
AUDIO_WIDE_INLINE Four FourOf(__m256d v) {
  Four a;
  _mm256_store_pd(a.lane, v);
  return a;
}
AUDIO_WIDE inline Four Both4(double x) { return FourOf(_mm256_set1_pd(x)); }
AUDIO_WIDE inline Four Load4(const double* p) { return FourOf(_mm256_loadu_pd(p)); }
AUDIO_WIDE inline void Store(double* p, const Four& a) { _mm256_storeu_pd(p, Vec(a)); }
AUDIO_WIDE inline Four operator+(const Four& a, const Four& b) {
  return FourOf(_mm256_add_pd(Vec(a), Vec(b)));
}
AUDIO_WIDE inline Four operator-(const Four& a, const Four& b) {
  return FourOf(_mm256_sub_pd(Vec(a), Vec(b)));
}
AUDIO_WIDE inline Four operator*(const Four& a, const Four& b) {
  return FourOf(_mm256_mul_pd(Vec(a), Vec(b)));
}
AUDIO_WIDE inline Four operator|(const Four& a, const Four& b) {
  return FourOf(_mm256_or_pd(Vec(a), Vec(b)));
}
// Lane by lane a > b ? a : b (so of a -0 and a +0, or with a NaN, b).
AUDIO_WIDE inline Four Max(const Four& a, const Four& b) { return FourOf(_mm256_max_pd(Vec(a), Vec(b))); }
AUDIO_WIDE inline double LargestLane(const Four& a) {
  const __m128d h = _mm_max_pd(_mm256_castpd256_pd128(Vec(a)), _mm256_extractf128_pd(Vec(a), 1));
  return _mm_cvtsd_f64(_mm_max_sd(h, _mm_unpackhi_pd(h, h)));
}
// Whether no bit of any lane is set.
AUDIO_WIDE inline bool NoBitSet(const Four& a) {
  const __m256i b = _mm256_castpd_si256(Vec(a));
  return _mm256_testz_si256(b, b) != 0;
}
AUDIO_WIDE inline Four LerpD(const Four& a, const Four& b, const Four& t) {
  return (Both4(1.0) - t) * a + t * b;
}
// Ends a stretch of four-lane code before two-lane code in the same function, which runs at full
// speed only with the upper halves cleared.
AUDIO_WIDE_INLINE void LeaveFourLanes() { _mm256_zeroupper(); }
AUDIO_WIDE inline Four ClampUnitSingle(const Four& x) {
  const __m128 f = _mm256_cvtpd_ps(Vec(x));
  return FourOf(_mm256_cvtps_pd(_mm_min_ps(_mm_max_ps(f, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f))));
}

// x in every lane of a value of lane type T (double, Two or Four), for kernels written once for
// any of them.
template <typename T>
T Lanes(double x);
template <>
inline double Lanes<double>(double x) {
  return x;
}
template <>
inline Two Lanes<Two>(double x) {
  return Both(x);
}
template <>
AUDIO_WIDE inline Four Lanes<Four>(double x) {
  return Both4(x);
}

// Two divisors y for FmodWholeBy on lanes, `inverse` being 1 / y, looked at once: whether each
// is a whole number from 1 to below 2^31, so that with x from 0 to below 2^31 the quotient
// fits 32 bits.
struct WholeDivisors {
  Two y, inverse;
  bool whole = false;

  WholeDivisors() = default;
  WholeDivisors(Two y_, Two inverse_) : y(y_), inverse(inverse_), whole(true) {
    for (double d : {Lane0(y), Lane1(y)})
      whole = whole && d >= 1.0 && d < 2147483648.0 && d == double(int64_t(d));
  }
};

// The lanes one by one, out of the way of the loops that mostly take both at once.
[[gnu::noinline]] inline Two FmodWholeByEach(Two x, Two y, Two inverse) {
  return Pair(FmodWholeBy(Lane0(x), Lane0(y), Lane0(inverse)),
              FmodWholeBy(Lane1(x), Lane1(y), Lane1(inverse)));
}
// Whether FmodWholeBy by whole divisors takes x's lanes at once: each from 0 to below 2^31.
inline bool WholeQuotients(Two x) { return BothSet((x >= Both(0.0)) & (x < Both(2147483648.0))); }
// The same of Both(x), in one scalar test.
inline bool WholeQuotients(double x) { return x >= 0.0 && x < 2147483648.0; }
// FmodWholeBy on lanes: both at once where the divisors are whole and WholeQuotients(x) holds,
// otherwise lane by lane through the scalar form.
inline Two FmodWholeByBoth(Two x, const WholeDivisors& d) {
  // The one correction adds or takes y, or 0, which leaves a value as it is but for -0: a
  // remainder is -0 only where x is, and takes x's sign back.
  const Two zero = Both(0.0);
  Two r = x - d.y * TruncSmall(x * d.inverse);
  r = r + ((r < zero) & d.y);
  r = r - ((r >= d.y) & d.y);
  return r | (x & Both(-0.0));
}
inline Two FmodWholeBy(Two x, const WholeDivisors& d) {
  if (__builtin_expect(d.whole && WholeQuotients(x), 1)) return FmodWholeByBoth(x, d);
  return FmodWholeByEach(x, d.y, d.inverse);
}
inline Two FmodWholeBy(Two x, Two y, Two inverse) { return FmodWholeBy(x, WholeDivisors(y, inverse)); }

inline Two LerpD(Two a, Two b, Two t) { return (Both(1.0) - t) * a + t * b; }

// A mono 16-bit sample's read at a position from 0 to below `frames`: the frame's value x
// SAMPLE_SCALE, as SampleView::ReadMono gives it. False, and value as it was, outside.
inline bool ReadInside(const int16_t* data, double frames, double at, double& value) {
  if (!(at >= 0.0 && at < frames)) return false;
  value = double(data[size_t(int(at))]) * SAMPLE_SCALE;
  return true;
}
// Both lanes' reads; false, and value as it was, when either lane is outside.
inline bool ReadInside(const int16_t* data, double frames, Two at, Two& value) {
  const Two zero = Both(0.0);
  if (!BothSet((at >= zero) & (at < Both(frames)))) return false;
  const __m128i index = _mm_cvttpd_epi32(at.v);
  const int i0 = _mm_cvtsi128_si32(index), i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
  value = Two{_mm_cvtepi32_pd(_mm_setr_epi32(data[i0], data[i1], 0, 0))} * Both(SAMPLE_SCALE);
  return true;
}

// The values of a mono 16-bit sample at the positions p[0..1] (Two) or p[0..3] (Four), each from
// 0 to below 2^31 (the frame int(p) gives), converted exactly.
template <typename T>
T ValuesAt(const int16_t* data, const double* p);
template <>
inline Two ValuesAt<Two>(const int16_t* data, const double* p) {
  __m128i w = _mm_setzero_si128();
  w = _mm_insert_epi16(w, data[int64_t(p[0])], 0);
  w = _mm_insert_epi16(w, data[int64_t(p[1])], 1);
  return {_mm_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16))};
}
template <>
AUDIO_WIDE inline Four ValuesAt<Four>(const int16_t* data, const double* p) {
  __m128i w = _mm_setzero_si128();
  w = _mm_insert_epi16(w, data[int64_t(p[0])], 0);
  w = _mm_insert_epi16(w, data[int64_t(p[1])], 1);
  w = _mm_insert_epi16(w, data[int64_t(p[2])], 2);
  w = _mm_insert_epi16(w, data[int64_t(p[3])], 3);
  return FourOf(_mm256_cvtepi32_pd(_mm_cvtepi16_epi32(w)));
}

// ---- Over arrays. The lanes take two or four values a step and what is left over goes
// through the scalar twin, so each gives, value by value, what its twin gives.

// True when no value of a[0..n) is infinite or NaN (std::isfinite of each).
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

// The largest of the finite values a[0..n), n >= 1, as m = a[i] > m ? a[i] : m from m = a[0]
// gives it, but that of a -0 and a +0 either may come back.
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
  const Two k2 = Both(k);
  for (; i + 2 <= n; i += 2) Store(a + i, Load(a + i) * k2);
  for (; i < n; ++i) a[i] *= k;
}

// a[i] += z for i in 0..n.
inline void AddToEach(double* a, int n, double z) {
  int i = 0;
  const Two z2 = Both(z);
  for (; i + 2 <= n; i += 2) Store(a + i, Load(a + i) + z2);
  for (; i < n; ++i) a[i] += z;
}

// Whether every value of t[0..n) compares equal to t[0] (nothing does to a NaN).
inline bool AllLikeFirst(const float* t, int n) {
  if (n <= 0) return true;
  const __m128 first = _mm_set1_ps(t[0]);
  __m128 same = _mm_cmpeq_ps(first, first);
  int k = 0;
  for (; k + 4 <= n; k += 4) same = _mm_and_ps(same, _mm_cmpeq_ps(_mm_loadu_ps(t + k), first));
  if (_mm_movemask_ps(same) != 0xF) return false;
  for (; k < n; ++k)
    if (!(t[k] == t[0])) return false;
  return true;
}

// a[i] = Quantise(a[i], 1) for i in 0..n (Bits at its usual amount), four values a step: a value
// within the 32-bit range truncates as the 64-bit conversion does; four with one outside (or a
// NaN) go through the scalar form.
inline void QuantiseUnit(double* a, int n) {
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
AUDIO_WIDE inline void QuantiseUnitWide(double* a, int n) {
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
  LeaveFourLanes();
  for (; i < n; ++i) a[i] = Quantise(a[i], 1);
}

// OrdinaryValue of every value of a[0..n) and b[0..n), the test of the zero shortcuts, four
// values a step. Each side and each question keeps its own lanes, so no chain of dependent
// steps runs through the loop: with one it took three times as long.
AUDIO_WIDE inline bool OrdinaryValuesWide(const double* a, const double* b, int n) {
  const __m256d limit = _mm256_set1_pd(ORDINARY_LIMIT);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  const __m256i negativeZero = _mm256_set1_epi64x(int64_t(uint64_t(1) << 63));
  __m256d farA = _mm256_setzero_pd(), farB = farA;
  __m256i zeroA = _mm256_setzero_si256(), zeroB = zeroA;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d x = _mm256_loadu_pd(a + i), y = _mm256_loadu_pd(b + i);
    // Beyond the limit or NaN (unordered) sets a lane; so does -0, the value of the sign bit alone.
    farA = _mm256_or_pd(farA, _mm256_cmp_pd(_mm256_and_pd(x, magnitude), limit, _CMP_NLE_UQ));
    farB = _mm256_or_pd(farB, _mm256_cmp_pd(_mm256_and_pd(y, magnitude), limit, _CMP_NLE_UQ));
    zeroA = _mm256_or_si256(zeroA, _mm256_cmpeq_epi64(_mm256_castpd_si256(x), negativeZero));
    zeroB = _mm256_or_si256(zeroB, _mm256_cmpeq_epi64(_mm256_castpd_si256(y), negativeZero));
  }
  const __m256i odd =
      _mm256_or_si256(_mm256_castpd_si256(_mm256_or_pd(farA, farB)), _mm256_or_si256(zeroA, zeroB));
  const bool ordinary = _mm256_testz_si256(odd, odd) != 0;
  LeaveFourLanes();
  if (!ordinary) return false;
  for (; i < n; ++i)
    if (!OrdinaryValue(a[i]) || !OrdinaryValue(b[i])) return false;
  return true;
}
// The same on the widest lanes the processor has.
inline bool OrdinaryValues(const double* a, const double* b, int n) {
  if (WideVectors()) return OrdinaryValuesWide(a, b, n);
  const __m128d limit = _mm_set1_pd(ORDINARY_LIMIT), zero = _mm_setzero_pd();
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  __m128d farA = zero, farB = zero, zeroA = zero, zeroB = zero;
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d x = _mm_loadu_pd(a + i), y = _mm_loadu_pd(b + i);
    // SSE2 has no 64-bit equality: a zero compares equal to 0 and keeps its bits, -0 its sign.
    farA = _mm_or_pd(farA, _mm_cmpnle_pd(_mm_and_pd(x, magnitude), limit));
    farB = _mm_or_pd(farB, _mm_cmpnle_pd(_mm_and_pd(y, magnitude), limit));
    zeroA = _mm_or_pd(zeroA, _mm_and_pd(_mm_cmpeq_pd(x, zero), x));
    zeroB = _mm_or_pd(zeroB, _mm_and_pd(_mm_cmpeq_pd(y, zero), y));
  }
  if (_mm_movemask_pd(_mm_or_pd(_mm_or_pd(farA, farB), _mm_or_pd(zeroA, zeroB))) != 0) return false;
  for (; i < n; ++i)
    if (!OrdinaryValue(a[i]) || !OrdinaryValue(b[i])) return false;
  return true;
}

}  // namespace audio
