/*
 * Provides the shared button behaviour: default colours, clicks from the Return key, and the
 * layers a button is painted in. OnRender calls OnDrawButton for the face, DrawHighlight when
 * enabled, and OnDrawText last so the caption stays on top. DrawChecked is for buttons that show a
 * selected state; UXButton's own OnRender does not call it.
 */
#include "zindle/ux/button.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

void UXBaseButton::OnInit() {
  DesignText("Button");
  textColor = UXRoles().text;
  FGColor(UXRoles().face);
  SelectColor(UXRoles().accent);
  // The qualified call picks UXControl's FrameInset, whatever a derived class declares under that
  // name.
  UXControl::FrameInset(10);
}

void UXBaseButton::OnKeyEvent(mojo::KeyEvent& event) {
  if (event.Key() != mojo::Key::Enter) return;
  if (event.Type() == mojo::EventType::KeyDown) {
    KeyPressed = returnDown_ = true;
    RequestRender();
  } else if (event.Type() == mojo::EventType::KeyUp) {
    // A click needs a key-down seen by this button first, so a release that began elsewhere does
    // nothing. returnDown_ is kept apart from KeyPressed because rendering may clear the latter,
    // as UXBitmapFontButton does. Both are reset before Clicked runs, so the callback sees the key
    // as released.
    const bool held = returnDown_;
    KeyPressed = returnDown_ = false;
    if (held && Clicked) Clicked();
    RequestRender();
  }
}

UXButton::UXButton() : UXButton("BUTTON") {}

UXButton::UXButton(const std::string& caption) {
  OnInit();
  DesignText("Button");
  text = caption;
}

UXButton::UXButton(const std::string& caption, int align) : UXButton(caption) { TextAlign(align); }

void UXButton::DrawHighlight(mojo::Canvas& canvas) {
  // Callers need not check the state first: a disabled or idle button draws nothing here.
  if (!Enabled() || !(Hover || KeyPressed)) return;
  HighlightAlpha(canvas, ParentAlpha(), MouseHeld || KeyPressed);
  canvas.Color(SelectColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
}

void UXButton::DrawChecked(mojo::Canvas& canvas) {
  if (!selected) return;
  const float a = ParentAlpha();
  canvas.Alpha(a * UXRoles().checkedAlpha);
  canvas.Color(SelectColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  // The fill is translucent; the alpha returns to the parent's before the frame, which would
  // otherwise be just as faint.
  canvas.Alpha(a);
  DrawFrame(canvas, bx, by, InnerWidth, InnerHeight, 3);
}

void UXButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  // The caption box runs to the frame's bottom edge, as every button kind passes it.
  const int capH = FrameY + FrameHeight;
  if (Enabled()) {
    canvas.Alpha(a);
    OnDrawButton(canvas);
    DrawHighlight(canvas);
  } else {
    canvas.Alpha(a * UXRoles().disabledAlpha);
    OnDrawButton(canvas);
    // The caption fades by its own factor, separate from the face.
    canvas.Alpha(a * UXRoles().disabledTextAlpha);
  }
  canvas.Color(textColor);
  OnDrawText(canvas, FrameX, FrameY, FrameWidth, capH, text, TextAlign());
}

void UXButton::OnDrawButton(mojo::Canvas& canvas) {
  const Color bg = BGColor(), fg = FGColor();
  if (bg != Color::None) {
    canvas.Color(bg);
    if (bgImage)
      canvas.DrawRect(float(bx), float(by), float(ControlWidth), float(ControlHeight), bgImage.get());
    else canvas.DrawRect(0, 0, float(ControlWidth), float(ControlHeight));
  } else if (bgImage) {
    canvas.Color(Color::White);
    canvas.DrawRect(0, 0, float(ControlWidth), float(ControlHeight), bgImage.get());
  }
  // The inner face is painted after the background so that it covers the middle. With neither a
  // colour nor a picture, a layer is skipped.
  if (fg != Color::None) {
    canvas.Color(fg);
    if (fgImage) canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight), fgImage.get());
    else canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  } else if (fgImage) {
    canvas.Color(Color::White);
    canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight), fgImage.get());
  }
}

void UXButton::OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t, int align) {
  if (bold) DrawTextBold(canvas, x, y, w, h, t, align, textFont);
  else DrawText(canvas, x, y, w, h, t, align, textFont);
}

void UXButton::OnDrawFocus(mojo::Canvas& canvas) {
  canvas.Color(textColor);
  canvas.Alpha(ParentAlpha() * UXRoles().focusAlpha);
  DrawFrame2(canvas, bx, by, InnerWidth, InnerHeight);
}

}  // namespace zindle
