// Colour tags: up to 256 numbered groups of five 8-bit RGB shades (shade 0 the darkest of a
// range, 4 the lightest), the store behind the colour-tag editors and the paint pad's
// sheets, with its zt5lumo file:
//
//   "zt5lumo" + 0, UInt32 last tag index (-1 for an empty store), UInt32 9947, UInt32 8873,
//   then 15 bytes a tag for tags 0..last: red, green, blue of shades 0..4.
//
// The used flags are not stored; every shade read back is marked used. ColorLumoCore is the
// store and its reader, ColorTags adds the editing operations and the writer. The palette's
// step over the format (ColorPalette::ReadLumo) owns the format's constants (colorpalette.h).
// In the toolkit's library `zindle` (layers.txt), not the widgets' `zindle_ux`.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"
#include "zindle/colorpalette.h"

namespace mojo {
class Stream;
}

namespace zindle {

class ColorLumoCore {
 public:
  static constexpr int TAGS = 256;
  static constexpr int SHADES = 5;
  template <typename T>
  using Table = std::array<std::array<T, SHADES>, TAGS>;  // [tag][shade]

  std::string Path;
  int LastTag = -1;  // the last tag in use, -1 for none; always within -1..255
  Table<bool> ShadeUsed{};
  Table<uint8_t> ShadeRed{};
  Table<uint8_t> ShadeGreen{};
  Table<uint8_t> ShadeBlue{};

  // False, reading nothing, when the file can't be opened, is not a colour-tag file (its
  // header text or kind constants differ), its last index lies past 255 (-1 is the empty
  // store) or its tag records are cut short. A file is taken whole or not at all; tags past
  // the loaded ones keep what they held.
  bool Load(const std::string& path);
  // The same on an open stream; `path` is what Path takes.
  bool Read(mojo::Stream& stream, const std::string& path);
  // Marks the shade used, stores it and raises LastTag to tag; true when it is not black.
  // Out of range: false, nothing changes.
  bool AddTagColor(int tag, int shade, uint8_t r, uint8_t g, uint8_t b);

  // Negative tags are out of range too.
  static bool TagInRange(int tag) { return unsigned(tag) <= unsigned(TAGS - 1); }
  static bool ShadeInRange(int shade) { return unsigned(shade) <= unsigned(SHADES - 1); }
  bool IsBlack(int tag, int shade) const {
    return ShadeRed[tag][shade] == 0 && ShadeGreen[tag][shade] == 0 && ShadeBlue[tag][shade] == 0;
  }
  void SetShade(int tag, int shade, uint8_t r, uint8_t g, uint8_t b) {
    ShadeRed[tag][shade] = r;
    ShadeGreen[tag][shade] = g;
    ShadeBlue[tag][shade] = b;
  }
};

class ColorTags : public ColorLumoCore {
 public:
  using ColorLumoCore::AddTagColor;

  // Appends a grey tag (30, 80, 130, 180, 230); nothing on a full store.
  void AddTag();
  // Appends a tag of five colours, shade 0 first; nothing on a full store.
  void AddTag(uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2,
              uint8_t b2, uint8_t r3, uint8_t g3, uint8_t b3, uint8_t r4, uint8_t g4, uint8_t b4);
  // Into the tag's first free shade. False, changing nothing, when the tag is out of range
  // or full; else true unless the colour is black (which is still stored).
  bool AddTagColor(int tag, uint8_t r, uint8_t g, uint8_t b);
  // Shade 0 := the colour, then the range around it; raises LastTag to tag so that Save
  // writes what was set. False for black or a tag out of range.
  bool AddTagRange(int tag, uint8_t r, uint8_t g, uint8_t b);
  // Rebuilds the five shades around one: -80, -50, itself, +50, +80, clamped.
  void Range(int tag, int shade);
  void Flip(int tag);
  // Moves the later tags, colours and used flags, down by one.
  void DeleteTag(int tag);
  // One grey tag and no path.
  void Clear();
  // Drops the last tag when all its shades are black (one tag a call).
  void CheckLast();

  mojo::Color GetColor(int tag, int shade) const;
  mojo::Color GetModifyColor(int tag, int shade, int delta) const;
  void SetModifyColor(int tag, int shade, int delta);
  int GetFreeTagColor(int tag) const;

  // Five palette colours a tag; a group of five blacks takes no tag. A palette that can't
  // be read changes nothing.
  void LoadPalette(const std::string& path);  // zt5palette
  void LoadPal(const std::string& path);      // JASC-PAL text
  // Appends ".zt5lumo" unless the path ends so (any case); false when the file could not
  // be written, or LastTag lies outside -1..255 (nothing written), in which case an existing
  // file is left as it was. The used flags have no place in the file: all read back set.
  bool Save(const std::string& path) const;

 private:
  void FillFrom(const ColorPalette& palette, const std::string& path);
};

}  // namespace zindle
