/*
 * Turns headerless sample files, and the CMI RAM disk, into new mono 16-bit buffers at 44100 Hz.
 * For files, the caller's stream supplies only the length, from which the frame count is worked
 * out; the contents are loaded again by path and read at byte offsets. Word formats share one loop
 * and most byte formats another, which takes the conversion as a function. The RAM disk loader
 * reads no file and depends on an image having been decoded beforehand. A null result means that
 * nothing was loaded.
 */
#include "duzozarer/sampledata/rawsample.h"

#include <cmath>
#include <cstdint>

#include "duzozarer/sampledata/imagedisk.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/databuffer.h"
#include "platform/strings.h"

namespace audio {

namespace {

using samplefile::FitsBuffer;

std::shared_ptr<mojo::AudioData> NewMono(int64_t frames) {
  return std::make_shared<mojo::AudioData>(int(frames), mojo::AudioFormat::Mono16, 44100);
}

// The upper half is moved down by 65535, so results run from -32767 to 32767: 32768 gives -32767,
// and both 0 and 65535 give 0.
int16_t Word(unsigned w) { return static_cast<int16_t>(w < 32768 ? int(w) : int(w) - 65535); }

// Frame counts are reckoned in single precision, as the sampler files were.
int64_t Half(int64_t bytes) { return static_cast<int64_t>(static_cast<float>(bytes) * 0.5f); }

// The whole file and a new buffer of `frames` for it to fill; both null, and the line said,
// when no buffer holds that many frames or the file cannot be read.
struct Source {
  std::shared_ptr<mojo::DataBuffer> file;
  std::shared_ptr<mojo::AudioData> data;
};

Source Open(const std::string& path, int64_t frames) {
  // Checked before the load, so a file with too many frames is refused without being read.
  if (!FitsBuffer(path, frames)) return {};
  auto file = mojo::DataBuffer::Load(path);
  if (!file) {
    mojo::Print("Sample " + path + " not read");
    return {};
  }
  return {file, NewMono(frames)};
}

std::shared_ptr<mojo::AudioData> Words(const std::string& path, int64_t frames, int64_t offset, bool loud,
                                       float gain) {
  auto [file, data] = Open(path, frames);
  // Testing `data` is enough, since Open gives both pointers or neither.
  if (!data) return nullptr;
  for (int64_t i = 0; i < frames; ++i) {
    int16_t v = Word(file->PeekUShort(offset + i * 2));
    // The scaled value is cut toward zero and only its low 16 bits are kept, so it wraps past the
    // range: 20000 with a gain of 2 makes 40000, stored as -25536. The product must fit in 32
    // bits.
    if (loud)
      v = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(std::trunc(float(v) * gain))));
    data->SetSampleMono16(int(i), v);
  }
  return data;
}

}  // namespace

std::shared_ptr<mojo::AudioData> LoadAs16Bit(const std::string& path, mojo::Stream& stream, int offset) {
  mojo::Print("load as 16bit");
  // An odd last byte is dropped: 1001 bytes after the offset make 500 frames. An offset past the
  // end gives a negative count, which the next test turns away.
  int64_t n = Half(stream.Length() - offset);
  if (n < 2) return nullptr;
  return Words(path, n, offset, false, 1);
}

std::shared_ptr<mojo::AudioData> LoadAs16BitRev(const std::string& path, mojo::Stream& stream, int offset) {
  mojo::Print("load as 16bit rev");
  int64_t n = Half(stream.Length() - offset);
  if (n < 2) return nullptr;
  return Words(path, n, offset, false, 1);
}

std::shared_ptr<mojo::AudioData> LoadAs16Bit64(const std::string& path, mojo::Stream& stream, int offset) {
  int64_t c = Half(stream.Length() - offset);
  if (c < 2) return nullptr;
  // Rounds down to a multiple of 64 frames: 1000 becomes 960.
  return Words(path, c - c % 64, offset, false, 1);
}

std::shared_ptr<mojo::AudioData> LoadAs16BitLoud(const std::string& path, mojo::Stream& stream, float gain,
                                                 int offset) {
  mojo::Print("load as 16bit load offset= " + std::to_string(offset));
  int64_t n = Half(stream.Length() - 8 * int64_t(offset));
  if (n < 2) return nullptr;
  return Words(path, n, offset, true, gain);
}

namespace {
// One byte makes one frame; `convert` gets the byte as 0 to 255 and returns the float sample.
template <typename Convert>
std::shared_ptr<mojo::AudioData> Bytes(const std::string& path, int64_t frames, int64_t offset,
                                       Convert convert) {
  auto [file, data] = Open(path, frames);
  if (!data) return nullptr;
  for (int64_t i = 0; i < frames; ++i) data->SetSample(int(i), convert(file->PeekUByte(offset + i)));
  return data;
}
}  // namespace

std::shared_ptr<mojo::AudioData> LoadAs8BitSam(const std::string& path, mojo::Stream& stream, int offset) {
  int64_t length = stream.Length();
  // An offset at or past the end leaves nothing to read: nothing is loaded.
  if (length < 2 || length - offset <= 0) return nullptr;
  return Bytes(path, length - offset, offset, [](int b) {
    // Bytes 0 to 127 become 1 to 128, and 128 to 255 become -127 to 0. With the factor 0.0064
    // below, the output runs from -0.8128 to 0.8192.
    int v = b < 128 ? b + 1 : b - 255;
    return float(v) * 128.0f * 0.00005f;
  });
}

std::shared_ptr<mojo::AudioData> LoadAs8BitLog(const std::string& path, mojo::Stream& stream) {
  int64_t length = stream.Length();
  if (length < 2) return nullptr;
  return Bytes(path, length, 0, [](int b) {
    int m = b & 0x7F;
    float f = float(m) / 127.0f;
    // The top bit is the sign and the magnitude grows with the fourth power of the low seven: m =
    // 127 gives 32385, or about 0.81 after scaling, while m = 64 gives only 2088, or about 0.052.
    float magnitude = std::trunc(((f * 255.0f) * f) * f * float(m));
    return (b & 0x80 ? -magnitude : magnitude) * 0.000025f;
  });
}

std::shared_ptr<mojo::AudioData> LoadAs8Bitflipped(const std::string& path, mojo::Stream& stream) {
  mojo::Print("Load as 8bit flipped");
  int64_t length = stream.Length();
  mojo::Print("frames= " + std::to_string(length));
  // At least two bytes are needed, or the read at length - 2 below would fall before the file's
  // start.
  if (length < 2) return nullptr;
  const Source source = Open(path, length);
  const auto& data = source.data;
  if (!data) return nullptr;
  auto v = [&source](int64_t k) {
    int b = source.file->PeekUByte(k);
    // The polarity is turned over: byte 127 gives -32512, byte 128 gives 32512, and both 0 and 255
    // give 0.
    return float(b < 128 ? -256 * b : (255 - b) * 256);
  };
  data->SetSample(0, v(0) * 0.5f * 0.000025f);
  // Each of these samples is the mean of its own byte's value and the one before; sample 0 above
  // is halved as if silence came before it.
  for (int64_t k = 1; k <= length - 2; ++k) data->SetSample(int(k), (v(k - 1) + v(k)) * 0.5f * 0.000025f);
  data->SetSample(int(length - 1), v(length - 2) * 0.000025f);
  return data;
}

std::shared_ptr<mojo::AudioData> ReadEB2(const std::string& path, mojo::Stream& stream) {
  // The first 29000 bytes are skipped, so a file needs at least 29004 for the two frames
  // LoadAs16Bit demands.
  return LoadAs16Bit(path, stream, 29000);
}

std::shared_ptr<mojo::AudioData> ReadEMUISO(const std::string& path, mojo::Stream& stream) {
  stream.Seek(0);
  // Starting at byte 1 pairs bytes 1 and 2, then 3 and 4, so each word straddles two of those an
  // even offset would read.
  return LoadAs16BitRev(path, stream, 1);
}

std::shared_ptr<mojo::AudioData> ReadSAM(const std::string& path, mojo::Stream& stream) {
  return LoadAs8BitSam(path, stream, 16);
}

std::shared_ptr<mojo::AudioData> LoadIMD(int index) {
  if (index < 0) return nullptr;
  // Without a decoded disk the RAM disk is all zero: full-scale DC, not a sample.
  if (CMIRamDiskBytes <= 0) {
    mojo::Print("loading CMI: no disk image loaded");
    return nullptr;
  }
  // The range is tested before the slot is looked at; slots after the catalogue's last entry are
  // empty.
  if (index >= int(CMIFileStructure.size()) || !CMIFileStructure[size_t(index)]) {
    mojo::Print("loading CMI: no catalogue entry " + std::to_string(index));
    return nullptr;
  }
  const auto& entry = CMIFileStructure[size_t(index)];
  mojo::Print("loading CMI " + entry->name);
  // The disk's bytes only: the RAM disk past them is no sample.
  auto data = NewMono(CMIRamDiskBytes);
  // Subtracting from 128 centres and inverts the byte: 128 gives 0, 1 gives 1.0 and 255 gives
  // -1.0. Byte 0 wraps to -128, just below -1.
  for (int i = 0; i < CMIRamDiskBytes; ++i)
    data->SetSample(i, float(static_cast<int8_t>(static_cast<uint8_t>(128 - CMIRamDisk[size_t(i)])) / 127.0));
  return data;
}

}  // namespace audio
