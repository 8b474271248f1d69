#include "zindle/colorpalette.h"

#include <cmath>
#include <cstring>

#include "platform/filesystem.h"
#include "platform/random.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace zindle {

namespace {

// Int(c * 255) truncated toward zero, low 8 bits kept; garbage floats give 0 instead of
// an undefined conversion.
uint32_t ComponentByte(float c) {
  float v = c * 255.0f;
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return 0;  // NaN, infinities, beyond Int
  return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu;
}

const char kPaletteTag[] = "zt5palette";  // written with its zero byte: 11 bytes
constexpr int64_t kPaletteHeaderBytes = 11 + 3 * 4;

// Reads `tag` and its zero byte; false at the first byte that is missing or differs.
bool ReadTag(mojo::Stream& s, const char* tag) {
  size_t n = std::strlen(tag);
  for (size_t i = 0; i <= n; ++i) {
    uint8_t b = 0;
    if (s.Read(&b, 1) != 1) return false;
    if (b != static_cast<uint8_t>(tag[i])) return false;  // tag[n] is the zero byte
  }
  return true;
}

}  // namespace

uint32_t ColorPalette::Pack(float r, float g, float b, float a) {
  return ComponentByte(r) | ComponentByte(g) << 8 | ComponentByte(b) << 16 | ComponentByte(a) << 24;
}

mojo::Color ColorPalette::Unpack(uint32_t p) {
  return mojo::Color((p & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f,
                     ((p >> 24) & 0xFF) / 255.0f);
}

ColorPalette::ColorPalette() = default;

ColorPalette::ColorPalette(const std::string& file) {
  LoadVPalette(file);
  colors = baseColors;
}

void ColorPalette::NoteOpened() {
  path = mojo::gStreamFilePath;
  fileTime = mojo::GetFileTime(path);
}

bool ColorPalette::LoadVPalette(const std::string& file) {
  auto s = mojo::Stream::Open(file, "r");
  if (!s) {
    mojo::Print("Cant Load " + file);
    return false;
  }
  NoteOpened();
  bool ok = ReadPalette(*s, true, file);
  s->Close();
  return ok;
}

bool ColorPalette::LoadPalette(const std::string& file) {
  auto s = mojo::Stream::Open(file, "r");
  if (!s) return false;
  NoteOpened();
  bool ok = ReadPalette(*s, false, file);
  s->Close();
  return ok;
}

bool ColorPalette::ReadPalette(mojo::Stream& s, bool intoBase, const std::string& file) {
  // No palette is larger than a full grid of colours; a larger file is not one.
  if (s.Length() - s.Position() > kPaletteHeaderBytes + int64_t(MAX_FILE_COLORS) * 16) {
    mojo::Print(file + " is too large for a palette file");
    return false;
  }
  if (!ReadTag(s, kPaletteTag)) {
    mojo::Print(file + " is not a palette file");
    return false;
  }
  int32_t n = static_cast<int32_t>(s.ReadUInt());
  int32_t w = static_cast<int32_t>(s.ReadUInt());
  int32_t h = static_cast<int32_t>(s.ReadUInt());
  if (s.Position() < kPaletteHeaderBytes) {
    mojo::Print(file + " is cut short");
    return false;
  }
  // The writer puts one colour per grid cell, at most 32 x 32; anything else is not ours.
  if (n < 0 || n > MAX_FILE_COLORS || w < 1 || w > 32 || h < 1 || h > 32) {
    mojo::Print(file + " has a bad colour count or grid size");
    return false;
  }
  if (s.Length() - s.Position() < int64_t(n) * 16) {
    mojo::Print(file + " is cut short");
    return false;
  }
  auto& dest = intoBase ? baseColors : colors;
  auto read = dest;
  for (int i = 0; i < n; ++i) {
    float r = s.ReadFloat(), g = s.ReadFloat(), b = s.ReadFloat(), a = s.ReadFloat();
    if (i < COLORS) read[i] = Pack(r, g, b, a);  // cells past 255 repeat entry 255
  }
  dest = read;
  count = n;
  if (!intoBase) maxColor = n;
  gridX = w;
  gridY = h;
  return true;
}

void ColorPalette::WritePalette(mojo::Stream& s) const {
  s.WriteCString(kPaletteTag);
  uint32_t cells = uint32_t(gridX) * uint32_t(gridY);
  s.WriteUInt(cells);
  s.WriteUInt(uint32_t(gridX));
  s.WriteUInt(uint32_t(gridY));
  for (uint32_t i = 0; i < cells; ++i) {
    uint32_t c = colors[Clamp(int(i))];
    s.WriteFloat((c & 0xFF) / 255.0f);
    s.WriteFloat(((c >> 8) & 0xFF) / 255.0f);
    s.WriteFloat(((c >> 16) & 0xFF) / 255.0f);
    s.WriteFloat(((c >> 24) & 0xFF) / 255.0f);
  }
}

bool ColorPalette::SavePalette(const std::string& file) {
  // The reader takes a grid of 1..32 each way, what the setters keep.
  if (gridX < 1 || gridX > 32 || gridY < 1 || gridY > 32) {
    mojo::Print(file + " not saved: grid " + std::to_string(gridX) + " x " + std::to_string(gridY) +
                " outside 1..32");
    return false;
  }
  mojo::Print("save " + std::to_string(gridX) + " " + std::to_string(gridY));
  return mojo::SaveFile(file, [&](mojo::Stream& s) { WritePalette(s); });
}

bool ColorPalette::LoadPal(const std::string& file) {
  auto s = mojo::Stream::Open(file, "r");
  if (!s) return false;
  NoteOpened();
  bool ok = ReadPal(*s);
  s->Close();
  return ok;
}

bool ColorPalette::ReadPal(mojo::Stream& s) {
  // The text runs to the first zero byte or the end of the file.
  static const char header[] = "JASC-PAL";
  uint8_t c = 0;
  int64_t index = 0;
  for (; index < 8; ++index) {
    if (s.Read(&c, 1) != 1 || c == 0 || c != uint8_t(header[index])) return false;
  }
  colors.fill(0);
  // Tokens are scanned from the tenth character on; each is read as StringToInt reads
  // it, digit by digit, so that no token is ever held whole.
  int state = 0;
  int64_t colorIndex = 0;
  int red = 0, green = 0;
  bool inToken = false, negative = false, digitsDone = false, first = true;
  uint32_t value = 0;
  auto endToken = [&] {
    int v = static_cast<int>(negative ? 0u - value : value);
    switch (state) {
      case 0: state = 1; break;
      case 1:
        count = maxColor = v;
        state = 2;
        break;
      case 2:
        red = v;
        state = 3;
        break;
      case 3:
        green = v;
        state = 4;
        break;
      default:
        if (colorIndex >= 0 && colorIndex < COLORS)
          colors[colorIndex] =
              uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(v & 0xFF) << 16 | 0xFF000000u;
        ++colorIndex;
        state = 2;
        break;
    }
    inToken = negative = digitsDone = false;
    first = true;
    value = 0;
  };
  for (;; ++index) {
    if (s.Read(&c, 1) != 1 || c == 0) break;
    if (index < 9) continue;
    // A code above 32 is part of a token (bytes from 0x80 up are codes above 32 too).
    if (c > 32) {
      inToken = true;
      if (first && c == '-') negative = true;
      else if (!digitsDone && c >= '0' && c <= '9') value = value * 10u + uint32_t(c - '0');
      else digitsDone = true;
      first = false;
    } else if (inToken) {
      endToken();
    }
  }
  // The text's end ends its last token too: a last line without a line end keeps its colour.
  if (inToken) endToken();
  gridX = gridY = 16;
  return true;
}

int ColorPalette::StringToInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    i = 1;
  }
  uint32_t value = 0;  // wraps like a 32-bit Int
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10u + uint32_t(text[i] - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

bool ColorPalette::LoadLumo(const std::string& file) {
  auto s = mojo::Stream::Open(file, "r");
  if (!s) return false;
  bool ok = ReadLumo(*s, file);
  s->Close();
  return ok;
}

bool ColorPalette::ReadLumo(mojo::Stream& s, const std::string& file) {
  if (!ReadTag(s, LUMO_TAG)) {
    mojo::Print(file + " is not a colour-tag file");
    return false;
  }
  uint32_t n = s.ReadUInt();
  uint32_t m1 = s.ReadUInt();
  uint32_t m2 = s.ReadUInt();
  if (m1 != LUMO_KIND_1 || m2 != LUMO_KIND_2) return false;
  const int tags = LumoRecords(n);
  if (tags < 0) {
    mojo::Print(file + ": last tag " + std::to_string(n) + " past 255");
    return false;
  }
  int64_t records = int64_t(tags) * LUMO_RECORD_BYTES;
  if (s.Length() - s.Position() < records) {
    mojo::Print(file + " is cut short");
    return false;
  }
  s.Seek(s.Position() + records);
  return true;
}

mojo::Color ColorPalette::GetRGBA(int index) const { return Unpack(colors[Clamp(index)]); }

mojo::Color ColorPalette::GetBGRA(int index) const {
  mojo::Color c = Unpack(colors[Clamp(index)]);
  return mojo::Color(c.b, c.g, c.r, c.a);
}

mojo::Color ColorPalette::GetRandom() const {
  double r = mojo::Rnd(double(count));
  int i = r >= 255 ? 255 : r <= 0 ? 0 : int(r);
  return Unpack(colors[i]);
}

bool ColorPalette::Storable(const mojo::Color& c, const std::string& what) {
  // A component whose truncated byte falls outside 0..255 would wrap to another colour (1.01
  // to almost black); NaN fails too.
  for (float v : {c.r, c.g, c.b}) {
    const float b = v * 255.0f;
    if (!(b > -1.0f && b < 256.0f)) {
      mojo::Print(what + ": a colour component outside 0..1 is refused");
      return false;
    }
  }
  return true;
}

void ColorPalette::SetRGBA(int index, const mojo::Color& c) {
  if (index < 0 || index > 255) return;
  if (!Storable(c, "SetRGBA " + std::to_string(index))) return;
  colors[index] = Pack(c.r, c.g, c.b, 0) | 0xFF000000u;
}

void ColorPalette::SetRGBA(int index, int c1, int c2, int c3, int c4) {
  if (index < 0 || index > 255) return;
  for (int v : {c1, c2, c3, c4})
    if (v < 0 || v > 255) {
      mojo::Print("SetRGBA " + std::to_string(index) + ": a value outside 0..255 is refused");
      return;
    }
  colors[index] = uint32_t(c3) | uint32_t(c2) << 8 | uint32_t(c1) << 16 | uint32_t(c4) << 24;
}

void ColorPalette::GridX(int x) { gridX = x < 1 ? 1 : x > 32 ? 32 : x; }
void ColorPalette::GridY(int y) { gridY = y < 1 ? 1 : y > 32 ? 32 : y; }

bool ColorPalette::Reload() const { return mojo::GetFileTime(path) > fileTime; }

namespace {
template <bool Grey>
int Nearest(const ColorPalette& p, const mojo::Color& q, float tolerance) {
  int best = 0;
  float limit = tolerance;
  // Entries past 255 read entry 255 again and can never win, so the visit stops there.
  int last = p.count < 255 ? p.count : 255;
  for (int i = 0; i <= last; ++i) {
    mojo::Color e = i == 0 ? mojo::Color(0, 0, 0, 0) : p.GetRGBA(i);
    float d = std::fabs(q.r - e.r) + std::fabs(q.g - e.g) + std::fabs(q.b - e.b);
    if (Grey && q.r == q.g && q.r == q.b) d *= 0.5f;
    if (limit > d && std::fabs(q.a - e.a) < 0.5f) {
      best = i;
      limit = d;
    }
  }
  return best;
}
}  // namespace

int ColorPalette::FindNearestColor(const mojo::Color& color, float tolerance) const {
  return Nearest<false>(*this, color, tolerance);
}

mojo::Color ColorPalette::GetNearestColor(const mojo::Color& color, float tolerance) const {
  return GetRGBA(Nearest<true>(*this, color, tolerance));
}

int ColorPalette::GetNewColor(const mojo::Color& color) {
  if (!Storable(color, "GetNewColor")) return -1;
  int match = -1;
  for (int i = 0; i < COLORS; ++i)
    if (GetRGBA(i) == color) match = i;
  if (match > 0) return match;
  for (int i = 1; i < COLORS; ++i) {
    if (!slotUsed[i]) {
      slotUsed[i] = true;
      colors[i] = Pack(color.r, color.g, color.b, 0) | 0xFF000000u;
      return i;
    }
  }
  return -1;
}

}  // namespace zindle
