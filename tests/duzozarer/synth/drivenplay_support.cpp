#include "drivenplay_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/timer.h"

namespace audio_test {

namespace {
constexpr size_t kBufferBytes = 2048;  // 512 stereo frames of 16-bit samples
}  // namespace

DrivenPlay::DrivenPlay(audio::Synth& synth, DeviceSchedule device, MainSchedule main)
    : synth_(synth), device_(device), main_(main) {
  if (device_.buffersAPull < 1) device_.buffersAPull = 1;
  if (main_.callsATurn < 1) main_.callsATurn = 1;
  nextPullFrame_ = FramesAfter(0);
  nextPull_ = nextPullFrame_ * 1000000 / 44100;
  nextTurn_ = TurnAfter(0);
  auto* manual = dynamic_cast<mojo::ManualClock*>(&mojo::CurrentClock());
  if (!manual || synth_.Output() != audio::SynthOutput::Driven) {
    ADD_FAILURE() << "a driven play needs a manual clock and a driven output";
    closed_ = true;
    return;
  }
  synth_.DriveProducer(this);
  {
    std::lock_guard<std::mutex> guard(handover_);
    producerRuns_ = true;  // until its first wait
  }
  manual->Advance(2000);  // the run loop's first turn: the audio timer starts the producer
  mojo::TimerQueue::Get().FireDue();
  if (!synth_.ProducerRunning()) {
    ADD_FAILURE() << "the producer did not start";
    closed_ = true;
    return;
  }
  std::unique_lock<std::mutex> hold(handover_);
  if (!turn_.wait_for(hold, std::chrono::minutes(1), [&] { return !producerRuns_; })) {
    std::fprintf(stderr, "the producer did not come to its first wait\n");
    std::abort();
  }
}

DrivenPlay::~DrivenPlay() { Close(); }

int DrivenPlay::BuffersOf(int64_t pull) const {
  return device_.buffersOf ? std::max(device_.buffersOf(pull), 1) : device_.buffersAPull;
}

int64_t DrivenPlay::FramesAfter(int64_t pull) const {
  return device_.framesApart > 0 ? device_.framesApart : 512 * int64_t(BuffersOf(pull));
}

int64_t DrivenPlay::Now() const {
  std::lock_guard<std::mutex> guard(handover_);
  return now_;
}

int64_t DrivenPlay::FramesOut() const { return int64_t(synth_.Ring.ReadCount.load() / 2); }

bool DrivenPlay::RunUntil(const std::function<bool()>& done, int64_t limitMicros) {
  const int64_t end = Now() + limitMicros;
  while (!done()) {
    if (closed_) return false;
    bool ready;
    int64_t deadline;
    {
      std::lock_guard<std::mutex> guard(handover_);
      ready = ready_ && ready_();
      deadline = deadline_;
    }
    if (ready) {
      Resume();
      continue;
    }
    const int64_t t = std::min({nextPull_, nextTurn_, deadline});
    if (t > end) return false;
    {
      std::lock_guard<std::mutex> guard(handover_);
      now_ = std::max(now_, t);  // a device's wait may have moved it on
    }
    // At one time: the device first, then the main thread, then the producer's timeout.
    if (t == nextPull_) Pull();
    else if (t == nextTurn_) Turn();
    else Resume();
  }
  return true;
}

void DrivenPlay::RunFor(int64_t micros) {
  const int64_t end = Now() + micros;
  RunUntil([&] { return std::min(nextPull_, nextTurn_) > end; }, micros + 1);
}

void DrivenPlay::Pull() {
  const uint32_t before = synth_.Ring.Queued();
  const int buffers = BuffersOf(pulls_);
  std::string bytes(kBufferBytes * size_t(buffers), '\0');
  // The buffers of one pull come at one time on the driven clock: the ring sees them as one.
  const int64_t at = now_;
  for (int b = 0; b < buffers; ++b) {
    DeviceWait(uint32_t(kBufferBytes / 2));
    synth_.Ring.Drain(reinterpret_cast<uint8_t*>(bytes.data()) + kBufferBytes * size_t(b), int(kBufferBytes),
                      at);
  }
  written_ += bytes;
  nextPullFrame_ += FramesAfter(++pulls_);
  nextPull_ = nextPullFrame_ * 1000000 / 44100;
  if (onPull) onPull(before);
}

// The device's wait for a buffer the ring lacks (RingBuffer::WaitForData): a producer free to
// mix queues it at once on this clock; one parked until a timeout (a hold polling for its
// call) goes on at that timeout, when it falls within the wait.
void DrivenPlay::DeviceWait(uint32_t samples) {
  const int64_t until = now_ + audio::RingBuffer::DEVICE_WAIT_MICROS;
  while (synth_.Ring.WaitsFor(samples)) {
    bool ready;
    int64_t deadline;
    {
      std::lock_guard<std::mutex> guard(handover_);
      ready = ready_ && ready_();
      deadline = deadline_;
    }
    if (!ready) {
      if (deadline > until) return;
      std::lock_guard<std::mutex> guard(handover_);
      now_ = std::max(now_, deadline);
    }
    Resume();
  }
}

void DrivenPlay::Turn() {
  ++turns_;
  for (int c = 0; c < main_.callsATurn; ++c) synth_.RunQueuedCalls();
  if (onTurn) onTurn();
  nextTurn_ = TurnAfter(nextTurn_);
}

int64_t DrivenPlay::TurnAfter(int64_t turn) const {
  const int64_t next = turn + main_.turnMicros;
  const int64_t stallEnd = main_.stallFrom + main_.stallMicros;
  return main_.stallFrom >= 0 && next >= main_.stallFrom && next < stallEnd ? stallEnd : next;
}

void DrivenPlay::Resume() {
  std::unique_lock<std::mutex> hold(handover_);
  producerRuns_ = true;
  turn_.notify_all();
  if (!turn_.wait_for(hold, std::chrono::minutes(1), [&] { return !producerRuns_; })) {
    std::fprintf(stderr, "the producer did not come back to a wait\n");
    std::abort();
  }
}

void DrivenPlay::Park(const std::function<bool()>& ready, std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> hold(handover_);
  if (closing_) return;
  ready_ = ready;
  deadline_ = now_ + timeout.count();
  producerRuns_ = false;
  turn_.notify_all();
  // A close that did not come through Close (the synthesizer's own) ends the run too.
  while (!turn_.wait_for(hold, std::chrono::milliseconds(20), [&] { return producerRuns_ || closing_; }))
    if (synth_.Ring.Stopping()) break;
  ready_ = nullptr;
}

bool DrivenPlay::ForRoom(audio::RingBuffer& ring, uint32_t below, std::chrono::microseconds timeout) {
  Park([&ring, below] { return ring.Stopping() || ring.Queued() < below; }, timeout);
  return !ring.Stopping();
}

void DrivenPlay::ForCall(audio::StateLock& lock, std::condition_variable_any&,
                         std::chrono::microseconds timeout, const std::function<bool()>& answered) {
  lock.unlock();
  Park(answered, timeout);
  lock.lock();
}

void DrivenPlay::Close() {
  if (closed_) return;
  closed_ = true;
  synth_.Ring.StopWaiting(true);  // the producer sees it where it stands, and ends
  {
    std::lock_guard<std::mutex> guard(handover_);
    closing_ = true;
    producerRuns_ = true;
  }
  turn_.notify_all();
  synth_.CloseAudio();
  synth_.DriveProducer(nullptr);
}

}  // namespace audio_test
