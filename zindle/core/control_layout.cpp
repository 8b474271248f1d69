// Control layout: grid cells, pixels, percent of the page, or a dock keyword that packs
// the control against the edges of the page's still-free area.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/control.h"
#include "zindle/core/farpixels.h"
#include "zindle/core/pageview.h"

namespace zindle {

namespace {

// The eight docking areas a keyword reads and moves.
struct DockAreas {
  int FT = 0, FL = 0, FR = 0, FB = 0;  // free area
  int ST = 0, SL = 0, SR = 0, SB = 0;  // sub area

  void Reset(int W, int H) { *this = DockAreas{0, 0, W, H, 0, 0, W, H}; }
};

struct Dock {
  DockAreas& a;
  mojo::Recti& R;
  int x0, y0, W, H, PW, PH;
  float pageW, pageH;
};

using Place = void (*)(Dock&);

// The fill family: the sub area's extent when one is open along that axis, else the free
// area's; then the sub area is closed.
void FillVertically(Dock& d) {
  const DockAreas& a = d.a;
  const bool sub = a.ST > 0;
  d.R.minY = d.y0 + (sub ? a.ST : a.FT);
  d.R.maxY = d.R.minY + (sub ? a.SB - a.ST : a.FB - a.FT);
}

void FillHorizontally(Dock& d) {
  const DockAreas& a = d.a;
  const bool sub = a.SL > 0;
  d.R.minX = d.x0 + (sub ? a.SL : a.FL);
  d.R.maxX = d.R.minX + (sub ? a.SR - a.SL : a.FR - a.FL);
}

// The control's rectangle at (x, y), w by h.
void Box(Dock& d, int x, int y, int w, int h) {
  d.R.minX = x;
  d.R.minY = y;
  d.R.maxX = x + w;
  d.R.maxY = y + h;
}

void CloseSubArea(Dock& d) { d.a.ST = 0, d.a.SL = 0, d.a.SR = d.W, d.a.SB = d.H; }

struct DockRow {
  std::string_view name, alias;
  Place place;
};

// One row per keyword, in the order they are tested. Area updates use the values as they
// stand when made, left to right.
constexpr auto kDockRows = std::to_array<DockRow>({
    {"fill", "",
     [](Dock& d) {
       FillVertically(d);
       FillHorizontally(d);
       CloseSubArea(d);
     }},
    {"horizontalfill", "",
     [](Dock& d) {
       FillVertically(d);
       d.R.minX = d.x0;
       d.R.maxX = mojo::Trunc(d.R.minX + d.pageW);
       CloseSubArea(d);
     }},
    {"topfill", "filltop",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.FL, d.y0 + a.FT, a.FR - a.FL, d.PH);
       a.FT += d.PH, a.ST += d.PH, a.SL = 0, a.SR = d.W;
     }},
    {"subbottom", "",
     [](Dock& d) {
       auto& a = d.a;
       int y;
       if (a.SL > a.FL || a.SR < a.FR) y = d.y0 + a.SB;
       else if (d.pageH > float(a.FB)) y = d.y0 + a.FB;
       else y = d.y0 + a.FB - d.PH;
       Box(d, a.SL > 0 ? d.x0 + a.SL : d.x0 + a.FL, y, d.PW, d.PH);
       a.SL = d.R.maxX - d.x0;
     }},
    {"bottom", "",
     [](Dock& d) {
       auto& a = d.a;
       const bool sub = a.SL > a.FL || a.SR < a.FR;
       Box(d, a.SL > 0 ? d.x0 + a.SL : d.x0 + a.FL, sub ? d.y0 + a.SB - d.PH : d.y0 + a.FB - d.PH, d.PW,
           d.PH);
       if (sub) {
         a.SB = a.FB;
       } else {
         a.FB -= d.PH;
         a.SB -= d.PH;
       }
       a.SL = d.R.maxX - d.x0;
     }},
    {"bottomfill", "fillbottom",
     [](Dock& d) {
       auto& a = d.a;
       d.R.minY = (a.SL > 0 || a.SR < a.FR) ? d.y0 + a.SB - d.PH : d.y0 + a.FB - d.PH;
       FillHorizontally(d);
       d.R.maxY = d.R.minY + d.PH;
       a.FB -= d.PH, a.SB -= d.PH, a.SL = 0, a.SR = d.W;
     }},
    {"rightfill", "fillright",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.FR - d.PW, d.y0 + a.FT, d.PW, a.FB - a.FT);
       a.FR -= d.PW, a.SR = a.FR, a.ST = 0, a.SB = d.H;
     }},
    {"rightdown", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SR - d.PW, d.y0 + a.ST, d.PW, d.PH);
       a.ST += d.PH;
       if (a.SR - d.PW < a.FR) a.FR = a.SR - d.PW;
     }},
    {"rightup", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SR - d.PW, a.SB < a.FB ? d.y0 + a.SB - d.PH : d.y0 + a.FB - d.PH, d.PW, d.PH);
       a.SB = d.R.minY - d.y0;
       if (a.SR - d.PW < a.FR) a.FR = a.SR - d.PW;
     }},
    {"rightbottom", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SR - d.PW, d.y0 + a.FB - d.PH, d.PW, d.PH);
       a.SB = d.R.minY - d.y0;
       if (a.SR - d.PW < a.FR) a.FR = a.SR - d.PW;
     }},
    {"right", "righttop",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.FR - d.PW, d.y0 + a.FT, d.PW, d.PH);
       a.SR = a.FR, a.FR = a.FR - d.PW, a.ST = a.FT, a.SB = a.FB;
     }},
    {"leftsubfill", "fillsubleft",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SL, d.y0 + a.ST, d.PW, a.SB - a.ST);
       a.SL += d.PW, a.ST = a.FT, a.SB = a.FB;
     }},
    {"leftsubbottom", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SL, d.y0 + a.SB - d.PH, d.PW, d.PH);
       a.SB -= d.PH;
     }},
    {"leftsubtop", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SL, d.y0 + a.ST, d.PW, d.PH);
       a.ST += d.PH;
     }},
    {"leftfill", "fillleft",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.FL, d.y0 + a.FT, d.PW, a.FB - a.FT);
       a.FL += d.PW, a.SL += d.PW, a.ST = 0, a.SB = d.H;
     }},
    {"left", "lefttop",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.FL, d.y0 + a.FT, d.PW, d.PH);
       a.SL = a.FL, a.FL = a.FL + d.PW, a.ST = a.FT + d.PH, a.SB = a.FB;
     }},
    {"pageleft", "pagelefttop",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0, d.y0 + a.FT, d.PW, d.PH);
       a.SL = d.PW, a.FL = d.PW, a.ST = a.FT + d.PH, a.SB = a.FB;
     }},
    {"leftbottom", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.FL, d.y0 + a.FB - d.PH, d.PW, d.PH);
       a.SL = a.FL, a.FL = a.FL + d.PW, a.SB = a.FB - d.PH;
     }},
    {"leftdown", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SL, d.y0 + a.ST, d.PW, d.PH);
       a.ST += d.PH;
       if (a.SL + d.PW > a.FL) a.FL = a.SL + d.PW;
     }},
    {"leftup", "",
     [](Dock& d) {
       auto& a = d.a;
       Box(d, d.x0 + a.SL, a.SB < a.FB ? d.y0 + a.SB - d.PH : d.y0 + a.FB - d.PH, d.PW, d.PH);
       a.SB = d.R.minY - d.y0;
       if (a.SL + d.PW > a.FL) a.FL = a.SL + d.PW;
     }},
});
static_assert(kDockRows.size() == 20, "one row per dock keyword family");

// The rectangle at (x, y), w by h, in units of sx by sy pixels from (x0, y0); each edge is
// truncated, the far ones from the truncated near ones.
void ScaledRect(mojo::Recti& R, int x0, int y0, float x, float y, float w, float h, float sx, float sy) {
  R.minX = FarTrunc(x0 + x * sx);
  R.minY = FarTrunc(y0 + y * sy);
  R.maxX = FarTrunc(R.minX + w * sx);
  R.maxY = FarTrunc(R.minY + h * sy);
}

const DockRow* FindDockRow(std::string_view keyword) {
  for (const DockRow& row : kDockRows)
    if (keyword == row.name || (!row.alias.empty() && keyword == row.alias)) return &row;
  return nullptr;
}

DockAreas ReadAreas(const UXPageView& p) {
  return {p.FreeTop, p.FreeLeft, p.FreeRight, p.FreeBottom, p.SubTop, p.SubLeft, p.SubRight, p.SubBottom};
}

void WriteAreas(UXPageView& p, const DockAreas& a) {
  p.FreeTop = a.FT, p.FreeLeft = a.FL, p.FreeRight = a.FR, p.FreeBottom = a.FB;
  p.SubTop = a.ST, p.SubLeft = a.SL, p.SubRight = a.SR, p.SubBottom = a.SB;
}

constexpr std::string_view kResetPrefix = "reset";

}  // namespace

// --- setters ---------------------------------------------------------------------------

void UXControl::SetPixelLayout(int x, int y, int w, int h) {
  x = Far(x), y = Far(y), w = Far(w), h = Far(h);
  if (w + PixelWidth < minWidth || h + PixelHeight < minHeight) return;
  layoutMode = LayoutMode::Pixel;
  PixelX = x, PixelY = y, PixelWidth = w, PixelHeight = h;
}

void UXControl::SetPercentLayout(int x, int y, int w, int h) {
  x = Far(x), y = Far(y), w = Far(w), h = Far(h);
  if (w + PixelWidth < minWidth || h + PixelHeight < minHeight) return;
  layoutMode = LayoutMode::Percent;
  PixelX = x, PixelY = y, PixelWidth = w, PixelHeight = h;
}

void UXControl::SetGridLayout(float x, float y, float w, float h) {
  if (mojo::Trunc(PixelWidth + w) < minWidth || mojo::Trunc(PixelHeight + h) < minHeight) return;
  layoutMode = LayoutMode::Grid;
  GridX = x, GridY = y, GridWidth = w, GridHeight = h;
}

void UXControl::SetPixelLayout(const std::string& keyword, int w, int h) {
  const int nw = Far(Far(w) + PixelWidth), nh = Far(Far(h) + PixelHeight);
  if (nh < minHeight || nw < minWidth) return;
  layoutMode = LayoutMode::Dock;
  DockKeyword = mojo::ToLower(keyword);
  PixelWidth = nw, PixelHeight = nh;
  minWidth = nw, minHeight = nh;
}

void UXControl::SetPixelLayout(const std::string& keyword, int size) {
  DockKeyword = mojo::ToLower(keyword);
  const std::string_view k = DockKeyword;
  if (k.starts_with("left") || k.starts_with("right")) SetPixelLayout(keyword, size, 40);
  else SetPixelLayout(keyword, 100, size);
}

void UXControl::SetPixelLayout(const std::string& keyword) { SetPixelLayout(keyword, 100, 40); }

void UXControl::SetPixelWidth(int dw) {
  const int w = Far(Far(dw) + PixelWidth);
  if (w >= minWidth) PixelWidth = w;
}

void UXControl::SetPixelHeight(int dh) {
  const int h = Far(Far(dh) + PixelHeight);
  if (h >= minHeight) PixelHeight = h;
}

// --- placement -------------------------------------------------------------------------

void UXControl::OnRecalcLayout(int x0, int y0, int right, int bottom, float pageW, float pageH, float cellW,
                               float cellH) {
  const int W = mojo::Trunc(pageW), H = mojo::Trunc(pageH);
  // A control on no page docks against areas of its own, fresh at each layout.
  DockAreas areas;
  areas.Reset(W, H);
  if (parentView) areas = ReadAreas(*parentView);

  // "reset" opens a fresh set of areas before the control; the prefix stays, so every
  // layout (each resize) comes out like the first.
  std::string_view keyword = DockKeyword;
  if (keyword.starts_with(kResetPrefix)) {
    if (keyword.size() > kResetPrefix.size()) keyword.remove_prefix(kResetPrefix.size());
    areas.Reset(W, H);
  }

  PercentScaleX = pageW / 100.0f;
  PercentScaleY = pageH / 100.0f;
  const DockAreas saved = areas;
  const int pw = PixelWidth - squeezeWidth, ph = PixelHeight - squeezeHeight;

  mojo::Recti& R = ControlRect;
  switch (layoutMode) {
    case LayoutMode::None: R = mojo::Recti(x0, y0, right, bottom); break;
    case LayoutMode::Grid: ScaledRect(R, x0, y0, GridX, GridY, GridWidth, GridHeight, cellW, cellH); break;
    case LayoutMode::Percent:
      ScaledRect(R, x0, y0, float(PixelX), float(PixelY), float(pw), float(ph), PercentScaleX, PercentScaleY);
      break;
    case LayoutMode::Pixel:
      R.minX = x0 + PixelX;
      R.minY = y0 + PixelY;
      R.maxX = R.minX + pw;
      R.maxY = R.minY + ph;
      break;
    case LayoutMode::Dock:
      if (const DockRow* row = FindDockRow(keyword)) {
        Dock d{areas, R, x0, y0, W, H, pw, ph, pageW, pageH};
        row->place(d);
        // Docked controls that overrun the page leave an area of none, never a negative one.
        R.maxX = std::max(R.maxX, R.minX);
        R.maxY = std::max(R.maxY, R.minY);
      }
      break;
  }
  if (preserveLayout) areas = saved;
  if (parentView) WriteAreas(*parentView, areas);

  Left = R.minX, Top = R.minY, Right = R.maxX, Bottom = R.maxY;
  ControlWidth = Right - Left;
  ControlHeight = Bottom - Top;
  HalfWidth = mojo::Trunc(ControlWidth * 0.5);
  HalfHeight = mojo::Trunc(ControlHeight * 0.5);
  bx = by = border;
  InnerRight = ControlWidth - border;
  InnerBottom = ControlHeight - border;
  InnerWidth = ControlWidth - DoubleBorder;
  InnerHeight = ControlHeight - DoubleBorder;
  const float viewX = parentView ? parentView->ViewX : 0.0f;
  const float viewY = parentView ? parentView->ViewY : 0.0f;
  PageLeft = mojo::Trunc(Left - viewX);
  PageTop = mojo::Trunc(Top - viewY);
  PageRight = PageLeft + ControlWidth;
  PageBottom = PageTop + ControlHeight;
  PageWidth = ControlWidth;
  PageHeight = ControlHeight;
  const float z = float(mojo::Min(InnerWidth, InnerHeight)) * frameInset;
  FrameX = FrameY = mojo::Trunc(border + z);
  FrameWidth = mojo::Trunc(InnerWidth - 2 * z);
  FrameHeight = mojo::Trunc(InnerHeight - 2 * z);
  OnResize();
}

// --- the page's side -------------------------------------------------------------------

void UXPageView::LayoutReset() {
  const int W = mojo::Trunc(ViewWidth), H = mojo::Trunc(ViewHeight);
  FreeTop = 0, FreeLeft = 0, FreeRight = W, FreeBottom = H;
  SubTop = 0, SubLeft = 0, SubRight = W, SubBottom = H;
}

void UXPageView::LayoutControls() {
  // Each pass that moved a sizer back onto the page is followed by another; a few at most,
  // as each shrinks a control toward its minimum.
  constexpr int kSettlePasses = 4;
  // Each layout fits the sizes as set to the page as it is now.
  for (int i = 0; i < Controls.Length(); ++i)
    if (Controls[i]) Controls[i]->squeezeWidth = Controls[i]->squeezeHeight = 0;
  for (int pass = 0; pass <= kSettlePasses; ++pass) {
    LayoutPass();
    bool changed = false;
    if (pass < kSettlePasses) {
      for (int i = 0; i < Controls.Length(); ++i)
        if (std::shared_ptr<UXControl> c = Controls[i]; c && c->Visible() && c->KeepOnPage()) changed = true;
      // Overruns are measured on a pass that kept every bar on the page.
      if (!changed) {
        const bool down = KeepFreeArea(true), across = KeepFreeArea(false);
        changed = down || across;
      }
    }
    if (!changed) break;
  }
  if (HotControl && !HotControl->Visible()) HotControl = nullptr;
}

bool UXPageView::KeepFreeArea(bool vertical) {
  int over = vertical ? FreeTop - FreeBottom : FreeLeft - FreeRight;
  if (over <= 0) return false;
  // The bars docked last give first; in a drag's layout the others only give what they
  // gave at its press, and the dragged bar gives last, so it stops at the next one instead
  // of pushing it.
  std::vector<std::shared_ptr<UXControl>> bars;
  for (int i = Controls.Length() - 1; i >= 0; --i)
    if (Controls[i] && Controls[i].get() != draggedBar) bars.push_back(Controls[i]);
  if (std::shared_ptr<UXControl> dragged = Hold(draggedBar)) bars.push_back(dragged);
  bool changed = false;
  for (const std::shared_ptr<UXControl>& c : bars) {
    if (over <= 0) break;
    if (!c->Visible()) continue;
    const int taken = c->GiveBack(vertical, over);
    over -= taken;
    changed = changed || taken > 0;
  }
  return changed;
}

void UXPageView::LayoutPass() {
  LayoutReset();
  // An OnResize may add or remove controls.
  EachVisibleControl([this](const std::shared_ptr<UXControl>& c) {
    c->OnRecalcLayout(ViewRect.minX, ViewRect.minY, ViewRect.maxX, ViewRect.maxY, ViewWidth, ViewHeight,
                      CellWidth, CellHeight);
  });
}

}  // namespace zindle
