// The movement rules on a bare game state: the hero's move with its pickups and contacts,
// what blocks it, leaving a room by its edges (and not through a back wall), and the steps
// of monsters.
#include <gtest/gtest.h>

#include <string>

#include "map_support.h"
#include "marrowfest/gamestate.h"
#include "platform/random.h"

using namespace my2dApp;

namespace {

struct Movement : ::testing::Test {
  GameState g;
  int pickups = 0, runeScenes = 0, particles = -1, hurts = 0;
  SpriteTable& s = g.Sprites;
  ProgressState& p = g.Progress;

  Movement() {
    mojo::SeedRnd(3);
    g.WorldMap = marrow_test::EmptyMap();
    g.Hooks.PickupSound = [this] { ++pickups; };
    g.Hooks.RuneScene = [this] { ++runeScenes; };
    g.Hooks.HurtSound = [this] { ++hurts; };
    g.Hooks.SetupParticles = [this](int, int, int kind, int) { particles = kind; };
    g.Setup();
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) g.SetMapCode(0, i, j, 128);
    for (int x = 4; x <= 6; ++x)
      for (int y = 4; y <= 6; ++y) {
        g.SetMapCode(LAYER_WORLD, x, y, 100);
        g.SetMapColor(LAYER_WORLD, x, y, 4);
      }
    Build();
    g.Progress.Health = 1000;
  }
  // Room (5, 5) as the safe room: floor only, nothing but the hero.
  void Build() {
    g.Room.RoomX = g.Room.RoomY = 5;
    g.Room.SafeRoomX = g.Room.SafeRoomY = 5;
    g.CreateMap(5, 5, false);
    Hero(40, 40);
  }
  void Hero(float x, float y) {
    s.SpriteX[0] = x, s.SpriteY[0] = y;
    g.PlaceSprite(0);
  }
};

}  // namespace

TEST_F(Movement, PickupsAndContacts) {
  struct Case {
    const char* what;
    int cls, type;
    int health;  // before
    double rnd;  // the one draw the rule makes, if any
    bool moved;  // CheckMove's result
    bool taken;  // the sprite is gone
    int healthAfter;
    float timeGain;
    int event;  // -1: unchanged
    int sounds;
  };
  const Case cases[] = {
      {"bones, capped at 1000", ClassPickup, 0, 950, 0, true, true, 1000, 0, 6, 1},
      {"a rune, not capped", ClassPickup, 3, 950, 0, true, true, 1050, 0, -1, 1},
      {"the key", ClassPickup, 6, 500, 0, true, true, 500, 0, -1, 1},
      {"the pinata blocks", ClassPickup, 7, 500, 0, false, false, 500, 0, 3, 0},
      {"a time bonus", ClassPickup, 12, 500, 0, true, true, 500, 60, 12, 1},
      {"extra time", ClassPickup, 17, 500, 0, true, true, 500, 1000, 14, 1},
      {"loot for time", ClassPickup, 105, 500, 0.2, true, true, 500, 105 * 0.6f, -1, 1},
      {"loot for health", ClassPickup, 105, 500, 0.7, true, true, 552, 0, -1, 1},
      {"a trail is no pickup kind", ClassPickup, 60, 500, 0, true, false, 500, 0, -1, 0},
      {"a monster hurts, and lets him by", ClassMonster, 0, 500, 0.99, true, false, 496, -10, -1, 0},
      {"a harmless monster", ClassMonster, 16, 500, 0, true, false, 500, 0, -1, 0},
      {"the dropper stands in his way", ClassMonster, 2, 500, 0.5, false, false, 500, 0, -1, 0},
      {"a wall", ClassWall, 1, 500, 0, false, false, 500, 0, -1, 0},
      {"a solid block", ClassSolid, 0, 500, 0, false, false, 500, 0, -1, 0},
      {"furniture", ClassFurniture, 121, 500, 0, false, false, 500, 0, -1, 0},
      {"the gate without the key", ClassFurniture, 0, 500, 0, false, false, 500, 0, 1, 0},
      {"decoration", ClassDecor, 0, 500, 0, true, false, 500, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    g.SetMapCode(LAYER_CONTENT, 5, 5, 41);
    p.Health = c.health;
    p.TimeLeft = 1000;
    p.EventCode = -1;
    p.KeyTimer = -1;
    pickups = 0;
    const int k =
        g.AddSprite(50, 40, c.cls, c.cls == ClassMonster || c.type == 0 ? g.Defs.DefSmall : g.Defs.DefBlock,
                    c.type, 0, 0);
    mojo::ScopedRandomScript script({c.rnd});
    const bool moved = g.CheckMove(2, 0, 0);
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(s.SpriteX[0], c.moved ? 42 : 40);
    EXPECT_EQ(s.SpriteClass[k] == ClassFree, c.taken);
    EXPECT_EQ(p.Health, c.healthAfter);
    EXPECT_FLOAT_EQ(p.TimeLeft, 1000 + c.timeGain);
    if (c.event >= 0) {
      EXPECT_EQ(p.EventCode, c.event);
    }
    EXPECT_EQ(pickups, c.sounds);
    // Bones, runes and time clear the room's content; the key and loot are not content.
    if (c.cls == ClassPickup && c.taken && c.type != 6 && c.type < 100) {
      EXPECT_EQ(g.MapCode(LAYER_CONTENT, 5, 5), 0);
    }
  }
  EXPECT_EQ(runeScenes, 1);
  EXPECT_EQ(p.RuneTaken, 2);
}

TEST_F(Movement, TheGateOpensAfterThePushesWithTheKey) {
  g.AddSprite(44, 40, ClassPickup, g.Defs.DefSmall, 6, 0, 0);  // the key, on the way
  const int gate = g.AddSprite(50, 40, ClassFurniture, g.Defs.DefSmall, 0, 0, 0);
  EXPECT_FALSE(g.CheckMove(2, 0, 0));  // taken, then the gate refuses
  EXPECT_EQ(p.KeyTimer, 1);
  int pushes = 1;
  while (!g.CheckMove(2, 0, 0) && pushes < 100) ++pushes;
  EXPECT_EQ(pushes, 35);
  EXPECT_EQ(p.KeyTimer, 35);
  EXPECT_EQ(s.SpriteClass[gate], ClassFurniture);
  // A step into void, or off the room's grid, is refused.
  g.Room.SetBlock(2, 2, 255);
  Hero(34, 40);
  EXPECT_FALSE(g.CheckMove(0, -8, 0));
  Hero(40, 2);
  EXPECT_FALSE(g.CheckMove(0, -4, 0));
  EXPECT_FALSE(g.CheckMove(0, 0, 0));  // standing still takes pickups but never moves
}

TEST_F(Movement, LeavingByEachEdgeArrivesOnEvenUnitsAcross) {
  struct Case {
    float x, y;
    int dx, dy;
    int roomX, roomY;
    float arriveX, arriveY;
  };
  const Case cases[] = {
      {18, 80, -2, 0, 4, 5, 152, 80},  // 16 + 137 = 153, taken one unit further in
      {19, 80, -2, 0, 4, 5, 154, 80},  // an odd hero: 17 + 137
      {154, 80, 2, 0, 6, 5, 20, 80},   // 156 - 137 = 19, one unit further in
      {80, 18, 0, -2, 5, 4, 80, 152}, {80, 154, 0, 2, 5, 6, 80, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Build();
    Hero(c.x, c.y);
    EXPECT_TRUE(g.CheckMove(c.dx, c.dy, 0));
    EXPECT_EQ(g.Room.RoomX, c.roomX);
    EXPECT_EQ(g.Room.RoomY, c.roomY);
    EXPECT_EQ(g.Room.MapX, c.roomX);
    EXPECT_EQ(s.SpriteX[0], c.arriveX);
    EXPECT_EQ(s.SpriteY[0], c.arriveY);
  }
}

TEST_F(Movement, AHeroOnAnOddUnitDoesNotSlipPastABackWall) {
  for (int j = 0; j < 10; ++j) g.SetMapCode(0, 0, j, 'a');  // a wall row along x = 0
  for (int i = 0; i < 10; ++i) g.SetMapCode(0, i, 0, 'a');  // and along y = 0
  Build();
  Hero(19, 81);
  EXPECT_TRUE(g.CheckMove(-2, 0, 0));  // clear of the wall's box (0..16) at 17
  EXPECT_EQ(s.SpriteX[0], 17);
  EXPECT_EQ(g.Room.RoomX, 5);  // but no way through it
  EXPECT_FALSE(g.CheckMove(-2, 0, 0));
  Hero(81, 19);
  EXPECT_TRUE(g.CheckMove(0, -2, 0));
  EXPECT_EQ(g.Room.RoomY, 5);
  // Where the wall row has a doorway he goes through.
  g.SetMapCode(0, 0, 5, 128);
  Build();
  Hero(19, 81);
  EXPECT_TRUE(g.CheckMove(-2, 0, 0));
  EXPECT_EQ(g.Room.RoomX, 4);
  EXPECT_EQ(s.SpriteX[0], 154);
}

TEST_F(Movement, MonsterStepsStayOnWalkableCellsInsideTheRoom) {
  g.SetMapCode(0, 6, 3, 203);  // plain floor in this colour, but no code monsters walk on
  Build();
  const int m = g.AddSprite(95, 48, ClassMonster, g.Defs.DefSmall, 0, 0, 0);
  EXPECT_FALSE(g.MoveMonsterDir(1, 0, m));  // x 96 is cell 6
  EXPECT_TRUE(g.MoveMonsterDir(0, 1, m));
  s.SpriteX[m] = 0, s.SpriteY[m] = 30;
  g.PlaceSprite(m);
  EXPECT_FALSE(g.MoveMonsterDir(-1, 0, m));  // a cell outside the room is none
  s.SpriteX[m] = 159;
  EXPECT_FALSE(g.MoveMonsterDir(1, 0, m));
  // A furniture, wall or solid box in the 16 x 16 probe stops it; the hero does not.
  s.SpriteX[m] = 40, s.SpriteY[m] = 80;
  g.PlaceSprite(m);
  Hero(57, 80);
  EXPECT_TRUE(g.MoveMonsterDir(1, 0, m));
  g.AddSprite(57, 90, ClassSolid, g.Defs.DefBlock, 0, 0, 0);
  EXPECT_FALSE(g.MoveMonsterDir(1, 0, m));
  EXPECT_TRUE(g.MoveMonsterDir(-1, 0, m));
  // Direction codes outside 0..3 make no step; the hero is never moved as a monster.
  s.SpriteDir[m] = 4;
  EXPECT_FALSE(g.MoveMonsterSprite(m));
  EXPECT_FALSE(g.MoveSprite(m));
  EXPECT_FALSE(g.MoveMonsterDir(1, 0, 0));
  EXPECT_TRUE(g.MoveSpriteDir(1, 0, 0));  // the plain step moves him anywhere
}
