// Whether a fragment's values are ordinary: the test of the fast paths that give a value back
// as it is only when it is neither -0 nor beyond 1e300 in magnitude (infinities, NaNs).
#pragma once
#include <cmath>

#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

namespace audio {

// OrdinaryValues four values a step.
AUDIO_WIDE inline bool OrdinaryValuesWide(const double* a, const double* b, int n) {
  const __m256d limit = _mm256_set1_pd(1e300), zero = _mm256_setzero_pd();
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  __m256d odd = zero;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m256d x = _mm256_loadu_pd(a + i), y = _mm256_loadu_pd(b + i);
    // Beyond the limit (NaN too) gives all bits set; a zero gives its own bits, so a -0 its sign.
    odd = _mm256_or_pd(odd, _mm256_cmp_pd(_mm256_and_pd(x, magnitude), limit, _CMP_NLE_UQ));
    odd = _mm256_or_pd(odd, _mm256_cmp_pd(_mm256_and_pd(y, magnitude), limit, _CMP_NLE_UQ));
    odd = _mm256_or_pd(odd, _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_EQ_OQ), x));
    odd = _mm256_or_pd(odd, _mm256_and_pd(_mm256_cmp_pd(y, zero, _CMP_EQ_OQ), y));
  }
  const bool odd4 = _mm256_movemask_pd(odd) != 0;
  _mm256_zeroupper();
  if (odd4) return false;
  for (; i < n; ++i)
    for (double v : {a[i], b[i]})
      if (!(std::fabs(v) <= 1e300) || (v == 0 && std::signbit(v))) return false;
  return true;
}

// True when no value of a or b is -0, infinite, NaN or beyond 1e300 in magnitude.
inline bool OrdinaryValues(const double* a, const double* b, int n) {
  if (WideVectors()) return OrdinaryValuesWide(a, b, n);
  int i = 0;
  const __m128d limit = _mm_set1_pd(1e300), zero = _mm_setzero_pd();
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  __m128d far = zero, negativeZero = zero;
  for (; i + 2 <= n; i += 2) {
    __m128d x = _mm_loadu_pd(a + i), y = _mm_loadu_pd(b + i);
    // Beyond the limit (NaN too) gives all bits set; a zero gives its own bits, so a -0 its sign.
    far = _mm_or_pd(far, _mm_cmpnle_pd(_mm_and_pd(x, magnitude), limit));
    far = _mm_or_pd(far, _mm_cmpnle_pd(_mm_and_pd(y, magnitude), limit));
    negativeZero = _mm_or_pd(negativeZero, _mm_and_pd(_mm_cmpeq_pd(x, zero), x));
    negativeZero = _mm_or_pd(negativeZero, _mm_and_pd(_mm_cmpeq_pd(y, zero), y));
  }
  if (_mm_movemask_pd(_mm_or_pd(far, negativeZero)) != 0) return false;
  for (; i < n; ++i)
    for (double v : {a[i], b[i]})
      if (!(std::fabs(v) <= 1e300) || (v == 0 && std::signbit(v))) return false;
  return true;
}

}  // namespace audio
