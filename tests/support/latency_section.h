// The case the producer's latency is measured on, shared by the synthesizer's test and the
// latency bench: a section of one silent pattern, a pattern every 459 ms, a section handler
// set, and the main thread's notes pressed beside it, each timed from the frames given out at
// the press to its first frame, near a pattern's end or elsewhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "duzozarer/synth/synth.h"

namespace audio_test {

// Records the pattern and starts the section, `handler` its section handler.
inline void StartSilentSection(audio::Synth& synth, std::function<void()> handler) {
  auto hold = synth.Lock();
  synth.SongRecord(true);
  synth.RecordNote(0, 9, 0, 3, 0, 1.0, 100, 64, 1);  // a silent track: the pattern exists
  synth.SectionOverwrite(0, 0, 0, 1);
  synth.SongSpeed(600);  // a pattern every 459 ms
  synth.SetSectionPos(0);
  synth.OnSectionStep = std::move(handler);
  synth.SectionPlay(true);
}

// The frames where each of the first `count` patterns after the first starts to be heard: the
// first fragment whose time reaches its first step's.
inline std::vector<int64_t> PatternEnds(const audio::Synth& synth, int count) {
  std::vector<int64_t> ends;
  for (int64_t n = 1, f = 0; n <= count; ++n) {
    const int64_t micros = 10 * synth.Speed + 96 * n * synth.StepLength();
    while (f * 1000000 / 44100 < micros) f += 512;
    ends.push_back(f);
  }
  return ends;
}

struct Press {
  int64_t frameOut;     // frames given out at the press
  size_t samplesMixed;  // samples mixed by then: the note starts after them
};

// Each press's latency in frames, into `near` (130 ms before a pattern's end) or `elsewhere`;
// false when a note is not within `out`.
inline bool SplitLatencies(const std::vector<double>& out, const std::vector<Press>& presses,
                           const std::vector<int64_t>& ends, std::vector<int64_t>& near,
                           std::vector<int64_t>& elsewhere) {
  for (const Press& p : presses) {
    size_t i = p.samplesMixed;
    while (i + 1 < out.size() && std::fabs(out[i]) + std::fabs(out[i + 1]) <= 1e-4) i += 2;
    if (i + 1 >= out.size()) return false;
    const bool isNear = std::any_of(ends.begin(), ends.end(),
                                    [&](int64_t e) { return p.frameOut < e && p.frameOut >= e - 5733; });
    (isNear ? near : elsewhere).push_back(int64_t(i / 2) - p.frameOut);
  }
  return true;
}

}  // namespace audio_test
