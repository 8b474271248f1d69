#include "zindle/ux/horizontal.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"
#include "zindle/ux/vertical.h"

namespace zindle {

using mojo::Color;

UXHorizontal::UXHorizontal() {
  OnInit();
  DesignText("Horizontal");
  ThumbColor(UXRoles().accent);
}

UXHorizontal::UXHorizontal(std::shared_ptr<mojo::Image> picture) : UXHorizontal() {
  FGImage(std::move(picture));
}

namespace {
// The widest span two ints make; a span set by hand is kept to it, so min + span never
// overflows.
constexpr int64_t MAX_SPAN = int64_t(INT32_MAX) - INT32_MIN;
int64_t SpanOf(int64_t span) { return mojo::Clamp(span, -MAX_SPAN, MAX_SPAN); }
}  // namespace

void UXHorizontal::SetRange(int min, int max) {
  RangeMin = min;
  RangeSpan = int64_t(max) - min;
  Position = 0;
}

void UXHorizontal::Range(int n) {
  const int64_t span = SpanOf(RangeSpan);
  if (span == 0) {
    Value(0);
    return;
  }
  const int64_t end = RangeMin + span;
  const int64_t c =
      mojo::Clamp<int64_t>(n, std::min<int64_t>(RangeMin, end), std::max<int64_t>(RangeMin, end));
  Position = mojo::Clamp(1.0f - float(c - RangeMin) / float(span), 0.0f, 1.0f);
}

// The offset from the low end in float, as the value is; added in double, so that an end
// near the ints' limits reads back as itself.
int UXHorizontal::Range() {
  const float span = float(SpanOf(RangeSpan));
  return mojo::Trunc(double(RangeMin) + double(span - Position * span));
}

void UXHorizontal::OnDrawBackground(mojo::Canvas& canvas) {
  FillColor(canvas, bx, by, InnerWidth, InnerHeight, BGColor());
  DrawFrameFill(canvas);
}

void UXHorizontal::OnDrawHole(mojo::Canvas& canvas) {
  canvas.Color(Color::PicoBlack);
  // In floats: a saturated hole width is as wide as an int goes.
  const float hole = float(HoleWidth);
  canvas.DrawRect(float(FrameX) + hole, float(FrameY + 2) + (float(FrameHeight) - hole) * 0.5f,
                  float(FrameWidth) - 2.0f * hole, hole);
}

void UXHorizontal::OnDrawLight(mojo::Canvas& canvas) {
  const int t = (InnerRight - thumbSize) - mojo::Trunc(float(Travel) * Position);
  canvas.Color(ThumbColor());
  const float y = float(FrameY + 2) + (float(FrameHeight) - float(LightWidth)) * 0.5f;
  const float half = float(thumbSize) * 0.5f;
  if (!lightToCenter) {
    canvas.DrawRect(float(bx) + half, y, float(t), float(LightWidth));
  } else if (t > 0) {
    // From the middle to the thumb's centre: leftwards (negative width) left of the middle.
    const float c = float(bx + InnerRight) * 0.5f;
    canvas.DrawRect(c, y, float(t) + half - c, float(LightWidth));
  }
}

void UXHorizontal::OnRender(mojo::Canvas& canvas) {
  canvas.Alpha(DrawAlpha());
  OnDrawBackground(canvas);
  if (centerHole > 0) OnDrawHole(canvas);
  if (centerLight > 0) OnDrawLight(canvas);
  canvas.Color(ThumbColor());
  const float X = ThumbLeft();
  if (Hover) canvas.DrawRect(X, float(by), float(thumbSize), float(InnerHeight));
  else DrawFrame2(canvas, mojo::Trunc(X), by, thumbSize, InnerHeight);
}

void UXHorizontal::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event, {.held = false});
  if (!mouse) return;
  const float level = float(InnerWidth - MouseX) - float(thumbSize) * 0.5f;
  const float y = float(MouseY);
  // A control no wider than its thumb has no track: the value stays.
  const int track = InnerWidth - thumbSize;
  const auto follow = [&] {
    if (track > 0) Position = mojo::Clamp(level / float(track), 0.0f, 1.0f);
    OnClicked();
    if (ValueChanged) ValueChanged();
    RequestRender();
  };
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      MouseHeld = true;
      follow();
      break;
    case mojo::EventType::MouseMove:
      if (level != PointerLevel || y != PointerY) {
        PointerLevel = level, PointerY = y;
        // Lit while the pointer is on the slider itself, not half a thumb beyond an end.
        Hover = MouseOver();
      }
      if (MouseHeld) follow();
      break;
    case mojo::EventType::MouseWheel:
      if (WheelStep(event, Position, 1, ValueChanged)) RequestRender();
      break;
    default: break;
  }
}

void UXHorizontal::OnKeyEvent(mojo::KeyEvent& event) {
  if (event.Type() != mojo::EventType::KeyDown) return;
  const int dir = SliderKeyDirection(event.Key());
  if (!dir) return;
  const int mods = event.Modifiers();
  // The position runs the other way from the value.
  if (SliderKeyJump(mods)) Position = dir > 0 ? 0.0f : 1.0f;
  else Position = mojo::Clamp(Position - float(dir) * SliderKeyStep(mods), 0.0f, 1.0f);
  OnClicked();
  if (ValueChanged) ValueChanged();
  RequestRender();
}

}  // namespace zindle
