// Time and stereo kinds: 4 Delay, 5 Stereo, 7 Mono, 8 Phase, 26 L Store and 27 R Mix.
// Every line position wraps with >=, so a length made shorter while the position is past it
// cannot walk off the end of its line.
#include <cstdlib>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

namespace {

inline void DelayStep(Voice& v, double& l, double& r, int& pos) {
  size_t p = size_t(pos);
  double tL = v.delayLineL[p], tR = v.delayLineR[p];
  v.delayLineL[p] = l * v.delayInput;
  v.delayLineR[p] = r * v.delayInput;
  l += v.delayOutput * tL;
  r += v.delayOutput * tR;
  if (++pos >= v.delayLength) pos = 0;
}

inline void StereoStep(Voice& v, double& l, double& r, bool stereo, int& pos, int span) {
  double dL = l, dR = r;
  size_t p = size_t(pos);
  double x = v.stereoLine[p];
  if (stereo) {
    if (v.stereoOffset >= 0) {
      v.stereoLine[p] = l;
      l = x;
    } else {
      v.stereoLine[p] = r;
      r = x;
    }
  } else if (v.stereoOffset >= 0) {
    v.stereoLine[p] = l;
    r = x;
  } else {
    r = l;
    v.stereoLine[p] = l;
    l = x;
  }
  if (++pos >= span) pos = 0;
  l = LerpD(dL, l, v.stereoMix);
  r = LerpD(dR, r, v.stereoMix);
}

inline void PhaseStep(Voice& v, double& l, double& r) {
  int i = int(v.flangePos);
  if (i < 0 || i >= FLANGE_CELLS) i = 0;
  double tL = v.flangeLineL[size_t(i)];
  v.flangeLineL[size_t(i)] = l;
  l = tL * v.flangeMix + l;
  double tR = v.flangeLineR[size_t(i)];
  v.flangeLineR[size_t(i)] = r;
  r = tR * v.flangeMix + r;
  v.flangePos += v.flangeRate;
  if (v.flangePos > 3023 || v.flangePos < 0) v.flangePos = 0;
}

}  // namespace

void Voice::FxDelay() { DelayStep(*this, accL, accR, delayPos); }
void BlockDelay(Voice& v, double* L, double* R, int n) {
  int pos = v.delayPos;
  for (int i = 0; i < n; ++i) DelayStep(v, L[i], R[i], pos);
  v.delayPos = pos;
}

void Voice::FxStereo() { StereoStep(*this, accL, accR, stereoRead, stereoPos, std::abs(stereoOffset)); }
void BlockStereo(Voice& v, double* L, double* R, const uint8_t* stereo, int n) {
  int pos = v.stereoPos, span = std::abs(v.stereoOffset);
  bool same = true;
  for (int i = 1; i < n; ++i) same &= stereo[i] == stereo[0];
  if (!same) {
    for (int i = 0; i < n; ++i) StereoStep(v, L[i], R[i], stereo[i] != 0, pos, span);
    v.stereoPos = pos;
    return;
  }
  // One source kind for the whole fragment (the usual case): which side is delayed is fixed.
  double* line = v.stereoLine.data();
  const double mix = v.stereoMix;
  const bool st = stereo[0] != 0, ahead = v.stereoOffset >= 0;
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
  v.stereoPos = pos;
}

void Voice::FxMono() { accL = accR = (accL + accR) * 0.5; }
void BlockMono(Voice&, double* L, double* R, int n) {
  for (int i = 0; i < n; ++i) L[i] = R[i] = (L[i] + R[i]) * 0.5;
}

void Voice::FxPhase() { PhaseStep(*this, accL, accR); }
void BlockPhase(Voice& v, double* L, double* R, int n) {
  for (int i = 0; i < n; ++i) PhaseStep(v, L[i], R[i]);
}

void Voice::FxLStore() { storeL = accL; }

void Voice::FxRMix() {
  double l = spreadL * storeL + spreadR * accR;
  double r = spreadLInv * storeL + spreadRInv * accR;
  accL = l;
  accR = r;
  stereoRead = true;
}

}  // namespace audio
