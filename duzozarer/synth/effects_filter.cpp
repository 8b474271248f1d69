// Filter kinds: 9 Shaper, 10 Filter (a fractional moving average), 14 Comb (tremolo),
// 29 Butter (a recursive filter following the pitch) and 32 Lowpass with enhance.
#include <cmath>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"

namespace audio {

void Voice::FxShaper() {
  double k = shape, L = accL, R = accR;
  double denL = R * L + (k - 1) * R + 1;
  double denR = R * L + (k - 1) * L + 1;
  // The rational shaper has poles; on one the output is silence rather than infinity.
  accL = std::fabs(denL) > 1e-9 ? (2 - k) * (k + L) * L / denL : 0.0;
  accR = std::fabs(denR) > 1e-9 ? (2 - k) * (k + R) * R / denR : 0.0;
}

void Voice::FxFilter() {
  FilterLinePush(accL, accR);
  int e = filterPos;
  float inv = filterCutoff > 0 ? 1.0f / filterCutoff : 0.0f;
  {
    float span = 30.0f * filterCutoff;
    double sum = 0, t = 0;
    for (int j = mojo::Trunc(double(float(e) - span)); j <= e - 1; ++j) {
      int x = j;
      if (j < 0) {
        x = j + 32;
        t += filterRes;
      }
      int index = int(std::fmod(float(t) + float(x), 32.0f)) & (FILTER_CELLS - 1);
      t += 0.01 * filterRes;
      sum += filterLineL[size_t(index)] * inv;
    }
    accL = accL * filterDry + (sum / (double(span) + 2.0)) * filterWet;
  }
  {
    float span = 31.0f * filterCutoff;
    double sum = 0;
    float t = 0;
    for (int j = mojo::Trunc(double(float(e) - span)); j <= e - 1; ++j) {
      int x = j;
      if (j < 0) {
        x = j + 32;
        t += filterRes;
      }
      int index = int(std::fmod(t + float(x), 32.0f)) & (FILTER_CELLS - 1);
      t += 0.01f * filterRes;
      sum += filterLineR[size_t(index)] * inv;
    }
    accR = accR * filterDry + (sum / (double(span) + 2.0)) * filterWet;
  }
}

void Voice::FxComb() {
  double g = std::fabs(std::sin(double(elapsedTime) * combRate));
  double f = ClampF(float(double(combFloor) + g), 0, 1);
  accL *= f;
  accR *= f;
}

void Voice::FxButter() {
  if (pitch != butterPitch_) {
    butterPitch_ = pitch;
    double N = std::tan(pitch);
    double k = 0.6536686473 * N;
    double m = 0.84775906502 * N;
    ButterCoefficients& c = butter_;
    c.N = N;
    c.g = N + k + 1;
    c.r = (k - N - 1) / c.g;
    c.p = 2 * (1 - N);
    c.h = c.p / (m + N + 1);
    c.ok = std::isfinite(c.r) && std::isfinite(c.h) && std::isfinite(c.g) && c.p != 0 && std::isfinite(N);
  }
  const ButterCoefficients& c = butter_;
  double A = butterA, B = butterB;
  auto side = [&](double x, std::array<double, 4>& s) {
    // At a pole of the coefficients (tan at pi/2, or a zero divisor) the filter passes silence.
    if (!c.ok) {
      s.fill(0);
      return LerpD(x, 0.0, butterMix);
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
    return LerpD(x, double(ClampF(float(z), -1, 1)), butterMix);
  };
  accL = side(accL, bwL);
  accR = side(accR, bwR);
}

void Voice::FxLowpass() {
  FilterLinePush(accL, accR);
  double avgL = filterSumL_ / 48.0, avgR = filterSumR_ / 48.0;
  double hiL = float((accL - avgL) * 4.0), hiR = float((accR - avgR) * 4.0);
  double lowL = LerpD(avgL, avgL * hiL, enhanceAmount);
  double lowR = LerpD(avgR, avgR * hiR, enhanceAmount);
  accL = LerpD(LerpD(accL, hiL + accL, enhanceAmount), lowL, lowpassAmount);
  accR = LerpD(LerpD(accR, hiR + accR, enhanceAmount), lowR, lowpassAmount);
}

}  // namespace audio
