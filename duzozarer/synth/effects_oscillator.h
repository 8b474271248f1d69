// State of the kinds that make sound (0 Noise and the oscillators 15, 17..22), run by
// effects_oscillator.cpp. Each voice holds one.
#pragma once
#include <array>

namespace audio {

struct OscillatorState {
  // 0 Noise
  float noiseDepth = 0;
  int noiseHold = 1;
  float noiseStereo = 1, noiseMono = 0, noiseLevel = 1;
  double noiseValueL = 0, noiseValueR = 0;
  // 15 Organ
  std::array<double, 4> organFreq{0, 0.1, 0.03, 0.06};
  std::array<double, 4> organLevel{1, 0.5, 0.3, 0.6};
  double organSmooth = 24;
  // 17 Saw
  float sawTune = 0.5f;
  int sawPeriod = 300;
  float sawAdd = 0.5f, sawMix = 1;
  // 18 PWM
  float pwmWidthRaw = 0.5f;
  int pwmWidth = 128;
  float pwmMix = 1;
  // 19, 20 FM
  float fmRatio1 = 1, fmRatio2 = 1, fmAdd = 0.5f, fmMix = 1;
  // sin(fmAdd) for FM 2, made again when the bits of fmAdd change (NaN: not made yet).
  float sinFmAddOf = __builtin_nanf("");
  double sinFmAdd = 0;
  // FM 1's two sines of each frame of its last fragment, each beside its argument: FM 2, which
  // shares the inputs, often takes the very same arguments (with equal ratios, or ratios of
  // 1), and a match by bits is exact. Every entry is the sine of its own argument.
  struct FmSines {
    double argA[512]{}, sinA[512]{}, argB[512]{}, sinB[512]{};  // sin(+0) is +0
  };
  FmSines fm1Sines;
  // 21 Tri
  float triTune = 0.5f;
  int triPeriod = 300;
  float triAdd = 0.5f, triMix = 1;
  // 22 PWM Sub
  float subTune = 0.5f;
  int subDetune = 0;
  float subWidthRaw = 0.5f;
  int subWidth = 128;
  float subMix = 1;

  // The oscillators take their phase from the play position, which the note resets; nothing of
  // their own starts again.
  void NoteReset() {}
};

}  // namespace audio
