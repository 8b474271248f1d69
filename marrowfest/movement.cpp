// Moving sprites through a room: the hero's move with its pickups and contacts, the shot's
// flight, monster steps, and leaving the room across an edge.
#include <algorithm>

#include "marrowfest/gamestate.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {

using mojo::Rnd;

// Template cell codes that sprites other than the hero may step onto, used by StepSprite;
// CheckMove does not ask here but goes by boxes and Block.
bool Walkable(int code) {
  switch (code) {
    case 128:
    case 162:
    case 163:
    case 169:
    case 178:
    case 179: return true;
    default: return false;
  }
}

// One unit along a direction code; false for a code that names none.
bool DirStep(int dir, int& dx, int& dy) {
  if (!DirNamed(dir)) return false;
  dx = DIR_STEPS[size_t(dir)].dx;
  dy = DIR_STEPS[size_t(dir)].dy;
  return true;
}

bool Blocks(int cls) { return cls == ClassFurniture || cls == ClassWall || cls == ClassSolid; }

// The cell of a room position; positions left of or above the room have none.
bool CellOf(float x, float y, int& cx, int& cy) {
  // Tested before the casts, which cut towards zero: -5 would otherwise land in cell 0. The factor
  // is 1/16, so position 37 is in cell 2.
  if (x < 0 || y < 0) return false;
  cx = int(x * 0.0625f);
  cy = int(y * 0.0625f);
  return RoomState::InRoom(cx, cy);
}

// The probe is the sprite's box moved by (dx, dy).
void ProbeMoved(GameState& g, int slot, int dx, int dy) {
  // The probe is shared state in Room that ProbeMeets reads and CheckMonsterCanMove also
  // overwrites, so it is set right before each loop that uses it.
  const SpriteTable& s = g.Sprites;
  RoomState& r = g.Room;
  r.ProbeX1 = s.SpriteBoxX1[slot] + dx;
  r.ProbeY1 = s.SpriteBoxY1[slot] + dy;
  r.ProbeX2 = s.SpriteBoxX2[slot] + dx;
  r.ProbeY2 = s.SpriteBoxY2[slot] + dy;
}

}  // namespace

bool GameState::ProbeMeets(int k) const {
  // The edges are inclusive: a box ending at 16 meets one that begins at 16.
  const SpriteTable& s = Sprites;
  const RoomState& r = Room;
  return r.ProbeX1 <= s.SpriteBoxX2[k] && s.SpriteBoxX1[k] <= r.ProbeX2 && r.ProbeY1 <= s.SpriteBoxY2[k] &&
         s.SpriteBoxY1[k] <= r.ProbeY2;
}

void GameState::ClearContent() { SetMapCode(LAYER_CONTENT, Room.MapX, Room.MapY, 0); }

bool GameState::LeavesWorld(float x, float y) const {
  // These limits and their order match CheckMapPos, x before y, so a corner counts as a sideways
  // exit in both. They have to change together.
  int stepX = 0, stepY = 0;
  if (x < 18) stepX = -1;
  else if (x > 155) stepX = 1;
  else if (y < 18) stepY = -1;
  else if (y > 155) stepY = 1;
  else return false;
  return !WorldFlags::InWorld(Room.RoomX + stepX, Room.RoomY + stepY);
}

// Contacts come before the move and stand even when it is refused: a pickup met ahead of a wall in
// slot order is still taken. Returns true only when the sprite has moved.
bool GameState::CheckMove(int dx, int dy, int slot) {
  if (!SpriteTable::InTable(slot)) return false;
  SpriteTable& s = Sprites;
  ProgressState& p = Progress;
  RoomState& r = Room;
  auto call = [](const auto& hook, auto... args) {
    if (hook) hook(args...);
  };
  ProbeMoved(*this, slot, dx, dy);

  for (int k = 0; k <= s.SpriteLast; ++k) {
    const int cls = s.SpriteClass[k];
    if (cls != ClassPickup && cls != ClassMonster && !Blocks(cls)) continue;
    if (!ProbeMeets(k)) continue;
    const int kind = s.SpriteType[k];
    if (cls == ClassPickup) {
      if (kind == 0) {
        call(Hooks.PickupSound);
        ClearContent();
        s.SpriteClass[k] = ClassFree;
        p.Health = std::clamp(p.Health + 200, 0, 1000);
        call(Hooks.SetupParticles, 6, 35, 3, 0);
        p.BorderColor = 4;
        p.EventCode = 6;
      } else if (kind >= 1 && kind <= 5) {
        call(Hooks.PickupSound);
        ClearContent();
        // Kinds 1 to 5 are runes 0 to 4. Set before the RuneScene hook, which gets no arguments.
        p.RuneTaken = kind - 1;
        mojo::Print("rune:" + mojo::Str(p.RuneTaken));
        p.Health += 100;
        s.SpriteClass[k] = ClassFree;
        call(Hooks.RuneScene);
      } else if (kind == 6) {
        call(Hooks.PickupSound);
        p.BorderColor = 6;
        // Furniture of kind 0 gives way only once this has counted up from 0; at -1 or less it
        // stays shut.
        p.KeyTimer = 0;
        s.SpriteClass[k] = ClassFree;
      } else if (kind == 7) {
        p.EventCode = 3;
        return false;
      } else if (kind >= 10 && kind <= 16) {
        call(Hooks.PickupSound);
        p.TimeLeft += float(kind * 5);
        p.BorderColor = 4;
        p.EventCode = 12;
        ClearContent();
        s.SpriteClass[k] = ClassFree;
      } else if (kind == 17) {
        call(Hooks.PickupSound);
        p.TimeLeft += 1000;
        p.EventCode = 14;
        ClearContent();
        s.SpriteClass[k] = ClassFree;
      } else if (kind >= 100 && kind <= 107) {
        call(Hooks.SetupParticles, 6, 35, 9, kind <= 106 ? kind + 14 : 130);
        p.BorderColor = 4;
        p.ShakeAmount = 5;
        call(Hooks.PickupSound);
        // An even chance of time or health: kind 100 gives 60 time or 50 health.
        if (Rnd(100.0) < 50) p.TimeLeft += float(kind) * 0.6f;
        else p.Health = int(std::clamp(float(p.Health) + float(kind) * 0.5f, 0.0f, 1000.0f));
        ClearContent();
        s.SpriteClass[k] = ClassFree;
      }
    } else if (cls == ClassMonster) {
      // While FiestaRooms is 0 or more, touching a monster removes it and costs nothing; new
      // particles start only when the last ones are gone.
      if (p.FiestaRooms >= 0) {
        p.EventCode = 11;
        if (Particles.ParticlesAlive == 0) call(Hooks.SetupParticles, 30, 50, 1, 0);
        s.SpriteClass[k] = ClassFree;
      } else if (kind == 16) {
        // harmless
      } else if (kind == 2) {
        // Kind 2 mostly just stands in the way: 70 in 100 contacts refuse the move without harm,
        // the rest cost 2 health and 30 time.
        if (Rnd(100.0) < 70) return false;
        if (Rnd(100.0) < 30) call(Hooks.HurtSound);
        p.Health -= 2;
        p.TimeLeft -= 30;
      } else {
        p.Health -= 4;
        p.TimeLeft -= 10;
        if (Rnd(100.0) < 30) call(Hooks.HurtSound);
      }
    } else if (cls == ClassFurniture) {
      // Furniture of kind 0 yields to a key. From KeyTimer 0 each refused push adds one, so 35
      // pushes are refused and at 35 the way is free; other kinds always refuse.
      if (kind != 0) return false;
      if (p.KeyTimer <= -1) {
        p.EventCode = 1;
        return false;
      }
      if (p.KeyTimer <= 34) {
        p.KeyTimer += 1;
        return false;
      }
    } else {
      return false;  // wall or solid block
    }
  }

  // A call with no movement still runs the contacts above, then reports that nothing moved.
  if (dx == 0 && dy == 0) return false;
  const float nx = s.SpriteX[slot] + float(dx), ny = s.SpriteY[slot] + float(dy);
  int cx = 0, cy = 0;
  if (!CellOf(nx, ny, cx, cy) || r.Block(cx, cy) == 255) return false;
  if (slot == s.HeroSlot && LeavesWorld(nx, ny)) return false;

  s.SpriteX[slot] = nx;
  s.SpriteY[slot] = ny;
  // Without the hook ticks count as 0, so the walk frame then advances on every move; with it, on
  // even ticks only, through 0, 2 and so on up to 10.
  const int64_t ticks = Hooks.PageTicks ? Hooks.PageTicks() : 0;
  if (ticks % 2 == 0) {
    Hero.WalkFrame += 2;
    if (Hero.WalkFrame > 10) Hero.WalkFrame = 0;
  }
  s.SpriteX[slot] = float(int(s.SpriteX[slot]));
  s.SpriteY[slot] = float(int(s.SpriteY[slot]));
  PlaceSprite(slot);
  CheckMapPos(slot);
  return true;
}

void GameState::CheckSkullMove(int slot) {
  SpriteTable& s = Sprites;
  if (slot != s.ShotSlot || !SpriteTable::InTable(slot)) return;
  RoomState& r = Room;
  const int dx = s.SpriteDX[slot], dy = s.SpriteDY[slot];
  ProbeMoved(*this, slot, dx, dy);
  // Stays -1 while nothing is met; otherwise it is the third argument of the particle call, and
  // the last contact in slot order decides it.
  int hit = -1;
  for (int k = 1; k <= s.SpriteLast; ++k) {
    const int cls = s.SpriteClass[k];
    if (!ProbeMeets(k)) continue;
    int& kind = s.SpriteType[k];
    if (cls == ClassPickup) {
      if (kind >= 10 && kind <= 17) {
        ClearContent();
        s.SpriteClass[k] = ClassFree;
        s.SpriteClass[slot] = ClassFree;
        Progress.EventCode = 4;
        hit = 2;
      } else if (kind >= 100 && kind <= 107) {
        s.SpriteClass[k] = ClassFree;
        s.SpriteClass[slot] = ClassFree;
        Progress.EventCode = 13;
        hit = 2;
      } else if (kind == 7) {
        hit = 5;
        // The chance grows with RunesLeft: 10 in 100 at none, 40 at 5. Success hands over to
        // PinataScene and returns; a failed draw leaves the shot to end below.
        if (Rnd(100.0) < Progress.RunesLeft * 6 + 10) {
          if (Hooks.ShotSoundOff) Hooks.ShotSoundOff();
          if (SpriteTable::InTable(s.PinataSlot)) s.SpriteClass[s.PinataSlot] = ClassFree;
          s.SpriteClass[slot] = ClassFree;
          s.ShotSlot = -1;
          if (Hooks.PinataScene) Hooks.PinataScene();
          return;
        }
      }
    } else if (cls == ClassMonster) {
      mojo::Print("kind= " + mojo::Str(kind));
      hit = 6;
      if (kind == 9) {
        // The variable is a reference, so this changes the monster itself: a Bomb becomes a Chaser
        // from its next turn.
        kind = 0;
      } else if (kind == 15) {
        kind = Rnd(100.0) < 50 ? 4 : 3;
      } else if (kind == 3 || kind == 4 || kind == 5) {
        kind = 16;
        // Returns before the shot is ended, so it stays in flight after turning the monster
        // harmless, though it does not move on this pass.
        return;
      }
    } else if (Blocks(cls)) {
      hit = 2;
    }
  }
  int result = hit;
  int cx = 0, cy = 0;
  // A blocked or outside cell overrides the contact's result with 2.
  if (!CellOf(s.SpriteX[slot] + float(dx), s.SpriteY[slot] + float(dy), cx, cy) || r.Block(cx, cy) == 255)
    result = 2;
  mojo::Print("spr:" + mojo::Str(slot) + " me:" + mojo::Str(s.HeroSlot));
  if (result >= 0) {
    if (Hooks.ShotSoundOff) Hooks.ShotSoundOff();
    if (Hooks.SetupParticles) Hooks.SetupParticles(6, 35, result, 0);
    s.SpriteClass[slot] = ClassFree;
    s.ShotSlot = -1;
    return;
  }
  s.SpriteX[slot] = float(int(s.SpriteX[slot] + float(dx)));
  s.SpriteY[slot] = float(int(s.SpriteY[slot] + float(dy)));
  PlaceSprite(slot);
  CheckMapPos(slot);
}

namespace {

// A step of a sprite by (dx, dy). Sprites other than the hero go only onto walkable cells of
// the room's template (a cell outside the room is none); a monster's step is also refused
// at (0, 0) and into the box of a furniture, wall or solid sprite, and never moves the hero.
bool StepSprite(GameState& g, int dx, int dy, int slot, bool monster) {
  if (dx == 0 && dy == 0) return true;
  if (!SpriteTable::InTable(slot)) return false;
  SpriteTable& s = g.Sprites;
  const int nx = int(float(dx) + s.SpriteX[slot]);
  const int ny = int(float(dy) + s.SpriteY[slot]);
  const bool hero = slot == s.HeroSlot;
  // The sign tests come before the division, which would round a small negative position into cell
  // 0.
  if (!hero && (nx < 0 || ny < 0 || !Walkable(g.TemplateCode(nx / CELL_UNITS, ny / CELL_UNITS))))
    return false;
  if (monster && (!g.CheckMonsterCanMove(nx, ny, slot) || hero)) return false;
  s.SpriteX[slot] = float(nx);
  s.SpriteY[slot] = float(ny);
  g.PlaceSprite(slot);
  return true;
}

}  // namespace

bool GameState::MoveSpriteDir(int dx, int dy, int slot) { return StepSprite(*this, dx, dy, slot, false); }

bool GameState::MoveMonsterDir(int dx, int dy, int slot) { return StepSprite(*this, dx, dy, slot, true); }

bool GameState::MoveSprite(int slot) {
  int dx = 0, dy = 0;
  return SpriteTable::InTable(slot) && DirStep(Sprites.SpriteDir[slot], dx, dy) &&
         MoveSpriteDir(dx, dy, slot);
}

bool GameState::MoveMonsterSprite(int slot) {
  int dx = 0, dy = 0;
  return SpriteTable::InTable(slot) && DirStep(Sprites.SpriteDir[slot], dx, dy) &&
         MoveMonsterDir(dx, dy, slot);
}

// Places without checks for blocks or walkable cells; true means the hero crossed into another
// room, not that the placing worked.
bool GameState::MoveSprite(int x, int y, int slot) {
  if (!SpriteTable::InTable(slot)) return false;
  Sprites.SpriteX[slot] = float(x);
  Sprites.SpriteY[slot] = float(y);
  PlaceSprite(slot);
  return CheckMapPos(slot);
}

// The box is 16 units on a side, so x 32 covers 32 to 47. Pickups and other monsters do not block,
// so monsters can overlap.
bool GameState::CheckMonsterCanMove(int x, int y, int) {
  if (x == 0 && y == 0) return false;
  RoomState& r = Room;
  r.ProbeX1 = x;
  r.ProbeY1 = y;
  r.ProbeX2 = x + 15;
  r.ProbeY2 = y + 15;
  for (int k = 1; k <= Sprites.SpriteLast; ++k)
    if (Blocks(Sprites.SpriteClass[k]) && ProbeMeets(k)) return false;
  return true;
}

void GameState::SpriteRandomDir(int slot) {
  if (!SpriteTable::InTable(slot)) return;
  if (Rnd(100.0) < 30) Sprites.SpriteDir[slot] = int(mojo::RndRow(DIR_STEPS.size()));
}

void GameState::SpriteAttractDir(int slot, int target) {
  if (!SpriteTable::InTable(slot) || !SpriteTable::InTable(target)) return;
  SpriteTable& s = Sprites;
  // One axis per call, so the path zigzags. Codes 0 and 2 are for a target at greater and smaller
  // x, 1 and 3 at greater and smaller y. Being level on the chosen axis keeps the old direction.
  if (Rnd(100.0) < 50) {
    if (s.SpriteX[slot] > s.SpriteX[target]) s.SpriteDir[slot] = 2;
    else if (s.SpriteX[slot] < s.SpriteX[target]) s.SpriteDir[slot] = 0;
  } else {
    if (s.SpriteY[slot] > s.SpriteY[target]) s.SpriteDir[slot] = 3;
    else if (s.SpriteY[slot] < s.SpriteY[target]) s.SpriteDir[slot] = 1;
  }
}

bool GameState::CheckMapPos(int slot) {
  SpriteTable& s = Sprites;
  if (slot != s.HeroSlot || !SpriteTable::InTable(slot)) return false;
  const float x = s.SpriteX[slot], y = s.SpriteY[slot];
  int dx = 0, dy = 0, stepX = 0, stepY = 0;
  // Arrival lies inside the limits, so he does not cross straight back: 17 becomes 154 and 156
  // becomes 19.
  if (x < 18) dx = 137, stepX = -1;
  else if (x > 155) dx = -137, stepX = 1;
  else if (y < 18) dy = 137, stepY = -1;
  else if (y > 155) dy = -137, stepY = 1;
  else return false;
  // The world has no rooms beyond its edge: the hero stays.
  if (!WorldFlags::InWorld(Room.RoomX + stepX, Room.RoomY + stepY)) return false;
  // A back edge is crossed below 18, but its wall row's boxes end at 16: a hero on an odd
  // unit (17) stands clear of them. He crosses only where he could stand on 16.
  if (stepX < 0 || stepY < 0) {
    ProbeMoved(*this, slot, stepX, stepY);
    for (int k = 1; k <= s.SpriteLast; ++k) {
      const int cls = s.SpriteClass[k];
      const bool blocks =
          cls == ClassWall || cls == ClassSolid || (cls == ClassFurniture && s.SpriteType[k] != 0);
      if (blocks && ProbeMeets(k)) return false;
    }
  }
  MoveSpriteDir(dx, dy, slot);
  // He walks in steps of 2 from an even start: the crossing (137 units) keeps him on even
  // units by taking him one unit further in.
  float& across = stepX != 0 ? s.SpriteX[slot] : s.SpriteY[slot];
  // For example, 16 + 137 = 153 becomes 152, and 156 - 137 = 19 becomes 20.
  if (int(across) % 2 != 0) {
    across += across < 80 ? 1.0f : -1.0f;
    PlaceSprite(slot);
  }
  Room.RoomX += stepX;
  Room.RoomY += stepY;
  // Comes last, because it is given the room coordinates just updated.
  CreateMap(Room.RoomX, Room.RoomY, false);
  return true;
}

}  // namespace my2dApp
