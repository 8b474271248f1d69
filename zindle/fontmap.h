// A layered character map: up to 32 layers of 128 x 128 cells, each a glyph code of an
// ArcadeFont and a colour index of a ColorPalette; read from the layered map file (zt5map)
// and drawn onto a canvas, whole or through a window, in two dozen ways.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mojo {
class Canvas;
class Stream;
}  // namespace mojo

namespace zindle {

class ArcadeFont;
class ColorPalette;

class FontMap {
 public:
  static constexpr int MAX_LAYERS = 32;  // grid layers that can hold a file's layers
  static constexpr int SIZE = 128;       // cells across and down in a grid layer

  FontMap(std::shared_ptr<ArcadeFont> font, std::shared_ptr<ColorPalette> palette);
  FontMap(std::shared_ptr<ArcadeFont> font1, std::shared_ptr<ArcadeFont> font2,
          std::shared_ptr<ColorPalette> palette);

  // The grids: N layers of 128 x 128, the layer varying fastest in memory, N the file's
  // layer count up to 32 (the records past layer 31 are never read, so no grid holds them).
  // Empty (N = 0) until the first Load.
  std::vector<int16_t> Glyphs;
  std::vector<int16_t> Colors;
  int Layers() const { return layers_; }
  // The layer count of the file last read (Layers() unless it counted more than 32).
  int FileLayers() const { return fileLayers_; }
  static size_t Index(int layer, int x, int y, int layers) {
    return size_t(layer) + size_t(x) * size_t(layers) + size_t(y) * size_t(layers) * SIZE;
  }
  bool InGrid(int layer, int x, int y) const {
    return layer >= 0 && layer < layers_ && x >= 0 && x < SIZE && y >= 0 && y < SIZE;
  }
  // Cell access for callers that keep to the grid (layer < Layers(), x and y 0..127).
  int16_t& Glyph(int layer, int x, int y) { return Glyphs[Index(layer, x, y, layers_)]; }
  int16_t& Color(int layer, int x, int y) { return Colors[Index(layer, x, y, layers_)]; }
  int16_t Glyph(int layer, int x, int y) const { return Glyphs[Index(layer, x, y, layers_)]; }
  int16_t Color(int layer, int x, int y) const { return Colors[Index(layer, x, y, layers_)]; }

  int LoadPosition = 0;
  std::array<int, MAX_LAYERS> LayerWidth{};
  std::array<int, MAX_LAYERS> LayerHeight{};
  float CellWidth = 0, CellHeight = 0;
  int RenderWidth = 0, RenderHeight = 0;

  // Reads a map file; failures are printed and leave the map as it was.
  void Load(const std::string& path);
  // Reads a whole map from an open stream (what Load does once the file is open).
  bool Read(mojo::Stream& stream, const std::string& path);
  // Reads one layer record into grid layer `layer` (0..31 of a map that has grids).
  void LoadLayer(mojo::Stream& stream, int layer);
  // Replaces the grids by zero grids of `layers` layers (1..MAX_LAYERS), as a load does;
  // the layer sizes are kept. False, and nothing changed, for any other count.
  bool NewGrids(int layers);
  // Writes the map as Read reads it back: the layer count, then a record per layer with its
  // size as loaded. False, with a line and nothing written, when there is nothing to write or
  // the map is not held whole (more than 32 layers, a layer wider or taller than 128 cells:
  // what lay past them was dropped by the read), a cell would not load back as it is (a value
  // outside 0..255, content past its layer's size), or a write fell short.
  bool Write(mojo::Stream& stream) const;
  // Write into a file, whole or not at all; failures are printed. Only to a name Load takes.
  bool Save(const std::string& path) const;

  void UseFont(int n);
  void Font(std::shared_ptr<ArcadeFont> font) { font_ = std::move(font); }
  const std::shared_ptr<ArcadeFont>& Font() const { return font_; }
  void Palette(std::shared_ptr<ColorPalette> palette) { palette_ = std::move(palette); }
  const std::shared_ptr<ColorPalette>& Palette() const { return palette_; }

  void SetDivRes(int cellW, int cellH, int renderW, int renderH);
  void SetRenderRes(int w, int h);
  void SetRenderResFromLayer(int layer, int w, int h);
  void Copy(int from, int to);
  void Clear(int layer);
  int GetIntFrom(int layer, int x, int y, int digits) const;
  bool GetBoolFrom(int layer, int x, int y, const std::string& text) const;
  static std::string Chr(int code);

  // --- whole layer ------------------------------------------------------------------
  void Render(mojo::Canvas& c, int layer, float x, float y, int offset) const;
  void Render(mojo::Canvas& c, int layer, float x, float y, const ColorPalette& palette, int offset) const;
  void RenderPure(mojo::Canvas& c, int layer, float x, float y, int offset) const;
  void RenderPure(mojo::Canvas& c, int layer, float x, float y, const ColorPalette& palette,
                  int offset) const;
  void RenderPure2(mojo::Canvas& c, int layer, float x, float y, int offset) const;
  void RenderPureY(mojo::Canvas& c, int layer, float x, float y, int firstRow, const ColorPalette& palette,
                   int offset) const;
  void RenderColPure(mojo::Canvas& c, int layer, float x, float y) const;
  void RenderPureColor(mojo::Canvas& c, int layer, float x, float y, int colour) const;
  void RenderIgnore(mojo::Canvas& c, int layer, float x, float y, int limit) const;
  void RenderPercent(mojo::Canvas& c, int layer, float x, float y, float fraction) const;
  void RenderPalette(mojo::Canvas& c, int layer, float x, float y, int offset) const;
  void RenderPalette(mojo::Canvas& c, int layer, float x, float y, float width, float height) const;
  void RenderReplace(mojo::Canvas& c, int layer, float x, float y, int find, int replacement,
                     int spare) const;
  void RenderReplace2(mojo::Canvas& c, int layer, float x, float y, int find, int under, int over) const;
  void RenderPureAnim(mojo::Canvas& c, int layer, float x, float y, int first, int last, int frame) const;
  void RenderVSlicePureY(mojo::Canvas& c, int layer, int column, float x, float y, int firstRow, int cellW,
                         int cellH, const ColorPalette& palette, int offset) const;
  void RenderAtXY(mojo::Canvas& c, int layer, int cellX, int cellY, int offset) const;

  // --- a window of a layer ----------------------------------------------------------
  void RenderAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                    int offset) const;
  void RenderAtXYWH(mojo::Canvas& c, int layer, float x, float y, int srcX, int srcY, int w, int h,
                    float cellW, float cellH) const;
  void RenderPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                        int offset) const;
  void RenderPure2AtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                         int size) const;
  void RenderBlankPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                             int offset) const;
  void RenderRPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                         int offset) const;
  void RenderRBlankPureAtXYWH(mojo::Canvas& c, int layer, int x, int y, int srcX, int srcY, int w, int h,
                              int offset) const;

 private:
  struct Visit;
  template <typename Fn>
  void VisitLayer(const Visit& v, Fn&& cell) const;
  template <typename Fn>
  void VisitWindow(const Visit& v, Fn&& cell) const;
  bool Drawable(int layer) const;
  // Why Write would not give the map back as it is ("" when it would).
  std::string Unwritable() const;

  std::shared_ptr<ArcadeFont> font_, font1_, font2_;
  std::shared_ptr<ColorPalette> palette_;
  int layers_ = 0;
  int fileLayers_ = 0;
};

}  // namespace zindle
