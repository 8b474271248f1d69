// The sounds a bank voice plays: SampleBank loads each sample file once and hands out the
// loaded sound by path (128 at most); Oscillator builds one playable sound, a single-cycle
// 8-bit mono wave at 44100 Hz (sine, triangle, square, saw, noise, shaped by smoothing,
// stairs and noise) or a sample from a SampleBank, with a 256-point display copy.
#pragma once
#include <array>
#include <memory>
#include <string>
#include "platform/audiodata.h"
#include "platform/sound.h"

namespace mojo {
class Canvas;
}

namespace Tonequirk {

// 2 pi rounded to Float; defined, with its value, in oscillator.cpp.
extern float Pi2;

class SampleBank {
 public:
  static constexpr int SIZE = 128;
  SampleBank() = default;

  int Last = -1;
  std::array<std::shared_ptr<mojo::Sound>, SIZE> Sounds{};
  std::array<std::string, SIZE> Paths{};

  // The slot of path, loading it when needed; -1 when it cannot load or the bank is full.
  int GetSoundPos(const std::string& path);
  std::shared_ptr<mojo::Sound> GetSound(const std::string& path);
  int AddSound(int slot, const std::string& path);
  // False for a slot outside the bank or an empty one.
  bool GetStereo(int slot) const;
};

class Oscillator {
 public:
  static constexpr int KIND_SAMPLE = 5;
  static constexpr int POINTS = 256;

  Oscillator(SampleBank* bank, int kind, int sizeIndex);
  Oscillator(SampleBank* bank, int kind) : Oscillator(bank, kind, 2) {}

  std::array<float, POINTS> Points{};
  std::shared_ptr<mojo::Sound> Sound;
  std::string Path;
  int SoundIndex = -1;
  bool Looped = false;
  bool ShowWaveFlag = false;

  // A size index outside 0..4 builds nothing and leaves no sound.
  void CreateWave(SampleBank* bank, int kind, int sizeIndex, int stepLength, int stepHeight, int smoothing,
                  int noise);
  bool CreateSampleWaveform(SampleBank* bank, const std::string& path);
  bool SetPathWaveform(SampleBank* bank, const std::string& path, bool looped);
  void CreateWaveform(const mojo::AudioData& data);
  void ShowWave(bool flag) { ShowWaveFlag = flag; }
  void SetLooped(bool flag) { Looped = flag; }
  // False without a sound.
  bool GetStereo() const { return Sound && Sound->Stereo(); }
  static float GetSample(const mojo::AudioData& data, int index);
  static float GetSample(const mojo::AudioData& data, int channel, int other, int index);
  void DrawWave(mojo::Canvas& canvas, int x, int y, float w, float h) const;
};

}  // namespace Tonequirk
