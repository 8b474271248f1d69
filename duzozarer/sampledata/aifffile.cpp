// AIFF/AIFC: a big-endian chunk walk (padded chunks) to COMM and SSND; only 16-bit mono or
// stereo data load, uncompressed: big-endian, or little-endian for AIFC's 'sowt'.
#include <algorithm>
#include <cmath>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/databuffer.h"
#include "platform/strings.h"

namespace audio {

using samplefile::Remaining;
using samplefile::SkipForward;

namespace {

// COMM's rate: an 80-bit extended float, big-endian (sign and 15-bit exponent, then a 64-bit
// mantissa whose top bit is the integer part). Infinity and NaN give NaN.
double ReadExtended(mojo::Stream& stream) {
  const int top = samplefile::ReadBE16(stream);
  // The upper half of the mantissa comes first in the stream, so it is read in a statement of its
  // own: the two operands of | may be evaluated in either order.
  const uint64_t hi = samplefile::ReadBE32(stream);
  const uint64_t mantissa = hi << 32 | samplefile::ReadBE32(stream);
  const int exponent = top & 0x7FFF;
  if (exponent == 0x7FFF) return std::nan("");
  // The mantissa is taken as a whole 64-bit integer, so 63 more comes off the exponent. For 44100
  // Hz the exponent is 0x400E (16398) and the mantissa is 0xAC44 shifted left by 48: 16398 - 16383
  // - 63 = -48 brings it back to 44100.
  const double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
  return top & 0x8000 ? -value : value;
}

}  // namespace

// Takes four bytes from the stream but drops the first, so the result lies between 0 and 0xFFFFFF:
// 00 01 02 03 gives 66051.
int SampleData::ReadLong(mojo::Stream& stream) {
  stream.ReadUByte();
  int b1 = stream.ReadUByte();
  int b2 = stream.ReadUByte();
  int b3 = stream.ReadUByte();
  return b1 << 16 | b2 << 8 | b3;
}

// Gives the big-endian word unsigned, 0 to 65535. The high byte has its own statement so that it
// is read first.
int SampleData::ReadShort(mojo::Stream& stream) {
  int hi = stream.ReadUByte();
  return hi << 8 | stream.ReadUByte();
}

std::string SampleData::ReadPString(mojo::Stream& stream) {
  ReadStr(stream, 4);
  return "";
}

void SampleData::LoadAifData(const std::string& path, int start, int frames, int, int channels, bool) {
  auto file = mojo::DataBuffer::Load(path);
  if (!file || frames <= 0 || start < 0 || start >= file->Length()) return;
  // Reckoned in 64 bits and cut to what follows `start`: 1000 stereo frames ask for 4000 bytes but
  // get 3000 when the file holds no more.
  const int64_t bytes = std::min<int64_t>(int64_t(frames) * 2 * channels, file->Length() - start);
  auto data = samplefile::DecodePcm(file->Data() + start, size_t(bytes), channels,
                                    samplefile::Encoding::Signed16BE, 44100);
  if (data) Data = data;
}

void SampleData::LoadAifData(mojo::Stream& stream, int frames, int, int channels, bool) {
  if (frames <= 0) return;
  // Never more frames than the stream still holds.
  const int64_t held = Remaining(stream) / (channels == 1 ? 2 : 4);
  frames = int(std::min<int64_t>(frames, held));
  if (frames <= 0) return;
  // The cast to int16_t brings back the sign that ReadShort leaves out: 0xFFFE becomes -2.
  auto word = [&stream] { return double(int16_t(ReadShort(stream))); };
  if (channels == 1) {
    auto data = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Mono16, 44100);
    for (int i = 1; i < frames; ++i) data->SetSample(i, float(word() / 15000.0));
    Data = data;
    return;
  }
  auto data = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Stereo16, 44100);
  for (int i = 0; i <= frames - 3; ++i) {
    // Stereo words are interleaved, so these two calls must keep their order: a frame's first word
    // goes to channel 0, its second to channel 1.
    data->SetSample(i, float(word() / 15000.0), 0);
    data->SetSample(i, float(word() / 15000.0), 1);
  }
  Data = data;
}

// Data is replaced only after a successful decode, so a refused file leaves the earlier sample in
// place.
void SampleData::ReadAif(const std::string& path, mojo::Stream& stream) {
  using samplefile::ReadBE16;
  using samplefile::ReadBE32;
  using samplefile::Refuse;
  if (SubStr(stream, 0, 4) != "FORM") return Refuse(path, "not an IFF file");
  // The FORM's own size is passed over; the walk is bounded by the stream's length instead.
  ReadBE32(stream);
  const std::string form = ReadStr(stream, 4);
  if (form != "AIFF" && form != "AIFC") return Refuse(path, "not an AIFF or AIFC file");
  bool comm = false;
  int channels = 0, bits = 0;
  int64_t frames = 0;
  double hertz = 0;
  std::string compression = "NONE";
  while (stream.Position() + 8 <= stream.Length()) {
    const std::string id = ReadStr(stream, 4);
    const uint32_t size = ReadBE32(stream);
    // Kept so that the seek at the end of the loop counts from the chunk's body, however much of
    // it was read.
    const int64_t body = stream.Position();
    if (id == "COMM") {
      channels = ReadBE16(stream);
      frames = ReadBE32(stream);
      bits = ReadBE16(stream);
      hertz = ReadExtended(stream);
      // The fields above take 2 + 4 + 2 + 10 = 18 bytes, so only a COMM of 22 or more has room for
      // the four-character code. Plain AIFF keeps "NONE".
      if (form == "AIFC" && size >= 22) compression = ReadStr(stream, 4);
      comm = true;
    } else if (id == "SSND") {
      const int64_t offset = ReadBE32(stream);
      ReadBE32(stream);  // block size
      if (!comm) return Refuse(path, "no COMM chunk before the sound data");
      if (bits != 16) return Refuse(path, mojo::Str(bits) + "-bit samples are not read");
      if (channels != 1 && channels != 2)
        return Refuse(path, mojo::Str(channels) + " channels: only mono and stereo are read");
      samplefile::Encoding encoding;
      if (compression == "NONE" || compression == "twos") encoding = samplefile::Encoding::Signed16BE;
      else if (compression == "sowt") encoding = samplefile::Encoding::Signed16LE;
      else return Refuse(path, "compression '" + compression + "' is not read");
      // The offset counts from the end of the block size field, so both fields must be read before
      // this skip.
      SkipForward(stream, offset);
      // The frames COMM counts, or those the file holds when it is cut short.
      const std::vector<uint8_t> bytes = samplefile::ReadBytes(stream, frames * 2 * channels);
      auto data = samplefile::DecodePcm(bytes.data(), bytes.size(), channels, encoding,
                                        samplefile::BufferRate(hertz));
      if (!data) return Refuse(path, "no sample frames in the sound data");
      Data = data;
      return;
    }
    // An odd chunk is followed by a pad byte: size 5 moves 6 bytes on. The body already lies 8
    // bytes past the chunk's start, so even size 0 makes progress and the walk ends.
    stream.Seek(std::min(body + int64_t(size) + (size & 1), stream.Length()));
  }
  Refuse(path, "no sound data (SSND) chunk");
}

}  // namespace audio
