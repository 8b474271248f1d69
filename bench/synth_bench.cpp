// Rendering speed of the synthesizer: 512-frame fragments with 1, 8 and 16 playing voices, on the
// default chains and on the heaviest chains, reported as a multiple of real time (44100 frames a
// second; xRealTime = how many seconds of audio one second of one core renders), and the game's
// case of a song section on 16 voices with the sequencer running.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/audiodata.h"
#include "platform/clock.h"

using namespace audio;

namespace {

std::shared_ptr<mojo::AudioData> Sine(int frames, double hz) {
  auto d = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < frames; ++i) d->SetSampleMono16(i, int16_t(12000 * std::sin(2 * M_PI * hz * i / 44100.0)));
  return d;
}

// Kinds with the most work per frame: the 62-tap filter, the 64-cell lowpass, tan, sin and fmod.
void MakeHeavy(Voice& v) {
  while (v.chainEnd >= 0) v.RemoveChain(0);
  const int kinds[10] = {34, 10, 32, 29, 24, 15, 19, 20, 14, 33};
  for (int i = 0; i < 10; ++i) v.InsertFXIntoChain(kinds[i], i);
  v.FilterCutoff(1.0);
  v.FilterRes(0.5);
  v.FilterMix(0.5);
  v.LowpassAmount(0.5);
  v.EnhanceAmount(0.5);
  v.ButterC(0.5);
  v.GrainLength(0.2);
  v.Comb(0.5);
}

void Render(benchmark::State& state, bool heavy) {
  mojo::ScopedManualClock clock;
  int voices = int(state.range(0));
  Synth synth(16, SynthOutput::None);
  auto sample = Sine(44100 * 2, 220);
  for (int i = 0; i < voices; ++i) {
    Voice& v = *synth.Voices[size_t(i)];
    if (heavy) MakeHeavy(v);
    v.Note(40 + 2 * i);
    v.NoteOn(sample, nullptr);
  }
  int64_t frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(synth.FillAudioBuffer(512));
    clock->Advance(11610);
    frames += 512;
    for (int i = 0; i < voices; ++i) {
      Voice& v = *synth.Voices[size_t(i)];
      if (!v.playing) v.NoteOn(sample, nullptr);
    }
  }
  state.counters["xRealTime"] = benchmark::Counter(double(frames) / 44100.0, benchmark::Counter::kIsRate);
}

void DefaultChains(benchmark::State& state) { Render(state, false); }
void HeaviestChains(benchmark::State& state) { Render(state, true); }

// The game's case: a song section playing on all 16 voices, every voice with its own sample from
// the sound set, the sequencer stepping at 62 BPM and the 70 Hz control tick running.
void SongSectionOn16Voices(benchmark::State& state) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  for (int i = 0; i < 16; ++i) sound[size_t(i)] = std::make_shared<SampleData>(Sine(22050, 110 + 20 * i));
  synth.SongRecord(true);
  for (int t = 0; t < 16; ++t)
    for (int step = 0; step < 96; step += 6) synth.RecordNote(0, t, (step + t) % 96, 3 + t % 3, t % 12, 1.0, 100, 64, 5);
  synth.SectionOverwrite(0, 0, 0, 1);
  synth.SongBPM(62);
  synth.SetSectionPos(0);
  synth.SectionPlay(true);
  int64_t now = 0, fragments = 0;
  for (auto _ : state) {
    now += 512 * 1000000 / 44100;
    clock->Set(now);
    synth.UpdateSong();
    if (fragments % 7 == 0) synth.UpdateControls();
    benchmark::DoNotOptimize(synth.FillAudioBuffer(512));
    ++fragments;
  }
  state.counters["xRealTime"] = benchmark::Counter(double(fragments) * 512.0 / 44100.0, benchmark::Counter::kIsRate);
  for (auto& s : sound) s.reset();
}

}  // namespace

BENCHMARK(DefaultChains)->Arg(1)->Arg(8)->Arg(16);
BENCHMARK(HeaviestChains)->Arg(1)->Arg(8)->Arg(16);
BENCHMARK(SongSectionOn16Voices);
BENCHMARK_MAIN();
