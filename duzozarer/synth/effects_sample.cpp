// The effect kinds that read the voice's sample besides the Torvo engine: 11 Sample (forward with
// a cross-faded loop), 12 Sample R (reverse), 24 Granular, 28 Wavetable64 and 33 Vector.
// Reads are direct, without interpolation; a position outside the sample reads silence, and a
// sample too short for the kind's slices gives no read at all.
#include <cmath>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/random.h"

namespace audio {

namespace {

// Each kind's step from its state, the sample and the play position alone; the voice adds what
// it gives to the accumulators. A step that gives false read nothing (no sample to speak of).

inline bool SampleStep(SampleEngineState& s, const SampleView& v, int sampleLength, double& playPos, double& l,
                       double& r) {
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
  if (g < 0)
    g += len;
  else if (g > len)
    g -= len;
  v.ReadFrame(mojo::Trunc(len - std::fmod(g, len) - 1), l, r);
  return true;
}

template <typename GrainState>
inline void GranularStep(GrainState& s, const SampleView& v, int sampleLength, double pitch, double& accL,
                         double& accR) {
  // Without a grain (length 0) the window would divide by zero: no taps.
  if (sampleLength > 0 && s.grainLength > 0) {
    double len = sampleLength;
    double I = 0.15 * s.grainLength;
    auto W = [&](double x) {
      if (x < I) return x / I;
      if (x > s.grainLength - I) return 1.0 - (x - (s.grainLength - I)) / I;
      return 1.0;
    };
    auto at = [&](double x) { return v.ReadMono(mojo::Trunc(FmodFast(x, len))); };
    double p = s.grainPhase, q = s.grainPos, o = s.grainOffset, m = s.grainMix;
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
  float rr = float(mojo::Rnd(0.5, 1.5));
  s.grainPhase += double(rr) * pitch;
  s.grainPos += pitch;
  if (s.grainPos >= s.grainLength) s.grainPhase = s.grainPos = 0;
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

inline bool VectorValue(SampleEngineState& s, const SampleView& v, int sampleLength, int sliceLength,
                        double playPos, double& val) {
  if (sliceLength <= 0 || sampleLength <= 0) return false;
  float Q = float(sampleLength) * 0.25f;
  double at[4];
  for (int k = 0; k < 4; ++k) {
    double period = double(mojo::Trunc(double(s.vectorLen[size_t(k)]) * 15.0) + 1) * sliceLength;
    s.vectorReadPos[size_t(k)] = FmodWhole(playPos, period) + double(k) * Q;
    at[k] = v.ReadMono(mojo::Trunc(s.vectorReadPos[size_t(k)]));
  }
  double top = LerpD(at[0], at[1], s.vectorX);
  double bottom = LerpD(at[2], at[3], s.vectorX);
  val = LerpD(top, bottom, s.vectorY);
  return true;
}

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

void Voice::FxGranular() { GranularStep(engine, view_, sampleLength, pitch, accL, accR); }
void BlockGranular(Voice& v, double* L, double* R, const uint8_t*, const double*, int n) {
  // On a copy of the grain's state: the stores to L and R could alias it otherwise.
  struct Grain {
    double grainLength, grainOffset, grainPhase, grainPos;
    float grainMix;
  } g{v.engine.grainLength, v.engine.grainOffset, v.engine.grainPhase, v.engine.grainPos, v.engine.grainMix};
  const SampleView view = v.View();
  for (int i = 0; i < n; ++i) GranularStep(g, view, v.sampleLength, v.pitch, L[i], R[i]);
  v.engine.grainPhase = g.grainPhase;
  v.engine.grainPos = g.grainPos;
}

void Voice::FxWavetable() {
  double val;
  if (!WavetableValue(engine, view_, sampleLength, sliceLength, playPos, val)) return;
  accL += val;
  accR += val;
  positionIndicator = float(engine.tableIndex) / 127.0f;
}

void Voice::FxVector() {
  double val;
  if (!VectorValue(engine, view_, sampleLength, sliceLength, playPos, val)) return;
  accL += val;
  accR += val;
}
void BlockVector(Voice& v, double* L, double* R, const uint8_t*, const double* pos, int n) {
  if (v.sliceLength <= 0 || v.sampleLength <= 0 || n <= 0) return;
  // VectorValue with what holds over the fragment worked out once.
  const float Q = float(v.sampleLength) * 0.25f;
  double period[4], inverse[4], offset[4], readPos[4];
  for (int k = 0; k < 4; ++k) {
    period[k] = double(mojo::Trunc(double(v.engine.vectorLen[size_t(k)]) * 15.0) + 1) * v.sliceLength;
    inverse[k] = 1.0 / period[k];
    offset[k] = double(k) * Q;
  }
  const SampleView view = v.View();
  const double x = v.engine.vectorX, y = v.engine.vectorY;
  // The periods are whole numbers from 1 to 16 slices. Below 2^31 the remainders are those of
  // FmodWholeBy, two periods a step: the quotient fits 32 bits, and adding or taking 0 instead
  // of a correction leaves a value as it is (a remainder is never -0).
  const __m128d period01 = _mm_loadu_pd(period), period23 = _mm_loadu_pd(period + 2);
  const __m128d inverse01 = _mm_loadu_pd(inverse), inverse23 = _mm_loadu_pd(inverse + 2);
  const __m128d offset01 = _mm_loadu_pd(offset), offset23 = _mm_loadu_pd(offset + 2);
  auto remainders = [](__m128d x, __m128d y, __m128d inv, __m128d off) {
    __m128d q = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_mul_pd(x, inv)));
    __m128d r = _mm_sub_pd(x, _mm_mul_pd(y, q));
    r = _mm_add_pd(r, _mm_and_pd(_mm_cmplt_pd(r, _mm_setzero_pd()), y));
    r = _mm_sub_pd(r, _mm_and_pd(_mm_cmpge_pd(r, y), y));
    return _mm_add_pd(r, off);
  };
  // Frame by frame: the four read positions, then the reads and the blends, unless `fast`
  // (given the positions of periods 0, 1 and 2, 3) has done the frame already.
  auto run = [&](auto read, auto fast) {
    for (int i = 0; i < n; ++i) {
      const double p = pos[i];
      if (p >= 0.0 && p < 2147483648.0) {
        const __m128d p2 = _mm_set1_pd(p);
        const __m128d r01 = remainders(p2, period01, inverse01, offset01);
        const __m128d r23 = remainders(p2, period23, inverse23, offset23);
        _mm_storeu_pd(readPos, r01);
        _mm_storeu_pd(readPos + 2, r23);
        if (fast(r01, r23, L[i], R[i])) continue;
      } else {
        for (int k = 0; k < 4; ++k) readPos[k] = FmodWholeBy(p, period[k], inverse[k]) + offset[k];
      }
      double at[4];
      for (int k = 0; k < 4; ++k) at[k] = read(readPos[k]);
      double val = LerpD(LerpD(at[0], at[1], x), LerpD(at[2], at[3], x), y);
      L[i] += val;
      R[i] += val;
    }
  };
  if (view.data && !view.stereo) {
    // ReadMono on a mono sample: a position from 0 to below the frame count reads its frame.
    const int16_t* data = view.data;
    const double frames = view.frames;
    auto mono = [&](double p) {
      return p >= 0.0 && p < frames ? double(data[size_t(int(p))]) * SAMPLE_SCALE
                                    : view.ReadMono(mojo::Trunc(p));
    };
    // With all four reads inside the sample, two at a time: the reads of periods 0 and 2 and
    // those of 1 and 3 side by side, so the two inner blends are one step.
    const __m128d frames2 = _mm_set1_pd(frames), scale = _mm_set1_pd(SAMPLE_SCALE);
    const __m128d x2 = _mm_set1_pd(x), keep2 = _mm_set1_pd(1.0 - x);
    auto inside = [&](__m128d r) {
      return _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(r, _mm_setzero_pd()), _mm_cmplt_pd(r, frames2))) == 3;
    };
    run(mono, [&](__m128d r01, __m128d r23, double& l, double& r) {
      if (!inside(r01) || !inside(r23)) return false;
      const __m128i i01 = _mm_cvttpd_epi32(r01), i23 = _mm_cvttpd_epi32(r23);
      const int f0 = _mm_cvtsi128_si32(i01), f1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i01, 1));
      const int f2 = _mm_cvtsi128_si32(i23), f3 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i23, 1));
      const __m128d at02 = _mm_mul_pd(_mm_cvtepi32_pd(_mm_setr_epi32(data[f0], data[f2], 0, 0)), scale);
      const __m128d at13 = _mm_mul_pd(_mm_cvtepi32_pd(_mm_setr_epi32(data[f1], data[f3], 0, 0)), scale);
      const __m128d tb = _mm_add_pd(_mm_mul_pd(keep2, at02), _mm_mul_pd(x2, at13));
      const double val = LerpD(_mm_cvtsd_f64(tb), _mm_cvtsd_f64(_mm_unpackhi_pd(tb, tb)), y);
      l += val;
      r += val;
      return true;
    });
  } else {
    run([&](double p) { return view.ReadMono(mojo::Trunc(p)); },
        [](__m128d, __m128d, double&, double&) { return false; });
  }
  for (int k = 0; k < 4; ++k) v.engine.vectorReadPos[size_t(k)] = readPos[k];
}

}  // namespace audio
