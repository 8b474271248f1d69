// UXImageVerticalC: the centred vertical fader with a picture thumb.
#pragma once
#include <memory>

#include "zindle/ux/imagevertical.h"
#include "zindle/ux/verticalc.h"

namespace zindle {

// Adds a picture thumb to the centred fader by forwarding to the free functions of
// imagevertical.h. The thumb field is its own, since this class derives from UXVerticalC and not
// from UXImageVertical.
class UXImageVerticalC : public UXVerticalC {
 public:
  UXImageVerticalC();

  std::shared_ptr<mojo::Image> thumbImage;

  void ThumbImage(std::shared_ptr<mojo::Image> image) { SetThumbImage(*this, thumbImage, std::move(image)); }
  std::shared_ptr<mojo::Image> ThumbImage() const { return thumbImage; }

  void OnRender(mojo::Canvas& canvas) override { RenderPictureSlider(*this, canvas, thumbImage.get()); }
  void OnDrawBackground(mojo::Canvas& canvas) override { DrawPictureSliderBackground(*this, canvas); }
};

}  // namespace zindle
