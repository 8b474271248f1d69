// A new game (contents, runes, start and key rooms) and the building of one room from
// the world map: template choice, furniture, pickups, monsters and the cells.
#include <iterator>
#include <string>

#include "marrowfest/gamestate.h"
#include "marrowfest/roomcells.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "zindle/fontmap.h"

namespace my2dApp {

namespace {

using mojo::Print;
using mojo::Rnd;
using mojo::Str;

// Room kinds that choose a template other than layer 0, block 0.
struct TemplateRow {
  // A template layer is cut into blocks three across, each 10 cells apart; CreateMap turns block
  // into TemplateX and TemplateY.
  int kind, layer, block;
};
// Each kind stands here once, so the order of rows has no effect, but kinds may share a block: 173
// and 211 both build from layer 3, block 0.
constexpr TemplateRow kTemplates[] = {
    {164, 0, 1}, {165, 0, 2}, {166, 0, 3}, {180, 0, 4}, {183, 0, 5}, {182, 0, 6}, {181, 0, 7},
    {198, 1, 3}, {197, 1, 4}, {196, 1, 5}, {199, 1, 6}, {212, 1, 7}, {215, 1, 8}, {173, 3, 0},
    {211, 3, 0}, {174, 3, 1}, {194, 3, 1}, {195, 3, 2}, {201, 3, 3}, {175, 3, 4}, {210, 3, 4},
    {216, 3, 5}, {185, 3, 6}, {213, 3, 7}, {214, 3, 8}, {167, 4, 0}, {184, 4, 0}, {200, 4, 0},
    {217, 4, 1}, {204, 4, 3}, {189, 4, 4}, {207, 4, 5}, {172, 4, 6}, {191, 4, 7}, {190, 4, 8},
};

TemplateRow TemplateFor(int kind) {
  for (const TemplateRow& r : kTemplates)
    if (r.kind == kind) return r;
  // A kind without a row, such as 168 or 205, is no error: it gets the default block.
  return {kind, 0, 0};
}

// Loot of the room extras, shown once per game.
struct LootRow {
  // extra is matched against the room's code in LAYER_EXTRAS; kind is the pickup's sprite kind.
  int extra, kind;
};
constexpr LootRow kLoot[] = {{140, 100}, {156, 101}, {141, 102}, {157, 103},
                             {142, 104}, {158, 105}, {143, 106}, {159, 107}};

// Extra furniture of layer 7, by code and by (x + y) mod 5: a row a piece, added in order.
struct Piece {
  int x, y, kind;
};
struct ExtraPiece {
  int extra, shape;
  Piece at;
};
// There are no rows for shape 4, so a fifth of the sums x + y give no extra furniture. Room (3, 4)
// with code 158 has shape 7 % 5 = 2 and gets kind 302 at (32, 64) and kind 301 at (32, 112).
constexpr ExtraPiece kExtras[] = {
    // clang-format off
    {158, 0, {32, 32, 302}},
    {158, 1, {48, 32, 300}}, {158, 1, {64, 32, 302}},
    {158, 2, {32, 64, 302}}, {158, 2, {32, 112, 301}},
    {158, 3, {32, 32, 300}}, {158, 3, {48, 32, 302}}, {158, 3, {32, 48, 302}},
    {142, 0, {32, 32, 300}},
    {142, 1, {32, 32, 301}}, {142, 1, {48, 32, 300}}, {142, 1, {64, 32, 300}},
    {142, 2, {32, 64, 301}}, {142, 2, {32, 48, 301}}, {142, 2, {64, 32, 300}},
    {142, 3, {32, 32, 300}}, {142, 3, {48, 32, 300}}, {142, 3, {64, 32, 300}}, {142, 3, {32, 48, 300}},
    {142, 3, {32, 64, 300}},
    // clang-format on
};

// Where a room's loot lies, one place picked per room.
struct Place {
  int x, y;
};
constexpr Place kLootPlaces[] = {{80, 64}, {80, 96}, {64, 80}, {96, 80}};
// The two monsters of a colour-12 room on an odd square, by two coin tosses.
constexpr Place kPairs[][2] = {
    {{64, 64}, {96, 96}}, {{64, 96}, {96, 64}}, {{80, 64}, {64, 80}}, {{80, 96}, {96, 80}}};

// Monsters by the content colour of layer 6 (kinds 1 and 5 of colour 12 are special).
struct MonsterRow {
  int colour, kindA, kindB;  // -1: none
};
// CreateMap handles colours 6 and 12 before it looks here, so a row for either would have no
// effect. A colour without a row gets no monster; colour 14 gets two on the same spot.
constexpr MonsterRow kMonsters[] = {{2, 4, -1}, {5, 0, -1},  {7, 6, -1},
                                    {9, 3, -1}, {14, 9, 15}, {15, 15, -1}};

// Chooses the corner pieces of room kinds 168, 204 and 220 from the room's colour.
int CornerKind(int colour) {
  switch (colour) {
    case 5:
    case 9:
    case 12: return 13;
    case 4:
    case 6:
    case 14: return 12;
    case 15: return 11;
    default: return 14;
  }
}

// One coordinate, 64 or 96 with even odds. Two calls give one of four spots around the room's
// middle.
int PickHalf() { return Rnd(100.0) < 50 ? 96 : 64; }

}  // namespace

// --- map cells ------------------------------------------------------------------------

bool GameState::MapUsable() const { return WorldMap && WorldMap->Layers() >= MAP_LAYERS_NEEDED; }

// A missing map and a cell off the grid both read as 0, which callers take as an empty cell, so
// they need no bounds checks of their own.
int GameState::MapCode(int layer, int x, int y) const {
  return WorldMap && WorldMap->InGrid(layer, x, y) ? WorldMap->Glyph(layer, x, y) : 0;
}

int GameState::MapColor(int layer, int x, int y) const {
  return WorldMap && WorldMap->InGrid(layer, x, y) ? WorldMap->Color(layer, x, y) : 0;
}

// A write off the grid or without a map is dropped silently. Codes are stored as 16 bits, so a
// larger value would not survive.
void GameState::SetMapCode(int layer, int x, int y, int code) {
  if (WorldMap && WorldMap->InGrid(layer, x, y)) WorldMap->Glyph(layer, x, y) = int16_t(code);
}

void GameState::SetMapColor(int layer, int x, int y, int colour) {
  if (WorldMap && WorldMap->InGrid(layer, x, y)) WorldMap->Color(layer, x, y) = int16_t(colour);
}

// The room test comes first because blocks lie side by side in the layer: a cell past the room's
// edge would otherwise read a neighbouring template. Needs the Template fields that CreateMap
// sets.
int GameState::TemplateCode(int i, int j) const {
  if (!RoomState::InRoom(i, j)) return 0;
  return MapCode(Room.TemplateLayer, Room.TemplateX + i, Room.TemplateY + j);
}

// --- a new game ---------------------------------------------------------------------

void GameState::GameInit(bool startRoom) {
  ProgressState& p = Progress;
  p.StartValues();
  p.RunesLeft = RUNE_COUNT;
  p.FiestaRooms = -1;  // a fiesta left running by the last game ends with it
  Room.FlashFrames = 0;

  // Has to come before PlaceRunes and GetStart, which both look for code 168 in LAYER_WORLD.
  if (WorldMap) WorldMap->Copy(LAYER_PRISTINE, LAYER_WORLD);

  for (int i = 0; i < RAIN_DROPS; ++i) {
    Room.RainX[i] = float(Rnd(400.0));
    Room.RainY[i] = float(Rnd(-100.0, 150.0));
  }

  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x) {
      Room.RoomVisited.Set(x, y, false);
      Room.RoomUnseen.Set(x, y, true);
      if (MapCode(LAYER_EXTRAS, x, y) >= 1) SetMapColor(LAYER_EXTRAS, x, y, 0);
      // In LAYER_CONTENT the colour says whether a room takes contents, and later which monsters;
      // the code says what lies there. Only the code is rewritten, which also wipes the last
      // game's rune codes from these rooms.
      if (MapColor(LAYER_CONTENT, x, y) > 0) {
        // 10 gives no pickup, but being above 0 it still lets CreateMap add monsters.
        int content = 10;
        if (Rnd(100.0) < 35) {
          content = int(Rnd(40.0, 48.0));
          // A fifth of the 35% become 48, so about 7% of the rooms get 48 and 28% share the codes
          // 40 to 47.
          if (Rnd(100.0) < 20) content = 48;
        }
        SetMapCode(LAYER_CONTENT, x, y, content);
      }
    }

  // Runs after the loop above, which would otherwise overwrite the rune codes.
  PlaceRunes(startRoom);
  for (int i = 0; i < RUNE_COUNT; ++i) {
    Print("rune: " + Str(i) + "  " + Str(p.RuneRoomX[i]) + " " + Str(p.RuneRoomY[i]));
    // CreateMap shows a rune on the altar when its entry is 0 or more, so -1 means not laid there.
    p.RuneOnAltar[i] = -1;
  }

  // Without startRoom the game begins in the room that RoomX and RoomY already name.
  if (startRoom) GetStart();
  // Set before CreateMap, which compares against it and leaves the safe room without loot,
  // contents or monsters.
  Room.SafeRoomX = Room.RoomX;
  Room.SafeRoomY = Room.RoomY;
  CreateMap(Room.RoomX, Room.RoomY, true);
}

// Hides the five runes in rooms that take contents. A rune never shares a room with
// another, nor lies where it is never shown (the altar room, a start room), so every game
// can be won; the sweeps are bounded and a map without room for them is reported.
void GameState::PlaceRunes(bool startRoom) {
  ProgressState& p = Progress;
  // Cleared first because holdsRune looks at all the entries, placed or not: positions from the
  // last game would bar rooms, while -1 matches none.
  p.RuneRoomX.fill(-1);
  p.RuneRoomY.fill(-1);
  auto holdsRune = [&](int x, int y) {
    for (int k = 0; k < RUNE_COUNT; ++k)
      if (p.RuneRoomX[k] == x && p.RuneRoomY[k] == y) return true;
    return false;
  };
  auto eligible = [&](int x, int y) {
    if (x == ALTAR_ROOM_X && y == ALTAR_ROOM_Y) return false;
    if (MapCode(LAYER_WORLD, x, y) == 168) return false;
    // With no new start room chosen, the current room becomes the safe room, whose contents
    // CreateMap skips, so a rune there would not appear.
    if (!startRoom && x == Room.RoomX && y == Room.RoomY) return false;
    return !holdsRune(x, y);
  };
  int rooms = 0;
  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x)
      if (MapColor(LAYER_CONTENT, x, y) > 0 && eligible(x, y)) ++rooms;
  // Only reported: the runes that do fit are still placed and the rest keep -1 as their room.
  if (rooms < RUNE_COUNT)
    Print("runes: the map has " + Str(rooms) + " rooms that can hold a rune, " + Str(RUNE_COUNT) + " needed");

  auto place = [&](int k, int x, int y) {
    // Replaces whatever content was drawn for the room. CreateMap subtracts 49 again, so rune 2 is
    // stored as 52 and shown as pickup kind 3.
    SetMapCode(LAYER_CONTENT, x, y, 50 + k);
    p.RuneRoomX[k] = x;
    p.RuneRoomY[k] = y;
  };
  constexpr int kMaxSweeps = 1000;
  int k = 0;
  for (int sweep = 0; rooms > 0 && k < RUNE_COUNT && sweep < kMaxSweeps; ++sweep)
    for (int y = 0; y < WORLD_ROOMS; ++y)
      for (int x = 0; x < WORLD_ROOMS; ++x) {
        if (MapColor(LAYER_CONTENT, x, y) <= 0) continue;
        // Each room that takes contents has a 1 in 100 chance per sweep. The low chance spreads
        // the runes over the map; a high one would crowd them into the first rows.
        const double r = Rnd(100.0);
        // k is tested again here because the sweep runs on to its end after the last rune is
        // placed, and place would then write past the arrays.
        if (k < RUNE_COUNT && r < 1 && eligible(x, y)) place(k++, x, y);
      }
  // Out of luck after all those sweeps: the first free rooms take the rest.
  for (int y = 0; y < WORLD_ROOMS && k < RUNE_COUNT; ++y)
    for (int x = 0; x < WORLD_ROOMS && k < RUNE_COUNT; ++x)
      if (MapColor(LAYER_CONTENT, x, y) > 0 && eligible(x, y)) place(k++, x, y);
}

void GameState::GetStart() {
  // -1 stands for "none chosen yet" and is what ends the loops below.
  Room.RoomX = -1;
  int rooms = 0;
  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x)
      if (MapCode(LAYER_WORLD, x, y) == 168) ++rooms;
  constexpr int kMaxSweeps = 1000;
  for (int sweep = 0; rooms > 0 && Room.RoomX < 0 && sweep < kMaxSweeps; ++sweep)
    for (int y = 0; y < WORLD_ROOMS && Room.RoomX < 0; ++y)
      for (int x = 0; x < WORLD_ROOMS; ++x) {
        if (MapCode(LAYER_WORLD, x, y) != 168) continue;
        // About 2 in 100 per start room and sweep, so that the first one in scan order is not
        // favoured much.
        if (Rnd(100.0) > 98) {
          Room.RoomX = x;
          Room.RoomY = y;
          // Leaves this row; the other two loops stop on RoomX no longer being negative.
          break;
        }
      }
  for (int y = 0; y < WORLD_ROOMS && Room.RoomX < 0; ++y)
    for (int x = 0; x < WORLD_ROOMS && Room.RoomX < 0; ++x)
      if (MapCode(LAYER_WORLD, x, y) == 168) {
        // Reached when no sweep chose a room: the first start room in row order is taken.
        Room.RoomX = x;
        Room.RoomY = y;
      }
  if (Room.RoomX < 0) {
    Print("room start: the map has no start room, starting at 0 0");
    Room.RoomX = Room.RoomY = 0;
  }
  Print("room start:" + Str(Room.RoomX) + " " + Str(Room.RoomY));
  RandomKey();
}

// Picks the room where the key will lie and stops the key timer. Nothing excludes the room used
// last, so the same one can come up again.
void GameState::RandomKey() {
  Progress.KeyTimer = -1.0f;
  const KeyRoom& k = KEY_ROOMS[mojo::RndRow(KEY_ROOMS.size())];
  Progress.KeyRoomX = k.x;
  Progress.KeyRoomY = k.y;
}

// --- one room -------------------------------------------------------------------------

void GameState::CreateMap(int x, int y, bool placeHero) {
  // Tested before anything is changed, so a refused call leaves the current room whole.
  if (!WorldFlags::InWorld(x, y)) {
    Print("createMap: room " + Str(x) + " " + Str(y) + " is outside the world");
    return;
  }
  SpriteTable& s = Sprites;
  ProgressState& p = Progress;
  RoomState& r = Room;

  // These slots refer to the old room's sprites, and the sprite table is refilled below, so they
  // must not carry over.
  s.FlapSlotLeft = s.FlapSlotRight = -1;
  r.MapX = x;
  r.MapY = y;
  // A shot still in flight ends with the room it flew in, and its tone with it: the shot's
  // sample is long enough to drone on for minutes otherwise.
  if (s.ShotSlot != -1 && Hooks.ShotSoundOff) Hooks.ShotSoundOff();
  s.ShotSlot = -1;
  s.MonsterCount = 0;
  s.PinataSlot = -1;
  Particles.ParticleCount = 0;
  r.FlashFrames = 0;
  r.Raining = false;
  p.EventCode = 0;

  // -1 means no fiesta is running. From 0 the count goes up by one per room built, and the room
  // that finds it at 4 stops the section: the fifth one entered.
  if (p.FiestaRooms >= 0) {
    const int before = p.FiestaRooms++;
    if (before >= 4) {
      if (Hooks.StopSection) Hooks.StopSection();
      p.FiestaRooms = -1;
    }
  }
  Print("createMap:" + Str(x) + " " + Str(y) + "   " + Str(MapCode(LAYER_WORLD, x, y)) + " " +
        Str(p.FiestaRooms));

  r.RoomVisited.Set(x, y, true);
  r.RoomKind = MapCode(LAYER_WORLD, x, y);
  const TemplateRow t = TemplateFor(r.RoomKind);
  r.TemplateLayer = t.layer;
  // Block 5, for example, gives x = 5 % 3 * 10 = 20 and y = 5 / 3 * 10 = 10.
  r.TemplateX = (t.block % 3) * 10;
  r.TemplateY = (t.block / 3) * 10;

  // Comes before the first AddSprite of this build; furniture, pickups and monsters all follow it.
  s.SpriteLast = 0;

  r.RoomColor = MapColor(LAYER_WORLD, x, y);
  // Colours 8 to 15 fold onto 0 to 7 and 5 becomes 1; the rest stay as they are. Colour 12 gives
  // shade 4, colour 3 gives 3.
  r.RoomShade =
      r.RoomColor == 5 ? 1 : (r.RoomColor >= 8 && r.RoomColor <= 15 ? r.RoomColor - 8 : r.RoomColor);
  if (r.RoomColor == 6) r.Raining = true;

  const int extra = MapCode(LAYER_EXTRAS, x, y);
  // Code 14 has two fixed pieces whatever the room's position, and further down a monster as well.
  if (extra == 14) {
    AddSprite(68, 48, ClassFurniture, Defs.DefBlock, 303, 0, 0);
    AddSprite(94, 112, ClassFurniture, Defs.DefBig, 303, 0, 0);
  } else {
    const int shape = (x + y) % 5;
    for (const ExtraPiece& row : kExtras)
      if (row.extra == extra && row.shape == shape)
        AddSprite(row.at.x, row.at.y, ClassFurniture, Defs.DefBlock, row.at.kind, 0, 0);
  }

  switch (r.RoomKind) {
    case 167: p.KeyTimer = -1.0f; break;
    case 168:
    case 204:
    case 220:
      // The 0 in each piece is a filler: only the position is used, and CornerKind gives the kind.
      for (const Piece& at : {Piece{48, 48, 0}, Piece{118, 48, 0}, Piece{48, 112, 0}, Piece{118, 112, 0}})
        AddSprite(at.x, at.y, ClassFurniture, Defs.DefBlock, CornerKind(r.RoomColor), 0, 0);
      break;
    case 184:
      p.KeyTimer = -1.0f;
      // The slot is kept because a rune in this room takes the same spot and frees it below.
      s.PinataSlot = AddSprite(80, 80, ClassPickup, Defs.DefBlock, 7, 0, 0);
      break;
    case 187:
      for (const Piece& at : {Piece{64, 64, 0}, Piece{112, 64, 0}, Piece{64, 112, 0}, Piece{112, 112, 0}})
        AddSprite(at.x, at.y, ClassFurniture, Defs.DefSmall, 10, 0, 0);
      break;
    case 205: AddSprite(80, 80, ClassFurniture, Defs.DefBlock, 210, 0, 0); break;
    case 212:
    case 213:
    case 214:
    case 215:
      if (r.RoomColor == 2) AddSprite(80, 88, ClassFurniture, Defs.DefSmall, 10, 0, 0);
      break;
    default: break;
  }
  if (x == ALTAR_ROOM_X && y == ALTAR_ROOM_Y)
    for (int k = 0; k < RUNE_COUNT; ++k)
      if (p.RuneOnAltar[k] >= 0)
        AddSprite(ALTAR_RUNES[k].x, ALTAR_RUNES[k].y, ClassFurniture, Defs.DefBlock, ALTAR_RUNES[k].type, 0,
                  0);

  const Place& loot = kLootPlaces[mojo::RndRow(std::size(kLootPlaces))];
  const int px = loot.x, py = loot.y;

  // The safe room also keeps its RoomUnseen flag, since the line that clears it lies inside this
  // branch.
  if (!(x == r.SafeRoomX && y == r.SafeRoomY)) {
    if (r.RoomUnseen.Get(x, y))
      for (const LootRow& row : kLoot)
        if (row.extra == extra) AddSprite(px, py, ClassPickup, Defs.DefSmall, row.kind, 0, 0);
    // Not tied to RoomUnseen, unlike the loot, so this monster is back each time the room is
    // built.
    if (extra == 12 || extra == 14) {
      // Truncated after the multiplication, so the position is any whole number from 64 up to 95,
      // not a multiple of 16.
      const int mx = int(Rnd(4.0, 6.0) * 16);
      const int my = int(Rnd(4.0, 6.0) * 16);
      AddSprite(mx, my, ClassMonster, Defs.DefSmall, 2, 0, 0);
    }
    // Cleared after the loot test and whether or not the loot is taken: what the hero leaves
    // behind is gone at the next visit.
    r.RoomUnseen.Set(x, y, false);

    const int content = MapCode(LAYER_CONTENT, x, y);
    const int qx = PickHalf();
    const int qy = PickHalf();
    bool runeRoom = false;
    // Codes 40 to 47 become pickup kinds 10 to 17 across this branch and the next; 43, for
    // example, gives kind 13.
    if (content >= 40 && content <= 45) {
      AddSprite(qx, qy, ClassPickup, Defs.DefBlock, content - 30, 0, 0);
    } else if (content == 46 || content == 47) {
      AddSprite(qx, qy, ClassPickup, Defs.DefBlock, content - 30, 0, 0);
    } else if (content == 48) {
      AddSprite(80, 80, ClassPickup, Defs.DefBlock, 0, 0, 0);
    } else if (content >= 50 && content <= 54) {
      AddSprite(80, 80, ClassPickup, Defs.DefBlock, content - 49, 0, 0);
      // The rune lies at (80, 80), where kind 184 has just put its own pickup, so that one gives
      // way.
      if (s.PinataSlot >= 0) s.SpriteClass[s.PinataSlot] = ClassFree;
      runeRoom = true;
    }

    // Drawn apart from the pickup's spot, so a monster can stand on the pickup.
    const int mx = PickHalf();
    const int my = PickHalf();
    // A rune's room gets no monster from the content colour; the one for extras 12 and 14 is
    // already in place.
    if (!runeRoom && content > 0) {
      const int m = MapColor(LAYER_CONTENT, x, y);
      Print("monster color:" + Str(m));
      if (m == 6) {
        AddSprite(mx, my, ClassMonster, Defs.DefSmall, (x + y) % 2 ? 7 : 8, 0, 0);
      } else if (m == 12) {
        // The parity of x + y is fixed for a room, so it shows the same kind of monster at each
        // visit; only the positions change.
        if ((x + y) % 2 == 0) {
          AddSprite(mx, my, ClassMonster, Defs.DefSmall, 5, 0, 0);
        } else {
          const bool a = Rnd(100.0) < 50;
          const bool b = Rnd(100.0) < 50;
          // The two tosses pick one of the four rows: both true gives row 0, the monsters at (64,
          // 64) and (96, 96).
          for (const Place& at : kPairs[a ? (b ? 0 : 1) : (b ? 2 : 3)]) {
            const int slot = AddSprite(at.x, at.y, ClassMonster, Defs.DefSmall, 1, 0, 0);
            const int dir = int(Rnd(2.0));
            // A negative slot means no sprite was added, and writing through it would miss the
            // table.
            if (slot >= 0) s.SpriteDir[slot] = dir;
          }
        }
      } else {
        for (const MonsterRow& row : kMonsters)
          if (row.colour == m) {
            AddSprite(mx, my, ClassMonster, Defs.DefSmall, row.kindA, 0, 0);
            if (row.kindB >= 0) AddSprite(mx, my, ClassMonster, Defs.DefSmall, row.kindB, 0, 0);
          }
      }
    }
  }

  Print("room type:" + Str(r.RoomColor));

  // A start cell on the room's edge moves the hero on into the next room, which is then
  // built in full; this room's build stops there.
  for (int j = 0; j < ROOM_CELLS; ++j)
    for (int i = 0; i < ROOM_CELLS; ++i)
      if (!BuildCell(i, j, placeHero)) return;

  // Not reached when BuildCell cuts the build short, so an abandoned room does not start its
  // sound.
  if (Hooks.RoomSound) Hooks.RoomSound();
}

// Fills one cell's block and floor height and adds its sprites. Returns false only when placing
// the hero has led into another room; the caller must then stop at once.
bool GameState::BuildCell(int i, int j, bool placeHero) {
  RoomState& r = Room;
  const int code = TemplateCode(i, j);
  // 255 marks a cell without a floor block, and an empty template cell keeps it.
  r.SetBlock(i, j, 255);
  if (code < 1) {
    r.SetFloor(i, j, 0);
    return true;
  }
  r.SetBlock(i, j, FloorPattern(r.RoomColor, (i % 2 == 0) && (j % 2 == 0)));
  // 15 is ground level, as the height below is (15 - h) * 6.
  int h = 15;
  if (r.RoomKind == 216 || r.RoomKind == 217) {
    r.SetBlock(i, j, 20);
    // In these two kinds the template's colour gives the cell's height: 15 gives 0, 10 gives 30
    // and 0 gives 90. Clamping keeps the result within 0 to 90.
    h = MapColor(r.TemplateLayer, r.TemplateX + i, r.TemplateY + j);
    if (h < 0) h = 0;
    if (h > 15) h = 15;
  }
  const int height = (15 - h) * 6;

  // Runs once per build, at cell (5, 5), and not at all if the template is empty there, because of
  // the return above.
  if (i == 5 && j == 5 && r.MapX == Progress.KeyRoomX && r.MapY == Progress.KeyRoomY) {
    AddSprite(80, 88, ClassPickup, Defs.DefBlock, 6, 0, 0);
    // Called after the sprite is added: the next key room is settled as soon as this key is shown,
    // not when it is taken.
    RandomKey();
  }

  const int x = CELL_UNITS * i, y = CELL_UNITS * j;
  const CellRule rule = CellRuleFor(code, r.RoomColor, i, j, r.MapX * r.MapY);
  switch (rule.what) {
    case CellRule::FLOOR: break;
    // Takes back the floor pattern set above; the floor height is still written at the end.
    case CellRule::VOID: r.SetBlock(i, j, 255); break;
    case CellRule::BLOCK: AddSprite(x, y, rule.cls, Defs.DefBlock, rule.kind, 0, 0); break;
    case CellRule::FURNITURE: {
      const int def = rule.def == CellRule::TALL   ? Defs.DefTall
                      : rule.def == CellRule::WIDE ? Defs.DefWide
                                                   : Defs.DefSmall;
      const int kind = rule.kind + (rule.floorBased ? FloorBase(r.RoomColor) : 0);
      const int slot = AddSprite(x + rule.dx, y + rule.dy, ClassFurniture, def, kind, 0, 0);
      if (slot >= 0) Sprites.SpriteHeight[slot] = height;
      // A mark replaces only low block numbers, so the 20 of kinds 216 and 217 stays. MARK below
      // is stricter and stops at 3.
      if (rule.mark > 0 && r.Block(i, j) <= 9) r.SetBlock(i, j, rule.mark);
      break;
    }
    case CellRule::MARK:
      if (r.Block(i, j) <= 3) r.SetBlock(i, j, rule.mark);
      break;
    case CellRule::DECOR: AddSprite(x, y, ClassDecor, Defs.DefBlock, rule.kind, 0, 0); break;
    case CellRule::HERO_START:
      // Without placeHero the start cell leaves the hero's position and ManStart untouched.
      if (placeHero) {
        const int hero = Sprites.HeroSlot;
        r.ManStartX = x;
        r.ManStartY = y;
        Print("man start:" + Str(float(i)) + " " + Str(float(j)));
        if (SpriteTable::InTable(hero)) {
          Sprites.SpriteX[hero] = float(r.ManStartX + 6);
          Sprites.SpriteY[hero] = float(r.ManStartY + 6);
          PlaceSprite(hero);
          // Room may now describe the next room, so this must return before SetFloor below writes
          // this cell's height into it.
          if (CheckMapPos(hero)) return false;
        }
      }
      break;
  }
  r.SetFloor(i, j, height);
  return true;
}

}  // namespace my2dApp
