// The sound-set file (.in): sixteen control blocks, sixteen presence bytes and a voice block
// ("TKVC": name, channels, frames, 16-bit samples) for each voice that has a sample.
// Readers parse the whole set before anything is applied, so a bad file changes nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "duzozarer/synth/controlblock.h"
#include "platform/audiodata.h"
#include "platform/bytecursor.h"
#include "platform/stream.h"

namespace audio {

inline constexpr int SOUNDSET_VOICES = 16;
inline constexpr int VOICE_NAME_BYTES = 8;
// A block's frames are read into one 16-bit sample buffer, whose size in bytes is an Int:
// a block larger than that (over 6 hours of mono, 3 of stereo at 44100 Hz) is refused
// before anything is allocated, and the savers refuse to write one.
inline constexpr int64_t VOICE_BLOCK_MAX_BYTES = INT32_MAX;
inline constexpr bool VoiceBlockFits(int64_t frames, int channels) {
  return frames >= 0 && frames * (channels == 2 ? 2 : 1) * 2 <= VOICE_BLOCK_MAX_BYTES;
}
// A block's tag is looked for in no more than this many bytes in front of it (the unread last
// frame of the block before, or a little padding).
inline constexpr int VOICE_BLOCK_MAX_SKIP = 1 << 20;

// The name each voice's block had in the last sound set loaded by path (8 characters).
extern std::array<std::string, SOUNDSET_VOICES> _voiceName;

struct VoiceBlock {
  std::string name = std::string(VOICE_NAME_BYTES, ' ');  // 8 bytes, space padded
  int channels = 1;                                       // 2 stereo, 1 mono
  std::vector<int16_t> samples;                           // interleaved for stereo
  // A block read from a stream keeps its frames here, in the buffer they are played from,
  // and leaves `samples` empty.
  std::shared_ptr<mojo::AudioData> loaded;

  int Frames() const;
  // The name a block is written with: padded with spaces, cut to 8 characters.
  static std::string BlockName(const std::string& name);

  // The block's frames as a 16-bit buffer at 44100 Hz (`loaded` itself when there is one).
  std::shared_ptr<mojo::AudioData> Buffer() const;

  // Whether a block holds a sample of this format: the four formats do (8-bit values are
  // written as the 16-bit ones they equal), a buffer of no format does not.
  static bool Holds(const mojo::AudioData& data);
  // The block's frames in the block's own format, whatever the format of `loaded`.
  void Write(mojo::ByteWriter& w) const;
  // Finds the next "TKVC" tag (at most VOICE_BLOCK_MAX_SKIP bytes before it are skipped) and
  // reads the block after it, every frame the block holds. False, with the reason, for no
  // tag, a negative frame count or one past VoiceBlockFits, or a block cut short.
  bool Read(mojo::ByteReader& r, std::string& error);
  // The same from a stream, into `loaded`: the counts are checked against what the stream
  // still holds before anything is allocated, and only the block's own bytes are read.
  bool Read(mojo::Stream& stream, std::string& error);
  // What follows the tag and the name: channels, frame count, frames (a .vc file's body).
  bool ReadAfterName(mojo::Stream& stream, std::string& error);
};

struct SoundSetFile {
  std::array<ControlBlock, SOUNDSET_VOICES> controls{};
  std::array<std::optional<VoiceBlock>, SOUNDSET_VOICES> voices{};

  void Write(mojo::ByteWriter& w) const;
  bool Read(mojo::ByteReader& r, std::string& error);
  // From a stream, block by block: reads no byte past the last voice block, and never more
  // than the blocks count. The stream is left after what was read.
  bool Read(mojo::Stream& stream, std::string& error);
};

}  // namespace audio
