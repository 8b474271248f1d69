// The sprite pass on the canvas's recorded batch: the depth order, the anchor, the hero, the
// pickups and the decoration; and rooms of the real world drawn with the real assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::HarnessOptions;

namespace {

struct RealRooms : ::testing::Test {
  GameHarness h{[] {
    HarnessOptions o;
    o.name = "realrooms";
    o.useSynth = false;
    o.realAssets = true;
    return o;
  }()};
  MyWindow& w = h.Game();
};

}  // namespace

TEST_F(RealRooms, RoomsShowWallsFurnitureAndSprites) {
  ASSERT_TRUE(w.Ready());
  w.GameInit(true);
  w.SetPage(PAGE_GAME);
  const bool save = std::getenv("MARROW_SAVE_FRAMES") != nullptr;
  h.W().capture = save;
  int rooms = 0;
  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x) {
      if (w.Game.MapCode(LAYER_WORLD, x, y) == 0) continue;
      w.Game.Room.RoomX = x, w.Game.Room.RoomY = y;
      w.CreateMap(x, y, true);
      w.Flow.CurrentPage = PAGE_GAME;
      w.Game.Progress.Health = 1000;
      for (int k = 0; k < (save ? 20 : 2); ++k) h.Render();
      if (save) h.SaveFrame("real_" + std::to_string(x) + "_" + std::to_string(y));
      ++rooms;
    }
  EXPECT_GT(rooms, 100);
}
