// Designer mode: every control framed with a resize handle and labels over the design
// grid, moved and resized with the mouse in quarter grid cells.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/pageview.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

bool Unset(const mojo::Color& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

// The pointer in whole quarter cells, in single precision as the grid layout reads it.
float QuarterCells(int v, float cell) {
  const float cells = float(v) / cell + 1.0f - 1.0f;
  return float(mojo::Trunc(cells * 4.0f)) * 0.25f;
}

// The page's extent in whole quarter cells: how far a dragged control's far edge may go.
float PageCells(float extent, float cell) { return std::floor(extent / cell * 4.0f) * 0.25f; }

// A drag keeps the control on the page, where a press can reach it and its resize corner
// again: a move stops at the page's edges (a control larger than the page at its top or
// left edge), a resize at its right and bottom edges.
float MovedTo(float to, float size, float pageCells) {
  return mojo::Clamp(to, 0.0f, std::max(0.0f, pageCells - size));
}
float SizedTo(float to, float at, float pageCells) {
  const float room = pageCells - at;
  return room >= 0.25f ? std::min(to, room) : to;
}

// Moves or resizes a held control by the pointer's quarter cells; true when a grid field
// changed.
bool DragStep(UXControl& c, bool sizing, bool moving, const UXPageView& page) {
  const float cellW = page.CellWidth, cellH = page.CellHeight;
  if (!(cellW > 0) || !(cellH > 0)) return false;  // a page of no size has no cells
  const float across = PageCells(page.ViewWidth, cellW), down = PageCells(page.ViewHeight, cellH);
  const float qx = QuarterCells(c.MouseX, cellW), qy = QuarterCells(c.MouseY, cellH);
  bool changed = false;
  if (sizing) {
    const float w = SizedTo(qx, c.GridX, across), h = SizedTo(qy, c.GridY, down);
    if (w > 0 && w != c.GridWidth) c.GridWidth = w, changed = true;
    if (h > 0 && h != c.GridHeight) c.GridHeight = h, changed = true;
  } else if (moving) {
    const float nx = MovedTo(qx - QuarterCells(c.PressX, cellW) + c.GridX, c.GridWidth, across);
    const float ny = MovedTo(qy - QuarterCells(c.PressY, cellH) + c.GridY, c.GridHeight, down);
    if (nx != c.GridX) c.GridX = nx, changed = true;
    if (ny != c.GridY) c.GridY = ny, changed = true;
  }
  return changed;
}

}  // namespace

void UXPageView::OnDesignerRender(mojo::Canvas& canvas) {
  // The app view has already put the viewport on ViewRect: the page starts at (0, 0).
  if (!Unset(pageColor)) {
    canvas.Color(pageColor);
    canvas.DrawRect(0, 0, ViewWidth, ViewHeight);
  }
  const mojo::Vec2i o = CanvasOrigin();
  const mojo::Recti pageViewport(ViewRect.minX + o.x, ViewRect.minY + o.y, ViewRect.maxX + o.x,
                                 ViewRect.maxY + o.y);
  const std::shared_ptr<mojo::Font> defaultFont = mojo::Font::Default();

  EachVisibleControl([&](const std::shared_ptr<UXControl>& c) {
    const mojo::Recti& r = c->ControlRect;
    canvas.Viewport(mojo::Recti(r.minX + o.x, r.minY + o.y, r.maxX + o.x, r.maxY + o.y));
    c->OnRender(canvas);
    if (c->Enabled() && c.get() == FocusedControl) c->OnDrawFocus(canvas);
    if (canvas.Font() != defaultFont) canvas.Font(defaultFont);
    if (c->showGrid) c->RenderGrid(canvas);
    canvas.Viewport(pageViewport);

    // The handle is drawn where a press grabs it, if anywhere.
    const std::optional<mojo::Vec2i> corner = c->DesignCorner();
    const int cornerX = corner ? c->PageLeft + corner->x : 0, cornerY = corner ? c->PageTop + corner->y : 0;
    std::string label;
    int ax = 0, ay = 0;
    if (!c->Hover) {
      canvas.Color(mojo::Color::Grey);
      canvas.Alpha(0.5f);
    } else if (c->DesignSizeGrab) {
      canvas.Color(UXRoles().accent);
      label = "Resize";
      ax = cornerX, ay = cornerY;
      canvas.Alpha(1);
    } else if (c->MouseHeld) {
      canvas.Color(mojo::Color::UIPink);
      label = "Move";
      ax = c->PageLeft + c->MouseX + 10, ay = c->PageTop + c->MouseY;
      canvas.Alpha(1);
    } else {
      canvas.Color(mojo::Color::LightGrey);  // itself, not a role
      canvas.Alpha(1);
    }
    DrawFrame(canvas, c->PageLeft, c->PageTop, c->PageWidth, c->PageHeight, 5);
    if (corner) {
      const float rr = float(cornerX), b = float(cornerY);
      canvas.LineWidth(4);
      canvas.DrawLine(rr - 15, b - 1, rr, b - 16);
      canvas.DrawLine(rr - 22, b - 1, rr, b - 23);
      canvas.DrawLine(rr - 29, b - 1, rr, b - 30);
      canvas.LineWidth(1);
    }
    if (!label.empty()) {
      canvas.Color(mojo::Color::PicoWhite);
      canvas.DrawText(label, float(ax - 30), float(ay - 30), 0, 0);
    }
  });

  canvas.Alpha(pageAlpha * 0.5f);
  canvas.Viewport(pageViewport);
  canvas.Color(designColor);
  canvas.DrawText(title, 5, 5, 0, 0);
  const int w = mojo::Trunc(ViewWidth), h = mojo::Trunc(ViewHeight);
  RenderGrid(canvas, 0, 0, w, h);
  DrawFrame(canvas, 0, 0, w, h);
  canvas.Color(mojo::Color::Red);
  canvas.DrawLine(float(FreeLeft), 0, float(FreeLeft), ViewHeight);
  canvas.DrawLine(float(FreeRight), 0, float(FreeRight), ViewHeight);
  canvas.DrawLine(0, float(FreeTop), ViewWidth, float(FreeTop));
  canvas.DrawLine(0, float(FreeBottom), ViewWidth, float(FreeBottom));
  canvas.Alpha(pageAlpha);
}

void UXPageView::OnDesignerMouseEvent(mojo::MouseEvent& event) {
  // The topmost control that takes a press keeps the drag; the ones above it still see
  // the event.
  for (int i = Controls.Length() - 1; i >= 0; --i) {
    if (i >= Controls.Length()) continue;
    std::shared_ptr<UXControl> c = Controls[i];
    if (!c) continue;
    if (!c->Visible()) {
      // Not on the page: no press, no hover; hidden mid-drag, the drag ends.
      c->MouseHeld = c->Hover = false;
      c->DesignSizeGrab = c->DesignSizing = c->DesignMoveGrab = c->DesignMoving = false;
      continue;
    }
    // The drag follows each event, the release's place included (the control clears its
    // grabs as it takes the release), at whatever pace the frames come. A press let go
    // where it was, with no move between, is no drag.
    const bool held = c->MouseHeld, sizing = c->DesignSizeGrab, moving = c->DesignMoveGrab;
    c->OnDesignerMouseEvent(event);
    bool drags = false;
    switch (event.Type()) {
      case mojo::EventType::MouseDown: designDragged_ = nullptr; break;
      case mojo::EventType::MouseMove:
        drags = c->MouseHeld;
        if (drags) designDragged_ = c.get();
        break;
      case mojo::EventType::MouseUp:
        drags = held && designDragged_ == c.get();
        if (designDragged_ == c.get()) designDragged_ = nullptr;
        break;
      default: break;
    }
    if (drags && DragStep(*c, sizing, moving, *this)) {
      LayoutControls();
      RequestRender();
    }
    if (c->MouseHeld && c->Hover) break;
  }
}

void UXPageView::OnMouseEventx(mojo::MouseEvent& event) {
  if (designer) {
    OnDesignerMouseEvent(event);
    return;
  }
  if (pageAlpha < 0.001f || !Enabled() || !isActive) return;
  MouseX = event.Location().x - ViewRect.minX;
  MouseY = event.Location().y - ViewRect.minY;
  mojo::Print(title + " " + mojo::Str(MouseX) + " " + mojo::Str(MouseY));

  if (LeftThePage(event)) return;

  if (std::shared_ptr<UXControl> hot = Hold(HotControl); hot && hot->Visible() && hot->Enabled()) {
    if (hot->PageLeft <= MouseX && MouseX <= hot->PageRight && hot->PageTop <= MouseY &&
        MouseY <= hot->PageBottom) {
      mojo::Print("got control " + hot->designText);
      g_helpText = hot->helpText;
      hot->OnMouseEvent(event);
      return;
    }
    mojo::Print("lost control");
    g_helpText = "";
    hot->OnMouseEvent(event);
    if (HotControl == hot.get()) HotControl = nullptr;
  }

  // Every control under the pointer gets the event; the earliest added ends as hot.
  for (int i = Controls.Length() - 1; i >= 0; --i) {
    if (i >= Controls.Length()) continue;
    std::shared_ptr<UXControl> c = Controls[i];
    if (!c || !c->Visible() || !c->Enabled() || !c->isActive) continue;
    if (!(c->PageLeft <= MouseX && MouseX <= c->PageRight && c->PageTop <= MouseY && MouseY <= c->PageBottom))
      continue;
    HotControl = c.get();
    g_helpText = c->helpText;
    c->OnMouseEvent(event);
  }
  event.Eat();
}

}  // namespace zindle
