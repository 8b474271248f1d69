/*
 * Draws a label in three layers: the background over the whole control, the foreground over the
 * inner rectangle, then the caption. OnRender sets the alpha once and Layer changes only the
 * colour, so both rectangles fade alike.
 */
#include "zindle/ux/imagelabel.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"

namespace zindle {

namespace {
// Unset colour and no picture: nothing. A picture alone is drawn untinted; a colour tints
// the picture or fills the rectangle.
void Layer(mojo::Canvas& canvas, float x, float y, float w, float h, const mojo::Color& color,
           mojo::Image* image) {
  const bool unset = color == mojo::Color::None;
  if (unset && !image) return;
  canvas.Color(unset ? mojo::Color::White : color);
  if (image) canvas.DrawRect(x, y, w, h, image);
  else canvas.DrawRect(x, y, w, h);
}
}  // namespace

UXImageLabel::UXImageLabel() : UXImageLabel("Label") {}

UXImageLabel::UXImageLabel(const std::string& t) : UXLabel() {
  OnInit();
  DesignText("ImageLabel");
  Text(t);
}

// The alignment is set after the delegated constructor, so the defaults applied there cannot
// replace it.
UXImageLabel::UXImageLabel(const std::string& t, int align) : UXImageLabel(t) { TextAlign(align); }

void UXImageLabel::OnDrawBackground(mojo::Canvas& canvas) {
  Layer(canvas, 0, 0, float(ControlWidth), float(ControlHeight), BGColor(), bgImage.get());
  // Drawn second and over the inner rectangle, so the background stays visible as a border where
  // the two differ.
  Layer(canvas, float(bx), float(by), float(InnerWidth), float(InnerHeight), FGColor(), fgImage.get());
}

void UXImageLabel::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  canvas.Alpha(Enabled() ? a : UXRoles().disabledAlpha * a);
  OnDrawBackground(canvas);
  DrawCaption(canvas, a);
}

}  // namespace zindle
