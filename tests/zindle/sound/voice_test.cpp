#include "zindle/sound/voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/clock.h"

using Tonequirk::Voice;

namespace {

struct VoiceClock : testing::Test {
  mojo::ScopedManualClock clock;
  std::shared_ptr<Tonequirk::Oscillator> osc = std::make_shared<Tonequirk::Oscillator>(nullptr, 0);
  Voice voice{osc};
  void SetUp() override {
    if (!mojo::AudioAvailable()) GTEST_SKIP() << "no audio device";
    voice.AttackLength(0);
    voice.SustainLevel(1000);
    voice.SustainLength(1500);
  }
  void At(int ms) {
    clock->Set(int64_t(ms) * 1000);
    voice.Update(ms);
  }
  float Rate() const { return voice.Channel->Rate(); }
};

}  // namespace

TEST(BankNotes, TableIsFilledAtStart) {
  EXPECT_NEAR(Tonequirk::_pureNotes[0], 20.6f, 0.05f);
  EXPECT_FLOAT_EQ(Tonequirk::_pureNotes[53], 440.0f);
  EXPECT_NEAR(Tonequirk::_pureNotes[68], 1046.6f, 0.01f);
  EXPECT_FLOAT_EQ(Tonequirk::_notes[3][5], 1.0f);  // note 41, A3
  EXPECT_FLOAT_EQ(Tonequirk::_notes[4][5], 2.0f);
}

TEST_F(VoiceClock, PortamentoGlidesFromThePreviousNote) {
  voice.Portamento(200);
  voice.NoteOn(53, 1.0f);
  EXPECT_FLOAT_EQ(Rate(), 2.0f);  // a first note does not glide from 0
  At(0);
  EXPECT_FLOAT_EQ(Rate(), 2.0f);
  voice.NoteOn(41, 1.0f);
  for (auto [ms, rate] : {std::pair{0, 2.0f}, {100, 1.5f}, {200, 1.0f}, {300, 1.0f}}) {
    At(ms);
    EXPECT_FLOAT_EQ(Rate(), rate) << ms;
  }
}

TEST_F(VoiceClock, VolumeOfEnvelopeNoteAndGraph) {
  voice.AttackLength(100);
  voice.NoteOn(41, 0.2f);
  EXPECT_FLOAT_EQ(voice.Channel->Volume(), 0.0f);
  At(50);
  EXPECT_FLOAT_EQ(voice.Channel->Volume(), 0.1f);  // half the attack, at the note's volume
  auto graph = std::make_shared<Tonequirk::FGraph>(0.5f);
  voice.SetFXGraph(graph);
  At(100);
  EXPECT_FLOAT_EQ(voice.Channel->Volume(), 0.1f);

  // A pitch graph of length 250 reads point 99 at 1000 ms and point 50 at 125 ms.
  auto pitch = std::make_shared<Tonequirk::MGraph>();
  pitch->Points[50] = 0.5f;
  pitch->Points[99] = 1.0f;
  voice.SetPitchGraph(pitch);
  voice.PitchGraphScale(1.0f);
  At(125);
  EXPECT_FLOAT_EQ(Rate(), 1.5f);
  At(1000);
  EXPECT_FLOAT_EQ(Rate(), 2.0f);
}

TEST_F(VoiceClock, ChipEffects) {
  voice.PitchMod(1);
  voice.NoteOn(41, 1.0f);
  At(1);
  EXPECT_FLOAT_EQ(Rate(), 1.005f);
  voice.PitchRate(4);
  At(2);
  EXPECT_FLOAT_EQ(Rate(), 1.005f);

  // Arpeggio, limit 2: upper note, the note four times, upper again.
  voice.PitchMod(3);
  voice.PitchVal(0);
  voice.PitchRate(9);
  voice.NoteOn(41, 1.0f);
  float upper = Tonequirk::_notes[3][6];
  const float arp[] = {upper, 1, 1, 1, 1, upper};
  for (int i = 0; i < 6; ++i) {
    At(10 + i);
    EXPECT_FLOAT_EQ(Rate(), arp[i]) << i;
  }
  // At the top of the table the upper note stays inside it.
  voice.PitchVal(6);
  voice.NoteOn(107, 1.0f);
  At(20);
  EXPECT_GT(Rate(), 0.0f);

  // Vibrato, limit 5: five steps up, five down.
  voice.PitchMod(4);
  voice.PitchVal(1);
  voice.PitchRate(1);
  voice.NoteOn(41, 1.0f);
  for (int i = 0; i < 10; ++i) {
    At(30 + i);
    EXPECT_NEAR(Rate(), i < 5 ? 1.0f + 0.04f * float(i + 1) : 1.2f - 0.04f * float(i - 4), 1e-5f) << i;
  }
}

// A note that spans the int millisecond count's end (24.8 days up) and its wrap (49.7 days):
// the attack, the glide and the release run on as anywhere else (the sanitizer build traps an
// overflow).
TEST_F(VoiceClock, NoteSpansTheMillisecondWrap) {
  for (const int64_t startMs : {int64_t(INT32_MAX) - 120, (int64_t(1) << 32) - 120}) {
    SCOPED_TRACE(startMs);
    const auto at = [&](int ms) {
      clock->Set((startMs + ms) * 1000);
      voice.Update(mojo::Millisecs());
    };
    clock->Set(startMs * 1000);
    voice.AttackLength(100);
    voice.ReleaseLength(100);
    voice.Portamento(200);
    voice.NoteOn(53, 1.0f);
    voice.NoteOn(41, 1.0f);
    at(50);
    EXPECT_FLOAT_EQ(voice.Channel->Volume(), 0.5f);
    at(100);  // past the count's end
    EXPECT_FLOAT_EQ(voice.Channel->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Rate(), 1.5f);
    at(200);
    EXPECT_FLOAT_EQ(Rate(), 1.0f);
    voice.NoteOff();
    at(250);
    EXPECT_FLOAT_EQ(voice.Channel->Volume(), 0.5f);
    at(300);
    EXPECT_FALSE(voice.Playing);
  }
}

TEST_F(VoiceClock, ReleaseEndCancelsInsideTheUpdate) {
  voice.SustainLength(0);
  voice.ReleaseLength(0);
  voice.NoteOn(41, 1.0f);
  At(0);
  At(1);
  At(2);
  At(3);
  EXPECT_FALSE(voice.Playing);
  EXPECT_FLOAT_EQ(voice.Channel->Volume(), 0.0f);  // discarded
  At(50);
  EXPECT_FALSE(voice.Playing);

  Voice silent;
  silent.NoteOn(41, 1.0f);
  EXPECT_FALSE(silent.Playing);
  EXPECT_FALSE(silent.Channel);
  silent.PitchGraphReset(3);  // no graph: nothing happens
  EXPECT_EQ(silent.PitchGraphLength(), 250);
}

TEST_F(VoiceClock, NotesOutsideTheTableAreClamped) {
  voice.NoteOn(500, 1.0f);
  EXPECT_FLOAT_EQ(Rate(), Tonequirk::_notes[8][11]);
  voice.NoteOn(-4, 1.0f);
  EXPECT_FLOAT_EQ(Rate(), Tonequirk::_notes[0][0]);
  voice.Note(-3.0f);
  EXPECT_FLOAT_EQ(voice.Rate, Tonequirk::_notes[0][0]);
  voice.Note(41.0f);
  EXPECT_FLOAT_EQ(voice.BaseRate, 1.0f);
  voice.Note(std::nanf(""));
  EXPECT_FLOAT_EQ(voice.BaseRate, Tonequirk::_notes[0][0]);
  voice.Note(1e30f);
  EXPECT_FLOAT_EQ(voice.BaseRate, Tonequirk::_notes[8][11]);
}

// One voice per note in a growing vector: each ends its own note when its release ends, after
// the vector has moved it (and a voice moved out of it too). A voice is not copied: a copy
// would share the note's channel.
static_assert(!std::is_copy_constructible_v<Voice> && !std::is_copy_assignable_v<Voice>);
static_assert(std::is_move_constructible_v<Voice> && std::is_move_assignable_v<Voice>);

TEST_F(VoiceClock, VoicesInAGrowingVectorEndTheirOwnNotes) {
  std::vector<Voice> voices;
  for (int i = 0; i < 9; ++i) {  // reallocates several times, moving every note playing
    voices.emplace_back(osc);
    Voice& v = voices.back();
    v.SustainLevel(1000);
    v.SustainLength(1500);
    v.ReleaseLength(20);
    v.NoteOn(41 + i, 1.0f);
  }
  Voice moved = std::move(voices[4]);
  for (Voice& v : voices) v.NoteOff();
  moved.NoteOff();
  // Voice 2 is let go later: the others' releases end while it still sounds.
  voices[2].SustainLength(1500);
  voices[2].NoteOn(50, 1.0f);
  for (int ms : {0, 10, 30}) {
    clock->Set(int64_t(ms) * 1000);
    for (Voice& v : voices) v.Update(ms);
    moved.Update(ms);
  }
  EXPECT_FALSE(moved.Playing);
  EXPECT_FLOAT_EQ(moved.Channel->Volume(), 0.0f);
  for (size_t i = 0; i < voices.size(); ++i) {
    if (i == 4) continue;  // moved from
    EXPECT_EQ(voices[i].Playing, i == 2) << i;
  }
  EXPECT_GT(voices[2].Channel->Volume(), 0.0f);
}

// The chip effects that multiply the rate keep it between the two rates a channel is sent:
// a held rise stays at the top (not infinite) and falls again from it, a held fall stays above
// 0 and rises again from it.
TEST_F(VoiceClock, RiseAndFallAreBoundOnBothSides) {
  voice.PitchMod(1);
  voice.PitchVal(9);  // x 1.64 an update
  voice.NoteOn(41, 1.0f);
  for (int ms = 1; ms <= 400; ++ms) At(ms);
  EXPECT_FLOAT_EQ(voice.Rate, Tonequirk::MAX_RATE);
  EXPECT_FLOAT_EQ(Rate(), Tonequirk::MAX_RATE);
  voice.PitchMod(2);
  voice.PitchVal(0);  // x 0.995
  At(401);
  EXPECT_FLOAT_EQ(Rate(), Tonequirk::MAX_RATE * 0.995f);
  voice.PitchVal(9);  // x 0.46
  for (int ms = 402; ms <= 800; ++ms) At(ms);
  EXPECT_FLOAT_EQ(voice.Rate, Tonequirk::MIN_RATE);
  EXPECT_FLOAT_EQ(Rate(), Tonequirk::MIN_RATE);
  voice.PitchMod(1);
  voice.PitchVal(0);
  At(801);
  EXPECT_FLOAT_EQ(Rate(), Tonequirk::MIN_RATE * 1.005f);
}
