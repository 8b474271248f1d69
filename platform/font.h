// Scalable fonts through FreeType, rasterised once into a glyph page per 256 codes.
// Text is one character per byte; codes 0..255 are read as Latin-1.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace mojo {

class Image;
class Shader;

struct Glyph {
  Recti rect;         // source rectangle in the page image
  Vec2f offset;       // from the pen position (top of the line) to the rectangle's top-left
  float advance = 0;  // pen movement
};

class Font {
 public:
  // A path or "asset::name"; height in pixels (the line height). Null (with a printed line)
  // when the file cannot be read or opened, has no glyph left to draw, or its glyphs do not
  // fit one page; a damaged file that still has glyphs loads with a line saying what is wrong.
  static std::shared_ptr<Font> Load(const std::string& path, float height, Shader* shader = nullptr,
                                    int textureFlags = 4);
  // A monospaced face the system provides, 16 pixels high; null when none is found.
  static std::shared_ptr<Font> Default();
  // A font from a ready glyph page: glyphs for codes 0..255 (missing ones empty), an
  // optional 256 × 256 kerning table (prev × 256 + ch).
  static std::shared_ptr<Font> FromGlyphs(std::shared_ptr<Image> page, float height,
                                          std::vector<Glyph> glyphs, std::vector<float> kerning = {});

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float Height() const { return height_; }
  float TextWidth(const std::string& text) const;
  // Characters measured by TextWidth since start, over every font: what tests count to
  // see how much text a drawing measured.
  static uint64_t MeasuredChars();
  // The page holding the character's glyph (null when the character has none).
  Image* GetGlyphPage(int ch) const;
  const Glyph& GetGlyph(int ch) const;
  float GetKerning(int prev, int ch) const;
  const std::string& Path() const { return path_; }

 private:
  Font() = default;
  std::string path_;
  float height_ = 0;
  std::vector<Glyph> glyphs_;   // 256
  std::vector<float> kerning_;  // 256 × 256, empty when the face has none
  std::shared_ptr<Image> page_;
  Glyph none_;
};

}  // namespace mojo
