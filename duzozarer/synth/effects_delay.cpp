// Time and stereo kinds: 4 Delay, 5 Stereo, 7 Mono, 8 Phase, 26 L Store and 27 R Mix.
// Every line position wraps with >=, so a length made shorter while the position is past it
// cannot walk off the end of its line.
#include <cstdlib>
#include <cstring>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

namespace {

inline void DelayStep(DelayState& s, double& l, double& r, int& pos) {
  size_t p = size_t(pos);
  double tL = s.delayLineL[p], tR = s.delayLineR[p];
  s.delayLineL[p] = l * s.delayInput;
  s.delayLineR[p] = r * s.delayInput;
  l += s.delayOutput * tL;
  r += s.delayOutput * tR;
  if (++pos >= s.delayLength) pos = 0;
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

inline void StereoStep(DelayState& s, double& l, double& r, bool stereo, int& pos, int span) {
  double dL = l, dR = r;
  double& cell = s.stereoLine[size_t(pos)];
  if (stereo)
    s.stereoOffset >= 0 ? StereoFrame<true, true>(cell, l, r) : StereoFrame<true, false>(cell, l, r);
  else
    s.stereoOffset >= 0 ? StereoFrame<false, true>(cell, l, r) : StereoFrame<false, false>(cell, l, r);
  if (++pos >= span) pos = 0;
  l = LerpD(dL, l, s.stereoMix);
  r = LerpD(dR, r, s.stereoMix);
}

// The stereo step over n frames of one source kind.
template <bool STEREO, bool AHEAD>
void StereoRun(DelayState& s, double* L, double* R, int n, int& pos, int span) {
  const double mix = s.stereoMix;
  double* line = s.stereoLine.data();
  int i = 0;
  // With a span of at most one cell (offsets -1..1) the position is 0 from the second frame on.
  for (; i < n && (span > 1 || pos != 0); ++i) {
    double l = L[i], r = R[i];
    StereoFrame<STEREO, AHEAD>(line[pos], l, r);
    if (++pos >= span) pos = 0;
    L[i] = LerpD(L[i], l, mix);
    R[i] = LerpD(R[i], r, mix);
  }
  if (i == n) return;
  // One cell, kept in a register.
  double cell = line[0];
  for (; i < n; ++i) {
    double l = L[i], r = R[i];
    StereoFrame<STEREO, AHEAD>(cell, l, r);
    L[i] = LerpD(L[i], l, mix);
    R[i] = LerpD(R[i], r, mix);
  }
  line[0] = cell;
}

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

}  // namespace

void Voice::FxDelay() { DelayStep(delay, accL, accR, delay.delayPos); }
void BlockDelay(Voice& v, double* L, double* R, int n) {
  DelayState& s = v.delay;
  int pos = s.delayPos;
  int i = 0;
  // With a length of at most one cell (the usual time 0) the position is 0 from the second
  // frame on.
  for (; i < n && (s.delayLength > 1 || pos != 0); ++i) DelayStep(s, L[i], R[i], pos);
  s.delayPos = pos;
  if (i == n) return;
  // One cell, kept in a register.
  const double in = s.delayInput, out = s.delayOutput;
  double cl = s.delayLineL[0], cr = s.delayLineR[0];
  for (; i < n; ++i) {
    double l = L[i], r = R[i];
    L[i] = l + out * cl;
    R[i] = r + out * cr;
    cl = l * in;
    cr = r * in;
  }
  s.delayLineL[0] = cl;
  s.delayLineR[0] = cr;
}

void Voice::FxStereo() { StereoStep(delay, accL, accR, stereoRead, delay.stereoPos, std::abs(delay.stereoOffset)); }
void BlockStereo(Voice& v, double* L, double* R, const uint8_t* stereo, int n) {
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

void Voice::FxMono() { accL = accR = (accL + accR) * 0.5; }
void BlockMono(Voice&, double* L, double* R, int n) {
  for (int i = 0; i < n; ++i) L[i] = R[i] = (L[i] + R[i]) * 0.5;
}

void Voice::FxPhase() { PhaseStep(delay, accL, accR); }
void BlockPhase(Voice& v, double* L, double* R, int n) {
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
