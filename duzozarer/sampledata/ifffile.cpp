// Amiga IFF 8SVX and 16SV, and headerless 8-bit data read the same way. 8-bit data are taken as
// signed unless so many samples land near full scale that they must be unsigned.
#include <algorithm>
#include <cmath>
#include <vector>

#include "duzozarer/sampledata/samplefile_io.h"
#include "duzozarer/sampledata/sampledata.h"

namespace audio {

using samplefile::Remaining;
using samplefile::SkipForward;

void SampleData::ReadAmigaIFF(const std::string& path, mojo::Stream& stream) { LoadIFF(path, stream); }

void SampleData::LoadIFFRaw(const std::string& path, mojo::Stream& stream) {
  LoadIFFData(path, stream, int(std::min<int64_t>(stream.Length() - 16, INT32_MAX)), 16);
}

void SampleData::LoadIFFData(const std::string&, mojo::Stream& stream, int count, int start) {
  if (!stream.IsOpen() || count < 128 || start >= stream.Length()) return;
  stream.Seek(start);
  // Frames beyond the end of the file stay silent; only the bytes that are there are read.
  std::vector<uint8_t> bytes(size_t(std::min<int64_t>(count, Remaining(stream))));
  bytes.resize(size_t(std::max<int64_t>(0, stream.Read(bytes.data(), int64_t(bytes.size())))));
  auto data = std::make_shared<mojo::AudioData>(count, mojo::AudioFormat::Mono16, 44100);
  if (data->Length() != count) return;
  const int n = int(bytes.size());
  int loud = 0;
  for (int i = 0; i < n; ++i) {
    int b = bytes[size_t(i)];
    int v = b < 128 ? b * 256 : b * 256 - 65535;
    data->SetSampleMono16(i, int16_t(v));
    if (std::abs(v) > 31000) ++loud;
  }
  if (count >= 11000 && loud >= 0.1 * count) {
    for (int i = 0; i < n; ++i) {
      int s = data->GetSampleMono16(i);
      data->SetSampleMono16(i, int16_t(uint16_t(s > 0 ? s + 32767 + 2 : s + 32767)));
    }
  }
  Data = data;
}

void SampleData::LoadIFF16Data(const std::string&, mojo::Stream& stream, int count) {
  const int n = int(count * 0.5);
  if (n < 128) return;
  auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Mono16, 44100);
  if (data->Length() != n) return;
  const int held = int(std::min<int64_t>(n, Remaining(stream) / 2));
  for (int i = 0; i < held; ++i) {
    int w = stream.ReadUShort();
    data->SetSampleMono16(i, int16_t(w >= 32768 ? w - 65535 : w));
  }
  Data = data;
}

void SampleData::LoadIFF(const std::string& path, mojo::Stream& stream) {
  if (SubStr(stream, 0, 4) != "FORM") {
    LoadIFFRaw(path, stream);
    return;
  }
  stream.Seek(0);
  bool form = false, svx8 = false, sv16 = false;
  while (!(form && (svx8 || sv16))) {
    if (stream.Eof()) return;
    std::string id = ReadStr(stream, 4);
    ReadStr(stream, 4);
    form = form || id == "FORM";
    svx8 = svx8 || id == "8SVX";
    sv16 = sv16 || id == "16SV";
  }
  // Unknown four bytes move the walk on by four, until a known chunk or the end of the file.
  while (!stream.Eof()) {
    std::string id = ReadStr(stream, 4);
    if (id == "NAME" || id == "CHAN" || id == "ANNO" || id == "AUTH") {
      SkipForward(stream, ReadLong(stream));
    } else if (id == "BODY") {
      const int size = ReadLong(stream);
      if (svx8)
        LoadIFFData(path, stream, size, 220);
      else
        LoadIFF16Data(path, stream, size);
      return;
    }
  }
}

}  // namespace audio
