// State of the sample engine: the sample-reading kinds (11 Sample, 12 Sample R, 24 Granular,
// 28 Wavetable64, 33 Vector; effects_sample.cpp) and the Torvo engine (34; torvoengine.cpp).
// Each voice holds one.
#pragma once
#include <array>
#include <cstdint>

namespace audio {

inline constexpr int HISTORY_CELLS = 128;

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

  // A new note starts at the first segment, with no echo fade and the grain at its start.
  void NoteReset() {
    echoFadeGain = 1;
    echoFadeStep = 0;
    segment = 0;
    segmentXfade = 0;
    prevSegPos = 0;
    grainPhase = grainPos = 0;
  }
};

}  // namespace audio
