/*
 * Paints two faces side by side with an icon on each, and turns mouse events into a left or a
 * right callback. OnMouseEvent sets OverRight on pointer moves; the highlight in OnRender and the
 * choice of callback on release both read it. Both icons come from one sheet and share its count.
 */
#include "zindle/ux/imageiconduobutton.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/ux/imageiconbutton.h"

namespace zindle {

using mojo::Color;

void UXImageIconDuoButton::Defaults() {
  LeftClicked = nullptr;
  RightClicked = nullptr;
  icon.reset();
  iconCount = 0;
  division = 0.5f;
  iconNumber = RightIconNumber = 0;
  OverRight = false;
  RightText.clear();
}

UXImageIconDuoButton::UXImageIconDuoButton() { Defaults(); }

UXImageIconDuoButton::UXImageIconDuoButton(const std::string& caption, const std::string& rightText,
                                           int number, int rightNumber, std::shared_ptr<mojo::Image> sheet) {
  Defaults();
  OnInit();
  DesignText("ImageIcon DuoButton");
  DesignColor(Color::UIPurple);
  text = caption;
  RightText = rightText;
  iconNumber = number;
  RightIconNumber = rightNumber;
  // Counted before the move on the next line empties sheet.
  iconCount = SheetIconCount(sheet.get());
  icon = std::move(sheet);
}

void UXImageIconDuoButton::OnRender(mojo::Canvas& canvas) {
  const float b = Enabled() ? ParentAlpha() : ParentAlpha() * UXRoles().disabledAlpha;
  // Both halves are hw wide, one starting at bx and the other ending at InnerRight. With bx = 4,
  // InnerWidth = 100 and InnerRight = 104, hw is 48 and the halves cover 4 to 52 and 56 to 104.
  const float hw = float(InnerWidth - bx) * 0.5f, rx = float(InnerRight) - hw;
  const float top = float(by), ih = float(InnerHeight);
  canvas.Alpha(b);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), top, hw, ih);
  canvas.DrawRect(rx, top, hw, ih);
  // Shown also when disabled, as the highlight of this kind always was.
  if (Hover || KeyPressed) {
    HighlightAlpha(canvas, b, MouseHeld || KeyPressed);
    canvas.Color(SelectColor());
    canvas.DrawRect(OverRight ? rx : float(bx), top, hw, ih);
  }
  // Leaving here is fine for the canvas state, as the filtering has not been switched yet.
  if (!icon || iconCount <= 0) return;
  canvas.Color(buttonColor);
  canvas.Alpha(b);
  // Offset that centres a square icon of side ih in its half: hw = 48 and ih = 40 give 4.
  const float d = (hw - ih) * 0.5f;
  const bool filtering = canvas.TextureFilteringEnabled();
  canvas.TextureFilteringEnabled(false);
  // A caption only moves its half's icon to the half's left edge; no caption is drawn.
  canvas.DrawImageIconSize(icon.get(), text.empty() ? float(bx) + d : float(bx), top + 2, InnerHeight,
                           InnerHeight, iconNumber, iconCount);
  canvas.DrawImageIconSize(icon.get(), RightText.empty() ? rx + d : rx, top + 2, InnerHeight, InnerHeight,
                           RightIconNumber, iconCount);
  canvas.TextureFilteringEnabled(filtering);
}

void UXImageIconDuoButton::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;
  // Remembered so that the end of the handler can report whether the pointer changed sides.
  const bool oldRight = OverRight;
  MouseMoved = false;
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      PressX = MouseX, PressY = MouseY;
      MouseHeld = true;
      break;
    case mojo::EventType::MouseUp:
      selected = !selected;
      MouseHeld = false;
      // The side comes from the last move inside the control, not from this event's position. A
      // side without a callback is skipped.
      if (OverRight) {
        if (RightClicked) RightClicked();
      } else if (LeftClicked) {
        LeftClicked();
      }
      break;
    case mojo::EventType::MouseMove:
      MouseMoved = true;
      if (MouseX >= 0 && MouseX <= ControlWidth && MouseY >= 0 && MouseY <= ControlHeight) {
        Hover = true;
        // The boundary itself belongs to the left: at a width of 200 and a division of 0.5, x =
        // 100 is left and 101 is right. Leaving the control keeps the last side.
        OverRight = float(MouseX) > float(ControlWidth) * division;
      } else {
        Hover = false;
      }
      break;
    default: break;
  }
  mouse.Changed(OverRight != oldRight);
}

}  // namespace zindle
