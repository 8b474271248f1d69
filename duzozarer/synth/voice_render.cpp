// A voice's render path over one fragment: the controls resolved for it, the chain frame by
// frame, or the head (the sample engine's runs of plain frames) and the tail kind by kind, the
// output stage, and the stopped voice's tail.
#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/voicemath.h"
#include "duzozarer/synth/widevectors.h"

namespace audio {

namespace {
// The drawing index of a frame, stepped on for the next: the frame loop draws frame by frame
// into point int(d).
[[gnu::always_inline]] inline size_t DrawPoint(float& d, float step) {
  size_t at = size_t(int(d));
  d += step;
  return at;
}
}  // namespace

// ---------------------------------------------------------------- sample access

void Voice::BindSample() {
  view_ = SampleView{};
  if (!sample) return;
  mojo::AudioFormat f = sample->Format();
  view_.frames = std::max(0, sample->Length());
  view_.stereo = sample->Stereo();
  view_.busy = sample->Busy();
  if ((f == mojo::AudioFormat::Mono16 || f == mojo::AudioFormat::Stereo16) && sample->Samples() != nullptr) {
    view_.data = reinterpret_cast<const int16_t*>(sample->Samples());
  } else if ((f == mojo::AudioFormat::Mono8 || f == mojo::AudioFormat::Stereo8) && !view_.busy) {
    // 8-bit frames play as a voice block saves them (moved up by 8 bits), from a 16-bit copy
    // made once a note; a buffer of no format stays silent.
    if (widened_.of != sample.get() || widened_.length != view_.frames || widened_.format != f) {
      const int channels = view_.stereo ? 2 : 1;
      widened_.values.resize(size_t(view_.frames) * size_t(channels));
      for (int i = 0; i < view_.frames; ++i)
        for (int c = 0; c < channels; ++c) {
          const int byte = view_.stereo ? sample->GetSampleStereo8(i, c) : sample->GetSampleMono8(i);
          widened_.values[size_t(i * channels + c)] = int16_t((byte - 128) * 256);
        }
      widened_.of = sample.get();
      widened_.length = view_.frames;
      widened_.format = f;
    }
    view_.data = widened_.values.data();
  }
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
  if (fadeLeft_ > 0 && playing) MixFading(left, right, frames);
  else MixFragment(left, right, frames);
}

// The fragment as it would sound, faded out frame by frame on its way into the mix; once the
// fade is over the note stops, and the frames after it add nothing.
void Voice::MixFading(double* left, double* right, int frames) {
  double l[512] = {}, r[512] = {};
  MixFragment(l, r, frames);
  for (int i = 0; i < frames; ++i) {
    const double gain = fadeLeft_ > 0 ? double(fadeLeft_--) / double(FADE_FRAMES + 1) : 0.0;
    left[i] = ClampUnitSingle(left[i] + l[i] * gain);
    right[i] = ClampUnitSingle(right[i] + r[i] * gain);
  }
  if (fadeLeft_ == 0) playing = false;
}

[[gnu::always_inline]] inline void Voice::FrameStep(double* left, double* right, int i, bool noFeedback,
                                                    double tunedStep, const Output& out, float& d,
                                                    double& fromSourcesL, double& fromSourcesR) {
  if (noFeedback) {
    accL = accR = 0;
  } else {
    const double f = FeedbackFactor();
    accL *= f;
    accR *= f;
  }
  fromSourcesL = fromSourcesR = 0;
  if (playing && chainEnd >= 0) {
    if (noFeedback) {
      for (int j = 0; j <= chainEnd; ++j) FXMix(chain[size_t(j)]);
    } else {
      RunChainFrame(fromSourcesL, fromSourcesR);
    }
  }
  // Fed back through a chain that gives more than it takes (the delay's tap on top of the
  // feedback, a drive), the accumulators grow without end: past the ceiling the voice's
  // state is cleared and its feedback halved for the rest of the note, so it settles.
  if (!noFeedback && !(std::fabs(accL) <= FEEDBACK_CEILING && std::fabs(accR) <= FEEDBACK_CEILING)) {
    ScrubState();
    feedbackTrim_ *= 0.5f;
  }
  playPos += pitch;
  tunedPos += tunedStep;
  OutputFrame(left, right, i, out, d);
}

void Voice::MixFragment(double* left, double* right, int frames) {
  frameCounter = 0;
  float drawStep = frames > 0 ? 100.0f / float(frames) : 0.0f;
  BindSample();
  if (playing) {
    // One reading a fragment: the synthesizer's clock moves by fragments where the audio steps
    // the song, and elsewhere rendering one takes microseconds, so a reading per effect step
    // would give the same times at many times the cost.
    nowTime = Clock();
    elapsedTime = nowTime - noteOnTime;
    // Envelopes move on only when read; a release that no wire, display or LFO reads is read
    // here, so the note ends after its release whatever is wired.
    const Envelope& env1 = modulation.env1;
    if (env1.stage == 4 && elapsedTime - env1.lastRead > Envelope::RELEASE_READ_GAP) Env1();
  }
  if (!playing) {
    RunTail(left, right, frames, drawStep);
    return;
  }
  linesClear_ = tailScanned_ = false;  // a playing fragment may write the lines
  tailFrames_ = 0;
  ResolveControls();
  // The delay and stereo kinds keep their positions below the larger of the length and the
  // position they start from.
  delayUsed_ = std::min(std::max({delayUsed_, delay.delayLength, delay.delayPos + 1}), DELAY_CELLS);
  stereoUsed_ =
      std::min(std::max({stereoUsed_, std::abs(delay.stereoOffset), delay.stereoPos + 1}), STEREO_CELLS);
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
  if (noFeedback) dry_.frames = -1;  // a probe of fed-back frames ends with them
  if (dry_.frames >= 0) dry_.twin->view_ = view_;
  int split = (blockRendering && noFeedback) ? BlockSplit() : -1;
  if (split >= 0) {
    MixBlocks(left, right, frames, split, tunedStep, out);
  } else {
    float d = 0;
    for (int i = 0; i < frames; ++i) {
      double fromSourcesL, fromSourcesR;
      FrameStep(left, right, i, noFeedback, tunedStep, out, d, fromSourcesL, fromSourcesR);
      if (dry_.frames >= 0) StepDryTwin(tunedStep, out);
      // A fed-back chain may also settle where the output stays at full scale, or at one value
      // that the feedback holds whatever the note plays, silent (with half the feedback, often
      // still there): the state is cleared and the note plays on without feedback, as the
      // chain alone sounds.
      if (!noFeedback && HeldAtFullScaleOrStill(fromSourcesL, fromSourcesR)) {
        ScrubState();
        feedbackTrim_ = 0;
      }
    }
  }
  if (ranAway_) ScrubState();
}

int Voice::RunSameSides(int j, double* side, int n) {
  for (; j <= chainEnd; ++j) {
    const FXKindInfo* k = FXInfo(chain[size_t(j)]);
    if (!k || !k->step) continue;  // nothing to run
    if (!k->traits.sameSides || !k->traits.sameSides(*this, side, n)) break;
  }
  return j;
}

void Voice::MixBlocks(double* left, double* right, int frames, int split, double tunedStep,
                      const Output& out) {
  double L[512], R[512], P[512];
  uint8_t stereo[512];
  int ran = 0;
  bool alike = false;  // the head gave both sides the same values
  if (split == 1 && chain[0] == FX_TORVO_IIZ) {
    ran = TorvoHead(L, R, stereo, P, frames, tunedStep, alike);  // the usual head: the sample engine alone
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
  if (ran > 0 && j <= chainEnd && (alike || std::memcmp(L, R, size_t(ran) * sizeof(double)) == 0)) {
    // A mono head: the kinds that treat both sides alike work on the left side alone, and
    // the right one takes its values before the first kind that tells them apart.
    j = RunSameSides(j, L, ran);
    if (j > split) std::memcpy(R, L, size_t(ran) * sizeof(double));
  }
  sidesOrdinary_ = false;  // the same-sides run, or the fragment before, said nothing of these
  while (j <= chainEnd) j += RunBlockKinds(j, L, R, stereo, P, ran);
  OutputBlock(left, right, L, R, frames, out);
}

// ---------------------------------------------------------------- the output

void Voice::CopyDrawPoints(const double* left, const double* right, int frames, float drawStep) {
  DrawFrames& t = drawFrames_;
  if (frames != t.frames || drawStep != t.step) {
    t.last.fill(-1);
    float d = 0;
    for (int i = 0; i < frames; ++i) t.last[DrawPoint(d, drawStep)] = i;
    t.frames = frames;
    t.step = drawStep;
  }
  for (size_t c = 0; c < size_t(DRAW_POINTS); ++c) {
    if (t.last[c] < 0) continue;
    drawL[c] = left[t.last[c]];
    drawR[c] = right[t.last[c]];
  }
}

namespace {
// The output stage's kernel, on one frame or on lanes of frames side by side. A frame's values
// x the volume (kept out where it is 1, which gives every value back as it is), then the pan
// law: each side x n plus the other side x its weight.
template <bool UNIT_VOLUME, typename T>
[[gnu::always_inline]] inline void PanLaw(T& l, T& r, const T& vol, const T& n, const T& wl, const T& wr,
                                          T& outL, T& outR) {
  if (!UNIT_VOLUME) {
    l = l * vol;
    r = r * vol;
  }
  outL = l * n + wl * r;
  outR = r * n + wr * l;
}
// The frame's add into the mix, clamped in single precision (the values are never NaN here).
template <bool UNIT_VOLUME, typename T>
[[gnu::always_inline]] inline void MixFrame(const T& l, const T& r, const T& vol, const T& n, const T& wl,
                                            const T& wr, T& mixL, T& mixR) {
  T a = l, b = r, outL, outR;
  PanLaw<UNIT_VOLUME>(a, b, vol, n, wl, wr, outL, outR);
  mixL = ClampUnitSingle(mixL + outL);
  mixR = ClampUnitSingle(mixR + outR);
}
// A frame's meter: it takes a value above it (in single precision), and decays before frames 29,
// 59, 89 ... of a fragment.
[[gnu::always_inline]] inline void MeterTake(float& meter, double x) {
  if (x > meter) meter = float(x);
}
[[gnu::always_inline]] inline void MeterDecay(float& meterL, float& meterR) {
  meterL *= 0.99f;
  meterR *= 0.99f;
}
// A value that ran away (NaN or infinity) leaves the frame silent; true when one did.
[[gnu::always_inline]] inline bool ScrubFrame(double& l, double& r) {
  if (std::isfinite(l) && std::isfinite(r)) return false;
  l = r = 0;
  return true;
}

// MixFrame over frames of the left and right values, two at a time, then one.
template <bool UNIT_VOLUME>
void MixFrames(double* left, double* right, const double* L, const double* R, int frames, double vol,
               double n, double wl, double wr) {
  int i = 0;
  const Two vol2 = Both(vol), n2 = Both(n), wl2 = Both(wl), wr2 = Both(wr);
  for (; i + 2 <= frames; i += 2) {
    Two l = Load(L + i), r = Load(R + i), mixL = Load(left + i), mixR = Load(right + i);
    MixFrame<UNIT_VOLUME>(l, r, vol2, n2, wl2, wr2, mixL, mixR);
    Store(left + i, mixL);
    Store(right + i, mixR);
  }
  for (; i < frames; ++i) MixFrame<UNIT_VOLUME>(L[i], R[i], vol, n, wl, wr, left[i], right[i]);
}

// The meters over a fragment go stretch by stretch: between two decays a meter ends on the
// stretch's largest value when that is above it, as taking the frames one by one gives. The
// first stretch ends before frame 29, the others 30 frames on.
inline int StretchEnd(int s, int frames) { return std::min(frames, s == 0 ? 29 : s + 30); }
[[gnu::always_inline]] inline void MeterStretch(int s, double largestL, double largestR, float& meterL,
                                                float& meterR) {
  if (s > 0) MeterDecay(meterL, meterR);
  MeterTake(meterL, largestL);
  MeterTake(meterR, largestR);
}

// The meters over a fragment; false, with the meters unset, when a value is not finite.
bool MeterFragment(const double* L, const double* R, int frames, float& meterL, float& meterR) {
  if (!AllFinite(L, frames) || !AllFinite(R, frames)) return false;
  for (int s = 0, e; s < frames; s = e) {
    e = StretchEnd(s, frames);
    MeterStretch(s, MaxOf(L + s, e - s), MaxOf(R + s, e - s), meterL, meterR);
  }
  return true;
}

template <bool UNIT_VOLUME>
AUDIO_WIDE_FLAT void MixFramesWide(double* left, double* right, const double* L, const double* R, int frames,
                                   double vol, double n, double wl, double wr) {
  const Four vol4 = Both4(vol), n4 = Both4(n), wl4 = Both4(wl), wr4 = Both4(wr);
  int i = 0;
  for (; i + 4 <= frames; i += 4) {
    Four l = Load4(L + i), r = Load4(R + i), mixL = Load4(left + i), mixR = Load4(right + i);
    MixFrame<UNIT_VOLUME>(l, r, vol4, n4, wl4, wr4, mixL, mixR);
    Store(left + i, mixL);
    Store(right + i, mixR);
  }
  LeaveFourLanes();
  MixFrames<UNIT_VOLUME>(left + i, right + i, L + i, R + i, frames - i, vol, n, wl, wr);
}

// MeterFragment with the finite check and the maxima in one pass. Max and the check give the
// same for a frame seen twice, so a stretch's last four frames are read whole.
AUDIO_WIDE_FLAT bool MeterFragmentWide(const double* L, const double* R, int frames, float& meterL,
                                       float& meterR) {
  float mL = meterL, mR = meterR;
  Four bad = Both4(0.0);  // x - x is +0 for a finite x, NaN for the rest
  for (int s = 0, e; s < frames; s = e) {
    e = StretchEnd(s, frames);
    double xl, xr;
    if (e - s >= 4) {
      Four a = Load4(L + s), b = Load4(R + s);
      bad = bad | ((a - a) | (b - b));
      for (int k = s + 4; k < e; k += 4) {
        int at = std::min(k, e - 4);
        const Four x = Load4(L + at), y = Load4(R + at);
        bad = bad | ((x - x) | (y - y));
        a = Max(a, x);
        b = Max(b, y);
      }
      xl = LargestLane(a);
      xr = LargestLane(b);
    } else {
      if (!AllFinite(L + s, e - s) || !AllFinite(R + s, e - s)) {
        LeaveFourLanes();
        return false;
      }
      xl = MaxOf(L + s, e - s);
      xr = MaxOf(R + s, e - s);
    }
    MeterStretch(s, xl, xr, mL, mR);
  }
  const bool finite = NoBitSet(bad);
  LeaveFourLanes();
  if (!finite) return false;
  meterL = mL;
  meterR = mR;
  return true;
}

}  // namespace

// Meters, level, pan law and the clamped add into the mix for frame i of the accumulators.
inline void Voice::OutputFrame(double* left, double* right, int i, const Output& o, float& d) {
  if (ScrubFrame(accL, accR)) ranAway_ = true;
  frameCounter += 1;
  if (frameCounter % 30 == 0) MeterDecay(meterL, meterR);
  MeterTake(meterL, accL);
  MeterTake(meterR, accR);
  PanLaw<false>(accL, accR, volume, double(o.n), o.wLeft, o.wRight, outL, outR);
  left[i] = ClampUnitSingle(left[i] + outL);
  right[i] = ClampUnitSingle(right[i] + outR);
  const size_t at = DrawPoint(d, o.drawStep);
  drawL[at] = left[i];
  drawR[at] = right[i];
}

// OutputFrame over a whole fragment, in passes that keep each frame's arithmetic as it is.
void Voice::OutputBlock(double* left, double* right, double* L, double* R, int frames, const Output& o) {
  if (frames <= 0) return;
  const bool wide = WideVectors();
  const bool finite =
      wide ? MeterFragmentWide(L, R, frames, meterL, meterR) : MeterFragment(L, R, frames, meterL, meterR);
  if (!finite) {
    for (int i = 0; i < frames; ++i)
      if (ScrubFrame(L[i], R[i])) ranAway_ = true;
    MeterFragment(L, R, frames, meterL, meterR);
  }
  frameCounter = frames;
  const double vol = volume, n = double(o.n), wl = o.wLeft, wr = o.wRight;
  // x 1 gives every value back as it is.
  if (wide)
    (vol == 1.0 ? MixFramesWide<true> : MixFramesWide<false>)(left, right, L, R, frames, vol, n, wl, wr);
  else (vol == 1.0 ? MixFrames<true> : MixFrames<false>)(left, right, L, R, frames, vol, n, wl, wr);
  accL = L[frames - 1];
  accR = R[frames - 1];
  PanLaw<false>(accL, accR, vol, n, wl, wr, outL, outR);
  CopyDrawPoints(left, right, frames, o.drawStep);
}

// ---------------------------------------------------------------- a stopped voice's tail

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
    if (tailScanned_ || tailFrames_ < std::max({delay.delayLength, std::abs(delay.stereoOffset), 1}))
      return false;
    tailScanned_ = true;
    linesClear_ = AllZeroBits(delay.delayLineL.data(), delayUsed_) &&
                  AllZeroBits(delay.delayLineR.data(), delayUsed_) &&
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
    CopyDrawPoints(left, right, frames, drawStep);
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
    CopyDrawPoints(left, right, frames, drawStep);
    tailFrames_ += frames;
    return;
  }
  float d = 0;
  const double f = FeedbackFactor();
  for (int i = 0; i < frames; ++i) {
    meterL = meterR = 0;
    accL *= f;
    accR *= f;
    // x f rounds a value of a few units of the smallest subnormal back to itself for f above
    // 0.5: such a tail would never reach 0 (and the voice never go idle). Below the smallest
    // normal a value adds nothing a 16-bit frame can show, so it ends there.
    if (std::fabs(accL) < DBL_MIN) accL = 0 * accL;
    if (std::fabs(accR) < DBL_MIN) accR = 0 * accR;
    delay.delayLineL[size_t(delay.delayPos)] = 0;
    delay.delayLineR[size_t(delay.delayPos)] = 0;
    if (++delay.delayPos >= delay.delayLength) delay.delayPos = 0;
    delay.stereoLine[size_t(delay.stereoPos)] = 0;
    if (++delay.stereoPos >= stereoSpan) delay.stereoPos = 0;
    left[i] += accL * volume;
    right[i] += accR * volume;
    const size_t at = DrawPoint(d, drawStep);
    drawL[at] = left[i];
    drawR[at] = right[i];
  }
  tailFrames_ += frames;
}

namespace {
// The frames in a row that `out` has stood at full scale with one sign (negative: below).
inline bool HeldRun(int& run, double out) {
  const int sign = out >= Voice::HELD_LEVEL ? 1 : (out <= -Voice::HELD_LEVEL ? -1 : 0);
  run = sign == 0 ? 0 : (run * sign > 0 ? run + sign : sign);
  return run >= Voice::HELD_FRAMES || run <= -Voice::HELD_FRAMES;
}
}  // namespace

bool Voice::HeldAtFullScale() {
  const bool left = HeldRun(heldRunL_, outL);
  return HeldRun(heldRunR_, outR) || left;
}

void Voice::RunChainFrame(double& fromSourcesL, double& fromSourcesR) {
  for (int j = 0; j <= chainEnd; ++j) {
    const FXKindInfo* k = FXInfo(chain[size_t(j)]);
    if (!k || !k->step) continue;  // nothing to run, as FXMix
    const double l = accL, r = accR;
    (this->*k->step)();
    if (k->category == 0) {
      fromSourcesL += accL - l;
      fromSourcesR += accR - r;
    }
  }
}

bool Voice::HeldAtFullScaleOrStill(double fromSourcesL, double fromSourcesR) {
  const bool full = HeldAtFullScale();
  return HeldStill(fromSourcesL, fromSourcesR) || full;
}

bool Voice::HeldStill(double fromSourcesL, double fromSourcesR) {
  const double sources[2] = {fromSourcesL, fromSourcesR};
  StillRun& run = still_;
  if (!(outL == run.out[0] && outR == run.out[1] && (outL != 0 || outR != 0))) {
    run.out[0] = outL;
    run.out[1] = outR;
    run.frames = 1;
    for (int c = 0; c < 2; ++c) run.low[c] = run.high[c] = sources[c];
    dry_.frames = -1;
    return false;
  }
  bool swung = false;
  for (int c = 0; c < 2; ++c) {
    run.low[c] = std::min(run.low[c], sources[c]);
    run.high[c] = std::max(run.high[c], sources[c]);
    swung |= run.high[c] - run.low[c] > HELD_SWING;
  }
  ++run.frames;
  if (!swung) return false;
  if (dry_.frames < 0) {
    if (run.frames >= HELD_FRAMES - DRY_SETTLE - DRY_FRAMES) StartDryTwin();
    return false;
  }
  // The twin plays on beside the voice for as long as the voice stands, as the voice cleared
  // at the probe's start would. Past its settling it tells the feedback's trap (the note gets
  // through the chain alone) from the chain's own plateaus (DryProbe::Trapped).
  return dry_.frames >= DRY_SETTLE + DRY_FRAMES && dry_.Trapped();
}

bool Voice::DryProbe::Trapped() const { return movedWindow || changes >= DRY_CHANGES; }

void Voice::StartDryTwin() {
  if (!dry_.twin) dry_.twin = std::make_unique<Voice>(synth);
  Voice& twin = *dry_.twin;
  // The voice as clearing it would leave it: what the feedback drove its kinds' state to
  // (a filter latched at one value) goes too. Its own probe stays off (DryProbe).
  twin = *this;
  dry_.random = controls.random ? *controls.random : mojo::ThreadRandom();
  twin.controls.random = &dry_.random;
  twin.ScrubState();
  twin.feedback = 0;
  dry_.frames = 0;
  dry_.run = dry_.seen = dry_.stood = dry_.longest = dry_.changes = 0;
  dry_.hasStood = dry_.movedWindow = false;
}

void Voice::StepDryTwin(double tunedStep, const Output& out) {
  DryProbe& p = dry_;
  Voice& twin = *p.twin;
  // The frame the voice has just played, at its clock reading and frame count.
  twin.nowTime = nowTime;
  twin.elapsedTime = elapsedTime;
  twin.frameCounter = frameCounter - 1;
  double l = 0, r = 0, fromL, fromR;
  float d = 0;
  twin.FrameStep(&l, &r, 0, true, tunedStep, out, d, fromL, fromR);
  if (p.frames >= DRY_SETTLE) {
    const bool same = twin.outL == p.last[0] && twin.outR == p.last[1];
    p.run = same ? p.run + 1 : 1;
    p.stood += same ? 1 : 0;
    p.longest = std::max(p.longest, p.run);
    if (p.run == DRY_RUN) {
      // Come to stand: at another value than it stood at before, the note moved it there.
      if (p.hasStood && !(twin.outL == p.at[0] && twin.outR == p.at[1])) ++p.changes;
      p.at[0] = twin.outL;
      p.at[1] = twin.outR;
      p.hasStood = true;
    }
    if (++p.seen == DRY_FRAMES) {
      p.movedWindow |= p.longest < DRY_STAND && p.stood < DRY_STILL;
      p.seen = p.stood = p.longest = 0;
    }
  }
  p.last[0] = twin.outL;
  p.last[1] = twin.outR;
  if (p.frames < DRY_SETTLE + DRY_FRAMES) ++p.frames;  // all that is asked of it, and it stays in range
}

void Voice::ScrubState() {
  ranAway_ = false;
  heldRunL_ = heldRunR_ = 0;
  still_ = StillRun{};
  dry_.frames = -1;
  accL = accR = outL = outR = 0;
  sampleL = sampleR = 0;
  meterL = meterR = 0;
  // Every kind's, in the chain or not: the chain may change before the state is read again.
  for (const FXKindInfo& row : FXCatalogue::ROWS)
    if (row.traits.wipe) row.traits.wipe(*this);
}

void Voice::FXMix(int kind) {
  // Kinds without a step (16, 25, 31) and unknown kinds do nothing per frame.
  const FXKindInfo* k = FXInfo(kind);
  if (k && k->step) (this->*k->step)();
}

// ---------------------------------------------------------------- the head

namespace {

// What a run of plain frames reads: one-shot playing without loop, noise, fade or resonance,
// with one gain over all the segments.
struct PlainHead {
  const int16_t* data;  // the 16-bit frames
  double length;        // sampleLength
  double gain;          // the segments' gain
  double fade;          // the echo fade's gain (1 without a fade)
};

// A plain frame's values from the engine's read (l, r), before its volume, as the full step forms
// them: 0 + value x gain x fade (so a -0 would come out +0; with both gains 1 that is the value
// itself, which is never -0).
template <bool STEREO, bool UNIT>
[[gnu::always_inline]] inline void PlainValues(const PlainHead& h, double l, double r, double& outL,
                                               double& outR) {
  if (UNIT) {
    outL = l;
    outR = r;
  } else {
    const double a = FadeAdd(0.0, SegmentGain(l, h.gain), h.fade);
    outL = a;
    outR = STEREO ? FadeAdd(0.0, SegmentGain(r, h.gain), h.fade) : a;
  }
}

// Frames from..to of a run, each read at its position P (from 0 to below the length).
template <bool STEREO, bool UNIT>
void ReadRun(const PlainHead& h, const double* P, double* L, double* R, int from, int to) {
  for (int k = from; k < to; ++k) {
    double l, r;
    ReadFrameOf<STEREO>(h.data, size_t(int64_t(P[k])), l, r);  // as int(x): x is below the length
    PlainValues<STEREO, UNIT>(h, l, r, L[k], R[k]);
  }
}
// The same for a mono sample at both gains 1, the values themselves: frames k..k + 3 on the
// lanes of T (Two or Four); then frames from..to, two a step, then one.
template <typename T>
[[gnu::always_inline]] inline void ReadMonoFour(const int16_t* data, const double* P, double* L, double* R,
                                                int k) {
  constexpr int LANES = int(sizeof(T) / sizeof(double));
  const T scale = Lanes<T>(SAMPLE_SCALE);
#pragma GCC unroll 2
  for (int j = k; j < k + 4; j += LANES) {
    const T v = SampleValue(ValuesAt<T>(data, P + j), scale);
    Store(L + j, v);
    Store(R + j, v);
  }
}
void ReadMonoRun(const PlainHead& h, const double* P, double* L, double* R, int from, int to) {
  const Two scale = Both(SAMPLE_SCALE);
  int k = from;
  for (; k + 2 <= to; k += 2) {
    const Two v = SampleValue(ValuesAt<Two>(h.data, P + k), scale);
    Store(L + k, v);
    Store(R + k, v);
  }
  ReadRun<false, true>(h, P, L, R, k, to);
}

// A run's positions from frame `at` on, stepping by a step that is not negative, while below the
// length: four frames a turn while four are left, each still tested. With READS (a mono sample at
// both gains 1) each whole turn's frames are read on the lanes of T as soon as their positions
// are known, so that the reads overlap the positions' chain of adds. Returns the frame after the
// last read (`at` without READS); at, position and tunedPosition follow the frames stepped.
template <typename T, bool READS>
[[gnu::always_inline]] inline int PositionTurns(const PlainHead& h, double* P, double* L, double* R, int& at,
                                                int frames, double& position, double& tunedPosition,
                                                double step, double tunedStep) {
  // On locals: the stores to P, L and R could alias the references otherwise.
  const double length = h.length;
  const int16_t* data = h.data;
  double pos = position, tuned = tunedPosition;
  int i = at, read = at;
  auto next = [&] {
    P[i] = pos;
    pos += step;
    tuned += tunedStep;
    return ++i, pos < length;
  };
  while (i + 4 <= frames && pos < length && next() && next() && next()) {
    next();
    if constexpr (READS) {
      ReadMonoFour<T>(data, P, L, R, i - 4);
      read = i;
    }
  }
  while (i < frames && pos < length) next();
  at = i;
  position = pos;
  tunedPosition = tuned;
  return read;
}
int MonoTurns(const PlainHead& h, double* P, double* L, double* R, int& at, int frames, double& position,
              double& tunedPosition, double step, double tunedStep) {
  return PositionTurns<Two, true>(h, P, L, R, at, frames, position, tunedPosition, step, tunedStep);
}
AUDIO_WIDE_FLAT int MonoTurnsWide(const PlainHead& h, double* P, double* L, double* R, int& at, int frames,
                                  double& position, double& tunedPosition, double step, double tunedStep) {
  const int read =
      PositionTurns<Four, true>(h, P, L, R, at, frames, position, tunedPosition, step, tunedStep);
  LeaveFourLanes();
  return read;
}

// Frames from i on while the play position does not wrap, each the engine's output before its
// volume (PlainValues). Returns the frame after the run; pos, tuned and prev follow the frames
// run.
template <bool STEREO, bool UNIT>
int PlainRun(const PlainHead& h, double* L, double* R, double* P, int i, int frames, double& position,
             double& tunedPosition, double& previous, double step, double tunedStep) {
  // On locals: the stores to L and R could alias the references otherwise.
  const double length = h.length;
  double pos = position, tuned = tunedPosition, prev = previous;
  auto advance = [&] {
    P[i] = pos;
    pos += step;
    tuned += tunedStep;
  };
  while (i < frames) {
    // From a position at or past a previous one that is not negative, and below the length,
    // the remainder is the position itself: the run's positions first, then its reads.
    if (prev >= 0.0 && i < frames && pos >= prev && pos < length) {
      int read = i;  // the run's frames before it are read
      // Stepping on by a step that is not negative the position stays at or past the one
      // before.
      if (step < 0.0) {
        advance();
        for (++i; i < frames && pos >= P[i - 1] && pos < length; ++i) advance();
      } else if constexpr (!STEREO && UNIT) {
        read =
            (WideVectors() ? MonoTurnsWide : MonoTurns)(h, P, L, R, i, frames, pos, tuned, step, tunedStep);
      } else {
        PositionTurns<double, false>(h, P, L, R, i, frames, pos, tuned, step, tunedStep);
      }
      prev = P[i - 1];
      if constexpr (!STEREO && UNIT) ReadMonoRun(h, P, L, R, read, i);
      else ReadRun<STEREO, UNIT>(h, P, L, R, read, i);
    }
    if (i >= frames) break;
    double x = FmodFast(pos, length);  // below the length, so within the sample
    if (x < prev) break;
    if (x >= 0.0) {
      double l, r;
      ReadFrameOf<STEREO>(h.data, size_t(int64_t(x)), l, r);
      PlainValues<STEREO, UNIT>(h, l, r, L[i], R[i]);
    } else {
      PlainValues<STEREO, UNIT>(h, 0.0, 0.0, L[i], R[i]);  // a read outside the sample is 0
    }
    prev = x;
    advance();
    ++i;
  }
  position = pos;
  tunedPosition = tuned;
  previous = prev;
  return i;
}

// Copies the last of `count` frames of a run into the history ring from cell `at` on (the
// ring holds the last HISTORY_CELLS of them).
void KeepHistory(std::array<double, HISTORY_CELLS>& ring, const double* run, int count, int at) {
  int keep = std::min(count, HISTORY_CELLS);
  int cell = (at + (count - keep)) & (HISTORY_CELLS - 1);
  const double* from = run + (count - keep);
  int first = std::min(keep, HISTORY_CELLS - cell);
  std::memcpy(ring.data() + cell, from, size_t(first) * sizeof(double));
  std::memcpy(ring.data(), from + first, size_t(keep - first) * sizeof(double));
}

}  // namespace

// The usual head of a chain, the sample engine alone, frame by frame into L and R.
// One-shot playing without loop, noise, fade or resonance (the common case) takes runs of
// plain frames with the same arithmetic; any frame that needs more goes through the full step.
int Voice::TorvoHead(double* L, double* R, uint8_t* stereo, double* P, int frames, double tunedStep,
                     bool& alike) {
  const bool uniform = AllLikeFirst(engine.volumeTable.data(), int(engine.volumeTable.size()));
  const bool plain = int(engine.torvoMode) == 3 && !engine.loopOn && !view_.busy && uniform &&
                     sampleLength > 0 && engine.startSegment <= 0 && engine.resonance <= 0;
  const uint8_t stereoByte = view_.stereo ? 1 : 0;
  // A mono sample's plain runs and silent frames give both sides one value; a full step may not.
  alike = !view_.stereo;
  const PlainHead head{view_.data, double(sampleLength), double(engine.volumeTable[0]),
                       double(engine.echoFadeGain)};
  const double vol = engine.kind34Volume;
  // The runs work on local copies (the arrays could alias the members otherwise).
  double pos = playPos, tuned = tunedPos, prev = engine.prevSegPos;
  const double step = pitch;
  int ran = 0;
  bool lastPlain = false;
  const bool unit = head.gain == 1.0 && head.fade == 1.0;
  auto run = view_.stereo ? (unit ? &PlainRun<true, true> : &PlainRun<true, false>)
                          : (unit ? &PlainRun<false, true> : &PlainRun<false, false>);
  // The engine's last sample values after a run: the last frame's, read again.
  auto lastRead = [&] {
    double l, r;
    view_.ReadFrameAt(prev, l, r);
    sampleL = SegmentGain(l, head.gain);
    sampleR = SegmentGain(r, head.gain);
    stereoRead = view_.stereo;
  };
  for (int i = 0; i < frames;) {
    if (!playing) {
      L[i] = R[i] = 0;
      pos += step;
      tuned += tunedStep;
      ++i;
      continue;
    }
    if (plain && head.data && engine.noiseAmount <= 0 && engine.echoFadeStep <= 0) {
      // Nothing in a run can change these conditions; only a wrap of the position ends it.
      int from = i;
      i = run(head, L, R, P, i, frames, pos, tuned, prev, step, tunedStep);
      if (i > from) {
        // The history keeps the last 128 frames before the volume; then the volume.
        int hist = engine.historyPos;
        KeepHistory(engine.historyL, L + from, i - from, hist);
        KeepHistory(engine.historyR, R + from, i - from, hist);
        engine.historyPos = (hist + (i - from)) & (HISTORY_CELLS - 1);
        if (vol != 1.0) {  // x 1 gives every value back as it is
          ScaleBy(L + from, i - from, vol);
          ScaleBy(R + from, i - from, vol);
        }
        std::memset(stereo + from, stereoByte, size_t(i - from));
        lastPlain = true;
        ran = i;
      }
      if (i >= frames) break;
    }
    // The full step for this frame.
    alike = false;
    playPos = pos;
    tunedPos = tuned;
    engine.prevSegPos = prev;
    if (lastPlain) lastRead();
    frameCounter = i;
    accL = accR = 0;
    TorvoStep();
    L[i] = accL;
    R[i] = accR;
    stereo[i] = stereoRead ? 1 : 0;
    P[i] = playPos;
    pos = playPos;
    tuned = tunedPos;
    prev = engine.prevSegPos;
    lastPlain = false;
    ran = i + 1;
    pos += step;
    tuned += tunedStep;
    ++i;
  }
  playPos = pos;
  tunedPos = tuned;
  engine.prevSegPos = prev;
  if (lastPlain) {
    lastRead();
    positionIndicator = float(prev * invSampleLength_);
    accL = L[ran - 1];
    accR = R[ran - 1];
  }
  return ran;
}

// ---------------------------------------------------------------- the chain

namespace {
// Kinds that may run kind by kind: a whole-fragment form, or nothing to run (unknown kinds too).
bool BlockSafe(int kind) {
  const FXKindInfo* k = FXInfo(kind);
  return !k || !k->step || k->blockForm;
}
bool NoOp(int kind) {
  const FXKindInfo* k = FXInfo(kind);
  return !k || !k->step;
}
// The next cell's kind runs as one form with kind's (they share their state).
bool Paired(const FXKindInfo* kind, int next) { return kind && kind->traits.pairsWith == next; }
}  // namespace

int Voice::BlockSplit() const {
  if (chainEnd < 0) return -1;
  int split = chainEnd + 1;
  while (split > 0 && BlockSafe(chain[size_t(split - 1)])) --split;
  // With no tail at all the head still runs into the whole-fragment output.
  // The tail's kinds must each keep their state to themselves: no kind twice, kinds that share
  // their state only side by side, none that the head also runs.
  bool tail[FX_KINDS] = {}, paired[FX_KINDS] = {};
  bool tailDraws = false, tailWritesDelay = false;
  for (int j = split; j <= chainEnd; ++j) {
    int k = chain[size_t(j)];
    if (NoOp(k)) continue;
    if (tail[k]) return -1;
    tail[k] = true;
    const FXTraits& t = FXInfo(k)->traits;
    if (j < chainEnd && Paired(FXInfo(k), chain[size_t(j + 1)])) paired[k] = paired[t.pairsWith] = true;
    tailDraws |= t.drawsRandom && t.drawsRandom(*this);
    tailWritesDelay |= t.writesDelayLine;
  }
  for (int j = split; j <= chainEnd; ++j) {  // each kind of the tail once (a second returned above)
    const int k = chain[size_t(j)];
    if (NoOp(k)) continue;
    const FXKindNumber with = FXInfo(k)->traits.pairsWith;
    if (with != FX_KINDS && tail[with] && !paired[k]) return -1;
  }
  for (int j = 0; j < split; ++j) {
    int k = chain[size_t(j)];
    if (NoOp(k)) continue;
    const FXTraits& t = FXInfo(k)->traits;
    if (tail[k] || (t.pairsWith != FX_KINDS && tail[t.pairsWith])) return -1;
    if (t.readsMeters) return -1;  // the meters follow the whole chain
    // Random numbers run after the head's would come in another order.
    if (tailDraws && t.drawsRandom && t.drawsRandom(*this)) return -1;
    if (tailWritesDelay && t.readsDelayLine && t.readsDelayLine(*this)) return -1;
  }
  return split;
}

int Voice::RunBlockKinds(int j, double* L, double* R, const uint8_t* stereo, const double* pos, int n) {
  const FXKindInfo* k = FXInfo(chain[size_t(j)]);
  int cells = 1;
  handedOrdinary_ = std::exchange(sidesOrdinary_, false);
  if (j < chainEnd && Paired(k, chain[size_t(j + 1)])) {
    if (n > 0) k->traits.pairForm(*this, L, R, stereo, pos, n);
    cells = 2;
  } else if (n > 0 && k && k->blockForm) {
    k->blockForm(*this, L, R, stereo, pos, n);
  } else {
    sidesOrdinary_ = handedOrdinary_;  // nothing ran: the sides are as they were
  }
  handedOrdinary_ = false;
  return cells;
}

bool Voice::SidesOrdinary(const double* L, const double* R, int n) const {
  assert(!handedOrdinary_ || OrdinaryValues(L, R, n));  // the kind before left them as it found them
  return handedOrdinary_ || OrdinaryValues(L, R, n);
}

}  // namespace audio
