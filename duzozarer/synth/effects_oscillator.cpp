// The effect kinds that make sound instead of reading the sample: 0 Noise and the oscillators
// 15 Organ, 17 Saw, 18 PWM, 19 FM 1, 20 FM 2, 21 Tri and 22 PWM Sub. The oscillators take their
// phase from the main play position, so they follow the note's pitch and glide.
#include <cmath>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"

namespace audio {

void Voice::FxNoise() {
  int hold = noiseHold > 0 ? noiseHold : 1;
  if (frameCounter % hold == 0) {
    noiseValueL = double(noiseLevel) * mojo::Rnd(-1.0, 1.0) * 0.4;
    noiseValueR = double(noiseMono) * noiseValueL + double(noiseStereo) * (double(noiseLevel) * mojo::Rnd(-1.0, 1.0) * 0.4);
  }
  accL += noiseValueL;
  accR += noiseValueR;
  positionIndicator = view_.frames > 0 ? float(FmodFast(playPos, double(view_.frames))) : 0.0f;
}

void Voice::FxOrgan() {
  static constexpr double periods[4] = {256, 128, 64, 32};
  double sum = 0;
  for (int k = 0; k < 4; ++k) {
    double P = periods[k];
    double x = FmodPow2(playPos, P);
    double v = std::sin(organFreq[size_t(k)] * x) * organLevel[size_t(k)];
    if (x > P - organSmooth) v *= 1.0 - (x - P + organSmooth) / organSmooth;
    sum += v;
  }
  accL = (accL + sum) * 0.5;
  accR = (accR + sum) * 0.5;
}

void Voice::FxSaw() {
  double main = FmodPow2(playPos, 256.0) * (1.0 / 256.0) - 0.5;
  double second = FmodFast(playPos, double(sawPeriod)) / sawPeriod - 0.5;
  double v = double(sawMix) * (double(sawAdd) * second + main);
  accL += v;
  accR += v;
}

void Voice::FxPWM() {
  double u = FmodPow2(playPos, 256.0) < pwmWidth ? 0.5 : -0.5;
  double v = double(pwmMix) * u;
  accL += v;
  accR += v;
}

void Voice::FxFM1() {
  double a = std::sin(FmodPow2(playPos, 128.0) / double(fmRatio1 * 32.0f));
  double b = std::sin(FmodPow2(playPos, 512.0) / double(fmRatio2) / double(fmRatio2 * 64.0f));
  double v = double(fmMix * 0.5f) * (double(fmAdd) * b + a);
  accL += v;
  accR += v;
}

void Voice::FxFM2() {
  double a = std::sin(std::sin(FmodPow2(playPos, 512.0) / double(fmRatio1 * 64.0f)));
  double b = std::sin(std::sin(FmodPow2(playPos, 256.0) / double(fmRatio2 * 32.0f)));
  double u = std::sin(double(fmAdd)) * b + a;
  double v = double(fmMix * 0.5f) * u;
  accL += v;
  accR += v;
}

void Voice::FxTri() {
  double s = double(triAdd) * (FmodFast(playPos, double(triPeriod)) / triPeriod - 0.5) +
             FmodPow2(playPos, 256.0) * (1.0 / 256.0) - 0.5;
  double u = std::fabs(s) - 0.25;
  double v = double(2.0f * triMix) * u;
  accL += v;
  accR += v;
}

void Voice::FxPWMSub() {
  int period = 512 - subDetune;
  // A Tune input far outside 0..1 can leave no period at all: the pulse then stays low.
  double u = (period > 0 && FmodFast(playPos, double(period)) < subWidth) ? 0.5 : -0.5;
  double v = double(subMix) * u;
  accL += v;
  accR += v;
}

}  // namespace audio
