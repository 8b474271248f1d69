// A synthesizer's producer, its device and its main thread on one simulated clock the test
// drives, so that what the producer's timing rules give is the same on any machine, however
// loaded. The producer is the synthesizer's own thread running its own loop (SynthOutput::Driven);
// only its waits are the run's: each hands the turn back to the test, which moves the clock to
// the next event (a device pull, a main-thread turn, the wait's timeout) and lets the producer
// go on once its wait is over. One of the two threads runs at a time.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "duzozarer/synth/synth.h"

namespace audio_test {

// The device: `buffersAPull` buffers of 512 frames taken back to back (a sound server pulls
// several at once), or `buffersOf(pull)` for the pulls counted from 0 where it is set (a
// server's bursts vary), each pull `framesApart` frames of the clock after the one before
// (0: its own length, what the device played meanwhile). A buffer the ring lacks is waited for
// as the device's callback waits (DeviceWait).
struct DeviceSchedule {
  int buffersAPull = 1;
  int64_t framesApart = 0;
  int (*buffersOf)(int64_t pull) = nullptr;
};

// The main thread: a turn every `turnMicros` (RunQueuedCalls `callsATurn` times in a row, as
// the run loop's 500 Hz audio timer fires between two frames, then the test's own work), none
// from `stallFrom` for `stallMicros` (then one, late).
struct MainSchedule {
  int64_t turnMicros = 16667;
  int callsATurn = 1;
  int64_t stallFrom = -1;
  int64_t stallMicros = 0;
};

class DrivenPlay final : public audio::ProducerWaits {
 public:
  // `synth`: SynthOutput::Driven, set up, its producer not started. The run's first turn, at
  // 0, starts it (the installed manual clock moved on for the audio timer, as the run loop's
  // first turn does). The clock the envelopes read stays where the test has it.
  DrivenPlay(audio::Synth& synth, DeviceSchedule device = {}, MainSchedule main = {});
  ~DrivenPlay() override;  // Close()
  DrivenPlay(const DrivenPlay&) = delete;
  DrivenPlay& operator=(const DrivenPlay&) = delete;

  // Runs events until `done` holds (checked before each) or `limitMicros` of the clock have
  // passed; false then. A producer that does not come back to a wait within a minute of real
  // time has hung: the run fails and aborts.
  bool RunUntil(const std::function<bool()>& done, int64_t limitMicros = 600'000'000);
  void RunFor(int64_t micros);
  // Stops the producer and closes the output (Synth::CloseAudio); the producer's last fill
  // runs alone, as it would stopping a device.
  void Close();

  int64_t Now() const;                                     // microseconds since the first turn
  int64_t FramesOut() const;                               // frames the device has taken
  const std::string& Written() const { return written_; }  // the bytes the device wrote
  int Turns() const { return turns_; }
  int BuffersOf(int64_t pull) const;  // the buffers the device takes at a pull, from 0

  // The test's own work in each main-thread turn, after the queued calls.
  std::function<void()> onTurn;
  // After each pull, with the samples queued before it.
  std::function<void(uint32_t queuedBefore)> onPull;

  bool ForRoom(audio::RingBuffer& ring, uint32_t below, std::chrono::microseconds timeout) override;
  void ForCall(audio::StateLock& lock, std::condition_variable_any& callsRun,
               std::chrono::microseconds timeout, const std::function<bool()>& answered) override;

 private:
  void Park(const std::function<bool()>& ready, std::chrono::microseconds timeout);
  void Resume();
  void Pull();
  void DeviceWait(uint32_t samples);
  void Turn();
  int64_t FramesAfter(int64_t pull) const;
  int64_t TurnAfter(int64_t turn) const;

  audio::Synth& synth_;
  DeviceSchedule device_;
  MainSchedule main_;
  std::string written_;
  int64_t pulls_ = 0;
  int64_t nextPullFrame_ = 0;
  int64_t nextPull_ = 0;
  int64_t nextTurn_ = 0;
  int turns_ = 0;
  bool closed_ = false;
  // The hand-over between the test and the producer; everything below under it.
  mutable std::mutex handover_;
  std::condition_variable turn_;
  int64_t now_ = 0;
  bool producerRuns_ = false;  // the producer's turn: the test waits
  bool closing_ = false;       // waits return at once
  std::function<bool()> ready_;
  int64_t deadline_ = 0;
};

}  // namespace audio_test
