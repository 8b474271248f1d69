#include "zindle/ux/scrolllist.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/farpixels.h"
#include "zindle/core/pageview.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {
// Command with a letter or arrow: either Cmd key, or Control where the desktop keeps Cmd.
bool CommandHeld(int modifiers) { return (modifiers & (mojo::Modifier::Gui | mojo::Modifier::Control)) != 0; }

}  // namespace

UXVerticalScroller::UXVerticalScroller() {
  OnInit();
  DesignText("Scroll");
  Text("");
}

void UXVerticalScroller::ItemSelected(int index) {
  if (!list) return;
  // Where there are no rows there is nothing to select.
  itemSelected = list->Count() < 0 ? -1 : mojo::Clamp(index, 0, list->Count());
}

void UXVerticalScroller::ScrollWidth(int width) {
  scrollWidth = int(mojo::Clamp<int64_t>(width, 0, FAR_PIXELS));
}

void UXVerticalScroller::RemoveItem() {
  if (!list) return;
  const int n = list->Count();
  if (n < 0) return;  // nothing to remove
  if (n > 0) {
    list->Remove();
    return;
  }
  list->Clear();
  RequestRender();
}

// Subclasses may write the height field directly, so the divisor is guarded here too.
int UXVerticalScroller::RowAt(int y) const {
  const int64_t row = (ScrollY + y - list->HeaderHeight()) / mojo::Max(1, list->ItemHeight());
  return mojo::SaturateInt(row);
}

float UXVerticalScroller::DragScale() const {
  if (thumbRaised_) {
    const int travel = PageHeight - ThumbHeight;
    return travel > 0 ? float(ScrollRange) / float(travel) : 0.0f;
  }
  const int thumb = ThumbBottom - ThumbTop;
  return thumb > 0 ? float(PageStep) / float(thumb) : 0.0f;
}

// --- drawing ---------------------------------------------------------------------------

void UXVerticalScroller::Layout() {
  if (!list) return;
  UXList& l = *list;
  const int hh = l.HeaderHeight(), fh = l.FooterHeight(), ih = l.ItemHeight(), n = l.Count();
  int w = ControlWidth - scrollWidth;

  if (n < 0) {
    if (fh > 0) {
      l.FooterTop = hh;
      l.FooterBottom = mojo::SaturateInt(int64_t(hh) + fh);
    }
    rowsWidth_ = w;
    rowsTop_ = hh;
    return;
  }

  const int64_t contentH = int64_t(hh) + (int64_t(n) + 1) * ih + fh;
  const int visibleH = PageHeight;
  int64_t r = contentH - visibleH, s = 0;
  if (r <= 0) {
    w = ControlWidth;
    ScrollY = 0;
    r = 0;
  } else {
    ThumbRatio = contentH > 0 ? float(visibleH) / float(contentH) : 0.0f;
    ThumbHeight = mojo::Trunc(visibleH * ThumbRatio);
    PageStep = mojo::TruncLong(contentH * ThumbRatio);
    // A list that shrank since the last scroll shows its bottom, not empty space.
    ScrollY = mojo::Clamp<int64_t>(ScrollY, 0, r);
    s = ScrollY;
    const int minThumb = mojo::Min(MIN_THUMB, visibleH);
    thumbRaised_ = ThumbHeight < minThumb;
    if (thumbRaised_) {
      ThumbHeight = minThumb;
      ThumbTop = mojo::Trunc(double(s) * double(visibleH - ThumbHeight) / double(r) + 1.0);
    } else {
      ThumbTop = mojo::Trunc(s * ThumbRatio + 1.0);
    }
    ThumbBottom = ThumbTop + ThumbHeight;
  }
  ScrollRange = r;
  RowWidth = w;
  l.ListWidth = w;
  rowsWidth_ = w;
  rowsTop_ = hh - s;
  if (fh > 0) {
    const int y = RowY(n + 1);
    l.FooterTop = y;
    l.FooterBottom = mojo::SaturateInt(int64_t(fh) + y);
  }
}

int UXVerticalScroller::RowY(int i) const {
  return int(mojo::Clamp<int64_t>(rowsTop_ + int64_t(i) * list->ItemHeight(), -(1 << 30), 1 << 30));
}

void UXVerticalScroller::FollowList() {
  if (!list) return;
  // The list's selection moved under the scroller (a removal, a load, the program), or the
  // list shrank below the scroller's: the keys go on from the list's.
  if (list->itemSelected != listSeen_ || itemSelected > list->Count()) {
    itemSelected = list->ItemSelected();
    listSeen_ = list->itemSelected;
  }
}

void UXVerticalScroller::SelectInList(UXList& l, int row) {
  l.ItemSelected(row);
  listSeen_ = l.itemSelected;
}

void UXVerticalScroller::OnRender(mojo::Canvas& canvas) {
  canvas.Alpha(ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha));
  if (!list) return;
  UXList& l = *list;
  // The same geometry the mouse and the keys work on.
  Layout();
  const int fh = l.FooterHeight(), n = l.Count();
  const int w = rowsWidth_;

  if (n < 0) {
    l.OnRenderNone(canvas, w);
    if (fh > 0) l.OnRenderFooter(canvas, l.FooterTop, w);
    return;
  }
  const int visibleH = PageHeight;
  const int64_t contentH = int64_t(l.HeaderHeight()) + (int64_t(n) + 1) * l.ItemHeight() + fh;
  const int ih = l.ItemHeight();

  // Only the rows that meet the clip are drawn, with a row of slack either side for hooks
  // that paint past their band; the stored selection is drawn wherever it is, as lists
  // note what they show there.
  const int64_t top = rowsTop_;
  const mojo::Rectf seen = VisibleRect(canvas);
  const double ihd = double(ih);
  const int first =
      int(std::clamp(std::floor((double(seen.minY) - double(top)) / ihd) - 1.0, 0.0, double(n) + 1));
  const int last =
      int(std::clamp(std::floor((double(seen.maxY) - double(top)) / ihd) + 1.0, -1.0, double(n)));
  const int stored = l.itemSelected;
  auto rowY = [&](int i) { return RowY(i); };
  const bool storedAway = stored >= 0 && stored <= n && (stored < first || stored > last);
  if (storedAway && stored < first) l.OnRenderSelectedItem(canvas, stored, rowY(stored), w);
  for (int i = first; i <= last; ++i) {
    const int y = rowY(i);
    if (i == stored) l.OnRenderSelectedItem(canvas, i, y, w);
    else l.OnRenderItem(canvas, i, y, w);
    if (canReorder && i == InsertAt) l.OnRenderInsertAt(canvas, y, w);
  }
  if (storedAway && stored > last) l.OnRenderSelectedItem(canvas, stored, rowY(stored), w);
  if (fh > 0) l.OnRenderFooter(canvas, l.FooterTop, w);
  l.OnRenderHeader(canvas, w);

  if (visibleH < contentH) {
    canvas.Color(mojo::Color(0.15f, 0.15f, 0.15f, 1));
    canvas.DrawRect(float(w), 0, float(scrollWidth), float(visibleH));
    const float shade = !ThumbDrag ? 0.325f : (MouseHeld ? 0.6f : 0.5f);
    canvas.Color(mojo::Color(shade, shade, shade, 1));
    canvas.DrawRect(float(w + 1), float(ThumbTop), float(scrollWidth - 2), float(ThumbHeight));
  }
}

void UXVerticalScroller::OnDrawFocus(mojo::Canvas& canvas) {
  canvas.Color(UXRoles().accent);
  canvas.Alpha(UXRoles().focusAlpha * ParentAlpha());
  DrawFrame2(canvas, 0, 0, RowWidth, ControlHeight);
}

// --- mouse -----------------------------------------------------------------------------

void UXVerticalScroller::Press(UXList& l) {
  PressX = MouseX;
  PressY = -1;
  PressScrollY = ScrollY;
  MouseHeld = true;
  if (l.ItemOver() == 0) l.ItemOver(1);

  if (ScrollRange > 0 && MouseX > PageWidth - scrollWidth) {
    if (MouseY < ThumbTop) {
      ScrollY = mojo::Clamp<int64_t>(ScrollY - PageStep, 0, ScrollRange);
    } else if (MouseY <= ThumbBottom) {
      PressY = MouseY;
      ThumbDrag = true;
    } else {
      ScrollY = mojo::Clamp<int64_t>(ScrollY + PageStep, 0, ScrollRange);
    }
    RequestRender();
    return;
  }
  if (MouseY < l.HeaderHeight()) return;

  const int row = RowAt(MouseY);
  // Below the last row and off the footer: no row, so nothing is picked or fired.
  const bool onFooter = l.FooterTop != -1 && l.FooterTop <= MouseY && MouseY < l.FooterBottom;
  if (row > l.Count() && !onFooter) return;
  itemSelected = row;
  if (l.FooterTop == -1) {
    l.OnPreMouseClicked(MouseX);
    SelectInList(l, itemSelected);
    RequestRender();
    if (l.ItemSelected() >= 0) {
      l.OnMouseClicked(MouseX, MouseY);
      l.OnMouseClicked(MouseX);
    }
  } else if (MouseY < l.FooterTop) {
    l.OnPreMouseClicked(MouseX);
    SelectInList(l, itemSelected);
    RequestRender();
    if (l.ItemSelected() >= 0) l.OnMouseClicked(MouseX);
  } else {
    // The footer is no row: a press there selects none, so what its button adds goes last.
    itemSelected = -1;
    SelectInList(l, -1);
    RequestRender();
  }
  if (Clicked) Clicked();
}

void UXVerticalScroller::Move(UXList& l) {
  MouseMoved = true;
  Hover = MouseOver();
  if (!Hover) l.ItemOver(-1);
  if (ThumbDrag) {
    // The thumb follows the pointer wherever it goes while the button is held.
    if (MouseHeld) {
      ScrollY = mojo::Clamp<int64_t>(
          mojo::TruncLong(double(PressScrollY) - double(int64_t(PressY) - MouseY) * double(DragScale())), 0,
          ScrollRange);
      RequestRender();
    }
    return;
  }
  if (!Hover) return;
  if (!canReorder) return;
  const bool onFooter = l.FooterTop < MouseY && MouseY < l.FooterBottom &&
                        (ScrollRange == 0 || MouseX < PageWidth - scrollWidth);
  if (onFooter) {
    l.ItemOver(0);
    if (MouseHeld) l.ItemOver(1);
    return;
  }
  if (MouseHeld) {
    const int t = RowAt(MouseY);
    if (t <= l.Count() && t != l.ItemSelected()) InsertAt = t;
  }
  l.ItemOver(-1);
}

void UXVerticalScroller::OnMouseEvent(mojo::MouseEvent& event) {
  if (!list) return;
  MouseScope mouse(*this, event);
  if (!mouse) return;
  // Held for the whole event: a callback may hand the scroller another list.
  const std::shared_ptr<UXList> keep = list;
  UXList& l = *keep;
  // The event works on the list as it is now, not as the last frame drew it.
  Layout();
  FollowList();
  const bool oldDrag = ThumbDrag;
  const int oldOver = l.ItemOver(), oldInsert = InsertAt;
  InsertAt = -1;
  // A release this scroller never saw still ends the drag.
  if (!MouseHeld) ThumbDrag = false;
  SetMouseXY(MouseX, MouseY);
  MouseMoved = false;

  switch (event.Type()) {
    case mojo::EventType::MouseDown: Press(l); break;
    case mojo::EventType::MouseUp:
      ThumbDrag = false;
      PressY = -1;
      selected = !selected;
      MouseHeld = false;
      if (l.ItemOver() == 1) {
        l.ItemOver(0);
        if (FooterClicked) FooterClicked();
      }
      if (oldInsert >= 0 && l.ItemDropped) l.ItemDropped(oldInsert);
      break;
    case mojo::EventType::MouseMove: Move(l); break;
    case mojo::EventType::MouseWheel:
      if (event.Wheel().y != 0) {
        ScrollY = mojo::Clamp<int64_t>(ScrollY - 4 * int64_t(event.Wheel().y), 0, ScrollRange);
        RequestRender();
      }
      break;
    case mojo::EventType::MouseLeave:
      l.ItemOver(-1);
      RequestRender();
      break;
    default: break;
  }

  mouse.Changed(InsertAt != oldInsert || l.ItemOver() != oldOver || ThumbDrag != oldDrag);
}

// --- keys ------------------------------------------------------------------------------

void UXVerticalScroller::OnKeyEvent(mojo::KeyEvent& event) {
  if (!Enabled() || !isActive || !list) return;
  if (event.Type() != mojo::EventType::KeyDown && event.Type() != mojo::EventType::KeyRepeat) return;
  const std::shared_ptr<UXList> keep = list;
  Layout();
  FollowList();
  const int n = keep->Count();
  const bool cmd = CommandHeld(event.Modifiers());
  // No rows: the keys select nothing and fire nothing.
  if (n < 0) return;
  switch (event.Key()) {
    case mojo::Key::Down:
      if (cmd) {
        itemSelected = n;
        ScrollY = ScrollRange;
      } else {
        itemSelected = mojo::Clamp(itemSelected + 1, 0, n);
      }
      break;
    case mojo::Key::Up:
      if (cmd) {
        itemSelected = 0;
        ScrollY = 0;
      } else {
        itemSelected = mojo::Clamp(itemSelected - 1, 0, n);
      }
      break;
    default: return;
  }
  SelectInList(*keep, itemSelected);
  ScrollToRow(*keep, itemSelected);
  if (Clicked) Clicked();
  RequestRender();
}

void UXVerticalScroller::ScrollToRow(UXList& l, int row) {
  if (row < 0 || ScrollRange <= 0) return;
  const int64_t ih = l.ItemHeight();
  // The rows scroll under the header: the row's band in content pixels below it.
  const int64_t top = int64_t(row) * ih, shown = int64_t(PageHeight) - l.HeaderHeight();
  if (top < ScrollY) ScrollY = top;
  else if (top + ih > ScrollY + shown) ScrollY = top + ih - shown;
  ScrollY = mojo::Clamp<int64_t>(ScrollY, 0, ScrollRange);
  Layout();
}

}  // namespace zindle
