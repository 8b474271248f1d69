// Sound recipes: each of the sixteen sound slots is a sum of synthesized layers (oscillator or
// noise, pitch sweep, vibrato, pulse-width sweep, envelope, filters) with trailing silence, plus
// the control codes its voice starts with. The text form is read from assets/src/sound/.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiodata.h"

namespace audio {
class Synth;
}

namespace audio::soundgen {

inline constexpr int RATE = 44100;
inline constexpr int SLOTS = 16;

enum class Wave { Square, Pulse, Saw, Triangle, Sine, Noise, Lfsr };

struct Layer {
  Wave wave = Wave::Square;
  double freq = 220, freq2 = 0, sweep = 0;    // Hz; freq2 > 0 sweeps exponentially over sweep (or dur) s
  double duty = 0.5, pwm = 0, pwmRate = 0;    // pulse width and its sine sweep
  double vib = 0, vibRate = 5, vibDelay = 0;  // vibrato depth in semitones
  double amp = 1, start = 0, dur = -1;        // dur < 0: until the recipe's length
  double attack = 0.002, decay = 0, sustain = 1, fade = 0, release = 0.01;
  double fadeTo = 0;                                        // the fade stops at this level and holds it
  double lowpass = 0, lowpass2 = 0, q = 0.7, highpass = 0;  // Hz; 0 = off
  int bits = 0;                                             // quantise to 2^bits levels; 0 = off
  int seed = 1;
};

struct Recipe {
  bool present = false;
  int slot = 0;
  std::string name;   // up to 8 characters
  double length = 0;  // seconds of sound before the tail; 0 = the longest layer
  double tail = 0.5;  // trailing silence, seconds
  double peak = 0.8;  // normalised peak, fraction of full scale
  std::vector<Layer> layers;
  std::map<std::string, int> controls;  // control name -> code
  int line = 0;
};

using RecipeSet = std::array<Recipe, SLOTS>;

// Parses the recipe text; on failure returns false with "file:line: message" in error.
bool ParseRecipes(const std::string& text, const std::string& file, RecipeSet& out, std::string& error);

// The sample of one recipe, Mono16 at 44100 Hz. Deterministic.
std::shared_ptr<mojo::AudioData> Synthesize(const Recipe& recipe);

// Sets the recipe's control codes on its voice (names checked by ParseRecipes).
void ApplyControls(Synth& synth, const Recipe& recipe);

// Whether a control name is known to ApplyControls.
bool KnownControl(const std::string& name);

}  // namespace audio::soundgen
