// Control mouse state, the designer grabs and the control's own focus flag.
#include <algorithm>
#include <optional>

#include "platform/maths.h"
#include "platform/mouse.h"
#include "zindle/core/control.h"
#include "zindle/core/pageview.h"

namespace zindle {

// Both ends count as inside, so a control 100 wide accepts MouseX from 0 to 100. The test uses the
// position stored by the latest event, not the live pointer.
bool UXControl::MouseOver() const {
  return MouseX >= 0 && MouseX <= ControlWidth && MouseY >= 0 && MouseY <= ControlHeight;
}

// A scope that fails the enabled or active test stays closed: it leaves the control's state alone
// and its destructor requests nothing.
UXControl::MouseScope::MouseScope(UXControl& control, const mojo::MouseEvent& event, MouseOptions options)
    : control_(control), options_(options) {
  if (!control.Enabled() || (!control.isActive && !options.inactive)) return;
  open_ = true;
  control.MouseX = event.Location().x - control.ControlRect.minX;
  control.MouseY = event.Location().y - control.ControlRect.minY;
  // Saved before the two corrections below, so a button found up or a leave event counts as a
  // change when the scope ends.
  hover_ = control.Hover;
  held_ = control.MouseHeld;
  if (!mojo::Mouse.ButtonDown(mojo::MouseButton::Left)) control.MouseHeld = false;
  if (event.Type() == mojo::EventType::MouseLeave) control.Hover = false;
}

UXControl::MouseScope::~MouseScope() {
  // Running in the destructor covers early returns too, and compares against the state the
  // handlers finally left.
  if (!open_) return;
  if ((options_.hover && control_.Hover != hover_) || (options_.held && control_.MouseHeld != held_) || more_)
    control_.RequestRender();
}

void UXControl::WheelZoom(const mojo::MouseEvent& event, float zoom,
                          const std::function<void(float)>& setZoom, const Callback& zoomChanged) {
  if (event.Wheel().y == 0) return;
  // Each wheel unit changes the zoom by 0.01 the opposite way: 1.0 with a wheel of 3 gives 0.97.
  // The new value is set before the callbacks run, and setZoom must not be empty.
  setZoom(zoom - 0.01f * float(event.Wheel().y));
  if (zoomChanged) zoomChanged();
  if (Clicked) Clicked();
  RequestRender();
}

void UXControl::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;
  const bool oldHover = mouse.WasHover(), oldHeld = mouse.WasHeld();
  MouseMoved = false;
  // Hover is rebuilt for each event: a press clears it, and a release over the control sets it
  // again.
  Hover = false;

  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      PressX = MouseX, PressY = MouseY;
      MouseHeld = true;
      OnMouseDown(event);
      break;
    case mojo::EventType::MouseUp:
      // The scope may already have cleared MouseHeld because the button is up, so the click
      // depends on the value from before the event. The selection flips first, so Clicked sees the
      // new state.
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
      // Horizontal movement wins: an event with both axes set never reaches the vertical branch.
      if (w.x != 0) {
        WheelX = -w.x;
        OnMouseWheelX();
        mouse.Quiet();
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
}

// The grab flags last from press to release, while DesignSizing and DesignMoving describe this
// event alone.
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
        const std::optional<mojo::Vec2i> c = DesignCorner();
        // With a fully visible 200 by 100 control, x from 171 to 199 and y from 71 to 99 start
        // sizing; any other press on it starts a move.
        if (c && MouseX < c->x && MouseY < c->y && MouseX > c->x - 30 && MouseY > c->y - 30)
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
      // MouseHeld is checked as well, so a grab whose release was missed does not resume dragging
      // once the button is up.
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

// Gives the bottom right corner of the part on the page, in control coordinates, or nothing when
// the control lies wholly outside. A control 200 wide at PageLeft 700 on a page 800 wide gets x =
// 100, keeping the sizing square reachable.
std::optional<mojo::Vec2i> UXControl::DesignCorner() const {
  mojo::Vec2i corner(ControlWidth, ControlHeight);
  if (!parentView) return corner;
  if (parentView->ViewWidth > 0) {
    const int w = mojo::Trunc(parentView->ViewWidth);
    if (PageLeft >= w || PageRight <= 0) return std::nullopt;
    corner.x = std::min(corner.x, w - PageLeft);
  }
  if (parentView->ViewHeight > 0) {
    const int h = mojo::Trunc(parentView->ViewHeight);
    if (PageTop >= h || PageBottom <= 0) return std::nullopt;
    corner.y = std::min(corner.y, h - PageTop);
  }
  return corner;
}

// For a control added to a page, FocusRequested leads to the page's Focus, which turns off the
// previously focused control and records this one.
void UXControl::ForceFocus() {
  focus = true;
  if (parentView) parentView->MakeKeyView();
  if (FocusRequested) FocusRequested();
}

// Clears the control's own flags only; the page's FocusedControl pointer is left for the page to
// change.
void UXControl::FocusOff() {
  focus = false;
  KeyPressed = false;
  PageFocus = false;
}

}  // namespace zindle
