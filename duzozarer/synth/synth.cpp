#include "duzozarer/synth/synth.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "duzozarer/synth/soundset.h"
#include "duzozarer/synth/voicemath.h"
#include "platform/clock.h"
#include "platform/notes.h"
#include "platform/strings.h"

namespace audio {

namespace {
// How long the producer sleeps when no drain wakes it (a paused or missing device): well
// below the 35 ms queued ahead, and no spin.
constexpr std::chrono::milliseconds kProducerWait{4};
}  // namespace

Synth::Synth(int voices, SynthOutput output) : output_(output) {
  // Every pitch of the engine comes from the note table; build it here too when the run loop
  // has not (tests, tools).
  if (!mojo::NotesHaveBeenSet()) mojo::CreateNotes();
  if (output_ == SynthOutput::Device) OpenAudio();
  clockedMicros_ = mojo::Microsecs();

  static constexpr int kChainKinds[5] = {FX_LOWPASS, FX_STEREO, FX_DELAY, FX_FEEDBK, FX_BITS};
  MainVoice = std::make_unique<Voice>(this);
  for (int kind : kChainKinds) MainVoice->InsertFXIntoChain(kind, 1);

  voices = std::clamp(voices, 0, MAX_VOICES);
  LastVoice = voices - 1;
  for (int i = 0; i < voices; ++i) {
    auto v = std::make_unique<Voice>(this);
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
  SongTimer = std::make_unique<mojo::Timer>(200.0, [this] { UpdateSong(); });
  ControlTimer = std::make_unique<mojo::Timer>(70.0, [this] { UpdateControls(); });
}

Synth::Synth(SynthOutput output) : output_(output) {
  if (!mojo::NotesHaveBeenSet()) mojo::CreateNotes();
  if (output_ == SynthOutput::Device) OpenAudio();
  MainVoice = std::make_unique<Voice>(this);
  Init();
  AudioTimer = std::make_unique<mojo::Timer>(500.0, [this] { OnAudioTimer(); });
  ControlTimer = std::make_unique<mojo::Timer>(70.0, [this] { UpdateControls(); });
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
  while (FillFragment()) {
  }
}

// One fragment mixed and queued, unless WRITE_AHEAD samples already are. The queue is
// measured under the lock, so two fillers (the producer and a caller) never overfill it.
bool Synth::FillFragment() {
  auto hold = Lock();
  if (double(Ring.Queued()) >= WRITE_AHEAD) return false;
  FillAudioBuffer(int(FRAGMENT_SIZE));
  Ring.Push(MixBuffer.data(), int(FRAGMENT_SIZE2));
  return true;
}

// With an open device the timer only starts the producer, at the first turn of the run loop
// (so start-up loading runs before any data flows, as with the timer alone).
void Synth::OnAudioTimer() {
  if (output_ == SynthOutput::Device && device_.IsOpen() && !producerFailed_) {
    if (!producer_.joinable()) StartProducer();
    if (producer_.joinable()) return;
  }
  UpdateAudio();
}

void Synth::StartProducer() {
  Ring.StopWaiting(false);
  try {
    producer_ = std::thread([this] {
      mojo::ClockClient client;  // exit must not come while it runs
      pthread_setname_np(pthread_self(), "synth-mix");
      AudioDevice::RaiseCallerPriority();
      // Woken by each buffer the device takes; tops the ring up again at once.
      do UpdateAudio();
      while (Ring.WaitForRoom(uint32_t(WRITE_AHEAD), kProducerWait));
    });
  } catch (const std::system_error& e) {
    mojo::Print(std::string("no audio thread: ") + e.what());
    producerFailed_ = true;
  }
}

void Synth::StopProducer() {
  if (!producer_.joinable()) return;
  Ring.StopWaiting(true);
  producer_.join();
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
    for (size_t i = 0; i < bytes.size(); i += 2) clockedTail_.push_back(int16_t(bytes[i] | (bytes[i + 1] << 8)));
  }
  const size_t keep = size_t(FREQUENCY) * 2;
  while (clockedTail_.size() > keep) clockedTail_.pop_front();
}

std::vector<int16_t> Synth::ClockedTail(int frames) const {
  const size_t n = std::min(clockedTail_.size(), size_t(std::max(frames, 0)) * 2);
  return std::vector<int16_t>(clockedTail_.end() - std::ptrdiff_t(n), clockedTail_.end());
}

double* Synth::FillAudioBuffer(int frames) {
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
  auto hold = Lock();
  Sequencer::UpdateSong();
}

void Synth::UpdateControls() {
  auto hold = Lock();
  if (Paused) return;
  MainVoice->modulation.TriggerWires(*MainVoice);
  MainVoice->controls.UpdateLFO();
  for (int i = 0; i <= LastVoice; ++i) Voices[size_t(i)]->controls.UpdateLFO();
}

// ---------------------------------------------------------------- main voice

void Synth::NoteOn(std::shared_ptr<mojo::AudioData> data) { MainVoice->NoteOn(std::move(data), nullptr); }
void Synth::NoteOff() { MainVoice->NoteOff(); }
void Synth::Pitch(double ratio) { MainVoice->Pitch(ratio); }
float Synth::Playhead() const { return MainVoice->Playhead(); }
bool Synth::GetSoundPlay() const { return MainVoice->playing; }
void Synth::Volume(double v) { MainVoice->volume = ClampD(v, 0, 1); }
void Synth::Volume2(double v) { MainVoice->volume2 = ClampD(v, 0, 1); }
float Synth::OutputLeft() const { return MainVoice->OutputLeft(); }
float Synth::OutputRight() const { return MainVoice->OutputRight(); }
bool Synth::InsertFXIntoChain(int kind, int slot) { return MainVoice->InsertFXIntoChain(kind, slot); }
bool Synth::TorvoInsertFXIntoChain(int voice, int kind, int slot) {
  Voice* v = GetVoice(voice);
  return v ? v->InsertFXIntoChain(kind, slot) : false;
}

void Synth::SetNote(int note) { MainVoice->Note(note); }
void Synth::SetFXInput(int kind, int input, double value) { MainVoice->SetFXInput(kind, input, value); }
double Synth::GetFXInput(int kind, int input) const { return MainVoice->GetFXInput(kind, input); }
void Synth::SetChain(int index, int kind) { MainVoice->SetChain(index, kind); }
int Synth::RemoveChainEnd() { return MainVoice->RemoveChainEnd(); }
void Synth::RemoveChain(int index) { MainVoice->RemoveChain(index); }
int Synth::GetChain(int index) const { return MainVoice->GetChain(index); }
int Synth::GetChainLength() const { return MainVoice->chainEnd; }
int Synth::GetNote() const { return MainVoice->note; }
double Synth::GetPitchx() const { return MainVoice->basePitch; }
double Synth::GetVolume() const { return MainVoice->volume; }
double Synth::GetVolume2() const { return MainVoice->volume2; }
double Synth::GetVolumeOut() const { return double(float(MainVoice->volumeOut)); }
double Synth::GetVolumeLevel() const { return double(float(MainVoice->volumeLevel)); }
double Synth::GetVolumeHeight() const { return double(float(MainVoice->volumeHeight)); }
double Synth::GetVolumeDepth() const { return double(float(MainVoice->volumeDepth)); }

double Synth::GetVelocity(int voice) const {
  Voice* v = GetVoice(voice);
  return v ? v->velocity : 0.0;
}

std::string Synth::GetPedalName(int i) const { return (i >= 0 && i < 5) ? PedalNames[size_t(i)] : ""; }
int Synth::GetPedalCount(int i) const { return (i >= 0 && i < 5) ? PedalCounts[size_t(i)] : 0; }
mojo::Color Synth::GetPedalColor(int i) const { return (i >= 0 && i < 5) ? PedalColors[size_t(i)] : mojo::Color(); }

Voice* Synth::GetVoice(int n) const {
  return (n >= 0 && n <= LastVoice) ? Voices[size_t(n)].get() : nullptr;
}

}  // namespace audio
