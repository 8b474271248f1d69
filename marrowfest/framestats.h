// What the game reports at exit about its pace: frames drawn, 60 Hz ticks run and the
// longest gap between two drawn frames, all on the platform clock.
#pragma once
#include <cstdint>
#include <string>

namespace my2dApp {

class FrameStats {
 public:
  void Frame();  // a frame was drawn now
  void Tick() { ++ticks_; }
  int64_t Frames() const { return frames_; }
  int64_t Ticks() const { return ticks_; }
  int64_t SlowestMicros() const { return slowest_; }
  // "frames: 3540, ticks: 3600, slowest frame: 41 ms"
  std::string Line() const;

 private:
  int64_t frames_ = 0, ticks_ = 0;
  int64_t last_ = -1, slowest_ = 0;
};

}  // namespace my2dApp
