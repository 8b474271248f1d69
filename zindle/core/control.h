// UXControl: the base of every widget. A page owns it, lays it out, routes mouse and key
// events to it and renders it with the canvas viewport on its rectangle, so a control
// draws in its own coordinates: (0, 0) is its top-left corner.
//
// Naming: where a setting is both a field and an operation (Border / Border(v)), the
// operation keeps the name and the field is lowerCamel (border). Widgets read and write
// the fields directly.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/events.h"
#include "platform/types.h"
#include "platform/view.h"
#include "zindle/defines.h"

namespace mojo {
class Canvas;
class Font;
class Image;
}  // namespace mojo

namespace zindle {

class UXPageView;

enum class LayoutMode : int { None = 0, Grid = 1, Pixel = 2, Percent = 3, Dock = 4 };

// What a control's mouse bracket (UXControl::MouseScope) watches and lets through.
struct MouseOptions {
  bool hover = true;      // a change of Hover asks for a render
  bool held = true;       // a change of MouseHeld asks for a render
  bool inactive = false;  // events reach the control while its isActive is off
};

class UXControl : public mojo::View {
 public:
  using Callback = std::function<void()>;
  // The platform's argument-less hooks stay reachable beside the control's own overloads.
  using View::OnMouseDown;
  using View::OnMouseWheel;

  UXControl();
  ~UXControl() override;

  // --- callbacks --------------------------------------------------------------------
  Callback Clicked;         // a left release that follows a press on the control
  Callback HoverChanged;    // a mouse event changed Hover
  Callback FocusRequested;  // fired by ForceFocus; the page installs it when adding

  // --- fields, in the order widgets know them ------------------------------------------
  std::shared_ptr<mojo::Image> fgImage;
  std::shared_ptr<mojo::Image> bgImage;
  float bgAlpha = 1.0f;
  mojo::Recti ControlRect;  // in the coordinates of the view that renders the page
  bool focus = false;
  int InnerWidth = 0, InnerHeight = 0;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int ControlWidth = 0, ControlHeight = 0;
  int HalfWidth = 0, HalfHeight = 0;
  int bx = 0, by = 0;
  int InnerRight = 0, InnerBottom = 0;
  int border = 2;
  int DoubleBorder = 4;
  mojo::Color textColor = mojo::Color::None;
  std::string text = "Control";
  std::shared_ptr<mojo::Font> textFont;
  int textAlign = ALIGN_CENTERED;
  std::string helpText;
  std::string hintText;
  bool Hover = false;
  bool preserveLayout = false;
  bool DesignSizeGrab = false, DesignSizing = false, DesignMoveGrab = false, DesignMoving = false;
  bool isActive = true;
  bool MouseMoved = false;
  int WheelX = 0;
  int WheelY = 0;
  bool MouseHeld = false;  // the left button went down on the control and is still held
  bool KeyPressed = false;
  bool PageFocus = false;
  bool selected = false;
  int PageLeft = 0, PageTop = 0, PageRight = 0, PageBottom = 0;
  int PageWidth = 0, PageHeight = 0;
  float frameInset = 0.05f;
  int FrameX = 0, FrameY = 0, FrameWidth = 0, FrameHeight = 0;
  bool FocusActive = false;
  int MouseX = 0, MouseY = 0;
  int PressX = 0, PressY = 0;
  UXPageView* parentView = nullptr;
  float textControl = 0.0f;
  float GridX = 0, GridY = 0, GridWidth = 0, GridHeight = 0;
  int SizerAlign = ALIGN_NONE;
  std::string DockKeyword;
  int PixelX = 0, PixelY = 0, PixelWidth = 0, PixelHeight = 0;
  // What the page's layout takes off PixelWidth and PixelHeight so the docked controls fit
  // the page; worked out again at each layout, so a page that grows gives it back. The sizes
  // stay those the program or the hand set.
  int squeezeWidth = 0, squeezeHeight = 0;
  // The squeeze at the press of a sizer: that drag's layouts take no more off the control,
  // so a drag moves its bar into free room only and never shrinks another control.
  int squeezeCapWidth = 0, squeezeCapHeight = 0;
  zindle::LayoutMode layoutMode = zindle::LayoutMode::None;
  bool showGrid = false;
  bool designFrame = false;  // the designer overlay also frames the frame rectangle (framed kinds)
  std::string designText;
  mojo::Color designColor = mojo::Color::Yellow;
  mojo::Color bgColor = mojo::Color::None;
  mojo::Color fgColor = mojo::Color::None;
  mojo::Color selectColor = mojo::Color::None;
  float PercentScaleX = 0, PercentScaleY = 0;
  int minWidth = 0, minHeight = 0;

  // --- platform hooks -----------------------------------------------------------------
  // Only a hover highlight: green (pine while held) with the inner rectangle red.
  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;

  // --- virtual operations added here, in order ---------------------------------------
  virtual void TextAlign(int align) { textAlign = align; }
  virtual int TextAlign() { return textAlign; }
  virtual void SelectColor(const mojo::Color& color) { selectColor = color; }
  virtual mojo::Color SelectColor() { return selectColor; }
  virtual void Padding(int v) {
    border = v;
    DoubleBorder = 2 * v;
  }
  virtual int Padding() { return border; }
  virtual void OnResize() {}
  virtual void OnMouseWheelX() {}
  virtual void OnMouseWheel() {}
  virtual void OnMouseDown(mojo::MouseEvent& event) { (void)event; }
  virtual void OnInit() {}
  virtual void OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                          int align) {
    (void)canvas, (void)x, (void)y, (void)w, (void)h, (void)text, (void)align;
  }
  virtual void OnDrawGrid(mojo::Canvas& canvas, int x, int y, int w, int h) {
    (void)canvas, (void)x, (void)y, (void)w, (void)h;
  }
  virtual void OnDrawFocus(mojo::Canvas& canvas) { (void)canvas; }
  virtual void FGColor(const mojo::Color& color) { fgColor = color; }
  virtual mojo::Color FGColor() { return fgColor; }
  // The same body as Padding: the sizers override both pairs of setters together.
  virtual void Border(int v) {
    border = v;
    DoubleBorder = 2 * v;
  }
  int Border() { return Padding(); }
  virtual void BGColor(const mojo::Color& color) { bgColor = color; }
  virtual mojo::Color BGColor() { return bgColor; }
  // Edits by keys (an editor, a grid, a list): a press on it takes the page's key focus
  // from a text field. Buttons and passive controls leave the field its keys.
  virtual bool TakesKeys() const { return false; }
  // Called after each layout pass: a control that must stay where a press can reach it
  // (a sizer) may change the sizes its layout depends on; true when it did, and the page
  // lays out again.
  virtual bool KeepOnPage() { return false; }
  // When the docked controls overrun the page's free area along an axis (the area's top
  // below its bottom, or its left right of its right), a bar that resizes a neighbour along
  // that axis (a sizer) takes up to `by` pixels off that neighbour, down to its minimum;
  // how many it took. In a drag's layout the dragged bar sets the neighbour's size (the
  // drag stops there) and any other squeezes it no further than at the press; else it only
  // squeezes it for this layout.
  virtual int GiveBack(bool vertical, int by) {
    (void)vertical, (void)by;
    return 0;
  }

  // --- properties ---------------------------------------------------------------------
  void TextFont(std::shared_ptr<mojo::Font> font) { textFont = std::move(font); }
  std::shared_ptr<mojo::Font> TextFont() const { return textFont; }
  void TextControl(bool flag) { textControl = flag ? 1.0f : 0.0f; }
  bool TextControl() const { return textControl != 0.0f; }
  void TextColor(const mojo::Color& color) { textColor = color; }
  mojo::Color TextColor() const { return textColor; }
  void Text(const std::string& t) { text = t; }
  void Label(const std::string& t) { text = t; }
  void HelpText(const std::string& t) { helpText = t; }
  void HintText(const std::string& t) { hintText = t; }
  void DesignText(const std::string& t) { designText = t; }
  void DesignColor(const mojo::Color& color) { designColor = color; }
  mojo::Color DesignColor() const { return designColor; }
  void FGImage(std::shared_ptr<mojo::Image> image) { fgImage = std::move(image); }
  std::shared_ptr<mojo::Image> FGImage() const { return fgImage; }
  void BGImage(std::shared_ptr<mojo::Image> image) { bgImage = std::move(image); }
  std::shared_ptr<mojo::Image> BGImage() const { return bgImage; }
  void BGAlpha(float alpha) { bgAlpha = alpha; }
  // The virtual FGColor setter, then the caption colour.
  void SetColor(const mojo::Color& fg, const mojo::Color& textCol);
  void Selected(bool flag) { selected = flag; }
  void IsActive(bool flag) { isActive = flag; }
  void ShowGrid(bool flag) { showGrid = flag; }
  // In two-hundredths: 10 gives 0.05.
  void FrameInset(int v) { frameInset = float(v) / 200.0f; }
  int FrameInset() const;
  // Values below 10 are ignored.
  void MinWidth(int v) {
    if (v >= 10) minWidth = v;
  }
  void MinHeight(int v) {
    if (v >= 10) minHeight = v;
  }
  UXPageView* ParentView() const { return parentView; }
  // Drawn by a window: the control and its page are visible, the page is on its app view
  // (and so on up nested pages), and that view hangs visibly under a window.
  bool Shown() const;
  // The page's alpha; 1 for a control on no page.
  float ParentAlpha() const;
  int ControlX() const { return ControlRect.minX; }
  int ControlY() const { return ControlRect.minY; }
  int ControlX1() const { return ControlRect.minX + ControlRect.Width(); }
  int ControlY1() const { return ControlRect.minY + ControlRect.Height(); }
  float Bx() const { return float(bx); }
  float By() const { return float(by); }
  // Stores v and lays the page out again (which sets bx, by back to the border of every
  // visible control).
  void Bx(float v);
  void By(float v);
  // The designer overlay: outlines, the designer label, then OnDrawGrid; with designFrame
  // the label is struck over once more before OnDrawGrid and the frame rectangle drawn
  // after it at the designer alpha.
  void RenderGrid(mojo::Canvas& canvas);
  // A highlight's alpha: a x the hover share while it is only hovered; a `pressed` one
  // keeps the canvas's alpha.
  void HighlightAlpha(mojo::Canvas& canvas, float a, bool pressed) const;

  // --- layout (control_layout.cpp) ----------------------------------------------------
  void SetPixelLayout(int x, int y, int w, int h);
  void SetPercentLayout(int x, int y, int w, int h);
  void SetGridLayout(float x, float y, float w, float h);
  // Dock forms: the size is added to the current one and becomes the minimum size.
  void SetPixelLayout(const std::string& keyword, int w, int h);
  void SetPixelLayout(const std::string& keyword, int size);
  void SetPixelLayout(const std::string& keyword);
  // Changes by dw / dh (not new sizes), refused below the minimum.
  void SetPixelWidth(int dw);
  void SetPixelHeight(int dh);
  void PreserveLayout(bool flag) { preserveLayout = flag; }
  // Places the control; called by UXPageView::LayoutControls.
  void OnRecalcLayout(int x0, int y0, int right, int bottom, float pageW, float pageH, float cellW,
                      float cellH);

  // --- mouse and focus (control_mouse.cpp) --------------------------------------------
  // The bracket every mouse handler shares, opened at the top of the handler:
  //   MouseScope mouse(*this, event, {.held = false});
  //   if (!mouse) return;
  // Opening: closed at once for a disabled control, or an inactive one unless `inactive`
  // (the event is left alone); else MouseX, MouseY in the control's coordinates, the old
  // Hover and MouseHeld kept, MouseHeld cleared once the left button is up, and Hover
  // cleared when the pointer leaves. Closing, when the handler's scope ends: a render
  // request when Hover changed (with `hover`), MouseHeld changed (with `held`), or
  // Changed(true) was said; Quiet() closes it without one.
  class MouseScope {
   public:
    MouseScope(UXControl& control, const mojo::MouseEvent& event, MouseOptions options = {});
    ~MouseScope();
    MouseScope(const MouseScope&) = delete;
    MouseScope& operator=(const MouseScope&) = delete;
    explicit operator bool() const { return open_; }
    bool WasHover() const { return hover_; }
    bool WasHeld() const { return held_; }
    // Something else shown changed.
    void Changed(bool more) { more_ = more_ || more; }
    void Quiet() { open_ = false; }

   private:
    UXControl& control_;
    MouseOptions options_;
    bool open_ = false, hover_ = false, held_ = false, more_ = false;
  };
  // The wheel zoom of the picture viewers and the shape editor: a vertical step sets the
  // zoom 0.01 lower per step away from the user through the widget's own clamping setter,
  // then zoomChanged, Clicked and a render request.
  void WheelZoom(const mojo::MouseEvent& event, float zoom, const std::function<void(float)>& setZoom,
                 const Callback& zoomChanged);
  // Designer variant: tracks only the resize-corner and body grabs.
  void OnDesignerMouseEvent(mojo::MouseEvent& event);
  // The designer's resize corner, relative to the control: its bottom right, or where the
  // page's right or bottom edge cuts a control that runs past it, so one larger than its
  // page can still be grabbed there and made smaller. None for a control wholly off its
  // page: what nobody can see has no handle.
  std::optional<mojo::Vec2i> DesignCorner() const;
  // The stored mouse position is inside (right and bottom edges included).
  bool MouseOver() const;
  // Focus flag, the page made the key view, then FocusRequested.
  void ForceFocus();
  void FocusOff();
  void Focus(bool flag) { focus = flag; }
};

// Rnd(0, 5) 501 times; the last value.
double Random();
// Values in [0, 10) with two decimals ("0.05", "1.23"); "0.0" for anything longer.
std::string GetFloatText(float value);

}  // namespace zindle
