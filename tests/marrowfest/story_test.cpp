// The story, the legend and the intro-tune page: the story's flashes, the speaking head, the
// text scrolling up and the ending that dissolves, stops the tune and starts a new game; the
// legend's key names; the intro tune's flashes.
#include <gtest/gtest.h>

#include "harness_support.h"
#include "layers_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::MainLayer;
using marrow_test::ReadLine;
using marrow_test::Red;
using marrow_test::SynthOf;

namespace {

struct Story : ::testing::Test {
  GameHarness h{marrow_test::Named("story")};
  MyWindow& w = h.Game();
  // The tests call the game's methods themselves, as its main thread: they hold its lock.
  audio::SynthLock hold = w.HoldSynth();

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    w.SetPage(PAGE_INFO);
  }
  std::shared_ptr<mojo::Pixmap> At(int t) {
    w.Flow.PageTicks = t;
    w.DrawInfo();
    return MainLayer(w);
  }
};

constexpr const char* STORY[] = {"BRAXUL, WAKE UP",    "ITS FIESTA TIME",    "MY RUNES ARE GONE",
                                 "HIT PINATAS, AND",   "GET MY RUNES",       "AVOID THE BEASTS",
                                 "DO IT QUICK",        "DO IT FAST",         "DO IT NOW",
                                 "IM WATCHING YOU...", "IM WATCHING YOU...", "IM WATCHING YOU..."};
constexpr int OFFSETS[] = {0, 10, 20, 40, 50, 60, 80, 90, 100, 120, 140, 160};

}  // namespace

// The flash picture shows in the gap between the pillars for exactly the frames 51 to 59 and
// 151 to 159 of the opening.
TEST_F(Story, FlashesWhileOpening) {
  for (int t : {50, 51, 59, 60, 150, 151, 159, 160, 250}) {
    auto pm = At(t);
    ASSERT_TRUE(pm);
    const bool flash = (t >= 51 && t <= 59) || (t >= 151 && t <= 159);
    EXPECT_EQ(Red(*pm, 126, 60) > 0, flash) << t;
  }
}

// From tick 301 the speaking head shows, its eyes in colour 2 (15 in the 48K look), and the
// text scrolls up one pixel every five ticks in the eyes' colour; a line is drawn only while it
// is below y = 128.
TEST_F(Story, SpeakingHeadAndScrollingText) {
  EXPECT_EQ(Red(*At(300), 45, 140), 0);
  auto pm = At(301);
  EXPECT_EQ(Red(*pm, 45, 140), 142);       // the head block's glyph level, in colour 15
  EXPECT_EQ(pm->PixelPtr(28, 159)[1], 0);  // the eyes in colour 2: no green

  for (int t : {340, 500, 640, 900}) {
    pm = At(t);
    const int y0 = int(float(t - 300) * -0.2f + 195.0f);
    for (size_t i = 0; i < std::size(STORY); ++i) {
      const int y = y0 + OFFSETS[i];
      if (y > 187) continue;  // not yet a whole cell on the screen
      const std::string want = y > 128 ? STORY[i] : "";
      EXPECT_EQ(ReadLine(*pm, 70, y, 0.8f, 32, want), want) << t << " line " << i << " at " << y;
    }
  }
  w.Flow.Gfx48K = true;
  pm = At(500);
  EXPECT_EQ(pm->PixelPtr(28, 159)[1], 137);  // the eyes in colour 15
  EXPECT_EQ(ReadLine(*pm, 70, int(200 * -0.2f + 195.0f), 1.0f), STORY[0]);
}

// The ending, keyed to "DO IT NOW": the dissolve from step 2 at tick 1136, the tune stopped at
// 1280, a new game and the legend at 1300.
TEST_F(Story, EndingDissolvesStopsTheTuneAndStartsANewGame) {
  EXPECT_GT(Red(*At(1135), 45, 140), 0);
  EXPECT_EQ(Red(*At(1136), 45, 140), 0);  // the dissolve covers both layers
  At(1279);
  EXPECT_TRUE(SynthOf(w)->Playing);
  At(1280);
  EXPECT_FALSE(SynthOf(w)->Playing);
  w.Game.Progress.TimeLeft = 5;
  At(1299);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INFO);
  At(1300);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO3);
  EXPECT_EQ(w.Game.Progress.TimeLeft, 30710.0f);
}

// The fire key cuts the story short the same way; any other key does nothing there.
TEST_F(Story, FireSkipsToTheLegend) {
  h.Tick(30);
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INFO);
  w.Game.Progress.TimeLeft = 5;
  h.Press(w.Keys.KeyFire);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO3);
  EXPECT_EQ(w.Game.Progress.TimeLeft, 30710.0f);
  EXPECT_FALSE(SynthOf(w)->Playing);
}

// The legend names the five keys in upper case beside the figure and waits for any key.
TEST_F(Story, LegendNamesTheKeys) {
  w.SetPage(PAGE_INTRO3);
  w.Keys.KeyLeft = 'a', w.Keys.KeyDown = 's', w.Keys.KeyUp = 'w', w.Keys.KeyRight = 'd', w.Keys.KeyFire = 13;
  w.DrawIntro3();
  auto pm = MainLayer(w);
  const struct {
    int x, y;
    const char* text;
    float red;
  } texts[] = {{24, 24, "A", 1},           {24, 56, "S", 1},
               {112, 24, "W", 1},          {112, 56, "D", 1},
               {184, 56, "RET", 1},        {72, 0, "MOVE", 0.8f},
               {104, 72, "COLLECT", 0.8f}, {64, 184, "ANY KEY TO BEGIN", 0.8f}};
  for (const auto& t : texts) EXPECT_EQ(ReadLine(*pm, t.x, t.y, t.red, 32, t.text), t.text) << t.text;
  EXPECT_GT(Red(*marrow_test::SpriteLayer(w), 8, 8), 0);  // the side columns
  h.Press('q');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_INTRO2);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 2);
}

// About 30 % of the intro-tune frames flash the dissolve and the lightning; half of those
// burst noise on voice 5.
TEST_F(Story, IntroTuneFlashes) {
  w.GameInit(true);
  w.SetPage(PAGE_INTRO2);
  int flashes = 0, bursts = 0;
  for (int i = 0; i < 400; ++i) {
    SynthOf(w)->TorvoSetNote(5, 1);
    w.DrawIntro2();
    auto pm = MainLayer(w);
    // The lightning block in colour 15 over the dissolve: glyph 218's level at its first cell.
    if (Red(*pm, 10, 30) == 218) ++flashes;
    if (SynthOf(w)->TorvoGetNote(5) == 68) ++bursts;
  }
  EXPECT_NEAR(flashes, 120, 40);
  EXPECT_NEAR(bursts, 60, 30);
  EXPECT_LE(bursts, flashes);
}
