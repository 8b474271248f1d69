// The voice as a whole: silence without a sample, the tail, the pan law, notes and portamento,
// subvoice tables, run time, and that no chain or input ever lets NaN or infinity out.
#include <gtest/gtest.h>

#include <cmath>

#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "render_support.h"

using namespace audio;
using audio_test::MakeSamples;
using audio_test::MakeSine;

namespace {

// A voice whose chain is a constant pulse adding `level` (0..0.5) to both accumulators.
Voice& Constant(Synth& synth, double level) {
  Voice& v = *synth.Voices[0];
  while (v.chainEnd >= 0) v.RemoveChain(0);
  v.InsertFXIntoChain(18, 0);
  v.PWMSize(1.0);
  v.PWMMix(level / 0.5);
  v.NoteOn(MakeSamples({0, 0}, false), nullptr);
  return v;
}

// A voice sounding the constant 0.5 pulse, its first fragment (512 frames) mixed.
struct Sounding {
  mojo::ScopedManualClock clock;
  Synth synth{1, SynthOutput::None};
  Voice& v = Constant(synth, 0.5);
  double first[1024] = {};
  Sounding() { v.Mix(first, 512); }
};

}  // namespace

TEST(Voice, WithoutASampleTheBufferIsUntouched) {
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  v.playing = true;
  v.accL = v.accR = 0.5;
  double buffer[1024];
  for (double& b : buffer) b = 0.125;
  v.Mix(buffer, 512);
  for (double b : buffer) ASSERT_EQ(b, 0.125);
}

TEST(Voice, StoppedVoiceAddsItsDecayingTailUnclamped) {
  Sounding s;
  Voice& v = s.v;
  v.NoteStop();
  v.accL = v.accR = 3.0;
  v.feedback = 0.5f;
  v.volume = 1;
  double tail[8] = {};
  v.Mix(tail, 4);
  EXPECT_DOUBLE_EQ(tail[0], 1.5);  // no clamping in the tail
  EXPECT_DOUBLE_EQ(tail[2], 0.75);
  EXPECT_DOUBLE_EQ(tail[6], 0.1875);
  EXPECT_EQ(v.meterL, 0.0f);
  v.feedback = 0;
  double zeros[8] = {};
  v.Mix(zeros, 4);
  for (double z : zeros) EXPECT_EQ(z, 0.0);
}

TEST(Voice, AFadingStopRampsToSilenceWithoutAClick) {
  Sounding s;
  Voice& v = s.v;
  const double level = s.first[1022];
  ASSERT_GT(std::fabs(level), 0.1);
  s.synth.SectionPlay(false);  // the sequencer's stop of every voice
  EXPECT_TRUE(v.SoundPlay());
  double after[1024] = {};
  v.Mix(after, 512);
  double last = level, largestStep = 0;
  for (int i = 0; i < 512; ++i) {
    largestStep = std::max(largestStep, std::fabs(after[2 * i] - last));
    last = after[2 * i];
  }
  // A stop at once would step by the whole level; the fade by one part in FADE_FRAMES of it.
  EXPECT_LE(largestStep, 1.01 * std::fabs(level) / Voice::FADE_FRAMES);
  for (int i = Voice::FADE_FRAMES; i < 512; ++i) ASSERT_EQ(after[2 * i], 0.0) << i;
  EXPECT_FALSE(v.SoundPlay());
  // A note played during a fade starts whole.
  v.NoteOn(MakeSamples({0, 0}, false), nullptr);
  v.NoteFade();
  v.NoteOn(MakeSamples({0, 0}, false), nullptr);
  double again[1024] = {};
  v.Mix(again, 512);
  EXPECT_EQ(again[1022], level);
}

TEST(Voice, PanLawMovesTheFarSideAcross) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  struct Case {
    int code;
    double left, right;
  } cases[] = {
      {0, 0.4, 0.0},    // hard left: the left output takes the right accumulator
      {127, 0.0, 0.4},  // hard right
      {64, 0.4 * (0.5f - std::fabs(64 / 127.0f - 0.5f)), 0.4 * (1 - (0.5f - std::fabs(64 / 127.0f - 0.5f)))},
  };
  for (const Case& c : cases) {
    Voice& v = Constant(synth, 0.4);
    SetTorvoControl(v, TorvoControl::Pan, c.code);
    double buffer[1024] = {};
    v.Mix(buffer, 512);
    EXPECT_NEAR(buffer[100], c.left, 1e-6) << c.code;
    EXPECT_NEAR(buffer[101], c.right, 1e-6) << c.code;
  }
}

TEST(Voice, NotesClampAndPortamentoGlidesExactlyOntoTheTarget) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  v.Note(200);
  EXPECT_EQ(v.note, 127);
  v.Note(-5);
  EXPECT_EQ(v.note, 0);

  v.tuning = 1;
  v.ModPitch(0.5);  // the bend centred (its code 63 is a hair low)
  v.Note(53);
  v.NoteOn(MakeSine(44100, 100, 1000), nullptr);
  SetTorvoControl(v, TorvoControl::Portamento, 1);         // always on
  SetTorvoControl(v, TorvoControl::PortamentoSpeed, 127);  // 0.101 a buffer
  double buffer[1024];
  v.Mix(buffer, 512);
  v.tuning = 1;
  v.Note(65);  // target 2.0
  int buffers = 0;
  while (v.pitch != 2.0 && buffers < 100) {
    double before = v.pitch;
    v.Mix(buffer, 512);
    ++buffers;
    EXPECT_LE(v.pitch - before, 0.1011);
  }
  EXPECT_EQ(buffers, 10);
  EXPECT_EQ(v.portaStep, 0.0);
}

TEST(Voice, SubvoiceTablesAndRunTime) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  EXPECT_EQ(v.GetSubvoiceRoot(20), 64);
  EXPECT_EQ(v.GetSubvoiceEnd(0), 127);
  v.SetSubvoiceRef(96, 3);
  EXPECT_EQ(v.GetSubvoiceRef(96), 0);
  v.SetSubvoiceRef(95, 16);
  EXPECT_EQ(v.GetSubvoiceRef(95), 16);
  v.SetSubvoiceRoot(2, 70);
  EXPECT_EQ(v.GetSubvoiceRoot(2), 70);
  for (int root : {0, 97, 127, -1}) {  // roots a control block cannot keep
    v.SetSubvoiceRoot(2, root);
    EXPECT_EQ(v.GetSubvoiceRoot(2), 70) << root;
  }
  v.SetSubvoiceRoot(2, 1);
  EXPECT_EQ(v.GetSubvoiceRoot(2), 1);
  v.SetSubvoiceRoot(2, 96);
  EXPECT_EQ(v.GetSubvoiceRoot(2), 96);
  v.SetTorvoVolumeTable(128, 0.5f);
  EXPECT_EQ(v.GetTorvoVolumeTable(128), 0.0f);

  v.NoteOn(MakeSine(441000, 100, 1000), nullptr);
  clock->Advance(1000000);
  double buffer[1024];
  v.Mix(buffer, 512);
  EXPECT_EQ(v.RunTime(), 200);
}

TEST(Voice, NoChainOrInputLetsNaNOrInfinityOut) {
  mojo::ScopedManualClock clock;
  mojo::SeedRnd(1234);
  Synth synth(2, SynthOutput::None);
  auto mono = MakeSine(3000, 300, 30000);
  auto stereo = MakeSamples({32767, -32768, -32768, 32767, 1000, -1000, 5, 7, 32767, 32767}, true);
  for (int round = 0; round < 300; ++round) {
    Voice& v = *synth.Voices[size_t(round % 2)];
    while (v.chainEnd >= 0) v.RemoveChain(0);
    int cells = 1 + mojo::RndInt(10);
    for (int c = 0; c < cells; ++c)
      v.InsertFXIntoChain(mojo::RndInt(FX_KINDS + 1), c);  // and one kind past the catalogue
    for (int k = 0; k < 12; ++k) {
      int kind = mojo::RndInt(FX_KINDS);
      double value = mojo::Rnd(-3.0, 4.0);
      v.SetFXInput(kind, 1 + mojo::RndInt(9), value);
    }
    v.SetFXInput(16, 1, mojo::Rnd(0.0, 1.0));
    SetTorvoControl(v, TorvoControl::Feedback, mojo::RndInt(128));
    SetTorvoControl(v, TorvoControl::Res, mojo::RndInt(128));
    SetTorvoControl(v, TorvoControl::Noise, mojo::RndInt(128));
    v.TorvoMode(mojo::RndInt(5));
    v.key = mojo::RndInt(200) - 50;
    v.NoteOn(round % 3 ? mono : stereo, nullptr);
    v.Pitch(mojo::Rnd(-2.0, 6.0));
    for (int f = 0; f < 4; ++f) {
      double* b = synth.FillAudioBuffer(512);
      for (int i = 0; i < 1024; ++i) ASSERT_TRUE(std::isfinite(b[i])) << "round " << round;
      clock->Advance(11610);
    }
    if (round % 5 == 0) v.NoteOff();
  }
}

// Setters and effect inputs take NaN, infinities and values past any integer: every
// float-to-int step inside saturates, so the render stays defined and finite.
TEST(Voice, HostileSetterValuesRenderFinite) {
  mojo::ScopedManualClock clock;
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  Synth synth(1, SynthOutput::None);
  auto mono = MakeSine(3000, 300, 30000);
  for (double bad : {nan, inf, -inf, 1e30, -1e30, 3e9}) {
    Voice& v = *synth.Voices[0];
    while (v.chainEnd >= 0) v.RemoveChain(0);
    for (int c = 0; c <= FX_KINDS; ++c) {
      v.InsertFXIntoChain(c, 0);
      for (int input = 1; input <= 9; ++input) v.SetFXInput(c, input, bad);
    }
    v.TorvoMode(bad);
    EXPECT_GE(v.TorvoMode(), 0) << bad;
    EXPECT_LE(v.TorvoMode(), 4) << bad;
    v.Velocity(bad);
    v.Pan(bad);
    v.AfterTouch(bad);
    for (int c = 0; c < TORVO_CONTROL_COUNT; ++c) SetTorvoControl(v, TorvoControl(c), bad);
    v.NoteOn(mono, nullptr);
    v.Pitch(bad);
    for (int f = 0; f < 4; ++f) {
      double* b = synth.FillAudioBuffer(512);
      for (int i = 0; i < 1024; ++i) ASSERT_TRUE(std::isfinite(b[i])) << bad;
      clock->Advance(11610);
    }
    v.NoteOff();
  }
}

TEST(Voice, RecoversOnTheNextNoteAfterARunaway) {
  mojo::ScopedManualClock clock;
  Synth synth(1, SynthOutput::None);
  Voice& v = *synth.Voices[0];
  v.InsertFXIntoChain(29, 7);  // Butter behind the default chain, fully wet
  v.ButterC(1.0);
  v.ButterA(1.0);
  v.ButterB(1.0);
  v.ModPitch(0.5);  // the bend centred (its code 63 is a hair low): the rate is the one set
  v.NoteOn(MakeSine(44100, 200, 20000), nullptr);
  v.Pitch(1.5707963);  // tan near its pole: the recursion runs away
  for (int f = 0; f < 20; ++f) {
    double* b = synth.FillAudioBuffer(512);
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(std::isfinite(b[i]));
  }
  v.Pitch(0.0);  // and a rate of 0 reads one frame: the one-shot ends
  synth.FillAudioBuffer(512);

  v.RemoveChain(7);
  v.tuning = 1;
  v.Note(53);
  v.NoteOn(MakeSine(44100, 441, 16384), nullptr);
  std::vector<double> out;
  for (int f = 0; f < 20; ++f) {
    double* b = synth.FillAudioBuffer(512);
    out.insert(out.end(), b, b + 1024);
  }
  std::vector<double> right = audio_test::Channel(out, 1);
  EXPECT_NEAR(audio_test::ZeroCrossHz(right, 2048), 441.0, 1.0);
  EXPECT_GT(audio_test::Peak(right, 2048), 0.1);
  EXPECT_LT(audio_test::Peak(right, 2048), 1.0);
}

// Feedback at any code: the note's mix is not held at full scale, and once the voice stops its
// tail dies away to exactly 0 (so the voice goes idle) within a couple of seconds, leaving the
// other voice's note in the mix as it sounds alone, sample for sample.
TEST(Voice, FeedbackCodesLeaveNoStoppedVoiceHoldingTheMix) {
  auto render = [](int code, bool withFeedbackVoice, long& held, int& tailFragments) {
    mojo::ScopedManualClock clock;
    Synth synth(2, SynthOutput::None);
    Voice& fed = *synth.Voices[0];
    Voice& other = *synth.Voices[1];
    SetTorvoControl(fed, TorvoControl::Feedback, code);
    fed.Pitch(1.0);
    if (withFeedbackVoice) fed.NoteOn(MakeSine(44100, 441, 20000), nullptr);
    std::vector<double> out;
    long run = 0;
    held = 0;
    tailFragments = -1;
    for (int f = 0; f < 260; ++f) {
      if (f == 6) fed.NoteStop();
      if (f == 200) other.NoteOn(MakeSine(44100, 300, 8000), nullptr);
      double* b = synth.FillAudioBuffer(512);
      for (int i = 0; i < 1024; i += 2) {
        run = std::fabs(b[i]) >= 0.999 ? run + 1 : 0;
        held = std::max(held, run);
      }
      if (f > 6 && tailFragments < 0 && fed.accL == 0 && fed.accR == 0) tailFragments = f - 6;
      if (f >= 200) out.insert(out.end(), b, b + 1024);
      clock->Advance(11610);
    }
    return out;
  };
  long held;
  int tail;
  const std::vector<double> alone = render(0, false, held, tail);
  for (int code : {0, 63, 64, 100, 126, 127}) {
    SCOPED_TRACE(code);
    const std::vector<double> mixed = render(code, true, held, tail);
    EXPECT_LT(held, 1024);
    EXPECT_GE(tail, 0) << "the tail never reached 0";
    EXPECT_LE(tail, 190);
    EXPECT_EQ(audio_test::FirstBitDifference(alone, mixed), -1);
  }
}
