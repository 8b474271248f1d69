// Helpers for rendering the synthesizer offline in tests: test samples, simple signal
// measurements and a 16-bit WAV writer for listening to or measuring a render.
#pragma once
#include <cstdint>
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

// Frames where interleaved stereo output rises out of silence (|left| + |right| above 1e-4),
// among its first `samples` values.
std::vector<int64_t> Onsets(const std::vector<double>& interleaved, size_t samples = SIZE_MAX);
// Writes interleaved stereo values (-1..1) as a 44100 Hz 16-bit WAV file.
bool WriteWav(const std::string& path, const std::vector<double>& interleaved);
// Index of the first value whose bits differ (a -0 differs from a +0), or -1; sizes that differ
// differ at 0. With nanAlike any NaN matches any NaN.
long FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b, bool nanAlike = false);

// A 16-voice synthesizer on the dummy device (SDL_AUDIODRIVER unless set), or null when no
// device opens at 44100 Hz (the caller skips); `make`, if given, builds it (a test's subclass).
std::unique_ptr<audio::Synth> DeviceSynth(const std::function<std::unique_ptr<audio::Synth>()>& make = {});
// The same on SDL's disk driver, which writes each buffer its callback filled to `path`,
// paced about in real time (read it once the device is closed). Null, with the reason in
// `why`, when the disk driver does not open; the environment is put back either way.
std::unique_ptr<audio::Synth> DiskSynth(const std::string& path, std::string& why,
                                        const std::function<std::unique_ptr<audio::Synth>()>& make = {});
// Runs the main thread's timers (on the system clock) until the audio timer has started the
// producer; false when it did not within a minute (only against a hang).
bool StartProducer(audio::Synth& synth);
// Waits until the device has taken `samples` in all (the ring's read count); false when it did
// not within a minute (only against a hang).
bool WaitForRead(audio::Synth& synth, uint32_t samples);

// The offline render of what `synth` (SynthOutput::None) plays: the installed manual clock set
// to each fragment's time from now on, then MixNextFragment, as the sound tool renders. Whole
// fragments up to at least `samples`.
std::vector<double> RenderOffline(audio::Synth& synth, size_t samples);
// Interleaved mixed values as the device's bytes (RingBuffer::DeviceSample, little-endian).
std::string DeviceBytes(const std::vector<double>& mixed);

// Where the device buffers of `expected` are in the bytes a device wrote, walked a buffer at
// a time: one equal to the next expected buffer is taken, any other must be silent (written
// before data flowed, or for an underrun). Taking greedily is right even where expected
// buffers are silent: a silent one skipped and a silent one taken look the same.
struct PlayedMatch {
  size_t taken = 0;     // expected buffers found, in order
  size_t leading = 0;   // silent buffers before the first taken
  size_t skipped = 0;   // silent buffers after the first taken that were not taken
  size_t trailing = 0;  // of those, the ones after the last taken
  long stray = -1;      // the first buffer neither taken nor silent, or -1
};
PlayedMatch MatchPlayed(const std::string& written, const std::string& expected, size_t bufferBytes = 2048);
// Expects the bytes the device wrote to hold all of `expected` (mixed values, whole device
// buffers), its first buffer not silent, in order, with a silent buffer for each underrun
// counted while data flowed, and no other, but for one the device may write as it closes.
void ExpectPlayedAsRendered(const std::string& written, const std::vector<double>& expected,
                            uint32_t underruns);

// The main thread beside a running producer: turn k once the output has taken k x `turn`
// samples since the call (a late turn runs once), running the queued calls `callsATurn` times
// in a row, until `done` holds; false when it did not within 60 s (only against a hang).
bool TurnBesideProducer(audio::Synth& synth, uint32_t turn, int callsATurn,
                        const std::function<bool()>& done);
// Plays `synth` live (set up, its producer not started yet) until the device has taken
// `samples`, the main thread turning every `turn` samples the device takes (1470: 60 Hz of
// the audio clock), then closes the device. The producer starts
// at the first turn of the run loop (the installed manual clock moved on for it). False when
// it did not start or the device took fewer.
bool PlayLive(audio::Synth& synth, uint32_t samples, uint32_t turn = 1470);

// The scratch folder for test output: <scratch>/synth.
std::string ScratchDir();

}  // namespace audio_test
