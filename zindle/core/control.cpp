/*
 * Holds the parts of a control that need neither layout nor mouse handling: visibility up the view
 * tree, offset setters, the hover highlight, the designer overlay and a number formatter. Drawing
 * works in the control's own coordinates and reads sizes, Hover and MouseHeld as already stored,
 * so those must be current before a render. The offset setters hand control back to the page,
 * which lays out all its controls again.
 */
#include "zindle/core/control.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/pageview.h"
#include "zindle/helpers.h"

namespace zindle {

UXControl::UXControl() : textFont(mojo::Font::Default()) { Visible(true); }

UXControl::~UXControl() = default;

void UXControl::SetColor(const mojo::Color& fg, const mojo::Color& textCol) {
  FGColor(fg);
  textColor = textCol;
}

// In single precision, as stored: 0.005 reads back as 1.
int UXControl::FrameInset() const { return mojo::Trunc(frameInset * 200.0f); }

float UXControl::ParentAlpha() const { return parentView ? parentView->pageAlpha : 1.0f; }

namespace {
// Visible all the way up a view tree whose root is a window.
bool UnderWindow(const mojo::View& v) {
  const mojo::View* root = &v;
  while (root->Parent()) root = root->Parent();
  // The cast gives null for a tree whose topmost view is not a window, so a detached tree counts
  // as not shown.
  return v.ReallyVisible() && dynamic_cast<const mojo::Window*>(root) != nullptr;
}
}  // namespace

bool UXControl::Shown() const {
  if (!Visible()) return false;
  const UXPageView* page = parentView;
  // Each turn climbs one page: an app view that is itself a page becomes the next one to check,
  // any other ends the climb at UnderWindow.
  while (page) {
    if (!page->Visible()) return false;
    const UXAppView* app = page->AppView;
    if (!app) return UnderWindow(*page);
    bool listed = false;
    // A page can still point at an app view whose list does not hold it, so the pointer alone is
    // not enough.
    for (const auto& p : app->Pages) listed = listed || p.get() == page;
    if (!listed) return false;
    page = dynamic_cast<const UXPageView*>(app);
    if (!page) return UnderWindow(*app);
  }
  return false;
}

void UXControl::Bx(float v) {
  // Compared before truncation: with bx at 3, 3.0 returns early, but 3.5 stores 3 again and still
  // lays out.
  if (v == float(bx)) return;
  bx = mojo::Trunc(v);
  if (parentView) parentView->LayoutControls();
}

void UXControl::By(float v) {
  if (v == float(by)) return;
  by = mojo::Trunc(v);
  if (parentView) parentView->LayoutControls();
}

void UXControl::OnRender(mojo::Canvas& canvas) {
  if (!Visible() || !Hover) return;
  canvas.Color(MouseHeld ? mojo::Color::Pine : mojo::Color::Green);
  canvas.DrawRect(0, 0, float(ControlWidth), float(ControlHeight));
  canvas.Color(mojo::Color::Red);
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
}

void UXControl::RenderGrid(mojo::Canvas& canvas) {
  canvas.Color(designColor);
  DrawFrame(canvas, 0, 0, ControlWidth, ControlHeight);
  if (border > 0)
    DrawFrame(canvas, border, border, ControlWidth - DoubleBorder, ControlHeight - DoubleBorder);
  canvas.DrawText(designText, float(border + 2), float(border + 2), 0, 0);
  if (designFrame) canvas.DrawText(designText, float(border + 2), float(border + 2));
  OnDrawGrid(canvas, border, border, ControlWidth - DoubleBorder, ControlHeight - DoubleBorder);
  if (designFrame) {
    // Set after OnDrawGrid, so that hook draws at the incoming alpha.
    canvas.Alpha(ParentAlpha() * UXRoles().designAlpha);
    DrawFrame(canvas, FrameX, FrameY, FrameWidth, FrameHeight);
  }
}

void UXControl::HighlightAlpha(mojo::Canvas& canvas, float a, bool pressed) const {
  if (!pressed) canvas.Alpha(a * UXRoles().hoverAlpha);
}

double Random() {
  double v = 0;
  for (int i = 0; i < 501; ++i) v = mojo::Rnd(0.0, 5.0);
  return v;
}

std::string GetFloatText(float value) {
  // Works on the digits of the truncated hundredths: 1.239 becomes "123", then "1.23".
  const std::string s = mojo::Str(mojo::Trunc(value * 100.0f));
  switch (s.size()) {
    case 3: return s.substr(0, 1) + "." + s.substr(1);
    case 2: return "0." + s;
    case 1: return "0.0" + s;
    default: return "0.0";
  }
}

}  // namespace zindle
