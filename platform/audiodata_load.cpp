// Sample-file decoding for AudioData::Load: RIFF WAVE (PCM 8/16/24/32-bit and 32-bit float,
// mono or stereo) by our own parser, Ogg Vorbis through libvorbisfile. Every count in a file is
// checked against what the file holds; a file that cannot be decoded prints one line and gives
// null.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audiodata.h"
#include "platform/audiodata_load.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "platform/strings.h"

#include <vorbis/vorbisfile.h>

namespace mojo {

namespace {

// Files larger than this are refused instead of read whole.
constexpr int64_t kMaxFileBytes = int64_t(1) << 30;

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  return LoadBytes(path, bytes, kMaxFileBytes);
}

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

std::shared_ptr<AudioData> Fail(const std::string& why, const std::string& path) {
  Print("AudioData.Load: " + why + " " + path);
  return nullptr;
}

// One sample of `bits` width at p, as a signed 16-bit value.
int16_t To16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    if (!(f == f)) f = 0;  // NaN
    f = std::clamp(f, -1.0f, 1.0f);
    return int16_t(f * 32767.0f);
  }
  switch (bits) {
    case 24: return int16_t(U16(p + 1));
    case 32: return int16_t(U16(p + 2));
    default: return int16_t(U16(p));
  }
}

std::shared_ptr<AudioData> LoadWav(const uint8_t* bytes, size_t n, const std::string& path) {
  if (n < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return Fail("not a RIFF WAVE file", path);
  bool haveFmt = false;
  int format = 0, channels = 0, bits = 0, blockAlign = 0;
  int64_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* c = bytes + pos;
    uint32_t size = U32(c + 4);
    size_t body = pos + 8;
    size_t avail = n - body;
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return Fail("bad fmt chunk in", path);
      format = U16(c + 8);
      channels = U16(c + 10);
      rate = U32(c + 12);
      blockAlign = U16(c + 20);
      bits = U16(c + 22);
      // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes name PCM (1) or float (3).
      if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(c + 32);
      haveFmt = true;
    } else if (std::memcmp(c, "data", 4) == 0) {
      data = bytes + body;
      dataBytes = std::min<size_t>(size, avail);  // a cut-off file keeps the frames it holds
      break;
    }
    if (size > avail) break;
    // An odd size's pad byte, when the writer gave it: no chunk id starts with a 0.
    pos = body + size;
    if ((size & 1) && pos < n && bytes[pos] == 0) ++pos;
  }
  if (!haveFmt) return Fail("no fmt chunk in", path);
  if (!data) return Fail("no data chunk in", path);
  bool isFloat = format == 3;
  if (!(format == 1 || (isFloat && bits == 32))) return Fail("unsupported sample encoding in", path);
  if (channels < 1 || channels > 2) return Fail("unsupported channel count in", path);
  if (!(bits == 8 || bits == 16 || bits == 24 || bits == 32))
    return Fail("unsupported sample width in", path);
  if (rate <= 0 || rate > 1000000) return Fail("bad sample rate in", path);
  int width = bits / 8;
  if (blockAlign != width * channels) return Fail("bad block size in", path);
  size_t frames = dataBytes / size_t(blockAlign);
  if (frames > size_t(INT32_MAX / 4)) return Fail("too many frames in", path);

  bool stereo = channels == 2;
  if (bits == 8) {
    auto out = std::make_shared<AudioData>(int(frames), stereo ? AudioFormat::Stereo8 : AudioFormat::Mono8,
                                           int(rate));
    if (frames) std::memcpy(out->Samples(), data, frames * size_t(channels));
    return out;
  }
  auto out = std::make_shared<AudioData>(int(frames), stereo ? AudioFormat::Stereo16 : AudioFormat::Mono16,
                                         int(rate));
  uint8_t* dst = out->Samples();
  size_t values = frames * size_t(channels);
  for (size_t i = 0; i < values; ++i) {
    int16_t v = To16(data + i * size_t(width), bits, isFloat);
    std::memcpy(dst + 2 * i, &v, 2);
  }
  return out;
}

// The decoder reads the file through these, from memory.
struct OggSource {
  const uint8_t* bytes;
  size_t size;
  size_t at;
};

size_t OggRead(void* to, size_t size, size_t count, void* source) {
  OggSource* s = static_cast<OggSource*>(source);
  if (size == 0) return 0;
  size_t n = std::min(count, (s->size - s->at) / size);
  std::memcpy(to, s->bytes + s->at, n * size);
  s->at += n * size;
  return n;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
  OggSource* s = static_cast<OggSource*>(source);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->at) : int64_t(s->size);
  if (offset < -base || offset > int64_t(s->size) - base) return -1;
  s->at = size_t(base + offset);
  return 0;
}

long OggTell(void* source) { return long(static_cast<OggSource*>(source)->at); }

std::shared_ptr<AudioData> LoadOgg(const uint8_t* bytes, size_t n, const std::string& path) {
  if (n == 0 || n > size_t(kMaxFileBytes)) return Fail("cannot decode", path);
  OggSource source{bytes, n, 0};
  OggVorbis_File vf;
  const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return Fail("cannot decode", path);
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate <= 0 || info->rate > 1000000) {
    ov_clear(&vf);
    return Fail("cannot decode", path);
  }
  const int rate = int(info->rate);
  // More than two channels keep the first two; the rest of the file must keep that layout.
  const int channels = info->channels;
  const int keep = std::min(channels, 2);
  // No file decodes to more than this: an AudioData holds Int frames.
  const size_t maxFrames = size_t(INT32_MAX / 4);
  std::vector<int16_t> pcm;
  for (;;) {
    float** chans = nullptr;
    int section = 0;
    long got = ov_read_float(&vf, &chans, 4096, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: play on
    if (got <= 0) break;
    const vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != channels || now->rate != info->rate) break;
    for (long f = 0; f < got; ++f) {
      for (int c = 0; c < keep; ++c) {
        float v = chans[c][f];
        if (!(v == v)) v = 0;  // NaN
        pcm.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
      }
    }
    if (pcm.size() / size_t(keep) > maxFrames) break;
  }
  ov_clear(&vf);
  int frames = int(std::min(pcm.size() / size_t(keep), maxFrames));
  if (frames == 0) return Fail("cannot decode", path);
  auto out =
      std::make_shared<AudioData>(frames, keep == 2 ? AudioFormat::Stereo16 : AudioFormat::Mono16, rate);
  std::memcpy(out->Samples(), pcm.data(), size_t(frames) * size_t(keep) * 2);
  return out;
}

}  // namespace

std::shared_ptr<AudioData> DecodeWav(const uint8_t* bytes, size_t size, const std::string& path) {
  return LoadWav(bytes, size, path);
}
std::shared_ptr<AudioData> DecodeOgg(const uint8_t* bytes, size_t size, const std::string& path) {
  return LoadOgg(bytes, size, path);
}

std::shared_ptr<AudioData> AudioData::Load(const std::string& path) {
  std::string ext = ToLower(ExtractExt(path));
  if (ext != ".wav" && ext != ".ogg") return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadWhole(path, bytes)) return Fail("cannot open", path);
  auto out =
      ext == ".wav" ? LoadWav(bytes.data(), bytes.size(), path) : LoadOgg(bytes.data(), bytes.size(), path);
  if (out) out->Path(path);
  return out;
}

}  // namespace mojo
