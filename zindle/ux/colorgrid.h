// UXColorGrid: a palette editor's swatch grid. Cell k shows Colors[k] (cells past 255 show
// nothing); a one-colour clipboard and the editing operations of a palette tool work on
// palette indices; it reads and writes the zt5palette file itself, with grids of any
// shape it takes (up to 32 x 32):
//
//   "zt5palette" + 0, UInt32 count, UInt32 width, UInt32 height, count x RGBA floats.
//
// The writer puts min(Cells, 256) colours (0 for a grid without a size), the reader takes
// counts up to 256, so every grid it writes loads back; a file that is refused or cut short
// leaves the grid as it was.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "zindle/ux/grid.h"

namespace mojo {
class Image;
class Stream;
}  // namespace mojo

namespace zindle {

class ColorPalette;

class UXColorGrid : public UXBaseGrid {
 public:
  static constexpr int COLORS = 256;
  // Every shape the grid takes loads back.
  static constexpr int MAX_FILE_GRID = MAX_SIDE;

  UXColorGrid();
  explicit UXColorGrid(int gridX);
  UXColorGrid(int gridX, int gridY);
  explicit UXColorGrid(const ColorPalette& palette);

  // Entries 0..255 are the palette; 256 only takes the colour an insert pushes out.
  std::array<mojo::Color, COLORS + 1> Colors{};
  mojo::Color ClipColor = mojo::Color::None;
  bool zeroNull = false;
  std::shared_ptr<mojo::Image> icon;

  // The twenty default colours into entries 0..19.
  void Init();
  // The palette's grid and colours (at most 256); a selection past them goes to cell 0.
  void SetPalette(const ColorPalette& palette);
  // Index clamped to 0..255; alpha set to 1.
  void SetColor(int i, const mojo::Color& color);
  // PicoBlack outside 0..255.
  mojo::Color GetColor(int i) const;
  // The selected cell's colour, as given; fires Clicked.
  void Col(const mojo::Color& color);
  mojo::Color Col() const;
  void CopyColor(int i);
  // An empty clipboard (nothing copied, or a copied (0, 0, 0, 0)) pastes nothing.
  void PasteColor(int i);
  void CpyColor(int from, int to);
  void SwapColor(int a, int b);
  // Entries i..255 move up one; 255 leaves the palette.
  void InsertColor(int i, const mojo::Color& color);
  // The entries strictly between a and b become a run from one end to the other, opaque.
  void FadeColor(int a, int b);
  void MonoColor(int i);
  void ZeroNull(bool flag) { zeroNull = flag; }
  void Icon(std::shared_ptr<mojo::Image> image) { icon = std::move(image); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }

  // False when the file could not be written (an existing file is then left as it was).
  bool SavePalette(const std::string& path) const;
  // True when the file was taken (a selection past its colours goes to cell 0); requests a
  // render either way.
  bool LoadPalette(const std::string& path);
  bool ReadPalette(mojo::Stream& stream);

  void OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row, int selX, int selY,
                    int cell) override;

 private:
  void Setup();
  // After a palette of `colors` colours: a selection past them, or past the grid, is dropped.
  void KeepSelectionWithin(int colors);
  static bool InRange(int i) { return unsigned(i) < unsigned(COLORS); }
};

}  // namespace zindle
