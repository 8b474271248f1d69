// Amiga IFF 8SVX and 16SV, found by walking the FORM's chunks to BODY, and headerless 8-bit
// data read the same way. 8SVX data are signed, as the format defines; only headerless data,
// whose kind nothing states, are taken as unsigned when so many samples land near full scale
// that they must be. 16SV words are big-endian like every number of an IFF file. A CHAN of 6
// makes either kind stereo, stored as a block of left samples, then one of right samples.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/strings.h"

namespace audio {

using samplefile::ReadBE32;
using samplefile::Refuse;
using samplefile::Remaining;

namespace {
// The sizes of the files this reader serves count 24 bits: no chunk, and no headerless body
// either, holds more sample data than this. More is refused whole, not cut.
constexpr int64_t kMaxChunkBytes = 0xFFFFFF;
constexpr const char* kTooLarge = "more sample data than an IFF chunk holds";
constexpr const char* kNoStereoFrame = "the BODY holds no whole stereo frame";

// Stereo data of either kind: the left channel's block of `samples` / 2 samples, then the
// right one's, sample(i) the i-th. A BODY cut short after `held` samples holds the frames
// whose right sample is there; null when there is none.
template <typename Sample>
std::shared_ptr<mojo::AudioData> StereoBlocks(int held, int samples, int hertz, const Sample& sample) {
  const int half = samples / 2;
  const int frames = std::max(0, std::min(held, 2 * half) - half);
  if (frames == 0) return nullptr;
  auto data = std::make_shared<mojo::AudioData>(frames, mojo::AudioFormat::Stereo16, hertz);
  for (int i = 0; i < frames; ++i) {
    data->SetSampleStereo16(i, sample(i), 0);
    data->SetSampleStereo16(i, sample(half + i), 1);
  }
  return data;
}
}  // namespace

void SampleData::ReadAmigaIFF(const std::string& path, mojo::Stream& stream) { LoadIFF(path, stream); }

void SampleData::LoadIFFRaw(const std::string& path, mojo::Stream& stream) {
  LoadIFFData(path, stream, int(std::clamp<int64_t>(stream.Length() - 16, 0, INT32_MAX)), 16);
}

void SampleData::LoadIFFData(const std::string& path, mojo::Stream& stream, int count, int start) {
  LoadIFFData(path, stream, count, start, true, false);
}

void SampleData::LoadIFFData(const std::string& path, mojo::Stream& stream, int count, int start,
                             bool mayBeUnsigned, bool stereo, int hertz) {
  if (!stream.IsOpen() || count < 128 || start >= stream.Length())
    return Refuse(path, "fewer than 128 samples");
  stream.Seek(start);
  // A BODY larger than the rest of the file gives the frames the file holds; more than a
  // chunk holds is refused before it is read.
  const int64_t held = std::min<int64_t>(count, Remaining(stream));
  if (held > kMaxChunkBytes) return Refuse(path, kTooLarge);
  const std::vector<uint8_t> bytes = samplefile::ReadBytes(stream, held);
  const int n = int(bytes.size());
  auto convert = [](int b) { return b < 128 ? b * 256 : b * 256 - 65535; };
  if (stereo) {
    auto data = StereoBlocks(n, count, hertz, [&](int i) { return int16_t(convert(bytes[size_t(i)])); });
    if (!data) return Refuse(path, kNoStereoFrame);
    Data = data;
    return;
  }
  auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Mono16, hertz);
  int loud = 0;
  for (int i = 0; i < n; ++i) {
    const int v = convert(bytes[size_t(i)]);
    data->SetSampleMono16(i, int16_t(v));
    if (std::abs(v) > 31000) ++loud;
  }
  if (mayBeUnsigned && count >= 11000 && loud >= 0.1 * count) {
    // Unsigned data, silence at 128: byte 0 is the bottom of the range, 255 the top.
    auto fromUnsigned = [](int b) { return b < 128 ? (b - 128) * 256 + 1 : (b - 128) * 256; };
    for (int i = 0; i < n; ++i) data->SetSampleMono16(i, int16_t(fromUnsigned(bytes[size_t(i)])));
  }
  Data = data;
}

void SampleData::LoadIFF16Data(const std::string& path, mojo::Stream& stream, int count, int hertz,
                               bool stereo) {
  const int n = int(count * 0.5);
  if (n < 128) return Refuse(path, "fewer than 128 samples");
  const int64_t held = std::min<int64_t>(n, Remaining(stream) / 2);
  if (held <= 0) return Refuse(path, "no sample data");
  if (held * 2 > kMaxChunkBytes) return Refuse(path, kTooLarge);
  const std::vector<uint8_t> bytes = samplefile::ReadBytes(stream, held * 2);
  const int words = int(bytes.size() / 2);
  auto word = [&bytes](int i) {
    const int w = bytes[size_t(2 * i)] << 8 | bytes[size_t(2 * i + 1)];
    return int16_t(w >= 32768 ? w - 65535 : w);
  };
  if (stereo) {
    auto data = StereoBlocks(words, n, hertz, word);
    if (!data) return Refuse(path, kNoStereoFrame);
    Data = data;
    return;
  }
  auto data = std::make_shared<mojo::AudioData>(words, mojo::AudioFormat::Mono16, hertz);
  for (int i = 0; i < words; ++i) data->SetSampleMono16(i, word(i));
  Data = data;
}

void SampleData::LoadIFF(const std::string& path, mojo::Stream& stream) {
  if (SubStr(stream, 0, 4) != "FORM") {
    LoadIFFRaw(path, stream);
    return;
  }
  ReadBE32(stream);
  const std::string form = ReadStr(stream, 4);
  if (form != "8SVX" && form != "16SV") return Refuse(path, "not an 8SVX or 16SV file");
  bool stereo = false;
  int hertz = 44100;
  while (stream.Position() + 8 <= stream.Length()) {
    const std::string id = ReadStr(stream, 4);
    const uint32_t size = ReadBE32(stream);
    const int64_t body = stream.Position();
    if (id == "VHDR" && size >= 16) {
      samplefile::SkipForward(stream, 12);  // the sample counts
      hertz = samplefile::BufferRate(samplefile::ReadBE16(stream));
      samplefile::SkipForward(stream, 1);  // the octaves
      if (stream.ReadUByte() != 0) return Refuse(path, "compressed sample data are not read");
    } else if (id == "CHAN" && size >= 4) {
      stereo = ReadBE32(stream) == 6;
    } else if (id == "BODY") {
      const int count = int(std::min<uint32_t>(size, INT32_MAX));
      if (form == "8SVX")
        LoadIFFData(path, stream, count, int(std::min<int64_t>(body, INT32_MAX)), false, stereo, hertz);
      else LoadIFF16Data(path, stream, count, hertz, stereo);
      return;
    }
    stream.Seek(std::min(body + int64_t(size) + (size & 1), stream.Length()));
  }
  Refuse(path, "no BODY chunk");
}

}  // namespace audio
