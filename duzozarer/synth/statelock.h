// The synthesizer's state lock: a recursive mutex that knows which thread holds it, so the
// rule "whoever touches the state while the producer may run holds the lock" is checked
// where the state is reached, not only written down. It is a capability of clang's
// thread-safety analysis: what it guards (GUARDED_BY) and the entries that need it held
// (REQUIRES) do not build where it is not held, as far as the compiler can see; the run-time
// asserts stay for what it cannot (a callback run under the lock, a hold returned by a call).
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/threadsafety.h"

namespace audio {

class CAPABILITY("mutex") StateLock {
 public:
  // The analysis takes these for what they are named; their bodies keep the count.
  void lock() ACQUIRE() NO_THREAD_SAFETY_ANALYSIS {
    mutex_.lock();
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  bool try_lock() TRY_ACQUIRE(true) NO_THREAD_SAFETY_ANALYSIS {
    if (!mutex_.try_lock()) return false;
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  void unlock() RELEASE() NO_THREAD_SAFETY_ANALYSIS {
    if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }
  // Only the holder writes its own id, and clears it before letting go: a thread reads its
  // own id here exactly while it holds the lock.
  bool HeldByCaller() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
  // Whether the caller holds it exactly once: then a wait on it lets it go for others.
  bool HeldOnceByCaller() const { return HeldByCaller() && depth_ == 1; }

  // Lets go of every hold the caller has (none: nothing) and gives back how many there were,
  // for Reacquire. For work that must not hold up the others, such as file reading and
  // writing or a pause, wherever it is called from.
  int ReleaseAll() {
    if (!HeldByCaller()) return 0;
    const int depth = depth_;
    depth_ = 0;
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    for (int i = 0; i < depth; ++i) mutex_.unlock();
    return depth;
  }
  void Reacquire(int depth) {
    if (depth <= 0) return;
    for (int i = 0; i < depth; ++i) mutex_.lock();
    depth_ = depth;
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }

 private:
  std::recursive_mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // guarded by mutex_
};

using SynthLock = std::unique_lock<StateLock>;

// A hold for a scope that the analysis sees (it does not follow a SynthLock returned by a
// call such as Synth::Lock()).
class SCOPED_CAPABILITY StateHold {
 public:
  explicit StateHold(StateLock& lock) ACQUIRE(lock) : lock_(lock) { lock_.lock(); }
  ~StateHold() RELEASE() { lock_.unlock(); }
  StateHold(const StateHold&) = delete;
  StateHold& operator=(const StateHold&) = delete;

 private:
  StateLock& lock_;
};

// The caller's holds let go for a scope and taken again at its end. The analysis sees the
// lock let go for the scope, so nothing it guards is reached inside; it is to be held where
// the scope opens (a caller that may not hold it takes a StateHold first).
class SCOPED_CAPABILITY StateUnlock {
 public:
  explicit StateUnlock(StateLock& lock) RELEASE(lock) : lock_(lock), depth_(lock.ReleaseAll()) {}
  ~StateUnlock() RELEASE() { lock_.Reacquire(depth_); }
  StateUnlock(const StateUnlock&) = delete;
  StateUnlock& operator=(const StateUnlock&) = delete;

 private:
  StateLock& lock_;
  int depth_;
};

}  // namespace audio
