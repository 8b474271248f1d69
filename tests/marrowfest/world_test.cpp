// World and room building on a small fixture map, and the sprite table under it; no
// window: the rules run on a bare GameState.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "map_support.h"
#include "marrowfest/gamestate.h"
#include "platform/random.h"
#include "zindle/fontmap.h"

using namespace my2dApp;

namespace {

using marrow_test::EmptyMap;

struct World : ::testing::Test {
  GameState g;
  int stops = 0, roomSounds = 0;

  World() {
    mojo::SeedRnd(7);
    g.WorldMap = EmptyMap();
    g.Hooks.StopSection = [this] { ++stops; };
    g.Hooks.RoomSound = [this] { ++roomSounds; };
    g.Setup();
  }
  void SetRoom(int x, int y, int kind, int colour) {
    g.SetMapCode(LAYER_WORLD, x, y, kind);
    g.SetMapColor(LAYER_WORLD, x, y, colour);
  }
  // Template block 0 of layer 0, the one rooms of unlisted kinds use.
  void SetTemplate(int i, int j, int code, int colour = 0) {
    g.SetMapCode(0, i, j, code);
    g.SetMapColor(0, i, j, colour);
  }
  void FloorEverywhere() {
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) SetTemplate(i, j, 128);
  }
  // Slots of live sprites other than the hero matching class and kind.
  std::vector<int> Find(int cls, int kind = -1000) const {
    std::vector<int> out;
    for (int k = 1; k <= g.Sprites.SpriteLast; ++k)
      if (g.Sprites.SpriteClass[k] == cls && (kind == -1000 || g.Sprites.SpriteType[k] == kind))
        out.push_back(k);
    return out;
  }
  int Count(int cls) const { return int(Find(cls).size()); }
};

TEST_F(World, SpriteTableSlotsFlapsAndFullTable) {
  // The hero took slot 0.
  EXPECT_EQ(g.Sprites.HeroSlot, 0);
  EXPECT_EQ(g.Sprites.SpriteLast, 0);
  EXPECT_EQ(g.Defs.DefLast, 7);
  EXPECT_EQ(g.Defs.DefFootX[g.Defs.DefBig], -1.0f);

  g.Sprites.SpriteClass[1] = ClassFree;  // stale values above SpriteLast do not matter
  const int a = g.AddSprite(16, 16, ClassDecor, g.Defs.DefBlock, 0, 0, 0);
  const int b = g.AddSprite(32, 16, ClassDecor, g.Defs.DefBlock, 0, 0, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  g.Sprites.SpriteClass[a] = ClassFree;
  EXPECT_EQ(g.AddSprite(48, 16, ClassDecor, g.Defs.DefBlock, 0, 0, 0), a);  // reused before growing
  EXPECT_EQ(g.Sprites.SpriteLast, 2);

  const int flap = g.AddSprite(76, 71, ClassFurniture, g.Defs.DefFlapLeft, 1, 0, 0);
  EXPECT_GE(flap, 0);
  EXPECT_EQ(g.AddSprite(76, 71, ClassFurniture, g.Defs.DefFlapLeft, 1, 0, 0), -1);
  EXPECT_GE(g.AddSprite(92, 71, ClassFurniture, g.Defs.DefFlapRight, 2, 0, 0), 0);
  g.Sprites.SpriteClass[flap] = ClassFree;
  EXPECT_EQ(g.AddSprite(76, 71, ClassFurniture, g.Defs.DefFlapLeft, 1, 0, 0), flap);

  while (g.Sprites.SpriteLast < SPRITE_MAX - 1)
    ASSERT_GE(g.AddSprite(0, 0, ClassDecor, g.Defs.DefSmall, 0, 0, 0), 0);
  const int before = g.Sprites.MonsterCount;
  EXPECT_EQ(g.AddSprite(0, 0, ClassMonster, g.Defs.DefSmall, 0, 0, 0), -1);
  EXPECT_EQ(g.Sprites.SpriteLast, SPRITE_MAX - 1);
  EXPECT_EQ(g.Sprites.MonsterCount, before);  // a refused monster is not counted
}

TEST_F(World, PlacementAndGridMarks) {
  const int solid = g.AddSprite(32, 48, ClassSolid, g.Defs.DefBlock, 0, 0, 0);
  EXPECT_EQ(g.Room.Block(2, 3), 255);
  g.AddSprite(32, 48, ClassWall, g.Defs.DefBlock, 0, 0, 0);
  EXPECT_EQ(g.Room.Block(2, 3), 2);
  EXPECT_EQ(g.Sprites.SpriteScreenX[solid], 32 - 48 + 112);
  EXPECT_EQ(g.Sprites.SpriteScreenY[solid], (32 + 48) * 0.5f + 16);
  // Small: footprint 8 x 8 centred (offsets 4): gx = x + 4, gy = y - 4.
  const int small = g.AddSprite(27, 40, ClassPickup, g.Defs.DefSmall, 0, 0, 0);
  EXPECT_EQ(g.Sprites.SpriteScreenX[small], (27 + 4) - (40 - 4) + 112);
  EXPECT_EQ(g.Sprites.SpriteBoxX2[small], 35);
  EXPECT_EQ(g.Sprites.SpriteBoxY2[small], 48);
  // A block whose footprint lies outside the room marks nothing and touches no memory.
  g.AddSprite(400, -300, ClassSolid, g.Defs.DefBlock, 0, 0, 0);
  EXPECT_EQ(g.Room.Block(-1, 0), 255);
}

TEST_F(World, SortPutsTheNearSpriteLater) {
  const int a = g.AddSprite(80, 80, ClassDecor, g.Defs.DefBlock, 0, 0, 0);
  const int b = g.AddSprite(80, 80, ClassDecor, g.Defs.DefBlock, 0, 0, 0);  // same box: they trade places
  const int far = g.AddSprite(140, 140, ClassDecor, g.Defs.DefSmall, 0, 0, 0);
  g.Sprites.SpriteX[0] = g.Sprites.SpriteY[0] = 150;  // the hero far away, out of the test
  g.PlaceSprite(0);
  g.SortSprites();
  std::vector<int> order(g.Sprites.SpriteOrder.begin(),
                         g.Sprites.SpriteOrder.begin() + g.Sprites.SpriteLast + 1);
  auto pos = [&](int s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(pos(b), pos(a));
  EXPECT_LT(pos(a), pos(far));
}

// What each template code becomes: a table of (code, room colour, cell) cases.
TEST_F(World, TemplateCodesBecomeSpritesAndCells) {
  struct Case {
    int code, colour, i, j;
    int cls;        // -2: no sprite at the cell
    int def, kind;  // def -1: DefBlock
    int dx, dy;
    int block;  // BlockGrid afterwards
  };
  const int v = 2 * 3;  // the room is (2, 3)
  const Case cases[] = {
      {'A', 2, 3, 1, ClassSolid, -1, 24, 0, 0, 255},
      {'A', 4, 3, 1, ClassWall, -1, (v + 3) % 20, 0, 0, 2},
      {'B', 2, 3, 1, ClassSolid, -1, 20, 0, 0, 255},  // i + j even
      {'B', 7, 3, 4, ClassSolid, -1, 12, 0, 0, 255},  // (i + j) mod 4 = 3
      {'C', 9, 2, 2, ClassWall, -1, 43 + (v + 4) % 3, 0, 0, 2},
      {'F', 15, 4, 4, ClassWall, -1, 0, 0, 0, 2},
      {'G', 7, 4, 4, -2, 0, 0, 0, 0, 255},  // void in colour 7
      {'I', 15, 4, 4, -2, 0, 0, 0, 0, 255},
      {'H', 4, 4, 5, ClassWall, -1, (v + 9) % 10 + 23, 0, 0, 2},
      {'K', 4, 4, 5, ClassSolid, -1, 31, 0, 0, 255},
      {'L', 4, 4, 5, ClassSolid, -1, 32, 0, 0, 255},
      {'5', 4, 4, 5, ClassWall, -1, 26, 0, 0, 2},
      {'h', 4, 4, 5, ClassWall, -1, 11, 0, 0, 2},
      {130, 4, 4, 4, ClassFurniture, 6, 20 + 103, 7, 6, 10},  // DefWide, mark over floor 5
      {130, 2, 4, 4, ClassFurniture, 6, 10 + 103, 7, 6, 21},  // floor 21 is above 9: no mark
      {161, 7, 4, 4, ClassFurniture, 5, 0 + 102, 8, 3, 23},
      {177, 3, 4, 4, ClassFurniture, 5, 211, 6, 4, 5},
      {172, 4, 4, 4, ClassFurniture, 2, 0, 0, 8, 5},  // the gate
      {162, 1, 4, 4, -2, 0, 0, 0, 0, 10},             // bare mark over floor 1
      {162, 4, 4, 4, -2, 0, 0, 0, 0, 5},              // floor 5 is above 3
      {203, 7, 4, 4, ClassDecor, -1, 1, 0, 0, 23},
      {203, 4, 4, 4, -2, 0, 0, 0, 0, 5},
      {128, 4, 4, 5, -2, 0, 0, 0, 0, 4},
      {0, 4, 4, 5, -2, 0, 0, 0, 0, 255},
      {169, 4, 4, 5, -2, 0, 0, 0, 0, 4},  // no hero placement: floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " colour " + std::to_string(c.colour));
    FloorEverywhere();
    SetTemplate(c.i, c.j, c.code);
    SetRoom(2, 3, 100, c.colour);
    g.Room.SafeRoomX = 2, g.Room.SafeRoomY = 3;
    g.CreateMap(2, 3, false);
    int found = -1;
    for (int k = 1; k <= g.Sprites.SpriteLast; ++k)
      if (g.Sprites.SpriteX[k] == 16 * c.i + c.dx && g.Sprites.SpriteY[k] == 16 * c.j + c.dy) found = k;
    if (c.cls == -2) {
      EXPECT_EQ(found, -1);
    } else {
      ASSERT_GE(found, 0);
      EXPECT_EQ(g.Sprites.SpriteClass[found], c.cls);
      EXPECT_EQ(g.Sprites.SpriteDef[found], c.def < 0 ? g.Defs.DefBlock : c.def);
      EXPECT_EQ(g.Sprites.SpriteType[found], c.kind);
    }
    EXPECT_EQ(g.Room.Block(c.i, c.j), c.block);
    EXPECT_EQ(g.Room.Floor(c.i, c.j), 0);  // height code 15 outside the height rooms: flat
  }
}

TEST_F(World, HeightRoomsAndHeroStart) {
  // Kind 216 uses layer 3, block 5 (x 20.., y 10..); the cell colour is its height code.
  SetRoom(6, 6, 216, 4);
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) g.SetMapCode(3, 20 + i, 10 + j, 128);
  g.SetMapCode(3, 20 + 4, 10 + 5, 144);
  g.SetMapColor(3, 20 + 4, 10 + 5, 12);
  g.SetMapCode(3, 20 + 2, 10 + 7, 169);
  g.Room.SafeRoomX = 6, g.Room.SafeRoomY = 6;
  g.CreateMap(6, 6, true);
  EXPECT_EQ(g.Room.TemplateLayer, 3);
  EXPECT_EQ(g.Room.Block(4, 5), 20);  // every cell is 20 here, above any furniture mark
  EXPECT_EQ(g.Room.Block(0, 0), 20);
  EXPECT_EQ(g.Room.Floor(4, 5), (15 - 12) * 6);
  EXPECT_EQ(g.Room.Floor(0, 0), 15 * 6);  // colour 0: the lowest height code
  const auto tall = Find(ClassFurniture);
  ASSERT_EQ(tall.size(), 1u);
  EXPECT_EQ(g.Sprites.SpriteHeight[tall[0]], 18);
  EXPECT_EQ(g.Room.ManStartX, 32);
  EXPECT_EQ(g.Room.ManStartY, 112);
  EXPECT_EQ(g.Sprites.SpriteX[0], 38);
  EXPECT_EQ(g.Sprites.SpriteY[0], 118);
  EXPECT_EQ(roomSounds, 1);
}

TEST_F(World, SafeRoomGetsNoLootContentOrMonsters) {
  FloorEverywhere();
  SetRoom(5, 5, 184, 4);                  // pinata room
  g.SetMapCode(LAYER_EXTRAS, 5, 5, 140);  // loot kind 100
  g.SetMapCode(LAYER_CONTENT, 5, 5, 41);  // time bonus kind 11
  g.SetMapColor(LAYER_CONTENT, 5, 5, 2);  // monster kind 4
  g.Room.RoomUnseen.Fill(true);

  g.Room.SafeRoomX = 5, g.Room.SafeRoomY = 5;
  g.CreateMap(5, 5, false);
  EXPECT_EQ(Find(ClassPickup).size(), 1u);  // the pinata of step 8 only
  EXPECT_EQ(Find(ClassPickup, 7).size(), 1u);
  EXPECT_EQ(Count(ClassMonster), 0);
  EXPECT_TRUE(g.Room.RoomUnseen.Get(5, 5));

  g.Room.SafeRoomX = 0, g.Room.SafeRoomY = 0;
  g.CreateMap(5, 5, false);
  EXPECT_EQ(Find(ClassPickup, 100).size(), 1u);
  EXPECT_EQ(Find(ClassPickup, 11).size(), 1u);
  EXPECT_EQ(Find(ClassMonster, 4).size(), 1u);
  EXPECT_EQ(g.Sprites.MonsterCount, 1);
  EXPECT_GE(g.Sprites.PinataSlot, 0);
  EXPECT_FALSE(g.Room.RoomUnseen.Get(5, 5));

  g.CreateMap(5, 5, false);  // the loot shows once per game
  EXPECT_TRUE(Find(ClassPickup, 100).empty());
  EXPECT_EQ(Find(ClassMonster, 4).size(), 1u);  // monsters come back

  g.SetMapCode(LAYER_CONTENT, 5, 5, 52);  // rune 2
  g.CreateMap(5, 5, false);
  const auto rune = Find(ClassPickup, 3);
  ASSERT_EQ(rune.size(), 1u);
  EXPECT_EQ(g.Sprites.SpriteX[rune[0]], 80);
  EXPECT_EQ(g.Sprites.SpriteY[rune[0]], 80);
  EXPECT_TRUE(Find(ClassPickup, 7).empty());  // the pinata is gone
  EXPECT_EQ(Count(ClassMonster), 0);
}

TEST_F(World, KeyRoomAltarRunesAndFiesta) {
  FloorEverywhere();
  SetRoom(14, 12, 100, 4);
  g.Progress.KeyRoomX = 14, g.Progress.KeyRoomY = 12;
  g.Progress.KeyTimer = 20;
  g.CreateMap(14, 12, false);
  EXPECT_EQ(Find(ClassPickup, 6).size(), 1u);
  EXPECT_EQ(g.Progress.KeyTimer, -1.0f);  // entering the key room drops a held key

  SetRoom(ALTAR_ROOM_X, ALTAR_ROOM_Y, 200, 2);
  g.Progress.RuneOnAltar.fill(-1);
  g.Progress.RuneOnAltar[1] = 0;
  g.Progress.RuneOnAltar[4] = 0;
  g.CreateMap(ALTAR_ROOM_X, ALTAR_ROOM_Y, false);
  const auto placed = Find(ClassFurniture);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(g.Sprites.SpriteType[placed[0]], 201);
  EXPECT_EQ(g.Sprites.SpriteX[placed[0]], 110);
  EXPECT_EQ(g.Sprites.SpriteType[placed[1]], 204);

  g.Progress.FiestaRooms = 3;
  g.CreateMap(ALTAR_ROOM_X, ALTAR_ROOM_Y, false);
  EXPECT_EQ(g.Progress.FiestaRooms, 4);
  EXPECT_EQ(stops, 0);
  g.CreateMap(ALTAR_ROOM_X, ALTAR_ROOM_Y, false);  // the fifth build ends it
  EXPECT_EQ(g.Progress.FiestaRooms, -1);
  EXPECT_EQ(stops, 1);
}

TEST_F(World, RoomsOutsideTheWorldAreRefused) {
  FloorEverywhere();
  SetRoom(0, 0, 100, 4);
  g.Room.RoomX = g.Room.RoomY = 0;
  g.CreateMap(0, 0, false);
  const int built = roomSounds;
  g.CreateMap(-1, 3, false);
  g.CreateMap(3, 16, false);
  EXPECT_EQ(roomSounds, built);
  EXPECT_EQ(g.Room.MapX, 0);
  // The hero walks off the world's edge: no room is built, he stays.
  g.Sprites.SpriteX[0] = 10, g.Sprites.SpriteY[0] = 80;
  EXPECT_FALSE(g.CheckMapPos(0));
  EXPECT_EQ(g.Room.RoomX, 0);
  EXPECT_EQ(g.Sprites.SpriteX[0], 10);
  // Inside the world he goes on to the opposite edge of the next room.
  SetRoom(1, 0, 100, 4);
  g.Sprites.SpriteX[0] = 156;
  EXPECT_TRUE(g.CheckMapPos(0));
  EXPECT_EQ(g.Room.RoomX, 1);
  EXPECT_EQ(g.Room.MapX, 1);
  EXPECT_EQ(g.Sprites.SpriteX[0], 20);  // 156 - 137, one unit further in to stay on even units
}

// A world of 16 x 16 rooms that take contents, start rooms among them.
struct NewGame : World {
  NewGame() {
    FloorEverywhere();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        g.SetMapCode(LAYER_PRISTINE, x, y, (x + y) % 7 == 0 ? 168 : 100);
        g.SetMapColor(LAYER_PRISTINE, x, y, 4);
        g.SetMapColor(LAYER_CONTENT, x, y, 2);
      }
  }
};

TEST_F(NewGame, RunesLieInFiveDistinctRoomsThatAreShown) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    mojo::SeedRnd(seed);
    g.GameInit(true);
    std::set<std::pair<int, int>> rooms;
    for (int k = 0; k < RUNE_COUNT; ++k) {
      const int x = g.Progress.RuneRoomX[k], y = g.Progress.RuneRoomY[k];
      rooms.insert({x, y});
      EXPECT_NE(g.MapCode(LAYER_WORLD, x, y), 168);
      EXPECT_FALSE(x == ALTAR_ROOM_X && y == ALTAR_ROOM_Y);
      EXPECT_EQ(g.MapCode(LAYER_CONTENT, x, y), 50 + k);
      EXPECT_EQ(g.Progress.RuneOnAltar[k], -1);
    }
    EXPECT_EQ(rooms.size(), 5u);
    EXPECT_EQ(g.MapCode(LAYER_WORLD, g.Room.RoomX, g.Room.RoomY), 168);
    EXPECT_EQ(g.Room.SafeRoomX, g.Room.RoomX);
    EXPECT_EQ(g.Room.MapX, g.Room.RoomX);
    EXPECT_TRUE(g.Room.RoomVisited.Get(g.Room.RoomX, g.Room.RoomY));
    EXPECT_EQ(g.Progress.FiestaRooms, -1);
  }
}

TEST_F(NewGame, ContentsAreRolledFromThePristineWorld) {
  g.SetMapColor(LAYER_CONTENT, 3, 3, 0);  // takes no contents
  g.SetMapCode(LAYER_CONTENT, 3, 3, 77);
  g.SetMapCode(LAYER_EXTRAS, 9, 9, 140);
  g.SetMapColor(LAYER_EXTRAS, 9, 9, 6);
  g.SetMapCode(LAYER_WORLD, 1, 1, 167);  // a change from the last game
  g.Progress.FiestaRooms = 2;
  g.GameInit(true);
  EXPECT_EQ(g.MapCode(LAYER_WORLD, 1, 1), 100);
  EXPECT_EQ(g.MapCode(LAYER_CONTENT, 3, 3), 77);
  EXPECT_EQ(g.MapColor(LAYER_EXTRAS, 9, 9), 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (x == 3 && y == 3) continue;
      const int c = g.MapCode(LAYER_CONTENT, x, y);
      EXPECT_TRUE(c == 10 || (c >= 40 && c <= 48) || (c >= 50 && c <= 54)) << x << "," << y << ": " << c;
    }
  EXPECT_EQ(g.Progress.TimeLeft, 30710.0f);
  EXPECT_EQ(g.Progress.Health, 1000);
  EXPECT_EQ(g.Progress.RunesLeft, 5);
}

TEST_F(NewGame, MapsWithoutRoomForStartOrRunesStillStart) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      g.SetMapCode(LAYER_PRISTINE, x, y, 100);
      g.SetMapColor(LAYER_CONTENT, x, y, 0);
    }
  g.SetMapColor(LAYER_CONTENT, 2, 2, 5);  // one room for five runes
  g.SetMapColor(LAYER_CONTENT, ALTAR_ROOM_X, ALTAR_ROOM_Y, 5);
  testing::internal::CaptureStdout();
  g.GameInit(true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no start room"), std::string::npos);
  EXPECT_NE(out.find("1 rooms that can hold a rune"), std::string::npos);
  EXPECT_EQ(g.Progress.RuneRoomX[0], 2);
  EXPECT_EQ(g.Progress.RuneRoomX[1], -1);
  EXPECT_EQ(g.Room.MapX, 0);
}

TEST_F(World, ARoomBuildEndsTheShotInFlightWithItsSound) {
  int soundsOff = 0;
  g.Hooks.ShotSoundOff = [&] { ++soundsOff; };
  FloorEverywhere();
  SetRoom(5, 5, 100, 4);
  g.CreateMap(5, 5, false);
  EXPECT_EQ(soundsOff, 0);  // no shot, no note off
  g.Sprites.ShotSlot = g.AddSprite(40, 40, ClassShot, g.Defs.DefSmall, 10, 3, 0);
  g.CreateMap(5, 5, false);
  EXPECT_EQ(soundsOff, 1);
  EXPECT_EQ(g.Sprites.ShotSlot, -1);
}

TEST_F(World, NoMapBuildsAnEmptyRoom) {
  g.WorldMap = nullptr;
  g.GameInit(true);
  EXPECT_EQ(g.Sprites.SpriteLast, 0);
  EXPECT_EQ(g.Room.Block(5, 5), 255);
}

}  // namespace

// The key goes to the room of the row it drew, from the one table of key rooms
// (gamestate.h): each row, drawn at the middle of its share of [0, 1), is that row's room.
TEST_F(World, TheKeyGoesToTheRoomOfTheRowItDrew) {
  for (size_t row = 0; row < KEY_ROOMS.size(); ++row) {
    mojo::ScopedRandomScript draw({(double(row) + 0.5) / double(KEY_ROOMS.size())});
    g.RandomKey();
    EXPECT_EQ(draw.Used(), 1u);
    EXPECT_EQ(std::pair(g.Progress.KeyRoomX, g.Progress.KeyRoomY),
              std::pair(KEY_ROOMS[row].x, KEY_ROOMS[row].y))
        << "row " << row;
  }
}
