#include "duzozarer/synth/synth.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "duzozarer/synth/soundset.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/clock.h"
#include "platform/notes.h"
#include "platform/strings.h"

namespace audio {

namespace {
// A new voice of this synthesizer: its control codes through their setters, as a load runs
// them, so it plays what its codes say (the Filter, Delay In and Out, Stereo and Pitch Bend
// codes differ from the parameters' own starting values) and a saved set plays back as it was
// heard.
std::unique_ptr<Voice> NewVoice(Synth* synth) {
  auto v = std::make_unique<Voice>(synth);
  for (int c = 0; c < TORVO_CONTROL_COUNT; ++c)
    SetTorvoControl(*v, TorvoControl(c), v->controls.code[size_t(c)]);
  return v;
}

// How long the producer sleeps when no drain wakes it (a paused or missing device): well
// below the 35 ms queued ahead, and no spin.
constexpr std::chrono::milliseconds kProducerWait{4};
// The main thread's time at a callback's step, over its measured turn (RaiseAhead).
constexpr double kTurnMargin = 1.33;
// How often a producer waiting for a callback looks at the queue.
constexpr std::chrono::milliseconds kHoldPoll{1};
// A hold gives way to a device waiting on it (RingBuffer::WaitForData) within the device's wait.
static_assert(std::chrono::microseconds(kHoldPoll).count() < RingBuffer::DEVICE_WAIT_MICROS);
// The synthesizer whose producer the calling thread is, if any.
thread_local const Synth* tProducerOf = nullptr;

// A device's producer waits on the ring's drain and on the calls run, in real time.
class DeviceWaits final : public ProducerWaits {
 public:
  bool ForRoom(RingBuffer& ring, uint32_t below, std::chrono::microseconds timeout) override {
    return ring.WaitForRoom(below, timeout);
  }
  void ForCall(StateLock& lock, std::condition_variable_any& callsRun, std::chrono::microseconds timeout,
               const std::function<bool()>& answered) override {
    callsRun.wait_for(lock, timeout, answered);
  }
};
DeviceWaits kDeviceWaits;
}  // namespace

Synth::Synth(int voices, SynthOutput output)
    : output_(output), waits_(&kDeviceWaits), stepsByAudio_(output != SynthOutput::None), songSteps_(true) {
  // Every pitch of the engine comes from the note table; build it here too when the run loop
  // has not (tests, tools).
  if (!mojo::NotesHaveBeenSet()) mojo::CreateNotes();
  Random = mojo::ThreadRandom().Jumped();
  OpenOutput();

  static constexpr int kChainKinds[5] = {FX_LOWPASS, FX_STEREO, FX_DELAY, FX_FEEDBK, FX_BITS};
  MainVoice = NewVoice(this);
  for (int kind : kChainKinds) MainVoice->InsertFXIntoChain(kind, 1);

  voices = std::clamp(voices, 0, MAX_VOICES);
  LastVoice = voices - 1;
  for (int i = 0; i < voices; ++i) {
    auto v = NewVoice(this);
    audio::SetTorvoControl(*v, TorvoControl::Ref, double(i));  // the voice plays its own sound slot
    v->TorvoMode(3);
    v->InsertFXIntoChain(FX_BOOST, 1);
    v->BoostA(0.7);
    v->BoostB(0.7);
    for (int kind : kChainKinds) v->InsertFXIntoChain(kind, 1);
    Voices[size_t(i)] = std::move(v);
  }
  _voiceName.fill("");
  Init();

  AudioTimer = std::make_unique<mojo::Timer>(500.0, [this] { OnAudioTimer(); });
  if (!stepsByAudio_) {
    SongTimer = std::make_unique<mojo::Timer>(200.0, [this] { UpdateSong(); });
    ControlTimer = std::make_unique<mojo::Timer>(70.0, [this] { UpdateControls(); });
  }
}

Synth::Synth(SynthOutput output)
    : output_(output), waits_(&kDeviceWaits), stepsByAudio_(output != SynthOutput::None) {
  if (!mojo::NotesHaveBeenSet()) mojo::CreateNotes();
  Random = mojo::ThreadRandom().Jumped();
  OpenOutput();
  MainVoice = NewVoice(this);
  Init();
  AudioTimer = std::make_unique<mojo::Timer>(500.0, [this] { OnAudioTimer(); });
  if (!stepsByAudio_) ControlTimer = std::make_unique<mojo::Timer>(70.0, [this] { UpdateControls(); });
}

void Synth::SeedRandom(const mojo::RandomGenerator& game) {
  auto hold = Lock();
  Random = game.Jumped();
}

Synth::~Synth() {
  CloseAudio();  // stop the producer and the device thread before anything they read goes away
  AudioTimer.reset();
  SongTimer.reset();
  ControlTimer.reset();
}

void Synth::Init() {
  Switches[0] = 0;
  Switches[1] = 1;
  for (int k = 0; k < 128; ++k) ControlValues[size_t(k)] = k;
}

// Without a device the clocked output takes its place: the steps are timed by the audio
// produced, so with nothing draining it the song would stand still (and the game's intro tune
// never hand over to play).
void Synth::OpenOutput() {
  if (output_ == SynthOutput::Device && !OpenAudio()) output_ = SynthOutput::Clocked;
  clockedMicros_ = mojo::Microsecs();
}

bool Synth::OpenAudio() {
  // There is no mixer library holding the device here, so nothing needs closing first.
  bool ok = device_.Open(&Ring, int(FREQUENCY), 2, int(FRAGMENT_SIZE));
  AudioSpec = device_.Spec();
  return ok;
}

void Synth::CloseAudio() {
  StopProducer();
  device_.Close();
}

// ---------------------------------------------------------------- audio road

void Synth::UpdateAudio() {
  if (output_ == SynthOutput::Clocked) ConsumeClocked();
  while (FillFragment()) {}
}

// One fragment mixed and queued, unless the target already is: WRITE_AHEAD samples for the
// main thread's fill (clocked output), what the device pulls for the producer. The queue is
// measured under the lock, so two fillers (the producer and a caller) never overfill it. The
// producer and the main thread's fill both run this, so they give the same fragments.
bool Synth::FillFragment() {
  StateHold hold(stateLock_);
  const bool producer = tProducerOf == this;
  // What the game posted lands before the fragment after it (it may start or stop a song).
  if (producer) front_.ApplyPosted();
  // A full queue ends a run of the device's pulls, which may raise the target.
  if (producer && double(Ring.Queued()) >= ProducerAhead()) NotePull();
  const double ahead = producer ? ProducerAhead() : WRITE_AHEAD;
  if (producer) aheadTarget_.store(uint32_t(ahead));
  if (double(Ring.Queued()) >= ahead) return false;
  MixNextFragment();
  Ring.Push(MixBuffer.data(), int(FRAGMENT_SIZE2));
  if (producer) front_.Publish();
  return true;
}

// The producer runs further ahead as a step that may raise a callback comes near, so that the
// main thread has time to run it while the producer waits at that step.
double Synth::ProducerAhead() const { return RaiseMayCome() ? RaiseAhead() : DeviceAhead(); }

// A pull is what the device asks for at once, by its own requests' times (RingBuffer): a
// device taking a buffer at a time asks for one, a server with a large buffer for several at
// once; a producer kept from its turn changes nothing of it. A server's bursts vary (3 and 4
// buffers at 100 ms, the 4 after seconds of 3s), so the largest is kept while the device
// still makes it now and then; the device's read count is its time.
void Synth::NotePull() {
  const uint32_t run = Ring.TakeLargestPull();
  if (run == 0) return;
  const uint32_t now = Ring.ReadCount.load();
  if (run >= devicePull_.load()) {
    devicePull_.store(run);
    pullMadeAt_ = now;
    pullSince_ = 0;
    return;
  }
  pullSince_ = std::max(pullSince_, run);
  if (now - pullMadeAt_ >= PULL_MEMORY) {  // long not made: what it makes now counts
    devicePull_.store(pullSince_);
    pullMadeAt_ = now;
    pullSince_ = 0;
  }
}

// Whole buffers: the queue moves by them.
double Synth::DeviceAhead() const {
  const double pull = std::ceil(double(devicePull_.load()) / FRAGMENT_SIZE2) * FRAGMENT_SIZE2;
  return std::clamp(pull, WRITE_AHEAD, DEVICE_AHEAD_MAX);
}

// What must stay queued while the producer waits at a callback's step: the device's last
// buffer, or all it may take at once.
double Synth::HoldFloor() const {
  const double pull = std::ceil(double(devicePull_.load()) / FRAGMENT_SIZE2) * FRAGMENT_SIZE2;
  return std::clamp(pull, HOLD_FLOOR, DEVICE_AHEAD_MAX);
}

void Synth::RunProducerTurn() {
  assert(!producer_.joinable());
  tProducerOf = this;
  UpdateAudio();
  tProducerOf = nullptr;
}

double* Synth::MixNextFragment() {
  AssertHeld();
  RunDueSteps();
  FillAudioBuffer(int(FRAGMENT_SIZE));
  mixedFrames_ += int64_t(FRAGMENT_SIZE);
  return MixBuffer.data();
}

int64_t Synth::FragmentMicros() {
  return stepsByAudio_ ? mixedFrames_ * 1000000 / int64_t(FREQUENCY) : Sequencer::SequencerClock();
}

// The steps due by the next fragment's first frame: the control steps before that frame, then
// the sequencer's steps due by the fragment's time (each at that time, as the fragment is where
// they start to sound), then a control step on that frame.
void Synth::RunDueSteps() {
  const int64_t now = mixedFrames_;
  auto controlsBefore = [&](int64_t end) REQUIRES(stateLock_) {
    while (controlTicks_ * CONTROL_STEP_FRAMES < end) {
      ++controlTicks_;
      UpdateControls();
    }
  };
  controlsBefore(now);
  if (songSteps_) {
    const int64_t micros = FragmentMicros();
    for (int k = 0; k < MAX_STEPS_PER_FRAGMENT && Playing && NextStepTime <= micros; ++k) {
      stepMicros_ = micros;
      Sequencer::UpdateSong();
      stepMicros_ = -1;
    }
  }
  controlsBefore(now + 1);
}

int64_t Synth::SequencerClock() {
  if (!stepsByAudio_) return Sequencer::SequencerClock();
  // A callback runs at the time of the step that raised it, wherever and whenever it runs, so
  // a song it starts falls where the offline render puts it.
  if (callMicros_ >= 0 && tProducerOf != this) return callMicros_;
  // Between steps (a caller starting or stopping a song), the time of the next fragment.
  return stepMicros_ >= 0 ? stepMicros_ : FragmentMicros();
}

// The main thread's fill (clocked output, a device without a producer) runs a callback inside
// the step, as offline. The producer queues it for the main thread and waits at the step
// until it has run, mixing nothing more meanwhile, so nothing of the old song sounds after a
// handler's stop or switch; it mixes on, the callback still queued, once the queue is down to
// the usual one (the main thread late by all the audio queued above it), so the device never
// runs short for a late main thread.
// A call the producer raises outside a step (a posted call of the game's starting a song)
// is queued too, never run on the producer, and not waited for.
void Synth::RaiseCall(Call call) {
  if (tProducerOf != this) {
    // Handlers on the front run under the front's lock wherever they run (here the main
    // thread's own fill: no producer).
    if (callsOnFront_) {
      StateHold front(front_.Capability());
      RunCall(call);
    } else {
      RunCall(call);
    }
    return;
  }
  const bool inStep = stepMicros_ >= 0;
  const uint64_t serial = QueueCall(call, inStep ? stepMicros_ : FragmentMicros());
  const std::function<void()>& f = call == Call::SectionStep ? OnSectionStep : OnSongEnd;
  if (f && inStep && serial != 0) HoldForCall(serial);
}

uint64_t Synth::QueueCall(Call call, int64_t micros) {
  const uint64_t serial = callsQueued_.load(std::memory_order_relaxed) + 1;
  if (serial - 1 - callsTaken_.load(std::memory_order_acquire) >= CALL_CAPACITY) {
    lateCalls_.fetch_add(1);  // the main thread has not come for CALL_CAPACITY calls: dropped
    return 0;
  }
  callRing_[serial % CALL_CAPACITY] = {call, micros, CurrentSection};
  callsQueued_.store(serial, std::memory_order_release);
  return serial;
}

// The producer waits at the step while the queue above the usual one lasts, running what the
// main thread posts meanwhile (a handler's calls land at this step, as offline). A main thread
// running its handlers on the front takes no lock the producer needs: the producer mixes on
// once the queue is down to the usual one, the call still queued, and what the handler posts
// lands in the fragment after it ran.
void Synth::HoldForCall(uint64_t serial) {
  // The wait lets the lock go for a main thread running its calls under it: the fill holds
  // it once.
  assert(stateLock_.HeldOnceByCaller());
  auto answered = [&] { return callsAnswered_.load(std::memory_order_acquire) >= serial; };
  // Below the floor, the device's last pull took more than was queued (its first, or one
  // larger than any before) and the producer is filling after it: the next comes no sooner
  // than the device has played that, so the wait may last until the device takes anything.
  const uint32_t readAtHold = Ring.ReadCount.load();
  const bool refilling = double(Ring.Queued()) < HoldFloor();
  auto mayWait = [&]() REQUIRES(stateLock_) {
    const double queued = double(Ring.Queued());
    return queued >= HoldFloor() ||
           (refilling && queued >= HOLD_FLOOR && Ring.ReadCount.load() == readAtHold);
  };
  front_.Publish();
  for (;;) {
    const bool done = answered();
    front_.ApplyPosted();  // all the handler posted before it answered
    if (done || !mayWait() || Ring.Stopping()) break;
    waits_->ForCall(stateLock_, callsRun_, kHoldPoll, answered);
  }
  if (!answered()) lateCalls_.fetch_add(1);
}

// In song or section play, with a handler to call, the pattern's last step (after which the
// callbacks come) may fall within the frames it takes to fill from the usual queue up to
// RaiseAhead, and a fragment, of the next fragment. No wider: the main thread's own notes
// wait behind the longer queue. The step comes no sooner than the steps left at the step
// length from the next step's time, nor than one step a sequencer tick from now (a tick
// plays at most one).
bool Synth::RaiseMayCome() const {
  if (!songSteps_ || Paused || !Playing || (PlayMode != 1 && PlayMode != 2)) return false;
  if (!OnSectionStep && !OnSongEnd) return false;
  if (PatternStep < 0 || PatternStep >= PATTERN_STEPS || !GetPattern(CurrentPattern)) return false;
  const double left = PATTERN_STEPS - 1 - PatternStep;
  const double now = double(mixedFrames_) * 1e6 / FREQUENCY;
  const double due =
      std::max(double(NextStepTime) + left * double(StepLength()),
               now + std::floor(left / MAX_STEPS_PER_FRAGMENT) * FRAGMENT_SIZE * 1e6 / FREQUENCY);
  const double framesBefore = (RaiseAhead() - DeviceAhead()) / 2 + FRAGMENT_SIZE;
  return due - now <= framesBefore / FREQUENCY * 1e6;
}

double Synth::RaiseAhead() const {
  // A pull lands whole: with less than one above the hold floor, one pull during the wait
  // would end it at once.
  const double floor = HoldFloor(), top = floor + std::max(RAISE_AHEAD - HOLD_FLOOR, floor);
  const uint32_t turn = turnSamples_.load();
  if (turn == 0) return top;
  // Whole buffers: the queue moves by them, so a part of one would cost a whole one more.
  const double want = floor + std::ceil(kTurnMargin * double(turn) / FRAGMENT_SIZE2) * FRAGMENT_SIZE2;
  return std::clamp(want, DeviceAhead(), top);
}

// The turn measured against the audio clock, by the samples the output took since the last.
// The device takes whole buffers, so one turn's count is its length to within a buffer either
// way: the mean of the last turns, to within a buffer shared among them, bounds a steady
// thread's turn from above without costing a 60 Hz one a buffer more; a turn that took more
// than a buffer longer than it could is a long one that happened (a stall), and counts whole.
// Turns that saw nothing taken are left out: the run loop's timers fire several times in a
// row between two frames, and the frames' turns are what the hold waits for.
void Synth::MeasureTurn(uint32_t read) {
  const uint32_t took = read - lastTurnRead_;
  lastTurnRead_ = read;
  if (!turnSeen_ || took == 0) {
    turnSeen_ = true;
    return;
  }
  const size_t n = turnTakes_.size();
  turnTakes_[turnsTaken_ % n] = took;
  ++turnsTaken_;
  const size_t k = size_t(std::min<uint64_t>(turnsTaken_, n));
  uint64_t sum = 0;
  for (size_t i = 0; i < k; ++i) sum += turnTakes_[i];
  const uint32_t buffer = uint32_t(FRAGMENT_SIZE2);
  const uint32_t turn = std::max(uint32_t((sum + buffer) / k), took > buffer ? took - buffer : 0);
  const uint32_t kept = turnSamples_.load();
  turnSamples_.store(std::max(turn, kept - kept / 32));
}

void Synth::StepPlayed(int pattern, int step) {
  played_[stepsPlayed_ % played_.size()] = {mixedFrames_, pattern, step, stepSounded_};
  stepSounded_ = false;
  ++stepsPlayed_;
}

Synth::PlayedStep Synth::Heard() const {
  StateHold hold(stateLock_);
  if (stepsPlayed_ == 0) return {};
  const size_t n = played_.size();
  const PlayedStep& last = played_[(stepsPlayed_ - 1) % n];
  if (output_ == SynthOutput::None) return last;
  // The frames given out: those mixed less those still queued (two samples a frame).
  const int64_t out = mixedFrames_ - int64_t(Ring.Queued() / 2);
  const uint64_t kept = std::min<uint64_t>(stepsPlayed_, n);
  const PlayedStep* played = played_.data();
  const uint64_t count = stepsPlayed_;
  auto at = [&](uint64_t k) -> const PlayedStep& { return played[(count - k) % n]; };
  uint64_t k = 1;
  while (k < kept && at(k).frame >= out) ++k;  // first frame given out, not only the next to go
  // Back to the first of the steps that start on its frame, and the first of those that
  // started a note.
  uint64_t first = k, sounded = at(k).sounded ? k : 0;
  while (first < kept && at(first + 1).frame == at(k).frame) {
    ++first;
    if (at(first).sounded) sounded = first;
  }
  return at(sounded ? sounded : first);
}

void Synth::SequencerLog(const char* line) {
  if (tProducerOf != this) {
    Sequencer::SequencerLog(line);
    return;
  }
  const uint64_t k = logsWritten_.load(std::memory_order_relaxed);
  if (k - logsPrinted_.load(std::memory_order_acquire) >= LOG_CAPACITY)
    return;  // the main thread is far behind
  std::snprintf(logRing_[k % LOG_CAPACITY].data(), logRing_[0].size(), "%s", line);
  logsWritten_.store(k + 1, std::memory_order_release);
}

void Synth::PrintProducerLines() {
  const uint64_t end = logsWritten_.load(std::memory_order_acquire);
  for (uint64_t k = logsPrinted_.load(std::memory_order_relaxed); k < end; ++k) {
    mojo::Print(logRing_[k % LOG_CAPACITY].data());
    logsPrinted_.store(k + 1, std::memory_order_release);
  }
}

void Synth::RunQueuedCalls() {
  MeasureTurn(Ring.ReadCount.load());
  PrintProducerLines();
  // Taken out first: a callback may start or stop the song, which may raise its own.
  const uint64_t from = callsTaken_.load(std::memory_order_relaxed);
  const uint64_t to = callsQueued_.load(std::memory_order_acquire);
  if (to == from) return;
  std::vector<QueuedCall> calls;
  for (uint64_t k = from + 1; k <= to; ++k) calls.push_back(callRing_[k % CALL_CAPACITY]);
  callsTaken_.store(to, std::memory_order_release);
  if (callsOnFront_) {
    StateHold hold(front_.Capability());
    for (const QueuedCall& c : calls) {
      const int outer = front_.callSection_;
      front_.callSection_ = c.section;
      RunCallUnlocked(c.call);
      front_.callSection_ = outer;
    }
    callsAnswered_.store(std::max(callsAnswered_.load(), to), std::memory_order_release);
    return;
  }
  StateHold hold(stateLock_);
  for (const QueuedCall& c : calls) {
    const int64_t outer = callMicros_;
    callMicros_ = c.micros;
    RunCall(c.call);
    callMicros_ = outer;
  }
  callsAnswered_.store(std::max(callsAnswered_.load(), to), std::memory_order_release);
  callsRun_.notify_all();
}

// The handlers are set before the producer starts and never change while it runs (it reads
// them at each step), so the main thread reads them without the lock.
void Synth::RunCallUnlocked(Call call) const {
  const std::function<void()>& f = call == Call::SectionStep ? OnSectionStep : OnSongEnd;
  if (f) f();
}

// With an open device the timer only starts the producer, at the first turn of the run loop
// (so start-up loading runs before any data flows, as with the timer alone).
void Synth::OnAudioTimer() {
  const bool fed = output_ == SynthOutput::Driven || (output_ == SynthOutput::Device && device_.IsOpen());
  const bool producer = fed && !producerFailed_;
  if (producer && !producer_.joinable()) StartProducer();
  if (!producer_.joinable()) UpdateAudio();
  RunQueuedCalls();
}

void Synth::StartProducer() {
  {
    StateHold hold(stateLock_);
    front_.TakeSnapshot();
  }
  Ring.StopWaiting(false);
  producerLive_ = true;
  try {
    producer_ = std::thread([this] {
      mojo::ClockClient client;  // exit must not come while it runs
      pthread_setname_np(pthread_self(), "synth-mix");
      AudioDevice::RaiseCallerPriority();
      tProducerOf = this;
      // Woken by each buffer the device takes; tops the ring up again at once (the first
      // wait, on an empty ring, returns at once).
      while (waits_->ForRoom(Ring, aheadTarget_.load(), kProducerWait)) UpdateAudio();
      tProducerOf = nullptr;
    });
  } catch (const std::system_error& e) {
    mojo::Print(std::string("no audio thread: ") + e.what());
    producerFailed_ = true;
    producerLive_ = false;
  }
}

void Synth::DriveProducer(ProducerWaits* waits) {
  assert(output_ == SynthOutput::Driven && !producer_.joinable());
  waits_ = waits ? waits : &kDeviceWaits;
}

void Synth::StopProducer() {
  // The producer may be waiting for the lock: holding it here would never return.
  assert(!LockHeld());
  if (!producer_.joinable()) return;
  Ring.StopWaiting(true);
  producer_.join();
  producerLive_ = false;
  PrintProducerLines();
  StateHold hold(stateLock_);
  front_.ApplyLeft();  // what the game posted after the producer's last fill
}

void Synth::ConsumeClocked() {
  const int64_t now = mojo::Microsecs();
  if (now <= clockedMicros_) return;
  // Whole frames elapsed since the last call; the remainder of a frame carries over.
  const int64_t frames = (now - clockedMicros_) * int64_t(FREQUENCY) / 1000000;
  clockedMicros_ += frames * 1000000 / int64_t(FREQUENCY);
  clockedOwedFrames_ += frames;
  const int fragment = int(FRAGMENT_SIZE);
  std::array<uint8_t, size_t(FRAGMENT_SIZE2) * 2> bytes{};
  while (clockedOwedFrames_ >= fragment) {
    clockedOwedFrames_ -= fragment;
    Ring.Drain(bytes.data(), int(bytes.size()));  // silence on an underrun, as a device plays
    clockedFrames_ += uint64_t(fragment);
    for (size_t i = 0; i < bytes.size(); i += 2)
      clockedTail_.push_back(int16_t(bytes[i] | (bytes[i + 1] << 8)));
  }
  const size_t keep = size_t(FREQUENCY) * 2;
  while (clockedTail_.size() > keep) clockedTail_.pop_front();
}

std::vector<int16_t> Synth::ClockedTail(int frames) const {
  const size_t n = std::min(clockedTail_.size(), size_t(std::max(frames, 0)) * 2);
  return std::vector<int16_t>(clockedTail_.end() - std::ptrdiff_t(n), clockedTail_.end());
}

double* Synth::FillAudioBuffer(int frames) {
  AssertHeld();
  frames = std::clamp(frames, 1, int(FRAGMENT_SIZE));
  // The voices mix into the two sides held apart, which keeps the per-voice add free of
  // interleaving; the sides are interleaved once at the end.
  double* left = mixLeft_.data();
  double* right = mixRight_.data();
  std::fill(left, left + frames, 0.0);
  std::fill(right, right + frames, 0.0);
  if (!Paused) {
    MainVoice->Mix(left, right, frames);
    for (int i = 0; i <= LastVoice; ++i) Voices[size_t(i)]->Mix(left, right, frames);
  }
  for (int i = 0; i < frames; ++i) {
    MixBuffer[size_t(2 * i)] = left[i];
    MixBuffer[size_t(2 * i + 1)] = right[i];
  }
  return MixBuffer.data();
}

void Synth::UpdateSong() {
  StateHold hold(stateLock_);
  Sequencer::UpdateSong();
}

void Synth::UpdateControls() {
  StateHold hold(stateLock_);
  if (Paused) return;
  MainVoice->modulation.TriggerWires(*MainVoice);
  // An envelope 1 no wire reads is read here as a wire would be, so every note's envelope
  // runs (and its release ends the note) as a wired one's.
  MainVoice->modulation.ReadEnv1AtTick(*MainVoice);
  for (int i = 0; i <= LastVoice; ++i) Voices[size_t(i)]->modulation.ReadEnv1AtTick(*Voices[size_t(i)]);
  const int ms = mojo::MillisecsOf(NoteClock());
  MainVoice->controls.UpdateLFO(ms);
  for (int i = 0; i <= LastVoice; ++i) Voices[size_t(i)]->controls.UpdateLFO(ms);
}

// ---------------------------------------------------------------- main voice

void Synth::NoteOn(std::shared_ptr<mojo::AudioData> data) { Main().NoteOn(std::move(data), nullptr); }
void Synth::NoteOff() { Main().NoteOff(); }
void Synth::Pitch(double ratio) { Main().Pitch(ratio); }
float Synth::Playhead() const { return Main().Playhead(); }
bool Synth::GetSoundPlay() const { return Main().playing; }
void Synth::Volume(double v) { Main().volume = ClampD(v, 0, 1); }
void Synth::Volume2(double v) { Main().volume2 = ClampD(v, 0, 1); }
float Synth::OutputLeft() const { return Main().OutputLeft(); }
float Synth::OutputRight() const { return Main().OutputRight(); }
bool Synth::InsertFXIntoChain(int kind, int slot) { return Main().InsertFXIntoChain(kind, slot); }
bool Synth::TorvoInsertFXIntoChain(int voice, int kind, int slot) {
  Voice* v = GetVoice(voice);
  return v ? v->InsertFXIntoChain(kind, slot) : false;
}

void Synth::SetNote(int note) { Main().Note(note); }
void Synth::SetFXInput(int kind, int input, double value) { Main().SetFXInput(kind, input, value); }
double Synth::GetFXInput(int kind, int input) const { return Main().GetFXInput(kind, input); }
void Synth::SetChain(int index, int kind) { Main().SetChain(index, kind); }
int Synth::RemoveChainEnd() { return Main().RemoveChainEnd(); }
void Synth::RemoveChain(int index) { Main().RemoveChain(index); }
int Synth::GetChain(int index) const { return Main().GetChain(index); }
int Synth::GetChainLength() const { return Main().chainEnd; }
int Synth::GetNote() const { return Main().note; }
double Synth::GetPitchx() const { return Main().basePitch; }
double Synth::GetVolume() const { return Main().volume; }
double Synth::GetVolume2() const { return Main().volume2; }
double Synth::GetVolumeOut() const { return double(float(Main().volumeOut)); }
double Synth::GetVolumeLevel() const { return double(float(Main().volumeLevel)); }
double Synth::GetVolumeHeight() const { return double(float(Main().volumeHeight)); }
double Synth::GetVolumeDepth() const { return double(float(Main().volumeDepth)); }

double Synth::GetVelocity(int voice) const {
  Voice* v = GetVoice(voice);
  return v ? v->velocity : 0.0;
}

std::string Synth::GetPedalName(int i) const { return (i >= 0 && i < 5) ? PedalNames[size_t(i)] : ""; }
int Synth::GetPedalCount(int i) const { return (i >= 0 && i < 5) ? PedalCounts[size_t(i)] : 0; }
mojo::Color Synth::GetPedalColor(int i) const {
  return (i >= 0 && i < 5) ? PedalColors[size_t(i)] : mojo::Color();
}

Voice* Synth::GetVoice(int n) const {
  AssertHeld();
  return (n >= 0 && n <= LastVoice) ? Voices[size_t(n)].get() : nullptr;
}

}  // namespace audio
