// The synthesizer's state lock: a recursive mutex that knows which thread holds it, so the
// rule "whoever touches the state while the producer may run holds the lock" is checked
// where the state is reached, not only written down.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

namespace audio {

class StateLock {
 public:
  void lock() {
    mutex_.lock();
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  void unlock() {
    if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }
  // Only the holder writes its own id, and clears it before letting go: a thread reads its
  // own id here exactly while it holds the lock.
  bool HeldByCaller() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

 private:
  std::recursive_mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // guarded by mutex_
};

using SynthLock = std::unique_lock<StateLock>;

}  // namespace audio

