// UXVertical: a vertical fader, value 0 at the bottom and 1 at the top, set by pressing or
// dragging, by the wheel and by the arrow keys, over an optional dark groove and a light bar
// up to the thumb. The base of the centred and picture-thumb kinds; the helpers below are
// shared with the horizontal slider.
#pragma once
#include <climits>
#include <cstdint>
#include <memory>

#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/core/control.h"
#include "zindle/core/farpixels.h"

namespace zindle {

// Arrow keys on a slider: +1 for Up and Right, -1 for Down and Left, 0 for any other key.
int SliderKeyDirection(int key);
// 0.1 with either Shift, else 0.01.
float SliderKeyStep(int modifiers);
// A jump to the end (or the centre): either Command key, or Control, which desktops leave
// to applications.
bool SliderKeyJump(int modifiers);

// What the vertical and horizontal faders share: the thumb, groove and light sizes, the
// thumb colour (kept in TextColor), the designer overlay and the focus outline.
class UXSliderBase : public UXControl {
 public:
  UXSliderBase() { designFrame = true; }
  int thumbSize = 20;
  int Travel = 0;  // the track's length less the thumb, from the last resize
  int centerHole = 4;
  int HoleWidth = 8;
  int centerLight = 3;
  int LightWidth = 6;

  void ThumbColor(const mojo::Color& c) { textColor = c; }
  mojo::Color ThumbColor() const { return textColor; }
  // Travel follows at the next resize. Kept within 0..FAR_PIXELS: no thumb is taller than
  // a laid-out control can be, and the track's length stays an int.
  void ThumbSize(float v) { thumbSize = int(mojo::Clamp<int64_t>(mojo::Trunc(v), 0, FAR_PIXELS)); }
  float ThumbSize() const { return float(thumbSize); }
  // Half the groove's width; 0 or less draws none. The width saturates.
  void CenterHole(int n) {
    centerHole = n;
    HoleWidth = Twice(n);
  }
  // Half the light bar's width; 0 or less draws none. The width saturates.
  void CenterLight(int n) {
    centerLight = n;
    LightWidth = Twice(n);
  }

  // The design text at (x + 2, y + 2), the frame outline faded.
  // Two outlines of the inner rectangle in TextColor at half the page alpha.
  void OnDrawFocus(mojo::Canvas& canvas) override;
  // After every change by mouse, wheel or keys, before the change callback; never called
  // by the Value setters.
  virtual void OnClicked() {}

 protected:
  // FGColor over the frame rectangle (unless unset), then FGImage stretched over it in White.
  void DrawFrameFill(mojo::Canvas& canvas);
  // The page alpha, dimmed when disabled.
  float DrawAlpha() { return ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha); }
  // A vertical wheel step moves `position` by -0.001 x y, then by `sign` x 0.01 x y
  // (clamped), and tells the owner; false when the step has no vertical part.
  bool WheelStep(mojo::MouseEvent& event, float& position, float sign, const Callback& changed);

 private:
  static int Twice(int n) { return mojo::SaturateInt(2 * int64_t(n)); }
};

class UXVertical : public UXSliderBase {
 public:
  UXVertical();
  explicit UXVertical(std::shared_ptr<mojo::Image> picture);

  Callback Pressed;       // a press set the value
  Callback ValueChanged;  // every change by mouse, wheel or keys, and the plain Value setter
  Callback Released;      // mouse-up, and after each wheel step
  float value = 1.0f;     // the thumb's position 0..1, 0 at the bottom
  float PointerX = 0;
  float PointerLevel = 0;

  // --- virtual operations added here, in order ---------------------------------------
  virtual void Value(float v);
  virtual float Value();
  virtual void OnDrawLight(mojo::Canvas& canvas);
  virtual void OnDrawHole(mojo::Canvas& canvas);
  virtual void OnDrawBackground(mojo::Canvas& canvas);

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  void OnResize() override { Travel = InnerHeight - thumbSize; }

  // --- shared drawing steps of the kinds ----------------------------------------------
  // The thumb's top edge.
  float ThumbTop() const { return float(InnerBottom - thumbSize) - float(Travel) * value; }
  // The page alpha (dimmed when disabled), the background, the groove and the light.
  void DrawTrack(mojo::Canvas& canvas);
  // The thumb in ThumbColor: filled while hovered, else outlined.
  void DrawThumb(mojo::Canvas& canvas);
  // BGColor over the inner rectangle (with BGImage in it), or BGImage alone in White.
  void DrawBackPlate(mojo::Canvas& canvas);

 protected:
  // The arrow keys; the centred kinds stop at the middle on a jump.
  void KeyMove(mojo::KeyEvent& event, bool centred);
};

}  // namespace zindle
