// Control mouse state, the designer grabs and the control's own focus flag.
#include "platform/mouse.h"
#include "zindle/core/control.h"
#include "zindle/core/pageview.h"

namespace zindle {

bool UXControl::MouseOver() const {
  return MouseX >= 0 && MouseX <= ControlWidth && MouseY >= 0 && MouseY <= ControlHeight;
}

bool UXControl::BeginMouse(const mojo::MouseEvent& event, MouseStart& start) {
  if (!Enabled() || !isActive) return false;
  MouseX = event.Location().x - ControlRect.minX;
  MouseY = event.Location().y - ControlRect.minY;
  start = {Hover, MouseHeld};
  if (!mojo::Mouse.ButtonDown(mojo::MouseButton::Left)) MouseHeld = false;
  return true;
}

void UXControl::EndMouse(const MouseStart& start, bool held, bool more) {
  if (Hover != start.hover || (held && MouseHeld != start.held) || more) RequestRender();
}

void UXControl::OnMouseEvent(mojo::MouseEvent& event) {
  MouseStart start;
  if (!BeginMouse(event, start)) return;
  const bool oldHover = start.hover, oldHeld = start.held;
  MouseMoved = false;
  Hover = false;

  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      PressX = MouseX, PressY = MouseY;
      MouseHeld = true;
      OnMouseDown(event);
      break;
    case mojo::EventType::MouseUp:
      if (oldHeld) {
        selected = !selected;
        MouseHeld = false;
        Hover = false;
        if (Clicked) Clicked();
      }
      OnMouseUp();
      if (MouseOver()) {
        OnMouseMove();
        Hover = true;
      }
      break;
    case mojo::EventType::MouseMove:
      MouseMoved = true;
      if (MouseOver()) {
        Hover = true;
        OnMouseEnter();
      } else {
        OnMouseLeave();
      }
      OnMouseMove();
      break;
    case mojo::EventType::MouseWheel: {
      const mojo::Vec2i w = event.Wheel();
      if (w.x != 0) {
        WheelX = -w.x;
        OnMouseWheelX();
        return;  // no hover callback, no render request
      }
      if (w.y != 0) {
        WheelY = w.y;
        OnMouseWheel();
      }
      break;
    }
    case mojo::EventType::MouseEnter: Hover = true; break;
    case mojo::EventType::MouseLeave: OnMouseLeave(); break;
    default: break;
  }

  if (Hover != oldHover && HoverChanged) HoverChanged();
  EndMouse(start);
}

void UXControl::OnDesignerMouseEvent(mojo::MouseEvent& event) {
  MouseX = event.Location().x - ControlRect.minX;
  MouseY = event.Location().y - ControlRect.minY;
  const bool oldHover = Hover, oldHeld = MouseHeld;
  MouseMoved = false;
  if (!mojo::Mouse.ButtonDown(mojo::MouseButton::Left)) MouseHeld = false;
  DesignSizing = false;
  DesignMoving = false;

  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      PressX = MouseX, PressY = MouseY;
      MouseHeld = true;
      if (MouseOver()) {
        // The 30-pixel corner square at the bottom right, its outer edges excluded.
        if (MouseX < ControlWidth && MouseY < ControlHeight && MouseX > ControlWidth - 30 &&
            MouseY > ControlHeight - 30)
          DesignSizeGrab = DesignSizing = true;
        else DesignMoveGrab = DesignMoving = true;
      }
      break;
    case mojo::EventType::MouseUp:
      MouseHeld = false;
      DesignSizeGrab = false;
      DesignMoveGrab = false;
      break;
    case mojo::EventType::MouseMove:
      MouseMoved = true;
      Hover = MouseOver();
      if (MouseHeld) {
        if (DesignSizeGrab) DesignSizing = true;
        else if (DesignMoveGrab) DesignMoving = true;
      }
      break;
    case mojo::EventType::MouseLeave: Hover = false; break;
    default: break;
  }

  if (Hover != oldHover || MouseHeld != oldHeld || DesignSizing || DesignMoveGrab) RequestRender();
}

void UXControl::ForceFocus() {
  focus = true;
  if (parentView) parentView->MakeKeyView();
  if (FocusRequested) FocusRequested();
}

void UXControl::FocusOff() {
  focus = false;
  KeyPressed = false;
  PageFocus = false;
}

}  // namespace zindle
