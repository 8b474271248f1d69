// The game on the real world map: every room of the world is built and drawn on the play
// screen, and a new game starts where the hero can stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::RGBA;

namespace {

struct RealMap : ::testing::Test {
  GameHarness h{marrow_test::Quiet("realmap")};
  MyWindow& w = h.Game();

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    w.WorldMap->Load("asset::map.zt5map");  // the built world over the fixture pictures
    ASSERT_GE(w.WorldMap->Layers(), MAP_LAYERS_NEEDED);
    w.GameInit(true);
    w.SetPage(PAGE_GAME);
    h.W().capture = true;
  }
};

}  // namespace

TEST_F(RealMap, ANewGameStartsOnFloorInAStartRoom) {
  const RoomState& r = w.Game.Room;
  EXPECT_EQ(w.Game.MapCode(LAYER_WORLD, r.RoomX, r.RoomY), 168);
  const SpriteTable& s = w.Game.Sprites;
  const int cx = int(s.SpriteX[0]) / 16, cy = int(s.SpriteY[0]) / 16;
  EXPECT_NE(r.Block(cx, cy), 255);
  for (int k = 0; k < RUNE_COUNT; ++k) EXPECT_GE(w.Game.Progress.RuneRoomX[k], 0) << k;
  h.Render();
  ASSERT_TRUE(h.W().frame);
  if (std::getenv("MARROW_SAVE_FRAMES")) h.SaveFrame("start_room");
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
}

TEST_F(RealMap, EveryRoomBuildsAndDraws) {
  const int rooms = marrow_test::ForEachRoom(w, [&](int x, int y) {
    ASSERT_EQ(w.Game.Room.MapX, x);
    ASSERT_LT(w.Game.Sprites.SpriteLast, SPRITE_MAX);
    w.Game.Progress.TimeLeft = 30000;
    h.Render();
    ASSERT_TRUE(h.W().frame);
    if (std::getenv("MARROW_SAVE_FRAMES")) h.SaveFrame("room_" + std::to_string(x) + "_" + std::to_string(y));
  });
  EXPECT_GT(rooms, 100);
}
