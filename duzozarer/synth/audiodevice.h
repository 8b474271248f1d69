// The synthesizer's own audio output: one SDL audio device at 44100 Hz, signed 16-bit,
// stereo, 512-frame buffers, whose callback drains a RingBuffer on the device's thread.
// This is the only file outside platform/ that talks to SDL.
#pragma once
#include <cstdint>

namespace audio {

struct RingBuffer;

// What the device granted.
struct AudioSpecInfo {
  int freq = 0;
  uint16_t format = 0;
  int channels = 0;
  int samples = 0;
};

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device with the ring as the callback's user data and unpauses it. Prints
  // "Audio Open freq = " + the granted rate, or "error = " + result + " " + the SDL error.
  // SDL converts internally, so the callback always sees exactly the format asked for.
  bool Open(RingBuffer* ring, int frequency, int channels, int samples);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  const AudioSpecInfo& Spec() const { return spec_; }

  // Pauses or resumes the callback (the device stays open).
  void Pause(bool paused);

  // Asks for the calling thread the priority SDL gives its own audio thread (as far as the
  // system allows; nothing happens otherwise): the synthesizer's producer feeds the device.
  static void RaiseCallerPriority();

 private:
  uint32_t device_ = 0;
  bool initedSubsystem_ = false;
  AudioSpecInfo spec_;
};

}  // namespace audio
