// Keyboard and mouse on the headless game: the key actions by page, key redefinition, the
// pointer on the 256 x 192 screen, and a walk through rooms of the real world by the keys,
// with monsters acting, pickups taken and shots fired.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;

namespace {

constexpr int ESCAPE = 27;

struct Input : ::testing::Test {
  GameHarness h{marrow_test::Quiet("input")};
  MyWindow& w = h.Game();
  void SetUp() override { ASSERT_TRUE(w.Ready()); }
};

}  // namespace

TEST_F(Input, KeysByPage) {
  struct Case {
    const char* what;
    int page, cursor;
    bool canContinue;
    int key;
    int pageAfter, cursorAfter;
  };
  const Case cases[] = {
      {"any key ends the game-over page", PAGE_GAMEOVER, 0, false, 'q', PAGE_MENU, 0},
      {"Escape leaves the game", PAGE_GAME, 0, true, ESCAPE, PAGE_MENU, 0},
      {"Escape leaves the story", PAGE_INFO, 0, false, ESCAPE, PAGE_MENU, 0},
      {"a digit selects", PAGE_MENU, 0, false, '3', PAGE_MENU, 2},
      {"the same digit again chooses", PAGE_MENU, 2, false, '3', PAGE_CONTROLS, 2},
      {"0 twice starts", PAGE_MENU, 4, false, '0', PAGE_FADEOUT, 4},
      {"4 only selects continue", PAGE_MENU, 3, true, '4', PAGE_MENU, 3},
      {"4 without a game to continue", PAGE_MENU, 0, false, '4', PAGE_MENU, 0},
      {"down skips continue", PAGE_MENU, 2, false, 209, PAGE_MENU, 4},
      {"down stops at the last", PAGE_MENU, 4, false, 209, PAGE_MENU, 4},
      {"up", PAGE_MENU, 4, true, 210, PAGE_MENU, 3},
      {"fire chooses", PAGE_MENU, 2, false, -1, PAGE_CONTROLS, 2},
      {"an unbound key", PAGE_MENU, 2, false, 'x', PAGE_MENU, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.SetPage(c.page);
    w.Flow.MenuCursor = c.cursor;
    w.Flow.CanContinue = c.canContinue;
    w.OnKeyDown(c.key < 0 ? w.Keys.KeyFire : c.key);
    EXPECT_EQ(w.Flow.CurrentPage, c.pageAfter);
    if (c.pageAfter == PAGE_MENU && c.page == PAGE_MENU) {
      EXPECT_EQ(w.Flow.MenuCursor, c.cursorAfter);
    }
  }
}

TEST_F(Input, RedefiningTakesAnyKeyInTurnAndEscapeLeaves) {
  w.SetPage(PAGE_CONTROLS);
  w.OnKeyDown('1');
  EXPECT_EQ(w.Input.RedefineSlot, 0);
  for (int key : {int('z'), int('o'), int('p'), int('2'), 210})
    w.OnKeyDown(key);  // fire's key for up, a digit for down
  EXPECT_EQ(w.Keys.KeyUp, 'z');
  EXPECT_EQ(w.Keys.KeyLeft, 'o');
  EXPECT_EQ(w.Keys.KeyRight, 'p');
  EXPECT_EQ(w.Keys.KeyDown, '2');
  EXPECT_EQ(w.Keys.KeyFire, 210);
  EXPECT_EQ(w.Input.RedefineSlot, -1);
  w.OnKeyDown('5');
  EXPECT_EQ(w.Input.RedefineSlot, 4);
  w.OnKeyDown(ESCAPE);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_EQ(w.Keys.KeyFire, 210);
  // 'z' is up now: on the menu it moves the cursor (past the sound line: no synthesizer) and
  // chooses nothing.
  w.Flow.MenuCursor = 2;
  w.OnKeyDown('z');
  EXPECT_EQ(w.Flow.MenuCursor, 0);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_MENU);
}

TEST_F(Input, ThePointerOnTheScreenRectangle) {
  w.SetPage(PAGE_MENU);
  auto move = [&](int sx, int sy) {  // a window point that maps onto screen pixel (sx, sy)
    w.mouseX = 80 + (sx * (w.Width() - 160) + 255) / 256;
    w.mouseY = 40 + (sy * (w.Height() - 80) + 191) / 192;
    w.OnMouseMove();
  };
  move(100, 140);
  EXPECT_EQ(w.Input.MouseScreenX, 100);
  EXPECT_EQ(w.Input.MouseScreenY, 140);
  EXPECT_EQ(w.Flow.MenuCursor, 2);
  w.Flow.CanContinue = false;
  move(100, 155);  // "4 CONTINUE" cannot be chosen
  EXPECT_EQ(w.Flow.MenuCursor, 2);
  move(30, 4);
  EXPECT_TRUE(w.Input.QuitHover);
  move(220, 4);
  EXPECT_TRUE(w.Input.FullscreenHover);
  move(120, 60);
  EXPECT_FALSE(w.Input.FullscreenHover);
  w.OnMouseDown();  // chooses the cursor's item wherever the pointer is
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_CONTROLS);
  w.Input.RedefineSlot = 3;
  move(100, 58);
  EXPECT_EQ(w.Input.RedefineSlot, 1);
  move(20, 20);
  EXPECT_EQ(w.Input.RedefineSlot, -1);
}

// The pointer mapping divides by the screen rectangle's size, the window's less the margins:
// every window size maps without a division by zero or an out-of-range conversion (the
// sanitizer build traps both), the exact margins' sizes drawing no screen at all.
TEST_F(Input, EveryWindowSizeMapsThePointer) {
  constexpr int NONE = -12345;  // the pointer is over no screen pixel
  const struct Case {
    int width, height, x, y;
    int sx, sy;
  } cases[] = {
      {856, 640, 80, 40, 0, 0},
      {856, 640, 776, 600, 256, 192},
      {160, 640, 80, 40, NONE, NONE},  // 0 / 0
      {160, 640, 300, 300, NONE, NONE},
      {856, 80, 300, 40, NONE, NONE},
      {160, 80, 0, 0, NONE, NONE},
      {161, 81, 81, 41, 256, 192},  // one pixel of screen each way
      {159, 79, 79, 39, 256, 192},  // smaller than the margins: drawn mirrored
      {0, 0, 0, 0, 128, 96},
      {1, 1, 1, 1, 127, 94},
      {161, 81, INT_MAX, INT_MIN, INT_MAX, INT_MIN},        // far outside: kept to the int range
      {856, 640, INT_MIN, INT_MAX, -789879040, 736280128},  // x - 80 would overflow an int
  };
  for (int page : {PAGE_MENU, PAGE_CONTROLS}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << page << ": " << c.width << " x " << c.height << " at " << c.x << ", " << c.y);
      w.SetPage(page);
      w.Frame(mojo::Recti(0, 0, c.width, c.height));
      w.Flow.MenuCursor = 2;
      w.Input.RedefineSlot = 3;
      w.Input.QuitHover = w.Input.FullscreenHover = true;
      w.Input.MouseScreenX = w.Input.MouseScreenY = NONE;
      w.mouseX = c.x;
      w.mouseY = c.y;
      w.OnMouseMove();
      EXPECT_EQ(w.Input.MouseScreenX, c.sx);
      EXPECT_EQ(w.Input.MouseScreenY, c.sy);
      if (c.sx == NONE) {
        EXPECT_FALSE(w.Input.QuitHover);
        EXPECT_FALSE(w.Input.FullscreenHover);
        EXPECT_EQ(w.Flow.MenuCursor, 2);
        EXPECT_EQ(w.Input.RedefineSlot, 3);
      }
    }
  }
}

// A click on the menu's sound line, through the mouse dispatch and not under the test's
// lock: each one steps the sound mode, which sets the song's track mutes (track 1, 2 to 5,
// 8 to 15 by mode). Debug builds assert the click's hold on the synthesizer.
TEST(InputWithSynth, ClickOnTheSoundLineStepsTheModeAndTheTrackMutes) {
  GameHarness h{marrow_test::Named("click")};
  MyWindow& w = h.Game();
  ASSERT_TRUE(w.Ready());
  ASSERT_TRUE(marrow_test::SynthOf(w));
  h.Press(ESCAPE);  // the intro's way out to the menu
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  const int want[3][3] = {{0, 1, 1}, {0, 0, 1}, {1, 1, 0}};
  const int first = w.Flow.SoundMode;
  for (int i = 1; i <= 3; ++i) {
    h.Click(100, 124);  // "2 SOUND"
    const int mode = (first + i) % 3;
    EXPECT_EQ(w.Flow.MenuCursor, 1);
    ASSERT_EQ(w.Flow.SoundMode, mode);
    const int tracks[3] = {1, 2, 8};  // one of each group
    for (int g = 0; g < 3; ++g)
      EXPECT_EQ(marrow_test::SynthOf(w)->GetTrackMute(0, tracks[g]), want[mode][g]) << mode << g;
  }
}

// Through rooms of the real world by the keys: at each room the hero is set before a
// doorway and walks on with the key held until he is in the next room.
TEST(InputReal, WalkingThroughRoomsWithMonstersPickupsAndShots) {
  GameHarness h{marrow_test::Quiet("inputreal", true)};
  MyWindow& w = h.Game();
  ASSERT_TRUE(w.Ready());
  w.GameInit(true);
  w.SetPage(PAGE_GAME);
  SpriteTable& s = w.Game.Sprites;
  RoomState& r = w.Game.Room;
  const bool save = std::getenv("MARROW_SAVE_FRAMES") != nullptr;
  h.W().capture = save;
  struct Side {
    int key;
    float x, y;
    int dx, dy;
  };
  const Side sides[4] = {{w.Keys.KeyLeft, 24, 76, -1, 0},
                         {w.Keys.KeyRight, 132, 76, 1, 0},
                         {w.Keys.KeyUp, 76, 24, 0, -1},
                         {w.Keys.KeyDown, 76, 132, 0, 1}};
  std::set<std::pair<int, int>> visited{{r.RoomX, r.RoomY}};
  int crossings = 0, shots = 0, monsterRooms = 0, taken = 0, seen = 0;
  bool crossedSide[4] = {};
  for (int step = 0; step < 60 && crossings < 12; ++step) {
    bool moved = false;
    for (int d = 0; d < 8 && !moved; ++d) {  // rooms not seen yet first
      const Side& side = sides[(d + step) % 4];
      const int nx = r.RoomX + side.dx, ny = r.RoomY + side.dy;
      if (!WorldFlags::InWorld(nx, ny) || w.Game.MapCode(LAYER_WORLD, nx, ny) == 0) continue;
      if (d < 4 && visited.count({nx, ny})) continue;
      s.SpriteX[0] = side.x, s.SpriteY[0] = side.y;
      w.Game.PlaceSprite(0);
      const int fromX = r.RoomX, fromY = r.RoomY;
      bool monsters = false;
      for (int k = 1; k <= s.SpriteLast; ++k) monsters = monsters || s.SpriteClass[k] == ClassMonster;
      // A shot first, in the way he faces.
      s.SpriteDir[0] = side.dx > 0 ? 0 : side.dx < 0 ? 2 : side.dy > 0 ? 1 : 3;
      if (s.ShotSlot < 0) {
        h.Press(w.Keys.KeyFire);
        shots += s.ShotSlot >= 0;
      }
      h.KeyDown(side.key);
      for (int t = 0; t < 60 && r.RoomX == fromX && r.RoomY == fromY; ++t) {
        w.Game.Progress.Health = 1000;
        h.Tick();
      }
      h.KeyUp(side.key);
      if (r.RoomX != fromX || r.RoomY != fromY) {
        moved = true;
        ++crossings;
        crossedSide[(d + step) % 4] = true;
        monsterRooms += monsters;
        visited.insert({r.RoomX, r.RoomY});
        EXPECT_EQ(int(s.SpriteX[0]) % 2, 0);
        EXPECT_EQ(int(s.SpriteY[0]) % 2, 0);
        if (save) h.SaveFrame("walk_" + std::to_string(crossings));
      }
    }
    if (!moved) break;
    // A pickup of the room, walked into from beside it.
    for (int k = 1; k <= s.SpriteLast; ++k) {
      if (s.SpriteClass[k] != ClassPickup || s.SpriteType[k] == 7 || s.SpriteType[k] >= 60) continue;
      ++seen;
      s.SpriteX[0] = s.SpriteX[k] - 12, s.SpriteY[0] = s.SpriteY[k];
      w.Game.PlaceSprite(0);
      h.KeyDown(w.Keys.KeyRight);
      for (int t = 0; t < 8 && s.SpriteClass[k] == ClassPickup; ++t) h.Tick();
      h.KeyUp(w.Keys.KeyRight);
      taken += s.SpriteClass[k] != ClassPickup;
      if (w.Flow.CurrentPage != PAGE_GAME) w.SetPage(PAGE_GAME);  // a rune's scene
      break;
    }
  }
  EXPECT_GE(crossings, 8);
  EXPECT_GE(visited.size(), 6u);
  for (int d = 0; d < 4; ++d) EXPECT_TRUE(crossedSide[d]) << d;
  EXPECT_GE(shots, 4);
  EXPECT_GE(monsterRooms, 1);
  EXPECT_GE(seen, 1);
  EXPECT_EQ(taken, seen);
}
