// Time for the whole program, read through one replaceable clock so that tests can
// drive timers, envelopes and sequencers by hand.
#pragma once
#include <atomic>
#include <cstdint>

namespace mojo {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t Micros() = 0;  // a monotonic count of microseconds
  virtual void SleepMicros(int64_t us) = 0;
};

// The steady system clock.
class SystemClock : public Clock {
 public:
  int64_t Micros() override;
  void SleepMicros(int64_t us) override;
};

// A clock that only moves when told to; sleeping advances it at once. Atomic: a test's main
// thread moves it while the synthesizer's producer reads it.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t startMicros = 0) : now_(startMicros) {}
  int64_t Micros() override { return now_; }
  void SleepMicros(int64_t us) override {
    if (us > 0) now_ += us;
  }
  void Set(int64_t us) { now_ = us; }
  void Advance(int64_t us) { now_ += us; }
  void AdvanceMillis(int64_t ms) { now_ += ms * 1000; }

 private:
  std::atomic<int64_t> now_;
};

// Installs a clock; nullptr goes back to the system clock. The caller keeps ownership.
void SetClock(Clock* clock);
Clock& CurrentClock();

// Scope guard for tests: installs a manual clock and restores the previous one.
class ScopedManualClock {
 public:
  explicit ScopedManualClock(int64_t startMicros = 0);
  ~ScopedManualClock();
  ManualClock& operator*() { return clock_; }
  ManualClock* operator->() { return &clock_; }

 private:
  ManualClock clock_;
  Clock* previous_;
};

// A thread other than the main one that reads the clock (the synthesizer's producer) holds
// one for its life. None may be left once exit begins: what such a thread reads next, its
// owner's state and the statics, is being destroyed. Exit with one left prints the count
// and aborts, so a program that ends without joining its threads fails where it ends.
class ClockClient {
 public:
  ClockClient();
  ~ClockClient();
  ClockClient(const ClockClient&) = delete;
  ClockClient& operator=(const ClockClient&) = delete;
  static int Count();
  // Prints the count and aborts when a client is left: exit runs it, and so does every other
  // way the process ends.
  static void CheckNoneLeft();
};

int Millisecs();  // milliseconds since start; wraps like the platform's Int
// A Microsecs reading as Millisecs gives it.
constexpr int MillisecsOf(int64_t micros) { return static_cast<int>(static_cast<uint32_t>(micros / 1000)); }
// The milliseconds from `then` to `now`, two Millisecs readings: right across the count's wrap.
constexpr int MillisSince(int now, int then) {
  return static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
int64_t Microsecs();  // microseconds since start, signed 64-bit
void Sleep(double seconds);

}  // namespace mojo
