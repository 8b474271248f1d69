// The road from the voices to the device: fragment rendering, the ring buffer's top-up and
// drain, the callback's conversion, underrun and pause, and a real device under SDL's dummy
// driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "render_support.h"

using namespace audio;

namespace {

std::vector<int16_t> Drain(RingBuffer& ring, int samples) {
  std::vector<int16_t> out(size_t(samples), 12345);
  ring.Drain(reinterpret_cast<uint8_t*>(out.data()), samples * 2);
  return out;
}

// A voice that adds a constant -0.5..0.5: a pulse kept high (full width) or low (no width).
void MakeConstant(Voice& v, double level) {
  while (v.chainEnd >= 0) v.RemoveChain(0);
  v.InsertFXIntoChain(18, 0);
  v.PWMSize(level >= 0 ? 1.0 : 0.0);
  v.PWMMix(std::fabs(level) / 0.5);
  SetTorvoControl(v, TorvoControl::Pan, 0);  // hard left: left output = right accumulator
  v.NoteOn(audio_test::MakeSamples({0, 0, 0, 0}, false), nullptr);
}

}  // namespace

TEST(RingBuffer, CallbackConvertsByTruncationAndClamps) {
  RingBuffer ring;
  const double in[] = {1.5, -1.5, 0.99999, 0.5, -0.5, 0.0, std::numeric_limits<double>::quiet_NaN(), 1.0};
  ring.Push(in, 8);
  std::vector<int16_t> out = Drain(ring, 8);
  const int16_t want[] = {32767, -32767, 32766, 16383, -16383, 0, 0, 32767};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[size_t(i)], want[i]) << i;
  EXPECT_EQ(ring.ReadCount.load(), 8u);
  EXPECT_EQ(ring.Queued(), 0u);
}

TEST(RingBuffer, UnderrunPlaysSilenceAndKeepsTheQueue) {
  RingBuffer ring;
  std::vector<double> some(100, 0.25);
  ring.Push(some.data(), 100);
  std::vector<int16_t> out = Drain(ring, 1024);
  for (int16_t s : out) ASSERT_EQ(s, 0);
  EXPECT_EQ(ring.Queue.size(), 100u);
  EXPECT_EQ(ring.ReadCount.load(), 0u);

  std::vector<double> more(924, -0.25);
  ring.Push(more.data(), 924);
  out = Drain(ring, 1024);
  EXPECT_EQ(out[0], 8191);
  EXPECT_EQ(out[99], 8191);
  EXPECT_EQ(out[100], -8191);
  EXPECT_EQ(ring.Queued(), 0u);
}

// Silence for want of data counts as an underrun, but only once data has started to flow.
TEST(RingBuffer, UnderrunsAreCountedOnceDataFlows) {
  RingBuffer ring;
  Drain(ring, 1024);
  EXPECT_EQ(ring.Underruns.load(), 0u);
  std::vector<double> some(1024, 0.1);
  ring.Push(some.data(), 1024);
  Drain(ring, 1024);
  EXPECT_EQ(ring.Underruns.load(), 0u);
  Drain(ring, 1024);
  Drain(ring, 1024);
  EXPECT_EQ(ring.Underruns.load(), 2u);
}

TEST(RingBuffer, CountersSurviveWrapping) {
  Synth synth(0, SynthOutput::None);
  const uint32_t nearEnd = 0xFFFFFF00u;
  synth.Ring.ReadCount = nearEnd;
  synth.Ring.WriteCount = nearEnd;
  synth.UpdateAudio();
  EXPECT_EQ(synth.Ring.Queued(), 3072u);
  EXPECT_LT(synth.Ring.WriteCount.load(), nearEnd);  // it wrapped
  Drain(synth.Ring, 1024);
  synth.UpdateAudio();
  EXPECT_EQ(synth.Ring.Queued(), 3072u);
}

TEST(Synth, UpdateAudioTopsUpBetween3072And4095) {
  Synth synth(0, SynthOutput::None);
  synth.UpdateAudio();
  EXPECT_EQ(synth.Ring.Queued(), 3072u);
  synth.UpdateAudio();  // already enough
  EXPECT_EQ(synth.Ring.Queued(), 3072u);
  Drain(synth.Ring, 100);
  synth.UpdateAudio();
  EXPECT_EQ(synth.Ring.Queued(), 2972u + 1024u);
}

// The producer keeps queued what the device takes at once. A device taking a buffer at a
// time keeps the usual queue; one that takes several at a go, as a sound server with a large
// buffer does, plays silence only at its first pull, before the producer has seen how it
// pulls; a burst is kept at most DEVICE_AHEAD_MAX (a second), and until the device has gone a
// minute without making it; a producer that misses its turns while the device takes a buffer
// at a time does not deepen the queue.
// The test is the device (draining the ring at the times it gives) and gives the producer its
// turns.
TEST(Synth, TheProducersQueueFollowsHowTheDevicePulls) {
  const int64_t BUFFER_MICROS = 11610;
  struct Case {
    const char* name;
    int buffers;         // at once
    int pulls;           // of that many, with a producer turn after each
    int missedTurns;     // before the first pull, one buffer at a time
    uint32_t underruns;  // all before the second pull
    uint32_t queued;     // after each top-up that follows
  };
  const Case cases[] = {{"a buffer at a time", 1, 20, 0, 0, 3072},
                        {"four at once, a server at 100 ms", 4, 20, 0, 1, 4096},
                        {"eight at once, a server at 200 ms", 8, 20, 0, 5, 8192},
                        {"forty at once, once", 40, 1, 0, 37, 40960},
                        {"a hundred at once, once", 100, 1, 0, 97, 89088},
                        {"a producer missing forty turns", 1, 20, 40, 38, 3072}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Synth synth(0, SynthOutput::None);
    synth.RunProducerTurn();
    ASSERT_EQ(synth.Ring.Queued(), 3072u);
    int64_t now = 0;  // the device's time
    std::vector<uint8_t> buffer(2048);
    auto pull = [&](int buffers) {
      for (int b = 0; b < buffers; ++b) synth.Ring.Drain(buffer.data(), 2048, now + b * 20);
      now += buffers * BUFFER_MICROS;
    };
    for (int turn = 0; turn < c.missedTurns; ++turn) pull(1);
    for (int p = 0; p < c.pulls; ++p) {
      pull(c.buffers);
      if (p == 0) {
        EXPECT_EQ(synth.Underruns(), c.underruns);
      }
      synth.RunProducerTurn();
      EXPECT_EQ(synth.Ring.Queued(), c.queued) << p;
    }
    EXPECT_EQ(synth.Underruns(), c.underruns);
    EXPECT_EQ(synth.DevicePull(), uint32_t(c.buffers) * 1024u);
    // Back to a buffer at a time: the pull is kept for a minute of the device's time, then
    // the queue comes back to the usual.
    const int minute = int(Synth::PULL_MEMORY / 1024);
    auto single = [&](int pulls) {
      for (int p = 0; p < pulls; ++p) {
        pull(1);
        synth.RunProducerTurn();
      }
    };
    single(minute - 87);
    EXPECT_EQ(synth.DeviceAhead(), double(c.queued));
    single(2 * 87);
    EXPECT_EQ(synth.DeviceAhead(), Synth::WRITE_AHEAD);
    pull(1);
    synth.RunProducerTurn();
    EXPECT_EQ(synth.Ring.Queued(), 3072u);
    EXPECT_EQ(synth.Underruns(), c.underruns);
  }
}

TEST(Synth, VoicesClampTheMixAfterEachPlayingVoice) {
  mojo::ScopedManualClock clock;
  Synth synth(3, SynthOutput::None);
  MakeConstant(*synth.MainVoice, 0.5);
  MakeConstant(*synth.Voices[0], 0.5);
  MakeConstant(*synth.Voices[1], 0.5);
  MakeConstant(*synth.Voices[2], -0.5);
  double* b = synth.FillAudioBuffer(512);
  // 1.5 is clipped to 1 before the last voice takes 0.5 away.
  EXPECT_NEAR(b[0], 0.5, 1e-6);
  EXPECT_NEAR(b[1022], 0.5, 1e-6);
  EXPECT_EQ(b[1], 0.0);  // hard left: nothing on the right
}

TEST(Synth, PauseSilencesButKeepsFeedingTheDevice) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  MakeConstant(*synth.Voices[0], 0.4);
  synth.SystemPause(true);
  synth.UpdateAudio();
  EXPECT_EQ(synth.Ring.Queued(), 3072u);
  for (double v : synth.Ring.Queue) ASSERT_EQ(v, 0.0);
  synth.SystemPause(false);
  EXPECT_NEAR(synth.FillAudioBuffer(512)[0], 0.4, 1e-6);
}

TEST(Synth, ConstructionDefaults) {
  Synth synth(16, SynthOutput::None);
  const std::vector<int> voiceChain = {34, 1, 16, 4, 5, 32, 30};
  const std::vector<int> mainChain = {34, 1, 16, 4, 5, 32};
  auto chainOf = [](const Voice& v) {
    std::vector<int> c;
    for (int i = 0; i <= v.chainEnd; ++i) c.push_back(v.GetChain(i));
    return c;
  };
  EXPECT_EQ(chainOf(*synth.MainVoice), mainChain);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(chainOf(*synth.Voices[size_t(i)]), voiceChain);
    EXPECT_FLOAT_EQ(float(synth.Voices[size_t(i)]->level.boostA), 0.7f);
    EXPECT_EQ(synth.Voices[size_t(i)]->controls.IntCode(TorvoControl::Ref), i);
  }
  EXPECT_EQ(synth.LastVoice, 15);

  // Init sets switches 0 and 1 and control values 0..127 only.
  synth.Switches[0] = 5;
  synth.Switches[2] = 7;
  synth.ControlValues[5] = 99;
  synth.ControlValues[200] = 42;
  synth.Init();
  EXPECT_EQ(synth.Switches[0], 0);
  EXPECT_EQ(synth.Switches[1], 1);
  EXPECT_EQ(synth.Switches[2], 7);
  EXPECT_EQ(synth.ControlValues[5], 5);
  EXPECT_EQ(synth.ControlValues[200], 42);

  Synth none(0, SynthOutput::None);
  EXPECT_EQ(none.LastVoice, -1);
  EXPECT_EQ(none.GetVoice(0), nullptr);
  none.UpdateControls();
  none.UpdateAudio();
  EXPECT_EQ(none.Ring.Queued(), 3072u);
}

TEST(AudioDevice, DummyDriverRunsTheCallbackAndDrainsTheRing) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed; a driver already chosen stays
  testing::internal::CaptureStdout();
  // On the heap, where the thread sanitizer sees the audio thread's accesses to it.
  auto owned = std::make_unique<Synth>(16, SynthOutput::Device);
  Synth& synth = *owned;
  std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_NE(printed.find("Audio Open freq = 44100"), std::string::npos) << printed;
  EXPECT_EQ(synth.AudioSpec.freq, 44100);
  EXPECT_EQ(synth.AudioSpec.samples, 512);
  EXPECT_EQ(synth.AudioSpec.channels, 2);
  auto start = std::chrono::steady_clock::now();
  while (synth.Ring.ReadCount.load() < 4096 &&
         std::chrono::steady_clock::now() - start < std::chrono::minutes(1)) {  // only against a hang
    synth.UpdateAudio();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(synth.Ring.ReadCount.load(), 4096u);
  EXPECT_EQ(synth.Ring.ReadCount.load() % 1024, 0u);  // whole 512-frame buffers only
  synth.CloseAudio();
}

// The clocked output plays by the installed clock: 44100 frames a second in 512-frame
// fragments, topped up behind it, so a voice plays on and no fragment goes short.
TEST(Synth, ClockedOutputDrainsByTheClockAndKeepsTheLastSecond) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::Clocked);
  MakeConstant(*synth.Voices[0], 0.25);
  // 0.5 s of clock in 2 ms steps, firing the timers as the run loop would.
  for (int i = 0; i < 250; ++i) {
    clock->Advance(2000);
    while (mojo::TimerQueue::Get().FireDue() > 0) {}
  }
  EXPECT_EQ(synth.ClockedFrames(), 22050u / 512u * 512u);
  EXPECT_EQ(synth.Underruns(), 0u);
  EXPECT_EQ(synth.Ring.Queued(), 3072u);
  std::vector<int16_t> tail = synth.ClockedTail(100);
  ASSERT_EQ(tail.size(), 200u);
  EXPECT_EQ(tail[0], 8191);  // hard left
  EXPECT_EQ(tail[1], 0);
  EXPECT_EQ(synth.ClockedTail(100000).size(), size_t(synth.ClockedFrames()) * 2);

  // A stall with the ring emptied plays silence and counts the short fragments.
  synth.Ring.Queue.clear();
  synth.Ring.ReadCount = synth.Ring.WriteCount.load();
  clock->Advance(1000000);
  synth.UpdateAudio();
  EXPECT_EQ(synth.Underruns(), 86u);  // 44100 / 512 whole fragments were due
  EXPECT_EQ(synth.ClockedTail(44100).size(), 88200u);
  EXPECT_EQ(synth.ClockedTail(1)[0], 0);
}

TEST(Synth, ConstructorsBuildWhatTheyName) {
  _voiceName[3] = "old";
  Synth full(2, SynthOutput::None);
  EXPECT_EQ(_voiceName[3], "");         // a new synthesizer starts without sound-set names
  EXPECT_EQ(full.GetChainLength(), 5);  // the last cell of seven
  EXPECT_TRUE(full.SongTimer);

  // Without arguments: the main voice with only its Torvo engine, no numbered voices, no
  // sequencer timer; it still renders.
  Synth bare(SynthOutput::None);
  EXPECT_EQ(bare.LastVoice, -1);
  EXPECT_EQ(bare.GetChainLength(), 0);
  EXPECT_EQ(bare.GetChain(0), 34);
  EXPECT_TRUE(bare.AudioTimer && bare.ControlTimer);
  EXPECT_FALSE(bare.SongTimer);
  EXPECT_EQ(bare.ControlValues[100], 100);
  bare.MainVoice->LowpassAmount(0.25);
  EXPECT_FLOAT_EQ(bare.MainVoice->LowpassAmount(), 0.25f);
  bare.UpdateAudio();
  EXPECT_EQ(bare.Ring.Queued(), 3072u);
}
