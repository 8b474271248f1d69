// Time and stereo kinds: 4 Delay, 5 Stereo, 7 Mono, 8 Phase, 26 L Store and 27 R Mix.
// Every line position wraps with >=, so a length made shorter while the position is past it
// cannot walk off the end of its line.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

namespace audio {

namespace {

// The delay's kernel: a line stores its input x the input gain, and a frame adds its output
// gain x what the line gave, on one value or on lanes of values side by side.
template <typename T>
[[gnu::always_inline]] inline T EchoIn(const T& x, double in) {
  return x * Lanes<T>(in);
}
template <typename T>
[[gnu::always_inline]] inline T EchoOut(const T& x, const T& held, double out) {
  return x + Lanes<T>(out) * held;
}

inline void DelayStep(DelayState& s, double& l, double& r, int& pos) {
  size_t p = size_t(pos);
  double tL = s.delayLineL[p], tR = s.delayLineR[p];
  s.delayLineL[p] = EchoIn(l, s.delayInput);
  s.delayLineR[p] = EchoIn(r, s.delayInput);
  l = EchoOut(l, tL, s.delayOutput);
  r = EchoOut(r, tR, s.delayOutput);
  if (++pos >= s.delayLength) pos = 0;
}

// dst[i] = op(dst[i], src[i]) for every frame, two frames a step, then one.
template <class Op>
void EachFrame(double* dst, const double* src, int n, Op op) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const Two a = Load(dst + i), b = Load(src + i);
    Store(dst + i, op(a, b));
  }
  for (; i < n; ++i) dst[i] = op(dst[i], src[i]);
}

// dst[i] = op(dst[i], src[i - 1]) for every frame, src[-1] being `before`; from the last frame
// down, so src may be dst.
template <class Op>
void WithPrevious(double* dst, const double* src, int n, double before, Op op) {
  int i = n - 2;
  for (; i >= 1; i -= 2) {
    const Two a = Load(dst + i), b = Load(src + i - 1);
    Store(dst + i, op(a, b));
  }
  for (int j = i + 1; j >= 1; --j) dst[j] = op(dst[j], src[j - 1]);
  if (n > 0) dst[0] = op(dst[0], before);
}

// The one-cell kernels, on one value or lanes: the delay's echo of the frame before, a + out x
// (b x in), and the stereo mix's blend of a frame with the frame before, LerpD(a, b, mix).
struct Echo {
  double in, out;
  template <typename T>
  T operator()(const T& a, const T& b) const {
    return EchoOut(a, EchoIn(b, in), out);
  }
};
struct Blend {
  double mix;
  template <typename T>
  T operator()(const T& a, const T& b) const {
    return LerpD(a, b, Lanes<T>(mix));
  }
};
// Blend of a frame with itself.
struct BlendSelf {
  Blend blend;
  template <typename T>
  T operator()(const T& a, const T&) const {
    return blend(a, a);
  }
};

// EachFrame and WithPrevious four frames a step.
template <class Op>
AUDIO_WIDE_FLAT void EachFrameWide(double* dst, const double* src, int n, Op op) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const Four a = Load4(dst + i), b = Load4(src + i);
    Store(dst + i, op(a, b));
  }
  LeaveFourLanes();
  for (; i < n; ++i) dst[i] = op(dst[i], src[i]);
}
template <class Op>
AUDIO_WIDE_FLAT void WithPreviousWide(double* dst, const double* src, int n, double before, Op op) {
  int i = n - 4;
  for (; i >= 1; i -= 4) {
    const Four a = Load4(dst + i), b = Load4(src + i - 1);
    Store(dst + i, op(a, b));
  }
  LeaveFourLanes();
  for (int j = i + 3; j >= 1; --j) dst[j] = op(dst[j], src[j - 1]);
  if (n > 0) dst[0] = op(dst[0], before);
}

// EachFrame from the last frame down, so src may be dst a few frames behind.
template <class Op>
void EachFrameDown(double* dst, const double* src, int n, Op op) {
  int i = n - 2;
  for (; i >= 0; i -= 2) {
    const Two a = Load(dst + i), b = Load(src + i);
    Store(dst + i, op(a, b));
  }
  for (int j = i + 1; j >= 0; --j) dst[j] = op(dst[j], src[j]);
}
template <class Op>
AUDIO_WIDE_FLAT void EachFrameDownWide(double* dst, const double* src, int n, Op op) {
  int i = n - 4;
  for (; i >= 0; i -= 4) {
    const Four a = Load4(dst + i), b = Load4(src + i);
    Store(dst + i, op(a, b));
  }
  LeaveFourLanes();
  for (int j = i + 3; j >= 0; --j) dst[j] = op(dst[j], src[j]);
}

// EachFrame, EachFrameDown and WithPrevious on the widest lanes the processor has.
template <class Op>
void EachFrameOn(double* dst, const double* src, int n, Op op) {
  if (WideVectors()) return EachFrameWide(dst, src, n, op);
  EachFrame(dst, src, n, op);
}
template <class Op>
void EachFrameDownOn(double* dst, const double* src, int n, Op op) {
  if (WideVectors()) return EachFrameDownWide(dst, src, n, op);
  EachFrameDown(dst, src, n, op);
}
template <class Op>
void WithPreviousOn(double* dst, const double* src, int n, double before, Op op) {
  if (WideVectors()) return WithPreviousWide(dst, src, n, before, op);
  WithPrevious(dst, src, n, before, op);
}

// The line value x a frame of the stereo kind reads, and what it stores there: a stereo source
// delays the left side (offset >= 0) or the right; a mono one gives the right side the delayed
// left, or the right side the left and the left side the delayed left.
template <bool STEREO, bool AHEAD>
inline void StereoFrame(double& cell, double& l, double& r) {
  double x = cell;
  if (STEREO) {
    if (AHEAD) {
      cell = l;
      l = x;
    } else {
      cell = r;
      r = x;
    }
  } else if (AHEAD) {
    cell = l;
    r = x;
  } else {
    r = l;
    cell = l;
    l = x;
  }
}

// The stereo kind's one frame for a source kind and a delayed side: the line's read and store,
// the position's wrap and the blend of each side with what it was.
template <bool STEREO, bool AHEAD>
inline void StereoStepOf(double* line, double mix, double& l, double& r, int& pos, int span) {
  const double dL = l, dR = r;
  StereoFrame<STEREO, AHEAD>(line[pos], l, r);
  if (++pos >= span) pos = 0;
  const Blend blend{mix};
  l = blend(dL, l);
  r = blend(dR, r);
}

inline void StereoStep(DelayState& s, double& l, double& r, bool stereo, int& pos, int span) {
  double* line = s.stereoLine.data();
  const double mix = s.stereoMix;
  if (stereo)
    s.stereoOffset >= 0 ? StereoStepOf<true, true>(line, mix, l, r, pos, span)
                        : StereoStepOf<true, false>(line, mix, l, r, pos, span);
  else
    s.stereoOffset >= 0 ? StereoStepOf<false, true>(line, mix, l, r, pos, span)
                        : StereoStepOf<false, false>(line, mix, l, r, pos, span);
}

// The stereo step over n frames of one source kind. Frame k reads the cell `cells` frames
// behind it: the line's, round from the position, for the first ones, and after them what an
// earlier frame of the fragment stored; so the line takes its last stores first, then each
// side is blended in passes over the fragment.
template <bool STEREO, bool AHEAD>
void StereoRun(DelayState& s, double* L, double* R, int n, int& pos, int span) {
  const double mix = s.stereoMix;
  double* line = s.stereoLine.data();
  // A span of 0 steps on cell 0 as a span of 1 does.
  const int cells = std::max(span, 1);
  int i = 0;
  // From a position at or past the span (the span made shorter) the first frame wraps it to 0.
  for (; i < n && pos >= cells; ++i) StereoStepOf<STEREO, AHEAD>(line, mix, L[i], R[i], pos, span);
  const int m = n - i;
  if (m <= 0) return;
  double *l = L + i, *r = R + i;
  const double* stored = STEREO && !AHEAD ? r : l;
  double fromLine[512];  // what the first frames read, round from the position
  const int early = std::min(m, cells), first = std::min(early, cells - pos);
  std::memcpy(fromLine, line + pos, size_t(first) * sizeof(double));
  std::memcpy(fromLine + first, line, size_t(early - first) * sizeof(double));
  // The line keeps the last frames' stores, and the position ends m cells on.
  const int kept = std::min(m, cells), at = (pos + m - kept) % cells, toEnd = std::min(kept, cells - at);
  std::memcpy(line + at, stored + (m - kept), size_t(toEnd) * sizeof(double));
  std::memcpy(line, stored + (m - kept) + toEnd, size_t(kept - toEnd) * sizeof(double));
  pos = (pos + m) % cells;
  const Blend lerp{mix};
  const BlendSelf same{lerp};
  // The delayed side: the frames from `cells` on with the stores `cells` frames before them
  // (from the last down, as the side may be the stored one), then the first with the line's.
  auto delayed = [&](double* side) {
    if (m > cells) EachFrameDownOn(side + cells, stored, m - cells, lerp);
    EachFrameOn(side, fromLine, early, lerp);
  };
  if (STEREO && AHEAD) {
    delayed(l);
    EachFrameOn(r, r, m, same);
  } else if (STEREO) {
    EachFrameOn(l, l, m, same);
    delayed(r);
  } else if (AHEAD) {
    delayed(r);
    EachFrameOn(l, l, m, same);
  } else {
    EachFrameOn(r, l, m, lerp);  // the right side takes the left as it came
    delayed(l);
  }
}

inline void MonoStep(double& l, double& r) { l = r = (l + r) * 0.5; }

inline void PhaseStep(DelayState& s, double& l, double& r) {
  int i = mojo::Trunc(s.flangePos);
  if (i < 0 || i >= FLANGE_CELLS) i = 0;
  double tL = s.flangeLineL[size_t(i)];
  s.flangeLineL[size_t(i)] = l;
  l = tL * s.flangeMix + l;
  double tR = s.flangeLineR[size_t(i)];
  s.flangeLineR[size_t(i)] = r;
  r = tR * s.flangeMix + r;
  s.flangePos += s.flangeRate;
  if (s.flangePos > 3023 || s.flangePos < 0) s.flangePos = 0;
}

// A one-cell line over frames i..n of a side: each frame reads what the frame before stored,
// its input x the input gain (frame i the cell), and the cell keeps the last frame's.
void OneCellEcho(const DelayState& s, double& cell, double* side, int i, int n) {
  const double in = s.delayInput, out = s.delayOutput;
  double held = cell, first = side[i];
  cell = EchoIn(side[n - 1], in);
  WithPreviousOn(side + i + 1, side + i + 1, n - i - 1, first, Echo{in, out});
  side[i] = EchoOut(first, held, out);
}

}  // namespace

void Voice::FxDelay() { DelayStep(delay, accL, accR, delay.delayPos); }
void BlockDelay(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  DelayState& s = v.delay;
  int pos = s.delayPos;
  int i = 0;
  // With a length of at most one cell (the usual time 0) the position is 0 from the second
  // frame on.
  for (; i < n && (s.delayLength > 1 || pos != 0); ++i) DelayStep(s, L[i], R[i], pos);
  s.delayPos = pos;
  if (i == n) return;
  OneCellEcho(s, s.delayLineL[0], L, i, n);
  OneCellEcho(s, s.delayLineR[0], R, i, n);
}

bool BlockDelaySameSides(Voice& v, double* side, int n) {
  DelayState& s = v.delay;
  if (n <= 0 || s.delayLength > 1 || s.delayPos != 0 ||
      std::memcmp(&s.delayLineL[0], &s.delayLineR[0], sizeof(double)) != 0)
    return false;
  // The one-cell form of BlockDelay for one side; the other line takes the same value.
  OneCellEcho(s, s.delayLineL[0], side, 0, n);
  s.delayLineR[0] = s.delayLineL[0];
  return true;
}

void Voice::FxStereo() {
  StereoStep(delay, accL, accR, stereoRead, delay.stereoPos, std::abs(delay.stereoOffset));
}
void BlockStereo(Voice& v, double* L, double* R, const uint8_t* stereo, const double*, int n) {
  int pos = v.delay.stereoPos, span = std::abs(v.delay.stereoOffset);
  if (n <= 0) return;
  if (std::memchr(stereo, stereo[0] ? 0 : 1, size_t(n)) != nullptr) {
    for (int i = 0; i < n; ++i) StereoStep(v.delay, L[i], R[i], stereo[i] != 0, pos, span);
    v.delay.stereoPos = pos;
    return;
  }
  // One source kind for the whole fragment (the usual case): which side is delayed is fixed.
  const bool st = stereo[0] != 0, ahead = v.delay.stereoOffset >= 0;
  auto run = st ? (ahead ? &StereoRun<true, true> : &StereoRun<true, false>)
                : (ahead ? &StereoRun<false, true> : &StereoRun<false, false>);
  run(v.delay, L, R, n, pos, span);
  v.delay.stereoPos = pos;
}

void Voice::FxMono() { MonoStep(accL, accR); }
void BlockMono(Voice&, double* L, double* R, const uint8_t*, const double*, int n) {
  for (int i = 0; i < n; ++i) MonoStep(L[i], R[i]);
}

void Voice::FxPhase() { PhaseStep(delay, accL, accR); }
void BlockPhase(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  for (int i = 0; i < n; ++i) PhaseStep(v.delay, L[i], R[i]);
}

void Voice::FxLStore() { delay.storeL = accL; }

void Voice::FxRMix() {
  double l = delay.spreadL * delay.storeL + delay.spreadR * accR;
  double r = delay.spreadLInv * delay.storeL + delay.spreadRInv * accR;
  accL = l;
  accR = r;
  stereoRead = true;
}

}  // namespace audio
