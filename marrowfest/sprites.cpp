// The sprite pass: depth order, the anchor of each sprite and the drawing of the hero, the
// pickups and the decoration; the room objects, monsters and the shot have their own files.
#include <cmath>
#include <iterator>

#include "marrowfest/spritedraw.h"
#include "platform/random.h"

namespace my2dApp {

// Takes the font from the window's own holder for this one call and hands the rectangle on
// unchanged. It sets no colour itself, so callers in this file call Ink before it.
void DrawBlock(const MyWindow& w, mojo::Canvas& canvas, Sheet sheet, int glyph, int cellsW, int cellsH,
               Form form, float x, float y, float width, float height) {
  const zindle::ArcadeFont* font = nullptr;
  switch (sheet) {
    case Sheet::Heads: font = w.HeadsFont.get(); break;
    case Sheet::Dressing: font = w.DressingFont.get(); break;
    case Sheet::Critter: font = w.CritterFont.get(); break;
    case Sheet::Mon: font = w.MonFont.get(); break;
    case Sheet::Spectrum16: font = w.Spectrum16Font.get(); break;
    case Sheet::Spectrum8: font = w.Spectrum8Font.get(); break;
    case Sheet::Assets: font = w.AssetsFont.get(); break;
  }
  // A sheet with no font draws nothing, so a missing font costs the picture and not the pass.
  if (!font) return;
  switch (form) {
    case Form::Exact: font->DrawCharPureSizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height); break;
    case Form::ExactMirrored:
      font->DrawCharRPureSizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height);
      break;
    case Form::Inset: font->DrawCharSizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height); break;
    case Form::InsetMirrored:
      font->DrawCharRSizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height);
      break;
    case Form::Turn90: font->DrawChar90SizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height); break;
    case Form::Turn180: font->DrawChar180SizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height); break;
    case Form::Turn270: font->DrawChar270SizeWH(canvas, glyph, cellsW, cellsH, x, y, width, height); break;
  }
}

void DrawShadow(const MyWindow& w, mojo::Canvas& canvas, float x, float y, int glyph) {
  DrawBlock(w, canvas, Sheet::Spectrum16, glyph, 2, 1, Form::Inset, x, y, 32, 16);
}

// Sorts the table, then draws from back to front, so nearer sprites paint over farther ones. lift
// moves the whole scene up the screen. The pass also changes state: DrawPickup ages and frees
// trail sprites as it draws them, so a second call in one frame would age them twice as fast.
void MyWindow::RenderSprites(mojo::Canvas& canvas, int lift) {
  SpriteTable& s = Game.Sprites;
  if (s.SpriteLast < 0) return;
  // The order is rebuilt on every pass because it depends on the sprites' boxes, which follow
  // their positions.
  Game.SortSprites();
  // Sprites added during the pass above the old top have no place in this pass's order:
  // they are first drawn in the next pass.
  const int last = s.SpriteLast;
  for (int pos = 0; pos <= last; ++pos) {
    const int k = s.SpriteOrder[size_t(pos)];
    // The order lists freed slots too, and a slot can be freed after the sort by a sprite drawn
    // earlier in this pass, so the class is tested again just before drawing.
    if (!SpriteTable::InTable(k) || s.SpriteClass[size_t(k)] <= ClassFree) continue;
    const int shake = Game.Progress.ShakeAmount;
    // Drawn anew for each sprite, so in a shake they jolt up and down separately and not as one
    // picture. With no shake the random generator is left alone.
    const double jitter = shake != 0 ? mojo::Rnd(-double(shake), double(shake)) : 0.0;
    const int x = int(s.SpriteScreenX[size_t(k)]);
    // The fraction is dropped before the height is taken off. With screen y 100, lift 0, height 10
    // and no shake this is int(92) - 10 = 82.
    const int y =
        int(jitter + double(s.SpriteScreenY[size_t(k)] - 8.0f - float(lift))) - s.SpriteHeight[size_t(k)];
    switch (s.SpriteClass[size_t(k)]) {
      case ClassShot: RunShot(canvas, k, x, y); break;
      case ClassDecor: DrawDecor(canvas, k, x, y); break;
      case ClassSolid: DrawSolid(canvas, k, x, y); break;
      case ClassWall: DrawWall(canvas, k, x, y); break;
      case ClassPlayer: DrawHero(canvas, k, x, y); break;
      case ClassFurniture: DrawFurniture(canvas, k, x, y); break;
      case ClassMonster: RunMonster(canvas, k, x, y); break;
      case ClassPickup: DrawPickup(canvas, k, x, y); break;
      default: break;
    }
  }
}

// The hero is a shadow, a pair of legs and a head, each its own block, all hung from D, the anchor
// raised by the floor height of the cell the hero is over.
void MyWindow::DrawHero(mojo::Canvas& canvas, int slot, int x, int y) {
  const SpriteTable& s = Game.Sprites;
  const HeroState& hero = Game.Hero;
  Ink(canvas, 15);
  // 0.0625 is 1/16, which turns a table position into a room cell: x 50 gives 3.125, so cell 3.
  const int d =
      y - Game.Room.Floor(int(s.SpriteX[size_t(slot)] * 0.0625f), int(s.SpriteY[size_t(slot)] * 0.0625f));
  const float X = float(x), D = float(d);
  DrawShadow(*this, canvas, X - 8, D + 11);
  const int dir = s.SpriteDir[size_t(slot)];
  // A direction outside 0 to 3 leaves just the shadow on the screen.
  if (dir < 0 || dir > 3) return;
  // Two sets of pictures serve four directions: 1 is the mirror of 0, and 3 the mirror of 2.
  const bool mirrored = dir == 1 || dir == 3;
  const int frame = hero.WalkFrame;
  const int legs = (dir < 2 ? 16 : 64) + frame;
  // FiestaRooms counts as on from 0 up, and off only when negative. Direction 2 at walk frame 1
  // takes legs 65 and head 129, or head 193 with the fiesta on.
  const int head = (dir < 2 ? 96 : 128) + frame + (Game.Progress.FiestaRooms >= 0 ? 64 : 0);
  float headY = D + 1;
  // Wading leaves out the legs and keeps the head 16 pixels lower, at D + 1 and not D - 15.
  if (!hero.HeroWading) {
    DrawBlock(*this, canvas, Sheet::Spectrum16, legs, 2, 1, mirrored ? Form::ExactMirrored : Form::Exact,
              X - 8, D + 9, 32, 16);
    headY = D - 15;
  }
  // Drawn after the legs because the two overlap: the head reaches down to D + 17 and the legs
  // begin at D + 9.
  DrawBlock(*this, canvas, Sheet::Heads, head, 2, 2, mirrored ? Form::InsetMirrored : Form::Inset, X - 8,
            headY, 32, 32);
}

void MyWindow::DrawDecor(mojo::Canvas& canvas, int slot, int x, int y) {
  Ink(canvas, 5);
  const int type = Game.Sprites.SpriteType[size_t(slot)];
  if (type == 0)
    DrawBlock(*this, canvas, Sheet::Dressing, 74, 1, 2, Form::Exact, float(x + 24), float(y - 34), 16, 32);
  else if (type == 1)
    DrawBlock(*this, canvas, Sheet::Dressing, 75, 1, 2, Form::Exact, float(x + 24), float(y - 26), 16, 32);
}

namespace {

// How far each trail image (kinds 60 on) lifts off the floor: r = Rnd(lo, hi).
struct Lift {
  int lo, hi;
};
constexpr int TRAIL_KIND = 60;
// A row's place is its kind less 60, and TRAIL_LAST follows the table's size. A new row therefore
// also needs a picture in the critter sheet, at 96 plus twice its place.
constexpr Lift TRAIL_LIFT[] = {{1, 3}, {2, 4}, {2, 4}, {3, 5}, {4, 6}};
constexpr int TRAIL_LAST = TRAIL_KIND + int(std::size(TRAIL_LIFT)) - 1;
// The time bonus images, kinds 10 on.
constexpr int TIME_KIND = 10;
// The place in the list is the kind less 10, so kind 17 shows glyph 152. The range test in
// DrawPickup uses the list's size, which keeps the index inside it.
constexpr int TIME_GLYPHS[] = {84, 82, 86, 88, 90, 92, 94, 152};

}  // namespace

// The type chooses both the picture and its motion. A type with no branch gets the shadow alone.
// The shadow takes the room's colour, so the ink is set back to 15 before the picture.
void MyWindow::DrawPickup(mojo::Canvas& canvas, int slot, int x, int y) {
  SpriteTable& s = Game.Sprites;
  const int type = s.SpriteType[size_t(slot)];
  const float X = float(x), Y = float(y);
  Ink(canvas, Game.Room.RoomColor);
  DrawShadow(*this, canvas, X - 8, Y + 14);
  Ink(canvas, 15);
  const int64_t ticks = Flow.PageTicks;
  // The angle in radians for the bobbing kinds. One full swing takes about 63 ticks, and pickups
  // of one kind move in step because they share the page's clock.
  const float t = float(ticks) * 0.1f;
  if (type == 0) {
    DrawBlock(*this, canvas, Sheet::Spectrum16, 2, 2, 1, Form::Inset, X - 9, Y + 14, 32, 16);
    // Two pictures take turns, 20 ticks apiece: 72 first, then 42.
    DrawBlock(*this, canvas, Sheet::Heads, ticks % 40 > 19 ? 42 : 72, 2, 2, Form::Exact, X - 8, Y, 32, 32);
  } else if (type >= 1 && type <= 5) {
    Ink(canvas, 7);
    // Sine across and cosine down carry it round a small ellipse, 4 pixels to either side and 2 up
    // and down. Type 3 shows glyph 68.
    DrawBlock(*this, canvas, Sheet::Dressing, 64 + 2 * (type - 1), 2, 2, Form::Exact, X + 4 * std::sin(t),
              Y + 2 * std::cos(t), 32, 32);
  } else if (type == 6) {
    DrawBlock(*this, canvas, Sheet::Mon, 80, 2, 2, Form::Exact, X, Y + 6 * std::sin(t), 32, 32);
  } else if (type == 7) {
    DrawBlock(*this, canvas, Sheet::Critter, 8, 2, 3, Form::Exact, X - 4, Y - 20 + 3 * std::sin(-t), 32, 48);
  } else if (type >= TIME_KIND && type < TIME_KIND + int(std::size(TIME_GLYPHS))) {
    DrawBlock(*this, canvas, Sheet::Mon, TIME_GLYPHS[type - TIME_KIND], 2, 2, Form::Exact, X - 6,
              Y - 10 + 6 * std::sin(t), 32, 32);
  } else if (type >= TRAIL_KIND && type <= TRAIL_LAST) {
    const int n = type - TRAIL_KIND;
    const Form form = mojo::Rnd(100.0) < 50 ? Form::Exact : Form::ExactMirrored;
    const float r = float(mojo::Rnd(double(TRAIL_LIFT[n].lo), double(TRAIL_LIFT[n].hi)));
    DrawBlock(*this, canvas, Sheet::Critter, 96 + 2 * n, 2, 2, form, X, Y + 5 - r, 32, 32);
    // A trail fades through its images and goes.
    if (type < TRAIL_LAST - 1) {
      // The odds are per draw, so an image lasts about three draws on average. The new type shows
      // from the next pass, as n was worked out before the change.
      if (mojo::Rnd(100.0) < 35) s.SpriteType[size_t(slot)] = type + 1;
    } else if (type == TRAIL_LAST - 1) {
      if (mojo::Rnd(100.0) < 30) s.SpriteType[size_t(slot)] = TRAIL_LAST;
    } else if (mojo::Rnd(100.0) < 30) {
      // Freeing the slot ends the trail and lets AddSprite use it again. SpriteLast stays as it
      // is.
      s.SpriteClass[size_t(slot)] = ClassFree;
    }
  } else if (type >= 100 && type <= 107) {
    // Types 100 to 106 run through glyphs 114 to 120; 107 breaks the run and takes 130.
    DrawBlock(*this, canvas, Sheet::Mon, type <= 106 ? type + 14 : 130, 1, 1, Form::Exact, X, Y + 8, 16, 16);
  }
}

}  // namespace my2dApp
