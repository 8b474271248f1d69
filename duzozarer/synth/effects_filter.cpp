// Filter kinds: 9 Shaper, 10 Filter (a fractional moving average), 14 Comb (tremolo),
// 29 Butter (a recursive filter following the pitch) and 32 Lowpass with enhance.
#include <algorithm>
#include <cmath>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

namespace audio {

namespace {

// The running sums after a store of l and r over oldL and oldR, and the position moved on. At a
// lap's end (the position back at 0) they are made exact again from the 32 cells as the store
// left them, in cell order (cellsL, cellsR), so rounding cannot build up.
[[gnu::always_inline]] inline void MoveSums(double& sumL, double& sumR, int& pos, double l, double r,
                                            double oldL, double oldR, const double* cellsL,
                                            const double* cellsR) {
  sumL += l - oldL;
  sumR += r - oldR;
  pos = (pos + 1) & (FILTER_CELLS - 1);
  if (pos == 0) {
    double sl = 0, sr = 0;
    for (int k = 0; k < FILTER_CELLS; ++k) {
      sl += cellsL[k];
      sr += cellsR[k];
    }
    sumL = sl;
    sumR = sr;
  }
}

}  // namespace

[[gnu::always_inline]] inline void FilterState::Lines::Push(double l, double r) {
  const size_t p = size_t(pos);
  const double oldL = left[p], oldR = right[p];
  left[p] = l;
  right[p] = r;
  MoveSums(sumL, sumR, pos, l, r, oldL, oldR, left.data(), right.data());
}

namespace {

// fmodf(v, 32) for the filter's tap phases; exact, with a short path for 0 <= v < 64.
inline float Mod32(float v) {
  if (v >= 0.0f && v < 32.0f) return v;
  if (v >= 32.0f && v < 64.0f) return v - 32.0f;
  return std::fmod(v, 32.0f);
}

inline void ShaperStep(const FilterState& s, double& l, double& r) {
  double k = s.shape, L = l, R = r;
  double denL = R * L + (k - 1) * R + 1;
  double denR = R * L + (k - 1) * L + 1;
  // The rational shaper has poles; on one the output is silence rather than infinity.
  l = std::fabs(denL) > 1e-9 ? (2 - k) * (k + L) * L / denL : 0.0;
  r = std::fabs(denR) > 1e-9 ? (2 - k) * (k + R) * R / denR : 0.0;
}

// The moving average of kind 10 over one line ending before position e: span factor 30 with a
// double-precision phase on the left, 31 with a single-precision phase on the right. `visit`
// sees each cell read, in order.
template <typename Phase, typename Visit>
inline void FilterCells(int e, float cutoff, float res, float factor, Visit visit) {
  float span = factor * cutoff;
  Phase t = 0;
  for (int j = mojo::Trunc(double(float(e) - span)); j <= e - 1; ++j) {
    int x = j;
    if (j < 0) {
      x = j + 32;
      t += res;
    }
    visit(mojo::Trunc(Mod32(float(t) + float(x))) & (FILTER_CELLS - 1));
    t += Phase(0.01) * res;
  }
}

inline float FilterInverse(float cutoff) { return cutoff > 0 ? 1.0f / cutoff : 0.0f; }
inline double FilterDivisor(float factor, float cutoff) { return double(factor * cutoff) + 2.0; }

// One read of an average added to its sum: the cell's value x 1 / cutoff.
template <typename T>
[[gnu::always_inline]] inline T TapAdd(T sum, T value, T inv) {
  return sum + value * inv;
}
// Reads k0 .. count - 1 added in reading order; read(k) gives read k. On two lanes it sums two
// frames' averages side by side.
template <typename T, typename Read>
[[gnu::always_inline]] inline T TapSum(T sum, int k0, int count, T inv, Read read) {
#pragma GCC unroll 4
  for (int k = k0; k < count; ++k) sum = TapAdd(sum, read(k), inv);
  return sum;
}

// The Filter kind's output of a side from its input and its average's sum.
[[gnu::always_inline]] inline double FilterOut(double x, double sum, double divisor, double dry, double wet) {
  return x * dry + sum / divisor * wet;
}

template <typename Phase>
inline double FilterAverage(const std::array<double, FILTER_CELLS>& line, int e, float cutoff, float res,
                            float factor) {
  const double inv = FilterInverse(cutoff);
  double sum = 0;
  FilterCells<Phase>(e, cutoff, res, factor, [&](int index) { sum = TapAdd(sum, line[size_t(index)], inv); });
  return sum / FilterDivisor(factor, cutoff);
}

// The cells depend only on the end position, the cutoff and the resonance: they are listed
// once for every end position whenever one of the two changes.
inline const FilterState::FilterTaps& Taps(FilterState& s) {
  FilterState::FilterTaps& t = s.taps;
  if (t.cutoff == s.filterCutoff && t.res == s.filterRes) return t;
  t.cutoff = s.filterCutoff;
  t.res = s.filterRes;
  t.inv = FilterInverse(t.cutoff);
  for (int side = 0; side < 2; ++side) {
    float factor = side == 0 ? 30.0f : 31.0f;
    t.divisor[side] = FilterDivisor(factor, t.cutoff);
    for (int e = 0; e < FILTER_CELLS; ++e) {
      uint8_t n = 0;
      auto add = [&](int index) { t.cell[side][e][n++] = uint8_t(index); };
      if (side == 0) FilterCells<double>(e, t.cutoff, t.res, factor, add);
      else FilterCells<float>(e, t.cutoff, t.res, factor, add);
      t.count[side][e] = n;
    }
  }
  return t;
}

// One side's output of the Filter kind at end position e of the lines, from the listed cells:
// the same products summed in the same order as FilterAverage.
[[gnu::always_inline]] inline double FilterSide(const FilterState::FilterTaps& t, int side,
                                                const std::array<double, FILTER_CELLS>& line, int e, double x,
                                                double dry, double wet) {
  const uint8_t* cell = t.cell[side][e];
  const double sum = TapSum(0.0, 0, t.count[side][e], double(t.inv), [&](int k) { return line[cell[k]]; });
  return FilterOut(x, sum, t.divisor[side], dry, wet);
}

inline void FilterStep(FilterState& s, double& l, double& r) {
  s.filterLines.Push(l, r);
  const int e = s.filterLines.pos;
  const FilterState::FilterTaps& t = Taps(s);
  l = FilterSide(t, 0, s.filterLines.left, e, l, s.filterDry, s.filterWet);
  r = FilterSide(t, 1, s.filterLines.right, e, r, s.filterDry, s.filterWet);
}

// The comb's gain for the fragment: one sine a fragment, as the clock is read once a fragment.
inline double CombGainAt(FilterState& s, int64_t elapsedTime) {
  FilterState::CombGain& c = s.combGain;
  if (!c.made || elapsedTime != c.time || s.combRate != c.rate || s.combFloor != c.floor) {
    double g = std::fabs(std::sin(double(elapsedTime) * s.combRate));
    c.gain = ClampF(float(double(s.combFloor) + g), 0, 1);
    c.made = true;
    c.time = elapsedTime;
    c.rate = s.combRate;
    c.floor = s.combFloor;
  }
  return c.gain;
}

inline void CombFrame(double gain, double& l, double& r) {
  l *= gain;
  r *= gain;
}

using ButterCoefficients = FilterState::ButterCoefficients;

// The Butter filter's coefficients for the voice's pitch, made again when it changes.
inline const ButterCoefficients& ButterFor(FilterState& s, double pitch) {
  ButterCoefficients& c = s.butter;
  if (pitch == c.pitch) return c;
  double N = std::tan(pitch);
  double k = 0.6536686473 * N;
  double m = 0.84775906502 * N;
  c.pitch = pitch;
  c.N = N;
  c.g = N + k + 1;
  c.r = (k - N - 1) / c.g;
  c.p = 2 * (1 - N);
  c.h = c.p / (m + N + 1);
  c.ok = std::isfinite(c.r) && std::isfinite(c.h) && std::isfinite(c.g) && c.p != 0 && std::isfinite(N);
  return c;
}

inline double ButterSide(const ButterCoefficients& c, double A, double B, double mix, double x,
                         std::array<double, 4>& s) {
  // At a pole of the coefficients (tan at pi/2, or a zero divisor) the filter passes silence.
  if (!c.ok) {
    s.fill(0);
    return LerpD(x, 0.0, mix);
  }
  double y = A * s[0] + c.g * x;
  double s1 = s[1], s3 = s[3];
  s[0] = B * s1 / c.p + 2 * c.N * x;
  s[1] = c.r * y + c.N * x;
  double z = B * s[2] + c.N * y;
  s[2] = c.h * z * A + 2 * c.N * y + s3;
  s[3] = c.N * x;
  if (!std::isfinite(z) || !std::isfinite(s[0]) || !std::isfinite(s[2])) {
    s.fill(0);
    z = 0;
  }
  return LerpD(x, double(ClampF(float(z), -1, 1)), mix);
}

// Kind 32's amount and enhance, for a fragment.
struct LowpassCoefficients {
  double enhance, amount;
};

// Kind 32's blend of a frame with the running sums the frame's store left. Without enhance both
// inner blends are taken as giving back their first value exactly.
template <bool ENHANCE>
[[gnu::always_inline]] inline void LowpassMix(double sumL, double sumR, const LowpassCoefficients& c,
                                              double& l, double& r) {
  const double e = c.enhance, a = c.amount;
  double avgL = sumL * (1.0 / 48.0), avgR = sumR * (1.0 / 48.0);
  if (!ENHANCE) {
    l = LerpD(l, avgL, a);
    r = LerpD(r, avgR, a);
    return;
  }
  double hiL = SingleD((l - avgL) * 4.0), hiR = SingleD((r - avgR) * 4.0);
  double lowL = LerpD(avgL, avgL * hiL, e);
  double lowR = LerpD(avgR, avgR * hiR, e);
  l = LerpD(LerpD(l, hiL + l, e), lowL, a);
  r = LerpD(LerpD(r, hiR + r, e), lowR, a);
}

// One frame of kind 32 on the lines.
template <bool ENHANCE>
[[gnu::always_inline]] inline void LowpassFrame(FilterState::Lines& lines, const LowpassCoefficients& c,
                                                double& l, double& r) {
  lines.Push(l, r);
  LowpassMix<ENHANCE>(lines.sumL, lines.sumR, c, l, r);
}

inline LowpassCoefficients LowpassFor(const FilterState& s) { return {s.enhanceAmount, s.lowpassAmount}; }

[[gnu::always_inline]] inline void LowpassStep(FilterState& s, double& l, double& r) {
  const LowpassCoefficients c = LowpassFor(s);
  c.enhance == 0 ? LowpassFrame<false>(s.lines, c, l, r) : LowpassFrame<true>(s.lines, c, l, r);
}

}  // namespace

void Voice::FxShaper() { ShaperStep(filter, accL, accR); }
void BlockShaper(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  for (int i = 0; i < n; ++i) ShaperStep(v.filter, L[i], R[i]);
}

double Voice::LowPassAverage() const {
  return FilterAverage<double>(filter.filterLines.left, filter.filterLines.pos, filter.filterCutoff,
                               filter.filterRes, 30.0f);
}
double Voice::LowPassAverageR() const {
  return FilterAverage<float>(filter.filterLines.right, filter.filterLines.pos, filter.filterCutoff,
                              filter.filterRes, 31.0f);
}

void Voice::FxFilter() { FilterStep(filter, accL, accR); }
void BlockFilter(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  for (int i = 0; i < n; ++i) FilterStep(v.filter, L[i], R[i]);
}

void Voice::FxComb() { CombFrame(CombGainAt(filter, elapsedTime), accL, accR); }
void BlockComb(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  const double gain = CombGainAt(v.filter, v.elapsedTime);
  for (int i = 0; i < n; ++i) CombFrame(gain, L[i], R[i]);
}

void Voice::FxButter() {
  const ButterCoefficients& c = ButterFor(filter, pitch);
  accL = ButterSide(c, filter.butterA, filter.butterB, filter.butterMix, accL, filter.bwL);
  accR = ButterSide(c, filter.butterA, filter.butterB, filter.butterMix, accR, filter.bwR);
}
void BlockButter(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  const ButterCoefficients c = ButterFor(v.filter, v.pitch);
  // On locals: the stores to L and R could alias the state otherwise.
  const double A = v.filter.butterA, B = v.filter.butterB, mix = v.filter.butterMix;
  std::array<double, 4> sl = v.filter.bwL, sr = v.filter.bwR;
  for (int i = 0; i < n; ++i) {
    L[i] = ButterSide(c, A, B, mix, L[i], sl);
    R[i] = ButterSide(c, A, B, mix, R[i], sr);
  }
  v.filter.bwL = sl;
  v.filter.bwR = sr;
}

void Voice::FxLowpass() { LowpassStep(filter, accL, accR); }
namespace {

// At amount 0 without enhance, the output 1 x l + 0 x average is l itself as long as the
// average is finite and l is not -0; then only the lines, their position and their running
// sums move on, and they need only the frames from the last lap's first cell on.
bool LowpassPassesThrough(Voice& v, const double* L, const double* R, int n) {
  FilterState& f = v.filter;
  FilterState::Lines& lines = f.lines;
  if (f.lowpassAmount != 0 || f.enhanceAmount != 0 || n <= 0) return false;
  if (!(std::fabs(lines.sumL) <= 1e300) || !(std::fabs(lines.sumR) <= 1e300)) return false;
  if (!v.SidesOrdinary(L, R, n)) return false;
  const int pos0 = lines.pos;
  // Frame i ends a lap (the sums are made exact again) when (pos0 + i + 1) is a multiple of 32.
  int firstLap = FILTER_CELLS - 1 - pos0;
  int lastLap = n > firstLap ? firstLap + (n - 1 - firstLap) / FILTER_CELLS * FILTER_CELLS : -1;
  // Before the last lap's end only what the cells hold then counts, so the pushes can start
  // 31 frames before it.
  int start = lastLap >= FILTER_CELLS - 1 ? lastLap - (FILTER_CELLS - 1) : 0;
  lines.pos = (pos0 + start) & (FILTER_CELLS - 1);
  for (int i = start; i < n; ++i) lines.Push(L[i], R[i]);
  return true;
}

// Kind 32's frames on a local copy of the lines (the stores to L and R could alias them
// otherwise).
template <bool ENHANCE>
void LowpassFrames(FilterState& s, double* L, double* R, int n) {
  const LowpassCoefficients c = LowpassFor(s);
  FilterState::Lines lines = s.lines;
  for (int i = 0; i < n; ++i) LowpassFrame<ENHANCE>(lines, c, L[i], R[i]);
  s.lines = lines;
}

}  // namespace

void BlockLowpass(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  if (LowpassPassesThrough(v, L, R, n)) {
    v.KeptSidesOrdinary();
    return;
  }
  (v.filter.enhanceAmount == 0 ? LowpassFrames<false> : LowpassFrames<true>)(v.filter, L, R, n);
}

}  // namespace audio
