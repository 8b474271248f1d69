// Time and stereo kinds: 4 Delay, 5 Stereo, 7 Mono, 8 Phase, 26 L Store and 27 R Mix.
// Every line position wraps with >=, so a length made shorter while the position is past it
// cannot walk off the end of its line.
#include <cstdlib>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

void Voice::FxDelay() {
  size_t p = size_t(delayPos);
  double tL = delayLineL[p], tR = delayLineR[p];
  delayLineL[p] = accL * delayInput;
  delayLineR[p] = accR * delayInput;
  accL += delayOutput * tL;
  accR += delayOutput * tR;
  if (++delayPos >= delayLength) delayPos = 0;
}

void Voice::FxStereo() {
  double dL = accL, dR = accR;
  size_t p = size_t(stereoPos);
  double v = stereoLine[p];
  if (stereoRead) {
    if (stereoOffset >= 0) {
      stereoLine[p] = accL;
      accL = v;
    } else {
      stereoLine[p] = accR;
      accR = v;
    }
  } else if (stereoOffset >= 0) {
    stereoLine[p] = accL;
    accR = v;
  } else {
    accR = accL;
    stereoLine[p] = accL;
    accL = v;
  }
  if (++stereoPos >= std::abs(stereoOffset)) stereoPos = 0;
  accL = LerpD(dL, accL, stereoMix);
  accR = LerpD(dR, accR, stereoMix);
}

void Voice::FxMono() { accL = accR = (accL + accR) * 0.5; }

void Voice::FxPhase() {
  int i = int(flangePos);
  if (i < 0 || i >= FLANGE_CELLS) i = 0;
  double tL = flangeLineL[size_t(i)];
  flangeLineL[size_t(i)] = accL;
  accL = tL * flangeMix + accL;
  double tR = flangeLineR[size_t(i)];
  flangeLineR[size_t(i)] = accR;
  accR = tR * flangeMix + accR;
  flangePos += flangeRate;
  if (flangePos > 3023 || flangePos < 0) flangePos = 0;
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
