// The queue of mixed samples between the producer (the synthesizer's mixing thread, or the
// main thread's timer where there is no device) and the audio device's thread (consumer). One
// mutex guards the queue; the two counters only grow and are read with unsigned 32-bit
// arithmetic, so their difference stays right when they wrap after hours.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace audio {

struct RingBuffer {
  std::mutex Lock;
  std::deque<double> Queue;             // interleaved L,R, oldest first
  std::atomic<uint32_t> ReadCount{0};   // samples handed to the device
  std::atomic<uint32_t> WriteCount{0};  // samples pushed
  // Buffers filled with silence for want of data, once data had started to flow (the wait
  // before the first push is no underrun).
  std::atomic<uint32_t> Underruns{0};
  // How the device pulls: the requests that come within BURST_GAP_MICROS of the one before
  // make one pull (a sound server with a large buffer asks for several buffers at once).
  // When set, every value pushed is appended here too, under the lock (a record of what a
  // producer mixed; read it under the lock or once the producer is stopped).
  std::vector<double>* Tap = nullptr;

  // Samples queued ahead of the device (modulo 2^32).
  uint32_t Queued() const { return WriteCount.load() - ReadCount.load(); }

  // Appends count values at the back, under the lock.
  void Push(const double* values, int count);

  // The device's fill callback (user data = the ring). len is in bytes of signed 16-bit samples.
  // Writes silence and takes nothing unless a whole buffer is queued; false on an underrun.
  // A buffer taken wakes a producer waiting in WaitForRoom.
  // The callback times the requests on the system clock (a device keeps real time, whatever
  // clock a test installs); Drain takes the time of the request, or ON_ITS_OWN for one that
  // is a pull by itself. The callback first gives the producer DEVICE_WAIT_MICROS to queue
  // a buffer it lacks (WaitForData).
  static void Callback(void* userdata, uint8_t* stream, int len);
  static constexpr int64_t ON_ITS_OWN = INT64_MIN;
  bool Drain(uint8_t* stream, int len, int64_t atMicros = ON_ITS_OWN);
  static constexpr int64_t BURST_GAP_MICROS = 2900;  // a quarter of a 512-frame buffer
  // A sound server with a large buffer may at times ask for more than any pull before (a
  // second at once where it took half a second), more than is queued. The producer mixes a
  // buffer in far less than its length, so the device waits for it rather than play silence:
  // until `samples` are queued, for at most `timeout`, once data flows and while the producer
  // runs (not before the first push, nor once stopping). A producer holding at a callback's
  // step goes on within its poll once the device has taken what was queued (Synth::HoldForCall),
  // so the wait outlasts it. A wait that ends short leaves the underrun to Drain. The wait is
  // below BURST_GAP_MICROS, so the waited pull stays one pull.
  static constexpr int64_t DEVICE_WAIT_MICROS = 2000;
  void WaitForData(uint32_t samples, std::chrono::microseconds timeout);
  bool WaitsFor(uint32_t samples);  // whether the device would wait for `samples` now
  // The samples of the largest pull since the last call, taken or not (0: no request), and
  // the count starts again.
  uint32_t TakeLargestPull();
  // The device's sample for a mixed value (what Drain writes).
  static int16_t DeviceSample(double v);

  // The producer's pace: blocks until fewer than `below` samples are queued, StopWaiting(true)
  // was called or the timeout passed. False once stopped.
  bool WaitForRoom(uint32_t below, std::chrono::microseconds timeout);
  void StopWaiting(bool stop);
  bool Stopping();  // StopWaiting(true) was called last

 private:
  bool WaitsForLocked(uint32_t samples) const {
    return !stopWaiting_ && WriteCount.load() != 0 && Queue.size() < samples;
  }
  std::condition_variable drained_;
  std::condition_variable pushed_;
  bool stopWaiting_ = false;
  int64_t lastRequestMicros_ = 0;
  bool requested_ = false;
  uint32_t pull_ = 0, largestPull_ = 0;
};

}  // namespace audio
