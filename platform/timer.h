// Main-thread timers. The run loop pumps the queue: it asks for the next deadline,
// waits for it (or for an event), then fires what is due. No extra thread. A late timer
// catches up within the turn, up to MAX_BACKLOG_MICROS of missed periods, as long as the
// turn has not spent CATCH_UP_MICROS on its callbacks.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace mojo {

class TimerQueue;

class Timer {
 public:
  // Fires `fired` hz times a second on the main thread, from the next period on. A rate that
  // is not positive, or so slow that its period does not fit, makes a cancelled timer; one
  // faster than 1e6 / MIN_PERIOD_MICROS Hz runs at that rate.
  Timer(double hz, std::function<void()> fired);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Cancel();
  bool Cancelled() const { return cancelled_; }
  void Suspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }
  double Hertz() const { return hz_; }
  // The period in microseconds; 0 for a refused rate.
  int64_t PeriodMicros() const { return periodMicros_; }

  static constexpr int64_t MIN_PERIOD_MICROS = 1000;
  // About 292 years: a due time one period ahead never overflows.
  static constexpr int64_t MAX_PERIOD_MICROS = int64_t(1) << 53;

 private:
  friend class TimerQueue;
  double hz_;
  int64_t periodMicros_ = 0;
  int64_t nextDue_ = 0;
  bool cancelled_ = false;
  bool suspended_ = false;
  std::function<void()> fired_;
};

class TimerQueue {
 public:
  // The one queue. It is never destroyed, so a timer held by a static object may still
  // leave it while the program's statics are torn down.
  static TimerQueue& Get();

  // Periods missed beyond this are dropped, so a pause or a stopped debugger does not
  // replay seconds of ticks. Timers keep their phase.
  static constexpr int64_t MAX_BACKLOG_MICROS = 250000;
  // About one frame: once a turn's callbacks have taken this long on the loop's clock, the
  // turn fires nothing more, so events and drawing get their turn whatever the callbacks
  // cost. What is left due is carried to the next turn, but no more than this much of it.
  static constexpr int64_t CATCH_UP_MICROS = 16667;

  // The Microsecs() time at which the earliest live timer is due, or -1 when there is none.
  int64_t NextDeadline() const;
  // Fires every period that has fallen due by now, earliest first (creation order on a
  // tie), so a late timer runs each one it missed, until the callbacks have taken
  // CATCH_UP_MICROS. Returns how many fired.
  int FireDue();
  size_t Count() const { return timers_.size(); }

 private:
  friend class Timer;
  TimerQueue() = default;
  void Add(Timer* t);
  void Remove(Timer* t);
  Timer* EarliestDue(int64_t now);
  void DropBacklog(int64_t now, int64_t bound);
  std::vector<Timer*> timers_;  // creation order
};

}  // namespace mojo
