// The endings: the health-gone and time-up sequences handing over to the game-over screen at
// tick 349, the keys that leave them, the game-over screen's scattered letters that build up,
// the party page's swap of sides, and the win poem's scroll with its last line coming to rest.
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

struct Endings : ::testing::Test {
  GameHarness h{marrow_test::Named("endings")};
  MyWindow& w = h.Game();
  // The tests call the game's methods themselves, as its main thread: they hold its lock.
  audio::SynthLock hold = w.HoldSynth();

  void SetUp() override { ASSERT_TRUE(w.Ready()); }
};

}  // namespace

// Both sequences draw the speaking head up to and including tick 349 and then hand over; the
// health-gone one also ends on any key, the time-up one only on Escape.
TEST_F(Endings, LostSequencesHandOverAtTick349) {
  for (int page : {PAGE_GAMEOVER1, PAGE_GAMEOVER2}) {
    w.SetPage(page);
    EXPECT_EQ(SynthOf(w)->CurrentSection, 5);
    w.Flow.PageTicks = 348;
    w.DrawPage(w.WindowCanvas());
    EXPECT_EQ(w.Flow.CurrentPage, page);
    w.Flow.PageTicks = 349;
    w.DrawPage(w.WindowCanvas());
    EXPECT_EQ(Red(*MainLayer(w), 45, 140), 142) << page;  // the last frame is still drawn
    EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER) << page;
    EXPECT_TRUE(SynthOf(w)->Playing);  // the lament plays on into the game-over screen
    w.WindowCanvas().DiscardBatch();
  }
  w.SetPage(PAGE_GAMEOVER1);
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER);
  w.SetPage(PAGE_GAMEOVER2);
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER2);
  h.Press(27);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
}

// Every sixth tick one letter is added, plain or mirrored, in a random colour (15 in the 48K
// look); the main layer is never cleared, so the letters stay. Any key returns to the menu.
TEST_F(Endings, GameOverScreenBuildsUpLetters) {
  w.SetPage(PAGE_GAMEOVER);
  auto& rnd = h.Random();
  // Colour 4 (even chance, then 1 + 3.5); mirrored; letter 0 at (0, 0), 48 x 64; no dissolve;
  // the shadow at rest.
  rnd.Push({0.1, 0.5, 0.9, 0.0, 0.125, 0.125, 0.5, 0.5, 0.5, 0.5, 0.5});
  w.DrawGameOver();
  auto pm = MainLayer(w);
  // Block 0, 3 x 4, mirrored: its second row starts with glyph 18 at the left edge.
  EXPECT_EQ(pm->PixelPtr(4, 20)[1], 14);  // green 0.8 x 18
  EXPECT_EQ(pm->PixelPtr(4, 20)[0], 0);
  EXPECT_EQ(Red(*pm, 84, 52), 112);  // the title block in colour 15
  EXPECT_EQ(ReadLine(*pm, 64, 184, 0.8f, 32, "ANY KEY TO BEGIN"), "ANY KEY TO BEGIN");

  w.Flow.Gfx48K = true;
  for (int t = 1; t <= 6; ++t) {
    w.Flow.PageTicks = t;
    if (t == 6) rnd.Push({0.1, 0.95, 0.125, 0.125, 0.5, 0.5, 0.5, 0.5, 0.5});  // plain letter 9 at (0, 0)
    w.DrawGameOver();
    pm = MainLayer(w);
    if (t < 6) {
      EXPECT_EQ(pm->PixelPtr(4, 20)[1], 14) << t;  // kept
    }
  }
  EXPECT_EQ(Red(*pm, 4, 20), 16 + 61);  // block 61 plain in colour 15 over the first letter
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
}

// The party page swaps sides every second: the scene mirrored on the left until tick 59, plain
// on the right from 60. Any key leads to the poem, and any key there to the menu without the
// continue line.
TEST_F(Endings, PartyPageSwapsSidesAndTheWinClearsContinue) {
  w.SetPage(PAGE_GAMEOVER3);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 4);
  w.Flow.PageTicks = 59;
  w.DrawGameOver3();
  auto pm = MainLayer(w);
  EXPECT_EQ(Red(*pm, 20, 20), 16 + 10);  // block 0 mirrored: its column 10 at the left
  w.Flow.PageTicks = 60;
  w.DrawGameOver3();
  pm = MainLayer(w);
  EXPECT_EQ(Red(*pm, 20, 20), 0);
  EXPECT_EQ(Red(*pm, 100, 20), 16);
  EXPECT_EQ(ReadLine(*pm, 64, 184, 0.8f, 32, "ANY KEY TO BEGIN"), "ANY KEY TO BEGIN");

  w.Flow.CanContinue = true;
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER4);
  EXPECT_TRUE(SynthOf(w)->Playing);  // the win tune plays on under the poem
  h.Press('x');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_FALSE(w.Flow.CanContinue);
}

// The poem rises one pixel every five ticks from behind the bottom bar; " ITS PARTY TIME" comes
// to rest at y = 146 at tick 750 and the side columns appear after it.
TEST_F(Endings, PoemScrollsAndComesToRest) {
  w.SetPage(PAGE_GAMEOVER4);
  w.Flow.PageTicks = 200;  // s = 40
  w.DrawGameOver4();
  auto pm = MainLayer(w);
  EXPECT_EQ(ReadLine(*pm, 24, 144, 1.0f), "YOU FOUND ALL MY RUNES");
  EXPECT_EQ(ReadLine(*pm, 24, 168, 1.0f), "ATE CREAM MACAROONS");
  EXPECT_EQ(ReadLine(*pm, 24, 180, 1.0f), "");  // behind the bar
  for (int t : {750, 751, 900}) {
    h.Random().Push({0.0});  // the party line in colour 10
    w.Flow.PageTicks = t;
    w.DrawGameOver4();
    pm = MainLayer(w);
    EXPECT_EQ(ReadLine(*pm, 64, 146, 1.0f), " ITS PARTY TIME") << t;
    EXPECT_EQ(Red(*marrow_test::SpriteLayer(w), 8, 8) > 0, t > 750) << t;
  }
  w.Flow.PageTicks = 750;
  w.DrawGameOver4();
  pm = MainLayer(w);
  EXPECT_EQ(ReadLine(*pm, 24, 90, 1.0f), "SO TRY IT AGAIN");
  EXPECT_EQ(ReadLine(*pm, 24, 126, 1.0f), "I CANT GET THE BLAME");
}
