// Bank voices rendered offline: each oscillator's note played through a voice on a manual
// clock, the channel's volume, rate and pan read back every millisecond and applied to the
// oscillator's samples the way the mixer plays them. The results are written as WAV files
// (<scratch>/bank_render) and measured: pitch by zero crossings, level by the peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ogg_fixture.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/bytes.h"
#include "support/scratch.h"
#include "zindle/sound/voice.h"

using Tonequirk::Oscillator;
using Tonequirk::Voice;

namespace {

constexpr int OUT_HZ = 44100;

// What the channel plays: frames of one or two lanes at a rate, looped or not.
struct Source {
  std::vector<float> left, right;  // right empty for mono
  int hz = OUT_HZ;
  bool looped = true;
};

// The generated waves take the platform's bytes, as the oscillator does.
Source Wave(int kind) {
  Source s;
  for (uint8_t b : mojo::Sound::MakeWave(kind, 2, 64, 0, 0, 0)) s.left.push_back(float(b) / 128.0f - 1.0f);
  return s;
}

Source Sample(const std::string& path, bool looped) {
  Source s;
  auto data = mojo::AudioData::Load(path);
  if (!data) return s;
  s.hz = data->Hertz();
  s.looped = looped;
  for (int i = 0; i < data->Length(); ++i) {
    s.left.push_back(Oscillator::GetSample(*data, 0, 0, i));
    if (data->Stereo()) s.right.push_back(Oscillator::GetSample(*data, 1, 0, i));
  }
  return s;
}

// Plays `note` from 0 ms, releases it at `offMs` and renders `totalMs`; per lane.
std::vector<std::vector<float>> Render(Voice& voice, const Source& src, int note, int offMs, int totalMs) {
  mojo::ScopedManualClock clock;
  const size_t lanes = src.right.empty() ? 1 : 2;
  std::vector<std::vector<float>> out(lanes);
  voice.NoteOn(note, 0, 1.0f);
  double pos = 0;
  const size_t n = src.left.size();
  for (int ms = 0; ms < totalMs; ++ms) {
    clock->Set(int64_t(ms) * 1000);
    if (ms == offMs) voice.NoteOff();
    voice.Update(mojo::Millisecs());
    const bool on = voice.Playing && voice.Channel;
    const float volume = on ? voice.Channel->Volume() : 0.0f;
    const double step = on ? double(voice.Channel->Rate()) * src.hz / OUT_HZ : 0.0;
    while (out[0].size() < size_t(ms + 1) * OUT_HZ / 1000) {
      // Linear between neighbouring frames, as the mixer resamples.
      const size_t i = size_t(pos);
      const float frac = float(pos - double(i));
      const bool inside = n > 0 && (src.looped || i < n);
      for (size_t lane = 0; lane < lanes; ++lane) {
        const auto& samples = lane ? src.right : src.left;
        const size_t j = src.looped ? (i + 1) % n : std::min(i + 1, n - 1);
        out[lane].push_back(inside ? (samples[i % n] * (1 - frac) + samples[j] * frac) * volume : 0.0f);
      }
      pos += step;
      if (src.looped && n > 0) pos = std::fmod(pos, double(n));
    }
  }
  return out;
}

void WriteWav(const std::string& name, const std::vector<std::vector<float>>& lanes) {
  const int channels = int(lanes.size()), frames = int(lanes[0].size());
  std::string wav = marrow_test::WavHeader(channels, 16, OUT_HZ, frames * channels * 2);
  for (int f = 0; f < frames; ++f)
    for (const auto& lane : lanes)
      wav += marrow_test::LE16(int(std::lround(std::clamp(lane[size_t(f)], -1.0f, 1.0f) * 32767)));
  marrow_test::WriteScratch("bank_render", name, wav);
}

// Sign changes of a lane between two times, and its peak there.
int Crossings(const std::vector<float>& lane, int fromMs, int toMs) {
  int count = 0;
  for (size_t i = size_t(fromMs * OUT_HZ / 1000) + 1; i < size_t(toMs * OUT_HZ / 1000); ++i)
    if ((lane[i - 1] < 0) != (lane[i] < 0)) ++count;
  return count;
}
float Peak(const std::vector<float>& lane, int fromMs, int toMs) {
  float peak = 0;
  for (size_t i = size_t(fromMs * OUT_HZ / 1000); i < size_t(toMs * OUT_HZ / 1000); ++i)
    peak = std::max(peak, std::abs(lane[i]));
  return peak;
}

struct Rendered : testing::Test {
  void SetUp() override {
    if (!mojo::AudioAvailable()) GTEST_SKIP() << "no audio device";
  }
  // Attack 10, decay 50 to 0.8, held until the release of 100 ms.
  static void Shape(Voice& v) {
    v.AttackLength(10);
    v.DecayLength(50);
    v.SustainLevel(800);
    v.SustainLength(1500);
    v.ReleaseLength(100);
  }
};

TEST_F(Rendered, GeneratedWavesSoundAtTheirNote) {
  // A 512-sample cycle at rate 2 (note 53, A4) repeats 2 x 44100 / 512 times a second.
  const double hz = 2.0 * OUT_HZ / 512;
  const char* names[] = {"sine", "triangle", "square", "saw", "noise"};
  mojo::SeedRnd(3);
  for (int kind = 0; kind < 5; ++kind) {
    auto osc = std::make_shared<Oscillator>(nullptr, kind, 2);
    Voice voice(osc);
    Shape(voice);
    auto lanes = Render(voice, Wave(kind), 53, 800, 1000);
    WriteWav(std::string(names[kind]) + ".wav", lanes);
    const auto& out = lanes[0];
    const int crossings = Crossings(out, 100, 700);
    if (kind < 4) {
      EXPECT_NEAR(crossings, 2 * hz * 0.6, 4) << names[kind] << ": one rise and one fall a cycle";
    } else {
      EXPECT_GT(crossings, 10 * hz * 0.6) << "noise crosses often";
    }
    EXPECT_NEAR(Peak(out, 100, 700), 0.8f, 0.02f) << names[kind] << " held at the sustain level";
    EXPECT_GT(Peak(out, 0, 10), 0.0f) << "the attack sounds";
    EXPECT_EQ(Peak(out, 905, 1000), 0.0f) << names[kind] << " silent after the release";
  }
}

TEST_F(Rendered, SampleSlotsPlayTheirFile) {
  // A 440 Hz sine as an 8-bit mono WAV, at rate 1 (note 41) it keeps its pitch.
  const int frames = OUT_HZ / 2;
  std::string wav = marrow_test::WavHeader(1, 8, OUT_HZ, frames);
  for (int i = 0; i < frames; ++i)
    wav += char(uint8_t(std::lround(128 + 100 * std::sin(2 * M_PI * 440 * i / OUT_HZ))));
  const std::string wavPath = marrow_test::WriteScratch("bank_render", "a440_source.wav", wav);
  const std::string oggPath = marrow_test::WriteScratch(
      "bank_render", "stereo_source.ogg",
      std::string(reinterpret_cast<const char*>(kOggStereoSine), sizeof(kOggStereoSine)));

  Tonequirk::SampleBank bank;
  for (auto [path, name] : {std::pair{wavPath, "sample_a440.wav"}, std::pair{oggPath, "sample_stereo.wav"}}) {
    auto osc = std::make_shared<Oscillator>(&bank, 0);
    ASSERT_TRUE(osc->SetPathWaveform(&bank, path, true) || osc->Sound) << path;
    Voice voice(osc);
    Shape(voice);
    auto lanes = Render(voice, Sample(path, true), 41, 800, 1000);
    WriteWav(name, lanes);
    EXPECT_EQ(lanes.size(), osc->GetStereo() ? 2u : 1u);
    for (const auto& lane : lanes) {
      EXPECT_GT(Peak(lane, 100, 700), 0.3f) << name;
      EXPECT_EQ(Peak(lane, 905, 1000), 0.0f) << name;
    }
    if (path == wavPath) {
      EXPECT_NEAR(Crossings(lanes[0], 100, 450), 2 * 440 * 0.35, 4);
    }
  }
}

}  // namespace
