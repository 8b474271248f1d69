/*
 * Writes a sound set as bytes and reads it back, either from memory or from a stream. ReadSet
 * drives both readings: overloads of ReadControl, ReadPresence and VoiceBlock::Read pick the
 * source, so the steps and their order are shared. A voice block keeps its frames in one of two
 * places: the memory reader fills `samples`, the stream reader fills `loaded`, and `loaded` wins
 * wherever frames are used, so each reader empties the other one. Reading fills the object in
 * place, so after a false return its contents are partly replaced and must not be applied.
 */
#include "duzozarer/synth/soundset.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <iterator>
#include <utility>

#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/strings.h"

namespace audio {

// Counts bytes: "Bass" gains four spaces, "Saw Lead 2" becomes "Saw Lead".
std::string VoiceBlock::BlockName(const std::string& name) {
  std::string n = name.substr(0, VOICE_NAME_BYTES);
  n.resize(VOICE_NAME_BYTES, ' ');
  return n;
}

namespace {

using samplefile::Remaining;

constexpr char kTag[] = "TKVC";

// The frame count and channels of a block, checked against the bytes that follow it; the
// reason in `error` when they cannot be a block.
bool FramesFit(int32_t frames, int channels, int64_t held, std::string& error) {
  if (frames < 0) {
    error = "voice block frame count out of range";
    return false;
  }
  // The limit is 1073741823 frames of mono or 536870911 of stereo, which also keeps the byte count
  // within an int.
  if (!VoiceBlockFits(frames, channels)) {
    error = "voice block larger than a sample buffer holds";
    return false;
  }
  if (held < int64_t(frames) * channels * 2) {
    error = "voice block holds fewer frames than it counts";
    return false;
  }
  return true;
}

// Moves the stream past the next tag found within VOICE_BLOCK_MAX_SKIP bytes of its position.
bool SkipToTag(mojo::Stream& stream) {
  const int64_t start = stream.Position();
  // The extra 4 leaves room for the tag itself after the longest allowed skip.
  const int64_t end = start + std::min<int64_t>(Remaining(stream), VOICE_BLOCK_MAX_SKIP + 4);
  std::vector<char> chunk(size_t(std::min<int64_t>(end - start, 1 << 16)));
  for (int64_t at = start; end - at >= 4;) {
    stream.Seek(at);
    const int64_t got = stream.Read(chunk.data(), std::min<int64_t>(int64_t(chunk.size()), end - at));
    if (got < 4) break;
    auto hit = std::search(chunk.begin(), chunk.begin() + got, kTag, kTag + 4);
    if (hit != chunk.begin() + got) {
      // The chunk was read beyond the tag, so the stream is moved back to the byte just after it.
      stream.Seek(at + (hit - chunk.begin()) + 4);
      return true;
    }
    // At least 4 bytes were read, so this moves on by 1 or more and the loop ends. A full chunk of
    // 65536 advances 65533, and its last three bytes are read again.
    at += got - 3;  // a tag may straddle two chunks
  }
  stream.Seek(start);
  return false;
}

}  // namespace

int VoiceBlock::Frames() const {
  if (loaded) return loaded->Length();
  // Stereo samples are interleaved, so six of them make three frames.
  return int(samples.size()) / (channels == 2 ? 2 : 1);
}

std::shared_ptr<mojo::AudioData> VoiceBlock::Buffer() const {
  if (loaded) return loaded;
  const bool stereo = channels == 2;
  const int frames = Frames();
  auto data = std::make_shared<mojo::AudioData>(
      frames, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, 44100);
  for (int f = 0; f < frames; ++f) {
    if (stereo) {
      data->SetSampleStereo16(f, samples[size_t(2 * f)], 0);
      data->SetSampleStereo16(f, samples[size_t(2 * f + 1)], 1);
    } else {
      data->SetSampleMono16(f, samples[size_t(f)]);
    }
  }
  return data;
}

namespace {

// A frame's value in each sample format as the block stores it: 8-bit bytes (128 silence)
// move up by 8 bits, so their GetSample value comes back exactly; Unknown has none.
using BlockValue = int16_t (*)(const mojo::AudioData& d, int frame, int channel);
// Indexed by the format's numeric value, so the entries must stand in the order of the enum; the
// assert below checks only their number. For 8-bit input, 0 becomes -32768, 128 becomes 0 and 255
// becomes 32512.
constexpr BlockValue kBlockValues[] = {
    nullptr,
    [](const mojo::AudioData& d, int f, int) { return int16_t((d.GetSampleMono8(f) - 128) * 256); },
    [](const mojo::AudioData& d, int f, int) { return d.GetSampleMono16(f); },
    [](const mojo::AudioData& d, int f, int c) { return int16_t((d.GetSampleStereo8(f, c) - 128) * 256); },
    [](const mojo::AudioData& d, int f, int c) { return d.GetSampleStereo16(f, c); },
};
static_assert(std::size(kBlockValues) == size_t(mojo::AudioFormat::Stereo16) + 1);

BlockValue BlockValueOf(mojo::AudioFormat format) {
  const size_t f = size_t(format);
  return f < std::size(kBlockValues) ? kBlockValues[f] : nullptr;
}

}  // namespace

bool VoiceBlock::Holds(const mojo::AudioData& data) { return BlockValueOf(data.Format()) != nullptr; }

// The header takes 17 bytes (tag 4, name 8, channels 1, frame count 4), so 1000 mono frames make a
// block of 2017. It is written before the format is looked at, so a caller must have checked Holds
// on `loaded` first.
void VoiceBlock::Write(mojo::ByteWriter& w) const {
  const bool stereo = loaded ? loaded->Stereo() : channels == 2;
  w.Str(kTag);
  w.Str(BlockName(name));
  w.U8(stereo ? 2 : 1);
  w.I32(Frames());
  if (!loaded) {
    for (int16_t s : samples) w.I16(s);
    return;
  }
  // 16-bit frames are the block's bytes, as the reader reads them.
  const mojo::AudioFormat format = loaded->Format();
  // On a big-endian machine the memory order differs from the block's, so 16-bit buffers take the
  // frame loop below instead.
  if ((format == mojo::AudioFormat::Mono16 || format == mojo::AudioFormat::Stereo16) &&
      std::endian::native == std::endian::little) {
    w.bytes.append(reinterpret_cast<const char*>(loaded->Samples()), size_t(loaded->Size()));
    return;
  }
  const BlockValue value = BlockValueOf(format);
  assert(value);  // the savers refuse a sample of no format before they write
  if (!value) return;
  for (int f = 0; f < loaded->Length(); ++f) {
    w.I16(value(*loaded, f, 0));
    if (stereo) w.I16(value(*loaded, f, 1));
  }
}

bool VoiceBlock::Read(mojo::ByteReader& r, std::string& error) {
  // The tag, found whole: bytes in front of it are skipped.
  size_t matched = 0, skipped = 0;
  while (matched < 4) {
    // The count includes the tag's own four bytes, hence the 3: up to VOICE_BLOCK_MAX_SKIP + 4
    // bytes are read, the same reach as SkipToTag.
    if (r.AtEnd() || skipped > size_t(VOICE_BLOCK_MAX_SKIP) + 3) {
      error = "no voice block";
      return false;
    }
    char c = char(r.U8());
    ++skipped;
    if (c == kTag[matched]) {
      ++matched;
    } else {
      // T occurs only at the start of the tag, so a failed match can restart only at the current
      // byte. In "TKTKVC" the second T sets matched back to 1 and the tag is still found.
      matched = c == kTag[0] ? 1 : 0;
    }
  }
  if (!r.Has(VOICE_NAME_BYTES + 1 + 4)) {
    error = "voice block cut short";
    return false;
  }
  name = r.Str(VOICE_NAME_BYTES);
  int stored = r.U8();
  int32_t frames = r.I32();
  channels = stored == 2 ? 2 : 1;  // any other value reads as mono
  // Must come before the resize, so that a wrong count cannot cause a large allocation.
  if (!FramesFit(frames, channels, int64_t(r.Remaining()), error)) return false;
  // A buffer left from an earlier stream read would otherwise hide the new samples.
  loaded.reset();
  samples.resize(size_t(frames) * size_t(channels));
  for (int16_t& s : samples) s = r.I16();
  return r.Ok();
}

bool VoiceBlock::Read(mojo::Stream& stream, std::string& error) {
  if (!SkipToTag(stream)) {
    error = "no voice block";
    return false;
  }
  if (Remaining(stream) < VOICE_NAME_BYTES + 1 + 4) {
    error = "voice block cut short";
    return false;
  }
  name = stream.ReadString(VOICE_NAME_BYTES);
  return ReadAfterName(stream, error);
}

bool VoiceBlock::ReadAfterName(mojo::Stream& stream, std::string& error) {
  if (Remaining(stream) < 1 + 4) {
    error = "voice block cut short";
    return false;
  }
  int stored = stream.ReadUByte();
  int32_t frames = stream.ReadInt();
  channels = stored == 2 ? 2 : 1;  // any other value reads as mono
  if (!FramesFit(frames, channels, Remaining(stream), error)) return false;
  // Straight into the buffer: the file's 16-bit little-endian frames are its memory.
  auto data = std::make_shared<mojo::AudioData>(
      frames, channels == 2 ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, 44100);
  const int64_t bytes = int64_t(frames) * channels * 2;
  // Both the buffer's size and the number of bytes read must match; `samples` and `loaded` are
  // untouched until they do, though `channels` is already set.
  if (data->Length() != frames || stream.Read(data->Samples(), bytes) != bytes) {
    error = "voice block not read";
    return false;
  }
  if constexpr (std::endian::native == std::endian::big) {
    uint8_t* p = data->Samples();
    for (int64_t i = 0; i + 1 < bytes; i += 2) std::swap(p[i], p[i + 1]);
  }
  samples.clear();
  loaded = std::move(data);
  return true;
}

void SoundSetFile::Write(mojo::ByteWriter& w) const {
  for (const ControlBlock& b : controls) b.Write(w);
  // Blocks carry no voice number; these flags supply it. With flags set for voices 0 and 5, the
  // first block belongs to 0 and the second to 5.
  for (const auto& v : voices) w.U8(v ? 1 : 0);
  for (const auto& v : voices)
    if (v) v->Write(w);
}

namespace {

bool ReadControl(mojo::ByteReader& r, ControlBlock& b, std::string& error) { return b.Read(r, error); }

bool ReadControl(mojo::Stream& stream, ControlBlock& b, std::string& error) {
  const int64_t at = stream.Position();
  const std::string bytes = stream.ReadString(CONTROL_BLOCK_BYTES);
  mojo::ByteReader r(bytes);
  if (!b.Read(r, error)) return false;
  // The stream continues where the parser stopped, which need not be the end of the bytes taken.
  stream.Seek(at + int64_t(r.Position()));
  return true;
}

bool ReadPresence(mojo::ByteReader& r, std::array<uint8_t, SOUNDSET_VOICES>& present) {
  if (!r.Has(SOUNDSET_VOICES)) return false;
  for (auto& p : present) p = r.U8();
  return true;
}

bool ReadPresence(mojo::Stream& stream, std::array<uint8_t, SOUNDSET_VOICES>& present) {
  if (Remaining(stream) < SOUNDSET_VOICES) return false;
  return stream.Read(present.data(), SOUNDSET_VOICES) == SOUNDSET_VOICES;
}

// The one reading of a set, from memory or from a stream.
template <class In>
bool ReadSet(SoundSetFile& set, In& in, std::string& error) {
  mojo::Print("controls");
  for (ControlBlock& b : set.controls)
    if (!ReadControl(in, b, error)) return false;
  std::array<uint8_t, SOUNDSET_VOICES> present{};
  if (!ReadPresence(in, present)) {
    error = "voice table cut short";
    return false;
  }
  mojo::Print("voices");
  for (int i = 0; i < SOUNDSET_VOICES; ++i) {
    // Cleared before the flag is tested, so a voice missing from the file does not keep its old
    // block when a set is reused.
    set.voices[size_t(i)].reset();
    if (present[size_t(i)] != 1) continue;  // present only when exactly 1
    mojo::Print("LOADVC " + std::to_string(i));
    VoiceBlock block;
    if (!block.Read(in, error)) return false;
    set.voices[size_t(i)] = std::move(block);
  }
  return true;
}

}  // namespace

bool SoundSetFile::Read(mojo::ByteReader& r, std::string& error) { return ReadSet(*this, r, error); }

bool SoundSetFile::Read(mojo::Stream& stream, std::string& error) { return ReadSet(*this, stream, error); }

}  // namespace audio
