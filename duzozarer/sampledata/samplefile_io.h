// Small helpers shared by the sample-file readers: bounded forward skips, the length of what is
// left of a stream, big-endian reads, the refusal line, and one PCM decoder for every chunk
// reader that hands over interleaved sample bytes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiodata.h"
#include "platform/stream.h"

namespace audio::samplefile {

inline int64_t Remaining(const mojo::Stream& stream) {
  return std::max<int64_t>(0, stream.Length() - stream.Position());
}

// Moves forward by `count` bytes (never backwards), stopping at the end of the stream.
inline void SkipForward(mojo::Stream& stream, int64_t count) {
  if (count > 0) stream.Seek(std::min(stream.Length(), stream.Position() + count));
}

uint16_t ReadBE16(mojo::Stream& stream);
uint32_t ReadBE32(mojo::Stream& stream);

// Up to `count` bytes from the stream's position (fewer near its end).
std::vector<uint8_t> ReadBytes(mojo::Stream& stream, int64_t count);

// The one line a reader prints when it refuses a file: "Sample <path>: <why>".
void Refuse(const std::string& path, const std::string& why);

// Whether `frames` 16-bit frames of `channels` fit one buffer (whose size is an Int); when
// not, prints "Sample <path> too long (<frames> frames)". Asked before a byte is read, so a
// file too long for any buffer is refused at once and the sample loaded before stays.
bool FitsBuffer(const std::string& path, int64_t frames, int channels = 1);

// The rate a buffer is made at for a file that gives `hertz`: rounded to whole frames a
// second, or 44100 when the file gives none a buffer plays (0 or less, past 1 MHz, not a number).
int BufferRate(double hertz);

enum class Encoding { Unsigned8, Signed16LE, Signed16BE, Signed24LE, Signed32LE, Float32LE };

// Bytes per sample of an encoding.
int Width(Encoding encoding);

// Interleaved frames of one or two channels as a new 16-bit buffer at `hertz`; the frames are
// as many as the bytes hold whole. Conversions: 8-bit unsigned (b - 128) * 256; 16-bit as
// stored; 24-bit by SampleData::Convert24; 32-bit the same rule one byte wider (a negative value
// has 1 added, then the top 16 bits, truncated toward zero); float through SetSample (times
// 32768, clamped, truncated). Null for no whole frame.
std::shared_ptr<mojo::AudioData> DecodePcm(const uint8_t* bytes, size_t size, int channels, Encoding encoding,
                                           int hertz);

}  // namespace audio::samplefile
