// The Torvo control set of a voice: each control holds a control code (0..127 a fixed value,
// higher codes route it to a live source), plus nine slow control LFOs. The resolvers
// (Voice::TorvoVolumeVal() and the rest) are defined in torvocontrols.cpp.
#pragma once
#include <array>
#include <cstdint>

#include "platform/random.h"

namespace audio {

class Voice;

// Every control of the set. The first 23, in this order, are the control codes of a control
// block; the switch controls and the block-only fields follow.
enum class TorvoControl : int {
  Volume,
  Volume2,
  Ref,
  Pan,
  Filter,
  Enhance,
  Stereo,
  Mix,
  Bitz,
  Noise,
  NoiseTune,
  Boost,
  Res,
  Portamento,
  PortamentoSpeed,
  Delay,
  DelayIn,
  DelayOut,
  Echo,
  Feedback,
  PitchBend,
  RootNote,
  Tuning,
  // not among the 23 block codes
  LoopStart,
  LoopMix,
  LoopEnd,
  StartSegment,
  BTune,
  Loop,
  LoopX,
  Count
};
inline constexpr int TORVO_BLOCK_CODES = 23;
// The largest code a control takes: a control block stores each code in one byte.
inline constexpr int TORVO_CODE_MAX = 255;

// The controls by name, for the synthesizer's SetTorvoX / GetTorvoX / GetTorvoXVal families
// (the names made are listed in generatednames.h). Every control is in one list, the switches
// in the second; torvocontrols.cpp's control rows check both lists at compile time.
// clang-format off
#define AUDIO_TORVO_VALUE_CONTROLS(X)                                      \
  X(Volume) X(Volume2) X(Tuning) X(RootNote) X(Res) X(Ref)                 \
  X(PortamentoSpeed) X(PitchBend) X(Pan) X(Noise) X(NoiseTune) X(Mix)      \
  X(LoopStart) X(LoopMix) X(LoopEnd) X(StartSegment) X(Filter) X(Feedback) \
  X(Enhance) X(Echo) X(Delay) X(DelayOut) X(DelayIn) X(Boost)              \
  X(Bitz) X(BTune) X(Stereo)
#define AUDIO_TORVO_SWITCH_CONTROLS(X) X(Portamento) X(Loop) X(LoopX)
// clang-format on
inline constexpr int TORVO_CONTROL_COUNT = static_cast<int>(TorvoControl::Count);
inline constexpr int TORVO_LFOS = 9;
inline constexpr int SWITCH_COUNT = 76;
inline constexpr int CONTROL_VALUE_COUNT = 256;

struct TorvoControls {
  TorvoControls();

  // Stored code of each control (the Double-stored ones hold whole numbers anyway).
  std::array<double, TORVO_CONTROL_COUNT> code{};
  double Code(TorvoControl c) const { return code[static_cast<int>(c)]; }
  int IntCode(TorvoControl c) const { return static_cast<int>(code[static_cast<int>(c)]); }

  float volumeValue = 1;
  float volume2Value = 1;

  std::array<int, TORVO_LFOS> lfoMin{};
  std::array<int, TORVO_LFOS> lfoMax{};
  std::array<int, TORVO_LFOS> lfoSpeed{};
  std::array<float, TORVO_LFOS> lfoRate{};
  std::array<float, TORVO_LFOS> lfoRate2{};
  std::array<float, TORVO_LFOS> lfoHalf{};
  std::array<float, TORVO_LFOS> lfoLast{};
  std::array<int, TORVO_LFOS> lfoOut{};
  std::array<bool, TORVO_LFOS> lfoRising{};

  // The synthesizer's tables that codes 128..191 and the switch sources read; set by the
  // synthesizer when it makes the voice (null reads as 0 / off).
  const int* controlValues = nullptr;
  const int8_t* switches = nullptr;
  // The generator the voice's noise, grains and random LFO steps draw from: the
  // synthesizer's own (a probe's twin has a copy), so the game's draws do not depend on what
  // the sound plays. A voice outside a synthesizer (tests) draws from the thread's.
  mojo::RandomGenerator* random = nullptr;
  double Draw(double min, double max) { return random ? random->Range(min, max) : mojo::Rnd(min, max); }

  void SetLFOMin(int i, int v);
  void SetLFOMax(int i, int v);
  void SetLFOSpeed(int i, int v);
  int GetLFO(int i) const { return i >= 0 && i < TORVO_LFOS ? lfoOut[i] : 0; }
  bool GetLFOSwitch(int i) const { return i >= 0 && i < TORVO_LFOS && lfoRising[i]; }
  int GetLFOMin(int i) const { return i >= 0 && i < TORVO_LFOS ? lfoMin[i] : 0; }
  int GetLFOMax(int i) const { return i >= 0 && i < TORVO_LFOS ? lfoMax[i] : 0; }
  int GetLFOSpeed(int i) const { return i >= 0 && i < TORVO_LFOS ? lfoSpeed[i] : 0; }
  // Advances the nine LFOs (the control tick) to `ms`, a Millisecs reading of the voice's
  // clock; UpdateTorvoLFO advances one.
  void UpdateLFO(int ms);
  void UpdateTorvoLFO(int i, float ms);

  bool SwitchOn(int index) const {
    return switches && index >= 0 && index < SWITCH_COUNT && switches[index] != 0;
  }
  int ControlValue(int index) const {
    return controlValues && index >= 0 && index < CONTROL_VALUE_COUNT ? controlValues[index] : 0;
  }
};

// Control setting and resolution on a voice (the voice's Torvo* operations).
// Set stores the code and computes what the control drives; Resolve gives its present value
// 0..1 (the integer controls LoopStart, LoopMix, LoopEnd, StartSegment: 0..127).
void SetTorvoControl(Voice& v, TorvoControl c, double code);
float ResolveTorvoControl(const Voice& v, TorvoControl c);
// The value of a routed code (128 and above) for a voice, 0..1.
float ResolveTorvoCode(const Voice& v, double code);
// The integer controls resolve to 0..127 rather than 0..1.
bool IsIntegerTorvoControl(TorvoControl c);
// The new-voice and reset values of every control.
double TorvoNewCode(TorvoControl c);
double TorvoResetCode(TorvoControl c);

}  // namespace audio
