// The 8x8 glyphs of the text sheet, read from font8.txt, and lettering drawn with them at
// any whole scale: the game's own text font also letters the title, the plates and the
// word pictures, so every text the player sees shares one hand.
#pragma once
#include <array>
#include <string>

#include "picture.h"

namespace artgen {

class Font8 {
 public:
  Font8();
  bool Load(const std::string& path);
  const Picture& Glyph(int code) const { return glyphs_[size_t(code & 255)]; }
  void SetGlyph(int code, Picture pic) { glyphs_[size_t(code & 255)] = std::move(pic); }

  // Lettering: each font pixel becomes scale x scale. Tight spacing advances by the
  // glyph's inked width plus gap font pixels instead of a whole cell.
  struct Style {
    int scale = 1;
    bool tight = false;
    int gap = 1;
    uint32_t color = INK;
  };
  int TextWidth(const std::string& text, const Style& style) const;
  void Text(Picture& dst, const std::string& text, int x, int y, const Style& style) const;

 private:
  int Advance(int code, const Style& style) const;
  std::array<Picture, 256> glyphs_;
};

}  // namespace artgen
