// The effect kinds that read the voice's sample besides the Torvo engine: 11 Sample (forward with
// a cross-faded loop), 12 Sample R (reverse), 24 Granular, 28 Wavetable64 and 33 Vector.
// Reads are direct, without interpolation; a position outside the sample reads silence, and a
// sample too short for the kind's slices gives no read at all.
#include <cmath>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"
#include "platform/random.h"

namespace audio {

namespace {

// Each kind's step from its state, the sample and the play position alone; the voice adds what
// it gives to the accumulators. A step that gives false read nothing (no sample to speak of).

inline bool SampleStep(SampleEngineState& s, const SampleView& v, int sampleLength, double& playPos,
                       double& l, double& r) {
  if (playPos < s.startPos) playPos = s.startPos;
  if (sampleLength <= 0) {
    l = r = 0;
    return false;
  }
  double len = sampleLength;
  v.ReadFrame(mojo::Trunc(FmodFast(playPos, len)), l, r);
  if (playPos >= s.loopEndPoint) {
    playPos = s.restartPoint;
    if (playPos < s.startPos) playPos = s.startPos;
  } else if (playPos > s.xfadeStartPoint && s.xfadeFrames > 0) {
    float t = float(playPos - s.xfadeStartPoint) / float(s.xfadeFrames);
    float u = 1.0f - t;
    int j = mojo::Trunc(double(s.restartPoint) - double(s.xfadeFrames) * u) % sampleLength;
    double jl, jr;
    v.ReadFrame(j, jl, jr);
    l = jl * t + l * u;
    r = jr * t + r * u;
  }
  return true;
}

inline bool ReverseStep(const SampleEngineState& s, const SampleView& v, int sampleLength, double playPos,
                        double& l, double& r) {
  if (sampleLength <= 0) {
    l = r = 0;
    return false;
  }
  double len = sampleLength;
  double g = len * s.reverseOffset + playPos;
  if (g < 0) g += len;
  else if (g > len) g -= len;
  v.ReadFrame(mojo::Trunc(len - std::fmod(g, len) - 1), l, r);
  return true;
}

// The grain as it stands for a fragment (or a frame): its length, offset and mix, and its
// phase and position, which each frame moves on. A copy of the state's, so the fragment's
// stores to the sides cannot alias it.
struct GrainKernel {
  double grainLength, grainOffset, grainPhase, grainPos;
  float grainMix;

  explicit GrainKernel(const SampleEngineState& s)
      : grainLength(s.grainLength),
        grainOffset(s.grainOffset),
        grainPhase(s.grainPhase),
        grainPos(s.grainPos),
        grainMix(s.grainMix) {}
  void Keep(SampleEngineState& s) const {
    s.grainPhase = grainPhase;
    s.grainPos = grainPos;
  }
  // Inlined whole, so that the grain stays in registers across the frames of a fragment.
  [[gnu::always_inline]] inline void Frame(const SampleView& v, int sampleLength, double pitch,
                                           TorvoControls& draws, double& accL, double& accR);
};

inline void GrainKernel::Frame(const SampleView& v, int sampleLength, double pitch, TorvoControls& draws,
                               double& accL, double& accR) {
  // Without a grain (length 0) the window would divide by zero: no taps.
  if (sampleLength > 0 && grainLength > 0) {
    double len = sampleLength;
    double I = 0.15 * grainLength;
    auto W = [&](double x) {
      if (x < I) return x / I;
      if (x > grainLength - I) return 1.0 - (x - (grainLength - I)) / I;
      return 1.0;
    };
    auto at = [&](double x) { return v.ReadMono(mojo::Trunc(FmodFast(x, len))); };
    double p = grainPhase, q = grainPos, o = grainOffset, m = grainMix;
    double t1 = at(q + o) * m * W(p);
    accL += t1;
    accR += 0.1 * t1;
    double t2 = at(1.8 * q + o) * m * W(1.8 * p);
    accL += t2;
    accR += 0.2 * t2;
    double t3 = at(1.5 * q + o) * m * W(1.5 * p);
    accL += 0.1 * t3;
    accR += t3;
    double t4 = at(0.5 * q + o) * m * W(0.5 * p);
    accL += 0.2 * t4;
    accR += t4;
    double t5 = 0.5 * at(q + 2 * o) * m * W(p + o);
    accL += t5;
    accR += t5;
    double t6 = -0.5 * at(q) * m * W(p - o);
    accL += t6;
    accR += t6;
  }
  float rr = float(draws.Draw(0.5, 1.5));
  grainPhase += double(rr) * pitch;
  grainPos += pitch;
  if (grainPos >= grainLength) grainPhase = grainPos = 0;
}

inline bool WavetableValue(const SampleEngineState& s, const SampleView& v, int sampleLength, int sliceLength,
                           double playPos, double& val) {
  if (sliceLength <= 0 || sampleLength <= 0) return false;
  double len = sampleLength, slice = sliceLength;
  double x = FmodWhole(playPos, slice);
  double a = v.ReadMono(mojo::Trunc(FmodWhole(slice * s.tablePrevIndex + x, len)));
  double b = v.ReadMono(mojo::Trunc(FmodWhole(x + slice * s.tableIndex, len)));
  val = LerpD(a, b, s.tableFrac) * s.tableMix;
  return true;
}

// Vector over a fragment or a frame: the four periods (whole numbers of slices, 1 to 16 of
// them) and the quarter-sample offsets, made once from the state and the sample, held two by
// two: positions 0 and 2 go side by side with 1 and 3, so that the two blends along x are one
// step.
struct VectorKernel {
  double y;
  WholeDivisors periods02, periods13;
  Two offset02, offset13, x2;
  bool whole;

  // Inline, so that the fragment's loop holds the kernel in registers: once its address has
  // gone to a call, every store to L or R could change it.
  [[gnu::always_inline]] VectorKernel(const SampleEngineState& s, int sampleLength, int sliceLength)
      : y(s.vectorY) {
    const float Q = float(sampleLength) * 0.25f;
    double period[4], inverse[4], offset[4];
    for (int k = 0; k < 4; ++k) {
      period[k] = double(mojo::Trunc(double(s.vectorLen[size_t(k)]) * 15.0) + 1) * sliceLength;
      inverse[k] = 1.0 / period[k];
      offset[k] = double(k) * Q;
    }
    periods02 = WholeDivisors(Pair(period[0], period[2]), Pair(inverse[0], inverse[2]));
    periods13 = WholeDivisors(Pair(period[1], period[3]), Pair(inverse[1], inverse[3]));
    offset02 = Pair(offset[0], offset[2]);
    offset13 = Pair(offset[1], offset[3]);
    x2 = Both(double(s.vectorX));
    whole = periods02.whole && periods13.whole;
  }
  // The bound below which the frame's reads take the lanes' road: none unless the sample is
  // mono, which spares the reads a test of their own.
  static double Inside(const SampleView& view) {
    return view.data && !view.stereo ? double(view.frames) : 0.0;
  }
  static void Unpair(Two at02, Two at13, double at[4]) {
    at[0] = Lane0(at02), at[1] = Lane0(at13), at[2] = Lane1(at02), at[3] = Lane1(at13);
  }
  // One frame at play position p: the four read positions into at02 and at13, the reads (two at
  // a time when all four fall inside the mono sample, else each through the view), and their
  // blend along x, then y.
  [[gnu::always_inline]] double Frame(double p, const SampleView& view, double inside, Two& at02,
                                      Two& at13) const {
    const Two p2 = Both(p);
    if (__builtin_expect(whole && WholeQuotients(p), 1)) {
      at02 = FmodWholeByBoth(p2, periods02) + offset02;
      at13 = FmodWholeByBoth(p2, periods13) + offset13;
    } else {
      at02 = FmodWholeBy(p2, periods02) + offset02;
      at13 = FmodWholeBy(p2, periods13) + offset13;
    }
    Two v02, v13;
    if (!ReadInside(view.data, inside, at02, v02) || !ReadInside(view.data, inside, at13, v13)) {
      auto read = [&view](double at) { return view.ReadMono(mojo::Trunc(at)); };
      v02 = Pair(read(Lane0(at02)), read(Lane1(at02)));
      v13 = Pair(read(Lane0(at13)), read(Lane1(at13)));
    }
    const Two along = LerpD(v02, v13, x2);
    return LerpD(Lane0(along), Lane1(along), y);
  }
};

}  // namespace

inline void Voice::AddRead(bool read, float mix) {
  if (!read) {
    positionIndicator = 0;
    return;
  }
  accL += mix * sampleL;
  accR += mix * sampleR;
  positionIndicator = view_.frames > 0 ? float(FmodFast(playPos, double(view_.frames))) : 0.0f;
}

void Voice::FxSample() {
  stereoRead = view_.stereo;
  AddRead(SampleStep(engine, view_, sampleLength, playPos, sampleL, sampleR), engine.loopMix);
}

void Voice::FxSampleReverse() {
  stereoRead = view_.stereo;
  AddRead(ReverseStep(engine, view_, sampleLength, playPos, sampleL, sampleR), engine.reverseMix);
}

void Voice::FxGranular() {
  GrainKernel g(engine);
  g.Frame(view_, sampleLength, pitch, controls, accL, accR);
  g.Keep(engine);
}
void BlockGranular(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  GrainKernel g(v.engine);
  const SampleView view = v.View();
  for (int i = 0; i < n; ++i) g.Frame(view, v.sampleLength, v.pitch, v.controls, L[i], R[i]);
  g.Keep(v.engine);
}

void Voice::FxWavetable() {
  double val;
  if (!WavetableValue(engine, view_, sampleLength, sliceLength, playPos, val)) return;
  accL += val;
  accR += val;
  positionIndicator = float(engine.tableIndex) / 127.0f;
}

void Voice::FxVector() {
  if (sliceLength <= 0 || sampleLength <= 0) return;
  const VectorKernel k(engine, sampleLength, sliceLength);
  Two at02, at13;
  const double val = k.Frame(playPos, view_, VectorKernel::Inside(view_), at02, at13);
  VectorKernel::Unpair(at02, at13, engine.vectorReadPos.data());
  accL += val;
  accR += val;
}
void BlockVector(Voice& voice, double* L, double* R, const uint8_t*, const double* pos, int n) {
  if (voice.sliceLength <= 0 || voice.sampleLength <= 0 || n <= 0) return;
  const VectorKernel k(voice.engine, voice.sampleLength, voice.sliceLength);
  const SampleView view = voice.View();
  const double inside = VectorKernel::Inside(view);
  Two at02, at13;
  for (int i = 0; i < n; ++i) {
    const double val = k.Frame(pos[i], view, inside, at02, at13);
    L[i] += val;
    R[i] += val;
  }
  VectorKernel::Unpair(at02, at13, voice.engine.vectorReadPos.data());
}

}  // namespace audio
