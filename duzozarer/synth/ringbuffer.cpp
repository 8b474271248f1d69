/*
 * Carries mixed samples from a producer to the audio device's callback. Push appends and signals
 * pushed_, on which WaitForData sleeps; Drain takes a whole buffer or nothing and signals
 * drained_, on which WaitForRoom sleeps. Push and Drain move their counters while holding Lock, so
 * Queued agrees with the queue's size.
 */
#include "duzozarer/synth/ringbuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/clock.h"

namespace audio {

void RingBuffer::Push(const double* values, int count) {
  std::lock_guard<std::mutex> guard(Lock);
  Queue.insert(Queue.end(), values, values + count);
  if (Tap) Tap->insert(Tap->end(), values, values + count);
  WriteCount.fetch_add(uint32_t(count));
  pushed_.notify_one();
}

void RingBuffer::Callback(void* userdata, uint8_t* stream, int len) {
  static mojo::SystemClock deviceTime;
  auto* ring = static_cast<RingBuffer*>(userdata);
  const int64_t at = deviceTime.Micros();  // the request's time, before any wait
  if (len > 0) ring->WaitForData(uint32_t(len / 2), std::chrono::microseconds(DEVICE_WAIT_MICROS));
  ring->Drain(stream, len, at);
}

void RingBuffer::WaitForData(uint32_t samples, std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> hold(Lock);
  pushed_.wait_for(hold, timeout, [&] { return !WaitsForLocked(samples); });
}

bool RingBuffer::WaitsFor(uint32_t samples) {
  std::lock_guard<std::mutex> guard(Lock);
  return WaitsForLocked(samples);
}

// 1.0 gives 32767, 0.5 gives 16383 and -1.0 gives -32767; -32768 is never produced.
int16_t RingBuffer::DeviceSample(double v) {
  // NaN never gets here (the voices scrub it), but a bad value must not become a wild sample.
  if (std::isnan(v)) v = 0.0;
  v = std::clamp(v, -1.0, 1.0);
  return int16_t(v * 32767.0);  // truncation toward zero
}

bool RingBuffer::Drain(uint8_t* stream, int len, int64_t atMicros) {
  if (len <= 0) return true;
  std::memset(stream, 0, size_t(len));
  {
    std::lock_guard<std::mutex> guard(Lock);
    size_t n = size_t(len) / 2;
    const bool joins =
        atMicros != ON_ITS_OWN && requested_ && atMicros - lastRequestMicros_ <= BURST_GAP_MICROS;
    // Counted before the underrun check, so a request answered with silence counts too. Two timed
    // requests for 1024 samples 100 microseconds apart make one pull of 2048.
    pull_ = joins ? pull_ + uint32_t(n) : uint32_t(n);
    largestPull_ = std::max(largestPull_, pull_);
    lastRequestMicros_ = atMicros;
    requested_ = atMicros != ON_ITS_OWN;
    if (Queue.size() < n) {  // underrun: silence now, the queued samples wait
      if (WriteCount.load() != 0 || ReadCount.load() != 0) Underruns.fetch_add(1);
      return false;
    }
    for (size_t j = 0; j < n; ++j) {
      const int16_t s = DeviceSample(Queue.front());
      Queue.pop_front();
      std::memcpy(stream + 2 * j, &s, 2);  // little-endian target
    }
    ReadCount.fetch_add(uint32_t(n));
  }
  drained_.notify_one();
  return true;
}

uint32_t RingBuffer::TakeLargestPull() {
  std::lock_guard<std::mutex> guard(Lock);
  const uint32_t largest = largestPull_;
  // pull_ is kept, so a burst that goes on after this call reports its whole size.
  largestPull_ = 0;
  return largest;
}

bool RingBuffer::WaitForRoom(uint32_t below, std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> hold(Lock);
  drained_.wait_for(hold, timeout, [&] { return stopWaiting_ || Queued() < below; });
  // A timeout also returns true, so true does not prove there is room.
  return !stopWaiting_;
}

void RingBuffer::StopWaiting(bool stop) {
  {
    std::lock_guard<std::mutex> guard(Lock);
    // Set under the lock, so a waiter cannot miss the change between testing its condition and
    // going to sleep.
    stopWaiting_ = stop;
  }
  drained_.notify_all();
  pushed_.notify_all();
}

bool RingBuffer::Stopping() {
  std::lock_guard<std::mutex> guard(Lock);
  return stopWaiting_;
}

}  // namespace audio
