// RIFF/WAVE: the reader (a chunk walk by the format's own rules: padded chunks, LIST walked
// inside, unknown chunks skipped by their size, extensible format chunks read by their
// sub-format) and the writer, which stores a buffer as plain PCM.
#include <algorithm>
#include <cstring>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/databuffer.h"
#include "platform/safesave.h"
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
  const int pad = e & 1;  // an odd-sized chunk is followed by a pad byte, counted by RIFF
  if (b == 16) {
    mojo::Print("16 bit");
    mojo::Print((c == 2 ? "stereo " : "mono ") + mojo::Str(e));
  } else {
    mojo::Print("8 bit ");
  }
  return mojo::SaveFile(path, [&](mojo::Stream& stream) {
    stream.WriteBytes("RIFF");
    stream.WriteUInt(uint32_t(e) + uint32_t(pad) + 36u);  // unsigned: a buffer of 2 GiB still fits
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
    if (pad) stream.WriteUByte(0);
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
  if (!file || frames <= 0 || start < 0 || start >= file->Length()) return;
  const int width = channels == 1 ? 3 : 6;
  const int64_t bytes = std::min<int64_t>(int64_t(frames) * width, file->Length() - start);
  auto data = samplefile::DecodePcm(file->Data() + start, size_t(bytes), channels == 1 ? 1 : 2,
                                    samplefile::Encoding::Signed24LE, 44100);
  if (data) Data = data;
}

namespace {

using samplefile::Encoding;
using samplefile::Refuse;

// What the chunk walk found: the format chunk's fields and where the sample data lie.
struct WavWalk {
  mojo::Stream& stream;
  const std::string& path;
  bool fmt = false;
  int tag = 0, channels = 0, bits = 0, hertz = 0;
  int64_t dataStart = -1, dataSize = 0;
  bool stop = false;  // a chunk that ends the walk with nothing loaded (its line is printed)

  void ReadFmt(uint32_t size) {
    if (size < 16) return;
    tag = stream.ReadUShort();
    channels = stream.ReadUShort();
    hertz = int(std::min<uint32_t>(stream.ReadUInt(), INT32_MAX));
    stream.ReadUInt();    // byte rate
    stream.ReadUShort();  // block align
    bits = stream.ReadUShort();
    // WAVE_FORMAT_EXTENSIBLE: the sub-format GUID begins with the plain format tag.
    if (tag == 0xFFFE && size >= 40) {
      SkipForward(stream, 8);  // extension size, valid bits, channel mask
      tag = stream.ReadUShort();
    }
    fmt = true;
  }

  // Where the chunk after one of `size` bytes at `body` starts. An odd-sized chunk carries
  // a pad byte, which some writers leave out: a 0 there is the pad (no chunk id starts with
  // one), anything else the next chunk's id.
  int64_t PastChunk(int64_t body, uint32_t size) {
    const int64_t end = body + int64_t(size);
    if ((size & 1) == 0 || end >= stream.Length()) return end;
    stream.Seek(end);
    return stream.ReadUByte() == 0 ? end + 1 : end;
  }

  // Walks the chunks up to `end`; true once the data chunk is found or the walk must stop.
  bool Chunks(int64_t end, int depth) {
    while (!stop && stream.Position() + 8 <= end) {
      std::string id = mojo::ToUpper(SampleData::ReadStr(stream, 4));
      mojo::Print("ID = " + id);
      const uint32_t size = stream.ReadUInt();
      const int64_t body = stream.Position();
      if (id == "DATA") {
        dataStart = body;
        dataSize = size;
        return true;
      }
      if (id == "LIST" && size >= 4 && depth == 0) {
        // The list type, then its sub-chunks, each walked like any other.
        mojo::Print("ID = " + mojo::ToUpper(SampleData::ReadStr(stream, 4)));
        if (Chunks(std::min(body + int64_t(size), end), depth + 1)) return true;
      } else if (id == "FMT ") {
        ReadFmt(size);
      } else if (id == "RLND") {
        if (SampleData::ReadStr(stream, 8) != "roifxvmc") {
          Refuse(path, "RLND chunk of another device");
          stop = true;
          return true;
        }
      }
      stream.Seek(std::min(PastChunk(body, size), stream.Length()));
    }
    return stop;
  }
};

}  // namespace

void SampleData::ReadWav(const std::string& path, mojo::Stream& stream) {
  std::string tag = SubStr(stream, 0, 4);
  mojo::Print("readwav " + tag);
  if (tag != "RIFF") return Refuse(path, "not a RIFF file");
  stream.ReadInt();  // the RIFF size: the walk is bounded by the file itself
  std::string form = mojo::ToUpper(ReadStr(stream, 4));
  mojo::Print("ID = " + form);
  if (form != "WAVE") return Refuse(path, "not a WAVE file");
  WavWalk walk{stream, path};
  walk.Chunks(stream.Length(), 0);
  if (walk.stop) return;
  if (walk.dataStart < 0) return Refuse(path, "no data chunk");
  if (!walk.fmt) return Refuse(path, "no format chunk before the data");
  if (walk.tag != 1 && walk.tag != 3)
    return Refuse(path, "format tag " + mojo::Str(walk.tag) + " is not PCM or float");
  if (walk.channels != 1 && walk.channels != 2)
    return Refuse(path, mojo::Str(walk.channels) + " channels: only mono and stereo are read");
  Encoding encoding;
  if (walk.tag == 3 && walk.bits == 32) {
    encoding = Encoding::Float32LE;
  } else if (walk.tag == 1 && walk.bits == 8) {
    encoding = Encoding::Unsigned8;
  } else if (walk.tag == 1 && walk.bits == 16) {
    encoding = Encoding::Signed16LE;
  } else if (walk.tag == 1 && walk.bits == 24) {
    encoding = Encoding::Signed24LE;
  } else if (walk.tag == 1 && walk.bits == 32) {
    encoding = Encoding::Signed32LE;
  } else {
    return Refuse(
        path, mojo::Str(walk.bits) + "-bit " + (walk.tag == 3 ? "float" : "PCM") + " samples are not read");
  }
  // A size of 0 means "to the end of the file"; a size beyond the file is cut to what is there.
  stream.Seek(walk.dataStart);
  const int64_t held = Remaining(stream);
  const int64_t size = walk.dataSize == 0 || walk.dataSize > held ? held : walk.dataSize;
  // Frames past what one buffer of the file's channels holds are refused before reading.
  if (!samplefile::FitsBuffer(path, size / (samplefile::Width(encoding) * walk.channels), walk.channels))
    return;
  const std::vector<uint8_t> bytes = samplefile::ReadBytes(stream, size);
  // Every width keeps the file's rate, so that a sample saved again plays as it did.
  auto data = samplefile::DecodePcm(bytes.data(), bytes.size(), walk.channels, encoding,
                                    samplefile::BufferRate(walk.hertz));
  if (!data) return Refuse(path, "no sample frames in the data chunk");
  Data = data;
}

}  // namespace audio
