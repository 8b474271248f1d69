// The play screen on the headless harness: the countdown, the end of a game by time and by
// health, the time counter's digits in pixels, and the pit pulling the hero in.
#include <gtest/gtest.h>

#include <cmath>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;

namespace {

struct Screen : ::testing::Test {
  GameHarness h{marrow_test::Quiet("screen")};
  MyWindow& w = h.Game();
  ProgressState& p = w.Game.Progress;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    // A plain 10 x 10 floor in room (3, 3), the start room.
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) w.Game.SetMapCode(0, i, j, 128);
    w.Game.SetMapCode(0, 4, 4, 169);
    w.Game.SetMapCode(LAYER_PRISTINE, 3, 3, 168);
    w.Game.SetMapColor(LAYER_PRISTINE, 3, 3, 4);
    w.GameInit(true);
    w.SetPage(PAGE_GAME);
  }
  // The grey level (the fixture sheets' glyph code) of a main-layer pixel.
  int MainCode(int x, int y) {
    auto pm = w.MainCanvas->CopyPixmap(0, 0, 256, 192);
    return pm ? int(pm->PixelPtr(x, y)[0]) : -1;
  }
};

}  // namespace

TEST_F(Screen, CountdownRunsPerDrawnFrameUnlessTheOldLookShowsAnEvent) {
  ASSERT_EQ(p.TimeLeft, 30710.0f);
  ASSERT_EQ(p.EventCode, 0);
  h.Render();
  h.Render();
  EXPECT_EQ(p.TimeLeft, 30709.0f);

  p.EventCode = 3;
  w.Flow.Gfx48K = true;  // the event hides the right-hand panel and stops the clock
  h.Render();
  EXPECT_EQ(p.TimeLeft, 30709.0f);
  w.Flow.Gfx48K = false;
  h.Render();
  EXPECT_EQ(p.TimeLeft, 30708.5f);

  w.DrawGame(false);  // under the intro tune the counter is drawn but never changes
  EXPECT_EQ(p.TimeLeft, 30708.5f);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
}

TEST_F(Screen, TheGameEndsByTimeAndByHealth) {
  p.TimeLeft = 1.0f;  // still drawn
  h.Render();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  EXPECT_EQ(p.TimeLeft, 0.5f);
  h.Render();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER2);
  EXPECT_EQ(p.TimeLeft, 0.5f);  // nothing of that frame ran

  w.GameContinue();
  w.SetPage(PAGE_GAME);
  p.Health = 2;
  h.Render();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  p.Health = 1;
  const float before = p.TimeLeft;
  h.Render();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER1);
  EXPECT_EQ(p.TimeLeft, before - 0.5f);  // the rest of that frame was still drawn

  w.GameContinue();
  w.SetPage(PAGE_GAME);
  p.Health = 400;  // the taunt, in every frame while the health stays there
  h.Render();
  EXPECT_EQ(p.EventCode, 5);
}

TEST_F(Screen, CounterDigitsAndTheirRoll) {
  // The counter shows TimeLeft / 10 at x = 206, 214, 222, 230 (places 1000 to 1); digit d is
  // glyph 226 + d, a roll draws its top glyph over the digit's upper half. Read the upper half.
  struct Case {
    float timeLeft;
    int glyphs[4];
  };
  const Case cases[] = {
      {30710, {226 + 3, 226 + 0, 226 + 7, 226 + 1}},  // a new game reads 3071
      {30705, {226 + 3, 226 + 0, 241, 241}},          // 3070.5: ones and tens roll (roll 5)
      {30106, {226 + 3, 226 + 0, 239, 239}},          // 3010.6: the hundreds do not roll
      {30006, {239, 239, 239, 239}},                  // 3000.6: every place rolls (roll 6)
  };
  for (const Case& c : cases) {
    p.TimeLeft = c.timeLeft;
    h.Render();
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(MainCode(206 + 8 * k + 3, 152 + 3), c.glyphs[k], 1) << c.timeLeft << " " << k;
  }
}

TEST_F(Screen, ThePitPullsTheHeroInAndNotWhileARuneIsInFlight) {
  w.Game.SetMapCode(LAYER_WORLD, 3, 3, 170);  // template layer 0 block 0 as before
  w.CreateMap(3, 3, true);
  ASSERT_EQ(w.Game.Room.RoomKind, 170);
  SpriteTable& s = w.Game.Sprites;
  w.SetPage(PAGE_GOTRUNE);
  const float x0 = s.SpriteX[0], y0 = s.SpriteY[0];
  w.DrawGame(true);
  EXPECT_EQ(s.SpriteX[0], x0);
  EXPECT_EQ(s.SpriteY[0], y0);

  w.SetPage(PAGE_GAME);
  int frames = 0;
  while (w.Flow.CurrentPage == PAGE_GAME && frames < 400) {
    h.Render();
    ++frames;
  }
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_FALLING);
  EXPECT_GE(s.SpriteScreenX[0], 110);
  EXPECT_LE(s.SpriteScreenX[0], 120);
  EXPECT_GE(s.SpriteScreenY[0], 96);
  EXPECT_LE(s.SpriteScreenY[0], 113);
}
