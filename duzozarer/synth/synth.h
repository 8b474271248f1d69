// The synthesizer: a main voice and up to sixteen numbered voices mixed on the main thread in
// 512-frame fragments into a ring buffer, which the audio device drains on its own thread.
// Three main-thread timers drive it: 500 Hz renders ahead, 200 Hz steps the sequencer, 70 Hz
// applies control modulation.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "duzozarer/synth/audiodevice.h"
#include "duzozarer/synth/ringbuffer.h"
#include "duzozarer/synth/voice.h"
#include "platform/audiodata.h"
#include "platform/colors.h"
#include "platform/timer.h"

namespace audio {

// Where the rendered fragments go: the audio device, or nowhere (offline rendering, where the
// caller drives FillAudioBuffer or UpdateAudio itself).
enum class SynthOutput { Device, None };

class Synth {
 public:
  static constexpr double FRAGMENT_SIZE = 512;
  static constexpr double FRAGMENT_SIZE2 = 1024;
  static constexpr double FREQUENCY = 44100;
  static constexpr double WRITE_AHEAD = 3072;
  static constexpr int MAX_VOICES = 16;

  // voices is clamped to 0..16.
  explicit Synth(int voices, SynthOutput output = SynthOutput::Device);
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  void Init();
  bool OpenAudio();
  void CloseAudio();

  // ---- audio road ----
  void UpdateAudio();     // 500 Hz: top the ring up to WRITE_AHEAD samples
  void UpdateControls();  // 70 Hz: main-voice wires, then the control LFOs
  void UpdateSong();      // 200 Hz: the sequencer (defined with the sequencer)
  // Renders frames (1..512) into MixBuffer and returns it.
  double* FillAudioBuffer(int frames);

  // ---- main voice ----
  void NoteOn(std::shared_ptr<mojo::AudioData> data);
  void NoteOff();
  void Pitch(double ratio);
  float Playhead() const;
  bool GetSoundPlay() const;
  void Volume(double v);
  void Volume2(double v);
  float OutputLeft() const;
  float OutputRight() const;
  bool InsertFXIntoChain(int kind, int slot);
  bool TorvoInsertFXIntoChain(int voice, int kind, int slot);
  void SystemPause(bool flag) { Paused = flag; }
  void Detune(double x) { detune = x; }
  double Detune() const { return detune; }

  void SetNote(int note);
  void SetFXInput(int kind, int input, double value);
  double GetFXInput(int kind, int input) const;
  void SetChain(int index, int kind);
  int RemoveChainEnd();
  void RemoveChain(int index);
  int GetChain(int index) const;
  int GetChainLength() const;
  std::string GetFXName(int kind) const { return Voice::GetFXName(kind); }
  int GetFXLength() const { return Voice::GetFXLength(); }
  int GetFXKind(int kind) const { return Voice::GetFXKind(kind); }
  int GetFXInputRef(int kind, int input) const { return Voice::GetFXInputRef(kind, input); }
  std::string GetFXInputName(int kind, int input) const { return Voice::GetFXInputName(kind, input); }
  int GetFXInputCount(int kind) const { return Voice::GetFXInputCount(kind); }
  int GetNote() const;
  double GetPitchx() const;
  double GetVolume() const;
  double GetVolume2() const;
  double GetVolumeOut() const;
  double GetVolumeLevel() const;
  double GetVolumeHeight() const;
  double GetVolumeDepth() const;
  double GetVelocity(int voice) const;
  std::string GetPedalName(int i) const;
  int GetPedalCount(int i) const;
  mojo::Color GetPedalColor(int i) const;

  // Voice n, or null when n is not a numbered voice.
  Voice* GetVoice(int n) const;

  // ---- state ----
  std::function<void()> OnSectionStep;
  std::function<void()> OnSongEnd;
  std::unique_ptr<mojo::Timer> AudioTimer, SongTimer, ControlTimer;
  AudioSpecInfo AudioSpec;
  std::array<double, 1024> MixBuffer{};
  RingBuffer Ring;
  std::unique_ptr<Voice> MainVoice;
  std::array<std::unique_ptr<Voice>, MAX_VOICES> Voices;
  bool Paused = false;
  std::array<std::string, 5> PedalNames{"Delay", "Echo", "Chorus", "Reverb", "Space"};
  std::array<int, 5> PedalCounts{2, 3, 4, 3, 2};
  std::array<mojo::Color, 5> PedalColors{mojo::Color::Green, mojo::Color::Red, mojo::Color::Orange,
                                         mojo::Color::Sky, mojo::Color::LightGrey};
  std::array<int8_t, SWITCH_COUNT> Switches{};
  std::array<int, CONTROL_VALUE_COUNT> ControlValues{};
  int LastVoice = -1;
  std::string LoadedName;

 private:
  SynthOutput output_;
  double detune = 0;
  AudioDevice device_;  // declared after Ring: closed (and its thread stopped) before the ring goes
};

}  // namespace audio
