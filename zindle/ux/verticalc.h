// UXVerticalC: the centred vertical fader, value -1..1 with 0 in the middle. The position
// field stays 0..1; Value translates it, and a jump key stops at the middle first.
#pragma once
#include "zindle/ux/vertical.h"

namespace zindle {

class UXVerticalC : public UXVertical {
 public:
  UXVerticalC();

  // Stores the position v x 0.5 + 0.5, unclamped and without a callback.
  void Value(float v) override { value = v * 0.5f + 0.5f; }
  float Value() override { return value * 2.0f - 1.0f; }
  void OnKeyEvent(mojo::KeyEvent& event) override { KeyMove(event, true); }
  // From the thumb's centre to the middle line, upwards when the thumb is below it.
  void OnDrawLight(mojo::Canvas& canvas) override;
};

}  // namespace zindle
