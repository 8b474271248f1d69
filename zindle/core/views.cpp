#include "zindle/core/views.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/mouse.h"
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
  if (Pages.Contains(page)) return;  // added twice: still here through its other entry
  // Off screen now: it gives up the keys before anything else can reach it.
  page->WentOff(false);
  removed_.push_back(page);
  if (std::shared_ptr<UXControl> owed = page->TakeOwedRelease()) owedReleases_.push_back(std::move(owed));
  // A page let go by its last entry no longer lays out or draws against this view, which
  // may go before it.
  if (page->AppView == this) page->AppView = nullptr;
}

void UXAppView::InitLayout() { OnRecalcLayout(0, 0, Width(), Height()); }

void UXAppView::ShowStatus() {
  DebugMouse = !DebugMouse;
  mojo::Print("App Pages:");
  for (int i = 0; i < Pages.Length(); ++i)
    if (auto page = Pages[i]) page->Status();
}

void UXAppView::OnRecalcLayout(int x, int y, int w, int h) {
  // A page's layout may add or remove pages: each page once, those still here.
  std::vector<std::shared_ptr<UXPageView>> done;
  for (int i = 0; i < Pages.Length(); ++i) {
    std::shared_ptr<UXPageView> page = Pages[i];
    if (!page || std::find(done.begin(), done.end(), page) != done.end()) continue;
    done.push_back(page);
    if (page->UseMargins) page->OnRecalcLayout(left + x, top + y, w - left - right, h - top - bottom);
    else page->OnRecalcLayout(x, y, w, h);
    // Pages before this one went: start over, the ones done are passed over.
    if (Pages.FindIndex(page) != i) i = -1;
  }
}

void UXAppView::OnRender(mojo::Canvas& canvas) {
  SyncPages();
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

void UXAppView::SyncPages() {
  if (syncing_) return;  // a page shown or hidden by what this sends is seen by the next look
  syncing_ = true;
  std::vector<std::weak_ptr<UXPageView>> gone = std::move(removed_);
  removed_.clear();
  for (const auto& weak : gone)
    if (std::shared_ptr<UXPageView> page = weak.lock()) page->SendLeave();
  for (int i = 0; i < Pages.Length(); ++i) {
    std::shared_ptr<UXPageView> page = Pages[i];
    if (!page) continue;
    if (!page->OnScreen()) {
      page->WentOff();
    } else if (page->CameOn() && pointerInside_ && page->Enabled()) {
      mojo::MouseEvent move(mojo::EventType::MouseMove, this, mojo::Mouse.Location() - WindowOrigin());
      page->OnMouseEvent(move);
    }
  }
  syncing_ = false;
}

void UXAppView::OnMouseEvent(mojo::MouseEvent& event) {
  StyleState("active");
  pointerInside_ = event.Type() != mojo::EventType::MouseLeave;
  SyncPages();
  // A control that held a press on a page since taken off hears the press end.
  for (auto& owed : owedReleases_) UXPageView::PayRelease(owed, event);
  std::erase(owedReleases_, nullptr);
  // The pages the event reaches are the ones on screen when it comes: a page a handler
  // shows takes the events after it, one a handler hides or removes takes no more.
  std::vector<std::shared_ptr<UXPageView>> reach, unreached;
  for (int i = 0; i < Pages.Length(); ++i) {
    std::shared_ptr<UXPageView> page = Pages[i];
    if (!page) continue;
    auto& into = page->Visible() && page->Enabled() ? reach : unreached;
    if (std::find(into.begin(), into.end(), page) == into.end()) into.push_back(page);
  }
  for (const std::shared_ptr<UXPageView>& page : unreached) page->Unreached(event);
  // The page a press makes the key view: the top one a control took it on, else the top
  // one it fell on.
  std::shared_ptr<UXPageView> onControl, inside;
  for (const std::shared_ptr<UXPageView>& page : reach) {
    if (!page->OnScreen() || !page->Enabled()) {
      page->Unreached(event);
      continue;
    }
    if (DebugMouse) {
      mojo::Print(page->title + " <" + mojo::Str(mojo::Millisecs()) + ">");
      page->OnDebugMouseEvent(event);
    } else {
      page->OnMouseEvent(event);
    }
    if (page->PressTaken()) onControl = page;
    else if (page->PressInside()) inside = page;
  }
  SyncPages();
  const std::shared_ptr<UXPageView>& keys = onControl ? onControl : inside;
  if (keys && keys->OnScreen()) keys->MakeKeyView();
}

void UXAppView::OnKeyEvent(mojo::KeyEvent& event) {
  (void)event;
  mojo::Print("hello appview");
}

}  // namespace zindle
