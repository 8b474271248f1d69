// A PCM sample buffer: Length() frames of one AudioFormat at Hertz() frames per second.
// Frames are interleaved left, right; 8-bit samples are unsigned (128 is silence), 16-bit
// samples signed little-endian.
//
//   AudioData(len, fmt, hz)        owns new memory (zeroed)
//   AudioData(len, fmt, hz, ptr)   wraps ptr, not owned; the caller keeps it alive
//   AudioData(src) / (src, len)    an owned copy through float samples (sample-exact),
//                                  taking format, rate, loop flag and source path; frames
//                                  beyond the source's length are left zero
//   Copy()                         a byte copy at 44100 Hz (nullptr for a bad format)
//   Stereo(), Bits(), Format(), Size(), Duration(), Looped(), Loop(), SourcePath(), Path()
//   Busy()                         true while a constructor or Copy() fills a buffer
//   SetSample/GetSample            float -1..1 with clamping (see below)
//   Get/SetSampleMono8, Stereo8, Mono16, Stereo16  raw; the channel is taken & 1
// Every sample access is bounds-checked against the memory: outside it, a get gives 0
// and a set does nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace mojo {

enum class AudioFormat : int { Unknown = 0, Mono8 = 1, Mono16 = 2, Stereo8 = 3, Stereo16 = 4 };

// 1 for Mono8, 2 for Mono16 and Stereo8, 4 for Stereo16, 0 for anything else.
int BytesPerSample(AudioFormat format);

class AudioData {
 public:
  AudioData(int length, AudioFormat format, int hertz);
  AudioData(int length, AudioFormat format, int hertz, void* data);
  AudioData(const AudioData& source);
  AudioData(const AudioData& source, int length);
  AudioData& operator=(const AudioData&) = delete;

  // Decodes .wav and .ogg by the lower-cased extension; nullptr for anything else.
  static std::shared_ptr<AudioData> Load(const std::string& path);

  int Length() const { return length_; }
  AudioFormat Format() const { return format_; }
  int Hertz() const { return hertz_; }
  bool Owned() const { return owned_; }
  bool Looped() const { return looped_; }
  bool Busy() const { return busy_; }
  uint8_t* Samples() { return samples_; }
  const uint8_t* Samples() const { return samples_; }
  const std::string& SourcePath() const { return sourcePath_; }

  int Size() const { return BytesPerSample(format_) * length_; }
  double Duration() const { return hertz_ > 0 ? static_cast<double>(length_) / hertz_ : 0.0; }
  bool Stereo() const { return format_ == AudioFormat::Stereo8 || format_ == AudioFormat::Stereo16; }
  int Bits() const { return format_ == AudioFormat::Mono8 || format_ == AudioFormat::Stereo8 ? 8 : 16; }

  void Path(const std::string& path) { sourcePath_ = path; }
  void Loop(bool flag) { looped_ = flag; }
  void SetBusy(bool flag) { busy_ = flag; }
  void Clear();
  std::shared_ptr<AudioData> Copy() const;

  // 8-bit: trunc(clamp(v * 128 + 128, 0, 255)); 16-bit: trunc(clamp(v * 32768, -32768, 32767)).
  void SetSample(int index, float value, int channel = 0);
  // 8-bit: (b - 128) / 128; 16-bit: v / 32768; 0 for an unknown format.
  float GetSample(int index, int channel = 0) const;

  void SetSampleMono8(int index, uint8_t value) { PutByte(index, value); }
  uint8_t GetSampleMono8(int index) const { return GetByte(index); }
  void SetSampleStereo8(int index, uint8_t value, int channel) { PutByte(Elem(index, channel), value); }
  uint8_t GetSampleStereo8(int index, int channel) const { return GetByte(Elem(index, channel)); }
  void SetSampleMono16(int index, int16_t value) { PutShort(index, value); }
  int16_t GetSampleMono16(int index) const { return GetShort(index); }
  void SetSampleStereo16(int index, int16_t value, int channel) { PutShort(Elem(index, channel), value); }
  int16_t GetSampleStereo16(int index, int channel) const { return GetShort(Elem(index, channel)); }

 private:
  static int64_t Elem(int index, int channel) { return static_cast<int64_t>(index) * 2 + (channel & 1); }
  bool Holds(int64_t byteOffset, int width) const {
    return samples_ && byteOffset >= 0 &&
           byteOffset + width <= static_cast<int64_t>(BytesPerSample(format_)) * length_;
  }
  void PutByte(int64_t element, uint8_t v) {
    if (Holds(element, 1)) samples_[element] = v;
  }
  uint8_t GetByte(int64_t element) const { return Holds(element, 1) ? samples_[element] : 0; }
  void PutShort(int64_t element, int16_t v);
  int16_t GetShort(int64_t element) const;
  void Allocate();
  void LimitLength();
  void CopyThroughFloats(const AudioData& source, int frames);

  int length_ = 0;
  AudioFormat format_ = AudioFormat::Unknown;
  int hertz_ = 0;
  bool looped_ = false;
  mutable bool busy_ = false;
  uint8_t* samples_ = nullptr;
  bool owned_ = false;
  std::unique_ptr<uint8_t[]> storage_;
  std::string sourcePath_;
};

}  // namespace mojo
