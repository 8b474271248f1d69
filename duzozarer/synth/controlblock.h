// A control block ("TKCO", the .co format): one voice's Torvo control set as 4833 bytes.
// The same record serves as the synthesizer's control clipboard.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "duzozarer/synth/modulation.h"
#include "duzozarer/synth/torvocontrols.h"
#include "platform/bytecursor.h"

namespace audio {

inline constexpr int CONTROL_BLOCK_BYTES = 4833;
inline constexpr int SUBVOICES = 16;
inline constexpr int KEYMAP_KEYS = 96;

struct ControlBlock {
  int voice = 0;
  int mode = 2;  // torvoMode, counted from 0 (the file stores it + 1)
  int startSegment = 0, loopStart = 0, loopEnd = 0, loopMix = 0, bTune = 0, loopX = 1, loop = 0;
  std::array<int, SUBVOICES> subStart{};
  std::array<int, SUBVOICES> subEnd{};
  std::array<int, SUBVOICES> subRoot{};  // root + 64
  std::array<int, KEYMAP_KEYS> keyMap{};
  std::array<int, TORVO_BLOCK_CODES> codes{};  // Volume .. Tuning in block order
  struct Function {
    int lfoMin = 0, lfoMax = 127, lfoSpeed = 34, input = 0, tracking = 0;
    std::array<float, FUNCTION_POINTS> points{};
  };
  std::array<Function, TORVO_FUNCTIONS> functions{};

  void Write(mojo::ByteWriter& w) const;
  // Reads one block. False, with the reason in `error`, for a wrong tag or a short block;
  // then nothing is taken. Points that are not finite numbers read as 0.
  bool Read(mojo::ByteReader& r, std::string& error);
};

class Voice;
// The block of a voice's present controls (selects each function in turn, as a save does).
ControlBlock CaptureControls(Voice& v, int voiceNumber);
// Applies a block as the block reader does: out-of-range subvoice and key-map values leave
// the voice's own, everything else goes through the control setters.
void ApplyControls(Voice& v, const ControlBlock& b);

}  // namespace audio
