#include "platform/timer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/clock.h"

namespace mojo {

namespace {

// Moves a late timer forward by whole periods until it is less than `bound` late: the
// periods before that are dropped, the timer stays on the grid of its start.
void SkipBacklog(int64_t& nextDue, int64_t period, int64_t now, int64_t bound) {
  const int64_t late = now - nextDue;
  if (late >= bound) nextDue += ((late - bound) / period + 1) * period;
}

}  // namespace

Timer::Timer(double hz, std::function<void()> fired) : hz_(hz), fired_(std::move(fired)) {
  const double period = 1e6 / hz;  // NaN for a NaN rate, infinite for one that underflows
  if (!(hz > 0) || !(period <= double(MAX_PERIOD_MICROS))) {
    cancelled_ = true;
    return;
  }
  periodMicros_ = std::llround(period);
  if (periodMicros_ < MIN_PERIOD_MICROS) {
    periodMicros_ = MIN_PERIOD_MICROS;
    hz_ = 1e6 / double(MIN_PERIOD_MICROS);
  }
  nextDue_ = Microsecs() + periodMicros_;
  TimerQueue::Get().Add(this);
}

Timer::~Timer() { Cancel(); }

void Timer::Cancel() {
  if (!cancelled_) {
    cancelled_ = true;
    TimerQueue::Get().Remove(this);
  }
}

TimerQueue& TimerQueue::Get() {
  // Built in place and never destroyed: no exit-time order can leave a timer's
  // unregistering with a destroyed queue.
  alignas(TimerQueue) static unsigned char storage[sizeof(TimerQueue)];
  static TimerQueue* queue = new (storage) TimerQueue;
  return *queue;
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
    SkipBacklog(t->nextDue_, t->periodMicros_, now, MAX_BACKLOG_MICROS);
    if (!best || t->nextDue_ < best->nextDue_) best = t;
  }
  return best;
}

void TimerQueue::DropBacklog(int64_t now, int64_t bound) {
  for (Timer* t : timers_)
    if (!t->suspended_) SkipBacklog(t->nextDue_, t->periodMicros_, now, bound);
}

int TimerQueue::FireDue() {
  // Only what is due at the start of the turn: a slow callback cannot keep the turn going.
  const int64_t now = Microsecs();
  int count = 0;
  while (Timer* t = EarliestDue(now)) {
    t->nextDue_ += t->periodMicros_;
    ++count;
    if (t->fired_) t->fired_();
    // Callbacks slower than their periods would otherwise fill every turn with catch-up.
    const int64_t after = Microsecs();
    if (after - now >= CATCH_UP_MICROS) {
      DropBacklog(after, CATCH_UP_MICROS);
      break;
    }
  }
  return count;
}

}  // namespace mojo
