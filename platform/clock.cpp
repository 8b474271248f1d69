#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/maths.h"

namespace mojo {

namespace {
SystemClock gSystemClock;
Clock* gClock = &gSystemClock;
const auto gStart = std::chrono::steady_clock::now();
}  // namespace

int64_t SystemClock::Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - gStart).count();
}

void SystemClock::SleepMicros(int64_t us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void SetClock(Clock* clock) { gClock = clock ? clock : &gSystemClock; }
Clock& CurrentClock() { return *gClock; }

ScopedManualClock::ScopedManualClock(int64_t startMicros) : clock_(startMicros), previous_(gClock) {
  SetClock(&clock_);
}
ScopedManualClock::~ScopedManualClock() { SetClock(previous_); }

int Millisecs() { return static_cast<int>(static_cast<uint32_t>(gClock->Micros() / 1000)); }
int64_t Microsecs() { return gClock->Micros(); }
void Sleep(double seconds) { gClock->SleepMicros(TruncLong(seconds * 1e6)); }

}  // namespace mojo
