// Helpers for rendering the synthesizer offline in tests: test samples, simple signal
// measurements and a 16-bit WAV writer for listening to or measuring a render.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiodata.h"

namespace audio {
class Synth;
}

namespace audio_test {

// A Mono16 sine of `frames` frames at `hz` (44100 Hz rate) with the given peak (in 16-bit units).
std::shared_ptr<mojo::AudioData> MakeSine(int frames, double hz, double peak);
// A Mono16 or Stereo16 buffer holding the given 16-bit values (interleaved for stereo).
std::shared_ptr<mojo::AudioData> MakeSamples(const std::vector<int>& values, bool stereo);

// Channel c (0 left, 1 right) of interleaved stereo frames.
std::vector<double> Channel(const std::vector<double>& interleaved, int c);
double Rms(const std::vector<double>& x, size_t from = 0);
double Peak(const std::vector<double>& x, size_t from = 0);
// Frequency from upward zero crossings (linear interpolation between frames), at 44100 Hz.
double ZeroCrossHz(const std::vector<double>& x, size_t from = 0);

// Writes interleaved stereo values (-1..1) as a 44100 Hz 16-bit WAV file.
bool WriteWav(const std::string& path, const std::vector<double>& interleaved);
// Index of the first value whose bits differ (a -0 differs from a +0), or -1; sizes that differ
// differ at 0. With nanAlike any NaN matches any NaN.
long FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b, bool nanAlike = false);

// A 16-voice synthesizer on the dummy device (SDL_AUDIODRIVER unless set), or null when no
// device opens at 44100 Hz (the caller skips); `make`, if given, builds it (a test's subclass).
std::unique_ptr<audio::Synth> DeviceSynth(const std::function<std::unique_ptr<audio::Synth>()>& make = {});
// Runs the main thread's timers (on the system clock) until the audio timer has started the
// producer; false when it did not within 5 s.
bool StartProducer(audio::Synth& synth);

// The scratch folder for test output: <scratch>/synth.
std::string ScratchDir();

}  // namespace audio_test
