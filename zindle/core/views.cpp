#include "zindle/core/views.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/pageview.h"

namespace zindle {

namespace {
// More lines than any screen has pixels: a sub-pixel cell would otherwise draw for ages.
constexpr int kMaxGridLines = 1 << 14;
}  // namespace

// --- UXBaseView ------------------------------------------------------------------------

UXBaseView::UXBaseView() { Layout("fill"); }

void UXBaseView::SetGridX(float n) {
  if (!(n >= 1)) return;
  GridAlign = ALIGN_TOP;
  GridX = GridY = n;
}

void UXBaseView::SetGridY(float n) {
  if (!(n >= 1)) return;
  GridAlign = ALIGN_LEFT;
  GridX = GridY = n;
}

void UXBaseView::SetGrid(float x, float y) {
  if (!(x >= 1 && y >= 1)) return;
  GridAlign = ALIGN_TOP | ALIGN_LEFT;
  GridX = x;
  GridY = y;
}

void UXBaseView::RenderGrid(mojo::Canvas& canvas, int x0, int y0, int x1, int y1) {
  canvas.Color(designColor);
  // A cell that is not positive (an app view never sizes its cells; a page laid out at
  // size 0) would never reach the far edge: no lines along that axis.
  if (CellWidth > 0 && std::isfinite(CellWidth)) {
    int n = 0;
    for (float x = x0 + CellWidth; n == 0 || (x < float(x1) && n < kMaxGridLines); x += CellWidth, ++n)
      canvas.DrawLine(x, float(y0), x, float(y1));
  }
  if (CellHeight > 0 && std::isfinite(CellHeight)) {
    int n = 0;
    for (float y = y0 + CellHeight; n == 0 || (y < float(y1) && n < kMaxGridLines); y += CellHeight, ++n)
      canvas.DrawLine(float(x0), y, float(x1), y);
  }
}

bool UXBaseView::CheckSize(int w, int h) {
  if (float(w) == ViewWidth && float(h) == ViewHeight) return false;
  ViewWidth = float(w);
  ViewHeight = float(h);
  OnRecalcLayout(0, 0, w, h);
  return true;
}

void UXBaseView::CellSizes(float w, float h) {
  CellWidth = w / GridX;
  CellHeight = h / GridY;
  if (!(GridAlign & ALIGN_TOP)) CellWidth = CellHeight;
  if (!(GridAlign & ALIGN_LEFT)) CellHeight = CellWidth;
}

// --- UXAppView -------------------------------------------------------------------------

UXAppView::UXAppView() { Layout("fill"); }

UXAppView::~UXAppView() {
  // Pages that outlive their app view must not point at it.
  for (auto& page : Pages)
    if (page && page->AppView == this) page->AppView = nullptr;
}

void UXAppView::AddPage(const std::shared_ptr<UXPageView>& page) {
  if (!page) return;
  page->AppView = this;
  Pages.Push(page);
}

void UXAppView::AddPage(const std::shared_ptr<UXPageView>& page, bool flag) {
  (void)flag;
  AddPage(page);
}

void UXAppView::AddUIPage(const std::shared_ptr<UXPageView>& page) { AddUIPage(page, true); }

void UXAppView::AddUIPage(const std::shared_ptr<UXPageView>& page, bool visible) {
  if (!page) return;
  page->Visible(visible);
  page->AppView = this;
  page->UseMargins = false;
  Pages.Push(page);
}

void UXAppView::RemovePage(const std::shared_ptr<UXPageView>& page) {
  if (!page) return;
  Pages.Remove(page);
  // A page let go by its last entry no longer lays out or draws against this view, which
  // may go before it.
  if (!Pages.Contains(page) && page->AppView == this) page->AppView = nullptr;
}

void UXAppView::InitLayout() { OnRecalcLayout(0, 0, Width(), Height()); }

void UXAppView::ShowStatus() {
  DebugMouse = !DebugMouse;
  mojo::Print("App Pages:");
  for (int i = 0; i < Pages.Length(); ++i)
    if (auto page = Pages[i]) page->Status();
}

void UXAppView::OnRecalcLayout(int x, int y, int w, int h) {
  for (int i = 0; i < Pages.Length(); ++i) {
    std::shared_ptr<UXPageView> page = Pages[i];
    if (!page) continue;
    if (page->UseMargins) page->OnRecalcLayout(left + x, top + y, w - left - right, h - top - bottom);
    else page->OnRecalcLayout(x, y, w, h);
  }
}

void UXAppView::OnRender(mojo::Canvas& canvas) {
  if (float(Width()) != ViewWidth || float(Height()) != ViewHeight) {
    ViewWidth = float(Width());
    ViewHeight = float(Height());
    OnRecalcLayout(0, 0, Width(), Height());
  }
  const mojo::Vec2i o = WindowOrigin();
  for (int i = 0; i < Pages.Length(); ++i) {
    std::shared_ptr<UXPageView> page = Pages[i];
    if (!page || !page->Visible()) continue;
    const mojo::Recti r = page->ViewRect;
    canvas.Viewport(mojo::Recti(r.minX + o.x, r.minY + o.y, r.maxX + o.x, r.maxY + o.y));
    page->OnRender(canvas);
  }
  if (showGrid) {
    const int w = mojo::Trunc(ViewWidth), h = mojo::Trunc(ViewHeight);
    ViewRect = mojo::Recti(0, 0, w, h);
    canvas.Viewport(mojo::Recti(o.x, o.y, o.x + w, o.y + h));
    RenderGrid(canvas, 0, 0, w, h);
  }
  canvas.Alpha(1);
}

void UXAppView::OnMouseEvent(mojo::MouseEvent& event) {
  StyleState("active");
  // The page a press makes the key view: the top one a control took it on, else the top
  // one it fell on.
  std::shared_ptr<UXPageView> onControl, inside;
  // By index, re-reading the count: a handler may add or remove pages.
  for (int i = 0; i < Pages.Length(); ++i) {
    std::shared_ptr<UXPageView> page = Pages[i];
    if (!page || !page->Visible() || !page->Enabled()) continue;
    if (DebugMouse) {
      mojo::Print(page->title + " <" + mojo::Str(mojo::Millisecs()) + ">");
      page->OnDebugMouseEvent(event);
    } else {
      page->OnMouseEvent(event);
    }
    if (page->PressTaken()) onControl = page;
    else if (page->PressInside()) inside = page;
  }
  if (const std::shared_ptr<UXPageView>& keys = onControl ? onControl : inside) keys->MakeKeyView();
}

void UXAppView::OnKeyEvent(mojo::KeyEvent& event) {
  (void)event;
  mojo::Print("hello appview");
}

}  // namespace zindle
