// Time and stereo kinds: 4 Delay, 5 Stereo, 7 Mono, 8 Phase, 26 L Store and 27 R Mix.
// Every line position wraps with >=, so a length made shorter while the position is past it
// cannot walk off the end of its line.
#include <cstdlib>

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

inline void StereoStep(DelayState& s, double& l, double& r, bool stereo, int& pos, int span) {
  double dL = l, dR = r;
  size_t p = size_t(pos);
  double x = s.stereoLine[p];
  if (stereo) {
    if (s.stereoOffset >= 0) {
      s.stereoLine[p] = l;
      l = x;
    } else {
      s.stereoLine[p] = r;
      r = x;
    }
  } else if (s.stereoOffset >= 0) {
    s.stereoLine[p] = l;
    r = x;
  } else {
    r = l;
    s.stereoLine[p] = l;
    l = x;
  }
  if (++pos >= span) pos = 0;
  l = LerpD(dL, l, s.stereoMix);
  r = LerpD(dR, r, s.stereoMix);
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
  int pos = v.delay.delayPos;
  for (int i = 0; i < n; ++i) DelayStep(v.delay, L[i], R[i], pos);
  v.delay.delayPos = pos;
}

void Voice::FxStereo() { StereoStep(delay, accL, accR, stereoRead, delay.stereoPos, std::abs(delay.stereoOffset)); }
void BlockStereo(Voice& v, double* L, double* R, const uint8_t* stereo, int n) {
  int pos = v.delay.stereoPos, span = std::abs(v.delay.stereoOffset);
  bool same = true;
  for (int i = 1; i < n; ++i) same &= stereo[i] == stereo[0];
  if (!same) {
    for (int i = 0; i < n; ++i) StereoStep(v.delay, L[i], R[i], stereo[i] != 0, pos, span);
    v.delay.stereoPos = pos;
    return;
  }
  // One source kind for the whole fragment (the usual case): which side is delayed is fixed.
  double* line = v.delay.stereoLine.data();
  const double mix = v.delay.stereoMix;
  const bool st = stereo[0] != 0, ahead = v.delay.stereoOffset >= 0;
  for (int i = 0; i < n; ++i) {
    double l = L[i], r = R[i], dL = l, dR = r;
    double x = line[pos];
    if (st) {
      if (ahead) {
        line[pos] = l;
        l = x;
      } else {
        line[pos] = r;
        r = x;
      }
    } else if (ahead) {
      line[pos] = l;
      r = x;
    } else {
      r = l;
      line[pos] = l;
      l = x;
    }
    if (++pos >= span) pos = 0;
    L[i] = LerpD(dL, l, mix);
    R[i] = LerpD(dR, r, mix);
  }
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
