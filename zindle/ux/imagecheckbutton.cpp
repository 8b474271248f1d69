/*
 * Draws the picture button with its checked state, in layers: face, highlight, checked marking,
 * then picture and caption on top. Colour and alpha stay on the canvas between these steps, so
 * reordering them changes the look.
 */
#include "zindle/ux/imagecheckbutton.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

UXImageCheckButton::UXImageCheckButton(std::shared_ptr<mojo::Image> picture)
    : UXPictureButton("Image CheckButton", std::move(picture)) {}

UXImageCheckButton::UXImageCheckButton(const std::string& caption)
    : UXPictureButton("Image CheckButton", caption) {}

UXImageCheckButton::UXImageCheckButton() : UXImageCheckButton(std::string("IMAGECHECK")) {}

void UXImageCheckButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  canvas.Alpha(Enabled() ? a : a * UXRoles().disabledAlpha);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  if (!Enabled()) {
    canvas.Color(buttonColor);
    // A disabled button returns before DrawChecked, so its checked state is not shown.
    DrawPicture(canvas, -1, a * UXRoles().disabledTextAlpha);
    return;
  }
  DrawHighlight(canvas);
  DrawChecked(canvas);
  canvas.Color(buttonColor);
  // Both -1 values leave the canvas alpha alone, so picture and caption use whatever is in force
  // after the highlight and checked drawing.
  DrawPicture(canvas, -1, -1);
}

}  // namespace zindle
