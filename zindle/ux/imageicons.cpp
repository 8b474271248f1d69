#include "zindle/ux/imageicons.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/strings.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

UXImageIcons::UXImageIcons() : UXImageViewer(MIN_ZOOM, 0.1f) {
  OnInit();
  DesignText("Image");
}

UXImageIcons::UXImageIcons(const std::string& path) : UXImageIcons() { ImagePath(path); }

int UXImageIcons::IconCount() const {
  if (!image || image->Height() <= 0) return 0;
  return Trunc(float(image->Width()) / float(image->Height()));
}

void UXImageIcons::OnRender(mojo::Canvas& canvas) {
  const float a = DrawAlpha();
  canvas.Alpha(a);
  if (!image) return;
  const bool filtering = canvas.TextureFilteringEnabled();
  canvas.TextureFilteringEnabled(false);
  const int size = image->Height();
  const int count = IconCount();
  const int cols = Trunc(std::sqrt(float(count)) * 1.7f);
  const float s = zoom * 10.0f;
  const int S = Trunc(float(size) * s);
  int pickX = -1, pickY = -1;
  // Without a whole icon there is no grid, only the caption.
  if (cols > 0) {
    const int gx = HalfWidth + PanX + 10 - Trunc(float(cols * (S + 10)) * 0.5f);
    // A partly filled last row is left out of the centring.
    const int gy = HalfHeight + PanY + 10 - Trunc(float((count / cols) * (S + 40)) * 0.5f);
    for (int i = 0; i < count; ++i) {
      const int x = gx + (i % cols) * (S + 10), y = gy + (i / cols) * (S + 40);
      DrawBG(canvas, a, x, y, S, S);
      canvas.Color(Color::White);
      canvas.DrawImageIcon(image.get(), float(x), float(y), i, count, s, s);
      if (PointerX >= float(x) && PointerY >= float(y) && PointerX <= float(x + S) &&
          PointerY <= float(y + S)) {
        pickX = Trunc(float(i * size) + (PointerX - float(x)) / s);
        pickY = Trunc((PointerY - float(y)) / s);
      }
      // A faint band under the icon with its number.
      canvas.Alpha(0.1f * a);
      canvas.DrawRect(float(x), float(y + S), float(S), 30);
      canvas.Alpha(a);
      canvas.DrawText(mojo::Str(i), float(x + 5), float(y + S + 8));
    }
  }
  DrawCaption(canvas, "    " + mojo::Str(count) + " Icons");
  if (pickColors && pickX >= 0 && s > 0 && Hover) DrawPick(canvas, pickX, pickY);
  canvas.TextureFilteringEnabled(filtering);
}

}  // namespace zindle
