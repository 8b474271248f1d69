/*
 * Reads glyphs from a text file and draws lettering with them. Load fills the table that measuring
 * and drawing read. TextWidth and Text both step by Advance, so a measured width holds for the
 * drawn text only when both get the same style.
 */
#include "font.h"

#include <algorithm>
#include <vector>

#include "platform/strings.h"
#include "source.h"

namespace artgen {

Font8::Font8() {
  for (auto& g : glyphs_) g = Picture(8, 8);
}

bool Font8::Load(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  int code = -1, row = 0, count = 0;
  for (const auto& line : lines) {
    // A '#' starts a comment only outside a glyph; inside one it is ink.
    if (!line.empty() && line[0] == '#' && code < 0) continue;
    if (line.size() >= 2 && line[0] == '=' && line[1] == ' ') {
      const std::string c = line.substr(2);
      // A single character stands for itself, so "= 7" is the digit's code 55, while "= 65" is
      // read as a number.
      code = c.size() == 1 ? int(uint8_t(c[0])) : ToInt(c, -1);
      if (code < 0 || code > 255) {
        mojo::Print("artgen: font8: bad glyph header: " + line);
        return false;
      }
      glyphs_[size_t(code)] = Picture(8, 8);
      row = 0;
      ++count;
      continue;
    }
    if (code < 0) continue;
    if (line.empty()) {
      code = -1;
      continue;
    }
    // Columns shift right by one, leaving column 0 clear as the space between whole cells.
    for (size_t x = 0; x < line.size() && x < 7; ++x)
      if (line[x] == '#') glyphs_[size_t(code)].Set(int(x) + 1, row, INK);
    ++row;
  }
  return count > 0;
}

int Font8::Advance(int code, const Style& style) const {
  if (!style.tight) return 8 * style.scale;
  const Picture& g = Glyph(code);
  int last = -1, first = 8;
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      if (g.Inked(x, y)) last = std::max(last, x), first = std::min(first, x);
  if (last < 0) return 4 * style.scale;  // a blank
  // Ink in columns 1 to 5 with gap 1 at scale 2 advances (5 - 1 + 1 + 1) * 2 = 12.
  return (last - first + 1 + style.gap) * style.scale;
}

int Font8::TextWidth(const std::string& text, const Style& style) const {
  int w = 0;
  for (unsigned char c : text) w += Advance(c, style);
  if (style.tight && !text.empty()) w -= style.gap * style.scale;
  return w;
}

void Font8::Text(Picture& dst, const std::string& text, int x, int y, const Style& style) const {
  for (unsigned char c : text) {
    const Picture& g = Glyph(c);
    int first = 0;
    if (style.tight) {
      first = 8;
      for (int gx = 0; gx < 8; ++gx)
        for (int gy = 0; gy < 8; ++gy)
          if (g.Inked(gx, gy)) first = std::min(first, gx);
      if (first == 8) first = 0;
    }
    Placing p;
    p.scale = style.scale;
    p.recolor = style.color;
    // Moves the glyph left so that its first inked column lands on x.
    dst.Draw(g, x - first * style.scale, y, p);
    x += Advance(c, style);
  }
}

}  // namespace artgen
