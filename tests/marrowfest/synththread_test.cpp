// The game beside the synthesizer's producer thread (SDL's dummy audio driver): its tick, keys,
// menu clicks and drawing reach the synthesizer while the producer mixes and steps the song. The
// thread sanitizer build runs this suite; debug builds assert the lock at the game's road to
// the synthesizer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "harness_support.h"
#include "marrowfest/mywindow.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::SynthOf;

TEST(GameWithProducer, TicksKeysClicksAndDrawingBesideTheMixingThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  marrow_test::HarnessOptions o = marrow_test::Named("producer");
  o.synthOutput = audio::SynthOutput::Device;
  testing::internal::CaptureStdout();
  GameHarness h{o};
  testing::internal::GetCapturedStdout();
  MyWindow& w = h.Game();
  ASSERT_TRUE(w.Ready());
  ASSERT_TRUE(SynthOf(w));
  if (SynthOf(w)->AudioSpec.freq != 44100) GTEST_SKIP() << "no audio device";
  // Each turn of the main side leaves the producer a moment to mix.
  auto turn = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      h.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  turn(1);  // the first turn starts the producer
  ASSERT_TRUE(SynthOf(w)->ProducerRunning());
  const uint32_t read = SynthOf(w)->Ring.ReadCount.load();

  // The menu tune plays; clicks on the sound-mode item set the track mutes.
  {
    auto hold = w.HoldSynth();  // the test is the main thread: it holds the lock as the game does
    w.SetPage(PAGE_MENU);
  }
  for (int i = 0; i < 3; ++i) {
    turn(10);
    w.Flow.MenuCursor = 1;
    w.OnMouseDown();
  }
  EXPECT_TRUE(SynthOf(w)->Playing);
  // The fullscreen spot, on and off: its click handling comes before the click's hold, so
  // nothing there may reach the synthesizer (debug builds assert it at the game's road).
  for (int i = 0; i < 2; ++i) {
    h.Click(220, 4);
    turn(5);
  }
  EXPECT_FALSE(w.Keys.InFullscreen);
  // Play: keys walk the hero (footsteps on the tick), fire shoots, each frame is drawn.
  {
    auto hold = w.HoldSynth();
    w.SetPage(PAGE_GAME);
  }
  h.KeyDown(w.Keys.KeyDown);
  turn(40);
  h.KeyUp(w.Keys.KeyDown);
  for (int i = 0; i < 4; ++i) {
    h.Press(w.Keys.KeyFire);
    turn(5);
  }
  // A key that changes the page and the music: the game-over screen's key goes to the menu.
  {
    auto hold = w.HoldSynth();
    w.SetPage(PAGE_GAMEOVER);
  }
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  turn(20);
  EXPECT_TRUE(SynthOf(w)->ProducerRunning());
  // The device plays on: its next read comes however long a loaded machine keeps it waiting.
  while (SynthOf(w)->Ring.ReadCount.load() <= read) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
