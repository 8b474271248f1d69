// UXImageVertical: a vertical fader with a picture as its thumb (ThumbImage, which sets the
// thumb's height). The drawing below is shared with the centred picture kinds.
#pragma once
#include <memory>

#include "zindle/ux/vertical.h"

namespace zindle {

// The track, then the thumb picture (ThumbColor while hovered, else White) or, without
// one, the plain thumb.
void RenderPictureSlider(UXVertical& slider, mojo::Canvas& canvas, mojo::Image* thumb);
// The back plate, then the frame rectangle: FGImage tinted by FGColor, FGColor alone, or
// FGImage in White when FGColor is unset.
void DrawPictureSliderBackground(UXVertical& slider, mojo::Canvas& canvas);
// Stores the picture; its height becomes the thumb size (a null picture keeps the size).
void SetThumbImage(UXVertical& slider, std::shared_ptr<mojo::Image>& field,
                   std::shared_ptr<mojo::Image> image);

class UXImageVertical : public UXVertical {
 public:
  UXImageVertical();
  explicit UXImageVertical(std::shared_ptr<mojo::Image> picture);

  std::shared_ptr<mojo::Image> thumbImage;

  void ThumbImage(std::shared_ptr<mojo::Image> image) { SetThumbImage(*this, thumbImage, std::move(image)); }
  std::shared_ptr<mojo::Image> ThumbImage() const { return thumbImage; }

  void OnRender(mojo::Canvas& canvas) override { RenderPictureSlider(*this, canvas, thumbImage.get()); }
  void OnDrawBackground(mojo::Canvas& canvas) override { DrawPictureSliderBackground(*this, canvas); }
};

}  // namespace zindle
