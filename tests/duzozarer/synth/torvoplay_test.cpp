/*
 * Drives the synth by voice number and checks the result in the voice's own fields, the getters
 * and the playhead. Time comes from a manual clock and moves just where a test advances it, so
 * fades and run times come out exact. The timing tests start a note, pull fragments of 512 frames
 * through FillAudioBuffer and then read the state. The sample slots in `sound` outlive a test, so
 * the fixture empties them after each one.
 */
#include <gtest/gtest.h>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/notes.h"
#include "render_support.h"

using namespace audio;
using namespace audio_test;

namespace {
struct PlayFixture : ::testing::Test {
  // Declared ahead of the synth, so it is in place before the synth is built and outlives it.
  mojo::ScopedManualClock clock{1000000};
  Synth synth{16, SynthOutput::None};
  std::shared_ptr<mojo::AudioData> tone = MakeSine(44100, 441, 8000);
  ~PlayFixture() override {
    for (auto& s : sound) s.reset();
  }
};
}  // namespace

TEST_F(PlayFixture, SetNoteThroughTheKeyMap) {
  struct {
    // The note is key + root - 64, held to 0..127: root 76 lifts key 60 to 72, and root 1 takes
    // key 10 to -53 and so to 0.
    int root, key, note;
  } cases[] = {{64, 60, 60}, {76, 60, 72}, {1, 10, 0}, {64, 200, 127}};
  for (auto c : cases) {
    synth.SetSubvoiceRoot(2, 0, c.root);
    synth.TorvoSetNote(2, c.key);
    EXPECT_EQ(synth.TorvoGetNote(2), c.note) << c.root << " " << c.key;
  }
  EXPECT_FLOAT_EQ(float(synth.Voices[2]->basePitch), mojo::GetPitch(127) * float(synth.Voices[2]->tuning));
  // Key 100 lies beyond the key map: zone 0 and its root apply. Zone 16 shifts nothing.
  synth.SetSubvoiceRoot(2, 0, 66);
  synth.TorvoSetNote(2, 100);
  EXPECT_EQ(synth.TorvoGetNote(2), 102);
  // Zone 16 still has root 64, so key 40 stays 40 although zone 0 now adds 2.
  synth.SetSubvoiceRef(2, 40, 16);
  synth.TorvoSetNote(2, 40);
  EXPECT_EQ(synth.TorvoGetNote(2), 40);
  // Out-of-range subvoice settings change nothing.
  synth.SetSubvoiceRoot(2, 0, 0);
  synth.SetSubvoiceRoot(2, 0, 97);
  EXPECT_EQ(synth.GetSubvoiceRoot(2, 0), 66);
  EXPECT_EQ(synth.GetSubvoiceRoot(2, 16), 64);
  synth.SetSubvoiceRef(2, 96, 3);
  EXPECT_EQ(synth.GetSubvoiceRef(2, 96), 0);
}

TEST_F(PlayFixture, NoteOnPlaysTheGivenDataOrLayersTheReferencedSlot) {
  synth.TorvoNoteOn(3, tone);
  EXPECT_EQ(synth.Voices[3]->sample, tone);
  EXPECT_EQ(synth.Voices[3]->layerSample, nullptr);
  EXPECT_TRUE(synth.Voices[3]->playing);
  auto other = MakeSine(1000, 100, 100);
  sound[5] = std::make_shared<SampleData>(other);
  synth.SetTorvoRef(3, 5);
  synth.TorvoNoteOn(3, tone);
  EXPECT_EQ(synth.Voices[3]->sample, sound[5]->Data);
  EXPECT_EQ(synth.Voices[3]->layerSample, tone);
  synth.SetTorvoRef(3, 200);  // beyond the slots: plays the data alone
  synth.TorvoNoteOn(3, tone);
  EXPECT_EQ(synth.Voices[3]->sample, tone);
}

TEST_F(PlayFixture, RunTimePlayheadAndRelease) {
  synth.TorvoNoteOn(1, tone);
  EXPECT_EQ(synth.GetTorvoPlayhead(1), 0);  // nothing mixed yet
  for (int i = 0; i < 20; ++i) synth.FillAudioBuffer(512);
  EXPECT_GT(synth.GetTorvoPlayhead(1), 0);
  clock->Advance(1000000);
  synth.FillAudioBuffer(512);
  // 1000000 clock units read as 200, one for every 5000.
  EXPECT_EQ(synth.TorvoTime(1), 200);
  synth.TorvoNoteOff(1, -1);  // release 0: ends at once
  EXPECT_FALSE(synth.Voices[1]->playing);
  EXPECT_EQ(synth.UpStep, -1);
  EXPECT_EQ(synth.GetTorvoPlayhead(1), 0);
  // With an echo the release is a fade, and a second release leaves it running.
  synth.SetTorvoEcho(4, 64);
  synth.TorvoNoteOn(4, tone);
  synth.FillAudioBuffer(512);
  synth.TorvoNoteOff(4, 7);
  float step = synth.Voices[4]->engine.echoFadeStep;
  int64_t start = synth.Voices[4]->engine.echoFadeStart;
  EXPECT_GT(step, 0);
  // Moves time on, so a fade begun anew by the second release would show a different start.
  clock->Advance(50000);
  synth.FillAudioBuffer(512);
  synth.TorvoNoteOff(4, 8);
  EXPECT_EQ(synth.Voices[4]->engine.echoFadeStart, start);
  EXPECT_EQ(synth.UpStep, 8);
  synth.TorvoNoteStop(4);
  EXPECT_FALSE(synth.Voices[4]->playing);
}

TEST_F(PlayFixture, TheGameSettersReachTheVoice) {
  synth.SetTorvoVolume(6, 64);
  synth.SetTorvoPan(6, 0);
  synth.SetTorvoNoise(6, 127);
  synth.SetTorvoEnhance(6, 127);
  synth.SetTorvoDelay(6, 127);
  synth.SetTorvoBitz(6, 127);
  EXPECT_EQ(synth.GetTorvoVolume(6), 64);
  EXPECT_FLOAT_EQ(synth.GetTorvoVolumeVal(6), 64.0f);
  EXPECT_FLOAT_EQ(synth.GetTorvoPanVal(6), 0.0f);
  EXPECT_DOUBLE_EQ(synth.Voices[6]->filter.enhanceAmount, 1.0);
  EXPECT_EQ(synth.Voices[6]->delay.delayLength, 6024);
  EXPECT_EQ(synth.Voices[6]->level.crushSteps, 25532);
  synth.TorvoNoteOn(6, tone);
  synth.FillAudioBuffer(512);
  EXPECT_DOUBLE_EQ(synth.Voices[6]->pan, 0.0);
  EXPECT_FLOAT_EQ(synth.GetTorvoNoiseVal(6), 127.0f);
  // Out-of-range voices are ignored rather than reached past the array.
  synth.SetTorvoVolume(16, 1);
  synth.TorvoNoteOn(-1, tone);
  EXPECT_EQ(synth.GetTorvoVolume(16), 0);
}

TEST_F(PlayFixture, SynthTablesModesAndClipboards) {
  synth.SetTorvoSwitch(76, true);
  EXPECT_FALSE(synth.GetTorvoSwitch(76));
  // Control 127 reads back its own number despite the 5 set here, as 10 does unset; 130 stores its
  // value, held to 127.
  synth.SetTorvoControl(127, 5);
  EXPECT_EQ(synth.GetTorvoControl(127), 127);
  EXPECT_EQ(synth.GetTorvoControl(10), 10);
  synth.SetTorvoControl(130, 300);
  EXPECT_EQ(synth.GetTorvoControl(130), 127);
  // Modes are set from 1 and read from 0, held to 0..4: 4 reads 3, 9 gives 8 and so 4, and 0 gives
  // -1 and so 0.
  for (auto [set, mode] : {std::pair{0, 0}, {1, 0}, {9, 4}, {4, 3}}) {
    synth.SetTorvoMode(2, set);
    EXPECT_EQ(synth.GetTorvoMode(2), mode) << set;
  }
  // Copy, reset and paste a control set.
  synth.SetTorvoFilter(7, 99);
  synth.SetTorvoFunction(7, 2);
  synth.SetTorvoFOutput(7, 2, 50, 0.5f);
  synth.TorvoControlCopy(7);
  // The reset comes between copy and paste to show that the clipboard keeps its own values: voice
  // 8 gets 99 although voice 7 is back at 16.
  synth.TorvoControlReset(7);
  EXPECT_EQ(synth.GetTorvoFilter(7), 16);
  EXPECT_EQ(synth.GetTorvoRef(7), 7);
  EXPECT_EQ(synth.GetTorvoLFOSpeed(7, 0), 34);
  EXPECT_EQ(synth.GetTorvoFOutput(7, 2, 50), 0.0f);
  synth.TorvoControlPaste(8);
  EXPECT_EQ(synth.GetTorvoFilter(8), 99);
  EXPECT_EQ(synth.GetTorvoFOutput(8, 2, 50), 0.5f);
  synth.TorvoCopyFunction(8, 2);
  synth.TorvoPasteFunction(9, 6);
  EXPECT_EQ(synth.GetTorvoFOutput(9, 6, 50), 0.5f);
}
