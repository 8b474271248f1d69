// The synthesizer: a main voice and up to sixteen numbered voices mixed in 512-frame fragments
// into a ring buffer, which the audio device drains on its own thread. With a device, a
// producer thread of the synthesizer's own keeps the ring topped up, so a stalled main thread
// does not starve the device; without one the 500 Hz timer does it on the main thread. With a
// device or its clocked stand-in, the sequencer and the control modulation are stepped by the
// audio produced (every 220.5 and 630 frames, where the fragments are mixed); offline, two
// main-thread timers step them (200 and 70 Hz) or the caller does.
//
// Threads: the producer holds Lock() for each fragment it mixes with its steps. Whoever else
// touches the synthesizer's state (voices, controls, switches, the sound slots) while the
// producer runs holds Lock() around it too, so a caller's group of changes lands between two
// fragments, as on one thread; debug builds check it at the synthesizer's entries
// (AssertHeld). A sequencer callback raised in the producer's step is run on the main thread
// by the audio timer, while the producer waits at that step (as long as the queue above the
// usual one lasts); a step on the main thread runs it at once. The game takes neither: it goes
// through the front (SynthFront), whose calls the producer runs before its next fragment, so
// nothing the main thread holds or fails to run holds up the mixing. The producer starts at
// the first turn of the run loop (the audio timer's first call); until then, and in the
// offline and clocked outputs, everything is the caller's thread's alone.
#pragma once
#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "duzozarer/synth/audiodevice.h"
#include "duzozarer/synth/controlblock.h"
#include "duzozarer/synth/ringbuffer.h"
#include "duzozarer/synth/sequencer.h"
#include "duzozarer/synth/soundset.h"
#include "duzozarer/synth/statelock.h"
#include "duzozarer/synth/synthfront.h"
#include "duzozarer/synth/voice.h"
#include "platform/audiodata.h"
#include "platform/colors.h"
#include "platform/stream.h"
#include "platform/timer.h"

namespace audio {

class SampleData;

// Where the rendered fragments go: the audio device; nowhere (offline rendering, where the
// caller drives FillAudioBuffer or UpdateAudio itself); or a device stand-in on the installed
// clock, which the 500 Hz timer drains at 44100 frames a second of that clock, keeping the last
// second it "played" (headless tests, where voices must play on, fade and end; and in place of
// a device that does not open, so the song keeps time); or a device the caller is (Driven): the
// producer and its timing rules as with a device, the caller draining the ring
// (RingBuffer::Drain) and pacing the producer's waits (ProducerWaits), each on one clock it
// drives, so that a test gets the same run on any machine.
enum class SynthOutput { Device, None, Clocked, Driven };

// How the producer waits: for room in the ring, and at a callback's step for the main thread
// to run it. With a device, on the ring's and the calls' condition variables; a driven output's
// caller puts in its own, on its clock. The producer's loop and hold are the same either way.
class ProducerWaits {
 public:
  virtual ~ProducerWaits() = default;
  // Until fewer than `below` samples are queued, the ring is stopping or `timeout` passed;
  // false once stopping.
  virtual bool ForRoom(RingBuffer& ring, uint32_t below, std::chrono::microseconds timeout) = 0;
  // `lock`, held once, let go until `answered` holds or `timeout` passed (`callsRun` is
  // notified as the main thread runs calls), then taken again.
  virtual void ForCall(StateLock& lock, std::condition_variable_any& callsRun,
                       std::chrono::microseconds timeout, const std::function<bool()>& answered) = 0;
};

// The song model and the sequencer are the synthesizer's own (its base class), so the
// game reaches them as synthesizer members: SongBPM, SectionPlay, CurrentSection, OnSectionStep.
class Synth : public Sequencer {
 public:
  static constexpr double FRAGMENT_SIZE = 512;
  static constexpr double FRAGMENT_SIZE2 = 1024;
  static constexpr double FREQUENCY = 44100;
  static constexpr double WRITE_AHEAD = 3072;
  // The producer keeps queued what the device may take at once: the most it asked for in one
  // go (requests within RingBuffer::BURST_GAP_MICROS of each other, DevicePull) since the
  // device opened, in whole buffers, no less than WRITE_AHEAD and at most DEVICE_AHEAD_MAX.
  // A device that takes a buffer at a time (a sound card, a server at a short latency) keeps
  // WRITE_AHEAD; a sound server with a large buffer asks for several buffers at once (3 to 4
  // at 100 ms, 8 at 200 ms, 42 at 1000 ms), and that is kept queued (DeviceAhead), even where
  // its bursts are mostly smaller. A pull is forgotten only once the device has taken
  // PULL_MEMORY samples without making it again (a server whose buffer shrank), and the
  // largest it made in that minute is kept instead: the queue comes down a step a minute,
  // through the pulls the server made on the way (89,088, then 36,864, then 22,528 samples).
  // A queue a minute too long costs a note's latency, never sound.
  // DEVICE_AHEAD_MAX bounds the queue, not the pull: 87 buffers, a second and 10 ms, twice
  // the 42 a server at 1000 ms takes at once. Servers at 1000 and 2000 ms pull more at times
  // (112,640 to 196,608 samples); such a pull takes what is queued, then waits at each buffer
  // beyond (RingBuffer::WaitForData) while the producer mixes it, in far less than the wait:
  // the pull comes late by a moment, not silent. The bound keeps the ring at most twice that
  // before a callback's step (RaiseAhead), 1.4 MiB, and the queue's latency to a second.
  static constexpr double DEVICE_AHEAD_MAX = 89088;
  static constexpr uint32_t PULL_MEMORY = 60 * 88200;  // samples the device takes in a minute
  // Samples the producer keeps queued at most as a step that may raise a callback comes near
  // (the last step of a pattern playing a song or section), so that the main thread can run
  // the callback before the producer, waiting at that step, would run dry: 116 ms (a turn at
  // 10 frames a second) above the hold floor, taken until the main thread's turns have been
  // measured. Measured, the queue ahead of the step is the hold floor and a turn and a third,
  // in whole device buffers (RaiseAhead): the producer waits at the step while the hold floor
  // is still queued, HOLD_FLOOR (the usual queue) or the device's pull where that is more
  // (HoldFloor), so the rest is the main thread's time and a hold never leaves the device
  // less than the usual queue (a sound server at 12 ms, left one buffer, fell silent). For a device
  // pulling more than HOLD_FLOOR both bounds move up by the difference, and the top is at
  // least a pull above the hold floor (a device pulling more than 12 buffers at once would
  // take all the rest in one go, ending the wait for the call). A main thread turning
  // at 60 Hz beside a device taking a buffer at a time needs two buffers above it.
  static constexpr double RAISE_AHEAD = 15360;
  static constexpr double HOLD_FLOOR = WRITE_AHEAD;
  static constexpr int MAX_VOICES = 16;

  // voices is clamped to 0..16.
  explicit Synth(int voices, SynthOutput output = SynthOutput::Device);
  // The audio road, the main voice, the switch and control defaults and the audio and control
  // timers only: no numbered voices and no sequencer timer.
  explicit Synth(SynthOutput output = SynthOutput::Device);
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
  void UpdateSong();  // the sequencer's step (200 Hz), under Lock()

  // The lock around the synthesizer's state. Recursive, so a sequencer callback (called
  // under it) may call back into the synthesizer. Never held while the synthesizer closes
  // its audio or goes away: that waits for the producer, which may be waiting for the lock
  // (asserted).
  [[nodiscard]] SynthLock Lock() const { return SynthLock(stateLock_); }
  // Capability(): the lock as the analysis names it (the song model's, SongModel::Capability).
  // Whether the calling thread holds Lock().
  bool LockHeld() const { return stateLock_.HeldByCaller(); }
  // Debug builds: the caller holds Lock(), unless no producer runs (then the state is the
  // caller's thread's alone).
  void AssertHeld() const { assert(LockHeld() || !producerLive_.load(std::memory_order_relaxed)); }
  // The same, for the analysis too: where the compiler cannot see the hold (a callback the
  // synthesizer runs under the lock) this tells it the lock is held.
  void AssertHeldHere() const ASSERT_CAPABILITY(stateLock_) { AssertHeld(); }

  void Init() REQUIRES(stateLock_);
  bool OpenAudio();
  void CloseAudio();

  // ---- audio road ----
  // Tops the ring up to WRITE_AHEAD samples, a fragment at a time under Lock(). The producer
  // thread's work; the audio timer calls it where there is no producer (no device, clocked).
  void UpdateAudio();
  SynthOutput Output() const { return output_; }
  bool ProducerRunning() const { return producer_.joinable(); }
  // Driven output: the waits its producer uses, set before the first turn of the run loop
  // starts it, and kept until the producer is stopped.
  void DriveProducer(ProducerWaits* waits);
  // Buffers the output played as silence for want of data (device or clocked output).
  uint32_t Underruns() const { return Ring.Underruns.load(); }
  // The most samples the device asked for at once lately, and what the producer keeps queued
  // for it (see DEVICE_AHEAD_MAX).
  uint32_t DevicePull() const { return devicePull_.load(); }
  double DeviceAhead() const;
  // Tests: one wake-up of the producer on the calling thread, where no producer thread runs
  // (an output without a device, drained by the test as a device would).
  void RunProducerTurn();
  // Clocked output: frames consumed so far, and the last `frames` frames it played (at most
  // one second), interleaved left, right, oldest first.
  uint64_t ClockedFrames() const { return clockedFrames_; }
  std::vector<int16_t> ClockedTail(int frames) const;
  void UpdateControls();  // 70 Hz: main-voice wires, then the control LFOs
  // The clock the voices read (note starts, envelopes, fades, LFOs). Where the audio steps
  // the song, the sequencer's (the time of the fragment being mixed, or of the step or
  // callback running): a sound's times are then those of the frames it sounds in, as offline,
  // however far ahead of the device and in whatever bursts the producer mixes. A server that
  // takes a second at a time would otherwise see the releases of a pattern's last notes
  // run on through the wait for its next pull and end at once. Else the platform's clock.
  int64_t NoteClock() REQUIRES(stateLock_) { return SequencerClock(); }
  // Frames between two control steps where the audio steps them; sequencer steps run at the
  // first frame of the fragment they fall due in, at most MAX_STEPS_PER_FRAGMENT of them.
  static constexpr int CONTROL_STEP_FRAMES = 630;
  static constexpr int MAX_STEPS_PER_FRAGMENT = 4;
  // The next fragment as the audio road makes it: the steps due by its first frame (controls
  // and sequencer), then the voices; returns MixBuffer. The fill's own work, and the offline
  // render's in place of the timers, so what plays is what renders offline.
  double* MixNextFragment() REQUIRES(stateLock_);
  // Runs, on the calling (main) thread and under Lock(), the sequencer callbacks that the
  // producer's steps queued, each with the sequencer's clock at the step that raised it; the
  // audio timer calls it each turn.
  void RunQueuedCalls();
  // The game's road (SynthFront): its calls posted for the producer, its reads published.
  SynthFront& Front() { return front_; }
  const SynthFront& Front() const { return front_; }
  // The queued callbacks run under the front's lock instead of Lock(), for a caller whose
  // handlers reach the synthesizer through the front alone (the game): then nothing the main
  // thread does holds up the producer. Set before the producer starts.
  void RunCallsOnFront() {
    assert(!producer_.joinable());
    callsOnFront_ = true;
  }
  // Callbacks the producer queued and gave up waiting for: the main thread came later than the
  // audio queued ahead lasted, so the steps after them sounded before they ran.
  uint32_t LateCalls() const { return lateCalls_.load(); }
  // The pattern and step heard now, for recording by ear: the last step played whose first
  // frame the output has given out (device and clocked outputs; without one, the last step
  // played); -1 before any. Steps that start on one frame (a step shorter than a fragment)
  // are heard as the first of them that started a note, or the first of them: what sounds from
  // that frame, where a key recorded on it plays back. The producer mixes 35 ms and more ahead
  // of the ear, so PatternStep, the next step to mix, is not the one heard.
  int HeardPattern() const { return Heard().pattern; }
  int HeardStep() const { return Heard().step; }
  // Renders frames (1..512) into MixBuffer and returns it.
  double* FillAudioBuffer(int frames) REQUIRES(stateLock_);

  // ---- main voice ----
  void NoteOn(std::shared_ptr<mojo::AudioData> data) REQUIRES(stateLock_);
  void NoteOff() REQUIRES(stateLock_);
  void Pitch(double ratio) REQUIRES(stateLock_);
  float Playhead() const REQUIRES(stateLock_);
  bool GetSoundPlay() const REQUIRES(stateLock_);
  void Volume(double v) REQUIRES(stateLock_);
  void Volume2(double v) REQUIRES(stateLock_);
  float OutputLeft() const REQUIRES(stateLock_);
  float OutputRight() const REQUIRES(stateLock_);
  bool InsertFXIntoChain(int kind, int slot) REQUIRES(stateLock_);
  bool TorvoInsertFXIntoChain(int voice, int kind, int slot) REQUIRES(stateLock_);
  void SystemPause(bool flag) {
    StateHold hold(stateLock_);
    Paused = flag;
  }
  void Detune(double x) { detune_ = x; }
  double Detune() const { return detune_; }

  void SetNote(int note) REQUIRES(stateLock_);
  void SetFXInput(int kind, int input, double value) REQUIRES(stateLock_);
  double GetFXInput(int kind, int input) const REQUIRES(stateLock_);
  void SetChain(int index, int kind) REQUIRES(stateLock_);
  int RemoveChainEnd() REQUIRES(stateLock_);
  void RemoveChain(int index) REQUIRES(stateLock_);
  int GetChain(int index) const REQUIRES(stateLock_);
  int GetChainLength() const REQUIRES(stateLock_);
  std::string GetFXName(int kind) const { return Voice::GetFXName(kind); }
  int GetFXLength() const { return Voice::GetFXLength(); }
  int GetFXKind(int kind) const { return Voice::GetFXKind(kind); }
  int GetFXInputRef(int kind, int input) const { return Voice::GetFXInputRef(kind, input); }
  std::string GetFXInputName(int kind, int input) const { return Voice::GetFXInputName(kind, input); }
  int GetFXInputCount(int kind) const { return Voice::GetFXInputCount(kind); }
  int GetNote() const REQUIRES(stateLock_);
  double GetPitchx() const REQUIRES(stateLock_);
  double GetVolume() const REQUIRES(stateLock_);
  double GetVolume2() const REQUIRES(stateLock_);
  double GetVolumeOut() const REQUIRES(stateLock_);
  double GetVolumeLevel() const REQUIRES(stateLock_);
  double GetVolumeHeight() const REQUIRES(stateLock_);
  double GetVolumeDepth() const REQUIRES(stateLock_);
  double GetVelocity(int voice) const REQUIRES(stateLock_);
  std::string GetPedalName(int i) const REQUIRES(stateLock_);
  int GetPedalCount(int i) const REQUIRES(stateLock_);
  mojo::Color GetPedalColor(int i) const REQUIRES(stateLock_);

  // ---- song files (synth_song.cpp) ----
  void SaveRS(mojo::Stream& stream);
  bool SaveRS(const std::string& path);  // whole or not at all; false when it failed
  bool LoadRS(const std::string& path);
  bool LoadRS(mojo::Stream& stream) REQUIRES(stateLock_);

  // ---- sound-set files (synth_soundset.cpp) ----
  void SaveIN(mojo::Stream& stream);
  bool SaveIN(const std::string& path);  // whole or not at all; false when it failed
  bool LoadIN(const std::string& path);
  bool LoadIN(mojo::Stream& stream) REQUIRES(stateLock_);
  void SaveVCCore(int voice, const std::string& name, mojo::Stream* stream) REQUIRES(stateLock_);
  bool LoadVCCore(int voice, mojo::Stream* stream) REQUIRES(stateLock_);
  static std::string ReadStr(mojo::Stream& stream, int n);
  void TorvoControlSave(int n, mojo::Stream* stream) REQUIRES(stateLock_);
  bool TorvoControlLoad(int n, mojo::Stream* stream) REQUIRES(stateLock_);

  // ---- control sets of the numbered voices (synth_torvo.cpp) ----
#define AUDIO_DECLARE_SET_GET(name)                             \
  void SetTorvo##name(int n, double code) REQUIRES(stateLock_); \
  int GetTorvo##name(int n) const REQUIRES(stateLock_);
#define AUDIO_DECLARE_VAL(name) float GetTorvo##name##Val(int n) const REQUIRES(stateLock_);
  AUDIO_TORVO_VALUE_CONTROLS(AUDIO_DECLARE_SET_GET)
  AUDIO_TORVO_SWITCH_CONTROLS(AUDIO_DECLARE_SET_GET)
  AUDIO_TORVO_VALUE_CONTROLS(AUDIO_DECLARE_VAL)
#undef AUDIO_DECLARE_SET_GET
#undef AUDIO_DECLARE_VAL
  void SetTorvoMode(int n, double v) REQUIRES(stateLock_);  // 1..5
  int GetTorvoMode(int n) const REQUIRES(stateLock_);       // 0..4
  float GetTorvoPanPan(int n) const REQUIRES(stateLock_);
  void SetTorvoSwitch(int i, bool on) REQUIRES(stateLock_);
  bool GetTorvoSwitch(int i) const REQUIRES(stateLock_);
  void SetTorvoControl(int i, int v) REQUIRES(stateLock_);
  int GetTorvoControl(int i) const REQUIRES(stateLock_);
  void SetTorvoLFOMin(int n, int i, int v) REQUIRES(stateLock_);
  void SetTorvoLFOMax(int n, int i, int v) REQUIRES(stateLock_);
  void SetTorvoLFOSpeed(int n, int i, int v) REQUIRES(stateLock_);
  int GetTorvoLFOMin(int n, int i) const REQUIRES(stateLock_);
  int GetTorvoLFOMax(int n, int i) const REQUIRES(stateLock_);
  int GetTorvoLFOSpeed(int n, int i) const REQUIRES(stateLock_);
  int GetTorvoLFO(int n, int i) const REQUIRES(stateLock_);
  bool GetTorvoLFOSwitch(int n, int i) const REQUIRES(stateLock_);
  void SetTorvoVolumeTable(int n, int i, float v) REQUIRES(stateLock_);
  void SetTorvoTableCount(int n, int i, int count) REQUIRES(stateLock_);
  float GetTorvoVolumeTable(int n, int i) const REQUIRES(stateLock_);
  int GetTorvoTableCount(int n, int i) const REQUIRES(stateLock_);
  void SetTorvoFunction(int n, int f) REQUIRES(stateLock_);
  void SetTorvoFunctionInput(int n, int i) REQUIRES(stateLock_);
  void SetTorvoFunctionTracking(int n, int t) REQUIRES(stateLock_);
  void SetTorvoFOutput(int n, int f, int x, float value) REQUIRES(stateLock_);
  int GetTorvoFunction(int n) const REQUIRES(stateLock_);
  int GetTorvoFunctionInput(int n) const REQUIRES(stateLock_);
  int GetTorvoFunctionTracking(int n) const REQUIRES(stateLock_);
  float GetTorvoFOutput(int n, int f, int x) const REQUIRES(stateLock_);
  int GetTorvoFInput(int n, int f) const REQUIRES(stateLock_);
  void TorvoControlReset(int n) REQUIRES(stateLock_);
  void TorvoControlCopy(int n) REQUIRES(stateLock_);
  void TorvoControlPaste(int n) REQUIRES(stateLock_);
  void TorvoCopyFunction(int n, int f) REQUIRES(stateLock_);
  void TorvoPasteFunction(int n, int f) REQUIRES(stateLock_);
  void TorvoCopyAllFunction(int n) REQUIRES(stateLock_);
  void TorvoPasteAllFunction(int n) REQUIRES(stateLock_);

  // ---- play operations on the numbered voices (synth_torvo.cpp) ----
  void TorvoSetNote(int n, int note) REQUIRES(stateLock_);
  void TorvoNoteOn(int n, std::shared_ptr<mojo::AudioData> data) REQUIRES(stateLock_);
  void TorvoNoteOff(int n, int step) REQUIRES(stateLock_);
  void TorvoNoteStop(int n) REQUIRES(stateLock_);
  void TorvoPitch(int n, double rate) REQUIRES(stateLock_);
  int TorvoGetNote(int n) const REQUIRES(stateLock_);
  int TorvoTime(int n) const REQUIRES(stateLock_);
  float TorvoPlayhead(int n) const REQUIRES(stateLock_);
  float GetTorvoPlayhead(int n) const REQUIRES(stateLock_);
  void TorvoSetFXInput(int n, int kind, int input, double value) REQUIRES(stateLock_);
  double TorvoGetFXInput(int n, int kind, int input) const REQUIRES(stateLock_);
  int GetTorvoRootCoreNote(int n) const REQUIRES(stateLock_);
  void SetSubvoiceRootNote(int n, int value) REQUIRES(stateLock_);
  void SetSubvoice(int n, int s) REQUIRES(stateLock_);
  int GetSubvoice(int n) const REQUIRES(stateLock_);
  void SetSubvoiceStart(int n, int i, int value) REQUIRES(stateLock_);
  void SetSubvoiceEnd(int n, int i, int value) REQUIRES(stateLock_);
  void SetSubvoiceRoot(int n, int i, int value) REQUIRES(stateLock_);
  int GetSubvoiceStart(int n, int i) const REQUIRES(stateLock_);
  int GetSubvoiceEnd(int n, int i) const REQUIRES(stateLock_);
  int GetSubvoiceRoot(int n, int i) const REQUIRES(stateLock_);
  void SetSubvoiceRef(int n, int key, int value) REQUIRES(stateLock_);
  int GetSubvoiceRef(int n, int key) const REQUIRES(stateLock_);
  int GetSubvoiceRef(int n, int key, int s) const REQUIRES(stateLock_);

  // ---- main-voice modulation (synth_torvo.cpp) ----
  bool AddWire(int source, int target) REQUIRES(stateLock_);
  void RemoveWire(int index) REQUIRES(stateLock_);
  void SetKontrolInput(int type, int kind, double value) REQUIRES(stateLock_);
  double GetKontrolInput(int type, int kind) const REQUIRES(stateLock_);
  void SetFunction(int curve, int point, double value) REQUIRES(stateLock_);
  double GetFunction(int curve, int point) const REQUIRES(stateLock_);
  void SetExt1(double v) REQUIRES(stateLock_);
  void SetExt2(double v) REQUIRES(stateLock_);
  void SetExt3(double v) REQUIRES(stateLock_);
  double GetExt1() const REQUIRES(stateLock_);
  double GetExt2() const REQUIRES(stateLock_);
  double GetExt3() const REQUIRES(stateLock_);
  double GetOutNoteOn() const REQUIRES(stateLock_);
  double GetOutPitch() const REQUIRES(stateLock_);
  float GetOutNoteOnTime() const REQUIRES(stateLock_);
  bool GetOutNoteOnStretch() const REQUIRES(stateLock_);
  float GetOutNoteOnHeight() const REQUIRES(stateLock_);
  float GetOutNoteOnDepth() const REQUIRES(stateLock_);
  float GetOutPitchHeight() const REQUIRES(stateLock_);
  float GetOutPitchDepth() const REQUIRES(stateLock_);
  double GetEnv(int e) REQUIRES(stateLock_);
  float GetEnvDelay(int e) const REQUIRES(stateLock_);
  float GetEnvAttack(int e) const REQUIRES(stateLock_);
  float GetEnvDecay(int e) const REQUIRES(stateLock_);
  float GetEnvSustain(int e) const REQUIRES(stateLock_);
  float GetEnvRelease(int e) const REQUIRES(stateLock_);
  float GetEnvLevel(int e) const REQUIRES(stateLock_);
  double GetLFO(int l) REQUIRES(stateLock_);
  bool GetLFOSync(int l) const REQUIRES(stateLock_);
  float GetLFOHold(int l) const REQUIRES(stateLock_);
  float GetLFORate(int l) const REQUIRES(stateLock_);
  float GetLFODepth(int l) const REQUIRES(stateLock_);
  float GetLFOHeight(int l) const REQUIRES(stateLock_);
  float GetLFOOffset(int l) const REQUIRES(stateLock_);
  float GetLFOEnv1(int l) const REQUIRES(stateLock_);

  // ---- displays of the main voice (displays.cpp) ----
  void DrawOut(mojo::Canvas& canvas, int x, int y, float width, float height) const REQUIRES(stateLock_);
  void DrawIcon(mojo::Canvas& canvas, int kind, int x, int y, float width, int height) const
      REQUIRES(stateLock_);
  void DrawLFO(mojo::Canvas& canvas, int lfo, int x, int y, float width, float height) const
      REQUIRES(stateLock_);

  // Voice n, or null when n is not a numbered voice.
  Voice* GetVoice(int n) const REQUIRES(stateLock_);
  // The sound slots (audio::sound), the analysis' only road to them: under the lock.
  std::array<std::shared_ptr<SampleData>, MAX_VOICES>& SoundSlots() const REQUIRES(stateLock_);

  // ---- state ----
  std::unique_ptr<mojo::Timer> AudioTimer, SongTimer, ControlTimer;
  AudioSpecInfo AudioSpec;
  std::array<double, 1024> MixBuffer{};
  RingBuffer Ring;
  std::unique_ptr<Voice> MainVoice GUARDED_BY(stateLock_);
  std::array<std::unique_ptr<Voice>, MAX_VOICES> Voices GUARDED_BY(stateLock_);
  bool Paused GUARDED_BY(stateLock_) = false;
  std::array<std::string, 5> PedalNames{"Delay", "Echo", "Chorus", "Reverb", "Space"};
  std::array<int, 5> PedalCounts{2, 3, 4, 3, 2};
  std::array<mojo::Color, 5> PedalColors{mojo::Color::Green, mojo::Color::Red, mojo::Color::Orange,
                                         mojo::Color::Sky, mojo::Color::LightGrey};
  std::array<int8_t, SWITCH_COUNT> Switches GUARDED_BY(stateLock_){};
  std::array<int, CONTROL_VALUE_COUNT> ControlValues GUARDED_BY(stateLock_){};
  int LastVoice = -1;
  // The sound engine's own generator (its voices' noise, grains and random LFO steps), seeded
  // from the calling thread's when the synthesizer is made and again by SeedRandom: the
  // game's draws do not depend on what the sound plays. Read by the voices as they mix.
  mojo::RandomGenerator Random;
  // Seeds Random from `game` (its state 2^128 draws on, taking no draw from it); under Lock().
  void SeedRandom(const mojo::RandomGenerator& game);
  std::string LoadedName;

 protected:
  // The sequencer's road to the voices (synth_song.cpp).
  bool SequencerPaused() override REQUIRES(stateLock_);
  bool HasVoice(int i) override REQUIRES(stateLock_);
  int VoiceRef(int i) override REQUIRES(stateLock_);
  bool SlotHasSample(int slot) override REQUIRES(stateLock_);
  void VoiceStepNote(int i, int key, float pan, float velocity, bool zoneFromSubvoice) override
      REQUIRES(stateLock_);
  void VoiceStart(int i, int slot, int layerSlot) override REQUIRES(stateLock_);
  void VoiceRelease(int i) override REQUIRES(stateLock_);
  void VoiceStop(int i) override REQUIRES(stateLock_);
  int64_t SequencerClock() override REQUIRES(stateLock_);
  void RaiseCall(Call call) override REQUIRES(stateLock_);
  void StepPlayed(int pattern, int step) override REQUIRES(stateLock_);
  // On the producer, into the ring of lines the main thread prints (PrintProducerLines): the
  // producer takes no lock of the output's, which a main thread printing may hold.
  void SequencerLog(const char* line) override;
  bool PlayerHolds(int i) override REQUIRES(stateLock_) {
    return i >= 0 && i < MAX_VOICES && keyHeld_[size_t(i)];
  }

 private:
  bool ApplySoundSet(SoundSetFile& set, bool withNames);
  SoundSetFile CaptureSoundSet() REQUIRES(stateLock_);
  static void WriteSoundSet(const SoundSetFile& set, mojo::Stream& stream);
  void SequencerAssertHeld() const override { AssertHeld(); }
  // The main voice, at an entry of the lock rule.
  Voice& Main() const REQUIRES(stateLock_) {
    AssertHeld();
    return *MainVoice;
  }
  ControlBlock controlClipboard_;
  bool controlClipboardFull_ = false;
  std::array<std::array<float, FUNCTION_POINTS>, 10> functionClipboard_{};
  std::array<int, 10> functionClipboardInput_{};
  void OpenOutput();
  void ConsumeClocked();
  bool FillFragment();
  void RunDueSteps() REQUIRES(stateLock_);
  // The time of the next fragment's first frame: by the frames mixed where the audio steps
  // the sequencer, else the clock.
  int64_t FragmentMicros() REQUIRES(stateLock_);
  bool RaiseMayCome() const REQUIRES(stateLock_);
  double RaiseAhead() const;
  double HoldFloor() const;
  double ProducerAhead() const REQUIRES(stateLock_);  // the producer's queue target now
  void NotePull();                  // the producer, at a full queue: the device's pulls since
  void MeasureTurn(uint32_t read);  // main thread, each turn
  void HoldForCall(uint64_t serial) REQUIRES(stateLock_);
  void OnAudioTimer();
  void StartProducer();
  void StopProducer();
  SynthOutput output_;
  std::thread producer_;                   // started and joined by the main thread only
  ProducerWaits* waits_;                   // the device's own, or a driven output's
  std::atomic<bool> producerLive_{false};  // from before the producer starts until it is joined
  bool producerFailed_ = false;            // no thread could be started: the timer fills instead
  double detune_ = 0;
  // Device and clocked outputs: the fill steps the sequencer (when the synthesizer has one)
  // and the controls by the frames it mixes, and the sequencer's clock is that count.
  bool stepsByAudio_ = false;
  bool songSteps_ = false;                           // the numbered-voice synthesizer steps its sequencer
  int64_t mixedFrames_ GUARDED_BY(stateLock_) = 0;   // frames the fill has mixed
  int64_t controlTicks_ GUARDED_BY(stateLock_) = 0;  // control steps the fill has run
  int64_t stepMicros_ GUARDED_BY(stateLock_) = -1;   // the running sequencer step's time, -1 between steps
  // The steps played lately, each with the frame of the output it starts at and whether it
  // started a note (HeardStep).
  struct PlayedStep {
    int64_t frame = 0;
    int pattern = -1, step = -1;
    bool sounded = false;
  };
  std::array<PlayedStep, 64> played_ GUARDED_BY(stateLock_){};
  bool stepSounded_ GUARDED_BY(stateLock_) = false;  // the step being played has started a note
  // Voices sounding a key pressed while recording (TorvoNoteOn) and not yet let go.
  std::array<bool, MAX_VOICES> keyHeld_ GUARDED_BY(stateLock_){};
  uint64_t stepsPlayed_ GUARDED_BY(stateLock_) = 0;
  PlayedStep Heard() const;
  // Callbacks for the main thread, each with its step's time and section: a ring with one
  // writer (the producer) and one reader (the main thread), so that queueing one waits for
  // nothing. Serial k is the k-th call queued, from 1.
  struct QueuedCall {
    Call call = Call::SectionStep;
    int64_t micros = 0;
    int section = 0;
  };
  static constexpr size_t CALL_CAPACITY = 256;
  std::array<QueuedCall, CALL_CAPACITY> callRing_{};
  std::atomic<uint64_t> callsQueued_{0};    // serial of the last call queued (the producer's)
  std::atomic<uint64_t> callsTaken_{0};     // serial of the last call taken out (the main thread's)
  std::atomic<uint64_t> callsAnswered_{0};  // serial of the last call the main thread has run
  uint64_t QueueCall(Call call, int64_t micros) REQUIRES(stateLock_);  // its serial, 0 when full
  void RunCallUnlocked(Call call) const NO_THREAD_SAFETY_ANALYSIS;
  bool callsOnFront_ = false;
  int64_t callMicros_ GUARDED_BY(stateLock_) = -1;  // the step time of the queued call running, -1 when none
  std::condition_variable_any callsRun_;            // the main thread has run queued calls (under Lock())
  SynthFront front_{*this};
  // The producer's log lines for the main thread: one writer, one reader, fixed lines.
  static constexpr size_t LOG_CAPACITY = 64;
  std::array<std::array<char, 160>, LOG_CAPACITY> logRing_{};
  std::atomic<uint64_t> logsWritten_{0}, logsPrinted_{0};
  void PrintProducerLines();
  std::atomic<uint32_t> lateCalls_{0};
  std::atomic<uint32_t> aheadTarget_{uint32_t(WRITE_AHEAD)};  // the producer's queue target
  // The device's pulls, by the producer: the largest since it was last made less than
  // PULL_MEMORY samples ago (devicePull_), the device's read count then, and the largest
  // pull made since.
  uint32_t pullMadeAt_ = 0;
  uint32_t pullSince_ = 0;
  std::atomic<uint32_t> devicePull_{0};
  // The main thread's turn (RunQueuedCalls) in samples given out, from the device's reads at
  // its turns: the longest lately, fading by a 32nd a turn; 0 until a turn saw a read.
  std::atomic<uint32_t> turnSamples_{0};
  // Main thread only: the samples taken in each of the last turns that saw any, and the count.
  std::array<uint32_t, 16> turnTakes_{};
  uint64_t turnsTaken_ = 0;
  uint32_t lastTurnRead_ = 0;
  bool turnSeen_ = false;
  int64_t clockedMicros_ = 0;      // clock time up to which the clocked output has played
  int64_t clockedOwedFrames_ = 0;  // frames due but not yet taken, below one fragment
  uint64_t clockedFrames_ = 0;
  std::deque<int16_t> clockedTail_;                 // the last second played, interleaved
  std::array<double, 512> mixLeft_{}, mixRight_{};  // the fragment's two sides while the voices mix
  AudioDevice device_;  // declared after Ring: closed (and its thread stopped) before the ring goes
};

}  // namespace audio
