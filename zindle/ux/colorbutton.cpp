/*
 * Draws a button whose colour shows as a square swatch before the caption, or over the whole inner
 * rectangle when fill is set. The background and highlight go down first, then the swatch with its
 * optional cross and checker squares, and the caption last. ButtonColor requests a render itself.
 */
#include "zindle/ux/colorbutton.h"

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

UXColorButton::UXColorButton() : UXColorButton("COLOR") {}

UXColorButton::UXColorButton(const std::string& caption) {
  buttonColor = Color::White;
  checkered = fill = none = false;
  OnInit();
  DesignText("Color Button");
  text = caption;
  UXControl::FrameInset(20);
}

void UXColorButton::ButtonColor(const Color& color) {
  buttonColor = color;
  RequestRender();
}

void UXColorButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  const int FX = FrameX, FY = FrameY, FH = FrameHeight;
  const auto caption = [&] {
    canvas.Color(textColor);
    // The swatch takes FH pixels from FX, and another FX separates it from the caption: with FX 4
    // and FH 20 the text starts at 28.
    OnDrawText(canvas, 2 * FX + FH, FY, FrameWidth - (FX + FH), FY + FH, text, TextAlign());
  };
  // The disabled look ignores fill, none and checkered: it is a dimmed background, the square
  // swatch and the caption.
  if (!Enabled()) {
    canvas.Alpha(a * UXRoles().disabledAlpha);
    canvas.Color(FGColor());
    canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
    canvas.Color(buttonColor);
    canvas.DrawRect(float(FX), float(FY), float(FH), float(FH));
    canvas.Alpha(a * UXRoles().disabledTextAlpha);
    caption();
    return;
  }
  canvas.Alpha(a);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  // Comes before the swatch, so the swatch is painted over it. The alpha it leaves also applies to
  // everything drawn after it.
  DrawHighlight(canvas);
  canvas.Color(buttonColor);
  // The cross takes the rectangle's width and height as its far coordinates, so it stops
  // short of the far corners by the rectangle's offset; kept, pictures rely on the look.
  if (fill) {
    canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
    if (none) {
      canvas.Color(Color::Red);
      canvas.DrawLine(float(bx), float(by), float(InnerWidth), float(InnerHeight));
      canvas.DrawLine(float(bx), float(InnerHeight), float(InnerWidth), float(by));
    }
  } else {
    canvas.DrawRect(float(FX), float(FY), float(FH), float(FH));
    if (none) {
      canvas.Color(Color::Red);
      canvas.DrawLine(float(FX), float(FY), float(FH), float(FH));
      canvas.DrawLine(float(FX), float(FH), float(FH), float(FY));
    }
  }
  if (checkered) {
    canvas.Color(Color::Grey);
    // Rounds down: FH 21 gives squares of 10, leaving the last pixel row and column of the swatch
    // uncovered.
    const int s = int(FH * 0.5f);
    canvas.DrawRect(float(FX), float(FY), float(s), float(s));
    canvas.DrawRect(float(FX + s), float(FY + s), float(s), float(s));
  }
  caption();
}

}  // namespace zindle
