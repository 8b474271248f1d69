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

 protected:
  bool PixelUnder(float x, float y, int& px, int& py) const override;

 private:
  // The grid of icons: where icon i lies and how large each is drawn.
  struct Grid {
    int size = 0, count = 0, cols = 0, S = 0, gx = 0, gy = 0;
    float s = 0;
    int X(int i) const { return gx + (i % cols) * (S + 10); }
    int Y(int i) const { return gy + (i / cols) * (S + 40); }
  };
  Grid Lay() const;
  void DrawIcon(mojo::Canvas& canvas, const Grid& g, int i) const;
};

}  // namespace zindle
