// The catalogue of the effect kinds, one row per kind: name, category, numbered inputs with
// their setters and getters, the block of the input reference codes (block x 10 + input) by
// which wires address an input, the per-frame step, the whole-fragment form and the traits.
// Everything that depends on the kind number (the chain's mixing, the choice and running of the
// whole-fragment tail, the same-sides run, the scrub after a runaway, the icons, SetFXInput and
// GetFXInput, the reference codes) reads its row.
#pragma once
#include <cstdint>
#include <string>

namespace mojo {
class Canvas;
}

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

// One side standing for two equal ones (a mono head): runs the kind on it for both and returns
// true, or returns false, having run nothing, when the kind's state tells the sides apart.
using FXSameSidesForm = bool (*)(Voice&, double* side, int n);
// Whether the kind does something in the voice's present state.
using FXWhen = bool (*)(const Voice&);
// Clears what the kind keeps from frame to frame (after a value ran away).
using FXWipe = void (*)(Voice&);
// Draws the kind's icon: its wave and the places it reads (displays.cpp).
using FXIcon = void (*)(const Voice&, mojo::Canvas&, int x, int y, float width, int height);

// What the render path, the scrub and the displays need to know of a kind beyond its forms.
struct FXTraits {
  // Reads the meters, which follow the whole chain: its chain runs frame by frame.
  bool readsMeters = false;
  // Takes random numbers frame by frame (null: never). A tail that draws needs a head that
  // does not, or the two would take them in another order.
  FXWhen drawsRandom = nullptr;
  // Reads the delay line that a kind with writesDelayLine writes (null: never): such a writer
  // stays out of the tail while this kind is in the head.
  FXWhen readsDelayLine = nullptr;
  bool writesDelayLine = false;
  // The kind it shares its state with (FX_KINDS: none): in the tail the two may stand only side
  // by side, this one first running both as pairForm.
  FXKindNumber pairsWith = FX_KINDS;
  FXBlockForm pairForm = nullptr;
  FXSameSidesForm sameSides = nullptr;  // null: the kind tells the sides apart
  // Stores frames in lines that it reads back later: placed twice, the second placement would
  // store the first's output in the lines the first reads, a loop that runs away. A chain
  // holds such a kind once.
  bool keepsLines = false;
  FXWipe wipe = nullptr;  // null: nothing kept between frames
  FXIcon icon = nullptr;  // null: no icon
};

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
  FXTraits traits;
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
// The icons of the kinds that have one (displays.cpp).
void IconSample(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);
void IconSampleReverse(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);
void IconOrgan(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);
void IconGranular(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);
void IconWavetable(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);
void IconVector(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);
void IconTorvo(const Voice& v, mojo::Canvas& canvas, int x, int y, float width, int height);

// The kind and input named by a reference code; false when it names none.
bool FXFromRef(int ref, int& kind, int& input);

}  // namespace audio
