// The game's road to the synthesizer: without a producer its calls and reads are the
// synthesizer's own at once; beside one, its calls land in the next fragment the producer
// mixes and its reads are what the producer published, a posted note start reading 0 until
// it is mixed. On the driven clock.
#include <gtest/gtest.h>

#include <memory>

#include "drivenplay_support.h"
#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "render_support.h"
#include "support/latency_section.h"

using namespace audio;

TEST(SynthFront, CallsLandInTheNextFragmentAndReadsFollowTheProducer) {
  mojo::ScopedManualClock manual(1000000);
  const auto tone = audio_test::MakeSine(44100, 440, 9000);
  sound[0] = std::make_shared<SampleData>(tone);
  Synth synth(16, SynthOutput::Driven);
  std::vector<double> out;
  synth.Ring.Tap = &out;
  audio_test::StartSilentSection(synth, nullptr);
  SynthFront& front = synth.Front();
  {
    auto hold = front.Lock();
    // No producer yet: the state itself.
    EXPECT_TRUE(front.Playing());
    EXPECT_EQ(front.CurrentSection(), 0);
    EXPECT_TRUE(front.SectionPlays(0));
    EXPECT_FALSE(front.SectionPlays(1));  // empty
    EXPECT_FALSE(front.SectionPlays(-1));
    EXPECT_EQ(front.SoundSlot(0), sound[0]->Data);
    EXPECT_EQ(front.SoundSlot(16), nullptr);
  }
  audio_test::DrivenPlay play(synth);
  play.RunFor(50000);
  size_t postedAt = 0;
  {
    auto hold = front.Lock();
    EXPECT_FALSE(synth.LockHeld());
    postedAt = out.size();
    front.SectionPlay(false);
    front.TorvoSetNote(5, 60);
    front.TorvoNoteOn(5, front.SoundSlot(0));
    EXPECT_EQ(front.GetTorvoPlayhead(5), 0.0f);  // posted, not yet mixed
    EXPECT_TRUE(front.SectionPlays(0));          // the song as the producer started
  }
  play.RunFor(50000);
  {
    auto hold = front.Lock();
    EXPECT_GT(front.GetTorvoPlayhead(5), 0.0f);
    EXPECT_FALSE(front.Playing());
    EXPECT_EQ(front.SoundSlot(0), sound[0]->Data);
  }
  play.Close();
  size_t i = postedAt;
  while (i < out.size() && out[i] == 0.0) ++i;
  EXPECT_LT(i, postedAt + size_t(Synth::FRAGMENT_SIZE2)) << "the note in the fragment after the post";
  EXPECT_GE(i, postedAt);
  sound[0].reset();
}
