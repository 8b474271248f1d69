// Sounds and channels over OpenAL: a Sound is one OpenAL buffer with a 256-point preview, a
// Channel is one OpenAL source. OpenAL mixes on its own thread. The device opens on first use;
// when it cannot, sounds have no buffer and channels no source, and every operation does nothing.
//
//   Sound(wave, sizeIndex, stepPeriod, stepAmount, smoothing, roughness)  a single-cycle 8-bit
//                                  mono waveform at 44100 Hz (WAVE_SIN .. WAVE_NOISE)
//   Sound(data, length) / Sound(data)  the first `length` frames / all of a sample buffer
//   Sound::Load(path)              AudioData::Load, then Sound(data)
//   sound->Play(loop)              a new auto-discard channel playing it
//   LoadALBuffer(path)             a .wav or .ogg as 16-bit data (8-bit converted)
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiodata.h"

namespace mojo {

class Canvas;
class Channel;

inline constexpr int WAVE_SIN = 0;
inline constexpr int WAVE_TRIANGLE = 1;
inline constexpr int WAVE_SQUARE = 2;
inline constexpr int WAVE_SAW = 3;
inline constexpr int WAVE_NOISE = 4;

class Sound : public std::enable_shared_from_this<Sound> {
 public:
  Sound(int wave, int sizeIndex, int stepPeriod, int stepAmount, int smoothing, int roughness);
  Sound(const AudioData& data, int length);
  explicit Sound(const AudioData& data);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  static std::shared_ptr<Sound> Load(const std::string& path);

  // The bytes of a waveform sound (what the waveform constructor gives OpenAL).
  static std::vector<uint8_t> MakeWave(int wave, int sizeIndex, int stepPeriod, int stepAmount, int smoothing,
                                       int roughness);
  // The shaping MakeWave gives a wave after building it: smoothing passes, stairs, noise
  // on the even samples, the smoothing again.
  static std::vector<uint8_t> ShapeWave(const std::vector<uint8_t>& wave, int stepPeriod, int stepAmount,
                                        int smoothing, int roughness);
  static const char* WaveName(int wave);

  // Sample index of data as -1..1 by its format (8-bit v/128 - 1, 16-bit v/32767).
  static float GetSample(const AudioData& data, int index, int channel);
  static float GetSampleMono8(const AudioData& data, int index);

  // A new auto-discard channel playing this sound, looping when loop or Loop() is set.
  std::shared_ptr<Channel> Play(bool loop);
  void Draw(Canvas& canvas, float x, float y, float w, float h, bool showText);

  std::array<float, 256> Preview{};

  const std::string& Filename() const { return filename_; }
  void Filename(const std::string& name) { filename_ = name; }
  bool Stereo() const { return stereo_; }
  void Stereo(bool flag) { stereo_ = flag; }
  bool Bits8() const { return bits8_; }
  void Bits8(bool flag) { bits8_ = flag; }
  bool Loop() const { return loop_; }
  void Loop(bool flag) { loop_ = flag; }

  uint32_t Buffer() const { return buffer_; }
  AudioFormat Format() const { return format_; }
  int Length() const { return length_; }
  int Hertz() const { return hertz_; }
  double Duration() const { return hertz_ > 0 ? double(length_) / hertz_ : 0.0; }

 private:
  void FromData(const AudioData& data, int length, bool whole);
  uint32_t buffer_ = 0;
  AudioFormat format_ = AudioFormat::Unknown;
  int length_ = 0;
  int hertz_ = 0;
  std::string filename_;
  bool stereo_ = false;
  bool bits8_ = false;
  bool loop_ = false;
};

class Channel {
 public:
  static constexpr int AUTO_DISCARD = 1;

  explicit Channel(int flags = 0);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  void Play(const std::shared_ptr<Sound>& sound, bool loop);
  void Stereo(bool flag) { stereo_ = flag; }
  bool Stereo() const { return stereo_; }

  void Volume(float v);
  float Volume() const;
  void Rate(float rate);
  float Rate() const;
  void Pitch(float rate) { Rate(rate); }
  float Pitch() const { return Rate(); }
  void Pan(float pan);
  float Pan() const { return pan_; }
  void Paused(bool paused);
  bool Paused() const;
  bool Playing() const;
  void Stop();
  void Discard();

  int PlayheadSample() const;
  double PlayheadTime() const;
  double Playhead() const;
  void Playhead(double position);

  uint32_t Source() const { return source_; }

 private:
  uint32_t source_ = 0;
  bool stereo_ = false;
  int length_ = 0;
  int hertz_ = 0;
  float volume_ = 1, rate_ = 1, pan_ = 0;
  std::shared_ptr<Sound> sound_;
};

// Whether OpenAL could be opened (tests skip real playback without it).
bool AudioAvailable();

// A .wav or .ogg as 16-bit data; 8-bit files are converted. Prints "Error Loading " + path and
// returns null when the file cannot be loaded.
std::shared_ptr<AudioData> LoadALBuffer(const std::string& path);

}  // namespace mojo
