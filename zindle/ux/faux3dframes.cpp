#include "zindle/ux/faux3dframes.h"

#include <climits>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

bool HasSheet(const std::shared_ptr<mojo::ImageSlice>& s) { return s && !s->SheetPath.empty(); }

// The quad of one slice cell centred on (x, y) after the core took the scale.
SliceQuad StackQuad(Faux3dCore& core, const mojo::ImageSlice& s, float x, float y, float size) {
  core.SetScale(size);
  const mojo::Vec2f a = core.AxisX * (-float(s.SliceHeight) / 2.0f);
  const mojo::Vec2f b = core.AxisY * (-float(s.SliceWidth) / 2.0f);
  return {x + a.x + b.x, y + a.y + b.y, x + a.x - b.x, y + a.y - b.y,
          x - a.x - b.x, y - a.y - b.y, x - a.x + b.x, y - a.y + b.y};
}

void DrawCell(mojo::Canvas& canvas, const mojo::ImageSlice& s, const SliceQuad& q, int slice, int frame) {
  canvas.DrawQuadImageSlice(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], &s, slice, frame);
}

void MoveQuad(SliceQuad& q, float dx, float dy) {
  for (int i = 0; i < 8; i += 2) q[i] += dx, q[i + 1] += dy;
}

// Black, from alpha 0.5 down by 0.05 a slice, each slice moved diagonally by the offset.
void StackShadow(mojo::Canvas& canvas, const UXControl& c, const mojo::ImageSlice& s, SliceQuad q,
                 float offset, int frame) {
  canvas.Color(mojo::Color::Black);
  float a = 0.5f;
  for (int i = 0; i <= s.LastSlice; ++i) {
    canvas.Alpha(c.ParentAlpha() * a);
    DrawCell(canvas, s, q, i, frame);
    MoveQuad(q, offset, offset);
    a = mojo::Max(a - 0.05f, 0.0f);
  }
}

// Slices 0..top, each drawn `copies` times `step` apart in y, from grey 0.5 at the bottom to
// white at LastSlice. A one-slice stack is drawn white.
void StackSlices(mojo::Canvas& canvas, const UXControl& c, const mojo::ImageSlice& s, SliceQuad q, int top,
                 int copies, float step, int frame) {
  canvas.Alpha(c.ParentAlpha());
  float grey = s.LastSlice > 0 ? 0.5f : 1.0f;
  const float rise = s.LastSlice > 0 ? 0.5f / float(s.LastSlice) : 0.0f;
  for (int i = 0; i <= top; ++i) {
    canvas.Color({grey, grey, grey, 1.0f});
    for (int k = 0; k < copies; ++k) {
      DrawCell(canvas, s, q, i, frame);
      MoveQuad(q, 0, step);
    }
    grey += rise;
  }
}

// The frame after `frame`, back to 0 at the last one. Any stored frame steps without
// overflow: one at or past the last wraps before it is counted on.
int NextFrame(int frame, int frames) { return frame >= frames - 1 ? 0 : frame + 1; }

// Right and Left step the frame with wrapping; true when the key was one of them.
bool StepFrameByKey(const mojo::KeyEvent& event, int& frame, int frames) {
  if (event.Type() != mojo::EventType::KeyDown) return false;
  if (event.Key() == mojo::Key::Right) {
    frame = NextFrame(frame, frames);
    return true;
  }
  if (event.Key() == mojo::Key::Left) {
    frame = frame <= 0 ? frames - 1 : frame - 1;
    return true;
  }
  return false;
}

// A wheel turn zooms the stack, one scale step a notch, and the view draws again.
void ZoomByWheel(UXControl& view, Faux3dCore& core, const mojo::MouseEvent& event) {
  if (event.Wheel().y == 0) return;
  core.ModifyScale(-float(event.Wheel().y));
  view.RequestRender();
}

void Fire(const UXControl::Callback& cb) {
  if (cb) cb();
}

// Restores the canvas's filtering switch when the drawing is done.
struct NearestSampling {
  explicit NearestSampling(mojo::Canvas& c) : canvas(c), was(c.TextureFilteringEnabled()) {
    c.TextureFilteringEnabled(false);
  }
  ~NearestSampling() { canvas.TextureFilteringEnabled(was); }
  mojo::Canvas& canvas;
  bool was;
};

}  // namespace

// --- the single viewer ----------------------------------------------------------------------

UXFaux3dFrame::UXFaux3dFrame(std::shared_ptr<mojo::ImageSlice> slice) : Slice(std::move(slice)) {
  Core.ModifyAngle(0);
}

UXFaux3dFrame::~UXFaux3dFrame() = default;

void UXFaux3dFrame::Playing(bool flag) {
  playing = flag;
  if (playing) WakeForNextFrame();
  else wake_.reset();
}

// The step is due once the millisecond clock is past NextFrameTime, at its next millisecond.
void UXFaux3dFrame::WakeForNextFrame() {
  if (wake_ && !wake_->Cancelled() && wakeFor_ == NextFrameTime) return;
  // Kept within what a timer's period holds, so no far-off time an author wrote overflows.
  constexpr int64_t LIMIT_MS = mojo::Timer::MAX_PERIOD_MICROS / 1000;
  const int64_t due = (mojo::Clamp(NextFrameTime, -LIMIT_MS, LIMIT_MS) + 1) * 1000;
  const int64_t wait =
      mojo::Clamp(due - mojo::Microsecs(), mojo::Timer::MIN_PERIOD_MICROS, mojo::Timer::MAX_PERIOD_MICROS);
  wakeFor_ = NextFrameTime;
  // The timer dies with the viewer, so its callback may hold the viewer.
  wake_ = std::make_unique<mojo::Timer>(1e6 / double(wait), [this] { Woken(); });
}

void UXFaux3dFrame::Woken() {
  wake_->Cancel();  // one shot; replaced by the next render, not freed inside its own tick
  if (playing && Shown()) RequestRender();
}

void UXFaux3dFrame::ShowMaxSlice(int n) { showMaxSlice = mojo::Clamp(n, 0, Slice ? Slice->LastSlice : 0); }

void UXFaux3dFrame::DrawShadow(mojo::Canvas& canvas, const SliceQuad& quad, float offset, int frame) {
  if (Slice) StackShadow(canvas, *this, *Slice, quad, offset, frame);
}

void UXFaux3dFrame::DrawFrame4(mojo::Canvas& canvas, float x, float y, float size, int frame) {
  if (!Slice) return;
  const SliceQuad q = StackQuad(Core, *Slice, x, y, size);
  const float d = Core.DepthStep;
  if (showMaxSlice > Slice->LastSlice) showMaxSlice = Slice->LastSlice;
  DrawShadow(canvas, q, 0.75f * d, frame);
  StackSlices(canvas, *this, *Slice, q, showMaxSlice, 4, d / 4.0f, frame);
}

void UXFaux3dFrame::OnRender(mojo::Canvas& canvas) {
  const int frames = Slice ? Slice->Frames : 0;
  const int64_t now = mojo::Microsecs() / 1000;
  if (playing && now > NextFrameTime) {
    NextFrameTime = now + FrameDelay;
    currentFrame = NextFrame(currentFrame, frames);
    Fire(Clicked);
    RequestRender();
  }
  // The author's Clicked may have stopped playback or moved the time.
  if (playing) WakeForNextFrame();
  NearestSampling nearest(canvas);
  const float pa = ParentAlpha();
  const float w = float(ControlWidth), h = float(ControlHeight);
  canvas.Alpha(pa);
  canvas.Font(textFont);
  canvas.Color(mojo::Color::Grey);
  canvas.DrawText("Mouse to rotate left/right. Space to play", 10, 10, 0, 0);
  canvas.Color(mojo::Color::Black);
  canvas.DrawRect(0, h - 2, w, 2);
  canvas.Alpha(pa * 0.2f);
  canvas.DrawRect(0, 0, w, 0.45f * h);
  canvas.Alpha(pa * 0.125f);
  canvas.DrawRect(0, 0.45f * h, w, 0.15f * h);
  if (!HasSheet(Slice)) return;
  canvas.Alpha(pa);
  canvas.Color(mojo::Color::White);
  DrawFrame4(canvas, float(mojo::Trunc(0.5 * w)), float(mojo::Trunc(0.8 * h)), 0.05f * h, currentFrame);
}

void UXFaux3dFrame::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      AnchorX = MouseX, AnchorY = MouseY;
      MouseHeld = true;
      break;
    case mojo::EventType::MouseUp: MouseHeld = false; break;
    case mojo::EventType::MouseMove: {
      const bool inside = bx <= MouseX && MouseX <= InnerWidth && by <= MouseY && MouseY <= InnerHeight;
      Hover = inside;
      // While held the drag follows the pointer wherever it goes; the page keeps the press here.
      if (!MouseHeld) {
        if (inside) RequestRender();
        break;
      }
      RequestRender();
      // The vertical drag only follows the pointer when it turns back.
      const int dy = MouseY - AnchorY;
      if ((dy > 0 && MouseY < LastMouseY) || (dy < 0 && MouseY > LastMouseY)) AnchorY = MouseY;
      const int dx = mojo::Clamp(MouseX - AnchorX, -80, 80);
      if ((dx > 0 && MouseX < LastMouseX) || (dx < 0 && MouseX > LastMouseX)) AnchorX = MouseX;
      else Core.ModifyAngle(mojo::Trunc(-dx * 0.05));
      break;
    }
    case mojo::EventType::MouseWheel: ZoomByWheel(*this, Core, event); break;
    default: break;
  }
  LastMouseX = MouseX, LastMouseY = MouseY;
}

void UXFaux3dFrame::OnKeyEvent(mojo::KeyEvent& event) {
  if (StepFrameByKey(event, currentFrame, Slice ? Slice->Frames : 0)) Fire(Clicked);
}

// --- the strip -----------------------------------------------------------------------------

UXFaux3dFrames::UXFaux3dFrames(std::shared_ptr<mojo::ImageSlice> slice) : Slice(std::move(slice)) {
  Core.ModifyAngle(0);
}

void UXFaux3dFrames::DrawShadow(mojo::Canvas& canvas, const SliceQuad& quad, float offset, int frame) {
  if (Slice) StackShadow(canvas, *this, *Slice, quad, offset, frame);
}

void UXFaux3dFrames::DrawFrame3(mojo::Canvas& canvas, float x, float y, float size, int frame) {
  if (!Slice) return;
  const SliceQuad q = StackQuad(Core, *Slice, x, y, size);
  const float d = Core.DepthStep;
  DrawShadow(canvas, q, 0.75f * d, frame);
  StackSlices(canvas, *this, *Slice, q, Slice->LastSlice, 3, 0.33f * d, frame);
}

void UXFaux3dFrames::OnRender(mojo::Canvas& canvas) {
  if (!HasSheet(Slice)) return;
  Core.ModifyAngle(1);
  NearestSampling nearest(canvas);
  const float pa = ParentAlpha();
  const int h = ControlHeight;
  canvas.Font(textFont);
  for (int i = 0; i < Slice->Frames; ++i) {
    const int x = 50 + COLUMN_WIDTH * i;
    if (i == currentFrame) {
      canvas.Alpha(pa * 0.25f);
      canvas.Color(mojo::Color::DarkGrey);  // itself, not a role
      canvas.DrawRect(float(x - 48), 0, 118, float(h - 28));
    }
    canvas.Alpha(pa);
    canvas.Color(mojo::Color::White);
    DrawFrame3(canvas, float(x), float(h - 50), 5, i);
    canvas.Alpha(i == HoverFrame ? pa * UXRoles().hoverAlpha : pa);
    canvas.Color(i == HoverFrame ? UXRoles().hover : UXRoles().face);
    canvas.DrawRect(float(x - 48), float(h - 30), 118, 28);
    canvas.Alpha(pa);
    if (i == currentFrame) {
      canvas.Color(UXRoles().accent);
      DrawFrame2(canvas, x - 48, h - 30, 118, 28);
    }
    canvas.Color(UXRoles().text);
    canvas.DrawText("Frame " + mojo::Str(i), float(x - 20), float(h - 25), 0, 0);
  }
}

void UXFaux3dFrames::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;
  const int frames = Slice ? Slice->Frames : 0;
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      // With no frames the bounds cross and a press past column 0 gives -1: no frame to draw.
      currentFrame = mojo::Clamp(MouseX / COLUMN_WIDTH, 0, frames - 1);
      Fire(Clicked);
      MouseHeld = true;
      break;
    case mojo::EventType::MouseUp: MouseHeld = false; break;
    case mojo::EventType::MouseMove: {
      const bool inside = 0 <= MouseX && MouseX <= ControlWidth && 0 <= MouseY && MouseY <= ControlHeight;
      Hover = inside;
      if (!inside) break;
      HoverFrame = MouseX / COLUMN_WIDTH;
      RequestRender();
      break;
    }
    case mojo::EventType::MouseWheel: ZoomByWheel(*this, Core, event); break;
    default: break;
  }
}

void UXFaux3dFrames::OnKeyEvent(mojo::KeyEvent& event) {
  if (StepFrameByKey(event, currentFrame, Slice ? Slice->Frames : 0)) Fire(Clicked);
}

}  // namespace zindle
