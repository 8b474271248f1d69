#include "platform/timer.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace mojo {

Timer::Timer(double hz, std::function<void()> fired) : hz_(hz), fired_(std::move(fired)) {
  periodMicros_ = hz > 0 ? std::max<int64_t>(1, static_cast<int64_t>(std::llround(1e6 / hz))) : 0;
  nextDue_ = Microsecs() + periodMicros_;
  if (periodMicros_ > 0) TimerQueue::Get().Add(this);
  else cancelled_ = true;
}

Timer::~Timer() { Cancel(); }

void Timer::Cancel() {
  if (!cancelled_) {
    cancelled_ = true;
    TimerQueue::Get().Remove(this);
  }
}

TimerQueue& TimerQueue::Get() {
  static TimerQueue queue;
  return queue;
}

void TimerQueue::Add(Timer* t) { timers_.push_back(t); }

void TimerQueue::Remove(Timer* t) {
  auto it = std::find(timers_.begin(), timers_.end(), t);
  if (it != timers_.end()) timers_.erase(it);
}

int64_t TimerQueue::NextDeadline() const {
  int64_t best = -1;
  for (const Timer* t : timers_) {
    if (t->suspended_) continue;
    if (best < 0 || t->nextDue_ < best) best = t->nextDue_;
  }
  return best;
}

// The live timer due earliest by now, its backlog first cut to the bound. Searched afresh
// for every firing, as a callback may create, cancel, suspend or destroy timers.
Timer* TimerQueue::EarliestDue(int64_t now) {
  Timer* best = nullptr;
  for (Timer* t : timers_) {
    if (t->suspended_ || t->nextDue_ > now) continue;
    const int64_t late = now - t->nextDue_;
    if (late >= MAX_BACKLOG_MICROS)
      t->nextDue_ += ((late - MAX_BACKLOG_MICROS) / t->periodMicros_ + 1) * t->periodMicros_;
    if (!best || t->nextDue_ < best->nextDue_) best = t;
  }
  return best;
}

int TimerQueue::FireDue() {
  // Only what is due at the start of the turn: a slow callback cannot keep the turn going.
  const int64_t now = Microsecs();
  int count = 0;
  while (Timer* t = EarliestDue(now)) {
    t->nextDue_ += t->periodMicros_;
    ++count;
    if (t->fired_) t->fired_();
  }
  return count;
}

}  // namespace mojo
