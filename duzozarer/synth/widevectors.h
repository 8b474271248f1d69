// The synthesizer's vector lanes, the one place its SIMD lives. `Two` holds two doubles (SSE2,
// which every x86-64 has; elsewhere a pair of plain doubles); the four-lane forms (AVX2) are
// chosen at run time where the processor has them. Every helper on lanes gives, lane by lane,
// the bits its scalar twin of the same name gives (voicemath.h): the same IEEE operations in
// the same order, no fused multiply-add (only the 256-bit integer and float instructions are
// enabled), so the output is the same bit for bit on either road. widevectors_test holds each
// helper to its twin.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "duzozarer/synth/voicemath.h"

#include <immintrin.h>
#define AUDIO_WIDE_VECTORS 1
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
inline Two operator&(Two a, Two b) { return {_mm_and_pd(a.v, b.v)}; }
inline Two operator|(Two a, Two b) { return {_mm_or_pd(a.v, b.v)}; }
inline Two operator<(Two a, Two b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Two operator>=(Two a, Two b) { return {_mm_cmpge_pd(a.v, b.v)}; }
inline bool BothSet(Two mask) { return _mm_movemask_pd(mask.v) == 3; }
// Lanes from -2^31 to below 2^31 truncated toward zero (others give -2^31).
inline Two TruncSmall(Two a) { return {_mm_cvtepi32_pd(_mm_cvttpd_epi32(a.v))}; }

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
AUDIO_WIDE inline Four operator+(const Four& a, const Four& b) { return FourOf(_mm256_add_pd(Vec(a), Vec(b))); }
AUDIO_WIDE inline Four operator-(const Four& a, const Four& b) { return FourOf(_mm256_sub_pd(Vec(a), Vec(b))); }
AUDIO_WIDE inline Four operator*(const Four& a, const Four& b) { return FourOf(_mm256_mul_pd(Vec(a), Vec(b))); }
AUDIO_WIDE inline Four LerpD(const Four& a, const Four& b, const Four& t) { return (Both4(1.0) - t) * a + t * b; }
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
    for (double d : {Lane0(y), Lane1(y)}) whole = whole && d >= 1.0 && d < 2147483648.0 && d == double(int64_t(d));
  }
};

// The lanes one by one, out of the way of the loops that mostly take both at once.
[[gnu::noinline]] inline Two FmodWholeByEach(Two x, Two y, Two inverse) {
  return Pair(FmodWholeBy(Lane0(x), Lane0(y), Lane0(inverse)), FmodWholeBy(Lane1(x), Lane1(y), Lane1(inverse)));
}
// Whether FmodWholeBy by whole divisors takes x's lanes at once: each from 0 to below 2^31.
inline bool WholeQuotients(Two x) {
  return BothSet((x >= Both(0.0)) & (x < Both(2147483648.0)));
}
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

}  // namespace audio
