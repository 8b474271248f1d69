#include "render_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "duzozarer/synth/synth.h"
#include "platform/timer.h"

#include "support/bytes.h"
#include "support/scratch.h"

namespace audio_test {

std::unique_ptr<audio::Synth> DeviceSynth(const std::function<std::unique_ptr<audio::Synth>()>& make) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::internal::CaptureStdout();
  auto synth = make ? make() : std::make_unique<audio::Synth>(16, audio::SynthOutput::Device);
  testing::internal::GetCapturedStdout();
  if (synth->AudioSpec.freq != 44100) return nullptr;
  return synth;
}

bool StartProducer(audio::Synth& synth) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!synth.ProducerRunning() && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    mojo::TimerQueue::Get().FireDue();
  }
  return synth.ProducerRunning();
}

std::shared_ptr<mojo::AudioData> MakeSine(int frames, double hz, double peak) {
  auto d = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < frames; ++i)
    d->SetSampleMono16(i, int16_t(std::lround(peak * std::sin(2 * M_PI * hz * i / 44100.0))));
  return d;
}

std::shared_ptr<mojo::AudioData> MakeSamples(const std::vector<int>& values, bool stereo) {
  int frames = int(values.size()) / (stereo ? 2 : 1);
  auto d = std::make_shared<mojo::AudioData>(
      frames, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, 44100);
  for (size_t i = 0; i < values.size(); ++i) {
    if (stereo) d->SetSampleStereo16(int(i / 2), int16_t(values[i]), int(i % 2));
    else d->SetSampleMono16(int(i), int16_t(values[i]));
  }
  return d;
}

std::vector<double> Channel(const std::vector<double>& interleaved, int c) {
  std::vector<double> out;
  for (size_t i = size_t(c); i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
  return out;
}

double Rms(const std::vector<double>& x, size_t from) {
  double s = 0;
  size_t n = 0;
  for (size_t i = from; i < x.size(); ++i, ++n) s += x[i] * x[i];
  return n ? std::sqrt(s / double(n)) : 0.0;
}

double Peak(const std::vector<double>& x, size_t from) {
  double p = 0;
  for (size_t i = from; i < x.size(); ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

double ZeroCrossHz(const std::vector<double>& x, size_t from) {
  double first = -1, last = -1;
  int count = 0;
  for (size_t i = from + 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      double t = double(i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
      if (first < 0) first = t;
      last = t;
      ++count;
    }
  }
  if (count < 2) return 0;
  return (count - 1) * 44100.0 / (last - first);
}

bool WriteWav(const std::string& path, const std::vector<double>& interleaved) {
  std::string wav = marrow_test::WavHeader(2, 16, 44100, int(interleaved.size() * 2));
  for (double v : interleaved) {
    v = std::fmax(-1.0, std::fmin(1.0, v));
    wav += marrow_test::LE16(int16_t(v * 32767.0));
  }
  std::ofstream f(path, std::ios::binary);
  f.write(wav.data(), std::streamsize(wav.size()));
  return bool(f);
}

long FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b, bool nanAlike) {
  if (a.size() != b.size()) return 0;
  if (std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0) return -1;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0 && !(nanAlike && std::isnan(a[i]) && std::isnan(b[i])))
      return long(i);
  return -1;
}

std::string ScratchDir() { return marrow_test::ScratchDir("synth"); }

}  // namespace audio_test
