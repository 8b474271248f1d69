/*
 * Runs a vertical slider whose value goes from 0 at the bottom to 1 at the top, along with the
 * key, wheel and frame helpers of the slider base. Pointer, wheel and keys each change the value
 * directly, keep it within 0 to 1, and then call OnClicked and ValueChanged and ask for a render.
 * Drawing goes from the track to the thumb and takes both positions from the layout and that
 * value.
 */
#include "zindle/ux/vertical.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

int SliderKeyDirection(int key) {
  if (key == mojo::Key::Up || key == mojo::Key::Right) return 1;
  if (key == mojo::Key::Down || key == mojo::Key::Left) return -1;
  return 0;
}

// As a share of the whole range: a hundred presses cross it, or ten with Shift.
float SliderKeyStep(int modifiers) { return (modifiers & mojo::Modifier::Shift) ? 0.1f : 0.01f; }

bool SliderKeyJump(int modifiers) {
  return (modifiers & (mojo::Modifier::Gui | mojo::Modifier::Control)) != 0;
}

void UXSliderBase::OnDrawFocus(mojo::Canvas& canvas) {
  canvas.Color(TextColor());
  canvas.Alpha(ParentAlpha() * UXRoles().focusAlpha);
  DrawFrame2(canvas, bx, by, InnerWidth, InnerHeight);
}

void UXSliderBase::DrawFrameFill(mojo::Canvas& canvas) {
  FillColor(canvas, FrameX, FrameY, FrameWidth, FrameHeight, FGColor());
  if (!fgImage) return;
  canvas.Color(Color::White);
  canvas.DrawRect(float(FrameX), float(FrameY), float(FrameWidth), float(FrameHeight), fgImage.get());
}

bool UXSliderBase::WheelStep(mojo::MouseEvent& event, float& position, float sign, const Callback& changed) {
  if (event.Wheel().y == 0) return false;
  const float wy = float(event.Wheel().y);
  // Two steps add up here. With sign -1 and a wheel y of 1, a position of 0.5 goes to 0.499 and
  // then 0.489; with sign 1 it ends at 0.509. The clamp comes last and covers both.
  position -= 0.001f * wy;
  position = mojo::Clamp(position + sign * 0.01f * wy, 0.0f, 1.0f);
  OnClicked();
  if (changed) changed();
  return true;
}

UXVertical::UXVertical() {
  OnInit();
  DesignText("Vertical");
  ThumbColor(UXRoles().accent);
}

UXVertical::UXVertical(std::shared_ptr<mojo::Image> picture) : UXVertical() { FGImage(std::move(picture)); }

void UXVertical::Value(float v) {
  value = mojo::Clamp(v, 0.0f, 1.0f);
  // Fires even when the value is unchanged, so a handler that always calls Value(v) again would
  // recurse without end.
  if (ValueChanged) ValueChanged();
}

float UXVertical::Value() { return value; }

void UXVertical::DrawBackPlate(mojo::Canvas& canvas) {
  const Color bg = BGColor();
  const float x = float(bx), y = float(by), w = float(InnerWidth), h = float(InnerHeight);
  // A background colour also applies when there is a picture; without one the picture is drawn in
  // white, and with neither nothing is drawn.
  if (bg != Color::None) {
    canvas.Color(bg);
    if (bgImage) canvas.DrawRect(x, y, w, h, bgImage.get());
    else canvas.DrawRect(x, y, w, h);
  } else if (bgImage) {
    canvas.Color(Color::White);
    canvas.DrawRect(x, y, w, h, bgImage.get());
  }
}

void UXVertical::OnDrawBackground(mojo::Canvas& canvas) {
  DrawBackPlate(canvas);
  DrawFrameFill(canvas);
}

void UXVertical::OnDrawHole(mojo::Canvas& canvas) {
  canvas.Color(Color::PicoBlack);
  // In floats: a saturated hole width is as wide as an int goes.
  const float hole = float(HoleWidth);
  // Leaves a margin of one hole width at the top and bottom: in a frame 200 high, a hole 10 wide
  // starts 10 down and is 180 tall.
  canvas.DrawRect(float(FrameX) + (float(FrameWidth) - hole) * 0.5f, float(FrameY) + hole, hole,
                  float(FrameHeight) - 2.0f * hole);
}

void UXVertical::OnDrawLight(mojo::Canvas& canvas) {
  // From the thumb's centre down to where the centre sits at 0.
  const int L = mojo::Trunc(float(Travel) * value);
  // With InnerBottom 200, a thumb of 20, a Travel of 180 and value 0.5, L is 90 and y is 100, so
  // the light covers 100 to 190.
  const int y = mojo::Trunc(float(InnerBottom) - float(thumbSize) * 0.5f - float(L));
  canvas.Color(ThumbColor());
  canvas.DrawRect(float(FrameX) + (float(FrameWidth) - float(LightWidth)) * 0.5f, float(y), float(LightWidth),
                  float(L));
}

void UXVertical::DrawTrack(mojo::Canvas& canvas) {
  canvas.Alpha(DrawAlpha());
  // The order matters: the hole is drawn over the background and the light over the hole.
  OnDrawBackground(canvas);
  if (centerHole > 0) OnDrawHole(canvas);
  if (centerLight > 0) OnDrawLight(canvas);
}

void UXVertical::DrawThumb(mojo::Canvas& canvas) {
  canvas.Color(ThumbColor());
  const float T = ThumbTop();
  if (Hover) canvas.DrawRect(float(bx), T, float(InnerWidth), float(thumbSize));
  else DrawFrame2(canvas, bx, mojo::Trunc(T), InnerWidth, thumbSize);
}

void UXVertical::OnRender(mojo::Canvas& canvas) {
  DrawTrack(canvas);
  DrawThumb(canvas);
}

void UXVertical::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event, {.held = false});
  if (!mouse) return;
  const float x = float(MouseX);
  // MouseY grows downwards, so this is the pointer's height above the thumb centre's lowest
  // position. In a control 200 high with a thumb of 20, MouseY 100 gives 90; over a track of 180
  // that is 0.5, which centres the thumb on the pointer.
  const float level = float(InnerHeight - MouseY) - float(thumbSize) * 0.5f;
  // A control no taller than its thumb has no track: the value stays.
  const int track = InnerHeight - thumbSize;
  const auto follow = [&] {
    if (track > 0) value = mojo::Clamp(level / float(track), 0.0f, 1.0f);
  };
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      MouseHeld = true;
      // Done before the callbacks, so a Pressed handler already sees the value under the pointer.
      follow();
      if (Pressed) Pressed();
      OnClicked();
      if (ValueChanged) ValueChanged();
      RequestRender();
      break;
    case mojo::EventType::MouseUp:
      if (Released) Released();
      break;
    case mojo::EventType::MouseMove:
      // Hover is worked out again only when the pointer has really moved.
      if (x != PointerX || level != PointerLevel) {
        PointerX = x, PointerLevel = level;
        // Lit while the pointer is on the slider itself, not half a thumb beyond an end.
        Hover = MouseOver();
      }
      // Without a held button a move affects only Hover. During a drag beyond either end, the
      // clamp in follow() holds the value at 0 or 1.
      if (MouseHeld) {
        follow();
        OnClicked();
        if (ValueChanged) ValueChanged();
        RequestRender();
      }
      break;
    case mojo::EventType::MouseWheel:
      if (WheelStep(event, value, -1, ValueChanged)) {
        // A wheel step has no button release of its own, so it reports its end here. Pressed is
        // not called for it.
        if (Released) Released();
        RequestRender();
      }
      break;
    default: break;
  }
}

void UXVertical::KeyMove(mojo::KeyEvent& event, bool centred) {
  if (event.Type() != mojo::EventType::KeyDown) return;
  const int dir = SliderKeyDirection(event.Key());
  // Keys other than the arrows leave the value alone and fire nothing.
  if (!dir) return;
  const int mods = event.Modifiers();
  if (SliderKeyJump(mods)) {
    // A centred slider stops at the middle first: from 0.2 a jump up gives 0.5, and the next one
    // gives 1, because 0.5 is no longer below the middle.
    if (centred && (dir > 0 ? value < 0.5f : value > 0.5f)) value = 0.5f;
    else value = dir > 0 ? 1.0f : 0.0f;
  } else {
    value = mojo::Clamp(value + float(dir) * SliderKeyStep(mods), 0.0f, 1.0f);
  }
  // Reached for every arrow key press, even one at an end that leaves the value as it was.
  OnClicked();
  if (ValueChanged) ValueChanged();
  RequestRender();
}

void UXVertical::OnKeyEvent(mojo::KeyEvent& event) { KeyMove(event, false); }

}  // namespace zindle
