// Small arithmetic helpers shared by the voice and its effect kinds, one value at a time: the
// scalar twins of the lane helpers (widevectors.h, where all of the synthesizer's SIMD lives).
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/edgecompare.h"
#include "platform/maths.h"

namespace audio {

// A signed 16-bit sample value times 2^-16: full scale reads as +-0.5.
inline constexpr double SAMPLE_SCALE = 1.0 / 65536.0;
// A 16-bit value, converted exactly, as the kinds read it: x SAMPLE_SCALE (on one value, or on
// lanes with scale SAMPLE_SCALE in each).
template <typename T>
[[gnu::always_inline]] inline T SampleValue(const T& v, const T& scale) {
  return v * scale;
}
[[gnu::always_inline]] inline double SampleValue(double v) { return SampleValue(v, SAMPLE_SCALE); }

// x rounded to single precision. The empty asm keeps the optimiser from folding the round trip
// away when it vectorises (GCC 12 drops it from some paired expressions).
inline double SingleD(double x) {
  float f = float(x);
  asm("" : "+x"(f));
  return double(f);
}

// The largest magnitude an ordinary value has (OrdinaryValue).
inline constexpr double ORDINARY_LIMIT = 1e300;
// Whether x is ordinary for the zero shortcuts, the fast paths that give a value back as it is
// only when it is neither -0 nor beyond ORDINARY_LIMIT in magnitude (infinities, NaNs).
inline bool OrdinaryValue(double x) {
  return MagnitudeAtMost<ORDINARY_LIMIT>(x) && std::bit_cast<uint64_t>(x) != (uint64_t(1) << 63);
}

// A side scaled to 16 bits converts to a 64-bit integer as it is while the scaled magnitude is
// below 9.0e18 (2^63 is 9.22e18), and saturating from there on (and for a NaN): both give the
// same integer below 2^63, so the edge is compared on the side, where the proofs walk it.
inline constexpr double QUANTISE_EXACT_BELOW = 9.0e18 / 65535.0;
// Quantises to a multiple of `steps` units of 1/65535. The integer is 64-bit and saturating,
// so a runaway value cannot overflow it.
inline double Quantise(double side, int steps) {
  double t = side * 65535.0;
  int64_t n = MagnitudeBelow<QUANTISE_EXACT_BELOW>(side) ? int64_t(t) : mojo::TruncLong(t);
  if (steps > 1) n -= n % steps;
  return double(n) * (1.0 / 65535.0);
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
