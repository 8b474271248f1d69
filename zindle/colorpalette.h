// The toolkit's fixed palette: 256 packed RGBA colours (red in bits 0-7, green 8-15, blue
// 16-23, alpha 24-31), a count of loaded colours and the grid a colour picker lays them out
// in; with the palette files it reads and writes (zt5palette, JASC-PAL) and the step over a
// colour-tag file (zt5lumo).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace mojo {
class Stream;
}

namespace zindle {

// The colour-tag file's header and record size, shared with ColorTags (ux/colorlumo.h).
inline constexpr char LUMO_TAG[] = "zt5lumo";  // written with its zero byte
inline constexpr uint32_t LUMO_KIND_1 = 9947;
inline constexpr uint32_t LUMO_KIND_2 = 8873;
inline constexpr int LUMO_HEADER_BYTES = 20;
inline constexpr int LUMO_RECORD_BYTES = 15;  // five shades of red, green, blue
inline constexpr char LUMO_EXTENSION[] = ".zt5lumo";
inline constexpr uint32_t LUMO_EMPTY = 0xFFFFFFFFu;  // the last index an empty store writes
// The tag records after a stored last index: none for an empty store, last + 1 for 0..255,
// and -1 for an index past the 256 tags a store holds, which refuses the file.
inline constexpr int LumoRecords(uint32_t last) {
  return last == LUMO_EMPTY ? 0 : last <= 255u ? int(last) + 1 : -1;
}

class ColorPalette {
 public:
  static constexpr int COLORS = 256;
  // The most colours a zt5palette file carries: one per cell of a 32 x 32 grid.
  static constexpr int MAX_FILE_COLORS = 32 * 32;

  ColorPalette();
  explicit ColorPalette(const std::string& path);

  // Readers. Each opens its file with Stream::Open, so "asset::" paths work.
  bool LoadVPalette(const std::string& path);  // into the base colours (the constructor's)
  bool LoadPalette(const std::string& path);   // into the current colours
  bool LoadPal(const std::string& path);       // JASC-PAL text
  bool LoadLumo(const std::string& path);      // checks and steps over a colour-tag file
  // False when the file could not be written, or for a grid outside 1..32 (nothing written).
  bool SavePalette(const std::string& path);

  // The same readers on an open stream (the path is only used in messages).
  bool ReadPalette(mojo::Stream& stream, bool intoBase, const std::string& path);
  bool ReadPal(mojo::Stream& stream);
  static bool ReadLumo(mojo::Stream& stream, const std::string& path);
  void WritePalette(mojo::Stream& stream) const;

  mojo::Color GetRGBA(int index) const;
  mojo::Color GetBGRA(int index) const;
  uint32_t GetRGB(int index) const { return colors[Clamp(index)]; }
  int GetR(int index) const { return colors[Clamp(index)] & 0xFF; }
  int GetG(int index) const { return (colors[Clamp(index)] >> 8) & 0xFF; }
  int GetB(int index) const { return (colors[Clamp(index)] >> 16) & 0xFF; }
  mojo::Color GetRandom() const;
  // Indices outside 0..255 are ignored; a component whose byte, Int(c * 255), falls outside
  // 0..255 (or an Int value outside 0..255) is refused with a line and the entry kept, where
  // it would have wrapped: what is set is what the file stores.
  void SetRGBA(int index, const mojo::Color& color);
  void SetRGBA(int index, int c1, int c2, int c3, int c4);
  void ClearRGBColors() { colors.fill(0xFF222222u); }
  void ResetRGBColors() { colors = baseColors; }

  void GridX(int x);
  void GridY(int y);
  int GridX() const { return gridX; }
  int GridY() const { return gridY; }
  void SetGridXY(int x, int y) {
    GridX(x);
    GridY(y);
  }
  void SetGridSize(int x, int y) {
    GridX(x);
    GridY(y);
  }
  int ColorCount() const { return count; }

  // Loads nothing: true when the palette's file is newer than when it was loaded or saved.
  bool Reload() const;
  int FindNearestColor(const mojo::Color& color, float tolerance) const;
  mojo::Color GetNearestColor(const mojo::Color& color, float tolerance) const;
  // -1 when no slot is free or a component would wrap (as SetRGBA refuses).
  int GetNewColor(const mojo::Color& color);
  static int StringToInt(const std::string& text);

  // Packing: each component Int(c * 255) truncated, low 8 bits kept.
  static uint32_t Pack(float r, float g, float b, float a);
  static mojo::Color Unpack(uint32_t packed);

  std::array<bool, COLORS> slotUsed{};
  std::array<uint32_t, COLORS> colors{};
  std::array<uint32_t, COLORS> baseColors{};
  int maxColor = 255;
  int gridX = 16, gridY = 16;
  std::string path;
  int64_t fileTime = 0;
  int count = 0;

 private:
  static int Clamp(int index) { return index < 0 ? 0 : index > 255 ? 255 : index; }
  // Whether red, green and blue each give a byte without wrapping; prints why not.
  static bool Storable(const mojo::Color& color, const std::string& what);
  void NoteOpened();
};

}  // namespace zindle
