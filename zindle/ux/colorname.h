// Colour displays. UXColorName fills its area with one colour and writes the colour's name
// and its red, green and blue values on it in black or white, whichever stays readable.
// UXColorRamp is a one-column grid of nine cells: four lighter tints of a base colour, the
// colour itself with its name, and four darker shades, each with its values; the picked
// cell's colour is RampColor().
#pragma once
#include <string>

#include "platform/types.h"
#include "zindle/core/control.h"
#include "zindle/ux/grid.h"

namespace zindle {

class UXColorName : public UXControl {
 public:
  UXColorName();

  mojo::Color col = mojo::Color::PicoBlack;
  std::string name;

  virtual void Name(const std::string& text) { name = text; }
  virtual std::string Name() { return name; }
  // Empties the name.
  virtual void Col(const mojo::Color& color);
  virtual mojo::Color Col() { return col; }

  // "r, g, b", each component rounded to hundredths in three characters or so: (0.25, 1,
  // 0.1) gives ".25, 1, .10", a half "0.5", 0.0001 "0", 0.999 "1", -0.25 "-.25"; see the
  // values text in colorname.cpp.
  static std::string GetColorFloat(const mojo::Color& color);

  void OnRender(mojo::Canvas& canvas) override;
};

class UXColorRamp : public UXBaseGrid {
 public:
  static constexpr int RAMP = 9;
  static constexpr int CENTRE = 4;
  // What each cell adds to red, green and blue; the centre cell shows the colour itself.
  static constexpr float OFFSETS[RAMP] = {0.6f, 0.45f, 0.3f, 0.15f, 0.0f, -0.15f, -0.3f, -0.45f, -0.6f};

  UXColorRamp();

  mojo::Color col = mojo::Color::PicoBlack;
  std::string name;

  // The selected cell's colour; the base colour itself for the centre or any other cell.
  virtual mojo::Color RampColor();
  virtual void Name(const std::string& text) { name = text; }
  virtual std::string Name() { return name; }
  // Empties the name.
  virtual void Col(const mojo::Color& color);
  virtual mojo::Color Col() { return col; }

  // Each of r, g, b moved by d and clamped to 0..1; opaque.
  static mojo::Color GetColor(float r, float g, float b, float d);
  // The values text; sets the canvas colour to the readable one over the colour.
  static std::string GetColorFloat(mojo::Canvas& canvas, const mojo::Color& color);

  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;

 private:
  mojo::Color CellColor(int cell) const;
};

// Black on colours brighter than 0.4 in the mean of red, green and blue, else white.
mojo::Color ReadableOn(const mojo::Color& color);

}  // namespace zindle
