// Sample-file decoding for AudioData::Load: RIFF WAVE (PCM 8/16/24/32-bit and 32-bit float,
// mono or stereo) by our own parser, Ogg Vorbis through stb_vorbis. Every count in a file is
// checked against what the file holds; a file that cannot be decoded prints one line and gives
// null.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audiodata.h"
#include "platform/audiodata_load.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "platform/strings.h"

// The decoder's implementation is compiled here, once (a system header: its warnings are its own).
// Its arithmetic has benign undefined casts (float to int on garbage headers) that the undefined-
// behaviour checker would stop on; memory checking stays on for it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("undefined"))), apply_to = function)
#endif
#include "stb_vorbis.h"
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace mojo {

namespace {

// Files larger than this are refused instead of read whole.
constexpr int64_t kMaxFileBytes = int64_t(1) << 30;

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  auto stream = Stream::Open(path, "r");
  if (!stream || !stream->IsOpen()) return false;
  int64_t len = stream->Length();
  if (len < 0 || len > kMaxFileBytes) return false;
  bytes.resize(size_t(len));
  int64_t got = len > 0 ? stream->Read(bytes.data(), len) : 0;
  stream->Close();
  bytes.resize(size_t(std::max<int64_t>(0, got)));
  return true;
}

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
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
    pos = body + size + (size & 1);
  }
  if (!haveFmt) return Fail("no fmt chunk in", path);
  if (!data) return Fail("no data chunk in", path);
  bool isFloat = format == 3;
  if (!(format == 1 || (isFloat && bits == 32))) return Fail("unsupported sample encoding in", path);
  if (channels < 1 || channels > 2) return Fail("unsupported channel count in", path);
  if (!(bits == 8 || bits == 16 || bits == 24 || bits == 32)) return Fail("unsupported sample width in", path);
  if (rate <= 0 || rate > 1000000) return Fail("bad sample rate in", path);
  int width = bits / 8;
  if (blockAlign != width * channels) return Fail("bad block size in", path);
  size_t frames = dataBytes / size_t(blockAlign);
  if (frames > size_t(INT32_MAX / 4)) return Fail("too many frames in", path);

  bool stereo = channels == 2;
  if (bits == 8) {
    auto out = std::make_shared<AudioData>(int(frames), stereo ? AudioFormat::Stereo8 : AudioFormat::Mono8, int(rate));
    if (frames) std::memcpy(out->Samples(), data, frames * size_t(channels));
    return out;
  }
  auto out = std::make_shared<AudioData>(int(frames), stereo ? AudioFormat::Stereo16 : AudioFormat::Mono16, int(rate));
  uint8_t* dst = out->Samples();
  size_t values = frames * size_t(channels);
  for (size_t i = 0; i < values; ++i) {
    int16_t v = To16(data + i * size_t(width), bits, isFloat);
    std::memcpy(dst + 2 * i, &v, 2);
  }
  return out;
}

// The decoder trusts the lengths in the comment header (a count or length beyond the packet makes
// it write out of bounds or free a list it never made), so the second packet of the stream is put
// together from its pages and checked here first.
bool CommentHeaderFits(const uint8_t* bytes, size_t n) {
  std::vector<uint8_t> packet;
  int packetIndex = 0;
  size_t pos = 0;
  while (pos + 27 <= n && packetIndex <= 1) {
    if (std::memcmp(bytes + pos, "OggS", 4) != 0) return false;
    size_t segments = bytes[pos + 26];
    size_t body = pos + 27 + segments;
    if (body > n) return false;
    const uint8_t* lacing = bytes + pos + 27;
    size_t at = body;
    for (size_t k = 0; k < segments && packetIndex <= 1; ++k) {
      size_t len = lacing[k];
      if (at + len > n) return false;
      if (packetIndex == 1) packet.insert(packet.end(), bytes + at, bytes + at + len);
      at += len;
      if (len < 255) ++packetIndex;
    }
    for (size_t k = 0; k < segments; ++k) body += lacing[k];
    pos = body;
  }
  // A stream without a whole comment header cannot be decoded anyway.
  if (packetIndex <= 1 || packet.size() < 11 || packet[0] != 3) return false;
  // Every length in the header must lie inside the packet (the decoder trusts them).
  size_t at = 7;
  uint64_t vendor = U32(packet.data() + at);
  at += 4;
  if (vendor > packet.size() - at) return false;
  at += size_t(vendor);
  if (packet.size() - at < 4) return false;
  uint64_t count = U32(packet.data() + at);
  at += 4;
  if (count > (packet.size() - at) / 4) return false;
  for (uint64_t c = 0; c < count; ++c) {
    if (packet.size() - at < 4) return false;
    uint64_t len = U32(packet.data() + at);
    at += 4;
    if (len > packet.size() - at) return false;
    at += size_t(len);
  }
  return true;
}

std::shared_ptr<AudioData> LoadOgg(const uint8_t* bytes, size_t n, const std::string& path) {
  if (n == 0 || n > size_t(INT32_MAX) || !CommentHeaderFits(bytes, n)) return Fail("cannot decode", path);
  // The decoder works in memory we hand it, so a file it gives up on leaves nothing behind.
  std::vector<char> arena;
  stb_vorbis* v = nullptr;
  for (size_t size = size_t(1) << 18; size <= (size_t(1) << 24) && !v; size *= 2) {
    arena.assign(size, 0);
    stb_vorbis_alloc alloc{arena.data(), int(size)};
    int error = 0;
    v = stb_vorbis_open_memory(bytes, int(n), &error, &alloc);
    if (!v && error != VORBIS_outofmem) break;
  }
  if (!v) return Fail("cannot decode", path);
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > 1000000) {
    stb_vorbis_close(v);
    return Fail("cannot decode", path);
  }
  // More than two channels keep the first two.
  int keep = std::min(info.channels, 2);
  std::vector<int16_t> pcm;
  std::vector<short> chunk(size_t(4096 * keep));
  const size_t maxFrames = size_t(INT32_MAX / 4);
  for (;;) {
    int got = stb_vorbis_get_samples_short_interleaved(v, keep, chunk.data(), int(chunk.size()));
    if (got <= 0) break;
    pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + ptrdiff_t(got) * keep);
    if (pcm.size() / size_t(keep) > maxFrames) break;
  }
  stb_vorbis_close(v);
  int frames = int(std::min(pcm.size() / size_t(keep), maxFrames));
  if (frames == 0) return Fail("cannot decode", path);
  auto out = std::make_shared<AudioData>(frames, keep == 2 ? AudioFormat::Stereo16 : AudioFormat::Mono16,
                                         int(info.sample_rate));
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
  auto out = ext == ".wav" ? LoadWav(bytes.data(), bytes.size(), path) : LoadOgg(bytes.data(), bytes.size(), path);
  if (out) out->Path(path);
  return out;
}

}  // namespace mojo
