// The event scenes on the headless harness, tick by tick: how long each lasts and what it
// leaves behind, the fiesta, and scenes cut short by Escape, time or health.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;
using marrow_test::SynthOf;

namespace {

constexpr int ESCAPE = 27;

struct Scenes : ::testing::Test {
  GameHarness h{marrow_test::Named("scenes")};
  MyWindow& w = h.Game();
  // The tests call the game's methods themselves, as its main thread: they hold its lock.
  audio::SynthLock hold = w.HoldSynth();
  ProgressState& p = w.Game.Progress;
  RoomState& r = w.Game.Room;
  SpriteTable& s = w.Game.Sprites;

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    ASSERT_TRUE(SynthOf(w));
    // Templates of plain floor with the hero's start at cell (4, 4): layer 0 block 0 for
    // most rooms, layer 4 block 0 for the altar room's kind.
    for (int layer : {0, 4})
      for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) w.Game.SetMapCode(layer, i, j, i == 4 && j == 4 ? 169 : 128);
    Room(3, 3, 168);                      // start
    Room(14, 13, 128), Room(14, 1, 128);  // where the falls land
    Room(6, 3, 128);                      // holds rune 0
    Room(ALTAR_ROOM_X, ALTAR_ROOM_Y, 200);
    // The altar room's contents would bring a monster, were it not the safe room.
    w.Game.SetMapColor(LAYER_CONTENT, ALTAR_ROOM_X, ALTAR_ROOM_Y, 7);
    w.GameInit(true);
    for (int k = 0; k < RUNE_COUNT; ++k) p.RuneRoomX[k] = 6, p.RuneRoomY[k] = 3;
    w.Game.SetMapCode(LAYER_CONTENT, 6, 3, 50);
    w.Game.SetMapCode(LAYER_CONTENT, ALTAR_ROOM_X, ALTAR_ROOM_Y, 10);
    w.SetPage(PAGE_GAME);
  }
  void Room(int x, int y, int kind) {
    w.Game.SetMapCode(LAYER_PRISTINE, x, y, kind);
    w.Game.SetMapColor(LAYER_PRISTINE, x, y, 4);
  }
  void Enter(int x, int y) {
    r.RoomX = x, r.RoomY = y;
    w.CreateMap(x, y, true);
  }
  // The altar room as the rune scene leaves it: the safe room, built without monsters.
  void EnterAltar() {
    r.SafeRoomX = ALTAR_ROOM_X, r.SafeRoomY = ALTAR_ROOM_Y;
    Enter(ALTAR_ROOM_X, ALTAR_ROOM_Y);
  }
  // Frames ticked until the page is current (the frame that changes it counted).
  int FramesUntil(int page, int limit = 1000) {
    int n = 0;
    while (w.Flow.CurrentPage != page && n < limit) {
      h.Tick();
      ++n;
    }
    return n;
  }
  int Find(int cls, int type) const {
    for (int k = 1; k <= s.SpriteLast; ++k)
      if (s.SpriteClass[k] == cls && s.SpriteType[k] == type) return k;
    return -1;
  }
  // Takes rune 0 in its room by walking into it; the rune scene begins.
  void TakeRune() {
    Enter(6, 3);
    ASSERT_GE(Find(ClassPickup, 1), 0);
    h.KeyDown(w.Keys.KeyRight);  // from (70, 70) down-right onto its box at (80, 80)
    h.KeyDown(w.Keys.KeyDown);
    h.Tick();
    h.KeyUp(w.Keys.KeyDown);
    h.KeyUp(w.Keys.KeyRight);
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_GOTRUNE);
    ASSERT_EQ(p.RuneTaken, 0);
  }
};

}  // namespace

TEST_F(Scenes, FallsLandInTheirRoomsWithAShake) {
  struct Case {
    int page, x, y;
  };
  for (const Case c : {Case{PAGE_FALLING, 14, 13}, Case{PAGE_FALLING2, 14, 1}}) {
    SCOPED_TRACE(c.page);
    SynthOf(w)->TorvoSetNote(4, 60);
    w.SetPage(c.page);
    h.Tick(11);
    EXPECT_EQ(SynthOf(w)->TorvoGetNote(0), 65);  // the whistle sinks: depth 20 in the 11th frame
    EXPECT_EQ(FramesUntil(PAGE_GAME), 91 - 11);
    EXPECT_EQ(r.RoomX, c.x);
    EXPECT_EQ(r.RoomY, c.y);
    EXPECT_EQ(r.MapX, c.x);
    EXPECT_EQ(p.ShakeAmount, 16);
    EXPECT_EQ(SynthOf(w)->TorvoGetNote(4), 25);  // the thud
    EXPECT_EQ(SynthOf(w)->GetTrackMute(0, 4), 1);
    h.Tick();
    EXPECT_EQ(p.ShakeAmount, 15);  // counted down by the play screen
    EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  }
  // Any other shaft ends the fall in the room it began in.
  Enter(3, 3);
  w.SetPage(PAGE_FALLING);
  for (int i = 0; i < 91; ++i) {
    ASSERT_EQ(w.Flow.CurrentPage, PAGE_FALLING) << i;
    w.DrawFalling(3);
    EXPECT_LE(w.Game.Hero.WalkFrame, 10);
  }
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAME);
  EXPECT_EQ(r.MapX, 3);
  EXPECT_EQ(p.FallDepth, 182);
}

TEST_F(Scenes, PinataBurstsIntoAFiestaOfFiveRooms) {
  Enter(3, 3);
  w.SetPage(PAGE_PINATA);
  EXPECT_EQ(w.Game.MapCode(LAYER_WORLD, 3, 3), 167);
  EXPECT_EQ(w.Game.Particles.ParticleCount, PARTICLE_MAX - 1);

  // The halves move apart 2.5 pixels a frame and reach 40 each way on the 18th frame: read the
  // left figure's quad from the batch (after the two layer fills).
  auto leftEdge = [&](int before, bool oldLook) {
    w.MainCanvas->DiscardBatch();
    w.SpriteCanvas->DiscardBatch();
    w.Flow.Gfx48K = oldLook;
    p.PinataTicks = before;
    w.DrawPinata();
    const mojo::Canvas& c = oldLook ? *w.SpriteCanvas : *w.MainCanvas;
    const float x = c.Vertices().size() > 4 ? c.Vertices()[4].x : -1;
    w.MainCanvas->DiscardBatch();
    w.SpriteCanvas->DiscardBatch();
    w.Flow.Gfx48K = false;
    return x;
  };
  EXPECT_EQ(leftEdge(-1, false), 108);
  EXPECT_EQ(leftEdge(15, false), 108 - 37);
  EXPECT_EQ(leftEdge(16, false), 108 - 40);
  EXPECT_EQ(leftEdge(100, true), 108 - 40);  // the old look draws them on the sprite layer
  w.SetPage(PAGE_PINATA);

  EXPECT_EQ(FramesUntil(PAGE_GAME), 177);
  EXPECT_EQ(p.FiestaRooms, 0);
  EXPECT_TRUE(SynthOf(w)->Playing);  // the pinata tune plays on into the fiesta
  EXPECT_EQ(SynthOf(w)->CurrentSection, 3);
  h.Tick(30);  // the fiesta decoration runs over play

  for (int room = 1; room <= 4; ++room) {
    Enter(3, 3);
    EXPECT_EQ(p.FiestaRooms, room);
  }
  Enter(3, 3);  // the fifth room ends it
  EXPECT_EQ(p.FiestaRooms, -1);
  EXPECT_FALSE(SynthOf(w)->Playing);
}

TEST_F(Scenes, EscapeDuringThePinataKeepsTheFiesta) {
  Enter(3, 3);
  w.SetPage(PAGE_PINATA);
  h.Tick(20);
  h.Press(ESCAPE);
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_EQ(p.FiestaRooms, 0);
  EXPECT_EQ(w.Game.MapCode(LAYER_WORLD, 3, 3), 167);
  w.GameInit(true);  // a new game does not inherit it
  EXPECT_EQ(p.FiestaRooms, -1);
}

TEST_F(Scenes, ARuneIsCarriedToTheAltarAndLaid) {
  TakeRune();
  EXPECT_EQ(SynthOf(w)->CurrentSection, 4);
  int longest = 0;
  for (int i = 0; i <= w.Game.Particles.ParticleCount; ++i)
    longest = std::max(longest, w.Game.Particles.ParticleLife[i]);
  // The first frame is drawn; the scene ends on the first frame with no particle left.
  EXPECT_EQ(FramesUntil(PAGE_GOTRUNE2), longest + 2);
  EXPECT_LE(longest + 3, 181);
  EXPECT_EQ(r.MapX, ALTAR_ROOM_X);
  EXPECT_EQ(r.MapY, ALTAR_ROOM_Y);
  EXPECT_EQ(r.RoomX, ALTAR_ROOM_X);
  EXPECT_EQ(r.SafeRoomX, ALTAR_ROOM_X);
  EXPECT_EQ(r.SafeRoomY, ALTAR_ROOM_Y);
  EXPECT_EQ(s.MonsterCount, 0);  // built as the safe room
  EXPECT_EQ(p.RuneAltarX, 60);
  EXPECT_EQ(p.RuneAltarY, 93);

  SynthOf(w)->TorvoSetNote(4, 60);
  EXPECT_EQ(FramesUntil(PAGE_GAME), 130);
  EXPECT_EQ(p.RunesLeft, 4);
  EXPECT_EQ(p.RuneOnAltar[0], 1);
  EXPECT_EQ(p.EventCode, 7);
  EXPECT_EQ(p.ShakeAmount, 15);
  EXPECT_EQ(SynthOf(w)->TorvoGetNote(4), 25);
  const int slot = Find(ClassFurniture, 200);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(s.SpriteX[slot], 75);
  EXPECT_EQ(s.SpriteY[slot], 115);
  h.Tick();
  EXPECT_EQ(Find(ClassFurniture, 200), slot);  // added once
  EXPECT_EQ(p.ShakeAmount, 14);
}

TEST_F(Scenes, TheLastRuneWinsWithoutItsSprite) {
  EnterAltar();
  p.RunesLeft = 1;
  p.RuneTaken = 4;
  for (int k = 0; k < 4; ++k) p.RuneOnAltar[k] = 1;
  SynthOf(w)->TorvoSetNote(4, 60);
  w.SetPage(PAGE_GOTRUNE2);
  EXPECT_EQ(FramesUntil(PAGE_GAMEOVER3), 130);
  EXPECT_EQ(p.RunesLeft, 0);
  EXPECT_EQ(p.RuneOnAltar[4], 1);
  EXPECT_EQ(Find(ClassFurniture, 204), -1);
  EXPECT_EQ(SynthOf(w)->TorvoGetNote(4), 60);  // no thud
  EXPECT_EQ(SynthOf(w)->CurrentSection, 4);    // the win's tune
  h.Tick(10);
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER3);
}

TEST_F(Scenes, ALaidRuneWaitsUntilTheHeroStepsOff) {
  EnterAltar();
  // Rune 3 goes to (75, 55), whose box meets the hero's at his start (70, 70).
  ASSERT_EQ(s.SpriteX[0], 70);
  ASSERT_EQ(s.SpriteY[0], 70);
  p.RuneTaken = 3;
  w.SetPage(PAGE_GOTRUNE2);
  EXPECT_EQ(FramesUntil(PAGE_GAME), 130);
  EXPECT_EQ(p.RuneOnAltar[3], 1);
  EXPECT_EQ(Find(ClassFurniture, 203), -1);
  h.Tick(5);
  EXPECT_EQ(Find(ClassFurniture, 203), -1);
  h.KeyDown(w.Keys.KeyDown);  // +y, away from it
  int steps = 0;
  while (Find(ClassFurniture, 203) < 0 && steps < 20) {
    h.Tick();
    ++steps;
  }
  h.KeyUp(w.Keys.KeyDown);
  EXPECT_EQ(steps, 1);  // a step of 2 leaves a gap: 72 > 71
  EXPECT_GE(Find(ClassFurniture, 203), 0);
  // He can walk on, and the rune now stops him going back.
  const float y = s.SpriteY[0];
  h.KeyDown(w.Keys.KeyUp);
  h.Tick(3);
  h.KeyUp(w.Keys.KeyUp);
  EXPECT_EQ(s.SpriteY[0], y);
}

TEST_F(Scenes, ARuneSceneCutShortLosesNoRune) {
  // Cut before the rune is carried off: it is back where it lay, to be taken again.
  struct Cut {
    const char* how;
    int endsOn;
  };
  for (const Cut c : {Cut{"escape", PAGE_MENU}, Cut{"time", PAGE_GAMEOVER2}, Cut{"health", PAGE_GAMEOVER1}}) {
    SCOPED_TRACE(c.how);
    w.SetPage(PAGE_GAME);
    p.Health = 1000;
    p.TimeLeft = 30000;
    TakeRune();
    EXPECT_EQ(w.Game.MapCode(LAYER_CONTENT, 6, 3), 0);
    h.Tick(3);
    if (c.endsOn == PAGE_MENU) h.Press(ESCAPE);
    if (c.endsOn == PAGE_GAMEOVER2) p.TimeLeft = 0.5f;
    if (c.endsOn == PAGE_GAMEOVER1) p.Health = 1;
    h.Tick();
    ASSERT_EQ(w.Flow.CurrentPage, c.endsOn);
    EXPECT_EQ(w.Game.MapCode(LAYER_CONTENT, 6, 3), 50);
    EXPECT_GE(Find(ClassPickup, 1), 0);
    EXPECT_EQ(p.RunesLeft, 5);
    EXPECT_EQ(p.RuneOnAltar[0], -1);
  }
  // Continued, the hero stands on it and takes it again.
  w.SetPage(PAGE_CONTINUE);
  h.Tick();
  EXPECT_EQ(w.Flow.CurrentPage, PAGE_GOTRUNE);

  // Cut while it drops: laid on the altar, its sprite there once play goes on.
  FramesUntil(PAGE_GOTRUNE2);
  h.Tick(10);
  p.Health = 1;
  h.Tick();
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_GAMEOVER1);
  EXPECT_EQ(p.RunesLeft, 4);
  EXPECT_EQ(p.RuneOnAltar[0], 1);
  w.SetPage(PAGE_CONTINUE);
  h.Tick();
  EXPECT_GE(Find(ClassFurniture, 200), 0);

  // The last rune cut while it drops goes back to its room: the win is still to be played.
  p.RunesLeft = 1;
  p.RuneTaken = 2;
  p.RuneOnAltar = {1, 1, -1, 1, 1, -1};
  w.SetPage(PAGE_GOTRUNE2);
  h.Tick(5);
  h.Press(ESCAPE);
  ASSERT_EQ(w.Flow.CurrentPage, PAGE_MENU);
  EXPECT_EQ(p.RunesLeft, 1);
  EXPECT_EQ(p.RuneOnAltar[2], -1);
  EXPECT_EQ(w.Game.MapCode(LAYER_CONTENT, 6, 3), 52);
}
