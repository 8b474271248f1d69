// The whole game headless on the real assets, by ticks and key presses alone: the tape
// loading and the title reach the menu with no key pressed; a new game goes through the fade,
// the story, the legend and the intro tune into play; the game is lost to health and to time
// and continued from the menu each time; the last rune wins, and the win returns to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "harness_support.h"
#include "marrowfest/pagetable.h"
#include "support/printed.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::HarnessOptions;
using marrow_test::SynthOf;

namespace {

std::vector<int> PagesSet(const std::string& out) {
  std::vector<int> pages;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("setpage ", 0) == 0) pages.push_back(std::stoi(line.substr(8)));
  return pages;
}

// The whole game, checked on the way.
void PlayThrough(const HarnessOptions& o) {
  GameHarness h(o);
  MyWindow& w = h.Game();
  ProgressState& p = w.Game.Progress;
  ASSERT_TRUE(w.Ready());
  ASSERT_TRUE(SynthOf(w));
  // MARROW_SAVE_FRAMES=1 saves a frame of each page on the way (one tick more each).
  const bool save = std::getenv("MARROW_SAVE_FRAMES") != nullptr;
  auto look = [&](const std::string& name, int ticks = 1) {
    if (!save) return;
    h.Tick(ticks - 1);
    h.W().capture = true;
    h.Tick();
    h.W().capture = false;
    h.SaveFrame(name);
  };

  auto pressTo = [&](int key, int page) {
    h.Press(key);
    EXPECT_EQ(w.Flow.CurrentPage, page) << "key " << key;
  };

  // No key: 270 ticks of loading, then the title's 950 frames, one a tick.
  look("loader", 40);
  look("loading", 150);
  look("reveal", 420);
  look("title", 300);
  EXPECT_TRUE(h.TickUntilPage(PAGE_MENU, 270 + 955));
  EXPECT_EQ(w.Flow.TitleTicks, 951);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 0);
  EXPECT_FALSE(w.Flow.CanContinue);

  // A new game: 0 twice, the fade, the story cut short by fire, a key on the legend, the intro tune.
  h.Tick(30);
  look("menu", 100);
  h.Press('0');
  pressTo('0', PAGE_FADEOUT);
  EXPECT_TRUE(h.TickUntilPage(PAGE_INFO, 130));
  EXPECT_EQ(SynthOf(w)->CurrentSection, 1);
  look("story", 500);
  h.Tick(400);  // the story's text has begun (its own timeline is tested on its own)
  pressTo(w.Keys.KeyFire, PAGE_INTRO3);
  EXPECT_FALSE(SynthOf(w)->Playing);
  look("legend");
  pressTo('x', PAGE_INTRO2);
  look("introtune", 10);
  EXPECT_TRUE(h.TickUntilPage(PAGE_GAME, 60 * 30));  // the song's section 2 hands over
  EXPECT_EQ(p.EventCode, 2);
  EXPECT_TRUE(w.Flow.CanContinue);
  EXPECT_FALSE(SynthOf(w)->Playing);

  // Play: the hero walks, the clock runs.
  const SpriteTable& s = w.Game.Sprites;
  const float x0 = s.SpriteX[s.HeroSlot], y0 = s.SpriteY[s.HeroSlot];
  h.KeyDown(w.Keys.KeyDown);
  h.Tick(20);
  h.KeyUp(w.Keys.KeyDown);
  EXPECT_NE(std::make_pair(s.SpriteX[s.HeroSlot], s.SpriteY[s.HeroSlot]), std::make_pair(x0, y0));
  EXPECT_LT(p.TimeLeft, 30710.0f);
  look("game");

  // Health gone: the death sequence, a key to the game-over screen, a key to the menu.
  p.Health = 1;
  h.Tick();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER1);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 5);
  h.Tick(10);
  look("healthgone", 100);
  pressTo('x', PAGE_GAMEOVER);
  h.Tick(60);
  look("gameover", 200);
  pressTo('x', PAGE_MENU);

  // Continue: 4 selects, fire chooses; fresh time and health in the same world.
  const int runes = p.RunesLeft;
  h.Press('4');
  EXPECT_EQ(w.Flow.MenuCursor, 3);
  pressTo(w.Keys.KeyFire, PAGE_GAME);
  EXPECT_EQ(p.Health, 1000);
  EXPECT_EQ(p.TimeLeft, 30710.0f);
  EXPECT_EQ(p.RunesLeft, runes);

  // Time up: the sequence ends by itself in the game-over screen.
  p.TimeLeft = 1;
  h.Tick(2);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER2);
  look("timeup", 100);
  EXPECT_TRUE(h.TickUntilPage(PAGE_GAMEOVER, 351));
  pressTo('x', PAGE_MENU);
  h.Press('4');
  pressTo(w.Keys.KeyFire, PAGE_GAME);

  // The last rune, under the hero's feet: the rune scenes, then the party and the poem.
  p.RunesLeft = 1;
  const int hero = s.HeroSlot;
  w.AddSprite(int(s.SpriteX[hero]), int(s.SpriteY[hero]), ClassPickup, w.Game.Defs.DefBlock, 1, 0, 0);
  EXPECT_TRUE(h.TickUntilPage(PAGE_GOTRUNE, 5));
  EXPECT_TRUE(h.TickUntilPage(PAGE_GOTRUNE2, 60 * 10));
  EXPECT_TRUE(h.TickUntilPage(PAGE_GAMEOVER3, 140));
  EXPECT_EQ(SynthOf(w)->CurrentSection, 4);
  h.Tick(60);
  look("party");
  pressTo('x', PAGE_GAMEOVER4);
  h.Tick(60);
  look("poem", 800);
  pressTo('x', PAGE_MENU);
  EXPECT_FALSE(w.Flow.CanContinue);
  EXPECT_EQ(SynthOf(w)->CurrentSection, 0);
}

}  // namespace

TEST(Playthrough, FromTheTapeToTheWinAndBackToTheMenu) {
  HarnessOptions o;
  o.name = "playthrough";
  o.realAssets = true;
  // The pages are read from the lines the game prints; a check that fails on the way shows
  // what was printed with it (Printed), and the capture is closed however the run ends.
  const std::string out = marrow_test::Printed([&] { PlayThrough(o); });
  const std::vector<int> want = {PAGE_INTRO1,   PAGE_MENU,      PAGE_FADEOUT,   PAGE_INFO,      PAGE_INTRO3,
                                 PAGE_INTRO2,   PAGE_GAME,      PAGE_GAMEOVER1, PAGE_GAMEOVER,  PAGE_MENU,
                                 PAGE_CONTINUE, PAGE_GAMEOVER2, PAGE_GAMEOVER,  PAGE_MENU,      PAGE_CONTINUE,
                                 PAGE_GOTRUNE,  PAGE_GOTRUNE2,  PAGE_GAMEOVER3, PAGE_GAMEOVER4, PAGE_MENU};
  EXPECT_EQ(PagesSet(out), want);
  // Every page the run made current is one the page table says the game enters.
  for (int page : PagesSet(out)) {
    if (page != PAGE_CONTINUE) {
      EXPECT_TRUE(PageInfo(page).entered) << PageInfo(page).name;
    }
  }
}
