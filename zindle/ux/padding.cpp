/*
 * Fills the whole control with its background colour at the parent's alpha; the constructor
 * removes border and activity.
 */
#include "zindle/ux/padding.h"

#include "platform/canvas.h"
#include "zindle/helpers.h"

namespace zindle {

UXPadding::UXPadding() {
  DesignText("Padding");
  Border(0);
  IsActive(false);
}

void UXPadding::OnRender(mojo::Canvas& canvas) {
  canvas.Alpha(ParentAlpha());
  FillColor(canvas, 0, 0, ControlWidth, ControlHeight, BGColor());
}

}  // namespace zindle
