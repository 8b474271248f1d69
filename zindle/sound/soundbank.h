// SoundBank: 50 sound slots (colour code, wave kind and parameters or a sample file, chip
// effects, envelopes, portamento and three 100-point graphs), stored and edited as plain
// arrays, with the bank's own little-endian file and the import text of the files it names.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace mojo {
class Stream;
}

namespace Tonequirk {

class SampleBank;

class SoundBank {
 public:
  static constexpr int SLOTS = 50;
  static constexpr int GRAPH_POINTS = 100;
  static constexpr int DESIGNATOR = 968;
  // The longest sample path a bank keeps (the OS's own limit on a path), and so the largest
  // file the writer makes: 50 records of at most 28 bytes and three 401-byte graphs, 50 path
  // entries of a slot, a count and the path as UTF-8 (at most two bytes a character).
  static constexpr int MAX_PATH_BYTES = 4096;
  static constexpr int64_t MAX_FILE_BYTES =
      8 + int64_t(SLOTS) * (28 + 3 * (1 + 4 * GRAPH_POINTS)) + 4 + int64_t(SLOTS) * (8 + 2 * MAX_PATH_BYTES);
  template <typename T>
  using Slots = std::array<T, SLOTS>;
  using Graphs = Slots<std::array<float, GRAPH_POINTS>>;

  SoundBank() = default;

  std::string FilePath;
  int64_t FileTime = 0;

  Slots<bool> Used{};
  Slots<int8_t> ColorCode{};
  Slots<std::string> SamplePath{};
  Slots<int> SampleIndex{};
  Slots<bool> PathFlag1{}, PathFlag2{};
  Slots<int8_t> Kind{};
  Slots<int8_t> WaveParam1{}, WaveParam2{}, WaveParam3{}, WaveParam4{}, WaveParam5{};
  Slots<int8_t> ChipFX1{}, ChipFX2{}, ChipFX3{};
  Slots<int8_t> PitchEnv1{}, PitchEnv2{}, PitchEnv3{};
  Slots<int8_t> PanEnv1{}, PanEnv2{}, PanEnv3{};
  Slots<int8_t> Attack{}, Decay{}, SustainLevel{}, SustainLength{}, Release{};
  Slots<int8_t> VolumeEnv1{}, VolumeEnv2{};
  Graphs PitchGraph{}, PanGraph{}, VolumeGraph{};
  Slots<bool> PitchGraphUsed{}, PanGraphUsed{}, VolumeGraphUsed{};
  Slots<int8_t> Portamento{};

  // Setters ignore a slot outside 0..49.
  void Add(int slot, int8_t colour, int8_t kind, int8_t w1, int8_t w2, int8_t w3, int8_t w4, int8_t w5);
  void Bin(int slot);
  void SetColor(int slot, int8_t code);
  void SetChipFX(int slot, int8_t a, int8_t b, int8_t c);
  void SetADSSR(int slot, int8_t attack, int8_t decay, int8_t sustainLevel, int8_t sustainLength,
                int8_t release);
  void SetPortamento(int slot, int8_t value);
  // The graph setters copy 100 points when used is true.
  void SetPitchEnv(int slot, int8_t a, int8_t b, int8_t c, bool used, const float* graph);
  void SetPanEnv(int slot, int8_t a, int8_t b, int8_t c, bool used, const float* graph);
  void SetVolumeEnv(int slot, int8_t a, int8_t b, bool used, const float* graph);
  void SetPath(int slot, const std::string& path, bool flag1, bool flag2);
  std::string GetPath(int slot) const;

  // Replaces the bank only with a whole, valid file; otherwise false and the bank as it was.
  // Reads the designator, then at most MAX_FILE_BYTES.
  bool Load(const std::string& path);
  // Whole or not at all. False when nothing was written: no slot used (a file already at
  // path is left alone), a value the file would not give back (a sample path longer than
  // MAX_PATH_BYTES, a used slot's colour code outside 0..10 or its sample index outside one
  // signed byte), or a failed write. The path list holds every sample slot and every slot
  // given a path; the fifth wave parameter, and a wave slot's sample index and path flags,
  // have no place in the file.
  bool Save(const SampleBank* sampleBank, const std::string& path);
  // Despite its name it loads nothing: true when the file at FilePath is newer than
  // FileTime (changed since the last Load or Save); a missing file gives false.
  bool Reload() const;
  void Collect(mojo::Stream* stream) const;

 private:
  static bool Valid(int slot) { return slot >= 0 && slot < SLOTS; }
  // Whether the slot's path goes into the file's path list.
  bool HasPathEntry(int slot) const;
};

}  // namespace Tonequirk
