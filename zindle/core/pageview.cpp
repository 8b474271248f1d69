#include "zindle/core/pageview.h"

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/maths.h"
#include "platform/mouse.h"
#include "platform/strings.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {
// The page that set the help text shown now.
const UXPageView* helpOwner = nullptr;

bool Unset(const mojo::Color& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

bool InsideInclusive(const UXControl& c, int x, int y) {
  return c.PageLeft <= x && x <= c.PageRight && c.PageTop <= y && y <= c.PageBottom;
}

bool InsideStrict(const UXControl& c, int x, int y) {
  return c.PageLeft < x && x < c.PageRight && c.PageTop < y && y < c.PageBottom;
}
}  // namespace

UXPageView::UXPageView() : pageFont(mojo::Font::Default()) {
  Layout("fill");
  designColor = mojo::Color::UIPurple;
}

UXPageView::UXPageView(const std::string& t) : UXPageView() { title = t; }

UXPageView::~UXPageView() {
  if (helpOwner == this) {
    helpOwner = nullptr;
    g_helpText = "";
  }
  // Controls that outlive the page must not point at it.
  for (auto& c : Controls) {
    if (c && c->parentView == this) {
      c->parentView = nullptr;
      c->FocusRequested = nullptr;
    }
  }
}

void UXPageView::PageColor(const mojo::Color& c) {
  pageColor = c;
  RequestRender();
}

void UXPageView::PageAlpha(float alpha) {
  const float a = mojo::Clamp(alpha, 0.0f, 1.0f);
  if (a == pageAlpha) return;
  pageAlpha = a;
  RequestRender();
}

// --- offsets ---------------------------------------------------------------------------

void UXPageView::Relayout() {
  OnRecalcLayout(layoutX_, layoutY_, mojo::Trunc(ViewWidth), mojo::Trunc(ViewHeight));
  RequestRender();
}

void UXPageView::SetPixelOffset(int x, int y) {
  PixelOffsetX = x;
  PixelOffsetY = y;
  Relayout();
}

void UXPageView::SetFloatOffset(float fx, float fy) {
  PixelOffsetX = mojo::Trunc(mojo::Clamp(fx, 0.0f, 1.0f) * ViewWidth);
  PixelOffsetY = mojo::Trunc(mojo::Clamp(fy, 0.0f, 1.0f) * ViewHeight);
  Relayout();
}

void UXPageView::SetOffsetX(float f) {
  OffsetX = f;
  Relayout();
}

void UXPageView::SetOffsetY(float f) {
  OffsetY = f;
  Relayout();
}

void UXPageView::SetOffset(float fx, float fy) {
  OffsetX = fx;
  OffsetY = fy;
  Relayout();
}

// --- controls --------------------------------------------------------------------------

void UXPageView::AddControl(const std::shared_ptr<UXControl>& control) {
  if (!control) return;
  control->parentView = this;
  UXControl* c = control.get();
  control->FocusRequested = [this, c] { Focus(c); };
  Controls.Push(control);
}

void UXPageView::RemoveControl(const std::shared_ptr<UXControl>& control) {
  if (!control) return;
  std::shared_ptr<UXControl> keep = control;
  Controls.Remove(control);
  // Added twice, it is still on the page through its other entry.
  if (Controls.Contains(control)) return;
  if (HotControl == control.get()) HotControl = nullptr;
  if (FocusedControl == control.get()) FocusedControl = nullptr;
  if (pressHolder_ == control.get()) {
    // Off the page, it still hears the end of its press.
    owedRelease_ = keep;
    pressHolder_ = nullptr;
  }
  if (designDragged_ == control.get()) designDragged_ = nullptr;
  if (control->parentView == this) {
    control->parentView = nullptr;
    control->FocusRequested = nullptr;
  }
}

void UXPageView::RemoveAllControls() {
  OwePress();
  mojo::Stack<std::shared_ptr<UXControl>> gone = std::move(Controls);
  Controls.Clear();
  HotControl = nullptr;
  FocusedControl = nullptr;
  designDragged_ = nullptr;
  for (auto& c : gone) {
    if (c && c->parentView == this) {
      c->parentView = nullptr;
      c->FocusRequested = nullptr;
    }
  }
}

std::shared_ptr<UXControl> UXPageView::Hold(const UXControl* control) const {
  if (!control) return nullptr;
  for (const auto& c : Controls)
    if (c.get() == control) return c;
  return nullptr;
}

// --- focus -----------------------------------------------------------------------------

void UXPageView::Focus(UXControl* control) {
  if (FocusedControl) {
    if (FocusedControl != control) {
      FocusedControl->FocusOff();
    } else {
      FocusedControl->KeyPressed = false;
    }
  }
  FocusedControl = control;
  if (control) {
    control->PageFocus = true;
    control->focus = true;
  }
  RequestRender();
}

void UXPageView::FocusOff() {
  if (!FocusedControl) return;
  FocusedControl->KeyPressed = false;
  FocusedControl->PageFocus = false;
  FocusedControl->focus = false;
}

bool UXPageView::Eligible(const UXControl& c) { return c.Enabled() && c.Visible() && c.isActive; }

// --- layout ----------------------------------------------------------------------------

void UXPageView::OnRecalcLayout(int x, int y, int w, int h) {
  layoutX_ = x;
  layoutY_ = y;
  const int X = x + mojo::Trunc(PixelOffsetX + OffsetX * float(w));
  const int Y = y + mojo::Trunc(PixelOffsetY + OffsetY * float(h));
  ViewRect = mojo::Recti(X, Y, X + w, Y + h);
  ViewX = float(ViewRect.minX);
  ViewY = float(ViewRect.minY);
  ViewRight = float(ViewRect.maxX);
  ViewBottom = float(ViewRect.maxY);
  ViewWidth = float(w);
  ViewHeight = float(h);
  CellSizes(float(w), float(h));
  LayoutControls();
}

mojo::Vec2i UXPageView::CanvasOrigin() const { return AppView ? AppView->WindowOrigin() : WindowOrigin(); }

// --- rendering -------------------------------------------------------------------------

void UXPageView::OnRender(mojo::Canvas& canvas) {
  if (!AppView && (float(Width()) != ViewWidth || float(Height()) != ViewHeight))
    OnRecalcLayout(0, 0, Width(), Height());
  if (!Visible()) return;
  canvas.Alpha(pageAlpha);
  if (designer) {
    OnDesignerRender(canvas);
    return;
  }
  if (pageImage) {
    canvas.Color(Unset(pageColor) ? mojo::Color::White : pageColor);
    canvas.DrawRect(0, 0, ViewWidth, ViewHeight, pageImage.get());
  } else if (!Unset(pageColor)) {
    canvas.Color(pageColor);
    canvas.DrawRect(0, 0, ViewWidth, ViewHeight);
  }

  const mojo::Vec2i o = CanvasOrigin();
  const std::shared_ptr<mojo::Font> defaultFont = mojo::Font::Default();
  // A callback fired inside a render may take its control off the page: the next one is
  // still drawn.
  EachVisibleControl([&](const std::shared_ptr<UXControl>& c) {
    const mojo::Recti& r = c->ControlRect;
    canvas.Viewport(mojo::Recti(r.minX + o.x, r.minY + o.y, r.maxX + o.x, r.maxY + o.y));
    const bool focused = c->Enabled() && c.get() == FocusedControl && isActive;
    c->FocusActive = focused;
    c->OnRender(canvas);
    if (focused) c->OnDrawFocus(canvas);
    if (canvas.Font() != defaultFont) canvas.Font(defaultFont);
    if (c->showGrid) c->RenderGrid(canvas);
  });

  if (showGrid) {
    const int w = mojo::Trunc(ViewWidth), h = mojo::Trunc(ViewHeight);
    canvas.Viewport(
        mojo::Recti(ViewRect.minX + o.x, ViewRect.minY + o.y, ViewRect.maxX + o.x, ViewRect.maxY + o.y));
    canvas.Color(designColor);
    canvas.Alpha(pageAlpha * 0.5f);
    canvas.DrawText(title, 5, 5, 0, 0);
    canvas.DrawLine(0, 0, ViewWidth, ViewHeight);
    canvas.DrawLine(ViewWidth, 0, 0, ViewHeight);
    RenderGrid(canvas, 0, 0, w, h);
    DrawFrame(canvas, 0, 0, w, h);
    canvas.Alpha(pageAlpha);
    canvas.Color(mojo::Color::Red);
    canvas.DrawLine(float(FreeLeft), 0, float(FreeLeft), ViewHeight);
    canvas.DrawLine(float(FreeRight - 1), 0, float(FreeRight - 1), ViewHeight);
    canvas.DrawLine(0, float(FreeTop), ViewWidth, float(FreeTop));
    canvas.DrawLine(0, float(FreeBottom - 1), ViewWidth, float(FreeBottom - 1));
    canvas.Color(mojo::Color::Blue);
    canvas.DrawLine(float(SubLeft + 1), 0, float(SubLeft + 1), ViewHeight);
    canvas.DrawLine(float(SubRight - 2), 0, float(SubRight - 2), ViewHeight);
    canvas.DrawLine(0, float(SubTop + 1), ViewWidth, float(SubTop + 1));
    canvas.DrawLine(0, float(SubBottom - 2), ViewWidth, float(SubBottom - 2));
  }
  canvas.Alpha(pageAlpha);
}

// --- mouse -----------------------------------------------------------------------------

void UXPageView::OnMouseEvent(mojo::MouseEvent& event) {
  pressTaken_ = pressInside_ = false;
  if (PayRelease(owedRelease_, event)) return;
  if (designer) {
    OnDesignerMouseEvent(event);
    return;
  }
  Route(event);
  // On an app view, the view picks the one page of a press that takes the keys.
  if (!AppView && pressInside_) MakeKeyView();
}

void UXPageView::Route(mojo::MouseEvent& event) {
  if (pageAlpha < 0.001f || !Enabled() || !isActive) {
    Unreached(event);
    return;
  }
  MouseX = event.Location().x - ViewRect.minX;
  MouseY = event.Location().y - ViewRect.minY;
  pressInside_ = event.Type() == mojo::EventType::MouseDown && PointerOnPage();

  if (ToPressHolder(event)) return;
  if (LeftThePage(event)) return;

  if (std::shared_ptr<UXControl> hot = Hold(HotControl)) {
    if (hot->Visible() && hot->Enabled()) {
      if (InsideInclusive(*hot, MouseX, MouseY)) {
        // The hot control keeps the events while the pointer stays on it, even under a
        // later control.
        SetHelp(hot->helpText);
        Deliver(*hot, event);
        return;
      }
      SetHelp("");
      hot->OnMouseEvent(event);
      if (HotControl == hot.get()) HotControl = nullptr;
    } else if (InsideStrict(*hot, MouseX, MouseY)) {
      return;
    }
  }

  for (int i = Controls.Length() - 1; i >= 0; --i) {
    if (i >= Controls.Length()) continue;  // a handler removed controls
    std::shared_ptr<UXControl> c = Controls[i];
    if (!c || !c->Visible() || !c->Enabled() || !c->isActive) continue;
    if (!InsideStrict(*c, MouseX, MouseY)) continue;
    HotControl = c.get();
    SetHelp(c->helpText);
    Deliver(*c, event);
    return;
  }
}

void UXPageView::Deliver(UXControl& control, mojo::MouseEvent& event) {
  if (event.Type() == mojo::EventType::MouseDown) {
    // Set first: a handler that takes the control off the page also lets go of the press.
    if (event.Button() == mojo::MouseButton::Left) pressHolder_ = &control;
    pressTaken_ = true;
    // A press on a control that edits by keys takes them from the text field that had them.
    if (FocusedControl && FocusedControl != &control && FocusedControl->TextControl() && control.TakesKeys())
      Focus(&control);
  }
  control.OnMouseEvent(event);
}

bool UXPageView::ToPressHolder(mojo::MouseEvent& event) {
  std::shared_ptr<UXControl> held = Hold(pressHolder_);
  const bool left = event.Button() == mojo::MouseButton::Left;
  const bool release = event.Type() == mojo::EventType::MouseUp && left;
  // A new press or a release this page never saw: the ordinary routing goes on from the
  // hot control, which is still the holder.
  if (!held || (event.Type() == mojo::EventType::MouseDown && left) ||
      (!release && !mojo::Mouse.ButtonDown(mojo::MouseButton::Left))) {
    pressHolder_ = nullptr;
    return false;
  }
  // Hidden or disabled since the press: it takes no more of the drag, but hears its end.
  if (!held->Visible() || !held->Enabled()) {
    OwePress();
    return PayRelease(owedRelease_, event);
  }
  const bool onIt = PointerOnPage() && InsideInclusive(*held, MouseX, MouseY);
  HotControl = held.get();
  SetHelp(onIt ? held->helpText : "");
  // Let go before the release is handed over: a handler that hides it or its page then
  // owes it nothing more.
  if (release) pressHolder_ = nullptr;
  held->OnMouseEvent(event);
  // Released away from it: it saw the pointer there; the next move finds what is under it.
  if (release && !onIt && HotControl == held.get()) HotControl = nullptr;
  return true;
}

bool UXPageView::PointerOnPage() const {
  return MouseX >= 0 && MouseY >= 0 && float(MouseX) <= ViewWidth && float(MouseY) <= ViewHeight;
}

bool UXPageView::LeftThePage(mojo::MouseEvent& event) {
  if (PointerOnPage()) return false;
  if (std::shared_ptr<UXControl> hot = Hold(HotControl)) {
    SetHelp("");
    hot->OnMouseEvent(event);  // it sees the pointer leave
  }
  HotControl = nullptr;
  return true;
}

// --- the end of a press out of reach -----------------------------------------------------

void UXPageView::OwePress() {
  if (std::shared_ptr<UXControl> held = Hold(pressHolder_)) owedRelease_ = std::move(held);
  pressHolder_ = nullptr;
}

void UXPageView::Unreached(mojo::MouseEvent& event) {
  OwePress();
  PayRelease(owedRelease_, event);
}

bool UXPageView::PayRelease(std::shared_ptr<UXControl>& owed, mojo::MouseEvent& event) {
  if (!owed) return false;
  const bool left = event.Button() == mojo::MouseButton::Left;
  const bool release = event.Type() == mojo::EventType::MouseUp && left;
  const bool over = release || (event.Type() == mojo::EventType::MouseDown && left) ||
                    !mojo::Mouse.ButtonDown(mojo::MouseButton::Left);
  if (!over) return false;
  const std::shared_ptr<UXControl> c = std::move(owed);
  owed.reset();
  mojo::MouseEvent up(mojo::EventType::MouseUp, event.View(), event.Location(), mojo::MouseButton::Left);
  c->OnMouseEvent(release ? event : up);
  // The press is over whatever the handler made of it (a disabled control takes nothing).
  c->MouseHeld = false;
  if (c->Hover) {
    // Out of reach, it is under no pointer.
    mojo::MouseEvent leave(mojo::EventType::MouseLeave, event.View(), event.Location());
    c->OnMouseEvent(leave);
    c->Hover = false;
  }
  return release;
}

// --- on and off screen ----------------------------------------------------------------

void UXPageView::SetHelp(const std::string& text) {
  g_helpText = text;
  helpOwner = this;
}

bool UXPageView::OnScreen() const {
  if (!Visible()) return false;
  if (!AppView) return true;
  for (const auto& p : AppView->Pages)
    if (p.get() == this) return true;
  return false;
}

bool UXPageView::WentOff(bool leaveNow) {
  const bool was = shown_;
  shown_ = false;
  if (IsKeyView() && mojo::App) mojo::App->KeyView(nullptr);
  if (helpOwner == this) {
    helpOwner = nullptr;
    g_helpText = "";
  }
  OwePress();
  if (std::shared_ptr<UXControl> hot = Hold(HotControl)) {
    // It is no longer under the pointer; shown again, the pointer decides anew.
    pendingLeave_ = hot;
    leaveAt_ = mojo::Mouse.Location() - CanvasOrigin();
  }
  HotControl = nullptr;
  if (leaveNow) SendLeave();
  return was;
}

void UXPageView::SendLeave() {
  std::shared_ptr<UXControl> hot = std::move(pendingLeave_);
  pendingLeave_.reset();
  if (!hot) return;
  mojo::MouseEvent leave(mojo::EventType::MouseLeave, this, leaveAt_);
  hot->OnMouseEvent(leave);
}

bool UXPageView::CameOn() {
  const bool was = shown_;
  shown_ = true;
  return !was;
}

// --- keys ------------------------------------------------------------------------------

void UXPageView::OnKeyEvent(mojo::KeyEvent& event) {
  // A page hidden or taken away since it became the key view lets it go.
  if (!OnScreen()) {
    if (AppView) AppView->SyncPages();
    else WentOff();
    return;
  }
  KeyTo(event);
  // What the key did may have shown or hidden pages.
  if (AppView) AppView->SyncPages();
}

void UXPageView::KeyTo(mojo::KeyEvent& event) {
  if (!Enabled()) return;

  if (FocusedControl && event.Type() == mojo::EventType::KeyDown && event.Key() == mojo::Key::Tab) {
    UXControl* target = nullptr;
    const bool shift =
        mojo::Keyboard.KeyDown(mojo::Key::LeftShift) || mojo::Keyboard.KeyDown(mojo::Key::RightShift);
    if (shift) {
      // The nearest eligible control added after the focused one.
      UXControl* later = nullptr;
      for (int i = Controls.Length() - 1; i >= 0; --i) {
        UXControl* c = Controls[i].get();
        if (!c) continue;
        if (c == FocusedControl) {
          target = later;
          break;
        }
        if (Eligible(*c)) later = c;
      }
    } else {
      // The nearest eligible control added before it; a focused control that is not
      // eligible itself is never passed, so it blocks this direction.
      UXControl* previous = nullptr;
      for (int i = Controls.Length() - 1; i >= 0; --i) {
        UXControl* c = Controls[i].get();
        if (!c || !Eligible(*c)) continue;
        if (previous && previous == FocusedControl) {
          target = c;
          break;
        }
        previous = c;
      }
    }
    if (target) Focus(target);
    // The Tab goes on like any other key.
  }

  if (designer) return;

  std::shared_ptr<UXControl> focused = Hold(FocusedControl);
  if (focused && focused->Enabled() && focused->Visible() && focused->TextControl()) {
    focused->OnKeyEvent(event);
    return;
  }
  std::shared_ptr<UXControl> hot = Hold(HotControl);
  if (hot && hot->Enabled() && hot->Visible()) {
    hot->OnKeyEvent(event);
    return;
  }
  if (focused && focused->Enabled() && focused->Visible()) focused->OnKeyEvent(event);
  event.Eat();
}

// --- diagnostics -----------------------------------------------------------------------

void UXPageView::Status() {
  const std::string state = Enabled() ? "Enabled" : "-";
  mojo::Print(" " + title + (isActive ? "  Active  " : "  Off     ") + state);
}

void UXPageView::OnDebugMouseEvent(mojo::MouseEvent& event) {
  mojo::Print("page alpha = " + mojo::Str(pageAlpha));
  if (!Enabled()) mojo::Print("not enabled");
  if (!isActive) mojo::Print("not active");
  OnMouseEvent(event);
}

}  // namespace zindle
