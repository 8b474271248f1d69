// RIFF/WAVE: the reader (a chunk walk that hands 8- and 16-bit data to the platform decoder and
// reads 24-bit data itself) and the writer, which stores a buffer as plain PCM.
#include <algorithm>
#include <cstring>

#include "duzozarer/sampledata/samplefile_io.h"
#include "duzozarer/sampledata/sampledata.h"
#include "platform/databuffer.h"
#include "platform/safesave.h"
#include "platform/sound.h"
#include "platform/strings.h"

namespace audio {

using samplefile::Remaining;
using samplefile::SkipForward;

bool SampleData::Save(const std::string& path) const {
  if (path.empty() || !Data) return false;
  mojo::Print("Save " + path);
  const int c = Data->Stereo() ? 2 : 1;
  const int b = Data->Bits();
  const int e = Data->Size();
  const int align = c * b / 8;
  if (b == 16) {
    mojo::Print("16 bit");
    mojo::Print((c == 2 ? "stereo " : "mono ") + mojo::Str(e));
  } else {
    mojo::Print("8 bit ");
  }
  return mojo::SaveFile(path, [&](mojo::Stream& stream) {
    stream.WriteBytes("RIFF");
    stream.WriteInt(e + 36);
    stream.WriteBytes("WAVE");
    stream.WriteBytes("fmt ");
    stream.WriteInt(16);
    stream.WriteShort(1);
    stream.WriteShort(int16_t(c));
    stream.WriteInt(Data->Hertz());
    stream.WriteInt(Data->Hertz() * align);
    stream.WriteShort(int16_t(align));
    stream.WriteShort(int16_t(b));
    stream.WriteBytes("data");
    stream.WriteInt(e);
    if (e > 0) stream.Write(Data->Samples(), e);
  });
}

int SampleData::Convert24(uint8_t b0, uint8_t b1, uint8_t b2) {
  int v = b0 | b1 << 8 | b2 << 16;
  if (v > 0x7FFFFF) v -= 0xFFFFFF;
  return v / 256;
}

int SampleData::ReadRlndInt(mojo::Stream& stream) {
  int b0 = stream.ReadUByte();
  int b1 = stream.ReadUByte();
  int b2 = stream.ReadUByte();
  stream.ReadUByte();
  return b0 | b1 << 8 | b2 << 16;
}

void SampleData::LoadAifData24(const std::string& path, int start, int frames, int, int channels) {
  auto file = mojo::DataBuffer::Load(path);
  if (!file || frames <= 0) return;
  const bool stereo = channels != 1;
  auto data = std::make_shared<mojo::AudioData>(frames, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16,
                                                44100);
  if (data->Length() != frames) return;
  auto at = [&](int64_t o) {
    return Convert24(file->PeekUByte(o), file->PeekUByte(o + 1), file->PeekUByte(o + 2));
  };
  for (int i = 0; i < frames; ++i) {
    if (stereo) {
      int64_t o = start + int64_t(i) * 6;
      data->SetSampleStereo16(i, int16_t(at(o)), 0);
      data->SetSampleStereo16(i, int16_t(at(o + 3)), 1);
    } else {
      data->SetSampleMono16(i, int16_t(at(start + int64_t(i) * 3)));
    }
  }
  Data = data;
}

void SampleData::ReadWav(const std::string& path, mojo::Stream& stream) {
  std::string tag = SubStr(stream, 0, 4);
  mojo::Print("readwav " + tag);
  if (tag != "RIFF") return;
  const int64_t riffSize = stream.ReadInt();
  int channels = 0;
  int bits = 0;
  // The RIFF size may exceed the file: the end of the stream ends the walk as well.
  while (stream.Position() < riffSize && !stream.Eof()) {
    std::string id = mojo::ToUpper(ReadStr(stream, 4));
    mojo::Print("ID = " + id);
    if (id == "WAVE" || id == "ADTL" || id == "INFO") continue;
    if (id == "LIST") {
      stream.ReadInt();
      continue;
    }
    if (id == "FMT ") {
      int64_t size = stream.ReadInt();
      int tagValue = stream.ReadShort();
      if (tagValue == 1 || tagValue == 3) {
        channels = stream.ReadUShort();
        SkipForward(stream, 8);
        stream.ReadUShort();
        bits = stream.ReadUShort();
        SkipForward(stream, size - 16);
      } else {
        SkipForward(stream, size - 2);
      }
      continue;
    }
    if (id == "RLND") {
      stream.ReadInt();
      if (ReadStr(stream, 8) != "roifxvmc") return;
      SkipForward(stream, 3 + 16 + 16 + 1 + 140 + 13 + 423);
      continue;
    }
    if (id == "DATA") {
      int64_t size = stream.ReadInt();
      const int64_t start = stream.Position();
      // 0 means "to the end of the file"; a size beyond the file is cut to what is there.
      if (size <= 0 || size > Remaining(stream)) size = Remaining(stream);
      int frameBytes = (bits / 8) * channels;
      if (channels != 0 && bits != 0 && frameBytes > 0) {
        if (bits == 24) {
          LoadAifData24(path, int(start), int(size / frameBytes), 0, channels);
        } else if (bits == 16 || bits == 8) {
          auto data = mojo::LoadALBuffer(path);
          if (data) Data = data;
        }
      }
      return;
    }
    int64_t size = stream.ReadInt();
    if (size > 0 && stream.Position() + size < stream.Length()) stream.Seek(stream.Position() + size);
  }
}

}  // namespace audio
