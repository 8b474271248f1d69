// Rendering speed of the synthesizer: 512-frame fragments with 1, 8 and 16 playing voices, on the
// default chains and on the heaviest chains, and the game's case of a song section on 16 voices
// with the sequencer running, sixteen stopped voices' feedback tails and fed-back notes; beside them, as the
// yardstick, a plain sampler voice loop. The voices play what their control codes say: the fresh
// default voices as a new synthesizer makes them, and the game's own sound set and a section of
// its song as the game loads them. Every case reports xRealTime (how many seconds of audio one second of one
// core renders, at 44100 frames a second) and perVoiceFrame (the time one voice takes for one frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/audiodata.h"
#include "platform/clock.h"
#include "tests/support/song_section.h"
#include "tools/soundgen/render.h"

using namespace audio;

namespace {

std::shared_ptr<mojo::AudioData> Sine(int frames, double hz) {
  auto d = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < frames; ++i)
    d->SetSampleMono16(i, int16_t(12000 * std::sin(2 * M_PI * hz * i / 44100.0)));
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

void Report(benchmark::State& state, int64_t frames, int voices) {
  state.counters["xRealTime"] = benchmark::Counter(double(frames) / 44100.0, benchmark::Counter::kIsRate);
  state.counters["perVoiceFrame"] =
      benchmark::Counter(double(frames) * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["voices"] = voices;
}

// The yardstick: a plain sampler voice per voice, reading 16-bit frames with linear
// interpolation, applying volume and pan and mixing into an interleaved float buffer.
void PlainVoiceLoop(benchmark::State& state) {
  struct Plain {
    double pos, step;
    float volume, left, right;
  };
  const int voices = int(state.range(0));
  auto sample = Sine(44100 * 2, 220);
  const int16_t* data = reinterpret_cast<const int16_t*>(sample->Samples());
  const double end = double(sample->Length() - 1);
  std::vector<Plain> plain;
  for (int i = 0; i < voices; ++i) {
    float pan = float(i) / 15.0f;
    plain.push_back({0.0, std::pow(2.0, (2 * i - 20) / 12.0), 0.8f, 1.0f - pan, pan});
  }
  std::vector<float> mix(1024);
  int64_t frames = 0;
  for (auto _ : state) {
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (Plain& v : plain) {
      for (int i = 0; i < 512; ++i) {
        int f = int(v.pos);
        float t = float(v.pos - f);
        float a = float(data[f]), b = float(data[f + 1]);
        float s = (a + (b - a) * t) * (1.0f / 32768.0f) * v.volume;
        mix[size_t(2 * i)] += s * v.left;
        mix[size_t(2 * i + 1)] += s * v.right;
        v.pos += v.step;
        if (v.pos >= end) v.pos -= end;
      }
    }
    benchmark::DoNotOptimize(mix.data());
    benchmark::ClobberMemory();
    frames += 512;
  }
  Report(state, frames, voices);
}

// Every numbered voice's control codes through their setters, as a loaded set runs them (and
// a new synthesizer does), so the voices play what their codes say.
void PlayTheirCodes(Synth& synth) {
  for (auto& v : synth.Voices)
    if (v)
      for (int c = 0; c < TORVO_CONTROL_COUNT; ++c)
        SetTorvoControl(*v, TorvoControl(c), v->controls.code[size_t(c)]);
}

// How the notes are fed back: not, on their 220 Hz tone, or on a 5 Hz wave through a coarse
// Bits, whose output stands on the quantiser's plateaus (the held-output rule's probes run).
enum class Fed { No, Tone, Plateaus };

void Render(benchmark::State& state, bool heavy, Fed fed = Fed::No) {
  mojo::ScopedManualClock clock;
  int voices = int(state.range(0));
  Synth synth(16, SynthOutput::None);
  PlayTheirCodes(synth);
  auto sample = Sine(44100 * 2, fed == Fed::Plateaus ? 5 : 220);
  for (int i = 0; i < voices; ++i) {
    Voice& v = *synth.Voices[size_t(i)];
    if (heavy) MakeHeavy(v);
    if (fed != Fed::No) SetTorvoControl(v, TorvoControl::Feedback, 100);
    if (fed == Fed::Plateaus) v.SetFXInput(FX_BITS, 1, 0.3);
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
  Report(state, frames, voices);
}

void DefaultChains(benchmark::State& state) { Render(state, false); }
void FedBackChains(benchmark::State& state) { Render(state, false, Fed::Tone); }
void FedBackPlateaus(benchmark::State& state) { Render(state, false, Fed::Plateaus); }

// Voices as a new synthesizer makes them (their codes applied by it), nothing else set.
void FreshDefaultVoices(benchmark::State& state) {
  mojo::ScopedManualClock clock;
  const int voices = int(state.range(0));
  Synth synth(16, SynthOutput::None);
  auto sample = Sine(44100 * 2, 220);
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < voices; ++i)
      if (!synth.Voices[size_t(i)]->playing) synth.Voices[size_t(i)]->NoteOn(sample, nullptr);
    benchmark::DoNotOptimize(synth.FillAudioBuffer(512));
    clock->Advance(11610);
    frames += 512;
  }
  Report(state, frames, voices);
}

// The game's sound set as the game loads it, each of its voices playing its own sound again
// whenever it ends. Reports per voice that has a sound.
void GameSoundSet(benchmark::State& state) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  if (!synth.LoadIN("asset::sounds3.in")) return state.SkipWithError("the sound set did not load");
  std::vector<int> voices;
  for (int i = 0; i < 16; ++i)
    if (sound[size_t(i)] && sound[size_t(i)]->Data) voices.push_back(i);
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i : voices)
      if (!synth.Voices[size_t(i)]->playing) synth.TorvoNoteOn(i, sound[size_t(i)]->Data);
    benchmark::DoNotOptimize(synth.FillAudioBuffer(512));
    clock->Advance(11610);
    frames += 512;
  }
  Report(state, frames, int(voices.size()));
  for (auto& s : sound) s.reset();
}

// The game's music: its sound set and song, the first section playing on the sequencer at the
// game's tempo, as the game plays it. Reported per 16 voices, as SongSectionOn16Voices.
void GameSongSection(benchmark::State& state) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  if (!synth.LoadIN("asset::sounds3.in") || !synth.LoadRS("asset::tunes2.rs"))
    return state.SkipWithError("the game's music did not load");
  synth.SongBPM(soundgen::GAME_BPM);
  synth.SetSectionPos(0);
  const int64_t start = mojo::Microsecs();
  synth.SectionPlay(true);
  int64_t fragments = 0;
  for (auto _ : state) {
    // As the game's offline render steps: the clock at the fragment's start, the song caught up.
    clock->Set(start + fragments * 512 * 1000000 / 44100);
    for (int k = 0; k < 4; ++k) synth.UpdateSong();
    benchmark::DoNotOptimize(synth.FillAudioBuffer(512));
    ++fragments;
  }
  Report(state, fragments * 512, 16);
  for (auto& s : sound) s.reset();
}
void HeaviestChains(benchmark::State& state) { Render(state, true); }

// The game's case: a song section playing on all 16 voices, every voice with its own sample from
// the sound set, the sequencer stepping at 62 BPM and the 70 Hz control tick running.
void SongSectionOn16Voices(benchmark::State& state) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  PlayTheirCodes(synth);
  for (int i = 0; i < 16; ++i) sound[size_t(i)] = std::make_shared<SampleData>(Sine(22050, 110 + 20 * i));
  audio_test::StartSixteenTrackSection(synth);
  int64_t fragments = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(audio_test::PlaySectionFragment(synth, *clock, fragments));
    ++fragments;
  }
  Report(state, fragments * 512, 16);
  for (auto& s : sound) s.reset();
}

// Sixteen stopped voices whose notes had feedback (code 100): their tails, long after the notes.
void FeedbackTails16(benchmark::State& state) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  PlayTheirCodes(synth);
  auto sample = Sine(44100, 220);
  for (auto& v : synth.Voices) {
    SetTorvoControl(*v, TorvoControl::Feedback, 100);
    v->NoteOn(sample, nullptr);
  }
  for (int f = 0; f < 4; ++f) synth.FillAudioBuffer(512);
  for (auto& v : synth.Voices) v->NoteStop();
  for (int f = 0; f < 400; ++f) synth.FillAudioBuffer(512);  // 4.6 s on
  int64_t frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(synth.FillAudioBuffer(512));
    frames += 512;
  }
  Report(state, frames, 16);
}

// The cases, with fixed iteration counts where MARROW_BENCH_ITERATIONS says (bench/instructions.sh
// counts instructions over two such runs, so what a case sets up once drops out).
struct Case {
  const char* name;
  void (*run)(benchmark::State&);
  std::vector<int> voices;  // the argument of each run; none: no argument
};
const Case CASES[] = {
    {"PlainVoiceLoop", PlainVoiceLoop, {1, 8, 16}},
    {"DefaultChains", DefaultChains, {1, 8, 16}},
    {"FreshDefaultVoices", FreshDefaultVoices, {1, 8, 16}},
    {"HeaviestChains", HeaviestChains, {1, 8, 16}},
    {"SongSectionOn16Voices", SongSectionOn16Voices, {}},
    {"GameSoundSet", GameSoundSet, {}},
    {"GameSongSection", GameSongSection, {}},
    {"FeedbackTails16", FeedbackTails16, {}},
    {"FedBackChains", FedBackChains, {1, 16}},
    {"FedBackPlateaus", FedBackPlateaus, {1, 16}},
};

}  // namespace

int main(int argc, char** argv) {
  const char* fixed = std::getenv("MARROW_BENCH_ITERATIONS");
  const long iterations = fixed ? std::atol(fixed) : 0;
  for (const Case& c : CASES) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(c.name, c.run);
    for (int v : c.voices) b->Arg(v);
    if (iterations > 0) b->Iterations(iterations);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
