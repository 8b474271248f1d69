// State of the sample engine: the sample-reading kinds (11 Sample, 12 Sample R, 24 Granular,
// 28 Wavetable64, 33 Vector; effects_sample.cpp) and the Torvo engine (34; torvoengine.cpp),
// and the sample as they read it. Each voice holds one of each.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "duzozarer/synth/voicemath.h"

namespace audio {

inline constexpr int HISTORY_CELLS = 128;

// Frame f of a sample's 16-bit data, f within the sample: its values x 2^-16 (a mono frame
// gives both sides the same).
template <bool STEREO>
inline void ReadFrameOf(const int16_t* data, size_t f, double& l, double& r) {
  if (STEREO) {
    int16_t v[2];
    std::memcpy(v, data + 2 * f, 4);
    l = SampleValue(double(v[0]));
    r = SampleValue(double(v[1]));
  } else {
    int16_t v;
    std::memcpy(&v, data + f, 2);
    l = r = SampleValue(double(v));
  }
}

// The sample engine's (34 Torvo IIz) frame arithmetic, shared by its step and the runs of plain
// frames of a voice's head: a read x its segment's gain, and the accumulator plus a value x the
// echo fade's gain.
inline double SegmentGain(double value, double gain) { return value * gain; }
inline double FadeAdd(double acc, double value, double fade) { return acc + value * fade; }

// The voice's sample as the kinds read it, bound once per buffer. Reads give the 16-bit value
// x 2^-16; a position outside the sample, or no readable 16-bit data, reads 0.
struct SampleView {
  const int16_t* data = nullptr;  // null: no readable 16-bit sample
  int frames = 0;                 // frame count as the buffer reports it
  bool stereo = false;
  bool busy = false;

  double ReadMono(int frame) const {
    if (unsigned(frame) >= unsigned(frames) || !data) return 0.0;
    int16_t v;
    std::memcpy(&v, data + (stereo ? 2 * size_t(frame) : size_t(frame)), 2);
    return double(v) * SAMPLE_SCALE;
  }
  void ReadFrame(int frame, double& l, double& r) const {
    if (unsigned(frame) >= unsigned(frames) || !data) {
      l = r = 0.0;
      return;
    }
    stereo ? ReadFrameOf<true>(data, size_t(frame), l, r) : ReadFrameOf<false>(data, size_t(frame), l, r);
  }
  void ReadFrameAt(double position, double& l, double& r) const {
    if (!(position >= 0.0) || position >= double(frames)) {
      l = r = 0.0;
      return;
    }
    ReadFrame(int(position), l, r);
  }
};

struct SampleEngineState {
  // 11 Sample
  float startRaw = 0;
  double startPos = 0;
  float loopLength = 0, loopEndFrac = 1, xfadeRaw = 0;
  int xfadeFrames = 0;
  float loopMix = 1;
  int loopSpan = 0, loopEndPoint = 0, xfadeStartPoint = 0, restartPoint = 0;
  // 12 Sample R
  float reverseOffsetRaw = 0.5f;
  double reverseOffset = 0;
  float reverseMix = 1;
  // 24 Granular
  float grainLengthRaw = 0;
  double grainLength = 0;
  float grainOffsetRaw = 0;
  double grainOffset = 0;
  float grainMix = 1;
  double grainPhase = 0, grainPos = 0;
  // 28 Wavetable64
  float tablePos = 0, tableMinus = 0, tablePlus = 0, tableMix = 1;
  int tableIndex = 0, tablePrevIndex = 0;
  double tableFrac = 0;
  // 33 Vector
  std::array<float, 4> vectorLen{};
  float vectorX = 0, vectorY = 0, vectorMix = 1;
  std::array<double, 4> vectorReadPos{};
  // 34 Torvo IIz
  double torvoMode = 3;
  int segment = 0, segment2 = 0;
  double prevSegPos = 0, segmentXfade = 0;
  int loopSource = 0, loopXSource = 1;
  float kind34Volume = 1;
  int loopStart = 0, prevLoopStart = 0, loopEnd = 0, startSegment = 0;
  float loopBlend = 0;
  double resonance = 0;
  float noiseAmount = 0, noisePeriod = 0;
  int noiseCounter = 0;
  float noiseL = 0, noiseR = 0;
  float echoFadeGain = 1, echoFadeStep = 0;
  int64_t echoFadeStart = 0, echoFadeLength = 0;
  std::array<double, HISTORY_CELLS> historyL{}, historyR{};
  int historyPos = 0;
  // The segment tables of modes 0 and 3: each segment's gain, repeat count and repeats done.
  std::array<float, 128> volumeTable = [] {
    std::array<float, 128> a;
    a.fill(1.0f);
    return a;
  }();
  std::array<int, 128> tableCount{};
  std::array<int, 128> segmentCounter{};
  bool loopOn = false, loopXOn = false;  // the synth's switches at loopSource, loopXSource, per buffer
  // A loop from segment 0 has no frames before it to fade from: after its jump the frames that
  // would have followed the loop's end (loopFadeShift on from where it plays) fade into the
  // loop's first segment, while loopFading.
  bool loopFading = false;
  double loopFadeShift = 0;

  // Kind 11's loop points for a sample of `sampleLength` frames, once per buffer.
  void LoopPoints(int sampleLength) {
    loopSpan = mojo::Trunc(double(float(sampleLength) * loopLength));
    loopEndPoint = mojo::Trunc(double(float(sampleLength) * loopEndFrac));
    xfadeStartPoint = loopEndPoint - xfadeFrames;
    restartPoint = loopEndPoint - loopSpan + xfadeFrames;
  }
  // Kind 28's slice pair from its position and modulation, whenever one of them changes.
  void TableIndex() {
    float prod = ClampF(tablePos - tableMinus + tablePlus, 0, 1) * 63.0f;
    tableIndex = int(prod);
    tableFrac = double(prod - float(tableIndex));
  }

  // A new note starts at the first segment with no repeats done, with no echo fade and the
  // grain at its start; the history and the noise carry over.
  void NoteReset() {
    segmentCounter.fill(0);
    echoFadeGain = 1;
    echoFadeStep = 0;
    segment = 0;
    segmentXfade = 0;
    prevSegPos = 0;
    loopFading = false;
    grainPhase = grainPos = 0;
  }
};

}  // namespace audio
