// The text operations of the glyph-sheet font: rows of glyphs, one per character code.
#include <cmath>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "zindle/arcadefont.h"

namespace zindle {

namespace {

using mojo::Trunc;

// The cast through unsigned char keeps codes above 127 positive where char is signed: byte 0xE9
// becomes glyph 233, not -23, and a negative code would draw nothing.
int Code(char ch) { return static_cast<unsigned char>(ch); }

// x less the whole half width of the row. The half saturates, so the difference is taken in
// 64 bits: a huge size at a far-off x would wrap in int.
float CentredStart(int x, const std::string& text, float size, float spacing) {
  // Five characters of size 16 at spacing 0.75 give 5 * 16 * 0.75 * 0.5 = 30, so a row centred on
  // 100 starts at 70. Cutting the fraction off here keeps the start on a whole pixel.
  const int half = Trunc(float(text.size()) * size * spacing * 0.5f);
  return float(int64_t(x) - int64_t(half));
}

}  // namespace

void ArcadeFont::DrawText(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                          float spacing, float skew) const {
  for (char ch : text) {
    DrawChar(c, Code(ch), x, y, size, skew);
    // The by-value x serves as the pen. Spacing is a share of the size, so 1 sets the glyphs one
    // full size apart and a smaller value moves them closer.
    x += spacing * size;
  }
}

void ArcadeFont::DrawTextBold(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                              float spacing, float skew) const {
  for (char ch : text) {
    DrawCharBold(c, Code(ch), x, y, size, skew);
    x += spacing * size;
  }
}

void ArcadeFont::DrawTextBlock(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                               float spacing, float skew) const {
  for (char ch : text) {
    DrawCharBlock(c, Code(ch), x, y, size, skew);
    x += spacing * size;
  }
}

void ArcadeFont::DrawTextLeft(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                              float spacing, float skew) const {
  // Here x is the right end of the row. Four characters of size 10 at spacing 0.8 start at x - 32;
  // the last character counts with its full advance too.
  DrawText(c, text, x - float(text.size()) * (spacing * size), y, size, spacing, skew);
}

void ArcadeFont::DrawTextCentered(mojo::Canvas& c, const std::string& text, int x, int y, float size,
                                  float spacing, float skew) const {
  DrawText(c, text, CentredStart(x, text, size, spacing), float(y), size, spacing, skew);
}

void ArcadeFont::DrawTextCenteredBold(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                                      float spacing, float skew) const {
  // The width is truncated before it is halved, so the start may fall on a half pixel.
  const int width = Trunc(float(text.size()) * size * spacing);
  DrawTextBold(c, text, x + float(width) * -0.5f, y, size, spacing, skew);
}

void ArcadeFont::DrawTextCenteredBlock(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                                       float spacing, float skew) const {
  // Three characters of size 5 at spacing 1 give a width of 15 and a start 7.5 left of x, where
  // DrawTextCentered would start 7 left.
  const int width = Trunc(float(text.size()) * size * spacing);
  DrawTextBlock(c, text, x + float(width) * -0.5f, y, size, spacing, skew);
}

void ArcadeFont::DrawTextWH(mojo::Canvas& c, const std::string& text, float x, float y, float w, int h,
                            float spacing) const {
  for (char ch : text) {
    DrawCharWH(c, Code(ch), x, y, w, h);
    x += spacing * w;
  }
}

void ArcadeFont::DrawTextCenteredWH(mojo::Canvas& c, const std::string& text, float x, float y, float w,
                                    int h, float spacing) const {
  // Nothing is truncated here, so the start keeps whatever fraction the width gives.
  DrawTextWH(c, text, x - float(text.size()) * w * spacing * 0.5f, y, w, h, spacing);
}

void ArcadeFont::DrawTextBoldWH(mojo::Canvas& c, const std::string& text, float x, float y, float w, int h,
                                float spacing) const {
  for (char ch : text) {
    DrawCharWH(c, Code(ch), x, y, w, h);
    // The second copy, one pixel to the right, thickens the strokes. That pixel does not scale
    // with w, and the advance below does not allow for it.
    DrawCharWH(c, Code(ch), x + 1, y, w, h);
    x += spacing * w;
  }
}

void ArcadeFont::DrawTextOutline(mojo::Canvas& c, const std::string& text, float x, float y, float size,
                                 float spacing, float skew) const {
  // The eight neighbours of the glyph's place, without the centre: a face inside the outline takes
  // a separate DrawText call after this one.
  static const float off[8][2] = {{-0.9f, -0.9f}, {0, -0.9f},    {0.9f, -0.9f}, {-0.9f, 0},
                                  {0.9f, 0},      {-0.9f, 0.9f}, {0, 0.9f},     {0.9f, 0.9f}};
  for (char ch : text) {
    for (const auto& o : off) DrawChar(c, Code(ch), x + o[0], y + o[1], size, skew);
    x += spacing * size;
  }
}

void ArcadeFont::DrawTextFX(mojo::Canvas& c, int fx, const std::string& text, float x, float y, float size,
                            float step, float skew) const {
  if (fx != 0) {
    for (char ch : text) {
      // Unlike spacing in the other rows, step is the advance in pixels and is not multiplied by
      // size.
      DrawChar(c, Code(ch), x, y, size, skew);
      x += step;
    }
    return;
  }
  // The phase grows by half a radian more at every character, so the row ripples.
  float theta = float(mojo::Millisecs()) * 0.01f;
  for (size_t i = 0; i < text.size(); ++i) {
    // The added amounts pile up: the first four characters stand 0, 0.5, 1.5 and 3 radians past
    // the clock's phase. The cosine then shifts each by at most one pixel up or down.
    theta = theta + 0.5f * float(i);
    DrawChar(c, Code(text[i]), x, float(y + std::cos(double(theta))), size, skew);
    x += step;
  }
}

void ArcadeFont::DrawTextLeftFX(mojo::Canvas& c, int fx, const std::string& text, float x, float y,
                                float size, float spacing, float skew) const {
  // DrawTextFX wants pixels, so spacing * size is passed as the step. It must match the advance
  // used for the start, or the row would not end at x.
  DrawTextFX(c, fx, text, x - float(text.size()) * (spacing * size), y, size, spacing * size, skew);
}

void ArcadeFont::DrawTextCenteredFX(mojo::Canvas& c, int fx, const std::string& text, int x, int y,
                                    float size, float spacing, float skew) const {
  DrawTextFX(c, fx, text, CentredStart(x, text, size, spacing), float(y), size, spacing * size, skew);
}

void ArcadeFont::DrawTextSin(mojo::Canvas& c, const std::string& text, int x, int y, int size, int phase,
                             float frequency, float amplitude) const {
  // The pen and the phase sum in 64 bits, so a far-off start or a long row does not wrap.
  int64_t pen = x;
  for (char ch : text) {
    // The wave depends on the pen's position, not on the character's index, so changing phase
    // slides it along the row. With phase 0, pen 16, frequency 0.1, amplitude 8 and y 100,
    // sin(1.6) * 8 + 100 is about 107.997, which is cut to 107.
    const int cy = Trunc(std::sin(double(int64_t(phase) + pen) * double(frequency)) * amplitude + y);
    DrawChar(c, Code(ch), float(pen), float(cy), float(size), 0);
    pen += size;
  }
}

}  // namespace zindle
