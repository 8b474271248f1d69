// The catalogue of the 35 effect kinds, one row per kind: name, category, numbered inputs with
// their setters and getters, the block of the input reference codes (block x 10 + input) by
// which wires address an input, the per-frame step and the whole-fragment form. Everything that
// depends on the kind number (the chain's mixing, the whole-fragment runner, SetFXInput and
// GetFXInput, the reference codes) reads its row.
#pragma once
#include <cstdint>
#include <string>

namespace audio {

class Voice;

// The kinds by number, as chains, sound sets and wires store them.
enum FXKindNumber : int {
  FX_NOISE,
  FX_BITS,
  FX_CRUNCH,
  FX_DISTORT,
  FX_DELAY,
  FX_STEREO,
  FX_COMPRESS,
  FX_MONO,
  FX_PHASE,
  FX_SHAPER,
  FX_FILTER,
  FX_SAMPLE,
  FX_SAMPLE_R,
  FX_DRIVE,
  FX_COMB,
  FX_ORGAN,
  FX_FEEDBK,
  FX_SAW,
  FX_PWM,
  FX_FM_1,
  FX_FM_2,
  FX_TRI,
  FX_PWM_SUB,
  FX_BITCRUSH,
  FX_GRANULAR,
  FX_OUTPUT,
  FX_L_STORE,
  FX_R_MIX,
  FX_WAVETABLE64,
  FX_BUTTER,
  FX_BOOST,
  FX_FX,
  FX_LOWPASS,
  FX_VECTOR,
  FX_TORVO_IIZ,
  FX_KINDS  // the count
};

struct FXInputRow {
  const char* name;
  void (*set)(Voice&, double);  // the input's conversion, as its named setter does it
  double (*get)(const Voice&);  // the stored input value
};

// One step of the kind on the voice's accumulators.
using FXStep = void (Voice::*)();
// The kind over n frames of the chain's left and right values (frame i at index i), giving
// frame for frame what n steps give; stereo[i] tells whether frame i's source was stereo and
// pos[i] is the play position frame i's kinds see.
using FXBlockForm = void (*)(Voice&, double* L, double* R, const uint8_t* stereo, const double* pos, int n);

struct FXKindInfo {
  FXKindNumber kind;
  const char* name;
  int category;      // 0 source, 1 distortion or level, 2 time or stereo, 3 filter, -1 no processing
  int block;         // block of the reference codes; -1 for the kinds without inputs
  bool singleInput;  // the one input answers to any input number
  FXStep step;       // null: no per-frame processing
  // Null: the kind reads more than its own state and the frame's input (other kinds' output,
  // the meters, the sample), so it runs frame by frame only.
  FXBlockForm blockForm;
  int inputCount;
  FXInputRow inputs[9];
};

// The rows, kind 0 first (defined in effectcatalogue.cpp; a friend of the voice, as the rows
// name its private steps).
struct FXCatalogue {
  static const FXKindInfo ROWS[FX_KINDS];
};
static_assert(FX_KINDS == 35);

// Row of kind 0..34, or null outside.
inline const FXKindInfo* FXInfo(int kind) {
  return unsigned(kind) < unsigned(FX_KINDS) ? &FXCatalogue::ROWS[kind] : nullptr;
}
// The kind and input named by a reference code; false when it names none.
bool FXFromRef(int ref, int& kind, int& input);

}  // namespace audio
