#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/maths.h"
#include "platform/strings.h"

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

constinit std::atomic<int> gClients{0};

}  // namespace

void ClockClient::CheckNoneLeft() {
  const int left = gClients.load();
  if (left == 0) return;
  Print("Clock: " + Str(left) + " thread(s) still running at exit");
  std::abort();
}

ClockClient::ClockClient() {
  // Registered at the first client, so it runs before the destructors of every static made
  // until then.
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(CheckNoneLeft); });
  ++gClients;
}
ClockClient::~ClockClient() { --gClients; }
int ClockClient::Count() { return gClients.load(); }

int64_t SystemClock::Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - gStart)
      .count();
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

int Millisecs() { return MillisecsOf(gClock->Micros()); }
int64_t Microsecs() { return gClock->Micros(); }
void Sleep(double seconds) { gClock->SleepMicros(TruncLong(seconds * 1e6)); }

}  // namespace mojo
