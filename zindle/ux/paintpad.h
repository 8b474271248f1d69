// UXPaintPad: a painting widget. It owns an off-screen picture the size of its inner area
// and stamps an image brush into it as the mouse is dragged (plain, with random opacity,
// sprayed, or sprayed and fading; brush numbers above 3 turn each stamp at random). It can
// pick colours from the painting (with Alt held, or while the brush is inactive), open a
// picture as the painting's background, rank the painting's colours, run an edge filter,
// and export colour-tag sheets as PNG: the opened picture, a thumbnail, a label and the
// shades of a ColorTags store.
//
// Pointer positions are taken inside the inner area, where the painting is drawn, so a
// stamp lands under the pointer; every resize of the inner area starts a cleared painting.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace mojo {
class Image;
class Pixmap;
}  // namespace mojo

namespace zindle {

class ColorTags;

class UXPaintPad : public UXControl {
 public:
  UXPaintPad();
  ~UXPaintPad() override;

  Callback ColorPicked;  // a pick read a colour
  Callback Released;     // the end of a stroke

  std::shared_ptr<mojo::Image> PadImage;
  std::unique_ptr<mojo::Canvas> PadCanvas;
  std::shared_ptr<mojo::Pixmap> Snapshot;  // the painting read back for profiling and edges
  std::shared_ptr<mojo::Image> Picture;    // opened by OpenImage
  std::shared_ptr<mojo::Pixmap> Sheet;     // the sheet being exported
  bool PickMode = false;
  mojo::Color pickedColor = mojo::Color::PicoBlack;
  mojo::Color HoverColor = mojo::Color::PicoBlack;
  int PointerX = 0, PointerY = 0;  // relative to the control's top-left corner
  mojo::Color clearColor = mojo::Color::White;
  int ProfileCount = 0;                    // -1 when the last profile found no pixel
  std::array<mojo::Color, 256> Profile{};  // most frequent first from entry 1 on
  std::shared_ptr<mojo::Image> brush;      // 16 icons side by side; null strokes outlines
  int brushSize = 8;                       // half-size in pixels
  mojo::Color brushColor = mojo::Color::PicoBlack;
  float brushAlpha = 1.0f;
  int brushNumber = 0;
  int brushKind = 0;
  bool brushActive = true;
  int PadWidth = 0, PadHeight = 0;

  // A fraction of 64 pixels, at least 2 pixels.
  void BrushSize(float fraction);
  float BrushSize() const { return float(brushSize) / 64.0f; }
  void BrushNumber(int n) { brushNumber = n; }
  void BrushKind(int k) { brushKind = k; }
  void BrushAlpha(float a) { brushAlpha = a; }
  void BrushActive(bool flag) { brushActive = flag; }
  void BrushColor(const mojo::Color& c) { brushColor = c; }
  mojo::Color BrushColor() const { return brushColor; }
  void Brush(std::shared_ptr<mojo::Image> image) { brush = std::move(image); }
  std::shared_ptr<mojo::Image> Brush() const { return brush; }
  void ClearColor(const mojo::Color& c) { clearColor = c; }
  mojo::Color ClearColor() const { return clearColor; }
  mojo::Color PickedColor() const { return pickedColor; }
  mojo::Color GetProfileColor(int index) const;
  // The path the open picture came from; "" when none is open.
  const std::string& Path() const { return picturePath_; }

  // Fills the painting with ClearColor.
  void Clear();
  // The picture stretched over the painting; one that does not load changes nothing.
  void OpenImage(const std::string& path);
  // On: a fresh snapshot and pick mode; off: neither.
  void PickColors(bool on);
  // The painting's pixel at (x, y), as it is now, becomes the picked, brush and clear
  // colour; nothing outside the painting or before it exists.
  void Picking(int x, int y);
  // One stamp at (x, y) of the painting (a pick in pick mode).
  void Interact(int x, int y, int kind);
  // Ranks the painting's colours into Profile: clusters of colours within 0.1 a channel.
  void ProfileColors();
  // Each pixel of the snapshot becomes its difference to its left neighbour.
  std::shared_ptr<mojo::Pixmap> EdgeDetect();
  // A w x h sheet of every tag (LastTag -1 still shows tag 0), saved as PNG; false when
  // it could not be made or saved.
  bool SaveImageLumo(const std::string& path, mojo::Image* thumbnail, const ColorTags& tags, int w, int h);
  // A w x h sheet of one tag's five shades in a column, shade 0 at the bottom.
  bool SaveImageTag(const std::string& path, mojo::Image* thumbnail, const ColorTags& tags, int tag, int w,
                    int h);

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;

 private:
  std::string picturePath_;
  void TakeSnapshot();
  // The painting's pixel at (x, y) as it is now; false outside it or before it exists.
  bool PaintingPixel(int x, int y, mojo::Color& c);
  bool PickConditions() const;
  // The sheet's background, picture (into pictureW x pictureH at (10, 10)), thumbnail and
  // label; then SaveSheet flushes, reads it back and writes the PNG.
  std::unique_ptr<mojo::Canvas> BeginSheet(std::shared_ptr<mojo::Image>& image, mojo::Image* thumbnail, int w,
                                           int h, float pictureW, float pictureH);
  bool SaveSheet(mojo::Canvas& canvas, const std::string& path, int w, int h);
  // Whether a w x h sheet can be made (a texture holds it), with a message when not.
  static bool SheetFits(int w, int h);
};

}  // namespace zindle
