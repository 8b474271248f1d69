// Filter kinds: 9 Shaper, 10 Filter (a fractional moving average), 14 Comb (tremolo),
// 29 Butter (a recursive filter following the pitch) and 32 Lowpass with enhance.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

namespace audio {

namespace {

// A running sum moved on by the store of x over old: by x - old (on one value, or on lanes of
// stores side by side).
template <typename T>
[[gnu::always_inline]] inline T StoreDifference(const T& x, const T& old) {
  return x - old;
}
[[gnu::always_inline]] inline void MoveSum(double& sum, double difference) { sum += difference; }

// A lap's exact sum: the 32 cells in cell order from 0, as they stand at the lap's end, so
// rounding cannot build up.
[[gnu::always_inline]] inline double LapSum(const double* cells) {
  double s = 0;
#pragma GCC unroll 32
  for (int k = 0; k < FILTER_CELLS; ++k) s += cells[k];
  return s;
}

// One read of the Filter kind's average: the cell's value x 1 / cutoff, added to the sum.
[[gnu::always_inline]] inline double TapProduct(double value, double inv) { return value * inv; }
[[gnu::always_inline]] inline double TapAdd(double sum, double product) { return sum + product; }

}  // namespace

[[gnu::always_inline]] inline void FilterState::FilterLines::Push(double l, double r) {
  const size_t p = size_t(pos);
  const double i = inv;
  left[p] = l;
  right[p] = r;
  tapL[p] = TapProduct(l, i);
  tapR[p] = TapProduct(r, i);
  pos = (pos + 1) & (FILTER_CELLS - 1);
}

void FilterState::FilterLines::MakeTaps(float inverse) {
  inv = inverse;
  for (size_t c = 0; c < size_t(FILTER_CELLS); ++c) {
    tapL[c] = TapProduct(left[c], double(inv));
    tapR[c] = TapProduct(right[c], double(inv));
  }
}

[[gnu::always_inline]] inline void FilterState::Lines::Push(double l, double r) {
  const size_t p = size_t(pos);
  const double oldL = left[p], oldR = right[p];
  left[p] = l;
  right[p] = r;
  MoveSum(sumL, StoreDifference(l, oldL));
  MoveSum(sumR, StoreDifference(r, oldR));
  pos = (pos + 1) & (FILTER_CELLS - 1);
  if (pos == 0) {  // a lap's end
    sumL = LapSum(left.data());
    sumR = LapSum(right.data());
  }
}

namespace {

// fmodf(v, 32) for the filter's tap phases; exact, with a short path for 0 <= v < 64.
inline float Mod32(float v) {
  if (v >= 0.0f && v < 32.0f) return v;
  if (v >= 32.0f && v < 64.0f) return v - 32.0f;
  return std::fmod(v, 32.0f);
}

// Nearer a pole of the shaper than this (its denominator's magnitude), the output is silence.
constexpr double SHAPER_POLE = 1e-9;

inline void ShaperStep(const FilterState& s, double& l, double& r) {
  double k = s.shape, L = l, R = r;
  double denL = R * L + (k - 1) * R + 1;
  double denR = R * L + (k - 1) * L + 1;
  // The rational shaper has poles; on one the output is silence rather than infinity.
  l = MagnitudeAbove<SHAPER_POLE>(denL) ? (2 - k) * (k + L) * L / denL : 0.0;
  r = MagnitudeAbove<SHAPER_POLE>(denR) ? (2 - k) * (k + R) * R / denR : 0.0;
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

template <typename Phase>
inline double FilterAverage(const std::array<double, FILTER_CELLS>& line, int e, float cutoff, float res,
                            float factor) {
  const double inv = FilterInverse(cutoff);
  double sum = 0;
  FilterCells<Phase>(e, cutoff, res, factor,
                     [&](int index) { sum = TapAdd(sum, TapProduct(line[size_t(index)], inv)); });
  return sum / FilterDivisor(factor, cutoff);
}

// The Filter kind's output of both sides (or of one) from their inputs and their averages' sums.
template <typename T>
[[gnu::always_inline]] inline T FilterOut(T x, T sum, T divisor, T dry, T wet) {
  return x * dry + sum / divisor * wet;
}

// The cells depend only on the end position, the cutoff and the resonance: they are listed
// once for every end position whenever one of the two changes.
inline const FilterState::FilterTaps& Taps(FilterState& s) {
  FilterState::FilterTaps& t = s.taps;
  if (t.cutoff == s.filterCutoff && t.res == s.filterRes) return t;
  t.cutoff = s.filterCutoff;
  t.res = s.filterRes;
  t.inv = FilterInverse(t.cutoff);
  uint8_t count[2][FILTER_CELLS];
  for (int side = 0; side < 2; ++side) {
    float factor = side == 0 ? 30.0f : 31.0f;
    t.divisor[side] = FilterDivisor(factor, t.cutoff);
    for (int e = 0; e < FILTER_CELLS; ++e) {
      uint8_t n = 0;
      auto add = [&](int index) {
        assert(n < FILTER_CELLS);  // a span of at most 31 cells
        t.cell[side][e][n++] = uint8_t(index);
      };
      if (side == 0) FilterCells<double>(e, t.cutoff, t.res, factor, add);
      else FilterCells<float>(e, t.cutoff, t.res, factor, add);
      count[side][e] = n;
    }
  }
  for (int e = 0; e < FILTER_CELLS; ++e) {
    const int reads = (std::max(count[0][e], count[1][e]) + 3) & ~3;
    assert(reads <= FILTER_CELLS);
    t.reads[e] = uint8_t(reads);
    for (int side = 0; side < 2; ++side)
      std::fill(t.cell[side][e] + count[side][e], t.cell[side][e] + reads, uint8_t(FILTER_CELLS));
  }
  return t;
}

// The listed cells and the lines' products as the frames read them: made again when the
// cutoff or the resonance moved, so asked once a fragment.
inline const FilterState::FilterTaps& FilterReady(FilterState& s) {
  const FilterState::FilterTaps& t = Taps(s);
  if (s.filterLines.inv != t.inv) s.filterLines.MakeTaps(t.inv);
  return t;
}

// One frame of the Filter kind on lines made ready for taps t (FilterReady): the store, then
// each side's average of its listed cells, the same products summed in the same order as
// FilterAverage, the two sides' sums side by side.
[[gnu::always_inline]] inline void FilterFrame(FilterState::FilterLines& lines,
                                               const FilterState::FilterTaps& t, Two dry, Two wet, double& l,
                                               double& r) {
  lines.Push(l, r);
  const size_t e = size_t(lines.pos);
  const uint8_t *cellL = t.cell[0][e], *cellR = t.cell[1][e];
  double sumL = 0, sumR = 0;
  for (int k = 0, reads = t.reads[e]; k < reads; k += 4) {
#pragma GCC unroll 4
    for (int j = k; j < k + 4; ++j) {
      sumL = TapAdd(sumL, lines.tapL[cellL[j]]);
      sumR = TapAdd(sumR, lines.tapR[cellR[j]]);
    }
    // Kept apart: paired on lanes by the optimiser, each read took two instructions more.
    asm("" : "+x"(sumL));
  }
  const Two out = FilterOut(Pair(l, r), Pair(sumL, sumR), Load(t.divisor), dry, wet);
  l = Lane0(out);
  r = Lane1(out);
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

// Kind 32's blend of a frame with the running sums the frame's store left, on one frame or
// (without enhance) on lanes of frames side by side. Without enhance both inner blends are
// taken as giving back their first value exactly.
template <bool ENHANCE, typename T>
[[gnu::always_inline]] inline void LowpassMix(const T& sumL, const T& sumR, const LowpassCoefficients& c,
                                              T& l, T& r) {
  const T a = Lanes<T>(c.amount), third = Lanes<T>(1.0 / 48.0);
  T avgL = sumL * third, avgR = sumR * third;
  if constexpr (!ENHANCE) {
    l = LerpD(l, avgL, a);
    r = LerpD(r, avgR, a);
  } else {
    const double e = c.enhance;
    double hiL = SingleD((l - avgL) * 4.0), hiR = SingleD((r - avgR) * 4.0);
    double lowL = LerpD(avgL, avgL * hiL, e);
    double lowR = LerpD(avgR, avgR * hiR, e);
    l = LerpD(LerpD(l, hiL + l, e), lowL, a);
    r = LerpD(LerpD(r, hiR + r, e), lowR, a);
  }
}

// One frame of kind 32 on the lines.
template <bool ENHANCE>
[[gnu::always_inline]] inline void LowpassFrame(FilterState::Lines& lines, const LowpassCoefficients& c,
                                                double& l, double& r) {
  lines.Push(l, r);
  LowpassMix<ENHANCE, double>(lines.sumL, lines.sumR, c, l, r);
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

void Voice::FxFilter() {
  const FilterState::FilterTaps& t = FilterReady(filter);
  FilterFrame(filter.filterLines, t, Both(filter.filterDry), Both(filter.filterWet), accL, accR);
}
void BlockFilter(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  const FilterState::FilterTaps& t = FilterReady(v.filter);
  // On locals: the stores to L and R could alias the state otherwise.
  FilterState::FilterLines lines = v.filter.filterLines;
  const Two dry = Both(v.filter.filterDry), wet = Both(v.filter.filterWet);
  for (int i = 0; i < n; ++i) FilterFrame(lines, t, dry, wet, L[i], R[i]);
  v.filter.filterLines = lines;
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
  if (!MagnitudeAtMost<ORDINARY_LIMIT>(lines.sumL) || !MagnitudeAtMost<ORDINARY_LIMIT>(lines.sumR))
    return false;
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

// Kind 32 over a fragment in two passes: the running sums frame by frame as the stores move
// them (the one serial part), then each frame's blend with its sum, on lanes where they are
// wide enough.
struct LowpassSums {
  // Each side's history: its cells from the lines' position on, then its frames. Frame i
  // stores history[i + 32] over history[i], and a lap ending at frame i leaves the cells
  // history[i + 1 .. i + 32]. The first 64 are held here, the rest are the frames themselves.
  double head[2][2 * FILTER_CELLS];
  double sum[2][512];  // each side's sum after frame i's store
};

// Cells k .. k + 31 of a side's history.
inline const double* HistoryAt(const double* head, const double* side, int k) {
  return k < FILTER_CELLS ? head + k : side + (k - FILTER_CELLS);
}

// Each frame's store difference now[i] - old[i], two or four frames a step.
void Differences(const double* now, const double* old, int n, double* out) {
  int i = 0;
  for (; i + 2 <= n; i += 2) Store(out + i, StoreDifference(Load(now + i), Load(old + i)));
  for (; i < n; ++i) out[i] = StoreDifference(now[i], old[i]);
}
AUDIO_WIDE_FLAT void DifferencesWide(const double* now, const double* old, int n, double* out) {
  int i = 0;
  for (; i + 4 <= n; i += 4) Store(out + i, StoreDifference(Load4(now + i), Load4(old + i)));
  LeaveFourLanes();
  Differences(now + i, old + i, n - i, out + i);
}

// The running sums of both sides over n frames from sumL and sumR, frame i's store moving
// each by s.sum[side][i] (the store's difference, which it replaces); the sides side by side,
// as their laps end together.
void RunningSums(LowpassSums& s, const double* L, const double* R, int pos0, int n, double& sumL,
                 double& sumR) {
  double *sl = s.sum[0], *sr = s.sum[1];
  double l = sumL, r = sumR;
  int lapEnd = FILTER_CELLS - 1 - pos0;  // the first frame that ends a lap
  for (int i = 0; i < n;) {
#pragma GCC unroll 4
    for (const int end = std::min(n, lapEnd); i < end; ++i) {
      MoveSum(l, sl[i]);
      MoveSum(r, sr[i]);
      sl[i] = l;
      sr[i] = r;
    }
    if (i == n) break;
    sl[i] = l = LapSum(HistoryAt(s.head[0], L, i + 1));
    sr[i] = r = LapSum(HistoryAt(s.head[1], R, i + 1));
    ++i;
    lapEnd += FILTER_CELLS;
  }
  sumL = l;
  sumR = r;
}

// The sums of both sides, and the lines as the stores leave them.
void LowpassSumsOf(FilterState::Lines& lines, const double* L, const double* R, int n, LowpassSums& s) {
  const int pos0 = lines.pos;
  const double* sides[2] = {L, R};
  std::array<double, FILTER_CELLS>* cells[2] = {&lines.left, &lines.right};
  const size_t from = size_t(pos0), to = size_t((pos0 + n) & (FILTER_CELLS - 1)), cell = sizeof(double);
  const int early = std::min(n, FILTER_CELLS);  // frames that store over the line's cells
  auto differences = WideVectors() ? DifferencesWide : Differences;
  for (int side = 0; side < 2; ++side) {
    double* h = s.head[side];
    const double* x = sides[side];
    std::array<double, FILTER_CELLS>& line = *cells[side];
    std::memcpy(h, line.data() + from, (FILTER_CELLS - from) * cell);
    std::memcpy(h + (FILTER_CELLS - from), line.data(), from * cell);
    std::memcpy(h + FILTER_CELLS, x, size_t(early) * cell);
    differences(x, h, early, s.sum[side]);
    differences(x + FILTER_CELLS, x, n - early, s.sum[side] + FILTER_CELLS);
  }
  RunningSums(s, L, R, pos0, n, lines.sumL, lines.sumR);
  for (int side = 0; side < 2; ++side) {
    const double* kept = HistoryAt(s.head[side], sides[side], n);
    std::array<double, FILTER_CELLS>& line = *cells[side];
    std::memcpy(line.data() + to, kept, (FILTER_CELLS - to) * cell);
    std::memcpy(line.data(), kept + (FILTER_CELLS - to), to * cell);
  }
  lines.pos = (pos0 + n) & (FILTER_CELLS - 1);
}

// The blends without enhance of frames and their sums, two or four frames a step, then one.
void LowpassBlendFrames(const LowpassCoefficients c, const double* sumL, const double* sumR, double* L,
                        double* R, int n) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    Two l = Load(L + i), r = Load(R + i);
    LowpassMix<false>(Load(sumL + i), Load(sumR + i), c, l, r);
    Store(L + i, l);
    Store(R + i, r);
  }
  for (; i < n; ++i) LowpassMix<false, double>(sumL[i], sumR[i], c, L[i], R[i]);
}
AUDIO_WIDE_FLAT void LowpassBlendFramesWide(const LowpassCoefficients c, const double* sumL,
                                            const double* sumR, double* L, double* R, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Four l = Load4(L + i), r = Load4(R + i);
    LowpassMix<false>(Load4(sumL + i), Load4(sumR + i), c, l, r);
    Store(L + i, l);
    Store(R + i, r);
  }
  LeaveFourLanes();
  LowpassBlendFrames(c, sumL + i, sumR + i, L + i, R + i, n - i);
}

void LowpassFrames(FilterState& f, double* L, double* R, int n) {
  const LowpassCoefficients c = LowpassFor(f);
  LowpassSums s;
  LowpassSumsOf(f.lines, L, R, n, s);
  if (c.enhance != 0) {
    for (int i = 0; i < n; ++i) LowpassMix<true, double>(s.sum[0][i], s.sum[1][i], c, L[i], R[i]);
  } else if (WideVectors()) {
    LowpassBlendFramesWide(c, s.sum[0], s.sum[1], L, R, n);
  } else {
    LowpassBlendFrames(c, s.sum[0], s.sum[1], L, R, n);
  }
}

}  // namespace

void BlockLowpass(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  if (LowpassPassesThrough(v, L, R, n)) {
    v.KeptSidesOrdinary();
    return;
  }
  LowpassFrames(v.filter, L, R, n);
}

}  // namespace audio
