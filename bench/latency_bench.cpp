// The producer's latency on this machine, live: the synthesizer on SDL's dummy device, a
// section handler set, the main thread turning at 60 Hz of the audio clock (turn k once the
// device has taken k x 1470 samples) and playing a click each turn. Reports, in frames of the
// audio clock from the frames given out at the call to the note's first frame, the median and
// worst latency of the clicks within 130 ms before a pattern's end and elsewhere, the longest
// turn the synthesizer measured, and the calls that came late. What the timing rules give on a
// clock a test drives, the tests assert; this is what the machine's scheduling makes of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "duzozarer/synth/synth.h"
#include "platform/audiodata.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "tests/support/latency_section.h"

using namespace audio;

namespace {

std::shared_ptr<mojo::AudioData> Click() {
  auto d = std::make_shared<mojo::AudioData>(300, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < 300; ++i) d->SetSampleMono16(i, int16_t(9000 * std::sin(2 * M_PI * 880 * i / 44100.0)));
  return d;
}

void LatencyAtSixtyHertz(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  mojo::ScopedManualClock manual(1000000);
  const auto click = Click();
  for (auto _ : state) {
    Synth synth(16, SynthOutput::Device);
    if (synth.Output() != SynthOutput::Device) {
      state.SkipWithError("no audio device");
      return;
    }
    std::vector<double> out;
    synth.Ring.Tap = &out;
    int handled = 0;
    audio_test::StartSilentSection(synth, [&handled] { ++handled; });
    const std::vector<int64_t> ends = audio_test::PatternEnds(synth, 8);
    manual->Advance(2000);  // the run loop's first turn starts the producer
    mojo::TimerQueue::Get().FireDue();
    std::vector<audio_test::Press> presses;
    uint32_t nextTurn = synth.Ring.ReadCount.load(), lastBefore = nextTurn, longest = 0;
    int turns = 0;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::minutes(1);
    while (handled < 5 && Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      const uint32_t before = synth.Ring.ReadCount.load();
      if (int32_t(before - nextTurn) < 0) continue;
      while (int32_t(before - nextTurn) >= 0) nextTurn += 1470;
      synth.RunQueuedCalls();
      if (turns++ > 0) longest = std::max(longest, synth.Ring.ReadCount.load() - lastBefore);
      lastBefore = before;
      if (turns < 12) continue;
      auto hold = synth.Lock();
      std::lock_guard<std::mutex> guard(synth.Ring.Lock);
      presses.push_back({int64_t(synth.Ring.ReadCount.load() / 2), out.size()});
      synth.NoteOn(click);
    }
    for (size_t have = 0;
         !presses.empty() && have < presses.back().samplesMixed + 4096 && Clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      synth.RunQueuedCalls();
      std::lock_guard<std::mutex> guard(synth.Ring.Lock);
      have = out.size();
    }
    synth.CloseAudio();
    std::vector<int64_t> near, elsewhere;
    audio_test::SplitLatencies(out, presses, ends, near, elsewhere);
    auto median = [](std::vector<int64_t> v) {
      std::sort(v.begin(), v.end());
      return v.empty() ? 0.0 : double(v[v.size() / 2]);
    };
    auto worst = [](const std::vector<int64_t>& v) {
      return v.empty() ? 0.0 : double(*std::max_element(v.begin(), v.end()));
    };
    state.counters["nearMedian"] = median(near);
    state.counters["nearWorst"] = worst(near);
    state.counters["elsewhereMedian"] = median(elsewhere);
    state.counters["elsewhereWorst"] = worst(elsewhere);
    state.counters["longestTurn"] = longest;
    state.counters["lateCalls"] = synth.LateCalls();
    state.counters["underruns"] = synth.Underruns();
    auto hold = synth.Lock();
    synth.SectionPlay(false);
    synth.OnSectionStep = nullptr;
  }
}

}  // namespace

BENCHMARK(LatencyAtSixtyHertz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
