// A sound set and a song from any bytes, loaded into a synthesizer and played for a while on
// a manual clock: the mix never holds NaN or infinity, a refused sound set keeps the sample
// slots it found and a refused song keeps the song that was loaded.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "fuzz_seeds.h"
#include "platform/audiodata.h"
#include "platform/clock.h"
#include "platform/stream.h"

namespace {

constexpr int kFrames = 512;
constexpr int kFragments = 48;  // about half a second

std::shared_ptr<mojo::AudioData> Sine(int frames, double hz, double peak) {
  auto data = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < frames; ++i)
    data->SetSampleMono16(i, int16_t(std::lround(peak * 32767 * std::sin(i * hz * 6.283185307 / 44100))));
  return data;
}

std::string gBaseSong;  // the song every run starts with

// A sound set of two samples and a song of two patterns in one section, as the seeds hold.
void MakeSeed(std::string& in, std::string& rs) {
  mojo::ScopedManualClock clock;
  audio::Synth maker(16, audio::SynthOutput::None);
  audio::sound[0] = std::make_shared<audio::SampleData>(Sine(900, 441, 0.4));
  audio::sound[3] = std::make_shared<audio::SampleData>(Sine(700, 882, 0.3));
  maker.SetTorvoVolume(0, 100);
  maker.SongRecord(true);
  for (int step : {0, 12, 30}) maker.RecordNote(0, 0, step, 4, 9, 1.0, 100, 64, 3);
  for (int step : {6, 18}) maker.RecordNote(1, 3, step, 4, 2, 1.5, 90, 20, 3);
  maker.SectionOverwrite(0, 0, 0, 1);
  maker.SectionOverwrite(0, 1, 1, 2);
  mojo::MemoryStream a, b;
  maker.SaveIN(a);
  maker.SaveRS(b);
  in = a.Bytes();
  rs = b.Bytes();
  for (auto& s : audio::sound) s.reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the loaders' messages
  std::string in, rs;
  MakeSeed(in, rs);
  gBaseSong = rs;
  // Four bytes of sound-set length, the sound set, then the song.
  auto framed = [](const std::string& a, const std::string& b) {
    std::string n(4, '\0');
    for (int i = 0; i < 4; ++i) n[size_t(i)] = char((a.size() >> (8 * i)) & 0xFF);
    return n + a + b;
  };
  fuzzseeds::WriteOnce(argc, argv, {framed(in, rs), framed("", rs), framed(in, "")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t inSize = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
  inSize = std::min(inSize, size - 4);
  const std::string in(reinterpret_cast<const char*>(data) + 4, inSize);
  const std::string rs(reinterpret_cast<const char*>(data) + 4 + inSize, size - 4 - inSize);

  mojo::ScopedManualClock clock;
  audio::Synth synth(16, audio::SynthOutput::None);
  {
    mojo::MemoryStream base(gBaseSong);
    if (!synth.LoadRS(base)) std::abort();
  }
  // Sentinel slots, so that a refused set can be seen to keep them.
  auto kept = std::make_shared<audio::SampleData>(Sine(64, 1000, 0.2));
  for (auto& s : audio::sound) s = kept;

  mojo::MemoryStream inStream(in);
  if (!synth.LoadIN(inStream)) {
    for (auto& s : audio::sound)
      if (s != kept) std::abort();
  }
  mojo::MemoryStream rsStream(rs);
  if (!synth.LoadRS(rsStream)) {
    mojo::MemoryStream now;
    synth.SaveRS(now);
    if (now.Bytes() != gBaseSong) std::abort();
  }

  synth.SongBPM(62 + int(size % 200));
  synth.SetSectionPos(int(data[size - 1] % 4));
  synth.SectionPlay(true);
  const int64_t start = mojo::Microsecs();
  for (int f = 0; f < kFragments; ++f) {
    clock->Set(start + int64_t(f) * kFrames * 1000000 / 44100);
    for (int k = 0; k < 4; ++k) synth.UpdateSong();
    if (f % 3 == 0) synth.UpdateControls();
    const double* mix = synth.FillAudioBuffer(kFrames);
    for (int i = 0; i < 2 * kFrames; ++i)
      if (!std::isfinite(mix[i])) {
        std::fprintf(stderr, "mix value %d of fragment %d is %f\n", i, f, mix[i]);
        std::abort();
      }
  }
  for (auto& s : audio::sound) s.reset();
  return 0;
}
