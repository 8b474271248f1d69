// Main-thread timers. The run loop pumps the queue: it asks for the next deadline,
// waits for it (or for an event), then fires what is due. No extra thread. A late timer
// catches up within the turn, up to MAX_BACKLOG_MICROS of missed periods.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace mojo {

class TimerQueue;

class Timer {
 public:
  // Fires `fired` hz times a second on the main thread, from the next period on.
  Timer(double hz, std::function<void()> fired);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Cancel();
  bool Cancelled() const { return cancelled_; }
  void Suspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }
  double Hertz() const { return hz_; }

 private:
  friend class TimerQueue;
  double hz_;
  int64_t periodMicros_;
  int64_t nextDue_;
  bool cancelled_ = false;
  bool suspended_ = false;
  std::function<void()> fired_;
};

class TimerQueue {
 public:
  static TimerQueue& Get();

  // Periods missed beyond this are dropped, so a pause or a stopped debugger does not
  // replay seconds of ticks. Timers keep their phase.
  static constexpr int64_t MAX_BACKLOG_MICROS = 250000;

  // The Microsecs() time at which the earliest live timer is due, or -1 when there is none.
  int64_t NextDeadline() const;
  // Fires every period that has fallen due by now, earliest first (creation order on a
  // tie), so a late timer runs each one it missed. Returns how many fired.
  int FireDue();
  size_t Count() const { return timers_.size(); }

 private:
  friend class Timer;
  void Add(Timer* t);
  void Remove(Timer* t);
  Timer* EarliestDue(int64_t now);
  std::vector<Timer*> timers_;  // creation order
};

}  // namespace mojo
