// UXPageView: a page of controls. It keeps them in insertion order (later ones drawn on
// top and winning the mouse), lays them out on its rectangle, draws its background and
// its controls, picks the control for each mouse event, keeps the keyboard focus, moves
// it with Tab and hands key events on. A left press is held for the control that took it:
// until the button is up that control alone gets the mouse, wherever the pointer goes, so
// its drag follows the pointer and its own release handling runs. Designer mode
// (pageview_designer.cpp) shows and drags the controls on the design grid.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/containers.h"
#include "platform/types.h"
#include "zindle/core/control.h"
#include "zindle/core/views.h"

namespace mojo {
class Font;
class Image;
}  // namespace mojo

namespace zindle {

class UXPageView : public UXAppView {
 public:
  UXPageView();
  explicit UXPageView(const std::string& title);
  ~UXPageView() override;

  bool UseMargins = true;  // AddUIPage clears it
  bool designer = false;
  UXAppView* AppView = nullptr;
  UXControl* HotControl = nullptr;      // the control that took the last mouse event
  UXControl* FocusedControl = nullptr;  // the control with the page's keyboard focus
  bool isActive = true;
  int MouseX = 0, MouseY = 0;  // relative to the top-left of ViewRect
  std::string title = "Page";
  std::shared_ptr<mojo::Font> pageFont;
  float pageAlpha = 1.0f;
  int PixelOffsetX = 0, PixelOffsetY = 0;
  float OffsetX = 0, OffsetY = 0;  // fractions of the size, applied at every layout
  // The docking areas of the control layout, page-local.
  int FreeTop = 0, FreeLeft = 0, FreeRight = 0, FreeBottom = 0;
  int SubTop = 0, SubLeft = 0, SubRight = 0, SubBottom = 0;
  mojo::Color pageColor = mojo::Color::None;
  std::shared_ptr<mojo::Image> pageImage;
  mojo::Stack<std::shared_ptr<UXControl>> Controls;

  // --- properties ---------------------------------------------------------------------
  void Title(const std::string& t) { title = t; }
  void PageFont(std::shared_ptr<mojo::Font> font) { pageFont = std::move(font); }
  std::shared_ptr<mojo::Font> PageFont() const { return pageFont; }
  void PageImage(std::shared_ptr<mojo::Image> image) { pageImage = std::move(image); }
  std::shared_ptr<mojo::Image> PageImage() const { return pageImage; }
  void BGImage(std::shared_ptr<mojo::Image> image) { PageImage(std::move(image)); }
  std::shared_ptr<mojo::Image> BGImage() const { return pageImage; }
  // Requests a render.
  void PageColor(const mojo::Color& c);
  mojo::Color PageColor() const { return pageColor; }
  void BGColor(const mojo::Color& c) { PageColor(c); }
  mojo::Color BGColor() const { return pageColor; }
  // Clamped to 0..1; a change requests a render.
  void PageAlpha(float alpha);
  float PageAlpha() const { return pageAlpha; }
  void IsActive(bool flag) { isActive = flag; }
  void Designer(bool flag) { designer = flag; }

  // --- offsets: each lays the page out again at its last origin and requests a render --
  void SetPixelOffset(int x, int y);
  void SetFloatOffset(float fx, float fy);  // clamped to 0..1, turned into pixels once
  void SetfloatOffset(float fx, float fy) { SetFloatOffset(fx, fy); }
  void SetPercentOffset(float px, float py) { SetFloatOffset(px * 0.01f, py * 0.01f); }
  // Unclamped fractions, applied again at every layout.
  void SetOffsetX(float f);
  void SetOffsetY(float f);
  void SetOffset(float fx, float fy);

  // --- controls -----------------------------------------------------------------------
  void AddControl(const std::shared_ptr<UXControl>& control);
  // Also forgets the control as hot or focused control or press holder and unlinks it
  // from the page.
  void RemoveControl(const std::shared_ptr<UXControl>& control);
  void RemoveAllControls();

  // --- layout (control_layout.cpp) and sizer resizes (sizers.cpp) --------------------
  void LayoutReset();
  void LayoutControls();
  void ControlTopResize(int edge, int delta);
  void ControlBottomResize(int edge, int delta);
  void ControlLeftResize(int edge, int delta);
  void ControlRightResize(int edge, int delta);

  // --- focus --------------------------------------------------------------------------
  // The old control loses its focus flags (FocusOff), the new one gets PageFocus and Focus.
  void Focus(UXControl* control);
  bool Focus() const { return false; }
  void FocusOff();

  // --- platform hooks -----------------------------------------------------------------
  void OnRecalcLayout(int x, int y, int w, int h) override;
  void OnRender(mojo::Canvas& canvas) override;
  // In designer mode the event goes to the designer routine.
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;

  // --- diagnostics --------------------------------------------------------------------
  void Status();
  void OnDebugMouseEvent(mojo::MouseEvent& event);

  // --- designer mode (pageview_designer.cpp) ------------------------------------------
  void OnDesignerRender(mojo::Canvas& canvas);
  void OnDesignerMouseEvent(mojo::MouseEvent& event);
  // The tracing mouse route: prints what it does, gives the event to every control under
  // the pointer.
  void OnMouseEventx(mojo::MouseEvent& event);

  // Where the page's viewports start in target pixels: the window origin of the view
  // that draws the page.
  mojo::Vec2i CanvasOrigin() const;
  // The page's shared hold on one of its controls (null when it is not on the page), so a
  // callback that removes the control cannot free it under the caller.
  std::shared_ptr<UXControl> Hold(const UXControl* control) const;
  // The control that took the left press still held: it gets every mouse event, wherever
  // the pointer is, up to and including the release. Null when none.
  UXControl* PressHolder() const { return pressHolder_; }
  // The sizer whose drag step is being laid out, else null: the other docked controls are
  // squeezed no further than at its press (squeezeCap), and what still overruns is taken
  // off that bar's neighbour for good.
  const UXControl* draggedBar = nullptr;
  // What the last mouse event was to the page: a press that a control of the page took,
  // a press on the page. A press makes its page the key view (the app view picks the top
  // page that a control took it on, else the top page it fell on).
  bool PressTaken() const { return pressTaken_; }
  bool PressInside() const { return pressInside_; }
  // Visible and, on an app view, one of its pages: only then does it take keys and clicks.
  bool OnScreen() const;
  // The app view tells the page it went off screen: it lets go of the key view, its hot
  // control and the help text it set. True when it was on screen before. The hot control
  // sees the pointer leave now, or (called from inside a control's handler, as a removal
  // may be) at SendLeave.
  bool WentOff(bool leaveNow = true);
  void SendLeave();
  // The page came (back) on screen: true when it was off before.
  bool CameOn();

  // The event does not reach the page (hidden, disabled): a control holding the press on it
  // takes no more of the drag, but still hears the press end.
  void Unreached(mojo::MouseEvent& event);
  // A control that held the press when it went out of reach (hidden, disabled, taken off
  // the page, its page off screen) hears the end of that press once: the left release, or
  // the first event that finds the button up or pressed anew, is handed to it as a release,
  // followed by a leave when it is still lit. True when the event was that release, which
  // is then the owed control's alone. Empties `owed` once paid.
  static bool PayRelease(std::shared_ptr<UXControl>& owed, mojo::MouseEvent& event);
  // The control this page owes a release to (null when none), handed over: a page taken off
  // its app view leaves the paying to the view.
  std::shared_ptr<UXControl> TakeOwedRelease() { return std::move(owedRelease_); }

  // Calls `fn` on each visible control once, in page order, those still on the page: what
  // a control's handler adds or removes makes no other one skipped or done twice.
  template <typename Fn>
  void EachVisibleControl(Fn&& fn);

  // Every help text the pages set goes through here, so a page that goes off screen takes
  // its own back.
  void SetHelp(const std::string& text);

 private:
  void Relayout();
  void LayoutPass();
  // After a pass: docked controls that overrun the free area along that axis shrink back
  // through the sizers that resize them; true when one changed.
  bool KeepFreeArea(bool vertical);
  // MouseX, MouseY lie on the page (its right and bottom edges included).
  bool PointerOnPage() const;
  // Outside the page the hot control sees the pointer leave and is let go; true then.
  bool LeftThePage(mojo::MouseEvent& event);
  // While the left button stays down the press holder takes the event; true then.
  bool ToPressHolder(mojo::MouseEvent& event);
  // Hands the event to a control found by the routing; a left press makes it the holder.
  void Deliver(UXControl& control, mojo::MouseEvent& event);
  static bool Eligible(const UXControl& c);
  void Route(mojo::MouseEvent& event);
  void KeyTo(mojo::KeyEvent& event);
  bool pressTaken_ = false, pressInside_ = false;
  bool shown_ = true;                        // on screen as the app view last saw it
  std::shared_ptr<UXControl> pendingLeave_;  // the hot control when it went off, until told
  mojo::Vec2i leaveAt_;
  const UXControl* designDragged_ = nullptr;  // moved while held since the last press
  int layoutX_ = 0, layoutY_ = 0;             // the origin of the last layout (offsets keep it)
  UXControl* pressHolder_ = nullptr;
  std::shared_ptr<UXControl> owedRelease_;  // held the press, then went out of reach
  // The press holder, if any, goes out of reach: it is owed the press's end.
  void OwePress();
};

template <typename Fn>
void UXPageView::EachVisibleControl(Fn&& fn) {
  // After a change before the control just done, the walk starts over and only the list
  // of those done tells them apart.
  std::vector<const UXControl*> done;
  bool again = false;
  for (int i = 0; i < Controls.Length(); ++i) {
    std::shared_ptr<UXControl> c = Controls[i];
    if (!c || !c->Visible()) continue;
    if (again && std::find(done.begin(), done.end(), c.get()) != done.end()) continue;
    done.push_back(c.get());
    fn(c);
    if (i >= Controls.Length() || Controls[i] != c) i = -1, again = true;
  }
}

}  // namespace zindle
