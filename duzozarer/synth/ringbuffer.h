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
  static void Callback(void* userdata, uint8_t* stream, int len);
  bool Drain(uint8_t* stream, int len);
  // The device's sample for a mixed value (what Drain writes).
  static int16_t DeviceSample(double v);

  // The producer's pace: blocks until fewer than `below` samples are queued, StopWaiting(true)
  // was called or the timeout passed. False once stopped.
  bool WaitForRoom(uint32_t below, std::chrono::microseconds timeout);
  void StopWaiting(bool stop);
  bool Stopping();  // StopWaiting(true) was called last

 private:
  std::condition_variable drained_;
  bool stopWaiting_ = false;
};

}  // namespace audio
