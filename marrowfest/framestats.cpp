/*
 * Counts drawn frames and keeps the longest gap between two; a negative last_ means that no frame
 * has come yet.
 */
#include "marrowfest/framestats.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/strings.h"

namespace my2dApp {

void FrameStats::Frame() {
  const int64_t now = mojo::Microsecs();
  if (last_ >= 0) slowest_ = std::max(slowest_, now - last_);
  last_ = now;
  ++frames_;
}

std::string FrameStats::Line() const {
  // Adding 500 rounds to the nearest millisecond: 41499 gives 41, 41500 gives 42.
  return "frames: " + mojo::Str(frames_) + ", ticks: " + mojo::Str(ticks_) +
         ", slowest frame: " + mojo::Str((slowest_ + 500) / 1000) + " ms";
}

}  // namespace my2dApp
