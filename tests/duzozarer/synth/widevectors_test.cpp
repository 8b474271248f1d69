// Each helper on lanes against its scalar twin, bit for bit, on values that take every road:
// signed zeros, subnormals, infinities, NaN, runaway values and random ones of several sizes.
#include <gtest/gtest.h>

#include <algorithm>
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
  return {0.0,    -0.0, tiny, -tiny, 1e-310, inf,          -inf,         nan,   -nan, 1e300,
          -1e300, 1.0,  -1.0, 0.5,   3.0,    2147483647.0, 2147483648.0, 4.5e9, 1e16};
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
               y0 < 2147483648.0 && y1 < 2147483648.0 && y0 == double(int64_t(y0)) &&
               y1 == double(int64_t(y1));
    }
  EXPECT_GT(quick, 5000);  // the two-lane road itself was taken, not only the scalar one
}

// The one-value test stands for both lanes of Both(x): -0, 2^31, NaN and the rest agree.
TEST(Lanes, WholeQuotientsOfOneValueMatchBothLanes) {
  std::mt19937_64 rng(9);
  for (double x : Values(rng)) ASSERT_EQ(WholeQuotients(x), WholeQuotients(Both(x))) << x;
  EXPECT_TRUE(WholeQuotients(-0.0));
  EXPECT_FALSE(WholeQuotients(2147483648.0));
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
      const bool in0 = ReadInside(data.data(), 64.0, at[i], v0),
                 in1 = ReadInside(data.data(), 64.0, at[j], v1);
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

namespace {
AUDIO_WIDE void ValuesFour(const int16_t* data, const double* at, double* out) {
  Store(out, ValuesAt<Four>(data, at));
}
}  // namespace

// The plain head's reads of a mono sample, two and four at a time: each the frame int(position)
// gives, converted as the scalar read converts it, over the whole 16-bit range.
TEST(Lanes, ValuesAtMatchesItsScalarTwin) {
  std::mt19937_64 rng(17);
  std::vector<int16_t> data(70000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = int16_t(i < 65536 ? i : rng());  // every value
  std::uniform_real_distribution<double> position(0.0, double(data.size()));
  std::vector<double> at = {0.0, -0.0, 4.9e-324, 0.999999, 32767.5, 65535.0, 69999.999};
  for (int i = 0; i < 4000; ++i) at.push_back(i < 2000 ? i * 33.0 + 0.5 : position(rng));
  for (size_t i = 0; i + 4 <= at.size(); i += 4) {
    double want[4], two[4], four[4];
    for (int k = 0; k < 4; ++k) want[k] = double(data[size_t(int(at[i + size_t(k)]))]);
    Store(two, ValuesAt<Two>(data.data(), &at[i]));
    Store(two + 2, ValuesAt<Two>(data.data(), &at[i + 2]));
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(SameBits(two[k], want[k])) << at[i + size_t(k)];
    if (!WideVectors()) continue;
    ValuesFour(data.data(), &at[i], four);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(SameBits(four[k], want[k])) << at[i + size_t(k)];
  }
}

namespace {
AUDIO_WIDE void ClampFour(const double* in, double* out) { Store(out, ClampUnitSingle(Load4(in))); }
}  // namespace

// The output stage's add into the mix: single precision, clamped to -1 .. 1, on two and four lanes.
TEST(Lanes, ClampUnitSingleMatchesItsScalarTwin) {
  std::mt19937_64 rng(17);
  std::vector<double> v = Values(rng);
  for (double x :
       {0.99999999, 1.00000001, -1.0000000001, -0.9999999999, 3.4e38, 3.5e38, -3.5e38, 1e-46, -1e-46})
    v.push_back(x);
  for (size_t i = 0; i + 4 <= v.size(); ++i) {
    const Two two = ClampUnitSingle(Pair(v[i], v[i + 1]));
    ASSERT_TRUE(SameBits(Lane0(two), ClampUnitSingle(v[i])) &&
                SameBits(Lane1(two), ClampUnitSingle(v[i + 1])))
        << v[i] << ", " << v[i + 1];
    if (!WideVectors()) continue;
    double four[4];
    ClampFour(&v[i], four);
    for (int k = 0; k < 4; ++k)
      ASSERT_TRUE(SameBits(four[k], ClampUnitSingle(v[i + size_t(k)]))) << v[i + size_t(k)];
  }
  EXPECT_TRUE(SameBits(ClampUnitSingle(-0.0), -0.0));
  EXPECT_EQ(ClampUnitSingle(3.5e38), 1.0);
}

// The helpers over arrays, each beside its scalar twin taken value by value. Every form runs on
// its own copy of the same two sides; the answers and the values left behind must match.
namespace {

struct ArrayRow {
  const char* name;
  bool finiteOnly;  // the helper takes finite values only
  // A form over a[0..n) and b[0..n), in place where it writes; gives its answer (0 for none).
  using Form = double (*)(double* a, double* b, int n);
  Form twin, two, four;  // four: null where there is no four-lane form
};

// The largest of a -0 and a +0 may be either: + 0.0 makes both +0.
double TwinMax(const double* a, int n) {
  double m = a[0];
  for (int i = 1; i < n; ++i) m = a[i] > m ? a[i] : m;
  return m + 0.0;
}
double TwinLikeFirst(const double* a, int n) {
  for (int i = 0; i < n; ++i)
    if (!(float(a[i]) == float(a[0]))) return 0;
  return 1;
}
double LikeFirst(const double* a, int n) {
  std::vector<float> t(size_t(n) + 1);
  for (int i = 0; i < n; ++i) t[size_t(i)] = float(a[i]);
  return AllLikeFirst(t.data(), n);
}
// The meters' four-lane pass over one side of n >= 4 values, the last four read whole: Max,
// LargestLane, and x - x gathered with | for NoBitSet.
AUDIO_WIDE_FLAT double LargestFour(const double* a, int n) {
  Four m = Load4(a);
  for (int k = 4; k < n; k += 4) m = Max(m, Load4(a + std::min(k, n - 4)));
  return LargestLane(m);
}
AUDIO_WIDE_FLAT bool FiniteFour(const double* a, int n) {
  Four bad = Both4(0.0);
  for (int k = 0; k < n; k += 4) {
    const Four x = Load4(a + std::min(k, n - 4));
    bad = bad | (x - x);
  }
  return NoBitSet(bad);
}
double TwoLaneOrdinary(double* a, double* b, int n) {
  WideVectorsAllowed() = false;
  const bool ordinary = OrdinaryValues(a, b, n);
  WideVectorsAllowed() = true;
  return ordinary;
}

const ArrayRow ARRAY_HELPERS[] = {
    {"AllFinite", false,
     [](double* a, double*, int n) {
       return double(std::all_of(a, a + n, [](double x) { return std::isfinite(x); }));
     },
     [](double* a, double*, int n) { return double(AllFinite(a, n)); },
     [](double* a, double*, int n) { return double(n >= 4 ? FiniteFour(a, n) : AllFinite(a, n)); }},
    {"MaxOf", true, [](double* a, double*, int n) { return n > 0 ? TwinMax(a, n) : 0.0; },
     [](double* a, double*, int n) { return n > 0 ? MaxOf(a, n) + 0.0 : 0.0; },
     [](double* a, double*, int n) {
       return n >= 4 ? LargestFour(a, n) + 0.0 : n > 0 ? MaxOf(a, n) + 0.0 : 0.0;
     }},
    {"ScaleBy", false,
     [](double* a, double* b, int n) {
       for (int i = 0; i < n; ++i) a[i] *= b[0];
       return 0.0;
     },
     [](double* a, double* b, int n) {
       if (n > 0) ScaleBy(a, n, b[0]);
       return 0.0;
     },
     nullptr},
    {"AddToEach", false,
     [](double* a, double* b, int n) {
       for (int i = 0; i < n; ++i) a[i] += b[0];
       return 0.0;
     },
     [](double* a, double* b, int n) {
       if (n > 0) AddToEach(a, n, b[0]);
       return 0.0;
     },
     nullptr},
    {"AllLikeFirst", false, [](double* a, double*, int n) { return TwinLikeFirst(a, n); },
     [](double* a, double*, int n) { return LikeFirst(a, n); }, nullptr},
    {"QuantiseUnit", false,
     [](double* a, double* b, int n) {
       for (int i = 0; i < n; ++i) a[i] = Quantise(a[i], 1), b[i] = Quantise(b[i], 1);
       return 0.0;
     },
     [](double* a, double* b, int n) {
       QuantiseUnit(a, n);
       QuantiseUnit(b, n);
       return 0.0;
     },
     [](double* a, double* b, int n) {
       QuantiseUnitWide(a, n);
       QuantiseUnitWide(b, n);
       return 0.0;
     }},
    {"OrdinaryValues", false,
     [](double* a, double* b, int n) {
       for (int i = 0; i < n; ++i)
         if (!OrdinaryValue(a[i]) || !OrdinaryValue(b[i])) return 0.0;
       return 1.0;
     },
     TwoLaneOrdinary, [](double* a, double* b, int n) { return double(OrdinaryValuesWide(a, b, n)); }},
};

// Sides of every length up to 21 and a few longer: one value throughout with a special at each
// place in turn (so a lone odd value meets every lane and the tail; past 21 at the ends and the
// middle), and random ones.
std::vector<std::pair<std::vector<double>, std::vector<double>>> ArrayCases() {
  std::mt19937_64 rng(19);
  const std::vector<double> specials = Specials(), values = Values(rng);
  std::vector<std::pair<std::vector<double>, std::vector<double>>> cases;
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 31, 64, 130}) {
    std::vector<int> places;
    for (int p = 0; p < n; ++p)
      if (n <= 21 || p < 5 || p >= n - 5 || p == n / 2) places.push_back(p);
    for (double base : {0.25, -0.75, 0.0, 1e-310}) {
      const std::vector<double> plain(size_t(n), base);
      cases.push_back({plain, plain});
      for (int p : places)
        for (size_t s = 0; s < specials.size(); ++s) {
          std::vector<double> a = plain, b = plain;
          a[size_t(p)] = specials[s];
          b[size_t((p * 5 + int(s)) % n)] = specials[(s + 3) % specials.size()];
          cases.push_back({a, b});
          cases.push_back({b, plain});
        }
    }
    for (int k = 0; k < 40; ++k) {
      std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i)
        a[size_t(i)] = values[rng() % values.size()], b[size_t(i)] = values[rng() % values.size()];
      cases.push_back({a, b});
    }
  }
  return cases;
}

}  // namespace

TEST(Lanes, ArrayHelpersMatchTheirScalarTwins) {
  const auto cases = ArrayCases();
  static_assert(std::size(ARRAY_HELPERS) == 7);
  for (const ArrayRow& row : ARRAY_HELPERS) {
    int yes = 0, no = 0;
    for (const auto& [a, b] : cases) {
      const int n = int(a.size());
      if (row.finiteOnly && !std::all_of(a.begin(), a.end(), [](double x) { return std::isfinite(x); }))
        continue;
      std::vector<double> ta = a, tb = b;
      ta.push_back(0), tb.push_back(0);  // b[0] is read at n 0 too
      const double want = row.twin(ta.data(), tb.data(), n);
      (want != 0 ? yes : no) += 1;
      for (ArrayRow::Form form : {row.two, row.four}) {
        if (!form || (form == row.four && !WideVectors())) continue;
        std::vector<double> fa = a, fb = b;
        fa.push_back(0), fb.push_back(0);
        ASSERT_TRUE(SameBits(form(fa.data(), fb.data(), n), want)) << row.name << " over " << n << " values";
        for (int i = 0; i < n; ++i)
          ASSERT_TRUE(SameBitsOrNaNs(fa[size_t(i)], ta[size_t(i)]) &&
                      SameBitsOrNaNs(fb[size_t(i)], tb[size_t(i)]))
              << row.name << " over " << n << " values, at " << i << ": " << a[size_t(i)] << ", "
              << b[size_t(i)];
      }
    }
    EXPECT_GT(yes + no, 10000) << row.name;
    if (std::string(row.name) == "AllFinite" || std::string(row.name) == "AllLikeFirst" ||
        std::string(row.name) == "OrdinaryValues") {
      EXPECT_GT(yes, 100) << row.name;  // both answers were given, not only the one
      EXPECT_GT(no, 1000) << row.name;
    }
  }
}
