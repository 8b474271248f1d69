// The room object tables on the recorded batch: one case per draw form (exact, mirrored,
// inset, a glyph stretched over two cells, two blocks, a fixed point, the raw projected
// position, the rising gate, the definition's fallback and the kinds that draw nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::Block;
using marrow_test::Blocks;
using marrow_test::GameHarness;

namespace {

struct RoomObjects : ::testing::Test {
  GameHarness h{marrow_test::Quiet("roomobjects")};
  MyWindow& w = h.Game();
  mojo::Canvas& canvas = *w.SpriteCanvas;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    w.Game.Room.RoomColor = 4;
    canvas.DiscardBatch();
  }
  // The packed colour the canvas records for a palette colour.
  uint32_t Packed(int colour) {
    w.Ink(canvas, colour);
    canvas.DrawRect(0, 0, 1, 1);
    const uint32_t c = canvas.Vertices().back().color;
    canvas.DiscardBatch();
    return c;
  }
  const mojo::Texture* Sheet(char s) const {
    const zindle::ArcadeFont* f = s == 'h'   ? w.HeadsFont.get()
                                  : s == 'c' ? w.CritterFont.get()
                                  : s == 'm' ? w.MonFont.get()
                                  : s == 'd' ? w.DressingFont.get()
                                  : s == 'a' ? w.AssetsFont.get()
                                  : s == '8' ? w.Spectrum8Font.get()
                                             : w.Spectrum16Font.get();
    return f->Image()->Texture();
  }
};

struct Want {
  char sheet;  // h heads, c critter, m mon, d dressing, a assets, 8 spectrum8, s spectrum16
  int glyph, cellsW, cellsH;
  bool inset, mirrored;
  float x, y, w, h;
  int colour;
};

}  // namespace

TEST_F(RoomObjects, EachDrawFormOnTheBatch) {
  constexpr float X = 100, Y = 60;  // the anchor the pass would give
  struct Case {
    const char* what;
    int cls, type;
    std::vector<Want> blocks;  // furniture: after its shadow
  };
  const Case cases[] = {
      {"solid exact mirrored", ClassSolid, 1, {{'h', 108, 2, 2, false, true, X, Y + 6, 32, 32, 4}}},
      {"solid in its own colour", ClassSolid, 10, {{'h', 78, 2, 3, false, false, X, Y - 24, 32, 48, 15}}},
      {"solid of two blocks",
       ClassSolid,
       30,
       {{'h', 108, 2, 2, false, true, X, Y + 6, 32, 32, 4},
        {'h', 40, 1, 2, false, true, X + 8, Y - 24, 16, 32, 4}}},
      {"solid without a row", ClassSolid, 2, {}},
      {"wall: one cell over 32 pixels", ClassWall, 2, {{'s', 116, 1, 2, false, false, X, Y, 32, 32, 15}}},
      {"wall of 15 pixels", ClassWall, 40, {{'c', 162, 1, 3, false, true, X + 4, Y - 20, 15, 48, 1}}},
      {"wall without a row", ClassWall, 31, {}},
      {"furniture at a fixed point", ClassFurniture, 1, {{'c', 181, 4, 2, false, false, 96, 71, 64, 32, 15}}},
      {"furniture shadow only", ClassFurniture, 2, {}},
      {"furniture inset", ClassFurniture, 210, {{'a', 0, 3, 4, true, false, X - 14, Y - 36, 54, 70, 15}}},
      {"furniture twice",
       ClassFurniture,
       301,
       {{'m', 192, 2, 2, true, false, X - 1, Y - 2, 32, 32, 15},
        {'m', 192, 2, 2, true, false, X - 1, Y - 18, 32, 32, 15}}},
      {"furniture mirrored", ClassFurniture, 124, {{'d', 76, 2, 4, false, true, X - 13, Y - 37, 32, 64, 15}}},
      {"a rune on the altar", ClassFurniture, 203, {{'d', 70, 2, 2, false, false, X, Y, 32, 32, 7}}},
      {"furniture of no row: its definition",
       ClassFurniture,
       999,
       {{'8', 128, 4, 4, false, false, X, Y, 32, 32, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Game.Sprites.SpriteLast = 0;
    const int slot = w.AddSprite(48, 64, c.cls, w.Game.Defs.DefBlock, c.type, 0, 0);
    if (c.cls == ClassSolid) w.DrawSolid(canvas, slot, int(X), int(Y));
    if (c.cls == ClassWall) w.DrawWall(canvas, slot, int(X), int(Y));
    if (c.cls == ClassFurniture) w.DrawFurniture(canvas, slot, int(X), int(Y));
    std::vector<Block> got = Blocks(canvas);
    canvas.DiscardBatch();
    if (c.cls == ClassFurniture) {  // every furniture piece starts with its shadow in the room's colour
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got[0].sheet, Sheet('s'));
      EXPECT_EQ(got[0].glyph, 8);
      EXPECT_TRUE(got[0].inset);
      EXPECT_EQ(got[0].x, X - 8);
      EXPECT_EQ(got[0].y, Y + 14);
      EXPECT_EQ(got[0].color, Packed(4));
      got.erase(got.begin());
    }
    ASSERT_EQ(got.size(), c.blocks.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const Want& e = c.blocks[i];
      const Block& b = got[i];
      EXPECT_EQ(b.sheet, Sheet(e.sheet)) << i;
      EXPECT_EQ(b.glyph, e.glyph) << i;
      EXPECT_EQ(b.cellsW, e.cellsW) << i;
      EXPECT_EQ(b.cellsH, e.cellsH) << i;
      EXPECT_EQ(b.inset, e.inset) << i;
      EXPECT_EQ(b.mirrored, e.mirrored) << i;
      EXPECT_FLOAT_EQ(b.x, e.x) << i;
      EXPECT_FLOAT_EQ(b.y, e.y) << i;
      EXPECT_FLOAT_EQ(b.w, e.w) << i;
      EXPECT_FLOAT_EQ(b.h, e.h) << i;
      EXPECT_EQ(b.color, Packed(e.colour)) << i;
    }
  }
}

TEST_F(RoomObjects, TheGateRisesWithTheKeyAndRawRowsTakeNoLift) {
  SpriteTable& s = w.Game.Sprites;
  s.SpriteLast = 0;
  const int gate = w.AddSprite(64, 72, ClassFurniture, w.Game.Defs.DefSmall, 0, 0, 0);
  auto gateY = [&](float keyTimer) {
    w.Game.Progress.KeyTimer = keyTimer;
    w.DrawFurniture(canvas, gate, 100, 60);
    const auto b = Blocks(canvas);
    canvas.DiscardBatch();
    return b.size() == 2 ? b[1].y : -1000.0f;
  };
  EXPECT_EQ(gateY(-1), 60 - 20 + 1);  // without the key it sits a pixel low
  EXPECT_EQ(gateY(35) + 36, gateY(-1));

  // A candle of kind 10 stands at its raw projected place, whatever lift, height or shake.
  const int candle = w.AddSprite(80, 80, ClassFurniture, w.Game.Defs.DefSmall, 10, 0, 0);
  s.SpriteHeight[candle] = 30;
  w.Game.Progress.ShakeAmount = 5;
  s.SpriteClass[gate] = ClassFree;
  s.SpriteClass[0] = ClassFree;  // the hero out of this pass
  w.RenderSprites(canvas, 8);
  const auto b = Blocks(canvas);
  canvas.DiscardBatch();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].x, s.SpriteScreenX[candle] - 7);
  EXPECT_EQ(b[1].y, s.SpriteScreenY[candle] - 40);
  EXPECT_EQ(b[1].glyph, 160);
  s.SpriteClass[0] = ClassPlayer;
}
