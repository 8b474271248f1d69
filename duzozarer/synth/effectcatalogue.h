// The catalogue of the 35 effect kinds: names, categories, numbered inputs and the input
// reference codes (block x 10 + input) by which wires address an input.
#pragma once
#include <string>

namespace audio {

// Category of a kind: 0 source, 1 distortion or level, 2 time or stereo, 3 filter,
// -1 no processing.
struct FXKindInfo {
  const char* name;
  int category;
  int inputCount;
  const char* inputs[9];
};

// Info of kind 0..34, or null outside.
const FXKindInfo* FXInfo(int kind);
// Block of a kind's reference codes, -1 for the kinds without inputs (7, 26) or outside 0..34.
int FXBlock(int kind);
// The kind and input named by a reference code; false when it names none.
bool FXFromRef(int ref, int& kind, int& input);
// Kinds whose single input answers to any input number (1, 3, 9, 13, 16).
bool FXSingleInput(int kind);

}  // namespace audio
