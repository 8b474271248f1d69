// UXImageIcons: an icon strip (square icons side by side, each as tall as the picture) shown
// as a centred grid of numbered icons, zoomed, panned and picked as in UXImage.
#pragma once
#include <string>

#include "zindle/ux/image.h"

namespace zindle {

class UXImageIcons : public UXImageViewer {
 public:
  static constexpr float MIN_ZOOM = 0.05f;

  UXImageIcons();
  explicit UXImageIcons(const std::string& path);

  // The zoom in thousandths.
  int ImageZoom() const { return mojo::Trunc(zoom * 1000.0f); }
  // Whole icons in the strip: width / height, 0 for a strip narrower than tall.
  int IconCount() const;

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
