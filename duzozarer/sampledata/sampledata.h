// The sound engine's sample container: one sample buffer with a name, and the loader that reads a
// sample file chosen by its extension. The global `sound` holds the sound set's sixteen samples,
// one per voice.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/audiodata.h"
#include "platform/canvas.h"
#include "platform/stream.h"

namespace audio {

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

  // Loads a sample file into Data by its extension; failures are printed and leave Data as it was.
  void Load(const std::string& path);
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
  void LoadIFF16Data(const std::string& path, mojo::Stream& stream, int count);
  void ReadVC(const std::string& path, mojo::Stream& stream);
  void ReadTKVC(mojo::Stream& stream);
  void ReadVCD(const std::string& path, mojo::Stream& stream);
  void ReadSnd(const std::string& path, mojo::Stream& stream);

  std::shared_ptr<mojo::AudioData> Data;
  std::string Name;

 private:
  // The extension rows of the loader table whose readers live with the sample-file formats.
  enum class Reader {
    None, As16BitRev, As16Bit64, As16Bit, As8BitSam, As16BitLoud, AmigaIFF, EB2, As8BitLog, EMUISO, VC, VCD,
    Wav, Out, Snd, Aif, SAM, ALBuffer
  };
  struct Row {
    Reader reader;
    int64_t offset;
    double gain;
  };
  static Row Dispatch(const std::string& ext);
  void RunReader(const Row& row, const std::string& path, mojo::Stream& stream);
};

// The sound set's samples, one slot per voice; a slot is null until the sound-set reader fills it.
extern std::array<std::shared_ptr<SampleData>, 16> sound;

}  // namespace audio
