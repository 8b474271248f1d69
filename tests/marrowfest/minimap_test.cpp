// The mini-map read from the main layer's batch: diamonds, rims and colours of visited and
// unseen rooms, and the arrows towards the rune by direction, parity and blink.
#include <gtest/gtest.h>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;

namespace {

struct Minimap : ::testing::Test {
  GameHarness h{marrow_test::Quiet("minimap")};
  MyWindow& w = h.Game();
  ProgressState& p = w.Game.Progress;
  RoomState& r = w.Game.Room;
  mojo::Canvas& c = *w.MainCanvas;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    for (int y = 0; y < WORLD_ROOMS; ++y)
      for (int x = 0; x < WORLD_ROOMS; ++x) {
        w.Game.SetMapCode(LAYER_WORLD, x, y, 100 + x);
        w.Game.SetMapColor(LAYER_PRISTINE, x, y, 12);  // bright green: drawn as 4
      }
    r.RoomVisited.Fill(false);
    p.RuneOnAltar.fill(-1);
    c.DiscardBatch();
  }
  void TearDown() override { c.DiscardBatch(); }
  uint32_t Packed(int colour) {
    mojo::Canvas scratch(std::make_shared<mojo::Image>(4, 4));
    scratch.Color(w.Palette->GetRGBA(colour));
    return scratch.PackedColor();
  }
  // Quads recorded by one call, and the colour of each.
  std::vector<uint32_t> Quads() {
    std::vector<uint32_t> colours;
    for (size_t v = 0; v + 3 < c.Vertices().size(); v += 4) colours.push_back(c.Vertices()[v].color);
    c.DiscardBatch();
    return colours;
  }
  // Which of the four neighbours show an arrow, in the order DrawGame draws them.
  std::array<bool, 4> Arrows(int rune) {
    struct Cell {
      int dx, dy, px, py, arrow, ax, ay, dir;
    };
    static constexpr Cell CELLS[4] = {{-1, 0, 192, 0, 18, 196, -2, 3},
                                      {0, -1, 224, 0, 19, 244, -2, 0},
                                      {0, 1, 192, 16, 20, 196, 24, 2},
                                      {1, 0, 224, 16, 21, 244, 24, 1}};
    std::array<bool, 4> out{};
    for (int i = 0; i < 4; ++i) {
      const Cell& e = CELLS[i];
      w.DrawMapletDir(r.MapX + e.dx, r.MapY + e.dy, e.px, e.py, e.arrow, rune, e.ax, e.ay, e.dir);
      out[size_t(i)] = Quads().size() == 3;  // unseen: rim, face, arrow
    }
    return out;
  }
};

}  // namespace

TEST_F(Minimap, RoomsVisitedAndUnseen) {
  r.MapX = 5, r.MapY = 4;
  w.DrawMaplet(5, 4, 208, 8, false);
  auto q = Quads();
  ASSERT_EQ(q.size(), 2u);  // unseen: rim and face of glyph 206
  EXPECT_EQ(q[0], Packed(0));
  EXPECT_EQ(q[1], Packed(5));

  r.RoomVisited.Set(5, 4, true);
  w.DrawMaplet(5, 4, 208, 8, false);
  const std::vector<mojo::Vertex2f> v(c.Vertices().begin(), c.Vertices().end());
  q = Quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], Packed(0));
  EXPECT_EQ(q[1], Packed(4));  // bright colours fold onto their plain ones
  // Rim then face: (top, right, bottom, left), the rim 2 pixels larger on every side.
  const float rim[4][2] = {{224, 6}, {242, 16}, {224, 26}, {206, 16}};
  const float face[4][2] = {{224, 8}, {240, 16}, {224, 24}, {208, 16}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[size_t(k)].x, rim[k][0]) << k;
    EXPECT_EQ(v[size_t(k)].y, rim[k][1]) << k;
    EXPECT_EQ(v[size_t(4 + k)].x, face[k][0]) << k;
    EXPECT_EQ(v[size_t(4 + k)].y, face[k][1]) << k;
  }
  w.DrawMaplet(5, 4, 208, 8, true);  // blinking: the bright colour
  EXPECT_EQ(Quads()[1], Packed(12));

  // A visited neighbour has no rim; outside the world or a cell of code 0 draws nothing.
  r.RoomVisited.Set(6, 4, true);
  w.DrawMapletDir(6, 4, 224, 16, 21, 0, 244, 24, 1);
  q = Quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0], Packed(4));
  w.DrawMaplet(-1, 4, 192, 0, false);
  w.DrawMaplet(5, 16, 192, 0, false);
  w.Game.SetMapCode(LAYER_WORLD, 4, 4, 0);
  w.DrawMaplet(4, 4, 192, 0, false);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(Minimap, ArrowsPointTheWayToTheRune) {
  using A = std::array<bool, 4>;  // x - 1, y - 1, y + 1, x + 1
  struct Case {
    const char* name;
    int mapX, mapY, runeX, runeY, onAltar;
    int64_t ticks;
    A arrows;
  };
  const Case cases[] = {
      {"straight up", 5, 4, 5, 1, -1, 0, {false, true, false, false}},
      {"diagonal", 5, 4, 9, 9, -1, 0, {false, false, true, true}},
      {"up and left", 5, 4, 1, 0, -1, 9, {true, true, false, false}},
      {"even room", 5, 5, 9, 9, -1, 0, {false, false, false, false}},
      {"placed rune", 5, 4, 9, 9, 1, 0, {false, false, false, false}},
      {"blink off", 5, 4, 9, 9, -1, 10, {false, false, false, false}},
      {"blink on again", 5, 4, 9, 9, -1, 20, {false, false, true, true}},
      {"same room", 5, 4, 5, 4, -1, 0, {false, false, false, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    r.MapX = k.mapX, r.MapY = k.mapY;
    p.RuneRoomX[2] = k.runeX, p.RuneRoomY[2] = k.runeY;
    p.RuneOnAltar[2] = k.onAltar;
    w.Flow.PageTicks = k.ticks;
    EXPECT_EQ(Arrows(2), k.arrows);
  }
  // The arrow is drawn in the colour of the face: 5 unseen, the room's own when visited.
  r.MapX = 5, r.MapY = 4;
  p.RuneRoomX[2] = 9, p.RuneRoomY[2] = 4;
  w.Flow.PageTicks = 0;
  r.RoomVisited.Set(6, 4, true);
  w.DrawMapletDir(6, 4, 224, 16, 21, 2, 244, 24, 1);
  auto q = Quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1], Packed(4));
  // A neighbour of code 0 shows no arrow even with the rune that way; nor does the edge.
  w.Game.SetMapCode(LAYER_WORLD, 6, 4, 0);
  w.DrawMapletDir(6, 4, 224, 16, 21, 2, 244, 24, 1);
  r.MapX = 15, r.MapY = 4;
  p.RuneRoomX[2] = 20;
  w.DrawMapletDir(16, 4, 224, 16, 21, 2, 244, 24, 1);
  EXPECT_TRUE(Quads().empty());
}
