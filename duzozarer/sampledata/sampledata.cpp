#include "duzozarer/sampledata/sampledata.h"

#include "duzozarer/sampledata/rawsample.h"
#include "duzozarer/sampledata/rolandimage.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/canvas.h"
#include "platform/filesystem.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "zindle/ux/files.h"

namespace audio {

SoundSlotsGuard soundSlotsGuard;
std::array<std::shared_ptr<SampleData>, 16> sound;

namespace {
std::shared_ptr<mojo::AudioData> CopyOf(const std::shared_ptr<mojo::AudioData>& data) {
  if (!data) return nullptr;
  auto copy = data->Copy();
  if (copy) copy->Path(data->SourcePath());
  return copy;
}
}  // namespace

SampleData::SampleData(const std::shared_ptr<mojo::AudioData>& data) : Data(CopyOf(data)) {}

SampleData::SampleData(const SampleData& other) : Data(CopyOf(other.Data)) {}

SampleData::SampleData(const std::string& path) {
  mojo::Print("SampleData New = " + path);
  Load(path);
}

SampleData::SampleData(int length, bool stereo) {
  Data = std::make_shared<mojo::AudioData>(
      std::max(0, length), stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, 44100);
  Data->Clear();
}

SampleData::SampleData(int length) : SampleData(length, false) {}

void SampleData::Copy(const SampleData& other) {
  if (other.Data) Data = other.Data->Copy();
}

void SampleData::Draw(mojo::Canvas& canvas, float x, float y, float width, float height) const {
  if (Data && Data->Stereo()) {
    canvas.DrawLine(x, y + height * 0.25f, x + width, y + height * 0.25f);
    canvas.DrawLine(x, y + height * 0.75f, x + width, y + height * 0.75f);
  } else {
    canvas.DrawLine(x, y + height * 0.5f, x + width, y + height * 0.5f);
  }
}

// The stream gives only the bytes it holds (none for a count <= 0), so a garbage count
// allocates no more than that.
std::string SampleData::ReadStr(mojo::Stream& stream, int count) { return stream.ReadString(count); }

std::string SampleData::SubStr(mojo::Stream& stream, int position, int count) {
  stream.Seek(position);
  return ReadStr(stream, count);
}

void SampleData::RunReader(const zindle::FileKind& row, const std::string& path, mojo::Stream& stream) {
  // Raw and sampler-image loaders give a new buffer, or null to keep the one there is.
  auto Keep = [this, &path](std::shared_ptr<mojo::AudioData> data) {
    if (data) Data = std::move(data);
    else samplefile::Refuse(path, "too short for this kind of file");
  };
  using zindle::SampleReader;
  switch (row.reader) {
    case SampleReader::ALBuffer: {
      auto data = mojo::LoadALBuffer(path);
      if (data) Data = data;
      break;
    }
    case SampleReader::Wav: ReadWav(path, stream); break;
    case SampleReader::Aif: ReadAif(path, stream); break;
    case SampleReader::AmigaIFF: ReadAmigaIFF(path, stream); break;
    case SampleReader::VC: ReadVC(path, stream); break;
    case SampleReader::VCD: ReadVCD(path, stream); break;
    case SampleReader::Snd: ReadSnd(path, stream); break;
    case SampleReader::As16Bit: Keep(LoadAs16Bit(path, stream, int(row.offset))); break;
    case SampleReader::As16BitRev: Keep(LoadAs16BitRev(path, stream, int(row.offset))); break;
    case SampleReader::As16Bit64: Keep(LoadAs16Bit64(path, stream, int(row.offset))); break;
    case SampleReader::As16BitLoud:
      Keep(LoadAs16BitLoud(path, stream, float(row.gain), int(row.offset)));
      break;
    case SampleReader::As8BitSam: Keep(LoadAs8BitSam(path, stream, int(row.offset))); break;
    case SampleReader::As8BitLog: Keep(LoadAs8BitLog(path, stream)); break;
    case SampleReader::EB2: Keep(ReadEB2(path, stream)); break;
    case SampleReader::EMUISO: Keep(ReadEMUISO(path, stream)); break;
    case SampleReader::SAM: Keep(ReadSAM(path, stream)); break;
    case SampleReader::Out: Keep(ReadOut(path, stream)); break;
    case SampleReader::None:
      break;
      // No default: a Reader without its case here is a -Wswitch warning, not a format that
      // silently loads nothing.
  }
}

bool SampleData::Load(const std::string& given) {
  std::string path = given;
  if (mojo::ToLower(mojo::Left(path, 7)) == "asset::") path = mojo::AssetsDir() + path.substr(7);
  if (path.empty()) return false;
  auto stream = mojo::Stream::Open(path, "r");
  if (!stream || !stream->IsOpen()) {
    mojo::Print("Sample " + path + " not opened");
    return false;
  }
  // The reader is the row of the lower-cased extension in the file-kind table, which file
  // lists show kinds from: what they show as a sample file is what loads.
  const std::string ext = mojo::ToLower(mojo::ExtractExt(path));
  const zindle::FileKind* row =
      ext.size() > 1 ? zindle::FindFileKind(std::string_view(ext).substr(1)) : nullptr;
  const LoadRule rule(*this);
  if (row) RunReader(*row, path, *stream);
  stream->Close();
  if (!rule.Loaded(*this)) {
    // Some formats read a file too short for one frame as an empty buffer: nothing loaded.
    if (Data && Data->Length() == 0) samplefile::Refuse(path, "holds no frames; the sample is kept");
    rule.Restore(*this);
    return false;
  }
  Data->Path(path);
  return true;
}

LoadRule::LoadRule(const SampleData& sample)
    : data_(sample.Data), path_(sample.Data ? sample.Data->SourcePath() : ""), name_(sample.Name) {}

bool LoadRule::Loaded(const SampleData& sample) const {
  return sample.Data && sample.Data != data_ && sample.Data->Length() > 0;
}

void LoadRule::Restore(SampleData& sample) const {
  sample.Data = data_;
  if (data_) data_->Path(path_);
  sample.Name = name_;
}

bool LoadRule::Holds(const SampleData& sample, bool answer, const std::string& opened) const {
  if (answer) return Loaded(sample) && sample.Data->SourcePath() == opened;
  return sample.Data == data_ && (!data_ || data_->SourcePath() == path_) && sample.Name == name_;
}

void SampleData::LoadIMD(int index) {
  if (auto data = audio::LoadIMD(index)) Data = data;
}

}  // namespace audio
