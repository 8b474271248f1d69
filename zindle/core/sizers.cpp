#include "zindle/core/sizers.h"

#include <algorithm>
#include <iterator>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/core/pageview.h"

namespace zindle {

namespace {

enum class Edge { Bottom, Top, Right, Left, Count };

// A row an edge, in Edge's order: the rectangle's side it is, its axis, and whether a
// control's size grows with the drag at that edge (its bottom or right) or against it.
struct EdgeRow {
  int mojo::Recti::*side;
  bool vertical;
  int grows;
};
constexpr EdgeRow kEdges[] = {
    {&mojo::Recti::maxY, true, 1},
    {&mojo::Recti::minY, true, -1},
    {&mojo::Recti::maxX, false, 1},
    {&mojo::Recti::minX, false, -1},
};
static_assert(std::size(kEdges) == size_t(Edge::Count));
const EdgeRow& Row(Edge edge) { return kEdges[size_t(edge)]; }

bool At(const UXControl& c, Edge edge, int at) { return c.ControlRect.*Row(edge).side == at; }

// A control's size along an edge's axis: as set, what the layout squeezes off it, the most
// a drag's layout may squeeze, and its least.
struct Extent {
  int& size;
  int& squeeze;
  int cap;
  int least;
  int Shown() const { return size - squeeze; }
  // The hand sets the size from what it sees.
  void Set(int to) const { size = to, squeeze = 0; }
};

Extent Along(UXControl& c, Edge edge) {
  if (Row(edge).vertical) return {c.PixelHeight, c.squeezeHeight, c.squeezeCapHeight, c.minHeight};
  return {c.PixelWidth, c.squeezeWidth, c.squeezeCapWidth, c.minWidth};
}

// Visits every control, visible or not; lays out and requests a render when at least one
// edge matched, whether or not its size was allowed to change.
void Resize(UXPageView& page, Edge edge, int at, int delta) {
  bool matched = false;
  const int by = Row(edge).grows * delta;
  for (int i = 0; i < page.Controls.Length(); ++i) {
    UXControl* c = page.Controls[i].get();
    if (!c || !At(*c, edge, at)) continue;
    const Extent e = Along(*c, edge);
    if (e.Shown() + by >= e.least) e.Set(e.Shown() + by);
    matched = true;
  }
  if (!matched) return;
  page.LayoutControls();
  page.RequestRender();
}

// Takes up to `by` pixels off the controls with that edge at `at`, down to their
// minimum: for good in `bar`'s own drag step, else for this layout only, and in another
// bar's drag step no further than at its press. The most taken off one of them (0: none
// changed).
int Shrink(UXPageView& page, const UXControl& bar, Edge edge, int at, int by) {
  const bool dragged = page.draggedBar == &bar, capped = page.draggedBar && !dragged;
  int taken = 0;
  for (int i = 0; i < page.Controls.Length(); ++i) {
    UXControl* c = page.Controls[i].get();
    if (!c || !At(*c, edge, at)) continue;
    const Extent e = Along(*c, edge);
    const int floor = capped ? std::max(e.least, e.size - e.cap) : e.least;
    const int shown = e.Shown(), next = std::max(floor, shown - by);
    if (next >= shown) continue;
    taken = std::max(taken, shown - next);
    if (dragged) e.Set(next);
    else e.squeeze += shown - next;
  }
  return taken;
}

// How far the bar lies past the page's near and far edge along its drag (0 when inside).
struct Overshoot {
  int nearEdge, farEdge;
};
Overshoot Past(int pageStart, int pageEnd, float extent) {
  return {std::max(0, -pageStart), std::max(0, pageEnd - mojo::Trunc(extent))};
}

void RenderBar(UXControl& c, mojo::Canvas& canvas) {
  if (!c.Visible() || !c.Hover) return;
  canvas.Color(c.MouseHeld ? mojo::Color::Pine : mojo::Color::Green);
  canvas.DrawRect(0, 0, float(c.ControlWidth), float(c.ControlHeight));
}

// What the layout squeezes off each control at a press is the most the drag may take.
void HoldSqueezes(UXControl& bar) {
  if (!bar.parentView) return;
  for (const std::shared_ptr<UXControl>& c : bar.parentView->Controls)
    if (c) c->squeezeCapWidth = c->squeezeWidth, c->squeezeCapHeight = c->squeezeHeight;
}

// The page lays out a drag step of `bar` while it lives.
struct DragStep {
  UXPageView& page;
  DragStep(UXPageView& p, const UXControl& bar) : page(p) { page.draggedBar = &bar; }
  ~DragStep() { page.draggedBar = nullptr; }
  DragStep(const DragStep&) = delete;
  DragStep& operator=(const DragStep&) = delete;
};

// The drag shared by both sizers; `resize` is called with the pointer's movement since
// the press on each move while held, inside a drag step.
template <typename Step>
void SizerMouse(UXControl& c, int& dragStart, bool vertical, mojo::MouseEvent& event, Step resize) {
  UXControl::MouseScope mouse(c, event);
  if (!mouse) return;
  const int along = vertical ? c.MouseX : c.MouseY;
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      c.MouseHeld = true;
      dragStart = along;
      HoldSqueezes(c);
      break;
    case mojo::EventType::MouseUp: c.MouseHeld = false; break;
    case mojo::EventType::MouseMove:
      // Inside or not: the pointer may outrun the bar.
      if (c.MouseHeld) {
        // The sizer may be taken off its page by the resize's own callbacks; hold the page.
        if (UXPageView* page = c.parentView) {
          const DragStep step(*page, c);
          resize(*page, along - dragStart);
        }
        // The bar moved: hover is where the pointer is on it now.
        c.MouseX = event.Location().x - c.ControlRect.minX;
        c.MouseY = event.Location().y - c.ControlRect.minY;
      }
      c.Hover = c.MouseOver();
      break;
    case mojo::EventType::MouseLeave: c.MouseHeld = false; break;
    default: break;
  }
}

// A row an axis a sizer is dragged along (down, then across): the alignment that makes
// its neighbour the control ending at its near edge (else the one beginning at its far
// edge), those neighbours' edges, and the bar's and the page's fields along it.
struct AxisRow {
  int nearAlign;
  Edge nearNeighbour, farNeighbour;
  int UXControl::*start;
  int UXControl::*size;
  int UXControl::*pageStart;
  int UXControl::*pageEnd;
  float UXPageView::*extent;
};
const AxisRow kAxes[] = {
    {ALIGN_TOP, Edge::Bottom, Edge::Top, &UXControl::Top, &UXControl::ControlHeight, &UXControl::PageTop,
     &UXControl::PageBottom, &UXPageView::ViewHeight},
    {ALIGN_LEFT, Edge::Right, Edge::Left, &UXControl::Left, &UXControl::ControlWidth, &UXControl::PageLeft,
     &UXControl::PageRight, &UXPageView::ViewWidth},
};
const AxisRow& AxisOf(const UXSizer& bar) { return kAxes[bar.Across() ? 1 : 0]; }

// The neighbour's edge that lies on the bar, and where.
struct Neighbour {
  Edge edge;
  int at;
};
Neighbour NeighbourOf(const UXSizer& bar) {
  const AxisRow& a = AxisOf(bar);
  if (bar.SizerAlign == a.nearAlign) return {a.nearNeighbour, bar.*a.start};
  return {a.farNeighbour, bar.*a.start + bar.*a.size};
}

}  // namespace

// --- the sizers ---------------------------------------------------------------------

UXSizer::UXSizer(bool across) : across_(across) {
  Visible(true);
  this->*AxisOf(*this).size = 6;
  border = 0;
  designColor = mojo::Color::Orange;
}

UXHorizontalSizer::UXHorizontalSizer() : UXSizer(false) {}
UXVerticalSizer::UXVerticalSizer() : UXSizer(true) {}

void UXSizer::OnRender(mojo::Canvas& canvas) { RenderBar(*this, canvas); }

void UXSizer::OnMouseEvent(mojo::MouseEvent& event) {
  SizerMouse(*this, DragStart, across_, event, [this](UXPageView& page, int delta) {
    const Neighbour n = NeighbourOf(*this);
    Resize(page, n.edge, n.at, delta);
  });
}

// A bar pushed off the page (dragged out, or the window shrank under a tall neighbour)
// could never be grabbed again: the neighbour whose growth pushed it gives the room back,
// as it does when the docked controls overrun the page's free area.
bool UXSizer::KeepOnPage() {
  UXPageView* page = parentView;
  const AxisRow& a = AxisOf(*this);
  if (!page || !(page->*a.extent > 0)) return false;
  const Overshoot o = Past(this->*a.pageStart, this->*a.pageEnd, page->*a.extent);
  const int past = SizerAlign == a.nearAlign ? o.farEdge : o.nearEdge;
  return past > 0 && GiveBack(!across_, past) > 0;
}

int UXSizer::GiveBack(bool vertical, int by) {
  UXPageView* page = parentView;
  if (!page || vertical == across_) return 0;
  const Neighbour n = NeighbourOf(*this);
  return Shrink(*page, *this, n.edge, n.at, by);
}

UXSpacer::UXSpacer() {
  Visible(true);
  border = 0;
  designColor = mojo::Color::Pine;
}

// --- the page's resize operations -------------------------------------------------------

void UXPageView::ControlTopResize(int edge, int delta) { Resize(*this, Edge::Bottom, edge, delta); }
void UXPageView::ControlBottomResize(int edge, int delta) { Resize(*this, Edge::Top, edge, delta); }
void UXPageView::ControlLeftResize(int edge, int delta) { Resize(*this, Edge::Right, edge, delta); }
void UXPageView::ControlRightResize(int edge, int delta) { Resize(*this, Edge::Left, edge, delta); }

}  // namespace zindle
