/*
 * Draws colours with their component values, either as one named patch or as a strip of cells
 * stepping from lighter to darker around a base colour. Both share a short number format and a
 * brightness test that picks black or white lettering. The ramp works its cells out from the base
 * colour on demand, so a drawn cell and the picked colour come from the same function. Setting a
 * colour clears the name, so set the colour first and the name after it.
 */
#include "zindle/ux/colorname.h"

#include <cmath>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

namespace {

// A plain mean with no weighting: full red alone gives 0.33, so it counts as dark.
bool Bright(const Color& c) { return (c.r + c.g + c.b) / 3.0f > 0.4f; }

// The value rounded to hundredths, in the values text's short form: "0" and "1" for whole
// numbers, "0.5" for a half, ".25" and ".10" for the rest below 1, a sign before a negative.
std::string ShortFloat(float v) {
  // Infinity and NaN must leave here, as converting them to int64_t below is undefined.
  if (!std::isfinite(v)) return mojo::Str(v);
  const double h = std::round(std::fabs(double(v)) * 100.0);
  if (h >= 1e9) return mojo::Str(v);  // far outside any colour: as the number reads
  const int64_t hundredths = int64_t(h), whole = hundredths / 100, frac = hundredths % 100;
  // The sign depends on the rounded value: -0.004 gives 0 hundredths and reads "0", not "-0".
  std::string s = v < 0 && hundredths > 0 ? "-" : "";
  if (frac == 0) return s + std::to_string(whole);
  if (whole > 0 || frac == 50) s += std::to_string(whole);
  if (frac == 50) return s + ".5";
  return s + "." + char('0' + frac / 10) + char('0' + frac % 10);
}

}  // namespace

Color ReadableOn(const Color& color) { return Bright(color) ? Color::PicoBlack : Color::PicoWhite; }

UXColorName::UXColorName() { DesignText("ColorName"); }

void UXColorName::Col(const Color& color) {
  col = color;
  name.clear();
}

std::string UXColorName::GetColorFloat(const Color& color) {
  return ShortFloat(color.r) + ", " + ShortFloat(color.g) + ", " + ShortFloat(color.b);
}

void UXColorName::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha);
  canvas.Alpha(a);
  canvas.Color(col);
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  const Color text = ReadableOn(col);
  const Color shadow = Bright(col) ? Color::PicoWhite : Color::PicoBlack;
  canvas.Alpha(a * 0.5f);
  canvas.Color(shadow);
  DrawTextBold(canvas, name, bx + 6, by + 5);
  canvas.Alpha(a);
  canvas.Color(text);
  DrawTextBold(canvas, name, bx + 6, by + 4);
  canvas.DrawText(GetColorFloat(col), float(bx + 6), float(InnerBottom - 18));
}

UXColorRamp::UXColorRamp() {
  OnInit();
  DesignText("ColorRamp");
  DesignColor(Color::UIGreen);
  GridX(1);
  GridY(RAMP);
}

void UXColorRamp::Col(const Color& color) {
  col = color;
  name.clear();
}

Color UXColorRamp::GetColor(float r, float g, float b, float d) {
  return {mojo::Clamp(r + d, 0.0f, 1.0f), mojo::Clamp(g + d, 0.0f, 1.0f), mojo::Clamp(b + d, 0.0f, 1.0f),
          1.0f};
}

std::string UXColorRamp::GetColorFloat(mojo::Canvas& canvas, const Color& color) {
  canvas.Color(ReadableOn(color));
  return UXColorName::GetColorFloat(color);
}

Color UXColorRamp::CellColor(int cell) const {
  // The centre returns the base colour untouched, its alpha included, while the other cells come
  // out opaque.
  if (cell < 0 || cell >= RAMP || cell == CENTRE) return col;
  return GetColor(col.r, col.g, col.b, OFFSETS[cell]);
}

Color UXColorRamp::RampColor() { return CellColor(Value()); }

void UXColorRamp::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                               int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  if (cell < 0 || cell >= RAMP) return;
  const float ty = float(y + (h - 16) * 0.5);
  const Color c = CellColor(cell);
  canvas.Color(c);
  canvas.DrawRect(float(x), float(y), float(w), float(h));
  if (cell == CENTRE) {
    canvas.Color(ReadableOn(c));
    const int n = int(name.size());
    // Right-aligned by counting six pixels a character, then drawn again one pixel to the left to
    // thicken it.
    canvas.DrawText(name, float(InnerRight - 6 * n - 35), ty);
    canvas.DrawText(name, float(InnerRight - 6 * n - 36), ty);
  } else {
    // Fetching the text also sets the canvas colour, so it has to come after the cell's fill.
    const std::string values = GetColorFloat(canvas, c);
    canvas.DrawText(values, float(bx + 5), ty);
  }
}

}  // namespace zindle
