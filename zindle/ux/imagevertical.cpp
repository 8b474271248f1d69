/*
 * Draws faders whose thumb and frame may be pictures. The free functions take the slider as a
 * UXVertical, and the thumb picture is passed in separately, so that classes keeping their own
 * thumb field can share them.
 */
#include "zindle/ux/imagevertical.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"

namespace zindle {

using mojo::Color;

void RenderPictureSlider(UXVertical& s, mojo::Canvas& canvas, mojo::Image* thumb) {
  s.DrawTrack(canvas);
  if (!thumb) {
    s.DrawThumb(canvas);
    return;
  }
  canvas.Color(s.Hover ? s.ThumbColor() : Color::White);
  canvas.DrawRect(float(s.bx), s.ThumbTop(), float(s.InnerWidth), float(s.thumbSize), thumb);
}

void DrawPictureSliderBackground(UXVertical& s, mojo::Canvas& canvas) {
  s.DrawBackPlate(canvas);
  // A set colour wins over White as the tint; with neither a colour nor a picture, only the back
  // plate is drawn.
  const Color fg = s.FGColor();
  const float x = float(s.FrameX), y = float(s.FrameY), w = float(s.FrameWidth), h = float(s.FrameHeight);
  if (fg != Color::None) {
    canvas.Color(fg);
    if (s.fgImage) canvas.DrawRect(x, y, w, h, s.fgImage.get());
    else canvas.DrawRect(x, y, w, h);
  } else if (s.fgImage) {
    canvas.Color(Color::White);
    canvas.DrawRect(x, y, w, h, s.fgImage.get());
  }
}

void SetThumbImage(UXVertical& s, std::shared_ptr<mojo::Image>& field, std::shared_ptr<mojo::Image> image) {
  field = std::move(image);
  // A picture 24 px high makes the thumb 24 px, so it is drawn at its own height.
  if (field) s.thumbSize = field->Height();
}

UXImageVertical::UXImageVertical() {
  DesignText("Vertical");
  ThumbColor(UXRoles().accent);
  FGColor(Color::PicoBlack);
  ThumbSize(20);
  CenterHole(5);
}

UXImageVertical::UXImageVertical(std::shared_ptr<mojo::Image> picture) : UXImageVertical() {
  // This picture fills the frame behind the track; the thumb picture is set through ThumbImage.
  FGImage(std::move(picture));
}

}  // namespace zindle
