// State of the level and distortion kinds (1 Bits, 2 Crunch, 3 Distort, 6 Compress, 13 Drive,
// 23 BitCrush, 30 Boost), run by effects_level.cpp. Each voice holds one.
#pragma once

namespace audio {

// Distort cuts a side whose magnitude is past this.
inline constexpr double DISTORT_ABOVE = 0.2;

struct LevelState {
  // 1 Bits
  float crushAmount = 0;
  int crushSteps = 1;
  // 2 Crunch
  float crunchBitsRaw = 0;
  int crunchPeriod = 0;
  float crunchLevel = 0.5f;
  // 3 Distort
  float distortAmount = 0, distortKeep = 1;
  // 6 Compress
  float compressTrigger = 0.5f;
  double compressDecay = 0, compressStep = 1;
  bool compressing = false;
  double compressGain = 0;
  // 13 Drive
  float drive = 0, driveGain = 1;
  // 23 BitCrush
  float bitCrushRaw = 0, bitCrushBits = 0, bitCrushMix = 0.5f;
  // 30 Boost
  double boostA = 0, boostDecay = 0, boostB = 0, boostMix = 0;
  double boostStateL = 0, boostStateR = 0;

  // The compressor opens again for a new note; once triggered it stays armed for the voice's life.
  void NoteReset() { compressGain = 1; }
};

}  // namespace audio
