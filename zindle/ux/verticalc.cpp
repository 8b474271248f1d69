/*
 * Sets up the centred fader and draws its light as a bar between the thumb's centre and a middle
 * line.
 */
#include "zindle/ux/verticalc.h"

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"

namespace zindle {

using mojo::Color;

UXVerticalC::UXVerticalC() {
  DesignText("Vertical");
  ThumbColor(UXRoles().accent);
  FGColor(Color::PicoBlack);
  ThumbSize(20);
  CenterHole(4);
  CenterLight(3);
  // The call resolves to this class's override, so 0 is stored as position 0.5, replacing the
  // base's initial 1.
  Value(0);
}

void UXVerticalC::OnDrawLight(mojo::Canvas& canvas) {
  const int L = mojo::Trunc(float(Travel) * value);
  const int y = mojo::Trunc(float(InnerBottom) - float(thumbSize) * 0.5f - float(L));
  const int m = mojo::Trunc(float(InnerHeight - by) * 0.5f);
  canvas.Color(ThumbColor());
  canvas.DrawRect(float(FrameX) + (float(FrameWidth) - float(LightWidth)) * 0.5f, float(y), float(LightWidth),
                  float(m - y));
}

}  // namespace zindle
