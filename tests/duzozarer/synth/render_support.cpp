/*
 * Builds synthesizers on a dummy or disk audio device, drives them live or offline, and measures
 * or compares what they produce. A live run gets the producer going through the timer queue, then
 * runs queued calls on the calling thread as the ring's read count advances. An offline run steps
 * a manual clock and collects fragments of interleaved stereo doubles. Those doubles feed the
 * signal measurements, or become device bytes that are looked for in what a device wrote. The
 * arithmetic assumes 44100 Hz, so a device opened at another rate is turned away.
 */
#include "render_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "duzozarer/synth/ringbuffer.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include "support/bytes.h"
#include "support/scoped_env.h"
#include "support/scratch.h"

namespace audio_test {

namespace {

// Opened on the driver the environment names; null unless at 44100 Hz.
std::unique_ptr<audio::Synth> OpenedSynth(const std::function<std::unique_ptr<audio::Synth>()>& make) {
  // Whatever construction prints to stdout is captured and dropped, which keeps it out of the test
  // output.
  testing::internal::CaptureStdout();
  auto synth = make ? make() : std::make_unique<audio::Synth>(16, audio::SynthOutput::Device);
  testing::internal::GetCapturedStdout();
  if (synth->AudioSpec.freq != 44100) return nullptr;
  return synth;
}

}  // namespace

std::unique_ptr<audio::Synth> DeviceSynth(const std::function<std::unique_ptr<audio::Synth>()>& make) {
  // The final 0 means an existing value is kept, so a driver chosen by the environment wins over
  // the dummy one.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return OpenedSynth(make);
}

std::unique_ptr<audio::Synth> DiskSynth(const std::string& path, std::string& why,
                                        const std::function<std::unique_ptr<audio::Synth>()>& make) {
  std::error_code ec;
  // A file left by an earlier run must go first, because the check after opening takes the file's
  // existence as proof that the disk driver is in use. The error code overload keeps a missing
  // file from throwing.
  std::filesystem::remove(path, ec);
  // Declared outside the block so the synth outlives the two scoped variables, which are needed
  // only while the device opens.
  std::unique_ptr<audio::Synth> synth;
  {
    // Read when the device opens the audio subsystem; the other tests keep their driver.
    marrow_test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    marrow_test::ScopedEnv file("SDL_DISKAUDIOFILE", path);
    synth = OpenedSynth(make);
  }
  if (!synth) {
    why = "the disk audio driver does not open";
    return nullptr;
  }
  // The disk driver creates its file as it opens; none means the subsystem was up already, on
  // another driver, and the device opened there.
  if (!std::filesystem::exists(path, ec)) {
    why = "the audio subsystem runs on another driver already";
    return nullptr;
  }
  return synth;
}

bool StartProducer(audio::Synth& synth) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::minutes(1);
  // The timers fire on this thread, so the loop has to alternate sleeping with firing them;
  // sleeping alone would not run the timer that starts the producer.
  while (!synth.ProducerRunning() && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    mojo::TimerQueue::Get().FireDue();
  }
  return synth.ProducerRunning();
}

bool WaitForRead(audio::Synth& synth, uint32_t samples) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::minutes(1);
  // The signed difference keeps the comparison right when the 32-bit count wraps: a count of 5
  // against a target of 0xFFFFFFF0 gives 21, so the target is reached. The two must lie less than
  // 2^31 apart.
  while (int32_t(synth.Ring.ReadCount.load() - samples) < 0) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool TurnBesideProducer(audio::Synth& synth, uint32_t turn, int callsATurn,
                        const std::function<bool()>& done) {
  using Clock = std::chrono::steady_clock;
  uint32_t nextTurn = synth.Ring.ReadCount.load() + turn;
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const uint32_t read = synth.Ring.ReadCount.load();
    // With a turn of 1470 and nextTurn at 1470, a read count of 4500 moves nextTurn to 5880 and
    // the calls run for one turn, not three. The turn must be above zero, or the catching up would
    // not end.
    if (int32_t(read - nextTurn) < 0) continue;
    while (int32_t(read - nextTurn) >= 0) nextTurn += turn;
    for (int k = 0; k < callsATurn; ++k) synth.RunQueuedCalls();
  }
  return true;
}

bool PlayLive(audio::Synth& synth, uint32_t samples, uint32_t turn) {
  // A manual clock does not move by itself, so it is advanced and the due timers fired once;
  // otherwise StartProducer waits in real time. Its result can be ignored because ProducerRunning
  // is checked next for both cases.
  if (auto* manual = dynamic_cast<mojo::ManualClock*>(&mojo::CurrentClock())) {
    manual->Advance(2000);
    mojo::TimerQueue::Get().FireDue();
  } else {
    StartProducer(synth);
  }
  if (!synth.ProducerRunning()) return false;
  // The result is dropped because the read count, checked again after closing, decides the
  // outcome. That count is the ring's total, not the samples taken since this call.
  TurnBesideProducer(synth, turn, 1, [&] { return synth.Ring.ReadCount.load() >= samples; });
  synth.CloseAudio();
  synth.RunQueuedCalls();
  return synth.Ring.ReadCount.load() >= samples;
}

// The phase starts at zero: at 441 Hz a period is 100 frames, and the peak falls on frame 25. The
// peak must fit in 16 signed bits.
std::shared_ptr<mojo::AudioData> MakeSine(int frames, double hz, double peak) {
  auto d = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < frames; ++i)
    d->SetSampleMono16(i, int16_t(std::lround(peak * std::sin(2 * M_PI * hz * i / 44100.0))));
  return d;
}

std::shared_ptr<mojo::AudioData> MakeSamples(const std::vector<int>& values, bool stereo) {
  // Stereo input must hold an even number of values: six make three frames, and the value at index
  // 5 goes to frame 2, channel 1.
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
  // When `from` is at or past the end nothing is summed, and 0 is returned instead of dividing by
  // zero.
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
    // Strictly below zero, then at or above it, so a sample of exactly zero counts for one
    // crossing only.
    if (x[i - 1] < 0 && x[i] >= 0) {
      // Values of -1 at frame 9 and 3 at frame 10 put the crossing at 9.25. The result is never
      // negative, so -1 can mark `first` as unset.
      double t = double(i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
      if (first < 0) first = t;
      last = t;
      ++count;
    }
  }
  if (count < 2) return 0;
  // Crossings enclose one period fewer than their number: 11 of them spanning 1000 frames give 10
  // * 44100 / 1000 = 441 Hz.
  return (count - 1) * 44100.0 / (last - first);
}

std::vector<int64_t> Onsets(const std::vector<double>& interleaved, size_t samples) {
  samples = std::min(samples, interleaved.size());
  std::vector<int64_t> at;
  // Starting quiet makes sound in frame 0 an onset. One frame at or below the threshold is enough
  // to allow the next onset.
  bool quiet = true;
  for (size_t i = 0; i + 1 < samples; i += 2) {
    const bool sounding = std::fabs(interleaved[i]) + std::fabs(interleaved[i + 1]) > 1e-4;
    if (sounding && quiet) at.push_back(int64_t(i / 2));
    quiet = !sounding;
  }
  return at;
}

bool WriteWav(const std::string& path, const std::vector<double>& interleaved) {
  std::string wav = marrow_test::WavHeader(2, 16, 44100, int(interleaved.size() * 2));
  for (double v : interleaved)
    wav += marrow_test::LE16(audio::RingBuffer::DeviceSample(v));  // as a device plays it
  std::ofstream f(path, std::ios::binary);
  f.write(wav.data(), std::streamsize(wav.size()));
  return bool(f);
}

long FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b, bool nanAlike) {
  if (a.size() != b.size()) return 0;
  // Comparing bytes settles the common equal case at once. The loop then finds the first
  // difference, and ends with -1 only if nanAlike excused them all.
  if (std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0) return -1;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0 && !(nanAlike && std::isnan(a[i]) && std::isnan(b[i])))
      return long(i);
  return -1;
}

std::vector<double> RenderOffline(audio::Synth& synth, size_t samples) {
  auto* clock = dynamic_cast<mojo::ManualClock*>(&mojo::CurrentClock());
  EXPECT_NE(clock, nullptr) << "the offline render sets a manual clock";
  std::vector<double> out;
  auto hold = synth.Lock();
  const int64_t start = mojo::Microsecs();
  for (int64_t f = 0; out.size() < samples; ++f) {
    // Computed from the start each time, so truncation does not build up: fragment 1 falls at
    // 11609 microseconds, and fragment 441 at exactly 5120000.
    if (clock) clock->Set(start + f * 512 * 1000000 / 44100);
    const double* b = synth.MixNextFragment();
    // A fragment is 512 stereo frames, or 1024 values, so asking for 1025 samples returns 2048.
    out.insert(out.end(), b, b + 1024);
  }
  return out;
}

std::string DeviceBytes(const std::vector<double>& mixed) {
  std::string bytes;
  bytes.reserve(2 * mixed.size());
  for (double v : mixed) bytes += marrow_test::LE16(audio::RingBuffer::DeviceSample(v));
  return bytes;
}

PlayedMatch MatchPlayed(const std::string& written, const std::string& expected, size_t bufferBytes) {
  PlayedMatch m;
  const size_t want = expected.size() / bufferBytes;
  const std::string silence(bufferBytes, '\0');
  size_t silentRun = 0;  // silent buffers not taken since the last taken
  for (size_t at = 0; at + bufferBytes <= written.size(); at += bufferBytes) {
    // The expected buffer is tried before silence, so a silent buffer that is due counts as taken.
    // For expected A B and written 0 A 0 B 0, where 0 is silence, taken is 2, leading 1, skipped 2
    // and trailing 1.
    if (m.taken < want &&
        written.compare(at, bufferBytes, expected, m.taken * bufferBytes, bufferBytes) == 0) {
      ++m.taken;
      silentRun = 0;
    } else if (written.compare(at, bufferBytes, silence) == 0) {
      ++(m.taken == 0 ? m.leading : m.skipped);
      if (m.taken > 0) ++silentRun;
    } else {
      // The walk stops here, so the other counts cover only the buffers before the stray one.
      m.stray = long(at / bufferBytes);
      break;
    }
  }
  m.trailing = silentRun;
  return m;
}

void ExpectPlayedAsRendered(const std::string& written, const std::vector<double>& expected,
                            uint32_t underruns) {
  // 512 frames of two 16-bit channels, the size of one rendered fragment.
  constexpr size_t kBuffer = 2048;
  const std::string bytes = DeviceBytes(expected);
  ASSERT_EQ(bytes.size() % kBuffer, 0u) << "whole device buffers expected";
  // A silent first buffer could be taken from the silence before data flowed, and the
  // underruns not told from it.
  ASSERT_NE(bytes.compare(0, kBuffer, std::string(kBuffer, '\0')), 0) << "the render starts silent";
  EXPECT_EQ(written.size() % kBuffer, 0u) << "the device wrote part of a buffer";
  const PlayedMatch m = MatchPlayed(written, bytes, kBuffer);
  EXPECT_EQ(m.stray, -1) << "a buffer neither rendered nor silent, after " << m.taken << " of "
                         << bytes.size() / kBuffer << " were found";
  EXPECT_EQ(m.taken, bytes.size() / kBuffer) << "buffers of the render found in order";
  // The device's last buffer, taken as it closes, is silence no underrun counts.
  const bool closing = m.trailing > 0 && m.skipped == size_t(underruns) + 1;
  // With 3 underruns, 3 skipped buffers pass; 4 pass only if at least one came after the last
  // taken buffer.
  EXPECT_TRUE(m.skipped == underruns || closing) << m.skipped << " silent buffers within the played data, "
                                                 << underruns << " underruns, " << m.trailing << " after it";
}

std::string ScratchDir() { return marrow_test::ScratchDir("synth"); }

}  // namespace audio_test
