// Event scenes: the fiesta overlay, falling, the pinata and the rune scenes, and what
// becomes of a scene that is cut short.
#include <cmath>
#include <iterator>

#include "marrowfest/mywindow.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace my2dApp {

namespace {

constexpr float W = 256, H = 192;

using BlockForm = void (zindle::ArcadeFont::*)(mojo::Canvas&, int, int, int, float, float, float,
                                               float) const;

// The shaft walls of a fall: heads-sheet blocks of 2 x 3 cells drawn 32 x 48, rising past
// the hero; y is their place at depth 0.
struct ShaftWall {
  int glyph;
  bool mirrored;
  float x, y;
};
constexpr ShaftWall SHAFT[] = {
    {78, false, 108, 160},  {78, true, 108, 220},   {78, false, 108, 270}, {78, true, 108, 340},
    {126, false, 128, 180}, {126, false, 140, 300}, {174, false, 88, 200}, {174, false, 60, 250},
};

// The hero tumbling, a quarter turn every 10 frames: legs and head, placed below depth d.
struct Tumble {
  BlockForm form;
  float legsX, legsY, legsW, legsH;
  float headX, headY;
};
constexpr Tumble TUMBLE[] = {
    {&zindle::ArcadeFont::DrawCharSizeWH, 108, 25, 32, 16, 108, 0},
    {&zindle::ArcadeFont::DrawChar90SizeWH, 106, 7, 16, 32, 116, 7},
    {&zindle::ArcadeFont::DrawChar180SizeWH, 108, 2, 32, 16, 108, 11},
    {&zindle::ArcadeFont::DrawChar270SizeWH, 128, 7, 16, 32, 102, 7},
};

// The fiesta spinners: a new colour and turn every 10 frames.
struct Spin {
  int colour;
  BlockForm form;
};
constexpr Spin SPINS[] = {
    {5, &zindle::ArcadeFont::DrawCharSizeWH},
    {13, &zindle::ArcadeFont::DrawChar270SizeWH},
    {11, &zindle::ArcadeFont::DrawChar180SizeWH},
    {14, &zindle::ArcadeFont::DrawChar90SizeWH},
};

constexpr int FALL_END = 180;                          // FallDepth passing this ends the fall
constexpr int PINATA_END = 175;                        // PinataTicks reaching this ends the pinata scene
constexpr int PINATA_SPREAD = 40;                      // the halves part by this much each way
constexpr int RUNE_PICKUP_X = 80, RUNE_PICKUP_Y = 80;  // where a rune lies in its room

bool IsRune(int k) { return k >= 0 && k < RUNE_COUNT; }

// The rune's glyph block on the dressing sheet.
int RuneGlyph(int k) { return 64 + 2 * k; }

}  // namespace

// The thud of a landing (a fall, a rune on the altar): voice 4 on a low note, its track
// muted so the song leaves the voice alone.
void MyWindow::Thud() {
  audio::SynthFront* s = SynthOn();
  if (!s) return;
  s->SongTrackMute(4, 1);
  s->TorvoSetNote(4, 25);
  if (auto data = SoundSlot(0)) s->TorvoNoteOn(4, data);
}

void MyWindow::DrawFalling(int shaft) {
  ProgressState& p = Game.Progress;
  mojo::Canvas& main = *MainCanvas;
  mojo::Canvas& sprites = *SpriteCanvas;
  const int d = p.FallDepth;
  const int64_t t = Flow.PageTicks;

  Ink(main, 0);
  main.DrawRect(0, 0, W, H);
  Ink(sprites, 0);
  sprites.DrawRect(0, 0, W, H);

  Ink(main, shaft);
  for (const ShaftWall& wall : SHAFT) {
    const float y = wall.y - float(2 * d);
    if (wall.mirrored) HeadsFont->DrawCharRSizeWH(main, wall.glyph, 2, 3, wall.x, y, 32, 48);
    else HeadsFont->DrawCharSizeWH(main, wall.glyph, 2, 3, wall.x, y, 32, 48);
  }

  Ink(sprites, 15);
  HeroState& hero = Game.Hero;
  if (t % 2 == 0) {
    hero.WalkFrame += 2;
    if (hero.WalkFrame >= 12) hero.WalkFrame = 0;
  }
  const Tumble& q = TUMBLE[size_t(int(double(t) * 0.1) % int(std::size(TUMBLE)))];
  const float fd = float(d);
  (Spectrum16Font.get()->*q.form)(sprites, hero.WalkFrame + 16, 2, 1, q.legsX, fd + q.legsY, q.legsW,
                                  q.legsH);
  (HeadsFont.get()->*q.form)(sprites, hero.WalkFrame + 96, 2, 2, q.headX, fd + q.headY, 32, 32);

  if (audio::SynthFront* s = SynthOn()) s->TorvoSetNote(0, int(float(d) * -0.25f + 70));

  p.FallDepth += 2;
  if (p.FallDepth <= FALL_END) return;
  p.ShakeAmount = 16;
  SetPage(PAGE_GAME, false);
  Thud();
  // The room is named before it is built: a start cell on its edge walks on from there.
  RoomState& r = Game.Room;
  if (shaft == 4) {
    r.RoomX = 14, r.RoomY = 1;
    CreateMap(14, 1, true);
  } else if (shaft == 2) {
    r.RoomX = 14, r.RoomY = 13;
    CreateMap(14, 13, true);
  }
}

void MyWindow::DrawPinata() {
  ProgressState& p = Game.Progress;
  p.EventCode = 0;
  Ink(*MainCanvas, 0);
  MainCanvas->DrawRect(0, 0, W, H);
  Ink(*SpriteCanvas, 0);
  SpriteCanvas->DrawRect(0, 0, W, H);

  const float s = float(int(mojo::Clamp(float(p.PinataTicks) * 2.5f, 0.0f, float(PINATA_SPREAD))));
  mojo::Canvas& k = Flow.Gfx48K ? *SpriteCanvas : *MainCanvas;
  Ink(k, 15);
  const float t = float(Flow.PageTicks);
  CritterFont->DrawCharPureSizeWH(k, 38, 2, 2, 108 - s, 88 + 3 * std::sin(-0.1f * t), 48, 48);
  CritterFont->DrawCharPureSizeWH(k, 56, 2, 3, 108 + s, 72 + 3 * std::sin(0.1f * t), 48, 64);

  const int before = p.PinataTicks++;
  if (before >= PINATA_END) {
    SetPage(PAGE_GAME, false);
    p.FiestaRooms = 0;  // the song plays on into the fiesta
  }
  DrawParticles(k);
  DrawJuboText(*MainCanvas, 0, 8);
}

void MyWindow::DrawJubo() {
  const float f = float(Flow.PageTicks) * 0.1f;
  const float a = float(int(16 + 4 * std::sin(f))), b = float(int(16 - 4 * std::sin(f)));
  const Spin& spin = SPINS[size_t(int(f) % int(std::size(SPINS)))];
  mojo::Canvas& main = *MainCanvas;
  Ink(main, spin.colour);
  (MonFont.get()->*spin.form)(main, 121, 1, 1, 8, 30, a, a);
  (MonFont.get()->*spin.form)(main, 121, 1, 1, 230, 30, b, b);
  DrawJuboText(*SpriteCanvas, 0, 8);
}

void MyWindow::DrawRune1() {
  ProgressState& p = Game.Progress;
  mojo::Canvas& sprites = *SpriteCanvas;
  const float t = float(Flow.PageTicks);
  Ink(sprites, 15);
  sprites.LineWidth(3);
  DrawDim();
  DrawParticles(sprites);

  const float S = std::sin(0.05f * t), C = std::cos(0.05f * t);
  const float sa = std::sin(0.01f * t), ca = std::cos(0.01f * t);
  const float sb = std::sin(0.03f * t), cb = std::cos(0.03f * t);
  const float R1 = 50 + 30 * S, R2 = 50 - 30 * ca, R3 = 50 - 20 * cb;
  const float ends[][2] = {
      {S * R1, C * R1},   {S * (50 + 10 * C), C * R1}, {sa * R1, ca * R1},
      {sb * R1, cb * R2}, {sb * R1, -cb * R2},         {-sb * R3, ca * R1},
      {S * R3, cb * R3},  {S * R1, -cb * R3},          {-S * R1, ca * R1},
  };
  for (const auto& e : ends) sprites.DrawLine(124, 88, 124 + e[0], 88 + e[1]);

  DressingFont->DrawCharPureSizeWH(sprites, RuneGlyph(p.RuneTaken), 2, 2, 100, 64 + 10 * std::sin(0.08f * t),
                                   48, 48);
  sprites.LineWidth(1);

  if (Game.Particles.ParticlesAlive != 0) return;
  // The altar room becomes the safe room before it is built, so it is built without
  // monsters, pickups or a rune that could replace the one in flight.
  RoomState& r = Game.Room;
  r.SafeRoomX = ALTAR_ROOM_X, r.SafeRoomY = ALTAR_ROOM_Y;
  r.RoomX = ALTAR_ROOM_X, r.RoomY = ALTAR_ROOM_Y;
  CreateMap(ALTAR_ROOM_X, ALTAR_ROOM_Y, true);
  SetPage(PAGE_GOTRUNE2, false);
}

void MyWindow::DrawRune2() {
  ProgressState& p = Game.Progress;
  mojo::Canvas& sprites = *SpriteCanvas;
  Ink(sprites, 0);
  if (Flow.PageTicks % 6 < 3) {
    sprites.DrawRect(0, 0, W, H);
    Ink(sprites, 10);
    CritterFont->DrawCharPureSizeWH(sprites, 10, 6, 3, 78, 78, 96, 48);
  } else {
    DrawDim();
  }
  const int glyph = RuneGlyph(p.RuneTaken);
  const float x = float(p.RuneAltarX), y = float(p.RuneAltarY - p.RuneDrop);
  DressingFont->DrawCharPureSizeWH(sprites, glyph, 2, 2, x - 8, y - 8, 48, 48);
  for (int k = -80; k <= -8; k += 8)
    if (mojo::Rnd(100.0) < 30)
      DressingFont->DrawCharPureSizeWH(sprites, glyph, 2, 2, x, y + float(k), 32, 32);

  if (p.RuneDrop-- > 1) return;
  LayRune();
  p.EventCode = 7;
  p.ShakeAmount = 15;
  if (p.RunesLeft < 1) {
    SetPage(PAGE_GAMEOVER3, false);
    return;
  }
  SetPage(PAGE_GAME, false);
  Thud();
  SettleRune();
}

// The rune in flight is on the altar: one fewer to find, and its sprite is to stand there.
void MyWindow::LayRune() {
  ProgressState& p = Game.Progress;
  p.RunesLeft -= 1;
  if (!IsRune(p.RuneTaken)) return;
  p.RuneOnAltar[size_t(p.RuneTaken)] = 1;
  RuneWaiting = p.RuneTaken;
}

// A laid rune's sprite is added once it cannot wall the hero in: never over his box, so
// it waits while he stands where it goes. In another room it is left to the room builder.
void MyWindow::SettleRune() {
  const int k = RuneWaiting;
  if (!IsRune(k)) return;
  const RoomState& r = Game.Room;
  SpriteTable& s = Game.Sprites;
  if (Game.Progress.RuneOnAltar[size_t(k)] < 0 || r.MapX != ALTAR_ROOM_X || r.MapY != ALTAR_ROOM_Y) {
    RuneWaiting = -1;
    return;
  }
  const AltarRune& a = ALTAR_RUNES[size_t(k)];
  for (int i = 0; i <= s.SpriteLast; ++i)
    if (s.SpriteClass[i] == ClassFurniture && s.SpriteType[i] == a.type) {
      RuneWaiting = -1;
      return;
    }
  const int def = Game.Defs.DefBlock;
  const int hero = s.HeroSlot;
  if (SpriteTable::InTable(hero)) {
    const int x2 = a.x + int(Game.Defs.DefFootW[size_t(def)]),
              y2 = a.y + int(Game.Defs.DefFootD[size_t(def)]);
    if (a.x <= s.SpriteBoxX2[hero] && s.SpriteBoxX1[hero] <= x2 && a.y <= s.SpriteBoxY2[hero] &&
        s.SpriteBoxY1[hero] <= y2)
      return;
  }
  AddSprite(a.x, a.y, ClassFurniture, def, a.type, 0, 0);
  RuneWaiting = -1;
}

// A scene left by any way but its own end (Escape, time or health running out) loses
// nothing: the fiesta still begins, and a rune in flight is laid or waits to be found again.
void MyWindow::LeaveScene(int from, int to) {
  ProgressState& p = Game.Progress;
  if (from == to) return;  // entered again: the scene starts over
  if (from == PAGE_PINATA) {
    if (p.FiestaRooms < 0) p.FiestaRooms = 0;
    return;
  }
  const int k = p.RuneTaken;
  if (!IsRune(k)) return;
  const bool inFlight = (from == PAGE_GOTRUNE && to != PAGE_GOTRUNE2) ||
                        (from == PAGE_GOTRUNE2 && p.RuneOnAltar[size_t(k)] < 0);
  if (!inFlight) return;
  if (from == PAGE_GOTRUNE2 && p.RunesLeft > 1) {
    LayRune();
    return;
  }
  // Back where it lay (the last rune too, so the win is still played when it is laid).
  const int rx = p.RuneRoomX[size_t(k)], ry = p.RuneRoomY[size_t(k)];
  Game.SetMapCode(LAYER_CONTENT, rx, ry, 50 + k);
  const RoomState& r = Game.Room;
  if (r.MapX == rx && r.MapY == ry)
    AddSprite(RUNE_PICKUP_X, RUNE_PICKUP_Y, ClassPickup, Game.Defs.DefBlock, k + 1, 0, 0);
}

}  // namespace my2dApp
