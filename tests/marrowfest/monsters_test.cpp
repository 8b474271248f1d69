// Monsters and the shot in the sprite pass, with scripted draws: the shot against every
// monster kind, the turret's firing window, creepers stopping at three, the strider's odd
// ticks, the bomb, bolts against a wall, and the skull's frames.
#include <gtest/gtest.h>

#include <vector>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::Blocks;
using marrow_test::GameHarness;

namespace {

struct Monsters : ::testing::Test {
  GameHarness h{marrow_test::Quiet("monsters")};
  MyWindow& w = h.Game();
  SpriteTable& s = w.Game.Sprites;
  mojo::Canvas& canvas = *w.SpriteCanvas;
  std::vector<int> particleKinds;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    // Room (5, 5): plain floor, built as the safe room so only the hero is in it.
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) w.Game.SetMapCode(0, i, j, 128);
    w.Game.SetMapCode(LAYER_WORLD, 5, 5, 100);
    w.Game.SetMapColor(LAYER_WORLD, 5, 5, 4);
    w.Game.Room.SafeRoomX = w.Game.Room.SafeRoomY = 5;
    w.CreateMap(5, 5, false);
    Hero(140, 140);
    w.Game.Hooks.SetupParticles = [this](int, int, int kind, int) { particleKinds.push_back(kind); };
  }
  void Hero(float x, float y) {
    s.SpriteX[0] = x, s.SpriteY[0] = y;
    w.Game.PlaceSprite(0);
  }
  int Monster(int x, int y, int kind, int dir = 0) {
    const int m = w.AddSprite(x, y, ClassMonster, w.Game.Defs.DefSmall, kind, 0, 0);
    s.SpriteDir[m] = dir;
    return m;
  }
  // One pass at page tick t.
  void Pass(int64_t t) {
    w.Flow.PageTicks = t;
    w.RenderSprites(canvas, 8);
    canvas.DiscardBatch();
  }
  int Count(int kind) const {
    int n = 0;
    for (int k = 1; k <= s.SpriteLast; ++k) n += s.SpriteClass[k] == ClassMonster && s.SpriteType[k] == kind;
    return n;
  }
};

}  // namespace

TEST_F(Monsters, TheShotAgainstEachKind) {
  struct Case {
    int kind;
    double rnd;  // the tumbler's draw
    int kindAfter;
    bool shotGoesOn;  // kinds 3, 4, 5: the shot stays in the monster for a frame
  };
  const Case cases[] = {
      {0, 0, 0, false},   {1, 0, 1, false},    {2, 0, 2, false},    {3, 0, 16, true},
      {4, 0, 16, true},   {5, 0, 16, true},    {6, 0, 6, false},    {7, 0, 7, false},
      {8, 0, 8, false},   {9, 0, 0, false},    {10, 0, 10, false},  {11, 0, 11, false},
      {13, 0, 13, false}, {15, 0.2, 4, false}, {15, 0.7, 3, false}, {16, 0, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    s.SpriteLast = 0;
    particleKinds.clear();
    const int m = Monster(66, 80, c.kind);
    s.ShotSlot = w.AddSprite(60, 80, ClassShot, w.Game.Defs.DefSmall, 10, 3, 0);
    const int shot = s.ShotSlot;
    mojo::ScopedRandomScript script({c.rnd});
    w.Game.CheckSkullMove(shot);
    EXPECT_EQ(s.SpriteType[m], c.kindAfter);
    EXPECT_EQ(s.SpriteClass[m], ClassMonster);  // the shot kills nothing outside the fiesta
    if (c.shotGoesOn) {
      EXPECT_EQ(s.ShotSlot, shot);
      EXPECT_EQ(s.SpriteX[shot], 60);  // it neither moved nor ended
      EXPECT_TRUE(particleKinds.empty());
      w.Game.CheckSkullMove(shot);  // the next frame it meets the harmless kind 16 and ends
    }
    EXPECT_EQ(s.ShotSlot, -1);
    EXPECT_EQ(s.SpriteClass[shot], ClassFree);
    EXPECT_EQ(particleKinds, std::vector<int>{6});
  }
}

TEST_F(Monsters, TheTurretFiresInItsWindowFromAlternateSides) {
  const int turret = Monster(48, 48, 1, 0);
  s.SpritePhase[turret] = 0;
  mojo::ScopedRandomScript script(std::vector<double>(2000, 0.0));  // every firing test fires
  std::vector<int64_t> fired;
  int last = s.SpriteLast;
  for (int64_t t = 0; t < 400; ++t) {
    if (t == 0 || t == 12 || t == 115) {
      w.Flow.PageTicks = t;
      w.RunMonster(canvas, turret, 100, 60);
      const auto b = Blocks(canvas);
      canvas.DiscardBatch();
      ASSERT_EQ(b.size(), 2u);  // shadow and barrel
      EXPECT_EQ(b[1].glyph, t == 0 ? 242 : t == 12 ? 243 : 248) << t;
      EXPECT_EQ(b[1].cellsW, t == 115 ? 2 : 1) << t;
      continue;
    }
    Pass(t);
    if (s.SpriteLast != last) fired.push_back(t);
    last = s.SpriteLast;
  }
  EXPECT_EQ(fired, (std::vector<int64_t>{180, 181, 182, 183, 184, 185, 186, 187, 188, 189}));
  // Bolts of kind 11 along +x and 12 along +y, one after the other.
  EXPECT_EQ(s.SpriteType[turret + 1], 11);
  EXPECT_EQ(s.SpriteType[turret + 2], 12);
  EXPECT_EQ(s.SpriteDir[turret], 0);
}

TEST_F(Monsters, BoltsGoWhenTheyMeetAWall) {
  w.AddSprite(80, 40, ClassWall, w.Game.Defs.DefBlock, 1, 0, 0);
  const int bolt = Monster(64, 40, 11, 3);  // its direction is forced to +x
  Pass(1);
  EXPECT_EQ(s.SpriteClass[bolt], ClassFree);
  const int free = Monster(40, 100, 12, 0);
  Pass(2);
  EXPECT_EQ(s.SpriteY[free], 101);
  EXPECT_EQ(s.SpriteDir[free], 1);
}

TEST_F(Monsters, CreepersMultiplyUntilThreeWereAdded) {
  w.CreateMap(5, 5, false);  // MonsterCount restarts at 0
  Monster(40, 80, 3, 0);
  Hero(120, 80);
  w.Game.Hero.HeroMoving = false;
  mojo::ScopedRandomScript script(std::vector<double>(4000, 0.0));
  for (int64_t t = 1; t <= 8; ++t) Pass(t);
  // Standing still the hero draws a creeper every fourth pass (and x is aimed at with draw 0).
  EXPECT_EQ(s.SpriteX[1], 42);
  for (int64_t t = 9; t <= 200; ++t) Pass(t);
  EXPECT_EQ(s.MonsterCount, 3);
  EXPECT_EQ(Count(3), 3);
  // Dead creepers do not lower the count.
  s.SpriteClass[2] = ClassFree;
  for (int64_t t = 201; t <= 300; ++t) Pass(t);
  EXPECT_EQ(Count(3), 2);
  // A walking hero makes them move every pass.
  s.SpriteX[1] = 40, s.SpriteY[1] = 80;
  w.Game.PlaceSprite(1);
  w.Game.Hero.HeroMoving = true;
  Pass(301);
  Pass(302);
  EXPECT_EQ(s.SpriteX[1], 42);
}

TEST_F(Monsters, TheStriderNeverMovesOnOddTicks) {
  const int m = Monster(40, 80, 7, 0);
  mojo::ScopedRandomScript script(std::vector<double>(100, 0.9));  // 90: it steps
  for (int64_t t = 1; t <= 8; ++t) {
    const float before = s.SpriteX[m];
    Pass(t);
    EXPECT_EQ(s.SpriteX[m] - before, t % 2 == 0 ? 1.0f : 0.0f) << t;
  }
}

TEST_F(Monsters, TheBombExplodesNearTheHeroOnly) {
  const int bomb = Monster(60, 60, 9);
  w.Game.Progress.Health = 60;
  {
    mojo::ScopedRandomScript script(std::vector<double>(50, 0.0));
    for (int64_t t = 1; t <= 20; ++t) Pass(t);  // 80 units away
  }
  EXPECT_EQ(s.SpriteType[bomb], 9);
  Hero(90, 70);  // within 40 on both axes
  mojo::ScopedRandomScript script({0.5, 0.02});
  Pass(21);
  EXPECT_EQ(s.SpriteType[bomb], 9);
  Pass(22);
  EXPECT_EQ(s.SpriteType[bomb], 10);
  EXPECT_EQ(w.Game.Progress.Health, -40);  // no lower bound
  Pass(23);                                // the remains do nothing more
  EXPECT_EQ(w.Game.Progress.Health, -40);
  EXPECT_EQ(s.SpriteX[bomb], 60);
}

TEST_F(Monsters, TheSkullSpinsAndBobs) {
  s.ShotSlot = w.AddSprite(40, 80, ClassShot, w.Game.Defs.DefSmall, 10, 3, 0);
  w.Flow.ElapsedMs = 0;
  const int glyphs[8] = {14, 15, 30, 31, 14, 15, 30, 31};
  const bool mirrored[8] = {false, true, true, false, true, false, false, true};
  for (int n = 0; n < 8; ++n) {
    w.Flow.PageTicks = (n * 10 + 2) / 3;  // trunc(t * 0.3) = n
    w.RunShot(canvas, s.ShotSlot, 100, 50);
    const auto b = Blocks(canvas);
    canvas.DiscardBatch();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].glyph, glyphs[n]) << n;
    EXPECT_EQ(b[0].mirrored, mirrored[n]) << n;
    EXPECT_EQ(b[0].y, 50);
  }
  EXPECT_EQ(s.SpriteX[s.ShotSlot], 64);  // eight steps of 3
}
