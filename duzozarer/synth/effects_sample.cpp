// The effect kinds that read the voice's sample besides the Torvo engine: 11 Sample (forward with
// a cross-faded loop), 12 Sample R (reverse), 24 Granular, 28 Wavetable64 and 33 Vector.
// Reads are direct, without interpolation; a position outside the sample reads silence, and a
// sample too short for the kind's slices gives no read at all.
#include <cmath>

#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"

namespace audio {

void Voice::FxSample() {
  if (playPos < engine.startPos) playPos = engine.startPos;
  stereoRead = view_.stereo;
  if (sampleLength <= 0) {
    sampleL = sampleR = 0;
    positionIndicator = 0;
    return;
  }
  double len = sampleLength;
  ReadFrame(mojo::Trunc(FmodFast(playPos, len)), sampleL, sampleR);
  if (playPos >= engine.loopEndPoint) {
    playPos = engine.restartPoint;
    if (playPos < engine.startPos) playPos = engine.startPos;
  } else if (playPos > engine.xfadeStartPoint && engine.xfadeFrames > 0) {
    float t = float(playPos - engine.xfadeStartPoint) / float(engine.xfadeFrames);
    float u = 1.0f - t;
    int j = mojo::Trunc(double(engine.restartPoint) - double(engine.xfadeFrames) * u) % sampleLength;
    double jl, jr;
    ReadFrame(j, jl, jr);
    sampleL = jl * t + sampleL * u;
    sampleR = jr * t + sampleR * u;
  }
  accL += engine.loopMix * sampleL;
  accR += engine.loopMix * sampleR;
  positionIndicator = view_.frames > 0 ? float(FmodFast(playPos, double(view_.frames))) : 0.0f;
}

void Voice::FxSampleReverse() {
  stereoRead = view_.stereo;
  if (sampleLength <= 0) {
    sampleL = sampleR = 0;
    positionIndicator = 0;
    return;
  }
  double len = sampleLength;
  double g = len * engine.reverseOffset + playPos;
  if (g < 0)
    g += len;
  else if (g > len)
    g -= len;
  ReadFrame(mojo::Trunc(len - std::fmod(g, len) - 1), sampleL, sampleR);
  accL += engine.reverseMix * sampleL;
  accR += engine.reverseMix * sampleR;
  positionIndicator = view_.frames > 0 ? float(FmodFast(playPos, double(view_.frames))) : 0.0f;
}

void Voice::FxGranular() {
  // Without a grain (length 0) the window would divide by zero: no taps.
  if (sampleLength > 0 && engine.grainLength > 0) {
    double len = sampleLength;
    double I = 0.15 * engine.grainLength;
    auto W = [&](double x) {
      if (x < I) return x / I;
      if (x > engine.grainLength - I) return 1.0 - (x - (engine.grainLength - I)) / I;
      return 1.0;
    };
    auto v = [&](double x) { return ReadMono(mojo::Trunc(std::fmod(x, len))); };
    double p = engine.grainPhase, q = engine.grainPos, o = engine.grainOffset, m = engine.grainMix;
    double t1 = v(q + o) * m * W(p);
    accL += t1;
    accR += 0.1 * t1;
    double t2 = v(1.8 * q + o) * m * W(1.8 * p);
    accL += t2;
    accR += 0.2 * t2;
    double t3 = v(1.5 * q + o) * m * W(1.5 * p);
    accL += 0.1 * t3;
    accR += t3;
    double t4 = v(0.5 * q + o) * m * W(0.5 * p);
    accL += 0.2 * t4;
    accR += t4;
    double t5 = 0.5 * v(q + 2 * o) * m * W(p + o);
    accL += t5;
    accR += t5;
    double t6 = -0.5 * v(q) * m * W(p - o);
    accL += t6;
    accR += t6;
  }
  float rr = float(mojo::Rnd(0.5, 1.5));
  engine.grainPhase += double(rr) * pitch;
  engine.grainPos += pitch;
  if (engine.grainPos >= engine.grainLength) engine.grainPhase = engine.grainPos = 0;
}

void Voice::TableIndex() {
  float prod = ClampF(engine.tablePos - engine.tableMinus + engine.tablePlus, 0, 1) * 63.0f;
  engine.tableIndex = int(prod);
  engine.tableFrac = double(prod - float(engine.tableIndex));
}

void Voice::FxWavetable() {
  if (sliceLength <= 0 || sampleLength <= 0) return;
  double len = sampleLength, slice = sliceLength;
  double x = FmodFast(playPos, slice);
  double a = ReadMono(mojo::Trunc(std::fmod(slice * engine.tablePrevIndex + x, len)));
  double b = ReadMono(mojo::Trunc(std::fmod(x + slice * engine.tableIndex, len)));
  double val = LerpD(a, b, engine.tableFrac) * engine.tableMix;
  accL += val;
  accR += val;
  positionIndicator = float(engine.tableIndex) / 127.0f;
}

void Voice::FxVector() {
  if (sliceLength <= 0 || sampleLength <= 0) return;
  float Q = float(sampleLength) * 0.25f;
  double s[4];
  for (int k = 0; k < 4; ++k) {
    double period = double(mojo::Trunc(double(engine.vectorLen[size_t(k)]) * 15.0) + 1) * sliceLength;
    engine.vectorReadPos[size_t(k)] = FmodFast(playPos, period) + double(k) * Q;
    s[k] = ReadMono(mojo::Trunc(engine.vectorReadPos[size_t(k)]));
  }
  double top = LerpD(s[0], s[1], engine.vectorX);
  double bottom = LerpD(s[2], s[3], engine.vectorX);
  double val = LerpD(top, bottom, engine.vectorY);
  accL += val;
  accR += val;
}

}  // namespace audio
