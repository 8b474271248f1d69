// The engine's own voice files (.vc, a TKVC voice block), .vcd files and .snd files.
#include <algorithm>

#include "duzozarer/sampledata/samplefile_io.h"
#include "duzozarer/sampledata/sampledata.h"
#include "platform/databuffer.h"

namespace audio {

using samplefile::Remaining;

void SampleData::ReadVC(const std::string& path, mojo::Stream& stream) {
  (void)path;
  if (ReadStr(stream, 4) == "TKVC") {
    std::string name = ReadStr(stream, 8);
    auto before = Data;
    ReadTKVC(stream);
    // The name belongs to the block: a block that loads nothing leaves the old name too.
    if (Data != before) Name = name;
    return;
  }
  stream.Seek(0);
  // Raw 16-bit voices and CMI Series III voices are read by the sampler-image loaders.
}

void SampleData::ReadTKVC(mojo::Stream& stream) {
  const int channels = stream.ReadUByte();
  const int64_t n = int64_t(stream.ReadInt()) - 1;
  if (n <= 0) return;
  const bool stereo = channels == 2;
  // A frame count beyond the file is cut to the frames the file holds.
  const int frames = int(std::min<int64_t>(n, Remaining(stream) / (stereo ? 4 : 2)));
  if (frames <= 0) return;
  auto data = std::make_shared<mojo::AudioData>(frames, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16,
                                                44100);
  for (int i = 0; i < frames; ++i) {
    if (stereo) {
      int16_t l = stream.ReadShort();
      data->SetSampleStereo16(i, l, 0);
      data->SetSampleStereo16(i, stream.ReadShort(), 1);
    } else {
      data->SetSampleMono16(i, stream.ReadShort());
    }
  }
  Data = data;
}

void SampleData::ReadVCD(const std::string& path, mojo::Stream& stream) {
  (void)path;
  stream.Seek(0);
}

void SampleData::ReadSnd(const std::string& path, mojo::Stream& stream) {
  stream.Seek(0);
  if (stream.ReadByte() != 1 || stream.ReadByte() != 2) return;
  const bool stereo = SubStr(stream, 21, 1) == std::string(1, '\x01');
  auto file = mojo::DataBuffer::Load(path);
  if (!file || file->Length() < 24) return;
  const int length = file->Length();
  auto word = [&file](int64_t o) { return float(file->PeekShort(o) / 16383.0); };
  if (stereo) {
    const int n = int((length - 24) * 0.25);
    if (n <= 0) return;
    auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Stereo16, 44100);
    // Left samples then right samples; the last three frames stay silent.
    const int m = n - 3;
    for (int i = 0; i < m; ++i) data->SetSample(i, word(24 + 2 * int64_t(i)), 0);
    for (int i = 0; i < m; ++i) data->SetSample(i, word(24 + 2 * int64_t(m) + 2 * int64_t(i)), 1);
    Data = data;
    return;
  }
  const int n = int((length - 24) * 0.5);
  if (n <= 0) return;
  auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < n; ++i) data->SetSample(i, word(24 + 2 * int64_t(i)));
  Data = data;
}

}  // namespace audio
