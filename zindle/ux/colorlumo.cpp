/*
 * Fills, edits and writes the shade tables, where LastTag marks the end of the tags in use. Read
 * validates the header and the length before it touches a shade, and Save writes the fields in the
 * order Read takes them. Palette import gathers colours in groups of five through
 * ColorLumoCore::AddTagColor, whose result tells whether a colour was black. Range and the delta
 * methods work in int and clamp through ClampByte, so no channel wraps round.
 */
#include "zindle/ux/colorlumo.h"

#include <algorithm>
#include <cstring>

#include "platform/bytecursor.h"
#include "platform/colors.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "zindle/colorpalette.h"

namespace zindle {

namespace {

constexpr int MAX_FILE_BYTES = LUMO_HEADER_BYTES + LUMO_RECORD_BYTES * ColorLumoCore::TAGS;

uint8_t ClampByte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

bool ColorLumoCore::Load(const std::string& file) {
  auto s = mojo::Stream::Open(file, "r");
  if (!s) return false;
  const bool ok = Read(*s, file);
  s->Close();
  return ok;
}

bool ColorLumoCore::Read(mojo::Stream& s, const std::string& file) {
  // Everything a store can hold lies in the first bytes; the rest is never looked at.
  std::string bytes(size_t(std::clamp<int64_t>(s.Length() - s.Position(), 0, MAX_FILE_BYTES)), '\0');
  // A short read shrinks the buffer to what arrived, and a negative result counts as no bytes, so
  // the checks below see only real data.
  bytes.resize(size_t(std::max<int64_t>(s.Read(bytes.data(), int64_t(bytes.size())), 0)));

  mojo::ByteReader in(bytes);
  // A zero-terminated text other than the tag: not a colour-tag file, nothing read.
  if (in.Str(sizeof LUMO_TAG) != std::string(LUMO_TAG, sizeof LUMO_TAG)) return false;
  const uint32_t last = uint32_t(in.I32());
  const uint32_t kind1 = uint32_t(in.I32()), kind2 = uint32_t(in.I32());
  if (!in.Ok() || kind1 != LUMO_KIND_1 || kind2 != LUMO_KIND_2) {
    Path = file;
    return false;
  }
  const int n = LumoRecords(last);
  // A store holds 256 tags: a file of more is refused whole, the store kept.
  if (n < 0) {
    mojo::Print(file + ": last tag " + std::to_string(last) + " past " + std::to_string(TAGS - 1) +
                "; not loaded");
    return false;
  }
  // Checked before the first shade is written: a file of two tags needs 30 bytes here, and with 29
  // the store keeps its old colours.
  if (in.Remaining() < size_t(n) * LUMO_RECORD_BYTES) {
    mojo::Print(file + " is cut short");
    return false;
  }
  for (int t = 0; t < n; ++t) {
    for (int sh = 0; sh < SHADES; ++sh) {
      const uint8_t r = in.U8(), g = in.U8(), b = in.U8();
      // Black shades are marked too, so a tag read from a file has no free shade left for
      // ColorTags::AddTagColor.
      ShadeUsed[t][sh] = true;
      SetShade(t, sh, r, g, b);
    }
  }
  Path = file;
  LastTag = n - 1;  // -1 for the empty store
  return true;
}

bool ColorLumoCore::AddTagColor(int tag, int shade, uint8_t r, uint8_t g, uint8_t b) {
  if (!TagInRange(tag) || !ShadeInRange(shade)) return false;
  ShadeUsed[tag][shade] = true;
  SetShade(tag, shade, r, g, b);
  LastTag = std::max(LastTag, tag);
  // Black is stored like any other colour; the false only reports it, which is how FillFrom spots
  // a group of blacks.
  return r != 0 || g != 0 || b != 0;
}

void ColorTags::AddTag() { AddTag(30, 30, 30, 80, 80, 80, 130, 130, 130, 180, 180, 180, 230, 230, 230); }

void ColorTags::AddTag(uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2,
                       uint8_t g2, uint8_t b2, uint8_t r3, uint8_t g3, uint8_t b3, uint8_t r4, uint8_t g4,
                       uint8_t b4) {
  const int n = LastTag + 1;
  // With LastTag at 255 the next index would be 256, one past the tables.
  if (n > TAGS - 1) return;
  LastTag = n;
  const uint8_t c[SHADES][3] = {{r0, g0, b0}, {r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}, {r4, g4, b4}};
  for (int s = 0; s < SHADES; ++s) {
    ShadeUsed[n][s] = true;
    SetShade(n, s, c[s][0], c[s][1], c[s][2]);
  }
}

bool ColorTags::AddTagColor(int tag, uint8_t r, uint8_t g, uint8_t b) {
  const int shade = GetFreeTagColor(tag);
  if (shade < 0) return false;
  return ColorLumoCore::AddTagColor(tag, shade, r, g, b);
}

bool ColorTags::AddTagRange(int tag, uint8_t r, uint8_t g, uint8_t b) {
  if (!TagInRange(tag) || (r == 0 && g == 0 && b == 0)) return false;
  // This call must come first: it raises LastTag to the tag, and Range ignores tags above LastTag.
  // Range then moves the colour from shade 0 to shade 2.
  ColorLumoCore::AddTagColor(tag, 0, r, g, b);
  Range(tag, 0);
  return true;
}

void ColorTags::Range(int tag, int shade) {
  if (!TagInRange(tag) || tag > LastTag || !ShadeInRange(shade)) return;
  // The base is copied out before the loop overwrites it. It ends up in shade 2 whichever shade it
  // came from: red 230 in shade 4 gives 150, 180, 230, 255, 255. Repeating the call on shade 2
  // changes nothing more.
  const int r = ShadeRed[tag][shade], g = ShadeGreen[tag][shade], b = ShadeBlue[tag][shade];
  static constexpr int OFFSET[SHADES] = {-80, -50, 0, 50, 80};
  for (int s = 0; s < SHADES; ++s) {
    ShadeUsed[tag][s] = true;
    SetShade(tag, s, ClampByte(r + OFFSET[s]), ClampByte(g + OFFSET[s]), ClampByte(b + OFFSET[s]));
  }
}

void ColorTags::Flip(int tag) {
  if (!TagInRange(tag) || tag > LastTag) return;
  // Two rounds swap 0 with 4 and 1 with 3, and shade 2 stays. Going on to shade 3 would undo the
  // work.
  for (int s = 0; s < 2; ++s) {
    std::swap(ShadeRed[tag][s], ShadeRed[tag][4 - s]);
    std::swap(ShadeGreen[tag][s], ShadeGreen[tag][4 - s]);
    std::swap(ShadeBlue[tag][s], ShadeBlue[tag][4 - s]);
  }
}

void ColorTags::DeleteTag(int tag) {
  if (!TagInRange(tag) || tag > LastTag) return;
  // The used flags move with their colours, so the editors keep showing the right gaps.
  for (int k = tag; k < LastTag; ++k) {
    ShadeRed[k] = ShadeRed[k + 1];
    ShadeGreen[k] = ShadeGreen[k + 1];
    ShadeBlue[k] = ShadeBlue[k + 1];
    ShadeUsed[k] = ShadeUsed[k + 1];
  }
  --LastTag;
}

void ColorTags::Clear() {
  // Set before AddTag, which then puts the grey tag at index 0.
  LastTag = -1;
  Path.clear();
  AddTag();
}

void ColorTags::CheckLast() {
  if (LastTag < 0) return;
  for (int s = 0; s < SHADES; ++s)
    if (!IsBlack(LastTag, s)) return;
  --LastTag;
}

mojo::Color ColorTags::GetColor(int tag, int shade) const { return GetModifyColor(tag, shade, 0); }

mojo::Color ColorTags::GetModifyColor(int tag, int shade, int delta) const {
  if (!TagInRange(tag) || !ShadeInRange(shade)) return mojo::Color::None;
  return mojo::ColorI(ClampByte(ShadeRed[tag][shade] + delta), ClampByte(ShadeGreen[tag][shade] + delta),
                      ClampByte(ShadeBlue[tag][shade] + delta), 255);
}

void ColorTags::SetModifyColor(int tag, int shade, int delta) {
  if (!TagInRange(tag) || !ShadeInRange(shade)) return;
  // The clamped value is what gets stored, so a step isn't always reversible: 230 raised by 50
  // becomes 255, and lowered by 50 again it is 205.
  SetShade(tag, shade, ClampByte(ShadeRed[tag][shade] + delta), ClampByte(ShadeGreen[tag][shade] + delta),
           ClampByte(ShadeBlue[tag][shade] + delta));
}

int ColorTags::GetFreeTagColor(int tag) const {
  if (!TagInRange(tag)) return -1;
  for (int s = 0; s < SHADES; ++s)
    if (!ShadeUsed[tag][s]) return s;
  return -1;
}

void ColorTags::FillFrom(const ColorPalette& palette, const std::string& file) {
  Path = file;
  // The palette holds 256 colours; a larger count would only repeat the last one.
  const int count = std::min(palette.ColorCount(), ColorPalette::COLORS);
  int t = 0, s = 0;
  bool group = false;
  for (int i = 0; i < count; ++i) {
    if (t < TAGS) {
      // Never lowered: tags past the palette's stay in use and are saved.
      if (ColorLumoCore::AddTagColor(t, s, uint8_t(palette.GetR(i)), uint8_t(palette.GetG(i)),
                                     uint8_t(palette.GetB(i))))
        group = true;
    }
    if (s == SHADES - 1) {
      // A black group leaves t where it is, so the next group overwrites the same row: five blacks
      // followed by five reds end as a single red tag 0.
      if (group) ++t;
      s = 0;
      group = false;
    } else {
      ++s;
    }
  }
  // Black groups at the end share one row but have raised LastTag to it. One call is therefore
  // enough to drop it, if it is the last tag and all five shades are black.
  CheckLast();
}

void ColorTags::LoadPalette(const std::string& file) {
  ColorPalette palette;
  if (palette.LoadPalette(file)) FillFrom(palette, file);
}

void ColorTags::LoadPal(const std::string& file) {
  ColorPalette palette;
  if (palette.LoadPal(file)) FillFrom(palette, file);
}

bool ColorTags::Save(const std::string& file) const {
  std::string path = file;
  const size_t n = std::strlen(LUMO_EXTENSION);
  // The size is tested first, because for a shorter path the start position given to substr would
  // wrap round.
  if (path.size() < n || mojo::ToLower(path.substr(path.size() - n)) != LUMO_EXTENSION)
    path += LUMO_EXTENSION;
  // The store holds tags 0..255 and the reader -1..255; past them the records would be read
  // from outside the table.
  if (LastTag < -1 || LastTag > TAGS - 1) {
    mojo::Print(path + " not saved: last tag " + std::to_string(LastTag) + " outside -1..255");
    return false;
  }
  return mojo::SaveFile(path, [&](mojo::Stream& out) {
    out.WriteCString(LUMO_TAG);
    // An empty store writes -1 as 0xFFFFFFFF, and the loop below then adds no records.
    out.WriteUInt(uint32_t(LastTag));
    out.WriteUInt(LUMO_KIND_1);
    out.WriteUInt(LUMO_KIND_2);
    for (int t = 0; t <= LastTag; ++t)
      for (int s = 0; s < SHADES; ++s) {
        out.WriteUByte(ShadeRed[t][s]);
        out.WriteUByte(ShadeGreen[t][s]);
        out.WriteUByte(ShadeBlue[t][s]);
      }
  });
}

}  // namespace zindle
