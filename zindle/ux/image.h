// UXImage: one picture centred in the control, zoomed by the wheel and panned by dragging,
// over an optional checkered background, with a size caption and a colour picker.
#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/control.h"

namespace mojo {
class Image;
class Pixmap;
}  // namespace mojo

namespace zindle {

// What both viewers share: the picture and its pixmap, zoom, pan, checkers and picking, and
// their own hover, drag and wheel handling (they bypass UXControl's, so MouseX/MouseY,
// HoverChanged and the click on release never happen for them).
class UXImageViewer : public UXControl {
 public:
  Callback ColorPicked;                       // a press in picking mode took the colour under the pointer
  Callback ZoomChanged;                       // after every vertical wheel step, once the zoom changed
  std::shared_ptr<mojo::Pixmap> ImagePixels;  // what picking reads; none for a given Image
  bool pickColors = false;
  mojo::Color pickedColor = mojo::Color::PicoBlack;
  mojo::Color HoverColor = mojo::Color::PicoBlack;  // under the pointer, refreshed by its events
  float DragX = 0, DragY = 0;                       // the pointer at the last press
  float PointerX = 0, PointerY = 0;
  bool checkered = false;
  std::string imagePath;   // of the last picture that loaded; empty for a given Image
  float zoom = 0;          // the drawing scale is zoom x 10: 0.1 shows the picture 1:1
  int PanX = 0, PanY = 0;  // the picture centre's offset from the control centre
  int DragPanX = 0, DragPanY = 0;
  std::shared_ptr<mojo::Image> image;

  // NaN counts as 0, so the zoom is always a number in range.
  void Zoom(float v) { zoom = mojo::Clamp(std::isnan(v) ? 0.0f : v, minZoom_, 1.0f); }
  float Zoom() const { return zoom; }
  // Zoom 0.1, no pan.
  void Reset();
  void PickedColor(const mojo::Color& c) { pickedColor = c; }
  mojo::Color PickedColor() const { return pickedColor; }
  void PickColors(bool flag) { pickColors = flag; }
  void Checkered(bool flag) { checkered = flag; }
  // Reloads picture and pixmap; the path is kept only when the picture loaded. Zoom and
  // pan stay.
  void ImagePath(const std::string& path);
  const std::string& ImagePath() const { return imagePath; }
  // 0 without a picture.
  int ImageWidth() const;
  int ImageHeight() const;

  void OnMouseEvent(mojo::MouseEvent& event) override;

  // The background cell behind a picture: a fill in BGColor (unless unset), then with
  // checkers light-grey 10-pixel squares, two per 20 x 20 block, cut at the right and
  // bottom edges. The squares keep their size at any zoom.
  void DrawBG(mojo::Canvas& canvas, float alpha, int x, int y, int w, int h);

 protected:
  UXImageViewer(float minZoom, float startZoom) : zoom(startZoom), minZoom_(minZoom) {}
  // The page alpha, dimmed when disabled.
  float DrawAlpha() { return ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha); }
  // The size caption (with `extra` after it) in PicoBlack a pixel low, then UIBlue.
  void DrawCaption(mojo::Canvas& canvas, const std::string& extra);
  // The picture's pixel drawn at the control pixel (x, y); false when none is (no picture,
  // a zero scale, beside the picture or off every icon).
  virtual bool PixelUnder(float x, float y, int& px, int& py) const {
    (void)x, (void)y, (void)px, (void)py;
    return false;
  }
  // HoverColor from the pixmap's pixel under (x, y); false, the colour kept, when there
  // is none.
  bool TakeHoverColor(float x, float y);
  // "pick" in HoverColor with a white outline beside the pointer.
  void DrawPick(mojo::Canvas& canvas);

 private:
  float minZoom_;
};

class UXImage : public UXImageViewer {
 public:
  UXImage();
  explicit UXImage(std::shared_ptr<mojo::Image> picture);
  explicit UXImage(const std::string& path);

  bool fit = false;  // stretch the picture over the inner rectangle instead of zooming it
  bool showText = true;
  float fgAlpha = 1.0f;

  void ShowText(bool flag) { showText = flag; }
  void Fit(bool flag) { fit = flag; }
  void FGAlpha(float v) { fgAlpha = mojo::Clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }  // NaN: 0

  void OnRender(mojo::Canvas& canvas) override;

 protected:
  bool PixelUnder(float x, float y, int& px, int& py) const override;

 private:
  void Setup();
};

// "size: W x H pixels".
std::string ImageSizeText(int width, int height);

}  // namespace zindle
