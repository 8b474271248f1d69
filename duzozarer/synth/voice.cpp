#include "duzozarer/synth/voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"
#include "platform/clock.h"
#include "platform/notes.h"

namespace audio {

Voice::Voice(Synth* owner) : synth(owner) {
  if (synth) {
    controls.switches = synth->Switches.data();
    controls.controlValues = synth->ControlValues.data();
  }
  chain.fill(0);
  chain[0] = FX_TORVO_IIZ;
  chainEnd = 0;
  subvoiceRef.fill(0);
  subvoiceRoot.fill(0);
  subvoiceStart.fill(0);
  subvoiceEnd.fill(127);
}

// ---------------------------------------------------------------- notes

void Voice::NoteOn(std::shared_ptr<mojo::AudioData> s, std::shared_ptr<mojo::AudioData> layer) {
  sample = std::move(s);
  layerSample = std::move(layer);
  NoteReset();
  noteOnTime = mojo::Microsecs();
  elapsedTime = 0;
  playing = true;
}

void Voice::NoteReset() {
  playing = false;
  modulation.NoteReset();
  level.NoteReset();
  delay.NoteReset();
  filter.NoteReset();
  osc.NoteReset();
  engine.NoteReset();
  playPos = tunedPos = 0;
}

void Voice::NoteOff() { ReleaseNote(); }

void Voice::ReleaseNote() {
  if (TorvoEchoCode() <= 0) {
    if (modulation.Release(elapsedTime)) playing = false;
  } else if (engine.echoFadeStep == 0) {
    StartEchoFade();
  }
}

void Voice::StartEchoFade() {
  int64_t length = mojo::TruncLong(double(TorvoEchoVal()) * 2000000.0);
  if (length <= 0) {
    // A fade of no length (an echo control routed to a source at 0) ends the note at once
    // instead of dividing by zero.
    modulation.SilenceEnv1();
    playing = false;
    return;
  }
  engine.echoFadeLength = length;
  engine.echoFadeStart = elapsedTime;
  engine.echoFadeStep = 1.0f / float(length);
}

int Voice::RunTime() const { return mojo::TruncLong(double(float(elapsedTime) * 0.0002f)); }

// ---------------------------------------------------------------- pitch

void Voice::Note(int n) {
  note = std::clamp(n, 0, 127);
  Pitch(double(mojo::GetPitch(note)));
}

void Voice::Pitch(double rate) {
  basePitch = rate * tuning;
  portaStep = 0;
  double target = basePitch + pitchModOffset;
  if (!portaGate) {
    pitch = target;
  } else {
    portaTarget = target;
    portaStep = target > pitch ? portaSpeed : (target < pitch ? -portaSpeed : 0.0);
  }
}

void Voice::ModPitch(double value) {
  pitchMod = ClampD(value, 0, 1);
  pitchModOffset = pitchMod - 0.5;
  if (!portaGate) pitch = pitchModOffset + basePitch;
}

// ---------------------------------------------------------------- levels

void Voice::Volume(double v) { volume = ClampD(v, 0, 1); }
void Voice::Volume2(double v) { volume2 = ClampD(v, 0, 1); }
void Voice::Velocity(double v) { velocity = ClampD(v, 0, 1); }
void Voice::Pan(double v) { pan = ClampD(v, 0, 1); }
void Voice::AfterTouch(double v) { aftertouch = ClampD(v, 0, 1); }
float Voice::OutputLeft() const { return ClampF(2.0f * meterL, 0, 1); }
float Voice::OutputRight() const { return ClampF(2.0f * meterR, 0, 1); }

void Voice::VolumeLevel(double v) {
  volumeLevel = ClampD(v, 0.1, 1);
  volumeOut = (volume * volumeDepth + volumeHeight) * volumeLevel;
}
void Voice::VolumeDepth(double v) {
  volumeDepth = ClampD(v, 0.1, 1);
  volumeOut = (volume * volumeDepth + volumeHeight) * volumeLevel;
}
void Voice::VolumeHeight(double v) {
  volumeHeight = ClampD(v, 0.1, 1);
  volumeOut = volume * volumeLevel + volumeHeight;
}

// ---------------------------------------------------------------- subvoices

void Voice::Subvoice(int n) { subvoice = uint8_t(std::clamp(n, 0, 15)); }
void Voice::SetSubvoiceStart(int i, int v) {
  if (i >= 0 && i <= 15 && v >= 0 && v <= 127) subvoiceStart[size_t(i)] = v;
}
void Voice::SetSubvoiceEnd(int i, int v) {
  if (i >= 0 && i <= 15 && v >= 0 && v <= 127) subvoiceEnd[size_t(i)] = v;
}
void Voice::SetSubvoiceRoot(int i, int v) {
  if (i >= 0 && i <= 15 && v >= 0 && v <= 127) subvoiceRoot[size_t(i)] = v - 64;
}
void Voice::SetSubvoiceRef(int k, int v) {
  if (k >= 0 && k <= 95 && v >= 0 && v <= 16) subvoiceRef[size_t(k)] = uint8_t(v);
}
int Voice::GetSubvoiceStart(int i) const { return (i >= 0 && i <= 15) ? subvoiceStart[size_t(i)] : 64; }
int Voice::GetSubvoiceEnd(int i) const { return (i >= 0 && i <= 15) ? subvoiceEnd[size_t(i)] : 64; }
int Voice::GetSubvoiceRoot(int i) const { return (i >= 0 && i <= 15) ? subvoiceRoot[size_t(i)] + 64 : 64; }
int Voice::GetSubvoiceRef(int k) const { return (k >= 0 && k <= 95) ? subvoiceRef[size_t(k)] : 0; }

void Voice::SetTorvoVolumeTable(int i, float v) {
  if (i >= 0 && i <= 127) engine.volumeTable[size_t(i)] = v;
}
void Voice::SetTorvoTableCount(int i, int v) {
  if (i >= 0 && i <= 127) engine.tableCount[size_t(i)] = v;
}
float Voice::GetTorvoVolumeTable(int i) const { return (i >= 0 && i <= 127) ? engine.volumeTable[size_t(i)] : 0.0f; }
int Voice::GetTorvoTableCount(int i) const { return (i >= 0 && i <= 127) ? engine.tableCount[size_t(i)] : 0; }

// ---------------------------------------------------------------- sample access

void Voice::BindSample() {
  view_ = SampleView{};
  if (!sample) return;
  mojo::AudioFormat f = sample->Format();
  view_.frames = std::max(0, sample->Length());
  view_.stereo = sample->Stereo();
  view_.busy = sample->Busy();
  // The voice plays 16-bit data only; any other buffer reads as silence rather than past its end.
  if ((f == mojo::AudioFormat::Mono16 || f == mojo::AudioFormat::Stereo16) && sample->Samples() != nullptr)
    view_.data = reinterpret_cast<const int16_t*>(sample->Samples());
}

bool Voice::SwitchOn(int index) const {
  // Index 76 (and anything outside the 76 switches) names no switch and reads as off.
  return controls.SwitchOn(index);
}

// ---------------------------------------------------------------- mixing

void Voice::UpdatePortamento() {
  int s = portaSource;
  if (s < 0) {
    portaGate = false;
  } else if (s == 0) {
    portaGate = false;
  } else if (s == 1) {
    portaGate = true;
  } else if (s <= 65) {
    portaGate = SwitchOn(s);
  } else if (s <= 74) {
    portaGate = controls.lfoRising[size_t(s - 66)];
  } else if (s == 75) {
    portaGate = velocity > 0.5;
  } else if (s == 76) {
    portaGate = stepPan > 0.5f;
  }  // above 76: the gate stays as it was
  if (portaGate) {
    pitch += portaStep;
    if ((portaStep > 0 && pitch >= portaTarget) || (portaStep < 0 && pitch <= portaTarget)) {
      pitch = portaTarget;
      portaStep = 0;
    }
  }
}

void Voice::ResolveControls() {
  engine.kind34Volume = TorvoVolumeVal() * TorvoVolume2Val();
  engine.prevLoopStart = engine.loopStart;
  engine.loopStart = TorvoLoopStartVal();
  engine.loopBlend = float(TorvoLoopMixVal()) / 127.0f;
  engine.loopEnd = TorvoLoopEndVal();
  engine.startSegment = TorvoStartSegmentVal();
  engine.noiseAmount = TorvoNoiseVal() * 0.25f;
  engine.resonance = TorvoResVal();
  tuning = double((TorvoTuningVal() - 0.5f) / 10.0f + 1.0f);
  engine.noisePeriod = 127.0f - TorvoNoiseTuneVal() * 127.0f;
  rootOffset = mojo::Trunc(double(TorvoRootNoteVal() * 127.0f - 63.0f));
  portaSpeed = double(TorvoPortamentoSpeedVal() * 0.1f + 0.001f);
  UpdatePortamento();
  float b = TorvoBTuneVal();
  bTuneFactor = BTuneFactorOf(b);
  level.boostMix = ClampD(TorvoBoostVal(), 0, 1);
  filter.lowpassAmount = ClampD(TorvoFilterVal(), 0, 1);
  filter.enhanceAmount = ClampD(TorvoEnhanceVal(), 0, 1);
  pitchMod = ClampD(TorvoPitchBendVal(), 0, 1);
  pitchModOffset = pitchMod - 0.5;
  if (!portaGate) pitch = pitchModOffset + basePitch;
  pan = ClampD(TorvoPanVal(), 0, 1);
  delay.stereoWidth = TorvoStereoVal();
  delay.stereoOffset = StereoOffsetOf(delay.stereoWidth);
  delay.stereoMix = TorvoMixVal();
  level.crushAmount = ClampF(TorvoBitzVal(), 0, 1);
  level.crushSteps = mojo::Trunc(double(level.crushAmount) * 25531.0 + 1.0);
  delay.delayTime = TorvoDelayVal();
  delay.delayLength = mojo::Trunc(ClampD(delay.delayTime, 0, 1) * 6024.0);
  delay.delayInput = ClampD(TorvoDelayInVal(), 0, 1);
  delay.delayOutput = ClampD(TorvoDelayOutVal(), 0, 1);
  feedback = ClampF(TorvoFeedbackVal(), 0, 1);

  int frames = view_.frames;
  sampleLength = view_.stereo ? std::max(0, frames - 1) : frames;
  invSampleLength_ = sampleLength > 0 ? 1.0 / sampleLength : 0.0;
  sliceLength = sampleLength / 64;
  segmentLength = sampleLength / 127;
  engine.LoopPoints(sampleLength);

  meterL = meterR = 0;
  delay.storeL = 0;
}

void Voice::Mix(double* buffer, int frames) {
  if (!sample) return;
  frames = std::clamp(frames, 0, 512);
  double left[512], right[512];
  for (int i = 0; i < frames; ++i) {
    left[i] = buffer[2 * i];
    right[i] = buffer[2 * i + 1];
  }
  Mix(left, right, frames);
  for (int i = 0; i < frames; ++i) {
    buffer[2 * i] = left[i];
    buffer[2 * i + 1] = right[i];
  }
}

void Voice::Mix(double* left, double* right, int frames) {
  if (!sample) return;
  frames = std::clamp(frames, 0, 512);
  frameCounter = 0;
  float drawStep = frames > 0 ? 100.0f / float(frames) : 0.0f;
  BindSample();
  if (!playing) {
    RunTail(left, right, frames, drawStep);
    return;
  }
  // Rendering one fragment takes microseconds, so one clock reading per fragment gives the
  // envelopes and fades the same times as a reading per effect step, at a fraction of the cost.
  nowTime = mojo::Microsecs();
  elapsedTime = nowTime - noteOnTime;
  linesClear_ = tailScanned_ = false;  // a playing fragment may write the lines
  tailFrames_ = 0;
  ResolveControls();
  // The delay and stereo kinds keep their positions below the larger of the length and the
  // position they start from.
  delayUsed_ = std::min(std::max({delayUsed_, delay.delayLength, delay.delayPos + 1}), DELAY_CELLS);
  stereoUsed_ = std::min(std::max({stereoUsed_, std::abs(delay.stereoOffset), delay.stereoPos + 1}), STEREO_CELLS);
  engine.loopOn = SwitchOn(engine.loopSource);
  engine.loopXOn = SwitchOn(engine.loopXSource);
  double tunedStep = bTuneFactor * pitch;

  float a = std::fabs(float(pan) - 0.5f);
  float nf = 0.5f - a;
  float w = 1.0f - 2.0f * nf;
  Output out{nf, pan <= 0.5 ? double(w) : 0.0, pan > 0.5 ? double(w) : 0.0, drawStep};

  // Without feedback the accumulators start every frame from 0; writing that directly instead of
  // multiplying by 0 keeps the frames independent (the product is 0 either way, as the
  // accumulators never hold NaN or infinity).
  const bool noFeedback = feedback == 0.0f;
  int split = (blockRendering && noFeedback) ? BlockSplit() : -1;
  if (split >= 0) {
    MixBlocks(left, right, frames, split, tunedStep, out);
  } else {
    float d = 0;
    for (int i = 0; i < frames; ++i) {
      if (noFeedback) {
        accL = accR = 0;
      } else {
        accL *= feedback;
        accR *= feedback;
      }
      if (playing && chainEnd >= 0) {
        for (int j = 0; j <= chainEnd; ++j) FXMix(chain[size_t(j)]);
      }
      playPos += pitch;
      tunedPos += tunedStep;
      OutputFrame(left, right, i, out, d);
    }
  }
  if (ranAway_) ScrubState();
}

// Meters, level, pan law and the clamped add into the mix for frame i of the accumulators.
inline void Voice::OutputFrame(double* left, double* right, int i, const Output& o, float& d) {
  if (!std::isfinite(accL) || !std::isfinite(accR)) {
    accL = accR = 0;
    ranAway_ = true;
  }
  frameCounter += 1;
  if (frameCounter % 30 == 0) {
    meterL *= 0.99f;
    meterR *= 0.99f;
  }
  if (accL > meterL) meterL = float(accL);
  if (accR > meterR) meterR = float(accR);
  accL *= volume;
  accR *= volume;
  outL = accL * double(o.n) + o.wLeft * accR;
  outR = accR * double(o.n) + o.wRight * accL;
  double& bl = left[i];
  double& br = right[i];
  bl = ClampF(float(bl + outL), -1.0f, 1.0f);
  br = ClampF(float(br + outR), -1.0f, 1.0f);
  int di = int(d);
  drawL[size_t(di)] = bl;
  drawR[size_t(di)] = br;
  d += o.drawStep;
}

int Voice::RunSameSides(int j, double* side, int n) {
  for (; j <= chainEnd; ++j) {
    int kind = chain[size_t(j)];
    const FXKindInfo* k = FXInfo(kind);
    if (!k || !k->step) continue;  // nothing to run
    if (kind == FX_BITS)
      BlockBitsSide(*this, side, n);
    else if (kind != FX_DELAY || !BlockDelaySameSides(*this, side, n))
      break;
  }
  return j;
}

void Voice::MixBlocks(double* left, double* right, int frames, int split, double tunedStep, const Output& out) {
  double L[512], R[512], P[512];
  uint8_t stereo[512];
  int ran = 0;
  if (split == 1 && chain[0] == FX_TORVO_IIZ) {
    ran = TorvoHead(L, R, stereo, P, frames, tunedStep);  // the usual head: the sample engine alone
  } else {
    for (int i = 0; i < frames; ++i) {
      if (playing) {
        frameCounter = i;
        accL = accR = 0;
        for (int j = 0; j < split; ++j) FXMix(chain[size_t(j)]);
        L[i] = accL;
        R[i] = accR;
        stereo[i] = stereoRead ? 1 : 0;
        P[i] = playPos;
        ran = i + 1;
      } else {
        L[i] = R[i] = 0;
      }
      playPos += pitch;
      tunedPos += tunedStep;
    }
  }
  int j = split;
  if (ran > 0 && j <= chainEnd && std::memcmp(L, R, size_t(ran) * sizeof(double)) == 0) {
    // A mono head: the kinds that treat both sides alike work on the left side alone, and
    // the right one takes its values before the first kind that tells them apart.
    j = RunSameSides(j, L, ran);
    if (j > split) std::memcpy(R, L, size_t(ran) * sizeof(double));
  }
  while (j <= chainEnd) j += RunBlockKinds(j, L, R, stereo, P, ran);
  OutputBlock(left, right, L, R, frames, out);
}

namespace {
// For a fragment of `frames` frames: the last frame drawn into each of the 101 draw points
// (-1: none), found by stepping the drawing index exactly as the frame loop does.
const std::array<int, DRAW_POINTS>& DrawFrames(int frames, float step) {
  thread_local std::array<int, DRAW_POINTS> table;
  thread_local int cachedFrames = -1;
  thread_local float cachedStep = 0;
  if (frames != cachedFrames || step != cachedStep) {
    table.fill(-1);
    float d = 0;
    for (int i = 0; i < frames; ++i) {
      table[size_t(int(d))] = i;
      d += step;
    }
    cachedFrames = frames;
    cachedStep = step;
  }
  return table;
}
}  // namespace

namespace {
// The level, pan law and clamped add into the mix of OutputFrame for frames of the left and
// right values.
template <bool UNIT_VOLUME>
void MixFrames(double* left, double* right, const double* L, const double* R, int frames, double vol, double n,
               double wl, double wr) {
  int i = 0;
#if defined(__SSE2__)
  // Two frames a step: the same products, sums, rounding to single precision and clamp as the
  // scalar lines below.
  const __m128d vol2 = _mm_set1_pd(vol), n2 = _mm_set1_pd(n), wl2 = _mm_set1_pd(wl), wr2 = _mm_set1_pd(wr);
  const __m128 lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f);
  auto addClamped = [lo, hi](double* to, __m128d x) {
    __m128 f = _mm_cvtpd_ps(_mm_add_pd(_mm_loadu_pd(to), x));
    _mm_storeu_pd(to, _mm_cvtps_pd(_mm_min_ps(_mm_max_ps(f, lo), hi)));
  };
  for (; i + 2 <= frames; i += 2) {
    __m128d l = _mm_loadu_pd(L + i), r = _mm_loadu_pd(R + i);
    if (!UNIT_VOLUME) {
      l = _mm_mul_pd(l, vol2);
      r = _mm_mul_pd(r, vol2);
    }
    addClamped(left + i, _mm_add_pd(_mm_mul_pd(l, n2), _mm_mul_pd(wl2, r)));
    addClamped(right + i, _mm_add_pd(_mm_mul_pd(r, n2), _mm_mul_pd(wr2, l)));
  }
#endif
  for (; i < frames; ++i) {
    double l = UNIT_VOLUME ? L[i] : L[i] * vol, r = UNIT_VOLUME ? R[i] : R[i] * vol;
    double ol = l * n + wl * r;
    double orr = r * n + wr * l;
    // The same single-precision clamp as ClampF (the values are never NaN here).
    left[i] = ClampUnit(float(left[i] + ol));
    right[i] = ClampUnit(float(right[i] + orr));
  }
}

// The meters over a fragment: they decay before frames 29, 59, 89 ...; between two decays a
// meter ends on the stretch's largest value when that is above it, as comparing frame by frame
// gives. False, with the meters unset, when a value is not finite.
bool MeterStretches(const double* L, const double* R, int frames, float& meterL, float& meterR) {
  if (!AllFinite(L, frames) || !AllFinite(R, frames)) return false;
  float mL = meterL, mR = meterR;
  for (int s = 0; s < frames;) {
    int e = std::min(frames, s == 0 ? 29 : s + 30);
    if (s > 0) {
      mL *= 0.99f;
      mR *= 0.99f;
    }
    double xl = MaxOf(L + s, e - s), xr = MaxOf(R + s, e - s);
    if (xl > mL) mL = float(xl);
    if (xr > mR) mR = float(xr);
    s = e;
  }
  meterL = mL;
  meterR = mR;
  return true;
}

#if defined(AUDIO_WIDE_VECTORS)
template <bool UNIT_VOLUME>
AUDIO_WIDE void MixFramesWide(double* left, double* right, const double* L, const double* R, int frames, double vol,
                              double n, double wl, double wr) {
  const __m256d vol4 = _mm256_set1_pd(vol), n4 = _mm256_set1_pd(n), wl4 = _mm256_set1_pd(wl),
                wr4 = _mm256_set1_pd(wr);
  const __m128 lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f);
  int i = 0;
  for (; i + 4 <= frames; i += 4) {
    __m256d l = _mm256_loadu_pd(L + i), r = _mm256_loadu_pd(R + i);
    if (!UNIT_VOLUME) {
      l = _mm256_mul_pd(l, vol4);
      r = _mm256_mul_pd(r, vol4);
    }
    __m256d ol = _mm256_add_pd(_mm256_mul_pd(l, n4), _mm256_mul_pd(wl4, r));
    __m256d orr = _mm256_add_pd(_mm256_mul_pd(r, n4), _mm256_mul_pd(wr4, l));
    __m128 fl = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_loadu_pd(left + i), ol));
    __m128 fr = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_loadu_pd(right + i), orr));
    _mm256_storeu_pd(left + i, _mm256_cvtps_pd(_mm_min_ps(_mm_max_ps(fl, lo), hi)));
    _mm256_storeu_pd(right + i, _mm256_cvtps_pd(_mm_min_ps(_mm_max_ps(fr, lo), hi)));
  }
  _mm256_zeroupper();  // the two-lane code that follows runs at full speed only so
  MixFrames<UNIT_VOLUME>(left + i, right + i, L + i, R + i, frames - i, vol, n, wl, wr);
}

AUDIO_WIDE_INLINE double LargestLane(__m256d m) {
  __m128d h = _mm_max_pd(_mm256_castpd256_pd128(m), _mm256_extractf128_pd(m, 1));
  return _mm_cvtsd_f64(_mm_max_sd(h, _mm_unpackhi_pd(h, h)));
}

// MeterStretches with the finite check and the maxima in one pass. Max and the check give
// the same for a frame seen twice, so a stretch's last four frames are read whole.
AUDIO_WIDE bool MeterStretchesWide(const double* L, const double* R, int frames, float& meterL, float& meterR) {
  float mL = meterL, mR = meterR;
  __m256d bad = _mm256_setzero_pd();  // x - x is +0 for a finite x, NaN for the rest
  for (int s = 0; s < frames;) {
    int e = std::min(frames, s == 0 ? 29 : s + 30);
    if (s > 0) {
      mL *= 0.99f;
      mR *= 0.99f;
    }
    double xl, xr;
    if (e - s >= 4) {
      __m256d a = _mm256_loadu_pd(L + s), b = _mm256_loadu_pd(R + s);
      bad = _mm256_or_pd(bad, _mm256_or_pd(_mm256_sub_pd(a, a), _mm256_sub_pd(b, b)));
      for (int k = s + 4; k < e; k += 4) {
        int at = std::min(k, e - 4);
        __m256d x = _mm256_loadu_pd(L + at), y = _mm256_loadu_pd(R + at);
        bad = _mm256_or_pd(bad, _mm256_or_pd(_mm256_sub_pd(x, x), _mm256_sub_pd(y, y)));
        a = _mm256_max_pd(a, x);
        b = _mm256_max_pd(b, y);
      }
      xl = LargestLane(a);
      xr = LargestLane(b);
    } else {
      if (!AllFinite(L + s, e - s) || !AllFinite(R + s, e - s)) {
        _mm256_zeroupper();
        return false;
      }
      xl = MaxOf(L + s, e - s);
      xr = MaxOf(R + s, e - s);
    }
    if (xl > mL) mL = float(xl);
    if (xr > mR) mR = float(xr);
    s = e;
  }
  __m256i b = _mm256_castpd_si256(bad);
  const bool finite = _mm256_testz_si256(b, b);
  _mm256_zeroupper();
  if (!finite) return false;
  meterL = mL;
  meterR = mR;
  return true;
}
#endif

// The mix's values at the last frame drawn into each draw point.
void CopyDrawPoints(std::array<double, DRAW_POINTS>& drawL, std::array<double, DRAW_POINTS>& drawR,
                    const double* left, const double* right, int frames, float drawStep) {
  const std::array<int, DRAW_POINTS>& draw = DrawFrames(frames, drawStep);
  for (size_t c = 0; c < size_t(DRAW_POINTS); ++c) {
    if (draw[c] < 0) continue;
    drawL[c] = left[draw[c]];
    drawR[c] = right[draw[c]];
  }
}
}  // namespace

// OutputFrame over a whole fragment, in passes that keep each frame's arithmetic as it is.
void Voice::OutputBlock(double* left, double* right, double* L, double* R, int frames, const Output& o) {
  if (frames <= 0) return;
#if defined(AUDIO_WIDE_VECTORS)
  const bool wide = WideVectors();
  const bool finite = wide ? MeterStretchesWide(L, R, frames, meterL, meterR)
                           : MeterStretches(L, R, frames, meterL, meterR);
#else
  const bool finite = MeterStretches(L, R, frames, meterL, meterR);
#endif
  if (!finite) {
    for (int i = 0; i < frames; ++i)
      if (!std::isfinite(L[i]) || !std::isfinite(R[i])) {
        L[i] = R[i] = 0;
        ranAway_ = true;
      }
    MeterStretches(L, R, frames, meterL, meterR);
  }
  frameCounter = frames;
  const double vol = volume, n = double(o.n), wl = o.wLeft, wr = o.wRight;
  // x 1 gives every value back as it is.
#if defined(AUDIO_WIDE_VECTORS)
  if (wide)
    (vol == 1.0 ? MixFramesWide<true> : MixFramesWide<false>)(left, right, L, R, frames, vol, n, wl, wr);
  else
#endif
    (vol == 1.0 ? MixFrames<true> : MixFrames<false>)(left, right, L, R, frames, vol, n, wl, wr);
  int last = frames - 1;
  accL = L[last] * vol;
  accR = R[last] * vol;
  outL = accL * n + wl * accR;
  outR = accR * n + wr * accL;
  CopyDrawPoints(drawL, drawR, left, right, frames, o.drawStep);
}


namespace {
// Where a line position ends after n steps of "one on, back to 0 on reaching the length".
int AdvancePosition(int pos, int length, int n) {
  if (n <= 0) return pos;
  if (length <= 1) return 0;
  if (pos >= length) {
    pos = 0;
    --n;
  }
  return int((int64_t(pos) + n) % length);
}

// a[i] += z for i in 0..n.
void AddToEach(double* a, int n, double z) {
  int i = 0;
#if defined(__SSE2__)
  const __m128d z2 = _mm_set1_pd(z);
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(a + i, _mm_add_pd(_mm_loadu_pd(a + i), z2));
#endif
  for (; i < n; ++i) a[i] += z;
}

// The tail's per-frame wipe of a line over n frames: the cell at the position goes to 0, then
// the position moves on, back to 0 on reaching the length.
void WipeCells(double* line, int& pos, int length, int n) {
  if (n <= 0) return;
  line[pos] = 0;
  if (++pos >= length) pos = 0;
  --n;
  // The other frames wipe from the position on, round the length (cell 0 alone below 2).
  const int span = std::max(length, 1);
  int cells = std::min(n, span), first = std::min(cells, span - pos);
  std::fill(line + pos, line + pos + first, 0.0);
  std::fill(line, line + (cells - first), 0.0);
  pos = int((int64_t(pos) + n) % span);
}

bool AllZeroBits(const double* a, int n) {
  uint64_t any = 0;
  for (int i = 0; i < n; ++i) {
    uint64_t bits;
    std::memcpy(&bits, a + i, 8);
    any |= bits;
  }
  return any == 0;
}
}  // namespace

// A stopped voice whose accumulators are 0 and whose delay and stereo lines hold only +0 adds
// nothing but zeros and wipes cells that are 0 already: its tail then only moves the positions
// on and adds the zeros (a +0 still turns a -0 of the mix into +0).
bool Voice::TailIsIdle() {
  if (accL != 0 || accR != 0 || std::signbit(feedback) || !std::isfinite(feedback)) return false;
  if (!linesClear_) {
    // Looked at once a note, after the tail has wiped the cells in use (a line of length 0
    // or 1 still uses its first cell); only the cells the voice may have written since the
    // lines were last found clear can hold anything.
    if (tailScanned_ || tailFrames_ < std::max({delay.delayLength, std::abs(delay.stereoOffset), 1})) return false;
    tailScanned_ = true;
    linesClear_ = AllZeroBits(delay.delayLineL.data(), delayUsed_) && AllZeroBits(delay.delayLineR.data(), delayUsed_) &&
                  AllZeroBits(delay.stereoLine.data(), stereoUsed_);
    if (linesClear_) delayUsed_ = stereoUsed_ = 0;
  }
  return linesClear_;
}

void Voice::RunTail(double* left, double* right, int frames, float drawStep) {
  if (frames <= 0) return;
  int stereoSpan = std::abs(delay.stereoOffset);
  if (TailIsIdle()) {
    meterL = meterR = 0;
    const double zl = accL * volume, zr = accR * volume;  // the accumulators keep their zeros
    AddToEach(left, frames, zl);
    AddToEach(right, frames, zr);
    delay.delayPos = AdvancePosition(delay.delayPos, delay.delayLength, frames);
    delay.stereoPos = AdvancePosition(delay.stereoPos, stereoSpan, frames);
    CopyDrawPoints(drawL, drawR, left, right, frames, drawStep);
    return;
  }
  if (feedback == 0 && !std::signbit(feedback) && std::isfinite(accL) && std::isfinite(accR)) {
    // x +0 gives the accumulators their signed zeros at the first frame, and keeps them: the
    // frames then add the same zeros and only wipe the lines.
    meterL = meterR = 0;
    accL *= feedback;
    accR *= feedback;
    int pos = delay.delayPos;  // both delay lines wipe the same cells
    WipeCells(delay.delayLineL.data(), pos, delay.delayLength, frames);
    WipeCells(delay.delayLineR.data(), delay.delayPos, delay.delayLength, frames);
    WipeCells(delay.stereoLine.data(), delay.stereoPos, stereoSpan, frames);
    AddToEach(left, frames, accL * volume);
    AddToEach(right, frames, accR * volume);
    CopyDrawPoints(drawL, drawR, left, right, frames, drawStep);
    tailFrames_ += frames;
    return;
  }
  float d = 0;
  for (int i = 0; i < frames; ++i) {
    meterL = meterR = 0;
    accL *= feedback;
    accR *= feedback;
    delay.delayLineL[size_t(delay.delayPos)] = 0;
    delay.delayLineR[size_t(delay.delayPos)] = 0;
    if (++delay.delayPos >= delay.delayLength) delay.delayPos = 0;
    delay.stereoLine[size_t(delay.stereoPos)] = 0;
    if (++delay.stereoPos >= stereoSpan) delay.stereoPos = 0;
    left[i] += accL * volume;
    right[i] += accR * volume;
    int di = int(d);
    drawL[size_t(di)] = left[i];
    drawR[size_t(di)] = right[i];
    d += drawStep;
  }
  tailFrames_ += frames;
}

void Voice::ScrubState() {
  ranAway_ = false;
  accL = accR = outL = outR = 0;
  delay.delayLineL.fill(0);
  delay.delayLineR.fill(0);
  delay.stereoLine.fill(0);
  delay.flangeLineL.fill(0);
  delay.flangeLineR.fill(0);
  filter.FilterLineClear();
  filter.bwL.fill(0);
  filter.bwR.fill(0);
  level.boostStateL = level.boostStateR = 0;
  engine.historyL.fill(0);
  engine.historyR.fill(0);
  delay.storeL = 0;
  sampleL = sampleR = 0;
  osc.noiseValueL = osc.noiseValueR = 0;
  meterL = meterR = 0;
  if (!std::isfinite(level.compressGain)) level.compressGain = 1;
}

void Voice::FXMix(int kind) {
  // Kinds without a step (16, 25, 31) and unknown kinds do nothing per frame.
  const FXKindInfo* k = FXInfo(kind);
  if (k && k->step) (this->*k->step)();
}

}  // namespace audio
