/*
 * Maintains a tree of views and passes layout, drawing and mouse input through it. Parent and
 * child pointers change together, so a link holds in both directions. Layout and drawing run from
 * parent to children, while hit testing walks the same lists backwards. Key view and render
 * requests go to App, which may be null.
 */
#include "platform/view.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/mouse.h"
#include "platform/window.h"

namespace mojo {

View::View() = default;

View::~View() {
  if (parent_) parent_->RemoveChildView(this);
  // Children are not owned: they outlive this view as roots, without a pointer to it.
  for (View* c : children_) c->parent_ = nullptr;
  children_.clear();
  if (App) App->ViewDestroyed(this);
}

void View::AddChildView(View* child) {
  if (!child || child == this) return;
  // Adding a child again to the same parent moves it to the end, so it draws on top.
  if (child->parent_) child->parent_->RemoveChildView(child);
  child->parent_ = this;
  children_.push_back(child);
}

void View::RemoveChildView(View* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
}

Window* View::FindWindow() {
  View* v = this;
  while (v->parent_) v = v->parent_;
  return dynamic_cast<Window*>(v);
}

void View::Frame(const Recti& f) { frame_ = f; }

Vec2i View::WindowOrigin() const {
  if (!parent_) return {0, 0};  // the root's own frame is where it sits on the desktop
  return parent_->WindowOrigin() + frame_.Origin();
}

bool View::Enabled() const { return enabled_ && (!parent_ || parent_->Enabled()); }
bool View::ReallyVisible() const { return visible_ && (!parent_ || parent_->ReallyVisible()); }

void View::MakeKeyView() {
  if (App) App->KeyView(this);
}

bool View::IsKeyView() const { return App && App->KeyView() == this; }

void View::RequestRender() {
  if (App) App->RequestRender();
  else AppInstance::CountRenderRequest();
}

void View::OnMouseEvent(MouseEvent& event) {
  mouseX = event.Location().x;
  mouseY = event.Location().y;
  // Ends a hold whose release never reached this view.
  if (!Mouse.ButtonDown(MouseButton::Left)) buttonHeld = false;
  switch (event.Type()) {
    case EventType::MouseDown:
      buttonHeld = true;
      OnMouseDown();
      break;
    case EventType::MouseUp:
      buttonHeld = false;
      OnMouseUp();
      break;
    case EventType::MouseMove: OnMouseMove(); break;
    case EventType::MouseWheel: OnMouseWheel(float(event.Wheel().x), float(event.Wheel().y)); break;
    case EventType::MouseEnter:
      buttonHeld = false;
      OnMouseEnter();
      break;
    case EventType::MouseLeave:
      buttonHeld = false;
      OnMouseLeave();
      break;
    default: break;
  }
}

View* View::FindViewAt(Vec2i p) {
  if (!visible_ || !Rect().Contains(p)) return nullptr;
  // Last drawn is topmost, so it is tried first.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    View* c = *it;
    if (!c->visible_ || !c->enabled_) continue;
    // For a child at (20, 10), the point (30, 25) becomes (10, 15).
    if (View* hit = c->FindViewAt(p - c->frame_.Origin())) return hit;
  }
  return this;
}

void View::LayoutTree() {
  for (View* c : children_) {
    // Sized before OnLayout, so that hook sees the new frames and may still change them.
    if (c->layout_ == "fill") c->frame_ = Rect();
  }
  OnLayout();
  // A copy, as a child's OnLayout may add or remove siblings and invalidate the iterators.
  std::vector<View*> kids = children_;
  for (View* c : kids) c->LayoutTree();
}

void View::RenderChildren(Canvas& canvas, Vec2i origin) {
  std::vector<View*> kids = children_;
  for (View* c : kids) {
    if (!c->visible_) continue;
    // Frames are relative to the parent, so the origin accumulates on the way down.
    Vec2i o = origin + c->frame_.Origin();
    canvas.Viewport(Recti(o.x, o.y, o.x + c->Width(), o.y + c->Height()));
    canvas.ClearMatrix();
    c->OnRender(canvas);
    c->RenderChildren(canvas, o);
  }
}

}  // namespace mojo
