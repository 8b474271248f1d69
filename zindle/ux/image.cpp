/*
 * Shows a picture with zoom and pan, and reads colours from it through a separate pixmap. The base
 * viewer's mouse handler keeps the zoom, pan, pointer and hover state, which UXImage::OnRender
 * turns into a drawing rectangle. PixelUnder inverts that same placement to find the pixel below
 * the pointer, so the two must change together. TakeHoverColor then looks that pixel up in
 * ImagePixels, and DrawPick shows the result beside the pointer.
 */
#include "zindle/ux/image.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"
#include "zindle/ux/imageshow.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

std::string ImageSizeText(int width, int height) {
  return "size: " + mojo::Str(width) + " x " + mojo::Str(height) + " pixels";
}

// --- the shared viewer -------------------------------------------------------------------

void UXImageViewer::Reset() {
  Zoom(0.1f);
  PanX = PanY = DragPanX = DragPanY = 0;
}

// Picture and pixmap are loaded independently from the same path, the first for drawing and the
// second for reading colours. The old picture is dropped even when the new one fails to load.
void UXImageViewer::ImagePath(const std::string& path) {
  image = mojo::Image::Load(path, nullptr, mojo::TextureFlags::FilterMipmap);
  ImagePixels = mojo::Pixmap::Load(path);
  if (image) imagePath = path;
}

int UXImageViewer::ImageWidth() const { return PictureWidth(image.get()); }
int UXImageViewer::ImageHeight() const { return PictureHeight(image.get()); }

void UXImageViewer::DrawBG(mojo::Canvas& canvas, float alpha, int x, int y, int w, int h) {
  canvas.Alpha(alpha);
  FillColor(canvas, x, y, w, h, BGColor());
  if (!checkered || w <= 0) return;
  canvas.Color(Color::LightGrey);  // itself, not a role
  const int right = x + w, bottom = y + h;
  // The widths carry from column to column, the heights restart in each column.
  int w1 = 10, w2 = 10;
  // Each pass draws a column of square pairs, the second square offset by 10 both ways. With x = 0
  // and w = 25, the pass at 20 cuts w1 to 5 and makes w2 -5, so its second square is skipped. Only
  // the last column can be cut, which is why the widths may carry over.
  for (int cx = x; cx < right; cx += 20) {
    if (cx + w1 > right) w1 = right - cx;
    if (cx + 10 + w2 > right) w2 = right - (cx + 10);
    if (h <= 0) continue;
    int h1 = 10, h2 = 10;
    for (int cy = y; cy < bottom; cy += 20) {
      if (cy + h1 > bottom) h1 = bottom - cy;
      if (cy + 10 + h2 > bottom) h2 = bottom - (cy + 10);
      if (w1 > 0 && h1 > 0) canvas.DrawRect(float(cx), float(cy), float(w1), float(h1));
      if (w2 > 0 && h2 > 0) canvas.DrawRect(float(cx + 10), float(cy + 10), float(w2), float(h2));
    }
  }
}

void UXImageViewer::DrawCaption(mojo::Canvas& canvas, const std::string& extra) {
  const std::string caption = ImageSizeText(ImageWidth(), ImageHeight()) + extra;
  canvas.Color(Color::PicoBlack);
  DrawTextBold(canvas, caption, bx, by + 1);
  canvas.Color(UXRoles().accent);
  DrawTextBold(canvas, caption, bx, by);
}

bool UXImageViewer::TakeHoverColor(float x, float y) {
  int px = -1, py = -1;
  // Without a pixmap (a viewer given an Image) the colour stays.
  if (!ImagePixels || !PixelUnder(x, y, px, py) || !ImagePixels->Contains(px, py)) return false;
  // Contains was checked above because the pixmap is loaded apart from the picture, so a pixel
  // inside the picture need not exist in it.
  HoverColor = Color::FromARGB(ImagePixels->GetPixelARGB(px, py));
  return true;
}

void UXImageViewer::DrawPick(mojo::Canvas& canvas) {
  // The four offsets lie one pixel to each side of (8, 8), where the coloured word goes. The white
  // copies must come first or they would cover it.
  static const int kOutline[4][2] = {{8, 9}, {8, 7}, {7, 8}, {9, 8}};
  canvas.Color(Color::White);
  for (const auto& o : kOutline)
    DrawTextBold(canvas, "pick", Trunc(PointerX + float(o[0])), Trunc(PointerY + float(o[1])));
  canvas.Color(HoverColor);
  DrawTextBold(canvas, "pick", Trunc(PointerX + 8), Trunc(PointerY + 8));
}

void UXImageViewer::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event, {.held = false});
  if (!mouse) return;
  const float x = float(MouseX);
  const float y = float(MouseY);
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      MouseHeld = true;
      DragX = x, DragY = y;
      // The pan at the press is kept so that each move is computed from it rather than added to
      // the last one, and truncation does not build up over a drag.
      DragPanX = PanX, DragPanY = PanY;
      // The pixel under the press itself; a press beside the picture picks nothing.
      if (pickColors && TakeHoverColor(x, y)) {
        pickedColor = HoverColor;
        if (ColorPicked) ColorPicked();
      }
      break;
    case mojo::EventType::MouseMove:
      if (x != PointerX || y != PointerY) {
        PointerX = x, PointerY = y;
        Hover = x >= 0 && x <= float(ControlWidth) && y >= 0 && y <= float(ControlHeight);
      }
      // The picture follows the pointer's travel since the press.
      if (MouseHeld) {
        // A press at x = 100 with PanX 20, dragged to 130, gives 130 + 20 - 100 = 50.
        PanX = Trunc(x + float(DragPanX) - DragX);
        PanY = Trunc(y + float(DragPanY) - DragY);
        if (Clicked) Clicked();
        RequestRender();
      }
      break;
    case mojo::EventType::MouseWheel:
      // The new zoom goes through the Zoom setter, so the wheel cannot leave the range minZoom_ to
      // 1.
      WheelZoom(
          event, zoom, [this](float v) { Zoom(v); }, ZoomChanged);
      break;
    default: break;
  }
  // The picture may have moved under the pointer as well as the pointer over it.
  if (pickColors && Hover) TakeHoverColor(PointerX, PointerY);
}

// --- UXImage -----------------------------------------------------------------------------

UXImage::UXImage() : UXImageViewer(0.0f, 0.0f) { Setup(); }

// A given picture brings no pixmap, so picking finds no colour, and its empty path also keeps
// OnRender from drawing the size caption.
UXImage::UXImage(std::shared_ptr<mojo::Image> picture) : UXImage() {
  if (picture) {
    image = std::move(picture);
    imagePath.clear();
  }
}

UXImage::UXImage(const std::string& path) : UXImage() { ImagePath(path); }

void UXImage::Setup() {
  OnInit();
  DesignText("Image");
  FGColor(Color::White);
}

void UXImage::OnRender(mojo::Canvas& canvas) {
  if (!image) return;
  const float a = DrawAlpha();
  const float s = zoom * 10.0f;
  const int iw = image->Width(), ih = image->Height();
  // The half size is an integer division, so an odd width centres on a whole pixel: HalfWidth 200,
  // a width of 101, zoom 0.2 (s = 2) and PanX 10 give 200 - 50 * 2 + 10 = 110. PixelUnder repeats
  // this formula.
  const int x0 = Trunc(float(HalfWidth) - float(iw / 2) * s + float(PanX));
  const int y0 = Trunc(float(HalfHeight) - float(ih / 2) * s + float(PanY));
  DrawBG(canvas, a, x0, y0, Trunc(float(iw) * s), Trunc(float(ih) * s));

  canvas.Color(FGColor());
  canvas.Alpha(a * fgAlpha);
  // The canvas setting is saved here and put back at the end, so that what is drawn next keeps its
  // own filtering.
  const bool filtering = canvas.TextureFilteringEnabled();
  canvas.TextureFilteringEnabled(false);
  if (fit) canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight), image.get());
  else canvas.DrawImage(image.get(), float(x0), float(y0), 0, s, s);

  if (!imagePath.empty() && showText) DrawCaption(canvas, "");

  int px = 0, py = 0;
  if (pickColors && Hover && PixelUnder(PointerX, PointerY, px, py)) DrawPick(canvas);
  canvas.TextureFilteringEnabled(filtering);
}

// Through the rectangle the picture is drawn in: the inner rectangle with fit, the zoomed
// placement otherwise.
bool UXImage::PixelUnder(float x, float y, int& px, int& py) const {
  if (!image) return false;
  const float s = zoom * 10.0f;
  const int iw = image->Width(), ih = image->Height();
  const int x0 = Trunc(float(HalfWidth) - float(iw / 2) * s + float(PanX));
  const int y0 = Trunc(float(HalfHeight) - float(ih / 2) * s + float(PanY));
  const float rx = fit ? float(bx) : float(x0), ry = fit ? float(by) : float(y0);
  // With fit the two axes scale separately, and an empty picture gets scale 0 instead of a
  // division by zero.
  const float sx = fit ? (iw > 0 ? float(InnerWidth) / float(iw) : 0) : s;
  const float sy = fit ? (ih > 0 ? float(InnerHeight) / float(ih) : 0) : s;
  // Zoom can be 0 here, and this test keeps that from becoming a divisor below. Written as a
  // negation, it also rejects NaN.
  if (!(sx > 0 && sy > 0)) return false;
  // The pixel drawn at the centre of the pointer's screen pixel; left of or above the
  // picture that is a negative one, which no pixmap holds.
  const float fx = std::floor((x + 0.5f - rx) / sx), fy = std::floor((y + 0.5f - ry) / sy);
  // The range is tested while the values are still floats, since converting one that does not fit
  // an int is undefined. With rx = 110 and sx = 2, x = 115 gives 5.5 / 2 = 2.75, which is pixel 2.
  if (!(fx >= 0 && fy >= 0 && fx < float(iw) && fy < float(ih))) return false;
  px = int(fx), py = int(fy);
  return true;
}

}  // namespace zindle
