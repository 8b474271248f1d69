// UXMultiGrid: a cell grid in which every logical cell has a kind of its own: a number, a
// text, an icon from one of two sheets, or a colour swatch. SetContents lays out a whole grid
// from one letter a cell; setters change single cells. The grid also keeps one mixed colour
// (red, green, blue, then saturation, then brightness) shown by every GRID_COLORRGB cell, a
// small colour mixer whose sliders are other widgets calling the RGB setters.
//
// The per-cell tables hold 257 entries for logical cells 0..255 (256 is never written);
// logical cells past 255, which grids of more than 256 cells have, draw nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "zindle/ux/grid.h"

namespace mojo {
class Image;
}

namespace zindle {

class UXMultiGrid : public UXBaseGrid {
 public:
  static constexpr uint8_t GRID_NONE = 0;
  static constexpr uint8_t GRID_EMPTY = 0;
  static constexpr uint8_t GRID_NUMBER = 1;
  static constexpr uint8_t GRID_TEXT = 2;
  static constexpr uint8_t GRID_IMAGE = 3;
  static constexpr uint8_t GRID_COLOR = 4;
  static constexpr uint8_t GRID_COLORNONE = 5;
  static constexpr uint8_t GRID_COLORRED = 6;
  static constexpr uint8_t GRID_COLORGREEN = 7;
  static constexpr uint8_t GRID_COLORBLUE = 8;
  static constexpr uint8_t GRID_COLORWHITE = 9;
  static constexpr uint8_t GRID_COLORSAT = 10;
  static constexpr uint8_t GRID_COLORRGB = 11;
  static constexpr uint8_t GRID_IMAGE2 = 12;
  static constexpr int GRID_KINDS = 13;
  static constexpr int TABLE = 257;
  static constexpr int SETTABLE = 256;  // cells 0..255 take setters

  UXMultiGrid();
  UXMultiGrid(int gx, int gy, int start = 0);
  UXMultiGrid(int gx, int gy, int start, std::shared_ptr<mojo::Image> sheet, int count);
  UXMultiGrid(int gx, int gy, std::shared_ptr<mojo::Image> sheet, int count);

  std::array<uint8_t, TABLE> CellKinds{};
  std::array<std::string, TABLE> CellTexts;
  std::array<mojo::Color, TABLE> CellColors;
  std::array<int, TABLE> CellIcons{};
  int gridStart = 0;  // added to the logical index of number cells
  std::shared_ptr<mojo::Image> icon;
  int iconCount = 0;
  int iconStart = 0;  // kept for the owner; not used in drawing
  std::shared_ptr<mojo::Image> icon2;
  int icon2Count = 0;
  mojo::Color RGBColor = mojo::Color::Black;       // shown by GRID_COLORRGB cells
  mojo::Color RGBColorSat = mojo::Color::Black;    // the pure colour before saturation
  mojo::Color RGBColorWhite = mojo::Color::Black;  // after saturation, before brightness

  // One letter a cell, in either case: t text, i icon, n number, c colour, r/g/b primary,
  // w white, s saturation; anything else (and every cell past the string) none. Icon cells
  // show their own index; texts and colours are kept.
  void SetContents(const std::string& contents);

  // --- single cells (cells outside 0..255 are ignored) ----------------------------------
  void SetGridText(int i, const std::string& t);
  void SetGridIcon(int i, int iconIndex);
  void SetGridIcon2(int i, int iconIndex);
  void SetGridColor(int i, const mojo::Color& color);  // opaque
  void SetGridColorNone(int i);
  void SetGridRed(int i, float v);  // Red scaled by v, alpha included
  void SetGridGreen(int i, float v);
  void SetGridBlue(int i, float v);
  // From the colour's grey (s = 0) to the colour (s = 1).
  void SetGridSat(int i, const mojo::Color& color, float s);
  // From black (w = 0) through the colour (w = 0.5) to a tenth of it over white (w = 1).
  void SetGridWhite(int i, const mojo::Color& color, float w);

  // --- the mixed colour -------------------------------------------------------------------
  void SetRGBColor(int i, const mojo::Color& color);
  void SetRGBRed(float v);
  void SetRGBGreen(float v);
  void SetRGBBlue(float v);
  // Saturation first, then brightness: each derives its stage from the one before.
  void SetRGBSat(float s);
  void SetRGBWhite(float w);
  mojo::Color GetRGBColor() const { return RGBColor; }
  mojo::Color GetRGBColorSat() const { return RGBColorSat; }
  mojo::Color GetRGBColorWhite() const { return RGBColorWhite; }

  void GridStart(int v) { gridStart = StartFor(v); }
  void Icon(std::shared_ptr<mojo::Image> image) { icon = std::move(image); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void IconCount(int n) { iconCount = n; }
  void IconStart(int n) { iconStart = n; }
  // Counts the square icons of the strip; a null sheet keeps the count.
  void Icon2(std::shared_ptr<mojo::Image> image);
  std::shared_ptr<mojo::Image> Icon2() const { return icon2; }
  void Icon2Count(int n) { icon2Count = n; }
  void Init() {}

  // Disabled cells at 0.4 of the page alpha.
  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;
  // The pressed cell again, enlarged, over the press highlight.
  void OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX,
                        int selY, int cell) override;

 protected:
  // Draws the logical cell behind physical `cell` by its kind; false when the cell has no
  // table entry or is an icon cell without its sheet.
  bool DrawKind(mojo::Canvas& canvas, int x, int y, int w, int h, int cell);

 private:
  void Setup();
  void SetKind(int i, uint8_t kind) { CellKinds[size_t(i)] = kind; }
};

}  // namespace zindle
