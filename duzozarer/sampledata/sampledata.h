// The sound engine's sample container: one sample buffer with a name, and the loader that reads a
// sample file chosen by its extension. The global `sound` holds the sound set's sixteen samples,
// one per voice.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/audiodata.h"
#include "platform/stream.h"
#include "platform/threadsafety.h"

namespace mojo {
class Canvas;
}  // namespace mojo

namespace zindle {
struct FileKind;
}  // namespace zindle

namespace audio {

class cmi3_sv_index_s;

class SampleData {
 public:
  static constexpr int SF_MONO8 = 1;
  static constexpr int SF_MONO16 = 2;
  static constexpr int SF_STEREO8 = 3;
  static constexpr int SF_STEREO16 = 4;
  static constexpr int SF_MONO24 = 998;
  static constexpr int SF_STEREO24 = 999;

  SampleData() = default;
  // A copy at 44100 Hz keeping the source path and loop flag; Data stays null when the buffer
  // cannot be copied (null, or an unknown format).
  explicit SampleData(const std::shared_ptr<mojo::AudioData>& data);
  SampleData(const SampleData& other);
  // Prints "SampleData New = " + path, then loads it.
  explicit SampleData(const std::string& path);
  explicit SampleData(const char* path) : SampleData(std::string(path)) {}
  // Silence: Stereo16 when stereo, else Mono16, at 44100 Hz.
  SampleData(int length, bool stereo);
  explicit SampleData(int length);
  SampleData& operator=(const SampleData&) = delete;

  // Loads a sample file into Data by its extension, as LoadRule states: true when Data was
  // replaced by a sample with frames; any failure is printed and leaves the sample as it was
  // (a file its format reads as no frames, such as a .usr file of 2 to 63 words, included).
  bool Load(const std::string& path);
  void Copy(const SampleData& other);
  // The centre line of each channel lane, in the canvas's colour (no waveform).
  void Draw(mojo::Canvas& canvas, float x, float y, float width, float height) const;

  // Byte strings as the file readers read them: one character per byte.
  static std::string SubStr(mojo::Stream& stream, int position, int count);
  static std::string ReadStr(mojo::Stream& stream, int count);
  static std::string ReadString(mojo::Stream& stream, int count) { return ReadStr(stream, count); }

  // Sample files with a header (wavfile.cpp, aifffile.cpp, ifffile.cpp, vcfile.cpp). Each reader
  // replaces Data with a new buffer or, for a file it rejects, leaves it as it was.
  bool Save(const std::string& path) const;  // a WAV file, whole or not at all
  void ReadWav(const std::string& path, mojo::Stream& stream);
  // Despite its name, the 24-bit sample data of a WAV file (ReadWav's 24-bit case), not AIFF.
  void LoadAifData24(const std::string& path, int start, int frames, int ignored, int channels);
  static int Convert24(uint8_t b0, uint8_t b1, uint8_t b2);
  static int ReadRlndInt(mojo::Stream& stream);
  void ReadAif(const std::string& path, mojo::Stream& stream);
  void LoadAifData(const std::string& path, int start, int frames, int ignored, int channels, bool ignored2);
  void LoadAifData(mojo::Stream& stream, int frames, int ignored, int channels, bool ignored2);
  static int ReadLong(mojo::Stream& stream);
  static int ReadShort(mojo::Stream& stream);
  static std::string ReadPString(mojo::Stream& stream);
  void ReadAmigaIFF(const std::string& path, mojo::Stream& stream);
  void LoadIFF(const std::string& path, mojo::Stream& stream);
  void LoadIFFRaw(const std::string& path, mojo::Stream& stream);
  void LoadIFFData(const std::string& path, mojo::Stream& stream, int count, int start);
  // `mayBeUnsigned`: headerless data, which may be unsigned; `stereo`: a left block, then a right;
  // `hertz`: the rate the file gives (VHDR), headerless data having none.
  void LoadIFFData(const std::string& path, mojo::Stream& stream, int count, int start, bool mayBeUnsigned,
                   bool stereo, int hertz = 44100);
  void LoadIFF16Data(const std::string& path, mojo::Stream& stream, int count, int hertz = 44100,
                     bool stereo = false);
  void ReadVC(const std::string& path, mojo::Stream& stream);
  // `path` only names the file in the refusal line.
  void ReadTKVC(mojo::Stream& stream, const std::string& path = "voice block");
  void ReadVCD(const std::string& path, mojo::Stream& stream);
  void ReadSnd(const std::string& path, mojo::Stream& stream);

  // CMI Series III voice files (vcimport/cmi3voice.cpp), reached through ReadVC. voice3_info
  // reads the voice open on `stream` (at byte 0, `length` bytes long; `path` the same file, from
  // which the sample bytes are taken), replaces Data once the header checks pass, and closes the
  // stream. True when Data was replaced.
  bool voice3_info(const std::string& path, mojo::Stream* stream, int64_t length);
  // Reads the subvoice id block at byte `offset` and fills entry's start, size, name and rstart
  // (`stereo`: the voice's mode, non-zero for stereo). False when the block lies outside the file.
  static bool cmi3_find_subvoice_samples(mojo::Stream& stream, int stereo, int64_t offset,
                                         cmi3_sv_index_s& entry, int64_t length);

  // The whole CMI RAM disk as the sample; the index names the catalogue entry. Nothing is loaded
  // (and a line says why) when no disk image has filled the RAM disk or the entry is empty.
  void LoadIMD(int index);

  std::shared_ptr<mojo::AudioData> Data;
  std::string Name;

 private:
  // Runs the reader of an extension's row of the file-kind table (zindle/ux/files.h), whose
  // switch has no default: a new SampleReader value without its case is a -Wswitch warning.
  void RunReader(const zindle::FileKind& row, const std::string& path, mojo::Stream& stream);
};

// What a load may leave in a container, stated once for the loader and for whatever checks it:
// a load that answers true has put a new buffer with frames in place, carrying the opened path;
// one that answers false leaves the sample, its data, its path and its name as they were.
class LoadRule {
 public:
  // Taken before the readers run.
  explicit LoadRule(const SampleData& sample);
  // Whether what the readers left is a sample loaded.
  bool Loaded(const SampleData& sample) const;
  // Puts the sample back as it was taken.
  void Restore(SampleData& sample) const;
  // Whether `sample`, after a load of `path` that answered `answer`, is what the rule allows.
  bool Holds(const SampleData& sample, bool answer, const std::string& path) const;

 private:
  std::shared_ptr<mojo::AudioData> data_;
  std::string path_;  // the buffer's source path
  std::string name_;
};

// The sound slots are the synthesizer's state: the producer reads them at each step, so they
// are read and written under its lock. The analysis cannot name one synthesizer's lock for a
// global, so this capability stands in for it: nothing takes it, and only the synthesizer's
// accessor (Synth::SoundSlots, which needs its lock held) reaches the slots for the analysis.
class CAPABILITY("mutex") SoundSlotsGuard {};
extern SoundSlotsGuard soundSlotsGuard;

// The sound set's samples, one slot per voice; a slot is null until the sound-set reader fills it.
extern std::array<std::shared_ptr<SampleData>, 16> sound GUARDED_BY(soundSlotsGuard);

}  // namespace audio
