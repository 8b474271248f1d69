// A picture in memory: 8-bit RGBA, rows top first. Pixels are kept as stored (not
// premultiplied); the image loader premultiplies when it makes a texture from one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace mojo {

class Pixmap {
 public:
  Pixmap() = default;
  Pixmap(int width, int height);  // all pixels transparent black

  // Pictures beyond these are refused before anything is allocated for them.
  static constexpr int MAX_SIDE = 16384;
  static constexpr uint64_t MAX_PIXELS = uint64_t(1) << 26;
  static constexpr int64_t MAX_FILE_BYTES = int64_t(1) << 28;

  // Reads PNG (libpng) and JPEG (libjpeg); other formats are refused. A path or
  // "asset::name". A failure prints one line with the reason and gives null; a damaged
  // picture that still decodes (a JPEG cut short, its missing rows grey) prints what is
  // wrong with it and loads.
  static std::shared_ptr<Pixmap> Load(const std::string& path);
  // Decodes a picture file held in memory; null on failure (why says what was wrong). A
  // picture that decodes with some of its data missing or damaged comes back with why
  // saying so; why is empty for a sound one.
  static std::shared_ptr<Pixmap> Decode(const uint8_t* data, size_t size);
  static std::shared_ptr<Pixmap> Decode(const uint8_t* data, size_t size, std::string& why);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Depth() const { return 4; }           // bytes per pixel
  int Pitch() const { return width_ * 4; }  // bytes per row
  uint8_t* Data() { return data_.data(); }
  const uint8_t* Data() const { return data_.data(); }
  uint8_t* PixelPtr(int x, int y) { return data_.data() + (size_t)y * Pitch() + (size_t)x * 4; }
  const uint8_t* PixelPtr(int x, int y) const { return data_.data() + (size_t)y * Pitch() + (size_t)x * 4; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Reads outside the pixmap give transparent black; writes outside it are ignored.
  Color GetPixel(int x, int y) const;
  uint32_t GetPixelARGB(int x, int y) const;  // 0xAARRGGBB
  void SetPixel(int x, int y, const Color& c);
  // Components 0..1, each byte = int(v * 255) keeping its low 8 bits; no premultiplication.
  void SetPixel(int x, int y, float r, float g, float b, float a);
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void Clear(const Color& c);

  // Multiplies r, g and b by alpha in place.
  void PremultiplyAlpha();
  // Divides r, g and b by alpha in place (rounded, at most 255), undoing PremultiplyAlpha
  // to within a step of 255 / (2 alpha). Transparent pixels keep their bytes.
  void UnpremultiplyAlpha();
  // Writes a PNG; false (with a printed line) when the file cannot be written.
  bool Save(const std::string& path) const;
  // The PNG file's bytes; empty for an empty pixmap.
  std::vector<uint8_t> EncodePNG() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> data_;
};

}  // namespace mojo
