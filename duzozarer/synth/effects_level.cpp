// Level and distortion kinds: 1 Bits, 2 Crunch, 3 Distort, 6 Compress, 13 Drive, 23 BitCrush and
// 30 Boost.
#include <cmath>
#include <cstdint>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

namespace {
// Quantises to a multiple of `steps` units of 1/65535. The integer is 64-bit and saturating,
// so a runaway value cannot overflow it.
inline double Quantise(double side, int steps) {
  int64_t n = mojo::TruncLong(side * 65535.0);
  if (steps > 1) n -= n % steps;
  return double(n) / 65535.0;
}
inline double Crush(double side, int64_t mask, double mix) {
  double c = double(mojo::TruncLong(side * 32767.0) & mask) / 32767.0;
  return (1.0 - mix) * side + mix * c;
}
}  // namespace

void Voice::FxBits() {
  accL = Quantise(accL, crushSteps);
  accR = Quantise(accR, crushSteps);
}

void Voice::FxCrunch() {
  if ((frameCounter % 16) < crunchPeriod) {
    accL *= crunchLevel;
    accR *= crunchLevel;
  }
}

void Voice::FxDistort() {
  if (std::fabs(accL) > 0.2) accL *= distortKeep;
  if (std::fabs(accR) > 0.2) accR *= distortKeep;
}

void Voice::FxCompress() {
  if (compressing) {
    accL *= compressGain;
    accR *= compressGain;
    if (frameCounter % 100 == 0) {
      compressGain -= compressStep;
      if (compressGain < 0) ReleaseNote();
    }
  } else if (compressTrigger > meterL || compressTrigger > meterR) {
    compressing = true;
  }
}

void Voice::FxDrive() {
  accL *= driveGain;
  accR *= driveGain;
}

void Voice::FxBitCrush() {
  int bits = mojo::Trunc(double(bitCrushBits));
  bits = bits < 0 ? 0 : (bits > 62 ? 62 : bits);
  int64_t mask = int64_t(~uint64_t(0) << bits);
  accL = Crush(accL, mask, bitCrushMix);
  accR = Crush(accR, mask, bitCrushMix);
}

void Voice::FxBoost() {
  double cl = ClampD((boostStateL * boostB + accL) * boostMix, -1, 1);
  boostStateL = (boostStateL * boostDecay + cl) * boostA;
  accL += cl;
  double cr = ClampD((boostStateR * boostB + accR) * boostMix, -1, 1);
  boostStateR = (boostStateR * boostDecay + cr) * boostA;
  accR += cr;
}

}  // namespace audio
