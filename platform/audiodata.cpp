/*
 * Builds, copies and accesses PCM buffers. The allocating constructors set format and length
 * first, then let Allocate size the memory, which may cut the length to 0. Samples go through
 * samples_, whether it points into storage_ or at the caller's memory, and sample reads and writes
 * end in byte or 16-bit helpers that check bounds against format and length.
 */
#include "platform/audiodata.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/strings.h"

namespace mojo {

int BytesPerSample(AudioFormat format) {
  switch (format) {
    case AudioFormat::Mono8: return 1;
    case AudioFormat::Mono16: return 2;
    case AudioFormat::Stereo8: return 2;
    case AudioFormat::Stereo16: return 4;
    default: return 0;
  }
}

// Size() is an Int: a buffer whose bytes would not fit one is refused.
void AudioData::LimitLength() {
  // Widened to 64 bits before multiplying, so the test itself cannot overflow: 536870912 Stereo16
  // frames need 2147483648 bytes, one over the limit, while 536870911 still fit.
  if (static_cast<int64_t>(BytesPerSample(format_)) * length_ > INT32_MAX) {
    Print("AudioData: " + Str(length_) + " frames is too long");
    length_ = 0;
  }
}

void AudioData::Allocate() {
  owned_ = true;
  LimitLength();
  size_t bytes = static_cast<size_t>(BytesPerSample(format_)) * static_cast<size_t>(length_);
  // Zero length or an unknown format leaves samples_ null, which Holds turns into refused
  // accesses.
  if (bytes == 0) return;
  storage_.reset(new (std::nothrow) uint8_t[bytes]());
  if (!storage_) {
    Print("AudioData: out of memory for " + Str(length_) + " frames");
    // Keeps Size() and Length() in step with the memory that is really there.
    length_ = 0;
    return;
  }
  samples_ = storage_.get();
}

AudioData::AudioData(int length, AudioFormat format, int hertz) {
  busy_ = true;
  length_ = length > 0 ? length : 0;
  format_ = format;
  hertz_ = hertz;
  Allocate();
  busy_ = false;
}

AudioData::AudioData(int length, AudioFormat format, int hertz, void* data)
    : length_(length > 0 ? length : 0),
      format_(format),
      hertz_(hertz),
      samples_(static_cast<uint8_t*>(data)) {
  // owned_ stays false and storage_ empty here, so the destructor leaves the caller's memory
  // alone.
  if (!samples_) length_ = 0;
  LimitLength();
}

// Exact because the scales are powers of two: byte 200 reads as 72 / 128 = 0.5625 and is written
// back as 0.5625 * 128 + 128 = 200.
void AudioData::CopyThroughFloats(const AudioData& source, int frames) {
  bool stereo = Stereo();
  for (int i = 0; i < frames; ++i) {
    SetSample(i, source.GetSample(i, 0), 0);
    if (stereo) SetSample(i, source.GetSample(i, 1), 1);
  }
}

AudioData::AudioData(const AudioData& source) : AudioData(source, source.Length()) {}

AudioData::AudioData(const AudioData& source, int length) {
  busy_ = true;
  length_ = length > 0 ? length : 0;
  format_ = source.format_;
  hertz_ = source.hertz_;
  looped_ = source.looped_;
  sourcePath_ = source.sourcePath_;
  Allocate();
  // Uses length_ as Allocate left it, so a failed allocation copies no frames.
  CopyThroughFloats(source, length_ < source.length_ ? length_ : source.length_);
  busy_ = false;
}

void AudioData::Clear() {
  if (samples_ && Size() > 0) std::memset(samples_, 0, static_cast<size_t>(Size()));
}

std::shared_ptr<AudioData> AudioData::Copy() const {
  busy_ = true;
  if (BytesPerSample(format_) == 0) {
    busy_ = false;
    return nullptr;
  }
  auto copy = std::make_shared<AudioData>(length_, format_, 44100);
  copy->looped_ = looped_;
  copy->sourcePath_ = sourcePath_;
  // Either pointer can be null: an empty source has no memory, and the copy's allocation may have
  // failed.
  if (samples_ && copy->samples_) std::memcpy(copy->samples_, samples_, static_cast<size_t>(Size()));
  busy_ = false;
  return copy;
}

void AudioData::PutShort(int64_t element, int16_t v) {
  // Checks both bytes of the sample, with the offset in 64 bits so doubling a large index cannot
  // wrap.
  if (!Holds(element * 2, 2)) return;
  auto u = static_cast<uint16_t>(v);
  samples_[element * 2] = static_cast<uint8_t>(u & 0xFF);
  samples_[element * 2 + 1] = static_cast<uint8_t>(u >> 8);
}

int16_t AudioData::GetShort(int64_t element) const {
  if (!Holds(element * 2, 2)) return 0;
  auto u = static_cast<uint16_t>(samples_[element * 2] | (samples_[element * 2 + 1] << 8));
  return static_cast<int16_t>(u);
}

namespace {
float ClampF(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;  // NaN goes to the low end
  return v > hi ? hi : v;
}
}  // namespace

void AudioData::SetSample(int index, float value, int channel) {
  switch (format_) {
    case AudioFormat::Mono8:
      // Clamped before the cast, since converting an out-of-range float to an integer is
      // undefined: 1.0 gives 256, stored as 255.
      PutByte(index, static_cast<uint8_t>(ClampF(value * 128.0f + 128.0f, 0.0f, 255.0f)));
      break;
    case AudioFormat::Stereo8:
      PutByte(Elem(index, channel), static_cast<uint8_t>(ClampF(value * 128.0f + 128.0f, 0.0f, 255.0f)));
      break;
    case AudioFormat::Mono16:
      PutShort(index, static_cast<int16_t>(ClampF(value * 32768.0f, -32768.0f, 32767.0f)));
      break;
    case AudioFormat::Stereo16:
      PutShort(Elem(index, channel), static_cast<int16_t>(ClampF(value * 32768.0f, -32768.0f, 32767.0f)));
      break;
    default: break;
  }
}

float AudioData::GetSample(int index, int channel) const {
  switch (format_) {
    case AudioFormat::Mono8: return (GetByte(index) - 128) / 128.0f;
    case AudioFormat::Stereo8: return (GetByte(Elem(index, channel)) - 128) / 128.0f;
    case AudioFormat::Mono16: return GetShort(index) / 32768.0f;
    case AudioFormat::Stereo16: return GetShort(Elem(index, channel)) / 32768.0f;
    default: return 0.0f;
  }
}

}  // namespace mojo
