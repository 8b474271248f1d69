// Small arithmetic helpers shared by the voice and its effect kinds.
#pragma once
#include <cmath>
#include <cstdint>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "platform/maths.h"

namespace audio {

// A signed 16-bit sample value times 2^-16: full scale reads as +-0.5.
inline constexpr double SAMPLE_SCALE = 1.0 / 65536.0;

// x rounded to single precision. The empty asm keeps the optimiser from folding the round trip
// away when it vectorises (GCC 12 drops it from some paired expressions).
inline double SingleD(double x) {
  float f = float(x);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(f));
#endif
  return double(f);
}

// Clamp(v, -1, 1) in single precision without branches, for values that are never NaN.
inline float ClampUnit(float v) {
#if defined(__SSE__) || defined(__x86_64__)
  return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(-1.0f)), _mm_set_ss(1.0f)));
#else
  return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
#endif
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
