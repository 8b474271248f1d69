// Views: the base of every widget and of Window. A view has a frame in its parent's
// coordinates, children drawn over it in the order they were added, and hooks.
#pragma once
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/types.h"

namespace mojo {

class Canvas;
class Window;

class View {
 public:
  View();
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- tree (children are not owned) --------------------------------------------------
  View* Parent() const { return parent_; }
  const std::vector<View*>& Children() const { return children_; }
  void AddChildView(View* child);
  void RemoveChildView(View* child);
  // The view that takes children; the view itself unless a subclass says otherwise.
  virtual View* Container() { return this; }
  // The window at the root of this view's tree, or null.
  virtual Window* FindWindow();

  // --- geometry -----------------------------------------------------------------------
  // The frame in the parent's coordinates (a window's is its rectangle on the desktop).
  Recti Frame() const { return frame_; }
  void Frame(const Recti& f);
  int Width() const { return frame_.Width(); }
  int Height() const { return frame_.Height(); }
  Recti Rect() const { return Recti(0, 0, frame_.Width(), frame_.Height()); }
  // The view's top-left corner in its window's coordinates.
  Vec2i WindowOrigin() const;
  // Layout mode: "fill" makes the view take its parent's whole area at each layout pass.
  const std::string& Layout() const { return layout_; }
  void Layout(const std::string& mode) { layout_ = mode; }
  const std::string& StyleState() const { return styleState_; }
  void StyleState(const std::string& s) { styleState_ = s; }

  // --- flags --------------------------------------------------------------------------
  bool Visible() const { return visible_; }
  void Visible(bool v) { visible_ = v; }
  // Enabled only when this view and every ancestor are.
  bool Enabled() const;
  void Enabled(bool e) { enabled_ = e; }
  bool ReallyVisible() const;

  // --- key view -----------------------------------------------------------------------
  void MakeKeyView();
  bool IsKeyView() const;

  void RequestRender();

  // --- hooks, in slot order -----------------------------------------------------------
  virtual void OnValidateStyle() {}
  virtual void OnThemeChanged() {}
  virtual void OnRender(Canvas& canvas) { (void)canvas; }
  virtual void OnMouseWheel(float x, float y) { (void)x, (void)y; }
  virtual void OnMouseUp() {}
  virtual void OnMouseMove() {}
  virtual void OnMouseLeave() {}
  // The default dispatcher: stores the location, keeps buttonHeld, calls the hooks above.
  virtual void OnMouseEvent(MouseEvent& event);
  virtual void OnMouseEnter() {}
  virtual void OnMouseDown() {}
  virtual Vec2i OnMeasure2(Vec2i size) { return size; }
  virtual Vec2i OnMeasure() { return frame_.Size(); }
  virtual void OnLayout() {}
  virtual void OnKeyViewChanged(View* oldKeyView, View* newKeyView) { (void)oldKeyView, (void)newKeyView; }
  virtual void OnKeyEvent(KeyEvent& event) { (void)event; }

  // --- mouse additions ----------------------------------------------------------------
  int mouseX = 0;
  int mouseY = 0;
  bool buttonHeld = false;
  float MouseFX() const { return float(mouseX) / float(frame_.Width()); }
  float MouseFY() const { return float(mouseY) / float(frame_.Height()); }

  // --- used by the application ----------------------------------------------------------
  // The deepest visible, enabled view under the point (in this view's coordinates);
  // this view when no child is hit, null when the point is outside.
  View* FindViewAt(Vec2i point);
  // Lays out children ("fill" ones take the whole area), then calls OnLayout, depth first.
  void LayoutTree();
  // Renders the children of this view, each with the canvas viewport set to its frame.
  void RenderChildren(Canvas& canvas, Vec2i origin);

 protected:
  Recti frame_;

 private:
  View* parent_ = nullptr;
  std::vector<View*> children_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string layout_;
  std::string styleState_;
};

}  // namespace mojo
