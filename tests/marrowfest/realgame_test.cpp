// Whole games with the real assets, driven through the keyboard state: from the menu to
// the win with all five runes laid, and a death that is continued. Each rune's room is
// entered as a fall enters a room (built with the hero on its start cell); in the room the
// hero walks to the rune by the keys, along a path found over the room's blocking cells and
// sprites. With MARROW_SAVE_FRAMES set the scenes are saved as pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;

namespace {

constexpr int ESCAPE = 27;

struct RealGame : ::testing::Test {
  // Silent: the intro-tune page then ends by itself, after a tune's length.
  GameHarness h{marrow_test::Quiet("realgame", true)};
  MyWindow& w = h.Game();
  ProgressState& p = w.Game.Progress;
  RoomState& r = w.Game.Room;
  SpriteTable& s = w.Game.Sprites;
  const bool save = std::getenv("MARROW_SAVE_FRAMES") != nullptr;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    h.W().capture = save;
  }
  void Frame(const std::string& name) {
    if (save) h.SaveFrame(name);
  }

  // The menu's "0 START GAME", the story skipped by the fire key, the legend by any key,
  // and the intro tune's page: play begins.
  void StartFromTheMenu() {
    h.Press(ESCAPE);
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
    h.Press('0');
    h.Press('0');
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_FADEOUT);
    ASSERT_TRUE(h.TickUntilPage(PAGE_INFO, 200));
    h.Press(w.Keys.KeyFire);
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_INTRO3);
    h.Press('a');
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_INTRO2);
    ASSERT_TRUE(h.TickUntilPage(PAGE_GAME, 60 * 20));
    ASSERT_EQ(p.RunesLeft, RUNE_COUNT);
  }

  // The hero's 8 x 8 box at (x, y) as the move rules see it: inside the room's edges, on a
  // cell that can be entered, meeting nothing that refuses a move.
  bool Free(int x, int y) const {
    if (x < 18 || x > 155 || y < 18 || y > 155) return false;  // he would leave the room
    if (r.Block(x / CELL_UNITS, y / CELL_UNITS) == 255) return false;
    for (int k = 1; k <= s.SpriteLast; ++k) {
      const int cls = s.SpriteClass[k], type = s.SpriteType[k];
      const bool blocks = cls == ClassWall || cls == ClassSolid || (cls == ClassFurniture) ||
                          (cls == ClassPickup && type == 7);
      if (blocks && Meets(k, x, y)) return false;
    }
    return true;
  }
  bool Meets(int k, int x, int y) const {
    return x <= s.SpriteBoxX2[k] && s.SpriteBoxX1[k] <= x + 8 && y <= s.SpriteBoxY2[k] &&
           s.SpriteBoxY1[k] <= y + 8;
  }
  int FindSprite(int cls, int type) const {
    for (int k = 1; k <= s.SpriteLast; ++k)
      if (s.SpriteClass[k] == cls && s.SpriteType[k] == type) return k;
    return -1;
  }

  // Directions as the keys move: 0 +x, 1 +y, 2 -x, 3 -y. A breadth-first search in steps
  // of 2 from the hero to a box that meets the target sprite.
  std::vector<int> PathTo(int target) const {
    const int x0 = int(s.SpriteX[0]), y0 = int(s.SpriteY[0]);
    constexpr int N = 80;  // positions x0 + 2i, y0 + 2j inside the room
    auto index = [&](int x, int y) { return ((x - x0) / 2 + N) + ((y - y0) / 2 + N) * (2 * N); };
    std::vector<int> from(size_t(4 * N * N), -2);
    std::deque<std::pair<int, int>> queue{{x0, y0}};
    from[size_t(index(x0, y0))] = -1;
    static constexpr int STEP[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    while (!queue.empty()) {
      const auto [x, y] = queue.front();
      queue.pop_front();
      for (int d = 0; d < 4; ++d) {
        const int nx = x + STEP[d][0], ny = y + STEP[d][1];
        if (std::abs(nx - x0) >= 2 * N || std::abs(ny - y0) >= 2 * N) continue;
        const bool goal = Meets(target, nx, ny);
        if (!goal && (!Free(nx, ny) || from[size_t(index(nx, ny))] != -2)) continue;
        std::vector<int> path{d};
        if (!goal) {
          from[size_t(index(nx, ny))] = d;
          queue.emplace_back(nx, ny);
          continue;
        }
        for (int cx = x, cy = y; from[size_t(index(cx, cy))] >= 0;) {
          const int back = from[size_t(index(cx, cy))];
          path.insert(path.begin(), back);
          cx -= STEP[back][0], cy -= STEP[back][1];
        }
        return path;
      }
    }
    return {};
  }

  // Walks the hero into the target by the direction keys, one key at a time, finding the
  // way again whenever a step does not go as planned; true once the page has changed.
  bool WalkInto(int target, int page) {
    const int keys[4] = {w.Keys.KeyRight, w.Keys.KeyDown, w.Keys.KeyLeft, w.Keys.KeyUp};
    for (int plan = 0; plan < 20 && w.Flow.CurrentPage == page; ++plan) {
      const std::vector<int> path = PathTo(target);
      if (path.empty()) return false;
      for (int d : path) {
        const float x = s.SpriteX[0], y = s.SpriteY[0];
        h.KeyDown(keys[d]);
        h.Tick();
        h.KeyUp(keys[d]);
        if (w.Flow.CurrentPage != page) return true;
        if (s.SpriteX[0] == x && s.SpriteY[0] == y) break;  // stopped: look again
      }
    }
    return w.Flow.CurrentPage != page;
  }

  // Builds the room as a fall does, with the hero on its start cell (moved to the nearest
  // free place should the template have none).
  void EnterRoom(int x, int y) {
    r.RoomX = x, r.RoomY = y;
    w.CreateMap(x, y, true);
    ASSERT_EQ(r.MapX, x);
    const int hx = int(s.SpriteX[0]), hy = int(s.SpriteY[0]);
    if (Free(hx, hy)) return;
    for (int d = 2; d < 160; d += 2)
      for (int j = -d; j <= d; j += 2)
        for (int i = -d; i <= d; i += 2)
          if (Free(hx + i, hy + j)) {
            w.Game.MoveSprite(hx + i, hy + j, 0);
            return;
          }
    FAIL() << "no place to stand in room " << x << " " << y;
  }

  // The rune the arrows lead to: the lowest one not on the altar.
  int Sought() const {
    for (int k = 0; k < RUNE_COUNT; ++k)
      if (p.RuneOnAltar[k] < 0) return k;
    return -1;
  }

  // Takes the sought rune in its room and plays both rune scenes to their end.
  void FetchRune(int k) {
    p.Health = 1000;  // the monsters of five rooms are not this test's matter
    EnterRoom(p.RuneRoomX[k], p.RuneRoomY[k]);
    const int rune = FindSprite(ClassPickup, k + 1);
    ASSERT_GE(rune, 0) << "rune " << k;
    ASSERT_TRUE(WalkInto(rune, PAGE_GAME)) << "rune " << k << " in room " << r.MapX << " " << r.MapY;
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_GOTRUNE);
    ASSERT_EQ(p.RuneTaken, k);
    h.Tick(30);
    Frame("rune_taken_" + std::to_string(k));
    ASSERT_TRUE(h.TickUntilPage(PAGE_GOTRUNE2, 181));
    EXPECT_EQ(r.MapX, ALTAR_ROOM_X);
    EXPECT_EQ(r.MapY, ALTAR_ROOM_Y);
    h.Tick(61);
    Frame("rune_drop_" + std::to_string(k));
    for (int n = 0; n < 131 && w.Flow.CurrentPage == PAGE_GOTRUNE2; ++n) h.Tick();
  }
};

}  // namespace

TEST_F(RealGame, FromTheMenuToTheWinWithAllFiveRunes) {
  StartFromTheMenu();
  Frame("game_start");
  for (int laid = 1; laid <= RUNE_COUNT; ++laid) {
    const int k = Sought();
    ASSERT_GE(k, 0);
    FetchRune(k);
    if (HasFatalFailure()) return;
    EXPECT_EQ(p.RunesLeft, RUNE_COUNT - laid);
    EXPECT_EQ(p.RuneOnAltar[k], 1);
    if (laid < RUNE_COUNT) {
      ASSERT_EQ(w.Flow.CurrentPage, PAGE_GAME) << "health " << p.Health << " time " << p.TimeLeft;
      EXPECT_EQ(p.EventCode, 7);
      h.Tick(2);
      EXPECT_GE(FindSprite(ClassFurniture, 200 + k), 0);  // it stands on the altar
      Frame("rune_laid_" + std::to_string(k));
    }
  }
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER3);
  h.Tick(30);
  Frame("win");
  h.Press('a');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER4);
  if (save) {
    h.Tick(400);
    Frame("win_poem");
  }
  h.Press('a');
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_FALSE(w.Flow.CanContinue);
}

TEST_F(RealGame, DeathRainsBonesAndTheGameContinues) {
  StartFromTheMenu();
  FetchRune(Sought());
  if (HasFatalFailure()) return;
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  const auto roomsX = p.RuneRoomX, roomsY = p.RuneRoomY;
  const int roomX = r.MapX, roomY = r.MapY;

  p.Health = 1;  // the last touch of a monster
  h.Tick();
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER1);
  EXPECT_EQ(w.Game.Particles.ParticleCount, 60);
  h.Tick(120);
  Frame("death_bones");
  EXPECT_GT(w.Game.Particles.ParticlesAlive, 0);
  ASSERT_TRUE(h.TickUntilPage(PAGE_GAMEOVER, 400));
  h.Press('a');
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  h.Press('4');
  h.Press(w.Keys.KeyFire);
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  EXPECT_EQ(p.Health, 1000);
  EXPECT_EQ(p.RunesLeft, RUNE_COUNT - 1);  // the world and its progress are kept
  EXPECT_EQ(p.RuneRoomX, roomsX);
  EXPECT_EQ(p.RuneRoomY, roomsY);
  EXPECT_EQ(r.MapX, roomX);
  EXPECT_EQ(r.MapY, roomY);
  h.Tick(10);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  FetchRune(Sought());  // and play goes on
  EXPECT_EQ(p.RunesLeft, RUNE_COUNT - 2);
}

TEST_F(RealGame, FallsAndThePinataFiesta) {
  StartFromTheMenu();
  w.SetPage(PAGE_FALLING);
  h.Tick(30);
  Frame("fall_pit");
  ASSERT_TRUE(h.TickUntilPage(PAGE_GAME, 91));
  EXPECT_EQ(r.MapX, 14);
  EXPECT_EQ(r.MapY, 13);
  Frame("fall_landed");
  w.SetPage(PAGE_FALLING2);
  h.Tick(60);
  Frame("fall_trapdoor");
  ASSERT_TRUE(h.TickUntilPage(PAGE_GAME, 91));
  EXPECT_EQ(r.MapY, 1);

  w.SetPage(PAGE_PINATA);
  h.Tick(8);
  Frame("pinata_burst");
  h.Tick(40);
  Frame("pinata_apart");
  ASSERT_TRUE(h.TickUntilPage(PAGE_GAME, 177));
  EXPECT_EQ(p.FiestaRooms, 0);
  h.Tick(15);
  Frame("fiesta");
}
