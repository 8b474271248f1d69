#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "duzozarer/synth/modulation.h"
#include "duzozarer/synth/synth.h"
#include "duzozarer/synth/voice.h"
#include "platform/clock.h"
#include "render_support.h"

using namespace audio;

TEST(Envelope, StagesFromNoteOnToRelease) {
  Envelope e;
  e.SetDelay(0.01);   // 15000 us
  e.SetAttack(0.02);  // 30000 us
  e.SetDecay(0.1);
  e.SetSustain(0.5);
  e.SetRelease(0.5);
  e.Restart();
  bool ended = false;
  EXPECT_EQ(e.Evaluate(10000, ended), 0);
  EXPECT_EQ(e.stage, 0);
  e.Evaluate(15000, ended);  // leaves the delay without advancing
  EXPECT_EQ(e.stage, 1);
  EXPECT_NEAR(e.Evaluate(30000, ended), 0.5, 1e-3);
  e.Evaluate(50000, ended);
  EXPECT_EQ(e.stage, 2);
  EXPECT_EQ(e.value, 1);
  for (int64_t t = 50000; e.stage == 2; t += 10000) e.Evaluate(t, ended);
  EXPECT_GE(e.value, 0.5);
  EXPECT_FALSE(e.Release(400000));
  for (int64_t t = 400000; !ended && t < 100000000; t += 10000) e.Evaluate(t, ended);
  EXPECT_TRUE(ended);
  EXPECT_EQ(e.value, 0);
}

TEST(Envelope, EdgeParameters) {
  Envelope e;  // delay, attack, decay 0: straight to decay at full level
  e.SetSustain(0.2);
  e.Restart();
  EXPECT_EQ(e.stage, 2);
  EXPECT_EQ(e.value, 1);
  bool ended = false;
  e.Evaluate(1, ended);
  EXPECT_EQ(e.stage, 3);
  EXPECT_EQ(e.value, 1);  // the value stays, whatever the sustain
  Envelope a, b;
  a.SetRelease(1);
  b.SetRelease(0);
  EXPECT_EQ(a.releaseRate, 0.0000003);
  EXPECT_EQ(b.releaseRate, 0.0000003);
  EXPECT_TRUE(b.Release(5));  // release 0 drops at once
}

TEST(Modulation, ControlOutputs) {
  Voice v(nullptr);
  Modulation& m = v.modulation;
  for (int code : {0, 10, 120, -3, 500}) EXPECT_EQ(m.GetKontrolOutput(code, v), 0) << code;
  v.note = 127;
  EXPECT_FLOAT_EQ(float(m.GetKontrolOutput(11, v)), 1.0f);
  v.note = 64;
  EXPECT_FLOAT_EQ(float(m.GetKontrolOutput(12, v)), 64.0f / 127.0f);
  v.note = 0;
  EXPECT_FLOAT_EQ(float(m.GetKontrolOutput(14, v)), 1.0f);
  // Note-on output ramps while playing, and is 0 while not, whatever its height.
  m.SetKontrolInput(-2, 1, 0.3, v);
  EXPECT_EQ(m.OutNoteOn(v), 0);
  v.playing = true;
  v.elapsedTime = 62500;
  EXPECT_NEAR(m.GetKontrolOutput(1, v), 0.8, 1e-6);
  EXPECT_EQ(m.GetKontrolOutput(2, v), m.GetKontrolOutput(1, v));
  // Curves: point trunc(x * 299) of the decade's curve; the volume output may pass 1.
  m.SetFunction(2, 299, 0.75);
  v.volumeOut = 1.7;
  EXPECT_FLOAT_EQ(float(m.GetKontrolOutput(27, v)), 0.75f);
  m.ext2 = 0.25;
  EXPECT_FLOAT_EQ(float(m.GetKontrolOutput(104, v)), 0.75f);
}

TEST(Modulation, InputTableAndLFO) {
  Voice v(nullptr);
  Modulation& m = v.modulation;
  m.SetKontrolInput(2, 2, 1.5, v);  // attack of envelope 2, clamped
  EXPECT_EQ(m.GetKontrolInput(2, 2, v), 1.0);
  EXPECT_EQ(m.env2.attackTime, 1500000);
  m.SetKontrolInput(4, 0, 0, v);
  m.SetKontrolInput(4, 0, 1, v);  // sync toggles whatever the argument
  EXPECT_EQ(m.GetKontrolInput(4, 0, v), 0);
  EXPECT_EQ(m.GetKontrolInput(12, 1, v), 0);
  m.SetKontrolInput(8, 1, 0.5, v);
  EXPECT_EQ(m.ext2, 0.5);
  // An LFO with zero depth sits at its height; hold caches the wave.
  m.SetKontrolInput(5, 3, 0, v);
  m.SetKontrolInput(5, 4, 0.25, v);
  EXPECT_FLOAT_EQ(float(m.LFOValue(2, v)), 0.25f);
  m.SetKontrolInput(4, 3, 0.5, v);
  m.SetKontrolInput(4, 1, 1.0, v);  // hold 0.5 s
  v.nowTime = 1000000;
  double first = m.LFOValue(1, v);
  v.nowTime = 1200000;
  EXPECT_EQ(m.LFOValue(1, v), first);
}

TEST(Modulation, TorvoFunctions) {
  Voice v(nullptr);
  Modulation& m = v.modulation;
  m.SetTorvoFunction(4);
  m.SetTorvoFunctionInput(1);  // the note
  m.SetTorvoFOutput(4, 1, 0.1f);
  m.SetTorvoFOutput(4, 60, 0.6f);
  m.SetTorvoFOutput(4, 127, 0.9f);
  EXPECT_FLOAT_EQ(m.GetTorvoFOutput(4, 0), 0.1f);
  EXPECT_FLOAT_EQ(m.GetTorvoFOutput(4, 200), 0.9f);
  v.note = 60;
  EXPECT_FLOAT_EQ(m.TorvoFunctionValue(4, v), 0.6f);
  m.SetTorvoFunctionTracking(-99);  // factor 0: every input reads point 0
  EXPECT_EQ(m.GetTorvoFInput(4, v), 0);
  m.SetTorvoFunctionTracking(99);
  EXPECT_FLOAT_EQ(m.trackingFactor[4], 2.98f);
  EXPECT_EQ(m.GetTorvoFunctionTracking(), 99);
  m.SetTorvoFunctionInput(40);
  EXPECT_EQ(m.GetTorvoFunctionInput(), 17);
}

TEST(Modulation, Wires) {
  Voice v(nullptr);
  Modulation& m = v.modulation;
  for (int i = 0; i < WIRE_MAX; ++i) EXPECT_TRUE(m.AddWire(91, 10 + i));
  EXPECT_FALSE(m.AddWire(91, 1));  // full: refused
  m.RemoveWire(WIRE_MAX + 3, v);   // past the end: nothing
  EXPECT_EQ(m.wireLast, WIRE_MAX - 1);
  m.RemoveWire(0, v);
  EXPECT_EQ(m.wireTarget[0], 11);
  while (m.wireLast >= 0) m.RemoveWire(0, v);
  EXPECT_EQ(m.wireLast, -1);
}

TEST(Modulation, NamedOperationsAreTableRows) {
  Voice v(nullptr);
  v.Env3Release(0.25);
  EXPECT_FLOAT_EQ(v.Env3Release(), 0.25f);
  EXPECT_FLOAT_EQ(float(v.GetKontrolInput(3, 5)), 0.25f);
  v.LFO2Offset(0.5);
  EXPECT_NEAR(v.modulation.lfo2.phase, 3.14159265, 1e-6);
  v.LFO1Sync(false);
  v.LFO1Sync(false);
  EXPECT_FALSE(v.LFO1Sync());
  v.OutNoteOnStretch(true);
  v.OutNoteOnTime(0.5);
  EXPECT_DOUBLE_EQ(v.modulation.outNoteOnRate, 0.05);
  v.Ext3(2.0);
  EXPECT_EQ(v.Ext3(), 1.0f);
  v.TorvoBTune(127);
  EXPECT_EQ(v.TorvoBTune(), 127);
  EXPECT_DOUBLE_EQ(v.bTuneFactor, 2.0);
  v.TorvoMode(1);
  EXPECT_EQ(v.TorvoMode(), 1);
}

// A released note ends after its envelope-1 release whatever reads the envelope: wired to an
// input of the main voice and read at the control tick, or read by nothing on a numbered
// voice, after a note-off or at the end of a one-shot (which releases it at every wrap).
TEST(Envelope, ReleasedNotesEndWithAndWithoutWires) {
  struct Case {
    const char* name;
    bool mainVoice, wired, oneShotEnd;
    double release;
  };
  const Case cases[] = {
      {"numbered voice, note-off", false, false, false, 0.5},
      {"numbered voice, one-shot's end", false, false, true, 0.5},
      {"numbered voice, slow release", false, false, false, 0.9},
      {"main voice, no wire", true, false, false, 0.5},
      {"main voice, envelope 1 wired to the lowpass", true, true, false, 0.5},
      {"release 0", false, false, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojo::ScopedManualClock clock(1000);
    Synth synth(1, SynthOutput::None);
    Voice& v = c.mainVoice ? *synth.MainVoice : *synth.Voices[0];
    v.Env1Release(c.release);
    if (c.wired) v.AddWire(31, 291);
    // A one-shot of 200 frames wraps about every 5 ms; the long one is released by a note-off.
    v.NoteOn(audio_test::MakeSine(c.oneShotEnd ? 200 : 441000, 441, 10000), nullptr);
    int fragments = 0;
    for (; fragments < 800 && v.playing; ++fragments) {
      if (fragments == 4 && !c.oneShotEnd) v.NoteOff();
      synth.UpdateControls();
      synth.FillAudioBuffer(512);
      clock->Advance(11610);
    }
    EXPECT_FALSE(v.playing) << "still playing after " << fragments << " fragments";
    if (c.release > 0) {
      EXPECT_GT(fragments, 8);  // a release, not a stop
    }
  }
}

// Released without a wire, a note rings its release as the wired one does, with an attack or
// without: the control tick reads an envelope 1 no wire read, so on the audio road (the steps
// due by each fragment, then the voices) the two renders are the same sample for sample, and
// a numbered voice's note ends at the same fragment.
TEST(Envelope, UnwiredNotesRingTheirReleaseAsWiredOnes) {
  struct Run {
    std::vector<double> out;
    int fragments = 0;  // until the note ended
  };
  auto play = [](double attack, double release, int voice, bool wired) {
    mojo::ScopedManualClock clock(1000);
    Synth synth(1, SynthOutput::None);
    Voice& v = voice < 0 ? *synth.MainVoice : *synth.Voices[size_t(voice)];
    v.Env1Attack(attack);
    v.Env1Release(release);
    if (wired) v.AddWire(31, 281);  // envelope 1 to an input stored only
    v.NoteOn(audio_test::MakeSine(441000, 441, 10000), nullptr);
    Run run;
    for (int f = 0; f < 600 && v.playing; ++f) {
      if (f == 26) v.NoteOff();  // after 0.3 s
      const double* b = synth.MixNextFragment();
      run.out.insert(run.out.end(), b, b + 1024);
      clock->Advance(11610);
      run.fragments = f + 1;
    }
    EXPECT_FALSE(v.playing);
    return run;
  };
  for (double attack : {0.0, 0.1}) {
    for (double release : {0.02, 0.3, 0.7, 0.98}) {
      SCOPED_TRACE(testing::Message() << "attack " << attack << ", release " << release);
      const Run wired = play(attack, release, -1, true);
      const Run unwired = play(attack, release, -1, false);
      EXPECT_GT(wired.fragments, 30);  // a release, not a stop
      EXPECT_EQ(unwired.fragments, wired.fragments);
      EXPECT_TRUE(unwired.out == wired.out);
      EXPECT_EQ(play(attack, release, 0, false).fragments, wired.fragments);
    }
  }
}

// Each input of the table reads back what it was set to, and setting it moves no other: a
// row whose setter and getter name different parameters, or two rows sharing one, fail here.
TEST(Modulation, EveryInputReadsBackItsOwnValue) {
  Voice v(nullptr);
  Modulation& m = v.modulation;
  struct Input {
    int type, kind;
    double want;
  };
  std::vector<Input> inputs;
  for (const KontrolInputRow& r : Modulation::INPUT_ROWS)
    for (int type = r.firstType; type <= r.lastType; ++type) inputs.push_back({type, r.kind, 0});
  for (size_t i = 0; i < inputs.size(); ++i) {
    Input& in = inputs[i];
    // Kind 0 is a switch (the note-on stretch set, an LFO's sync toggled on); the others take
    // values a float holds, all inside every input's range.
    in.want = in.kind == 0 ? 1.0 : 0.125 + double(i) / 128.0;
    m.SetKontrolInput(in.type, in.kind, in.want, v);
    for (size_t j = 0; j <= i; ++j)
      EXPECT_EQ(m.GetKontrolInput(inputs[j].type, inputs[j].kind, v), inputs[j].want)
          << "after setting " << in.type << "/" << in.kind << ", input " << inputs[j].type << "/"
          << inputs[j].kind;
  }
}
