#include "zindle/ux/vector2ddraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/pageview.h"
#include "zindle/helpers.h"
#include "zindle/ux/vector2dlist.h"

namespace zindle {

using mojo::Color;

namespace {

// The label beside the pointer, by status.
constexpr auto kStatusLabels =
    std::to_array<const char*>({"Start Line", "", "Select Points", "Move selected Points"});
static_assert(kStatusLabels.size() == size_t(VectorStatus::Move) + 1);

// One sweep of grid lines from the centre outwards (dir +1 or -1): line k (from 0 rightwards
// or downwards, from 1 the other way) lies at centre + dir x k x step, with the offset summed
// in single precision, and is drawn while it lies on the page (up to `limit`, or down to 0),
// the sweep's first line always. Its line index gives the cursor (k x 0.1 units) when its cell
// [at, at + step] holds the pointer, and its position the snapped one.
//
// Only the lines in sight (`lo` to `hi`, the canvas's clip in the control's pixels) and those
// whose cell may hold the pointer are visited: a run of lines starts from a base moved past
// the ones out of sight, worked out in double, so that the summed offset stays small. A far
// pan or a page of millions of pixels costs the lines that show.
struct GridSweep {
  double centre;
  float step, limit;
  int dir;
  float pointer, pa;
  double lo, hi;

  int64_t First() const { return dir > 0 ? 0 : 1; }
  // The last line on the page (the first when none is).
  int64_t Last() const {
    const double room = dir > 0 ? double(limit) - centre : centre;
    return std::max(First(), room >= 0 ? int64_t(std::min(room / step, 1e15)) + 1 : First());
  }
  // The lines that can lie between a and b, a line either side to spare.
  std::pair<int64_t, int64_t> Between(double a, double b) const {
    const double k0 = dir > 0 ? (a - centre) / step : (centre - b) / step;
    const double k1 = dir > 0 ? (b - centre) / step : (centre - a) / step;
    const double first = double(First()), last = double(Last());
    return {int64_t(std::clamp(std::floor(k0) - 1, first, last)),
            int64_t(std::clamp(std::ceil(k1) + 1, first, last))};
  }

  // Line k's position, summed from line k0's as a run from k0 sums it.
  template <typename AtLine>
  void Run(int64_t k0, int64_t k1, AtLine&& atLine) const {
    const float base = float(centre + dir * double(k0 - First()) * step);  // the centre when k0 is the first
    float offset = dir > 0 ? 0.0f : step;
    for (int64_t k = k0; k <= k1; ++k, offset += step) {
      const float pos = dir > 0 ? base + offset : base - offset;
      if (k != First() && (dir > 0 ? pos > limit : pos < 0)) break;
      atLine(k, mojo::Trunc(pos));
    }
  }

  // The two ranges a sweep visits, the one that starts first first; merged when they meet,
  // so that a line in both is summed once, from the same base, by the drawing and the cursor.
  struct Ranges {
    std::pair<int64_t, int64_t> a, b;
    bool merged;
  };
  Ranges Visited() const {
    auto seen = Between(lo, hi);
    auto near = Between(double(pointer) - step, double(pointer));
    if (seen.first > near.first) std::swap(seen, near);
    const bool merged = near.first <= seen.second + 1;
    if (merged) seen.second = std::max(seen.second, near.second);
    return {seen, near, merged};
  }

  // The lines in sight.
  template <typename DrawLineAt>
  void Draw(DrawLineAt drawAt) const {
    const Ranges r = Visited();
    auto draw = [&](int64_t k, int at) {
      if (at < lo || at >= hi) return;
      const float alpha = k % 10 == 0 ? pa * 0.3f : pa * 0.1f;
      drawAt(at, alpha);
      if (k == 10) drawAt(at, alpha);  // the lines at 1.0 stand out
    };
    Run(r.a.first, r.a.second, draw);
    if (!r.merged) Run(r.b.first, r.b.second, draw);
  }

  // The pointer's cell: the last line of the sweep whose cell [at, at + step] holds it gives
  // the cursor (k x 0.1 units) and the snapped position. Unchanged when none does.
  void Locate(float& cursor, int& snap) const {
    const Ranges r = Visited();
    const auto near = Between(double(pointer) - step, double(pointer));
    // Summed from the start of the merged range as the drawing sums it, unless that start
    // lies far back (a page of millions of pixels): then from the pointer's own lines.
    const int64_t from = r.merged && near.first - r.a.first < FAR_RUN ? r.a.first : near.first;
    Run(from, near.second, [&](int64_t k, int at) {
      if (static_cast<float>(at) <= pointer && pointer <= static_cast<float>(at) + step) {
        cursor = static_cast<float>(dir * k) * UXVector2dDraw::GRID_UNIT;
        snap = at;
      }
    });
  }
  static constexpr int64_t FAR_RUN = 1 << 16;
};

}  // namespace

UXVector2dDraw::UXVector2dDraw() {
  OnInit();
  DesignText("Vector2dDraw");
}

void UXVector2dDraw::Zoom(float v) { zoom = mojo::Clamp(v, 0.0f, 1.0f); }

void UXVector2dDraw::Reset() {
  Zoom(0.1f);
  PanX = PanY = PanStartX = PanStartY = 0;
}

void UXVector2dDraw::SetNew() {
  Count = PointCount = 0;
  if (NewShape) NewShape();
}

void UXVector2dDraw::Transfer(std::span<const float> points, int count, bool isFilled) {
  if (count <= 1) return;
  const int n = std::min({count, MAX_FLOATS, static_cast<int>(points.size())}) & ~1;
  if (n < 2) return;
  std::copy_n(points.begin(), n, Points.begin());
  Count = n;
  PointCount = n / 2;
  PointSelected.fill(false);
  filled = isFilled;
  Status = VectorStatus::Drawing;
  RequestRender();
}

void UXVector2dDraw::Undo() {
  PointCount = std::max(0, PointCount - 1);
  Count = std::max(0, Count - 2);
  RequestRender();
}

void UXVector2dDraw::SelectAll() {
  const bool all =
      std::all_of(PointSelected.begin(), PointSelected.begin() + PointCount, [](bool b) { return b; });
  std::fill(PointSelected.begin(), PointSelected.begin() + PointCount, !all);
  RequestRender();
}

void UXVector2dDraw::UnselectPoints() {
  PointSelected.fill(false);
  RequestRender();
}

void UXVector2dDraw::SelectPoints() {
  const float x0 = std::min(SelectFromX, SelectToX) - SELECT_SLACK,
              x1 = std::max(SelectFromX, SelectToX) + SELECT_SLACK;
  const float y0 = std::min(SelectFromY, SelectToY) - SELECT_SLACK,
              y1 = std::max(SelectFromY, SelectToY) + SELECT_SLACK;
  bool any = false;
  for (int i = 0; i < PointCount; ++i) {
    const float x = Points[size_t(i) * 2], y = Points[size_t(i) * 2 + 1];
    if (x0 <= x && x <= x1 && y0 <= y && y <= y1) {
      PointSelected[size_t(i)] = !PointSelected[size_t(i)];
      any = true;
    }
  }
  if (!any) PointSelected.fill(false);
  RequestRender();
}

void UXVector2dDraw::MovePoints() {
  const float dx = SelectToX - SelectFromX, dy = SelectToY - SelectFromY;
  for (int i = 0; i < PointCount; ++i) {
    if (!PointSelected[size_t(i)]) continue;
    Points[size_t(i) * 2] = Backup[size_t(i) * 2] + dx;
    Points[size_t(i) * 2 + 1] = Backup[size_t(i) * 2 + 1] + dy;
  }
  RequestRender();
}

void UXVector2dDraw::DeleteSelected() {
  int kept = 0;
  for (int i = 0; i < PointCount; ++i) {
    if (PointSelected[size_t(i)]) continue;
    Points[size_t(kept) * 2] = Points[size_t(i) * 2];
    Points[size_t(kept) * 2 + 1] = Points[size_t(i) * 2 + 1];
    ++kept;
  }
  PointCount = kept;
  Count = 2 * kept;
  PointSelected.fill(false);
  RequestRender();
}

float UXVector2dDraw::Step() const { return std::max(3.0f, zoom * 100.0f); }
float UXVector2dDraw::ScreenX(float x) const { return x * 10.0f * Step() + HalfWidth + PanX; }
float UXVector2dDraw::ScreenY(float y) const { return y * 10.0f * Step() + HalfHeight + PanY; }

// --- pointer and keys --------------------------------------------------------------------

bool UXVector2dDraw::PressedInPlace(float x, float y) const {
  return DownX - 2 < x && x < DownX + 2 && DownY - 2 < y && y < DownY + 2;
}

bool UXVector2dDraw::SpaceHeld() const {
  return mojo::Keyboard.KeyDown(mojo::Key::Space) && parentView && parentView->IsKeyView();
}

bool UXVector2dDraw::DropGrabIfLetGo() {
  if (!GrabPage || SpaceHeld()) return false;
  GrabPage = false;
  return true;
}

void UXVector2dDraw::StartDrag() {
  drag_ = GrabPage || (Status != VectorStatus::Select && Status != VectorStatus::Move) ? VectorStatus::Draw
                                                                                       : Status;
  dragMoved_ = false;
  if (drag_ == VectorStatus::Draw) return;
  if (drag_ == VectorStatus::Move) Backup = Points;
  DragX = SnapX, DragY = SnapY;
  SelectFromX = SelectToX = CursorX;
  SelectFromY = SelectToY = CursorY;
}

void UXVector2dDraw::FollowDrag() {
  if (drag_ == VectorStatus::Draw || GrabPage) return;
  dragMoved_ = true;
  SelectToX = CursorX, SelectToY = CursorY;
  if (drag_ == VectorStatus::Move) MovePoints();
}

void UXVector2dDraw::EndDrag() {
  const VectorStatus kind = drag_;
  drag_ = VectorStatus::Draw;
  // Space held at the release: the drag panned, it selects nothing.
  if (kind == VectorStatus::Draw || GrabPage) return;
  SelectToX = CursorX, SelectToY = CursorY;
  if (kind == VectorStatus::Select) SelectPoints();
  else MovePoints();
}

void UXVector2dDraw::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event, {.held = false});
  if (!mouse) return;
  WasPressed = mouse.WasHeld();
  const float px = float(MouseX), py = float(MouseY);
  mouse.Changed(DropGrabIfLetGo());
  const bool drawing = Status == VectorStatus::Draw || Status == VectorStatus::Drawing;
  // A release this editor never saw (the button came up elsewhere) still ends its drag.
  if (!MouseHeld && drag_ != VectorStatus::Draw && event.Type() != mojo::EventType::MouseUp) EndDrag();

  // Everything below acts on the grid cell under this event's pointer.
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      MouseHeld = true;
      DownX = px, DownY = py;
      PointerX = px, PointerY = py;
      PanStartX = PanX, PanStartY = PanY;
      if (GrabPage) MovingPage = true;
      UpdateCursor();
      StartDrag();
      RequestRender();
      break;
    case mojo::EventType::MouseUp:
      if (MovingPage) {
        MovingPage = false;
        RequestRender();
      }
      PointerX = px, PointerY = py;
      UpdateCursor();
      if (WasPressed) {
        // The arrays hold 30 points: a click beyond them adds nothing.
        if (PressedInPlace(px, py) && drawing && PointCount < MAX_POINTS) {
          Status = VectorStatus::Drawing;
          Points[size_t(Count)] = CursorX;
          Points[size_t(Count) + 1] = CursorY;
          PointSelected[size_t(PointCount)] = false;
          Count += 2;
          ++PointCount;
        }
        MouseHeld = false;
        RequestRender();
      }
      EndDrag();
      break;
    case mojo::EventType::MouseMove:
      if (px != PointerX || py != PointerY) {
        PointerX = px, PointerY = py;
        if (0 <= px && px <= PageWidth && 0 <= py && py <= PageHeight) {
          Hover = true;
          RequestRender();
        } else {
          Hover = false;
        }
      }
      if (MouseHeld) {
        if (!PressedInPlace(px, py) && (drawing || GrabPage)) {
          PanX = mojo::Trunc(px + PanStartX - DownX);
          PanY = mojo::Trunc(py + PanStartY - DownY);
          MovingPage = true;
        }
        UpdateCursor();
        FollowDrag();
        if (Clicked) Clicked();
        RequestRender();
      } else {
        UpdateCursor();
      }
      break;
    case mojo::EventType::MouseWheel:
      WheelZoom(
          event, zoom, [this](float v) { Zoom(v); }, ZoomChanged);
      UpdateCursor();
      if (MouseHeld) FollowDrag();
      break;
    default: break;
  }
}

void UXVector2dDraw::OnKeyEvent(mojo::KeyEvent& event) {
  const int key = event.Key();
  if (key != mojo::Key::Space && DropGrabIfLetGo()) RequestRender();
  // The desktop keeps the Super key for itself: Control serves as the command key too.
  const bool command = (event.Modifiers() & (mojo::Modifier::Gui | mojo::Modifier::Control)) != 0;
  if (event.Type() == mojo::EventType::KeyDown) {
    if (key == mojo::Key::Backspace || key == mojo::Key::Delete) {
      DeleteSelected();
    } else if (key == mojo::Key::Escape) {
      Status = VectorStatus::Draw;
    } else if (key == mojo::Key::Space) {
      GrabPage = true;
      RequestRender();
    } else if (key == 'a' && command) {
      SelectAll();
    } else if (key == 'z' && command) {
      Undo();
    }
  } else if (event.Type() == mojo::EventType::KeyUp && key == mojo::Key::Space) {
    GrabPage = false;
    RequestRender();
  }
}

// --- drawing -----------------------------------------------------------------------------

void UXVector2dDraw::RenderGrid(mojo::Canvas& canvas, float pa) {
  const float step = Step();
  const float h = static_cast<float>(ControlHeight), w = static_cast<float>(ControlWidth);
  auto column = [&](int x, float alpha) {
    canvas.Alpha(alpha);
    canvas.DrawLine(static_cast<float>(x), 0, static_cast<float>(x), h);
  };
  auto row = [&](int y, float alpha) {
    canvas.Alpha(alpha);
    canvas.DrawLine(0, static_cast<float>(y), w, static_cast<float>(y));
  };
  // What the canvas shows, in the control's pixels (the whole page under a matrix that
  // turns or mirrors).
  const mojo::AffineMat3f m = canvas.Matrix();
  const mojo::Recti clip = canvas.Clip(), view = canvas.Viewport();
  const bool upright = m.iy == 0 && m.jx == 0 && m.ix > 0 && m.jy > 0;
  auto sight = [&](int from, int to, int origin, float t, float scale, float page) {
    if (!upright) return std::pair<double, double>(0, double(page) + 1);
    return std::pair<double, double>((double(from) - origin - t) / scale - 1,
                                     (double(to) - origin - t) / scale + 1);
  };
  const auto [x0, x1] = sight(clip.minX, clip.maxX, view.minX, m.tx, m.ix, static_cast<float>(PageWidth));
  const auto [y0, y1] = sight(clip.minY, clip.maxY, view.minY, m.ty, m.jy, static_cast<float>(PageHeight));
  const double cx = double(PanX) + HalfWidth, cy = double(PanY) + HalfHeight;
  const float pw = static_cast<float>(PageWidth), ph = static_cast<float>(PageHeight);
  for (int dir : {1, -1}) GridSweep{cx, step, pw, dir, PointerX, pa, x0, x1}.Draw(column);
  for (int dir : {1, -1}) GridSweep{cy, step, ph, dir, PointerY, pa, y0, y1}.Draw(row);
}

// The sweeps over the control's own extent, as a render on its viewport makes them.
void UXVector2dDraw::UpdateCursor() {
  const float step = Step();
  const double cx = double(PanX) + HalfWidth, cy = double(PanY) + HalfHeight;
  const float pw = static_cast<float>(PageWidth), ph = static_cast<float>(PageHeight);
  SnapX = SnapY = 0;
  for (int dir : {1, -1})
    GridSweep{cx, step, pw, dir, PointerX, 0, -1, double(pw) + 1}.Locate(CursorX, SnapX);
  for (int dir : {1, -1})
    GridSweep{cy, step, ph, dir, PointerY, 0, -1, double(ph) + 1}.Locate(CursorY, SnapY);
}

void UXVector2dDraw::RenderGuides(mojo::Canvas& canvas) {
  const std::shared_ptr<const UXVector2dList> list = ShapeList;
  if (!list || list->Count() < 0) return;
  canvas.Color(Color::White);
  const int last = std::min(list->Count(), UXVector2dList::MAX_SHAPES - 1);
  for (int row = 0; row <= last; ++row) {
    const Vector2d* shape = list->Shape(row);
    if (!shape || !shape->Points || (!list->Flags[size_t(row)] && row != list->ShownShape)) continue;
    const std::vector<float>& p = *shape->Points;
    const int n = static_cast<int>(std::min(p.size(), static_cast<size_t>(std::max(shape->Count, 0))) / 2);
    for (int i = 1; i < n; ++i)
      canvas.DrawLine(ScreenX(p[size_t(i - 1) * 2]), ScreenY(p[size_t(i - 1) * 2 + 1]),
                      ScreenX(p[size_t(i) * 2]), ScreenY(p[size_t(i) * 2 + 1]));
  }
}

void UXVector2dDraw::RenderDrag(mojo::Canvas& canvas) {
  if (drag_ != VectorStatus::Select || !dragMoved_ || !MouseHeld) return;
  canvas.Color(Color::Yellow);
  DrawFrame(canvas, DragX, DragY, SnapX - DragX, SnapY - DragY);
}

void UXVector2dDraw::OnRender(mojo::Canvas& canvas) {
  UpdateCursor();  // the layout, the zoom or the pan may have moved the grid under the pointer
  const float pa = ParentAlpha();
  const float w = static_cast<float>(ControlWidth), h = static_cast<float>(ControlHeight);
  canvas.Alpha(1.0f);
  canvas.Color(Color::PicoBlue);
  canvas.DrawRect(0, 0, static_cast<float>(PageWidth), static_cast<float>(PageHeight));

  canvas.Alpha(pa * 0.7f);
  canvas.Color(Color::QevSky);
  const float ax = static_cast<float>(double(PanX) + HalfWidth),
              ay = static_cast<float>(double(PanY) + HalfHeight);
  canvas.DrawLine(ax, 0, ax, h);
  canvas.DrawLine(0, ay, w, ay);
  RenderGrid(canvas, pa);

  canvas.Alpha(1.0f);
  for (int i = 0; i < PointCount; ++i) {
    const float sx = static_cast<float>(mojo::Trunc(ScreenX(Points[size_t(i) * 2])));
    const float sy = static_cast<float>(mojo::Trunc(ScreenY(Points[size_t(i) * 2 + 1])));
    if (i > 0) {
      canvas.Color(Color::White);
      canvas.DrawLine(static_cast<float>(mojo::Trunc(ScreenX(Points[size_t(i - 1) * 2]))),
                      static_cast<float>(mojo::Trunc(ScreenY(Points[size_t(i - 1) * 2 + 1]))), sx, sy);
    }
    canvas.Color(PointSelected[size_t(i)] ? Color::Yellow : Color::Red);
    canvas.DrawRect(sx - 3, sy - 3, 7, 7);
  }
  if (filled && PointCount >= 3) {
    std::vector<float> xy(static_cast<size_t>(PointCount) * 2);
    for (int i = 0; i < PointCount; ++i) {
      xy[size_t(i) * 2] = ScreenX(Points[size_t(i) * 2]);
      xy[size_t(i) * 2 + 1] = ScreenY(Points[size_t(i) * 2 + 1]);
    }
    canvas.Color(Color::White);
    canvas.DrawPoly(xy);
  }
  if (Status == VectorStatus::Drawing) {
    float lx = 0, ly = 0;
    if (PointCount > 0) {
      lx = static_cast<float>(mojo::Trunc(ScreenX(Points[size_t(PointCount - 1) * 2])));
      ly = static_cast<float>(mojo::Trunc(ScreenY(Points[size_t(PointCount - 1) * 2 + 1])));
    }
    canvas.Color(Color::LightGrey);  // itself, not a role
    canvas.DrawLine(lx, ly, static_cast<float>(SnapX), static_cast<float>(SnapY));
  }

  canvas.Alpha(pa * 0.3f);
  RenderGuides(canvas);

  canvas.Alpha(0.7f);
  canvas.Color(Color::Red);
  canvas.DrawLine(static_cast<float>(SnapX), 0, static_cast<float>(SnapX), h);
  canvas.DrawLine(0, static_cast<float>(SnapY), w, static_cast<float>(SnapY));
  if (!GrabPage) RenderDrag(canvas);

  canvas.Color(UXRoles().text);
  canvas.Alpha(0.7f);
  const char* label = MovingPage       ? "Moving Page"
                      : GrabbingPage() ? "Grab Page"
                                       : kStatusLabels[size_t(Status)];
  if (*label) canvas.DrawText(label, PointerX + 8, PointerY + 8);
  canvas.Alpha(pa);
}

}  // namespace zindle
