#include "duzozarer/synth/audiodevice.h"

#include <SDL.h>

#include <string>

#include "duzozarer/synth/ringbuffer.h"
#include "platform/strings.h"

namespace audio {

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(RingBuffer* ring, int frequency, int channels, int samples) {
  Close();
  // Each device holds its own count on the subsystem (SDL counts them), so closing one leaves
  // another open device playing.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    mojo::Print("error = -1 " + std::string(SDL_GetError()));
    return false;
  }
  initedSubsystem_ = true;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = frequency;
  want.format = AUDIO_S16LSB;
  want.channels = Uint8(channels);
  want.samples = Uint16(samples);
  want.callback = &RingBuffer::Callback;
  want.userdata = ring;
  SDL_AudioSpec have;
  SDL_zero(have);
  // No allowed changes: the ring logic depends on the rate, the format and the buffer size.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    mojo::Print("error = -1 " + std::string(SDL_GetError()));
    Close();
    return false;
  }
  if (have.freq != want.freq || have.format != want.format || have.channels != want.channels ||
      have.samples != want.samples) {
    mojo::Print("error = -1 audio device granted " + std::to_string(have.freq) + " Hz, " +
                std::to_string(int(have.channels)) + " channels, " + std::to_string(int(have.samples)) +
                " frames");
    SDL_CloseAudioDevice(id);
    Close();
    return false;
  }
  device_ = id;
  spec_ = {have.freq, have.format, int(have.channels), int(have.samples)};
  mojo::Print("Audio Open freq = " + std::to_string(have.freq));
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioDevice::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::RaiseCallerPriority() { SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL); }

void AudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
  }
  if (initedSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem_ = false;
  }
}

}  // namespace audio
