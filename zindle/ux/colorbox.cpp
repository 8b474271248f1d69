#include "zindle/ux/colorbox.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

UXColorBox::UXColorBox() {
  DesignText("Color");
  isActive = false;
}

void UXColorBox::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha);
  canvas.Alpha(a);
  if (!(bgColor == Color::None)) {
    canvas.Color(bgColor);
    canvas.DrawRect(0, 0, float(ControlWidth), float(ControlHeight));
  }
  canvas.Color(Color::White);
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));

  // A square cut at the inner rectangle's right and bottom edges; nothing when cut away.
  auto square = [&](int x, int y) {
    const int w = mojo::Min(SQUARE, InnerRight - x), h = mojo::Min(SQUARE, InnerBottom - y);
    if (w > 0 && h > 0) canvas.DrawRect(float(x), float(y), float(w), float(h));
  };
  canvas.Color(Color::LightGrey);  // itself, not a role
  // Only the pairs of squares that meet the clip: a huge box costs what it shows.
  const mojo::Rectf seen = VisibleRect(canvas);
  const int pair = 2 * SQUARE;
  const auto first = [&](float edge, int origin) {
    return mojo::Max(0, mojo::Trunc((edge - float(origin)) / float(pair)));
  };
  for (int j = first(seen.minY, by); pair * j < InnerHeight && float(by + pair * j) < seen.maxY; ++j) {
    for (int i = first(seen.minX, bx); pair * i < InnerWidth && float(bx + pair * i) < seen.maxX; ++i) {
      const int x = bx + 2 * SQUARE * i, y = by + 2 * SQUARE * j;
      square(x, y);
      square(x + SQUARE, y + SQUARE);
    }
  }

  canvas.Color(boxColor);
  canvas.Alpha(a * boxAlpha);
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
}

}  // namespace zindle
