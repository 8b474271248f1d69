// UXHorizontal: a horizontal fader, value 0 at the left and 1 at the right, with an integer
// range mapped onto it (0..100 by default). Built like UXVertical: press, drag, wheel and
// arrow keys, a groove and a light bar from the left end or from the middle.
#pragma once
#include <cstdint>
#include <memory>

#include "zindle/ux/vertical.h"

namespace zindle {

class UXHorizontal : public UXSliderBase {
 public:
  UXHorizontal();
  // The picture becomes the track, drawn over the frame rectangle.
  explicit UXHorizontal(std::shared_ptr<mojo::Image> picture);

  Callback ValueChanged;  // every change by mouse, wheel or keys
  int RangeMin = 0;
  // max - min: 64 bits, as INT_MIN..INT_MAX spans more than an int holds.
  int64_t RangeSpan = 100;
  float Position = 1.0f;  // 1 - value: 0 puts the thumb at the right end
  float PointerLevel = 0;
  float PointerY = 0;
  bool lightToCenter = false;

  // --- virtual operations added here, in order ---------------------------------------
  virtual void Value(float v) { Position = mojo::Clamp(1.0f - v, 0.0f, 1.0f); }
  virtual float Value() { return 1.0f - Position; }
  // An empty range (min = max) maps every number to value 0.
  virtual void Range(int n);
  virtual int Range();
  virtual void OnDrawLight(mojo::Canvas& canvas);
  virtual void OnDrawHole(mojo::Canvas& canvas);
  virtual void OnDrawBackground(mojo::Canvas& canvas);

  // The thumb goes to the right end (value 1).
  void SetRange(int min, int max);
  void LightToCenter(bool flag) { lightToCenter = flag; }
  // The thumb's left edge.
  float ThumbLeft() const { return float(InnerRight - thumbSize) - float(Travel) * Position; }

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  void OnResize() override { Travel = InnerWidth - thumbSize; }
};

}  // namespace zindle
