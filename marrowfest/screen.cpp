// The play screen: the room floor, the two panels with the health face and the rolling
// time counter, the talking head, rain and lightning, the mini-map, and the per-frame rules
// that belong to the screen (countdown, health, pit, trap door, ambient sounds).
#include <cmath>
#include <iterator>
#include <string>

#include "marrowfest/mywindow.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {

using mojo::Rnd;

// What a BlockGrid code draws: a block of one sheet, in the room's shade unless a colour is
// given, then for the floor marks a second block over it.
enum class Sheet { Spectrum16, Heads };
// The cellsW by cellsH block is cut from the sheet and stretched to w by h. The over block comes
// from the same sheet, in the same ink and at the same corner, so it can only add to the first
// one.
struct FloorDraw {
  int code;
  Sheet sheet;
  int glyph, cellsW, cellsH, w, h;
  int colour;                                  // -1: RoomShade
  int over, overW, overH, overPixW, overPixH;  // over -1: none
};
// The codes have gaps, so rows are found by code and not by index. Codes 10 to 13 repeat the block
// of code 0 and lay a mark over it.
constexpr FloorDraw kFloors[] = {
    {0, Sheet::Spectrum16, 14, 2, 1, 32, 16, -1, -1, 0, 0, 0, 0},
    {1, Sheet::Spectrum16, 12, 2, 1, 32, 16, -1, -1, 0, 0, 0, 0},
    {2, Sheet::Spectrum16, 190, 2, 1, 32, 16, -1, -1, 0, 0, 0, 0},
    {3, Sheet::Spectrum16, 28, 2, 1, 32, 16, -1, -1, 0, 0, 0, 0},
    {4, Sheet::Spectrum16, 6, 2, 1, 32, 16, -1, -1, 0, 0, 0, 0},
    {5, Sheet::Spectrum16, 4, 2, 1, 32, 16, -1, -1, 0, 0, 0, 0},
    {10, Sheet::Spectrum16, 14, 2, 1, 32, 16, -1, 46, 2, 1, 32, 16},
    {11, Sheet::Spectrum16, 14, 2, 1, 32, 16, -1, 92, 2, 1, 32, 16},
    {12, Sheet::Spectrum16, 14, 2, 1, 32, 16, -1, 189, 1, 1, 16, 16},
    {13, Sheet::Spectrum16, 14, 2, 1, 32, 16, -1, 76, 2, 1, 32, 16},
    {20, Sheet::Heads, 6, 2, 2, 32, 32, 6, -1, 0, 0, 0, 0},
    {21, Sheet::Heads, 20, 2, 1, 32, 16, 6, -1, 0, 0, 0, 0},
    {22, Sheet::Heads, 18, 2, 1, 32, 16, 6, -1, 0, 0, 0, 0},
    {23, Sheet::Heads, 76, 2, 2, 32, 32, 7, -1, 0, 0, 0, 0},
};

// Gives null for a code without a row; DrawGame then leaves that cell undrawn.
const FloorDraw* FloorFor(int code) {
  for (const FloorDraw& f : kFloors)
    if (f.code == code) return &f;
  return nullptr;
}

// EventCode is the index into the table of these, so a row's place is its meaning and new texts go
// at the end.
struct EventText {
  const char* line1;
  const char* line2;
};
// Event codes 0..14; 7 builds its first line from the runes left.
constexpr EventText kEvents[] = {
    {"", ""},
    {"YOU NEED", "A KEY"},
    {"FIND MY", " 5 RUNES"},
    {"BRAXUL", " HIT IT!"},
    {"DONT SHOOT", "TREASURE"},
    {"YOUR BONES", "ARE MINE!"},
    {"HAVE SOME", "BONES!"},
    {"", "FIND!"},
    {"", ""},
    {"", ""},
    {"FIND ALL", "MY RUNES"},
    {"KILL", "THEM ALL"},
    {"BONUS", "TREASURE"},
    {"DONT SHOOT", "THE BONUS"},
    {"EXTENDED", "TIME"},
};

// Health face blocks, from the healthiest down; below 2 there is no face.
struct FaceRow {
  int health, glyph;
};
// The first row whose health is reached wins, so the rows must run downwards: 500 fails 801 and
// 601 and takes 401, glyph 230. With health 1 no row matches, which ends the game.
constexpr FaceRow kFaces[] = {{801, 224}, {601, 227}, {401, 230}, {201, 233}, {2, 236}};

// Where each laid rune shows in the top left corner.
struct RunePlace {
  float x, y;
};
// The array takes its length from the list, so the check below fails to compile when a rune is
// added without a place; a fixed length would fill the gap with 0, 0.
constexpr auto kRunePlaces = std::to_array<RunePlace>({{0, 0}, {25, 0}, {50, 0}, {0, 20}, {25, 20}});
static_assert(kRunePlaces.size() == RUNE_COUNT);

}  // namespace

void MyWindow::Ink(mojo::Canvas& canvas, int colour) const { canvas.Color(Palette->GetRGBA(colour)); }

// Draws one frame and applies the screen's rules on the way, so the order of the steps matters.
// Only the time check returns early; after any other SetPage the rest of the frame is still drawn
// and the counters still run down. The countdown flag holds back the clock and nothing else.
void MyWindow::DrawGame(bool countdown) {
  ProgressState& p = Game.Progress;
  RoomState& r = Game.Room;
  SpriteTable& s = Game.Sprites;
  mojo::Canvas& main = *MainCanvas;
  mojo::Canvas& sprites = *SpriteCanvas;
  audio::SynthFront* synth = SynthOn();
  const int hero = s.HeroSlot;

  if (p.TimeLeft < 1.0f) {
    SetPage(PAGE_GAMEOVER2, false);
    return;
  }

  const float W = float(Resolution.x), H = float(Resolution.y);
  Ink(main, 0);
  main.DrawRect(0, 0, W, H);
  Ink(sprites, 0);
  sprites.DrawRect(0, 0, W, H);

  // Releases the one-shot voices once they have begun to play: Thud starts voice 4, and the
  // thunder below starts voice 5 on a frame after this loop has run.
  if (synth)
    for (int v : {4, 5, 6})
      if (synth->GetTorvoPlayhead(v) > 0) synth->TorvoNoteOff(v, -1);

  Game.Hero.HeroWading = false;
  // Two overlapping boxes make a cross, and the hero wades inside either: 80, 70 lies in the tall
  // one, while 100, 70 lies in neither. The flag is worked out afresh each frame.
  if (r.RoomColor == 5) {
    const float wx = s.SpriteX[hero], wy = s.SpriteY[hero];
    Game.Hero.HeroWading =
        (wx > 60 && wx < 108 && wy > 78 && wy < 96) || (wx > 72 && wx < 92 && wy > 60 && wy < 108);
  }
  // The block drawn further down for RoomColor 5 is left out for the same two kinds; keep both
  // tests in step.
  if (r.RoomKind == 205 || r.RoomKind == 170) Game.Hero.HeroWading = false;

  Ink(main, 7);
  for (int k = 0; k < RUNE_COUNT; ++k)
    if (p.RuneOnAltar[k] >= 0)
      DressingFont->DrawCharPureSizeWH(main, 64 + 2 * k, 2, 2, kRunePlaces[size_t(k)].x,
                                       kRunePlaces[size_t(k)].y, 25, 25);

  // The hero rules of the room. While a rune is in flight the pit and the trap door do not
  // take the hero: the rune would be lost with him.
  const float sx = s.SpriteScreenX[hero], sy = s.SpriteScreenY[hero];
  const bool runeScene = Flow.CurrentPage == PAGE_GOTRUNE || Flow.CurrentPage == PAGE_GOTRUNE2;
  if (r.RoomKind == 170) {
    if (!runeScene) {
      // The pit draws the hero in by one move per axis and frame until sx is 110 to 120 and sy 96
      // to 113. At 105, 120 he gets a move of +1 along the first axis and -1 along the second. The
      // position was read before these moves, so the fall starts on a later frame than the last
      // pull.
      bool across = false;
      if (sx < 110) Game.CheckMove(1, 0, hero);
      else if (sx > 120) Game.CheckMove(-1, 0, hero);
      else across = true;
      if (sy < 96) Game.CheckMove(0, 1, hero);
      else if (sy > 113) Game.CheckMove(0, -1, hero);
      else if (across) SetPage(PAGE_FALLING, false);
    }
  } else if (r.RoomKind == 186) {
    // From tick 11 the left flap has its last type (see DrawTrapDoor), so the hero drops only
    // through a fully turned door. DrawTrapDoor runs later in the frame, so this sees the count
    // the last frame left.
    if (!runeScene && r.TrapTicks >= 11 && r.TrapTicks <= 99 && sx > 102 && sx < 134 && sy > 96 && sy < 114)
      SetPage(PAGE_FALLING2, false);
  } else {
    Game.CheckMove(0, 0, hero);
  }
  // Asked every frame because a laid rune stays in RuneWaiting while the hero's box covers its
  // place; with none waiting the call returns at once.
  SettleRune();

  // One random offset for the whole floor, so the room shakes as a piece: with ShakeAmount 15 the
  // base lies between 9 and 39, and with 0 it is 24.
  const int base = int(Rnd(-double(p.ShakeAmount), double(p.ShakeAmount)) + 24);
  for (int j = 0; j < ROOM_CELLS; ++j)
    for (int i = 0; i < ROOM_CELLS; ++i) {
      // Set again for each cell, since a row with its own colour leaves that ink behind.
      Ink(sprites, r.RoomShade);
      // A step in i goes 16 right and 8 down, a step in j 16 left and 8 down, and the floor height
      // lifts the cell. With base 24 and height 0, cell 2, 1 lands at 128, 40. Later cells lie
      // nearer the front and overlap earlier ones.
      const float x = float(112 + 16 * i - 16 * j);
      const float y = float(base - 8 + 8 * (i + j) - r.Floor(i, j));
      const FloorDraw* f = FloorFor(r.Block(i, j));
      if (!f) continue;
      const zindle::ArcadeFont& font = f->sheet == Sheet::Heads ? *HeadsFont : *Spectrum16Font;
      if (f->colour >= 0) Ink(sprites, f->colour);
      font.DrawCharPureSizeWH(sprites, f->glyph, f->cellsW, f->cellsH, x, y, float(f->w), float(f->h));
      if (f->over >= 0)
        font.DrawCharPureSizeWH(sprites, f->over, f->overW, f->overH, x, y, float(f->overPixW),
                                float(f->overPixH));
    }

  if (r.RoomKind == 170) {
    Ink(sprites, 2);
    CritterFont->DrawCharPureSizeWH(sprites, 60, 4, 3, 96, 78, 64, 48);
  } else if (r.RoomKind == 200) {
    // The colour is drawn anew each frame, an even chance of either, which makes the block
    // flicker.
    Ink(sprites, int(Rnd(2.0)) == 1 ? 10 : 2);
    CritterFont->DrawCharPureSizeWH(sprites, 10, 6, 3, 78, 78, 96, 48);
  } else if (r.RoomKind == 186) {
    DrawTrapDoor();
  }

  if (r.RoomColor == 5 && r.RoomKind != 170 && r.RoomKind != 205) {
    Ink(sprites, 15);
    HeadsFont->DrawCharPureSizeWH(sprites, 34, 4, 2, 94, 86, 64, 32);
  }

  Ink(main, 15);
  DressingFont->DrawCharPureSizeWH(main, 128, 17, 8, 0, 128, 136, 64);

  bool face = false;
  for (const FaceRow& f : kFaces)
    if (p.Health >= f.health) {
      HeadsFont->DrawCharPureSizeWH(main, f.glyph, 3, 2, 18, 144, 38, 24);
      face = true;
      break;
    }
  if (!face) SetPage(PAGE_GAMEOVER1, false);

  // Each value is the first at which the next lower face shows, as 800 just misses the 801 row.
  if (p.Health == 200 || p.Health == 400 || p.Health == 600 || p.Health == 800) p.EventCode = 5;

  // The countdown sits inside this test, so in 48K mode the clock stands still while an event text
  // covers the right panel.
  if (!(p.EventCode > 0 && Flow.Gfx48K)) {
    DressingFont->DrawCharRPureSizeWH(main, 128, 17, 8, 120, 128, 136, 64);
    DrawDigit(26, 19, 1000);
    DrawDigit(27, 19, 100);
    DrawDigit(28, 19, 10);
    DrawDigit(29, 19, 1);
    if (countdown) p.TimeLeft -= 0.5f;
  }

  if (p.KeyTimer > -1) {
    Ink(main, 15);
    MonFont->DrawCharPureSizeWH(main, 194, 2, 1, 114, 176, 26, 15);
  }

  Ink(main, 2);
  int lid = 1;
  // Of every 300 ticks the first 100 use glyph 1. The rest switch between 3 and 2 by the clock, in
  // a cycle of 1740 ms with glyph 3 for about the first 900.
  if (Flow.PageTicks % 300 >= 100) lid = std::fmod(double(Flow.ElapsedMs) * 0.1, 174.0) > 90 ? 2 : 3;
  HeadsFont->DrawCharPureSizeWH(main, lid, 1, 1, 112, 163, 16, 16);
  HeadsFont->DrawCharRPureSizeWH(main, lid, 1, 1, 128, 163, 16, 16);
  // Whole steps that follow the hero: sx 170 and sy 115 both give 2.5, cut to 2. The event head
  // below uses the same offsets.
  const int px = int((sx - 120) / 20), py = int((sy - 70) / 18);
  HeadsFont->DrawCharPureSizeWH(main, 4, 1, 1, float(112 + px), float(164 - py), 16, 16);
  HeadsFont->DrawCharPureSizeWH(main, 4, 1, 1, float(129 + px), float(164 - py), 16, 16);

  if (p.EventCode > 0) {
    Ink(main, 7);
    MonFont->DrawCharPureSizeWH(main, 185, 7, 4, float(144 + Rnd(-1.0, 1.0)), float(130 + Rnd(-1.0, 1.0)),
                                112, 64);
    // A code past the table still gets the panel and the head, but no text.
    if (p.EventCode < int(std::size(kEvents))) {
      const EventText& e = kEvents[p.EventCode];
      const std::string line1 = p.EventCode == 7 ? mojo::Str(p.RunesLeft) + " LEFT TO" : e.line1;
      Ink(main, 0);
      Spectrum8Font->DrawText(main, line1, 170, 162, 8, 1, 0);
      Spectrum8Font->DrawText(main, e.line2, p.EventCode == 1 ? 202 : 178, 170, 8, 1, 0);
    }
    Ink(main, 15);
    MonFont->DrawCharPureSizeWH(main, 140, 4, 3, 95, 131, 64, 48);
    // The offset is kept in Progress, so the jaw holds its place on frames where the clock is not
    // a multiple of 5.
    if (Flow.ElapsedMs % 5 == 0) p.JawOffset = int(Rnd(0.0, 8.0));
    MonFont->DrawCharPureSizeWH(main, 138, 2, 2, 111, float(163 + p.JawOffset), 32, 32);
    if (!Flow.Gfx48K) Ink(main, 2);
    MonFont->DrawCharPureSizeWH(main, 137, 1, 1, float(110 + px), float(151 - py), 16, 16);
    MonFont->DrawCharPureSizeWH(main, 137, 1, 1, float(131 + px), float(151 - py), 16, 16);
  }

  // Comes after the floor, which the sprites must cover, and after DrawTrapDoor, which puts this
  // frame's flaps into the table.
  RenderSprites(sprites, 8);

  // Both draws must succeed, 3 in 100 and then 4 in 100, or about one frame in 830.
  if (synth && Flow.SoundMode == 2 && Rnd(100.0) < 3 && Rnd(100.0) < 4) {
    synth->SetTorvoVolume(10, int(Rnd(30.0, 90.0)));
    synth->SetTorvoPan(10, int(Rnd(30.0, 90.0)));
    synth->TorvoSetNote(10, int(Rnd(20.0, 50.0)));
    synth->TorvoNoteOn(10, SoundSlot(10));
  }

  if (r.Raining) {
    if (Rnd(100.0) < 1 || r.FlashFrames > 0) {
      // Set only at the start, so a running flash is not prolonged. A length of 4 lasts this frame
      // and three more, as the count drops at the end of each.
      if (r.FlashFrames == 0) r.FlashFrames = int(Rnd(3.0, 6.0));
      Ink(main, 15);
      AssetsFont->DrawCharPureSizeWH(main, 218, 6, 3, 0, 20, 150, 80);
      if (synth && Rnd(100.0) < 50) {
        if (Flow.SoundMode == 2) {
          synth->TorvoSetNote(8, int(Rnd(20.0, 50.0)));
          synth->SetTorvoVolume(8, int(Rnd(50.0, 100.0)));
          synth->SetTorvoNoise(8, 50);
          synth->TorvoNoteOn(8, SoundSlot(8));
        } else {
          synth->TorvoSetNote(5, 68);
          synth->SetTorvoNoise(5, 50);
          synth->TorvoNoteOn(5, SoundSlot(0));
        }
      }
      // Wipes the room and its sprites during a flash. It has to follow RenderSprites and precede
      // the rain, which stays visible.
      Ink(sprites, 0);
      sprites.DrawRect(0, 0, W, H);
    }
    Ink(sprites, 15);
    for (int k = 0; k < RAIN_DROPS; ++k) {
      Spectrum8Font->DrawChar(sprites, 223, r.RainX[k], r.RainY[k], 8, 0);
      r.RainY[k] += float(Rnd(1.3, 3.0));
      r.RainX[k] -= float(Rnd(0.2, 0.7));
      // A drop that passes the bottom restarts at a random height above the screen, so the drops
      // do not arrive in a line.
      if (r.RainY[k] > 140) {
        r.RainX[k] = float(Rnd(400.0));
        r.RainY[k] = float(Rnd(-100.0, 0.0));
      }
    }
  }

  // The first rune not on the altar yet; the last one once all are.
  int sought = RUNE_COUNT - 1;
  for (int k = 0; k < RUNE_COUNT; ++k)
    if (p.RuneOnAltar[k] < 0) {
      sought = k;
      break;
    }
  mojo::Print("looking for rune:" + mojo::Str(sought) + " " + mojo::Str(p.RuneOnAltar[sought]));

  // The neighbours are laid out like the floor: x grows to the lower right, y to the lower left.
  // The current room goes in the middle, its last argument changing every 10 ticks.
  DrawMapletDir(r.MapX - 1, r.MapY, 192, 0, 18, sought, 196, -2, 3);
  DrawMapletDir(r.MapX, r.MapY - 1, 224, 0, 19, sought, 244, -2, 0);
  DrawMapletDir(r.MapX, r.MapY + 1, 192, 16, 20, sought, 196, 24, 2);
  DrawMapletDir(r.MapX + 1, r.MapY, 224, 16, 21, sought, 244, 24, 1);
  DrawMaplet(r.MapX, r.MapY, 208, 8, Flow.PageTicks % 20 < 10);

  const float markerY = float(2 * std::sin(double(Flow.PageTicks) * 0.1) - 2);
  if (Flow.Gfx48K) {
    Spectrum8Font->DrawChar(main, 222, 217, markerY, 16, 0);
  } else {
    Ink(main, 15);
    Spectrum8Font->DrawChar(main, 221, 217, markerY, 16, 0);
  }

  // Blanks the sprite canvas in the shape of the head drawn on main, so it must come after the
  // sprites and the rain.
  if (p.EventCode > 0) {
    Ink(sprites, 0);
    MonFont->DrawCharPureSizeWH(sprites, 140, 4, 3, 95, 131, 64, 48);
  }

  if (p.ShakeAmount > 0) --p.ShakeAmount;
  if (r.FlashFrames > 0) --r.FlashFrames;
}

// TrapTicks rests at 0, 100 and 150. From 0 or 150 the clock starts it on 1 to 99, when the flaps
// stand in the room; from 100 it starts 101 to 149, when they are gone.
void MyWindow::DrawTrapDoor() {
  RoomState& r = Game.Room;
  SpriteTable& s = Game.Sprites;
  mojo::Canvas& sprites = *SpriteCanvas;
  // True for the first 10 ms of every 1440, so a resting count moves on only when a frame falls in
  // that span.
  if (std::fmod(double(Flow.ElapsedMs) * 0.1, 144.0) < 1) {
    if (r.TrapTicks == 150 || r.TrapTicks == 0) r.TrapTicks = 1;
    else if (r.TrapTicks == 100) r.TrapTicks = 101;
  }
  Ink(sprites, 15);
  // The flaps are removed and added again each frame to change their type. Clearing the slot
  // numbers keeps a later frame from freeing a slot that has gone to another sprite.
  for (int* flap : {&s.FlapSlotLeft, &s.FlapSlotRight}) {
    if (*flap >= 0 && SpriteTable::InTable(*flap)) s.SpriteClass[*flap] = ClassFree;
    *flap = -1;
  }
  const int t = r.TrapTicks;
  if (t >= 1 && t <= 99) {
    CritterFont->DrawCharPureSizeWH(sprites, 224, 4, 2, 96, 87, 64, 32);
    const int type = t <= 5 ? 1 : (t <= 10 ? 3 : 5);
    s.FlapSlotLeft = Game.AddSprite(76, 71, ClassFurniture, Game.Defs.DefFlapLeft, type, 0, 0);
    s.FlapSlotRight = Game.AddSprite(92, 71, ClassFurniture, Game.Defs.DefFlapRight, 2, 0, 0);
  } else {
    CritterFont->DrawCharPureSizeWH(sprites, 228, 4, 2, 96, 87, 64, 32);
  }
  if ((t >= 1 && t <= 99) || (t >= 101 && t <= 149)) ++r.TrapTicks;
}

// TimeLeft counts in tenths of the ones shown, and its last digit is the roll step. A higher
// column rolls only while all shown digits below it are 0, just before it changes: at 1009 the
// counter reads 0100 and the last three columns roll at step 9, while the first stays still.
void MyWindow::DrawDigit(int column, int row, int place) {
  const float x = float(8 * column - 2), y = float(8 * row);
  const float T = Game.Progress.TimeLeft;
  const int whole = int(T);
  const int d1 = int(T / 10) % 10, d10 = int(T / 100) % 10, d100 = int(T / 1000) % 10,
            d1000 = int(T / 10000) % 10;
  int d = 0, roll = 0;
  const int fraction = whole % 10;
  switch (place) {
    case 1000:
      d = d1000;
      roll = (d1 == 0 && d10 == 0 && d100 == 0) ? fraction : 0;
      break;
    case 100:
      d = d100;
      roll = (d1 == 0 && d10 == 0) ? fraction : 0;
      break;
    case 10:
      d = d10;
      roll = d1 == 0 ? fraction : 0;
      break;
    case 1:
      d = d1;
      roll = fraction;
      break;
    default: return;
  }
  mojo::Canvas& main = *MainCanvas;
  Spectrum8Font->DrawCharSizeWH(main, 226 + d, 1, 2, x, y, 8, 16);
  // The roll overlay by roll step: a top and a bottom glyph for 2..5, a top glyph for 6..9
  // (-1: none).
  struct RollGlyphs {
    int top, bottom;
  };
  // Indexed by roll step; at 0 and 1 the plain digit shows. Each overlay glyph covers one 8 x 8
  // half of the 8 x 16 digit, so it is drawn after it.
  static constexpr RollGlyphs kRolls[] = {{-1, -1},   {-1, -1},  {241, 255}, {241, 254}, {241, 253},
                                          {241, 252}, {239, -1}, {238, -1},  {237, -1},  {236, -1}};
  if (roll < 0 || roll >= int(std::size(kRolls))) return;
  const RollGlyphs& g = kRolls[roll];
  if (g.top >= 0) Spectrum8Font->DrawCharSizeWH(main, g.top, 1, 1, x, y, 8, 8);
  if (g.bottom >= 0) Spectrum8Font->DrawCharSizeWH(main, g.bottom, 1, 1, x, y + 8, 8, 8);
}

// Covers 272 x 176 pixels in whatever ink the sprite canvas holds, so the caller sets the colour
// first: DrawRune1 uses 15, DrawRune2 uses 0.
void MyWindow::DrawDim() {
  for (int row = 0; row <= 10; ++row)
    for (int col = 0; col <= 16; ++col)
      HeadsFont->DrawCharPure(*SpriteCanvas, 5, float(16 * col), float(16 * row), 16, 0);
}

}  // namespace my2dApp
