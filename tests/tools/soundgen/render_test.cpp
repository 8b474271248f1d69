// The section renderer of the WAV files: each file holds its own section alone, whatever the
// renderer played before it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "tools/soundgen/render.h"

using namespace audio;

namespace {

std::unique_ptr<Synth> LoadedSynth() {
  auto synth = std::make_unique<Synth>(16, SynthOutput::None);
  if (!synth->LoadIN("asset::sounds3.in") || !synth->LoadRS("asset::tunes2.rs")) return nullptr;
  return synth;
}

TEST(SectionRender, ASectionAfterAnotherRendersAsOnAFreshSynthesizer) {
  mojo::ScopedManualClock clock;
  const double seconds = 0.5;  // past the stop's fade of the section before
  auto fresh = LoadedSynth();
  ASSERT_TRUE(fresh);
  const std::vector<double> alone = soundgen::RenderSection(*fresh, 2, 0, seconds);

  auto used = LoadedSynth();
  ASSERT_TRUE(used);
  soundgen::RenderSection(*used, 0, 0, 2.0);  // stopped while its notes still sound
  const std::vector<double> after = soundgen::RenderSection(*used, 2, 0, seconds);
  ASSERT_EQ(after.size(), alone.size());
  size_t first = 0;
  while (first < after.size() && after[first] == alone[first]) ++first;
  EXPECT_EQ(first, after.size()) << "first differing frame " << first / 2;
}

}  // namespace
