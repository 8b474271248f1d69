// Reading the game's sound set (asset::sounds3.in, as the synthesizer's start-up does, without
// its pauses): the set read whole into a zero-filled buffer, parsed, and each block copied into
// a new sample buffer, beside the stream reader that reads each block straight into its buffer.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "duzozarer/synth/soundset.h"
#include "platform/stream.h"

using namespace audio;

namespace {

const char* kSet = "asset::sounds3.in";

// The readers' lines go nowhere while a benchmark runs; the report still reaches the console.
struct Quiet {
  int saved;
  Quiet() {
    std::fflush(stdout);
    saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

void WholeFileThenCopies(benchmark::State& state) {
  Quiet quiet;
  for (auto _ : state) {
    auto stream = mojo::Stream::Open(kSet, "r");
    std::vector<uint8_t> bytes(size_t(stream->Length()));
    stream->Read(bytes.data(), int64_t(bytes.size()));
    mojo::ByteReader r(bytes.data(), bytes.size());
    SoundSetFile set;
    std::string error;
    if (!set.Read(r, error)) state.SkipWithError("not read");
    for (auto& v : set.voices)
      if (v) benchmark::DoNotOptimize(v->Buffer());
  }
}

void BlockByBlock(benchmark::State& state) {
  Quiet quiet;
  for (auto _ : state) {
    auto stream = mojo::Stream::Open(kSet, "r");
    SoundSetFile set;
    std::string error;
    if (!set.Read(*stream, error)) state.SkipWithError("not read");
    for (auto& v : set.voices)
      if (v) benchmark::DoNotOptimize(v->Buffer());
  }
}

}  // namespace

BENCHMARK(WholeFileThenCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BlockByBlock)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
