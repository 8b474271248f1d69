// The sprite pass on the canvas's recorded batch: the depth order, the anchor, the hero, the
// pickups and the decoration; and rooms of the real world drawn with the real assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::Block;
using marrow_test::Blocks;
using marrow_test::GameHarness;

namespace {

struct Pass : ::testing::Test {
  GameHarness h{marrow_test::Quiet("spritepass")};
  MyWindow& w = h.Game();
  SpriteTable& s = w.Game.Sprites;
  mojo::Canvas& canvas = *w.SpriteCanvas;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    s.SpriteLast = 0;
    w.Game.Progress.FiestaRooms = -1;
    canvas.DiscardBatch();
  }
  std::vector<Block> Run(int lift = 8) {
    w.RenderSprites(canvas, lift);
    auto b = Blocks(canvas);
    canvas.DiscardBatch();
    return b;
  }
};

struct RealRooms : ::testing::Test {
  GameHarness h{marrow_test::Quiet("realrooms", true)};
  MyWindow& w = h.Game();
};

}  // namespace

TEST_F(Pass, OrderAnchorAndSkippedSlots) {
  s.SpriteClass[0] = ClassFree;  // the hero out of the way
  const int a = w.AddSprite(80, 80, ClassDecor, w.Game.Defs.DefBlock, 0, 0, 0);
  const int b = w.AddSprite(80, 80, ClassDecor, w.Game.Defs.DefBlock, 1, 0, 0);  // the same box
  s.SpriteHeight[a] = 10;
  auto blocks = Run(8);
  ASSERT_EQ(blocks.size(), 2u);
  // The later of two sprites that meet the test both ways is drawn first.
  EXPECT_EQ(blocks[0].glyph, 75);
  EXPECT_EQ(blocks[1].glyph, 74);
  const float X = float(int(s.SpriteScreenX[a])), Y = float(int(s.SpriteScreenY[a] - 8 - 8) - 10);
  EXPECT_EQ(blocks[1].x, X + 24);
  EXPECT_EQ(blocks[1].y, Y - 34);
  EXPECT_EQ(blocks[0].y, float(int(s.SpriteScreenY[b] - 16)) - 26);
  s.SpriteType[b] = 2;  // draws nothing at all
  s.SpriteClass[a] = ClassFree;
  EXPECT_TRUE(Run().empty());
  s.SpriteLast = -1;
  EXPECT_TRUE(Run().empty());
  s.SpriteLast = 0;
  s.SpriteClass[0] = ClassPlayer;
}

TEST_F(Pass, TheHeroByDirectionWadingAndFiesta) {
  struct Case {
    int dir;
    bool wading, fiesta;
    int legs;  // -1: none
    bool mirrored;
    int head;
    float headY;  // from D, the anchor less the floor height
  };
  const Case cases[] = {
      {0, false, false, 16, false, 96, -15},  {1, false, false, 16, true, 96, -15},
      {2, false, false, 64, false, 128, -15}, {3, false, false, 64, true, 128, -15},
      {0, true, false, -1, false, 96, 1},     {3, false, true, 64, true, 192, -15},
      {1, true, true, -1, true, 160, 1},
  };
  const HeroState& hero = w.Game.Hero;
  s.SpriteX[0] = 40, s.SpriteY[0] = 56;
  w.Game.PlaceSprite(0);
  w.Game.Room.SetFloor(2, 3, 30);  // the hero's cell stands 30 pixels high
  w.Game.Hero.WalkFrame = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    s.SpriteDir[0] = c.dir;
    w.Game.Hero.HeroWading = c.wading;
    w.Game.Progress.FiestaRooms = c.fiesta ? 0 : -1;
    const auto b = Run();
    ASSERT_EQ(b.size(), c.legs < 0 ? 2u : 3u);
    const float X = float(int(s.SpriteScreenX[0])), D = float(int(s.SpriteScreenY[0] - 16) - 30);
    EXPECT_EQ(b[0].glyph, 8);  // the shadow
    EXPECT_EQ(b[0].y, D + 11);
    if (c.legs >= 0) {
      EXPECT_EQ(b[1].glyph, c.legs + hero.WalkFrame);
      EXPECT_EQ(b[1].mirrored, c.mirrored);
      EXPECT_FALSE(b[1].inset);
      EXPECT_EQ(b[1].y, D + 9);
    }
    const Block& head = b.back();
    EXPECT_EQ(head.glyph, c.head + hero.WalkFrame);
    EXPECT_EQ(head.mirrored, c.mirrored);
    EXPECT_TRUE(head.inset);
    EXPECT_EQ(head.x, X - 8);
    EXPECT_EQ(head.y, D + c.headY);
  }
}

TEST_F(Pass, PickupsAndTheirTrailsFade) {
  s.SpriteClass[0] = ClassFree;
  const int odd = w.AddSprite(40, 40, ClassPickup, w.Game.Defs.DefBlock, 8, 0, 0);
  EXPECT_EQ(Run().size(), 1u);  // a kind without a picture: its shadow only
  s.SpriteClass[odd] = ClassFree;
  const int trail = w.AddSprite(40, 40, ClassPickup, w.Game.Defs.DefBlock, 60, 0, 0);
  // Each pass: the mirroring, the lift, then the fade draw.
  mojo::ScopedRandomScript script(
      {0.9, 0.0, 0.3, 0.1, 0.0, 0.9, 0.9, 0.0, 0.3, 0.9, 0.0, 0.3, 0.9, 0.0, 0.2, 0.9, 0.0, 0.2});
  const auto b = Run();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].glyph, 96);
  EXPECT_TRUE(b[1].mirrored);
  EXPECT_EQ(s.SpriteType[trail], 61);
  EXPECT_FALSE(Run()[1].mirrored);
  EXPECT_EQ(s.SpriteType[trail], 61);  // 90: it stays
  Run();
  Run();
  EXPECT_EQ(s.SpriteType[trail], 63);
  Run();
  EXPECT_EQ(s.SpriteType[trail], 64);
  Run();
  EXPECT_EQ(s.SpriteClass[trail], ClassFree);
  s.SpriteClass[0] = ClassPlayer;
}

TEST_F(RealRooms, RoomsShowWallsFurnitureAndSprites) {
  ASSERT_TRUE(w.Ready());
  w.GameInit(true);
  w.SetPage(PAGE_GAME);
  const bool save = std::getenv("MARROW_SAVE_FRAMES") != nullptr;
  h.W().capture = save;
  const int rooms = marrow_test::ForEachRoom(w, [&](int x, int y) {
    for (int k = 0; k < (save ? 20 : 2); ++k) h.Render();
    if (save) h.SaveFrame("real_" + std::to_string(x) + "_" + std::to_string(y));
  });
  EXPECT_GT(rooms, 100);
}
