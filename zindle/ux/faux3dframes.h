// Viewers of sprite-stack sheets (platform/imageslice.h): each frame of the sheet is a
// stack of slices drawn one above the other through a Faux3dCore projection, so the object
// looks solid and can be turned. UXFaux3dFrame shows one frame large, turned by dragging,
// with a shadow and timed playback; UXFaux3dFrames shows every frame side by side, slowly
// turning, and lets the user pick one. Both fire Clicked when their frame changes.
// While playing, the single viewer wakes the loop for the render its next frame is due in,
// so playback runs on a page nothing else redraws.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/imageslice.h"
#include "zindle/core/control.h"
#include "zindle/faux3dcore.h"

namespace mojo {
class Timer;
}

namespace zindle {

// The four corners (x0, y0 .. x3, y3) of one slice's quad.
using SliceQuad = std::array<float, 8>;

class UXFaux3dFrame : public UXControl {
 public:
  explicit UXFaux3dFrame(std::shared_ptr<mojo::ImageSlice> slice);
  ~UXFaux3dFrame() override;

  std::shared_ptr<mojo::ImageSlice> Slice;
  Faux3dCore Core;
  int currentFrame = 0;
  int showMaxSlice = 42;  // the highest slice drawn
  bool playing = false;
  // Milliseconds on the 64-bit clock (Microsecs / 1000): the int millisecond count wraps
  // after 24.8 days, and a deadline on it would never come again.
  int64_t NextFrameTime = 0;
  int FrameDelay = 300;
  int LastMouseX = 0, LastMouseY = 0;
  int AnchorX = 0, AnchorY = 0;  // where the drag started or last turned back

  void CurrentFrame(int i) { currentFrame = i; }
  int CurrentFrame() const { return currentFrame; }
  // Kept within 0..LastSlice.
  void ShowMaxSlice(int n);
  // Starting asks for the render the first step needs; stopping lets the loop sleep.
  void Playing(bool flag);
  bool Playing() const { return playing; }
  int MaxSlices() const { return Slice ? Slice->SliceHeight : 0; }

  // The stack of one frame centred on (x, y), slice cells `size` screen units a pixel.
  void DrawFrame4(mojo::Canvas& canvas, float x, float y, float size, int frame);
  void DrawShadow(mojo::Canvas& canvas, const SliceQuad& quad, float offset, int frame);

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;

 private:
  // One shot at the first microsecond at which the step is due (NextFrameTime passed); the
  // render it asks for steps and sets the next one. Gone while not playing, and it stops at
  // a tick that finds the viewer unseen: its next render starts it again.
  std::unique_ptr<mojo::Timer> wake_;
  int64_t wakeFor_ = 0;  // the NextFrameTime it was set for
  void WakeForNextFrame();
  void Woken();
};

class UXFaux3dFrames : public UXControl {
 public:
  static constexpr int COLUMN_WIDTH = 120;

  explicit UXFaux3dFrames(std::shared_ptr<mojo::ImageSlice> slice);

  std::shared_ptr<mojo::ImageSlice> Slice;
  Faux3dCore Core;
  int HoverFrame = 0;  // the column under the pointer at the last move inside
  int currentFrame = 0;

  void CurrentFrame(int i) { currentFrame = i; }
  int CurrentFrame() const { return currentFrame; }

  void DrawFrame3(mojo::Canvas& canvas, float x, float y, float size, int frame);
  void DrawShadow(mojo::Canvas& canvas, const SliceQuad& quad, float offset, int frame);

  // Turns the stacks a degree a render.
  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
};

}  // namespace zindle
