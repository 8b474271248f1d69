/*
 * Scales a glyph sheet up over a checker that shows through clear pixels, then draws the grid and,
 * last, the numbers, so that nothing covers them.
 */
#include "contact.h"

#include <string>

namespace artgen {

Picture ContactSheet(const Picture& sheet, const Font8& font) {
  const int cell = sheet.Width() / 16;
  // A sheet 128 wide has cells of 8 and scale 8. The cell size must divide 64, or the grid no
  // longer fits.
  const int scale = 64 / cell;  // every sheet becomes 1024 x 1024
  Picture out(sheet.Width() * scale, sheet.Height() * scale);
  const uint32_t light = RGBA(70, 70, 86), dark = RGBA(52, 52, 64), grid = RGBA(40, 90, 160);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      const uint32_t c = sheet.At(x / scale, y / scale);
      if ((c >> 24) == 0) out.Set(x, y, ((x / 8 + y / 8) & 1) ? light : dark);
      else out.Set(x, y, c | 0xFF000000u);
    }
  for (int k = 0; k <= 16; ++k) {
    // The last line moves back by one, to 1023 instead of 1024.
    out.FillRect(k * 64 - (k == 16), 0, 1, out.Height(), grid);
    out.FillRect(0, k * 64 - (k == 16), out.Width(), 1, grid);
  }
  Font8::Style label;
  label.color = RGBA(255, 230, 60);
  label.tight = true;
  for (int g = 0; g < 256; ++g) {
    const std::string n = std::to_string(g);
    const int x = (g % 16) * 64 + 2, y = (g / 16) * 64 + 2;
    out.FillRect(x - 1, y - 1, font.TextWidth(n, label) + 2, 9, RGBA(0, 0, 40));
    font.Text(out, n, x, y, label);
  }
  return out;
}

}  // namespace artgen
