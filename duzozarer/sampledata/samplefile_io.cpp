/*
 * Turns the raw bytes of sample files into 16-bit buffers. Byte fetches are cut to what the stream
 * still holds, and each read moves the stream's position on. DecodePcm then walks interleaved
 * samples, with Width as its stride; Sample16 converts the integer encodings, while floats go
 * through SetSample.
 */
#include "duzozarer/sampledata/samplefile_io.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "duzozarer/sampledata/sampledata.h"
#include "platform/strings.h"

namespace audio::samplefile {

uint16_t ReadBE16(mojo::Stream& stream) {
  // Read in its own statement: the operands of | have no fixed order, so one expression could swap
  // the bytes.
  const int hi = stream.ReadUByte();
  return uint16_t(hi << 8 | stream.ReadUByte());
}

uint32_t ReadBE32(mojo::Stream& stream) {
  const uint32_t hi = ReadBE16(stream);
  return hi << 16 | ReadBE16(stream);
}

std::vector<uint8_t> ReadBytes(mojo::Stream& stream, int64_t count) {
  // A negative count gives an empty vector, and a huge one allocates no more than the bytes left.
  std::vector<uint8_t> bytes(size_t(std::clamp<int64_t>(count, 0, Remaining(stream))));
  if (bytes.empty()) return bytes;
  bytes.resize(size_t(std::max<int64_t>(0, stream.Read(bytes.data(), int64_t(bytes.size())))));
  return bytes;
}

void Refuse(const std::string& path, const std::string& why) { mojo::Print("Sample " + path + ": " + why); }

bool FitsBuffer(const std::string& path, int64_t frames, int channels) {
  // Dividing the limit avoids overflow in a product: at two bytes a sample, mono may have
  // 1073741823 frames, stereo 536870911.
  if (frames <= INT32_MAX / (2 * int64_t(channels))) return true;
  mojo::Print("Sample " + path + " too long (" + std::to_string(frames) + " frames)");
  return false;
}

int BufferRate(double hertz) {
  constexpr double kMost = 1000000;
  // NaN fails both comparisons and so gives 44100; 0.5 rounds up to 1, so the rate is never 0.
  return hertz >= 0.5 && hertz <= kMost ? int(std::lround(hertz)) : 44100;
}

int Width(Encoding encoding) {
  // In the order of Encoding.
  static constexpr int kWidths[] = {1, 2, 2, 3, 4, 4};
  static_assert(std::size(kWidths) == size_t(Encoding::Float32LE) + 1);
  return kWidths[size_t(encoding)];
}

namespace {

// One sample at p as the 16-bit value the conversions give; float samples are left to SetSample.
int16_t Sample16(const uint8_t* p, Encoding encoding) {
  switch (encoding) {
    case Encoding::Unsigned8: return int16_t((int(p[0]) - 128) * 256);
    case Encoding::Signed16LE: return int16_t(uint16_t(p[0] | p[1] << 8));
    case Encoding::Signed16BE: return int16_t(uint16_t(p[0] << 8 | p[1]));
    case Encoding::Signed24LE: return int16_t(SampleData::Convert24(p[0], p[1], p[2]));
    default: {
      int64_t v = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
      // Shifts the steps for negatives: -65536 becomes -65535 and gives 0, -65537 gives -1, and
      // the lowest value gives -32767.
      if (v < 0) v += 1;
      return int16_t(v / 65536);
    }
  }
}

}  // namespace

std::shared_ptr<mojo::AudioData> DecodePcm(const uint8_t* bytes, size_t size, int channels, Encoding encoding,
                                           int hertz) {
  if (channels != 1 && channels != 2) return nullptr;
  const size_t width = size_t(Width(encoding));
  // A partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
  const size_t frames = size / (width * size_t(channels));
  if (frames == 0 || frames > size_t(INT32_MAX / 4)) return nullptr;
  const bool stereo = channels == 2;
  auto data = std::make_shared<mojo::AudioData>(
      int(frames), stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, hertz);
  const uint8_t* p = bytes;
  for (int i = 0; i < int(frames); ++i) {
    for (int c = 0; c < channels; ++c, p += width) {
      if (encoding == Encoding::Float32LE) {
        float f;
        const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        std::memcpy(&f, &u, 4);
        data->SetSample(i, f == f ? f : 0.0f, c);  // NaN is silence
      } else if (stereo) {
        data->SetSampleStereo16(i, Sample16(p, encoding), c);
      } else {
        data->SetSampleMono16(i, Sample16(p, encoding));
      }
    }
  }
  return data;
}

}  // namespace audio::samplefile
