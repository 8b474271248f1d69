// Sprite definitions and the sprite table: adding, placing and ordering sprites.
#include "marrowfest/gamestate.h"

#include <utility>

#include "platform/random.h"

namespace my2dApp {

// Appends one definition and returns its index, or -1 with nothing changed when the table is full.
int SpriteDefs::CreateSprite(int glyph, int cellsW, int cellsH, int footW, int footD) {
  const int index = DefLast + 1;
  if (index >= SPRITE_MAX) return -1;
  DefLast = index;
  DefGlyph[index] = glyph;
  DefCellsW[index] = cellsW;
  DefCellsH[index] = cellsH;
  DefPixelW[index] = cellsW * 8;
  DefPixelH[index] = cellsH * 8;
  DefFootW[index] = float(footW);
  DefFootD[index] = float(footD);
  // Centres the footprint in a 16-unit square: a foot of 8 starts 4 in, while one of 18 starts at
  // -1, outside it.
  DefFootX[index] = (16.0f - float(footW)) * 0.5f;
  DefFootY[index] = (16.0f - float(footD)) * 0.5f;
  return index;
}

// Each row points at the field that receives its new index, so the other code names a definition
// without knowing its number.
void SpriteDefs::CreateStandard() {
  struct Row {
    int* field;
    int glyph, cellsW, cellsH, footW, footD;
  };
  const Row rows[] = {
      {&DefBig, 128, 4, 4, 18, 16},    {&DefBlock, 128, 4, 4, 16, 16},   {&DefSmall, 192, 2, 3, 8, 8},
      {&DefFlapLeft, 192, 2, 3, 8, 8}, {&DefFlapRight, 192, 2, 3, 8, 8}, {&DefTall, 128, 2, 4, 8, 12},
      {&DefWide, 128, 4, 2, 12, 8},    {&DefTiny, 157, 1, 1, 4, 4},
  };
  for (const Row& r : rows) *r.field = CreateSprite(r.glyph, r.cellsW, r.cellsH, r.footW, r.footD);
}

// The definitions come first because AddSprite needs DefSmall's index for the hero.
void GameState::Setup() {
  Defs.CreateStandard();
  Sprites.HeroSlot = AddSprite(3, 3, ClassPlayer, Defs.DefSmall, 15, 0, 0);
}

// Works out the screen anchor and the box from the sprite's position. Call it after changing
// SpriteX or SpriteY, or SortSprites will order the sprite by its old box.
void GameState::PlaceSprite(int slot) {
  if (!SpriteTable::InTable(slot)) return;
  SpriteTable& s = Sprites;
  const int def = s.SpriteDef[slot];
  if (def < 0 || def >= SPRITE_MAX) return;
  const int x = int(s.SpriteX[slot]);
  const int y = int(s.SpriteY[slot]);
  const int gx = x + int(Defs.DefFootX[def]);
  const int gy = y - int(Defs.DefFootY[def]);
  // Floor position to slanted view: x leads right and down, y left and down. DefSmall at (48, 32)
  // has gx 52 and gy 28, so it lands at (136, 56).
  s.SpriteScreenX[slot] = float(gx - gy + 112);
  s.SpriteScreenY[slot] = float(gx + gy) * 0.5f + 16.0f;
  s.SpriteBoxX1[slot] = x;
  s.SpriteBoxY1[slot] = y;
  s.SpriteBoxX2[slot] = int(float(x) + Defs.DefFootW[def]);
  s.SpriteBoxY2[slot] = int(float(y) + Defs.DefFootD[def]);
}

// Returns the slot used, or -1 when refused. The refusals come before any write, so a refused call
// leaves the table as it was.
int GameState::AddSprite(int x, int y, int cls, int def, int type, int dx, int dy) {
  SpriteTable& s = Sprites;
  if (def < 0 || def >= SPRITE_MAX) return -1;
  // Only one sprite of each flap definition may be in use at a time.
  if (def == Defs.DefFlapLeft || def == Defs.DefFlapRight) {
    for (int k = 0; k <= s.SpriteLast; ++k)
      if (s.SpriteDef[k] == def && s.SpriteClass[k] != ClassFree) return -1;
  }
  int slot = -1;
  // The lowest free slot is reused before the table grows, so a slot number does not tell a
  // sprite's age.
  for (int k = 0; k <= s.SpriteLast; ++k) {
    if (s.SpriteClass[k] <= ClassFree) {
      slot = k;
      break;
    }
  }
  if (slot < 0) {
    if (s.SpriteLast + 1 >= SPRITE_MAX) return -1;  // a full table refuses
    slot = ++s.SpriteLast;
  }
  if (cls == ClassMonster) ++s.MonsterCount;
  s.SpriteX[slot] = float(x);
  s.SpriteY[slot] = float(y);
  s.SpriteDef[slot] = def;
  s.SpriteClass[slot] = cls;
  s.SpriteType[slot] = type;
  s.SpriteDX[slot] = dx;
  s.SpriteDY[slot] = dy;
  s.SpriteHeight[slot] = 0;
  s.SpritePhase[slot] = int(mojo::Rnd(20.0));
  PlaceSprite(slot);
  // Marks the single room cell under the sprite's offset corner, however wide its footprint.
  if (cls == ClassSolid || cls == ClassWall) {
    const int gx = x + int(Defs.DefFootX[def]);
    const int gy = y - int(Defs.DefFootY[def]);
    Room.SetBlock(gx / CELL_UNITS, gy / CELL_UNITS, cls == ClassSolid ? 255 : 2);
  }
  return slot;
}

// A sprite goes earlier in the order when its box starts before the other's ends on both axes. The
// test compares pairs and gives no total order, so a library sort, which needs one, would not do
// here.
void GameState::SortSprites() {
  SpriteTable& s = Sprites;
  if (s.SpriteLast < 0) return;
  for (int i = 0; i <= s.SpriteLast; ++i) s.SpriteOrder[i] = i;
  for (int j = 0; j < s.SpriteLast; ++j) {
    int c = s.SpriteOrder[j];
    if (s.SpriteClass[c] == ClassFree) continue;
    for (int k = j + 1; k <= s.SpriteLast; ++k) {
      const int o = s.SpriteOrder[k];
      if (s.SpriteBoxX1[o] < s.SpriteBoxX2[c] && s.SpriteBoxY1[o] < s.SpriteBoxY2[c]) {
        std::swap(s.SpriteOrder[j], s.SpriteOrder[k]);
        // The place now has a new holder, and the rest of the list must be compared with that one.
        c = o;
      }
    }
  }
}

}  // namespace my2dApp
