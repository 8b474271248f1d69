// State of the time and stereo kinds (4 Delay, 5 Stereo, 8 Phase, 26 L Store, 27 R Mix; 7 Mono
// has none), run by effects_delay.cpp. Each voice holds one.
#pragma once
#include <array>
#include <cstddef>

namespace audio {

inline constexpr int DELAY_CELLS = 6025;
inline constexpr int STEREO_CELLS = 3025;
inline constexpr int FLANGE_CELLS = 3024;

struct DelayState {
  // 4 Delay
  double delayInput = 0.9, delayTime = 0;
  int delayLength = 0;
  double delayOutput = 0.9;
  std::array<double, DELAY_CELLS> delayLineL{}, delayLineR{};
  int delayPos = 0;
  // 5 Stereo
  double stereoWidth = 0.5;
  int stereoOffset = 0;
  double stereoMix = 1;
  std::array<double, STEREO_CELLS> stereoLine{};
  int stereoPos = 0;
  // 8 Phase
  double flangeRate = 0.1;
  float flangeMix = 1;
  std::array<double, FLANGE_CELLS> flangeLineL{}, flangeLineR{};
  double flangePos = 0;
  // 26 L Store
  double storeL = 0;
  // 27 R Mix
  double spreadL = 0.5, spreadR = 0.5, spreadLInv = 0.5, spreadRInv = 0.5;

  // A new note keeps its echoes (only the current delay cell is cleared) and loses the stereo
  // line's.
  void NoteReset() {
    delayLineL[size_t(delayPos)] = 0;
    delayLineR[size_t(delayPos)] = 0;
    stereoLine.fill(0);
  }
};

}  // namespace audio
