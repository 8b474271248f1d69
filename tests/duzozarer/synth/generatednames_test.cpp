// The written-out names of duzozarer/synth/generatednames.h against what the X-lists make:
// each expansion below takes the member it names (so it is a name that exists) and its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "duzozarer/synth/generatednames.h"
#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voice.h"

using namespace audio;

namespace {

template <size_t N>
std::vector<std::string> Listed(const char* const (&names)[N]) {
  return std::vector<std::string>(std::begin(names), std::end(names));
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// What one sorted list holds that the other lacks, each name on a line of its own (gtest
// prints only a long list's first entries).
std::string OnlyIn(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
  std::string text;
  for (const std::string& name : only) text += "\n  " + name;
  return text;
}

// The written-out list against what the macros make: the same names, as many times each.
template <size_t N>
void ExpectSameNames(const char* list, const char* const (&names)[N], const std::vector<std::string>& made) {
  const std::vector<std::string> listed = Sorted(Listed(names)), byMacros = Sorted(made);
  EXPECT_TRUE(listed == byMacros) << list << " lacks:" << OnlyIn(byMacros, listed)
                                  << "\nand holds what no macro makes:" << OnlyIn(listed, byMacros);
}

}  // namespace

TEST(GeneratedNames, TheListsHoldEveryNameTheMacrosMake) {
  std::vector<std::string> modulation, voiceTorvo, synthTorvo, synthVal;
#define PARAM(prefix, name)                                          \
  (void)static_cast<void (Voice::*)(double)>(&Voice::prefix##name);  \
  (void)static_cast<float (Voice::*)() const>(&Voice::prefix##name); \
  modulation.push_back("Voice::" #prefix #name);
#define ENV(name, kind) PARAM(Env1, name) PARAM(Env2, name) PARAM(Env3, name)
#define LFO(name, kind) PARAM(LFO1, name) PARAM(LFO2, name) PARAM(LFO3, name)
  AUDIO_ENVELOPE_PARAMS(ENV)
  AUDIO_LFO_PARAMS(LFO)
#define TORVO(name)                                                        \
  (void)static_cast<void (Voice::*)(double)>(&Voice::Torvo##name);         \
  voiceTorvo.push_back("Voice::Torvo" #name);                              \
  (void)static_cast<void (Synth::*)(int, double)>(&Synth::SetTorvo##name); \
  (void)static_cast<int (Synth::*)(int) const>(&Synth::GetTorvo##name);    \
  synthTorvo.push_back("Synth::SetTorvo" #name);                           \
  synthTorvo.push_back("Synth::GetTorvo" #name);
#define VAL(name)                                                              \
  (void)static_cast<float (Synth::*)(int) const>(&Synth::GetTorvo##name##Val); \
  synthVal.push_back("Synth::GetTorvo" #name "Val");
  AUDIO_TORVO_VALUE_CONTROLS(TORVO)
  AUDIO_TORVO_SWITCH_CONTROLS(TORVO)
  AUDIO_TORVO_VALUE_CONTROLS(VAL)
#undef PARAM
#undef ENV
#undef LFO
#undef TORVO
#undef VAL
  ExpectSameNames("VOICE_MODULATION_NAMES", VOICE_MODULATION_NAMES, modulation);
  ExpectSameNames("VOICE_TORVO_NAMES", VOICE_TORVO_NAMES, voiceTorvo);
  ExpectSameNames("SYNTH_TORVO_NAMES", SYNTH_TORVO_NAMES, synthTorvo);
  ExpectSameNames("SYNTH_TORVO_VAL_NAMES", SYNTH_TORVO_VAL_NAMES, synthVal);
}
