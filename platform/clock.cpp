#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/maths.h"

namespace mojo {

namespace {
// Never destroyed: a thread still reading the time while exit tears the statics down (or a
// static whose destructor reads it) finds a live clock.
union SystemClockStorage {
  constexpr SystemClockStorage() : clock() {}
  ~SystemClockStorage() {}
  SystemClock clock;
};
constinit SystemClockStorage gSystemClock;
Clock* gClock = &gSystemClock.clock;
const auto gStart = std::chrono::steady_clock::now();
}  // namespace

int64_t SystemClock::Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - gStart).count();
}

void SystemClock::SleepMicros(int64_t us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void SetClock(Clock* clock) { gClock = clock ? clock : &gSystemClock.clock; }
Clock& CurrentClock() { return *gClock; }

ScopedManualClock::ScopedManualClock(int64_t startMicros) : clock_(startMicros), previous_(gClock) {
  SetClock(&clock_);
}
ScopedManualClock::~ScopedManualClock() { SetClock(previous_); }

int Millisecs() { return static_cast<int>(static_cast<uint32_t>(gClock->Micros() / 1000)); }
int64_t Microsecs() { return gClock->Micros(); }
void Sleep(double seconds) { gClock->SleepMicros(TruncLong(seconds * 1e6)); }

}  // namespace mojo
