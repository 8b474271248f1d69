// The sound tool's source readers (recipes and score): any text read without a crash or hang,
// and whatever they accept stays inside the song model's limits.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "duzozarer/synth/song.h"
#include "fuzz_seeds.h"
// The tool is not a library; its readers are built into this target as they are.
#include "tools/soundgen/recipe.cpp"
#include "tools/soundgen/score.cpp"
#include "tools/soundgen/sourcetext.cpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(argc, argv,
                       {"voice 0 BEEP length=1 tail=0.2\n  controls echo=5 volume=96\n"
                        "  layer square freq=220 attack=0.003 fade=9 lowpass=5000\nend\n",
                        "instrument lead tracks=0\ninstrument kick tracks=4,13 hit=A3 ring=1\n"
                        "instrument echo tracks=14 copy=lead shift=9\n"
                        "pattern a\n  lead 6 A4 A4 E5 - C5+E5+G5 . | G#5! Bb4' -\n  kick 12 x . X .\nend\n"
                        "pattern b like=a\n  lead off\nend\nsection 0 menu a*2 b\n",
                        "pattern x\n lead 96 rate=1 oct=-4 C0+B9\nsection 25 s x*127 x x x x x x x x\n"});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  audio::soundgen::RecipeSet recipes;
  if (audio::soundgen::ParseRecipes(text, "fuzz", recipes, error))
    for (const auto& r : recipes)
      if (r.present && (r.layers.empty() || r.name.size() > 8)) std::abort();
  audio::soundgen::Score score;
  if (audio::soundgen::ParseScore(text, "fuzz", score, error)) {
    if (score.patterns.size() > size_t(audio::PATTERN_COUNT)) std::abort();
    for (const auto& p : score.patterns)
      for (const auto& [name, notes] : p.lines)
        for (const auto& n : notes)
          if (n.step < 0 || n.step >= audio::PATTERN_STEPS || n.length < 1 || n.key < 0 || n.key > 127)
            std::abort();
    for (const auto& s : score.sections)
      if (s.entries.size() > size_t(audio::SECTION_ENTRIES)) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
