// The engine's own voice files (.vc: a TKVC voice block, a raw 16-bit voice or a CMI Series III
// voice), .vcd files and .snd files.
#include <algorithm>

#include "duzozarer/sampledata/rawsample.h"
#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "duzozarer/synth/soundset.h"
#include "duzozarer/vcimport/cmi3format.h"
#include "duzozarer/vcimport/cmi3names.h"
#include "platform/databuffer.h"

namespace audio {

using samplefile::Refuse;
using samplefile::Remaining;

namespace {

// A raw voice is exactly this long; a Series III voice of the same length is told apart by its
// header.
constexpr int64_t kRawVoiceBytes = 16384;

bool LooksLikeSeriesIII(mojo::Stream& stream) {
  const std::string head = SampleData::SubStr(stream, 0, 20);
  stream.Seek(0);
  if (head.size() < 20 || head[0] != CMI3_VC_ID_VER3) return false;
  if (head[1] != CMI3_VC_ID_SVER0 && head[1] != CMI3_VC_ID_SVER1) return false;
  const int mpcmds = uint8_t(head[18]) * 256 + uint8_t(head[19]);
  return mpcmds == 0 || mpcmds == CMI3_VC_MPCMDS_SIZE;
}

}  // namespace

void SampleData::ReadVC(const std::string& path, mojo::Stream& stream) {
  if (ReadStr(stream, 4) == "TKVC") {
    std::string name = ReadStr(stream, 8);
    auto before = Data;
    ReadTKVC(stream, path);
    // The name belongs to the block: a block that loads nothing leaves the old name too.
    if (Data != before) Name = name;
    return;
  }
  stream.Seek(0);
  const int64_t length = stream.Length();
  if (length < 4) return Refuse(path, "too short for a voice file");
  if (length == kRawVoiceBytes && !LooksLikeSeriesIII(stream)) {
    if (auto data = LoadAs16BitRev(path, stream, 0)) Data = data;
    return;
  }
  InitCMI1();
  InitCMI2();
  InitCMI3();
  InitCMI4();
  InitCMI5();
  voice3_info(path, &stream, length);
}

void SampleData::ReadTKVC(mojo::Stream& stream, const std::string& path) {
  // The rest of a voice block, read by the sound-set's own voice-block reader: every frame the
  // block holds, as the writer wrote it, and no byte after them.
  VoiceBlock block;
  std::string error;
  if (!block.ReadAfterName(stream, error)) return Refuse(path, error);
  if (block.Frames() <= 0) return Refuse(path, "voice block holds no frames");
  Data = block.Buffer();
}

void SampleData::ReadVCD(const std::string& path, mojo::Stream& stream) {
  stream.Seek(0);
  auto data = stream.Length() < 20000 ? LoadAs8Bitflipped(path, stream) : LoadAs16Bit(path, stream, 0);
  if (!data) return Refuse(path, "too short for a sample");
  Data = data;
}

void SampleData::ReadSnd(const std::string& path, mojo::Stream& stream) {
  stream.Seek(0);
  if (stream.ReadByte() != 1 || stream.ReadByte() != 2) return Refuse(path, "not a .snd file");
  const bool stereo = SubStr(stream, 21, 1) == std::string(1, '\x01');
  auto file = mojo::DataBuffer::Load(path);
  if (!file || file->Length() < 24) return Refuse(path, "too short for a .snd file");
  const int length = file->Length();
  auto word = [&file](int64_t o) { return float(file->PeekShort(o) / 16383.0); };
  if (stereo) {
    const int n = int((length - 24) * 0.25);
    if (n <= 3) return Refuse(path, "no sample frames");
    auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Stereo16, 44100);
    // Left samples then right samples; the last three frames stay silent.
    const int m = n - 3;
    for (int i = 0; i < m; ++i) data->SetSample(i, word(24 + 2 * int64_t(i)), 0);
    for (int i = 0; i < m; ++i) data->SetSample(i, word(24 + 2 * int64_t(m) + 2 * int64_t(i)), 1);
    Data = data;
    return;
  }
  const int n = int((length - 24) * 0.5);
  if (n <= 0) return Refuse(path, "no sample frames");
  auto data = std::make_shared<mojo::AudioData>(n, mojo::AudioFormat::Mono16, 44100);
  for (int i = 0; i < n; ++i) data->SetSample(i, word(24 + 2 * int64_t(i)));
  Data = data;
}

}  // namespace audio
