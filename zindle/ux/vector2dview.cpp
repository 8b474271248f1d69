/*
 * Draws two passive controls, a shape preview and a grid backdrop. Both work out their layout from
 * the current page size on every render, so a resize needs no extra step. The preview owns its
 * shape and draws just the centre cross when it has none.
 */
#include "zindle/ux/vector2dview.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"

namespace zindle {

using mojo::Color;

UXVector2dView::UXVector2dView() {
  OnInit();
  DesignText("Vector2dView");
}

UXVector2dView::UXVector2dView(const Vector2d& shape) : Shape(std::make_unique<Vector2d>(shape)) {
  OnInit();
  DesignText("Vector2dView");
}

void UXVector2dView::Transfer(std::span<const float> points, int count, bool filled) {
  // A smaller count leaves the shape shown so far in place.
  if (count >= 2) Shape = std::make_unique<Vector2d>(points, count, filled);
}

void UXVector2dView::OnRender(mojo::Canvas& canvas) {
  canvas.Alpha(1.0f);
  canvas.Color(Color::UIDarkGrey);
  canvas.DrawRect(0, 0, static_cast<float>(PageWidth), static_cast<float>(PageHeight));
  // Set after the background, so a disabled view dims only its cross and shape.
  if (!Enabled()) canvas.Alpha(ParentAlpha() * UXRoles().disabledAlpha);
  const float hw = static_cast<float>(HalfWidth), hh = static_cast<float>(HalfHeight);
  canvas.Color(Color::UILeaf);
  canvas.DrawLine(hw - 10, hh, hw + 10, hh);
  canvas.DrawLine(hw, hh - 10, hw, hh + 10);
  if (Shape) {
    canvas.Color(Color::Grey);
    Shape->Draw(canvas, HalfWidth, HalfHeight, hh);
  }
}

UXVector2dGrid::UXVector2dGrid() {
  OnInit();
  DesignText("Vector2dGrid");
}

void UXVector2dGrid::OnRender(mojo::Canvas& canvas) {
  const float pa = ParentAlpha();
  const int w = PageWidth, h = PageHeight;
  canvas.Alpha(1.0f);
  canvas.Color(Color::PicoBlack);
  canvas.DrawRect(0, 0, static_cast<float>(w), static_cast<float>(h));
  canvas.Alpha(Enabled() ? pa : pa * UXRoles().disabledAlpha);
  canvas.Color(Color::Black);
  if (const int n = w / CELL; n > 0) {
    // For a width of 200, n is 3 and the step 66. Lines fall at 66 and 132; the one at 198 is
    // skipped because the loop needs (k + 1) * step below the width.
    const int step = mojo::Trunc(static_cast<float>(w) / static_cast<float>(n));
    // The line nearest the right edge is left out.
    for (int k = 1; (k + 1) * step < w; ++k)
      canvas.DrawLine(static_cast<float>(k * step), 0, static_cast<float>(k * step), static_cast<float>(h));
  }
  if (const int m = h / CELL; m > 0) {
    const int step = mojo::Trunc(static_cast<float>(h) / static_cast<float>(m));
    // Unlike the columns, rows keep their last line: a height of 200 gives 66, 132 and 198.
    for (int y = step; y < h; y += step)
      canvas.DrawLine(0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y));
  }
}

}  // namespace zindle
