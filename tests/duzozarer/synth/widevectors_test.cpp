// Each helper on lanes against its scalar twin, bit for bit, on values that take every road:
// signed zeros, subnormals, infinities, NaN, runaway values and random ones of several sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "duzozarer/synth/effects_sample.h"
#include "duzozarer/synth/widevectors.h"

using namespace audio;

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Where two NaNs meet in one addition, which of them comes out follows the order the compiler
// gave the operands (a debug build and an optimised one differ), so there any NaN passes.
bool SameBitsOrNaNs(double a, double b) { return SameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

std::vector<double> Specials() {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  return {0.0, -0.0, tiny, -tiny, 1e-310, inf, -inf, nan, -nan, 1e300, -1e300, 1.0, -1.0, 0.5, 3.0, 2147483647.0,
          2147483648.0, 4.5e9, 1e16};
}

// The specials, then random values: fractions, positions in a sample, whole periods and large ones.
std::vector<double> Values(std::mt19937_64& rng) {
  std::vector<double> v = Specials();
  std::uniform_real_distribution<double> unit(-1.0, 1.0), position(0.0, 2.0e6), large(0.0, 2.2e9);
  for (int i = 0; i < 60; ++i) {
    v.push_back(unit(rng));
    v.push_back(position(rng));
    v.push_back(double(rng() % 50000 + 1));
    v.push_back(double(int64_t(large(rng))));
  }
  return v;
}

}  // namespace

TEST(Lanes, FmodWholeByMatchesItsScalarTwin) {
  std::mt19937_64 rng(7);
  const std::vector<double> xs = Values(rng), ys = Values(rng);
  int quick = 0;
  for (size_t i = 0; i < xs.size(); ++i)
    for (size_t j = 0; j < ys.size(); ++j) {
      // Lane 1 takes its neighbours, so the two lanes meet every mix of roads.
      const double x0 = xs[i], y0 = ys[j], x1 = xs[(i + 1) % xs.size()], y1 = ys[(j * 7 + 3) % ys.size()];
      const Two r = FmodWholeBy(Pair(x0, x1), Pair(y0, y1), Pair(1.0 / y0, 1.0 / y1));
      ASSERT_TRUE(SameBits(Lane0(r), FmodWholeBy(x0, y0, 1.0 / y0))) << x0 << " mod " << y0;
      ASSERT_TRUE(SameBits(Lane1(r), FmodWholeBy(x1, y1, 1.0 / y1))) << x1 << " mod " << y1;
      quick += x0 >= 0 && x0 < 2147483648.0 && x1 >= 0 && x1 < 2147483648.0 && y0 >= 1 && y1 >= 1 &&
               y0 < 2147483648.0 && y1 < 2147483648.0 && y0 == double(int64_t(y0)) && y1 == double(int64_t(y1));
    }
  EXPECT_GT(quick, 5000);   // the two-lane road itself was taken, not only the scalar one
}

TEST(Lanes, LerpMatchesItsScalarTwin) {
  std::mt19937_64 rng(11);
  const std::vector<double> v = Values(rng);
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = 0; j < v.size(); j += 3)
      for (size_t k = 0; k < v.size(); k += 5) {
        const double a0 = v[i], b0 = v[j], t0 = v[k], a1 = v[j], b1 = v[k], t1 = v[i];
        const Two r = LerpD(Pair(a0, a1), Pair(b0, b1), Pair(t0, t1));
        ASSERT_TRUE(SameBitsOrNaNs(Lane0(r), LerpD(a0, b0, t0))) << a0 << ", " << b0 << ", " << t0;
        ASSERT_TRUE(SameBitsOrNaNs(Lane1(r), LerpD(a1, b1, t1))) << a1 << ", " << b1 << ", " << t1;
      }
}

TEST(Lanes, ReadInsideMatchesItsScalarTwin) {
  std::mt19937_64 rng(13);
  std::vector<int16_t> data(64);
  for (int16_t& d : data) d = int16_t(rng());
  data[0] = -32768;
  data[63] = 32767;
  std::vector<double> at = Specials();
  std::uniform_real_distribution<double> around(-3.0, 67.0);
  for (int i = 0; i < 200; ++i) at.push_back(around(rng));
  for (double p : {63.0, 63.999999, 64.0, -1e-300, 0.999}) at.push_back(p);
  const SampleView view{data.data(), 64, false, false};
  int inside = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    double v = 0;
    if (ReadInside(data.data(), 64.0, at[i], v)) {
      ASSERT_TRUE(SameBits(v, view.ReadMono(mojo::Trunc(at[i]))));
    }
  }
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = 0; j < at.size(); j += 2) {
      double v0 = 9, v1 = 9;
      const bool in0 = ReadInside(data.data(), 64.0, at[i], v0), in1 = ReadInside(data.data(), 64.0, at[j], v1);
      Two two = Pair(9, 9);
      ASSERT_EQ(ReadInside(data.data(), 64.0, Pair(at[i], at[j]), two), in0 && in1) << at[i] << ", " << at[j];
      if (in0 && in1) {
        ++inside;
        ASSERT_TRUE(SameBits(Lane0(two), v0) && SameBits(Lane1(two), v1));
      } else {
        ASSERT_TRUE(SameBits(Lane0(two), 9) && SameBits(Lane1(two), 9));  // left as it was
      }
    }
  EXPECT_GT(inside, 1000);
}

#if defined(AUDIO_WIDE_VECTORS)
namespace {
AUDIO_WIDE void ClampFour(const double* in, double* out) { Store(out, ClampUnitSingle(Load4(in))); }
}  // namespace
#endif

// The output stage's add into the mix: single precision, clamped to -1 .. 1, on two and four lanes.
TEST(Lanes, ClampUnitSingleMatchesItsScalarTwin) {
  std::mt19937_64 rng(17);
  std::vector<double> v = Values(rng);
  for (double x : {0.99999999, 1.00000001, -1.0000000001, -0.9999999999, 3.4e38, 3.5e38, -3.5e38, 1e-46, -1e-46})
    v.push_back(x);
  for (size_t i = 0; i + 4 <= v.size(); ++i) {
    const Two two = ClampUnitSingle(Pair(v[i], v[i + 1]));
    ASSERT_TRUE(SameBits(Lane0(two), ClampUnitSingle(v[i])) && SameBits(Lane1(two), ClampUnitSingle(v[i + 1])))
        << v[i] << ", " << v[i + 1];
#if defined(AUDIO_WIDE_VECTORS)
    if (!WideVectors()) continue;
    double four[4];
    ClampFour(&v[i], four);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(SameBits(four[k], ClampUnitSingle(v[i + size_t(k)]))) << v[i + size_t(k)];
#endif
  }
  EXPECT_TRUE(SameBits(ClampUnitSingle(-0.0), -0.0));
  EXPECT_EQ(ClampUnitSingle(3.5e38), 1.0);
}
