/*
 * Gives bounds-checked access to single pixels, converts alpha in place, and moves pictures
 * between files and memory. Load reads the whole file and hands its bytes to Decode; Save takes
 * the bytes from EncodePNG and passes them to SaveFile. PixelPtr does no checking, so the pixel
 * methods ask Contains first. The whole-picture loops step through data_ four bytes at a time,
 * relying on its size being width * height * 4.
 */
#include "platform/pixmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/filesystem.h"
#include "platform/maths.h"
#include "platform/safesave.h"
#include "platform/strings.h"

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace mojo {

Pixmap::Pixmap(int width, int height) {
  // A refused size becomes 0 by 0 instead of an error, so Contains is then false everywhere and
  // callers detect it by the dimensions.
  if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) width = height = 0;
  width_ = width;
  height_ = height;
  data_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

std::shared_ptr<Pixmap> Pixmap::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes, int64_t(MAX_FILE_BYTES))) {
    Print("Pixmap: cannot read " + path);
    return nullptr;
  }
  std::string why;
  auto pm = Decode(bytes.data(), bytes.size(), why);
  // The text in why has two meanings: with a null picture it is the reason for failure, with a
  // picture it describes damage.
  if (!pm) Print("Pixmap: cannot decode " + path + ": " + why);
  else if (!why.empty()) Print("Pixmap: " + path + " is damaged: " + why);
  return pm;
}

Color Pixmap::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return Color(0, 0, 0, 0);
  const uint8_t* p = PixelPtr(x, y);
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

uint32_t Pixmap::GetPixelARGB(int x, int y) const {
  if (!Contains(x, y)) return 0;
  const uint8_t* p = PixelPtr(x, y);
  // The casts come before the shifts because an alpha of 128 or more shifted by 24 would not fit a
  // signed int. Bytes 255, 128, 0, 255 give 0xFFFF8000.
  return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

void Pixmap::SetPixel(int x, int y, const Color& c) {
  if (!Contains(x, y)) return;
  uint8_t* p = PixelPtr(x, y);
  p[0] = ChannelByte(c.r);
  p[1] = ChannelByte(c.g);
  p[2] = ChannelByte(c.b);
  p[3] = ChannelByte(c.a);
}

// Components outside 0..1 wrap instead of clamping: 1.5 becomes 382, stored as 126.
void Pixmap::SetPixel(int x, int y, float r, float g, float b, float a) {
  if (!Contains(x, y)) return;
  uint8_t* p = PixelPtr(x, y);
  // Truncated toward zero, low 8 bits kept; NaN and values beyond Int saturate (Trunc).
  p[0] = uint8_t(Trunc(r * 255.0f));
  p[1] = uint8_t(Trunc(g * 255.0f));
  p[2] = uint8_t(Trunc(b * 255.0f));
  p[3] = uint8_t(Trunc(a * 255.0f));
}

void Pixmap::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!Contains(x, y)) return;
  uint8_t* p = PixelPtr(x, y);
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

void Pixmap::Clear(const Color& c) {
  uint8_t v[4] = {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)};
  for (size_t i = 0; i < data_.size(); i += 4) std::memcpy(&data_[i], v, 4);
}

void Pixmap::PremultiplyAlpha() {
  for (size_t i = 0; i < data_.size(); i += 4) {
    unsigned a = data_[i + 3];
    // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101. Nothing records that
    // the pixels are premultiplied, so a second call would darken them again.
    for (int k = 0; k < 3; ++k) data_[i + k] = uint8_t((data_[i + k] * a + 127) / 255);
  }
}

void Pixmap::UnpremultiplyAlpha() {
  for (size_t i = 0; i < data_.size(); i += 4) {
    const unsigned a = data_[i + 3];
    // Zero alpha would divide by zero, and full alpha would leave the bytes unchanged.
    if (a == 0 || a == 255) continue;
    // The cap matters when a colour byte exceeds its alpha: 200 at alpha 100 works out at 510 and
    // is stored as 255.
    for (int k = 0; k < 3; ++k) data_[i + k] = uint8_t(std::min(255u, (data_[i + k] * 255u + a / 2) / a));
  }
}

namespace {
// The stb_image_write callback; context is the vector that EncodePNG passes in, and each block is
// added at its end.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> Pixmap::EncodePNG() const {
  std::vector<uint8_t> png;
  if (width_ <= 0 || height_ <= 0) return png;
  // Partial output is dropped, so an empty vector is the sign of failure that Save tests.
  if (!stbi_write_png_to_func(AppendBytes, &png, width_, height_, 4, data_.data(), Pitch())) png.clear();
  return png;
}

bool Pixmap::Save(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) {
    Print("Pixmap: nothing to save to " + path);
    return false;
  }
  std::vector<uint8_t> png = EncodePNG();
  if (png.empty()) {
    Print("Pixmap: cannot encode " + path);
    return false;
  }
  // Encoding has finished by now, so a failed encode returns before SaveFile is called for the
  // path.
  return SaveFile(path, [&](Stream& s) { s.Write(png.data(), static_cast<int64_t>(png.size())); });
}

}  // namespace mojo
