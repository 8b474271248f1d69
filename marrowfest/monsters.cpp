// Monsters and the hero's shot in the sprite pass: each monster kind is drawn and then makes
// its move of the pass (aim, turn, step, spawn, fire, explode); the shot spins and flies.
#include <cmath>
#include <iterator>

#include "marrowfest/spritedraw.h"
#include "platform/random.h"

namespace my2dApp {

namespace {

using mojo::Rnd;

// One monster's turn in the pass: the anchor (X, Y), the raw projected position (SX, SY)
// and the rules every kind shares.
struct Turn {
  MyWindow& w;
  mojo::Canvas& c;
  int slot;
  float X, Y, SX, SY;
  int64_t t;  // PageTicks

  GameState& g() const { return w.Game; }
  int& Dir() const { return g().Sprites.SpriteDir[size_t(slot)]; }
  bool DirValid() const { return DirNamed(Dir()); }
  void Ink(int colour) const { w.Ink(c, colour); }
  void Draw(Sheet sheet, int glyph, int cw, int ch, Form form, float x, float y, float width,
            float height) const {
    DrawBlock(w, c, sheet, glyph, cw, ch, form, x, y, width, height);
  }
  void Shadow(float x, float y, int glyph = 8) const { DrawShadow(w, c, x, y, glyph); }
  // One world unit in the monster's direction; false when refused or without a direction.
  bool Step() const { return DirValid() && g().MoveMonsterSprite(slot); }
  // Aim is a nudge, not a lock: SpriteAttractDir compares one axis picked at random and leaves the
  // direction alone when the two are level on it.
  void Aim() const { g().SpriteAttractDir(slot, g().Sprites.HeroSlot); }
  void RandomTurn() const { g().SpriteRandomDir(slot); }
  // A square test on room positions, less than 40 units on both axes, so a hero 39 away on each
  // counts and one 40 away on x alone does not.
  bool NearHero() const {
    const SpriteTable& s = g().Sprites;
    const int hero = s.HeroSlot;
    return std::fabs(s.SpriteX[size_t(slot)] - s.SpriteX[size_t(hero)]) < 40 &&
           std::fabs(s.SpriteY[size_t(slot)] - s.SpriteY[size_t(hero)]) < 40;
  }
  // The blinking hat of kinds 3, 4 and 5.
  void Hat(float x, float y) const {
    // Seven frames of 5 ticks: p 0 to 3 shows glyphs 133 to 136, then p 4 to 6 goes back through
    // 136, 135 and 134 mirrored. The mirrored part sets ink 7; the first part keeps the ink the
    // caller left.
    const int p = int((t % 35) / 5);
    if (p <= 3) {
      Draw(Sheet::Mon, 133 + p, 1, 1, Form::Exact, x, y, 16, 16);
    } else {
      Ink(7);
      Draw(Sheet::Mon, 140 - p, 1, 1, Form::ExactMirrored, x, y, 16, 16);
    }
  }
  // Two forms by the direction: `plain` for the directions listed, mirrored for the rest.
  static Form By(bool plain, bool inset = false) {
    if (inset) return plain ? Form::Inset : Form::InsetMirrored;
    return plain ? Form::Exact : Form::ExactMirrored;
  }
  void Add(int x, int y, int kind, int def) const {
    g().AddSprite(x, y, kind >= 60 ? ClassPickup : ClassMonster, def, kind, 0, 0);
  }
  int Small() const { return g().Defs.DefSmall; }
};

// Moves before drawing, so the glyph shows the new direction, while X and Y were copied before the
// step and place it where it stood.
void Chaser(Turn& m) {
  m.Aim();
  m.Step();
  static constexpr int kColours[] = {6, 14, 10, 14};
  m.Ink(kColours[mojo::RndRow(std::size(kColours))]);
  // A frame lasts 5 ticks and is two cells wide: at tick 12, f is 2 and the glyph for directions 0
  // and 1 is 4 + 4 = 8.
  const int f = int(double(m.t) * 0.2) % 4;
  const int dir = m.Dir();
  if (!m.DirValid()) return;
  const int glyph = (dir < 2 ? 4 : 36) + 2 * f;
  m.Draw(Sheet::Dressing, glyph, 2, 2, Turn::By(dir == 0 || dir == 3), m.X - 6, m.Y - 10, 32, 32);
}

// Turret glyph by phase 0..39; 248 and above are two cells wide.
constexpr int kTurretGlyphs[] = {242, 243, 243, 244, 244, 245, 245, 246, 246, 247, 247, 248, 250, 248,
                                 250, 248, 250, 248, 250, 248, 248, 248, 247, 247, 246, 246, 245, 245,
                                 244, 244, 243, 243, 242, 242, 242, 242, 242, 242, 242, 242};

void Turret(Turn& m) {
  SpriteTable& s = m.g().Sprites;
  m.Shadow(m.X - 9, m.Y + 14, 2);
  // The phase advances every 10 ticks, 400 for a round, and SpritePhase shifts it, so turrets with
  // different values are out of step.
  const int b =
      int((int64_t(double(m.t) * 0.1) + s.SpritePhase[size_t(m.slot)]) % int64_t(std::size(kTurretGlyphs)));
  const int dir = m.Dir();  // the picture shows the side chosen before a shot
  // Phase 18 lasts 10 ticks and the chance is drawn anew on each pass in it. A shot flips the
  // side: from direction 0 it adds kind 11 and turns to 1, otherwise it adds kind 12 and turns to
  // 0, with the bolt starting 14 units out along its own path.
  if (b == 18 && Rnd(100.0) < 10) {
    const float x = s.SpriteX[size_t(m.slot)], y = s.SpriteY[size_t(m.slot)];
    if (dir != 0) {
      m.Add(int(x), int(y + 14), 12, m.Small());
      m.Dir() = 0;
    } else {
      m.Add(int(x + 14), int(y), 11, m.Small());
      m.Dir() = 1;
    }
  }
  // A negative SpritePhase can make the remainder negative; such a phase shows the first glyph.
  const int glyph = kTurretGlyphs[b < 0 ? 0 : b];
  const Form form = Turn::By(dir == 0);
  if (glyph >= 248)
    m.Draw(Sheet::Spectrum16, glyph, 2, 1, form, dir == 0 ? m.X - 1 : m.X - 16, m.Y + 6, 32, 16);
  else m.Draw(Sheet::Spectrum16, glyph, 1, 1, form, m.X - 1, m.Y + 6, 16, 16);
}

// Alternates every 5 ticks between aiming at the hero and wandering, so it closes in unevenly; the
// step follows the turn.
void Dropper(Turn& m) {
  const int f = int(double(m.t) * 0.2) % 4;
  if (f == 0 || f == 2) {
    m.Draw(Sheet::Critter, 64, 2, 2, Form::Exact, m.X - 6, m.Y - 10, 32, 32);
    m.Aim();
  } else {
    m.Draw(Sheet::Critter, 66, 2, 2, Turn::By(f == 1), m.X - 6, m.Y - 10, 32, 32);
    m.RandomTurn();
  }
  m.Step();
  if (Rnd(100.0) < 4) {
    const SpriteTable& s = m.g().Sprites;
    m.Add(int(s.SpriteX[size_t(m.slot)]), int(s.SpriteY[size_t(m.slot)]), 60, m.g().Defs.DefBlock);
  }
}

void Creeper(Turn& m) {
  m.Shadow(m.X - 10, m.Y + 14);
  const int g = m.t % 12 < 6 ? 1 : 0;
  const int dir = m.Dir();
  if (m.DirValid())
    m.Draw(Sheet::Dressing, (dir < 2 ? 96 : 98) + g, 1, 1, Turn::By(dir == 0 || dir == 3), m.SX - 2,
           m.SY - 10, 16, 16);
  m.Hat(m.X, m.Y + 1);
  // Keeps pace with a moving hero but steps only on each fourth tick while he stands still.
  if (m.g().Hero.HeroMoving || m.t % 4 == 0) {
    m.Aim();
    m.Step();
  }
  // Adds another of its own kind at a fixed spot; the count limit keeps this from running on.
  if (m.g().Sprites.MonsterCount <= 2 && Rnd(100.0) < 3) m.Add(80, 80, 3, m.Small());
}

void Charger(Turn& m) {
  m.Shadow(m.X - 10, m.Y + 14);
  const int a = int(2 * ((m.t % 18) / 6));
  switch (m.Dir()) {
    case 0: m.Draw(Sheet::Critter, a, 2, 2, Form::ExactMirrored, m.SX - 9, m.SY - 16, 32, 32); break;
    case 1: m.Draw(Sheet::Critter, a, 2, 2, Form::Exact, m.SX - 7, m.SY - 16, 32, 32); break;
    case 2: m.Draw(Sheet::Critter, a + 32, 2, 2, Form::Exact, m.SX - 7, m.SY - 14, 32, 32); break;
    case 3: m.Draw(Sheet::Critter, a + 32, 2, 2, Form::ExactMirrored, m.SX - 7, m.SY - 14, 32, 32); break;
    default: break;
  }
  m.Hat(m.X, m.Y + 5);
  // Runs straight until refused, with a 2 in 100 chance per step to aim earlier. A refused step or
  // a missing direction ends in Aim, so it can get going again on a later pass.
  if (m.Step()) {
    if (Rnd(100.0) < 2) m.Aim();
  } else {
    m.Aim();
  }
}

void Lurker(Turn& m) {
  m.Shadow(m.X - 10, m.Y + 14);
  const float j = float(int(Rnd(-2.0, 2.0)));
  const int dir = m.Dir();
  const bool upright = dir == 1 || dir == 3;
  const bool near = m.NearHero();
  if (m.DirValid()) {
    const int glyph = near ? int(2 * ((m.t % 24) / 6)) : 0;
    const float shiver = near ? 0.0f : j;
    if (upright) m.Draw(Sheet::Mon, glyph, 2, 2, Form::Exact, m.SX - 7, m.SY - 14 + shiver, 32, 32);
    else m.Draw(Sheet::Mon, glyph, 2, 2, Form::ExactMirrored, m.SX - 9, m.SY - 16 + shiver, 32, 32);
  }
  // Moves only near the hero. The step comes first and so uses the aim of an earlier pass.
  if (near) {
    m.Step();
    m.Aim();
  }
  m.Hat(m.X, (m.t % 35) / 5 <= 3 ? m.Y + j : m.Y);
}

void Wanderer(Turn& m) {
  m.Shadow(m.X - 10, m.Y + 14);
  const int dir = m.Dir();
  if (m.DirValid()) {
    const bool upright = dir == 1 || dir == 3;
    const Form form = Turn::By(upright);
    const int body = 8 + int(2 * ((m.t % 12) / 6));
    const int strip = 144 + 2 * int(2 * std::fmod(double(m.t) * 0.03, 1.0));
    if (upright) m.Draw(Sheet::Mon, body, 2, 2, form, m.SX - 7, m.SY - 14, 32, 32);
    else m.Draw(Sheet::Mon, body, 2, 2, form, m.SX - 9, m.SY - 16, 32, 32);
    m.Draw(Sheet::Mon, strip, 2, 1, form, m.SX - 9, m.SY - 12, 32, 16);
  }
  // RandomTurn itself acts in under a third of its calls, so about half of these tenth ticks leave
  // the direction alone.
  if (m.t % 10 == 0) {
    if (Rnd(100.0) < 30) m.Aim();
    else m.RandomTurn();
  }
  m.Step();
}

// Legs and body of the strider and the trooper by direction: leg glyph base, leg x and y,
// body x and y (offsets from the anchor); mirrored for directions 0 and 2.
struct WalkerPose {
  int legs, legX, legY, bodyX, bodyY;
};

// Legs are drawn first and the body over them. The array sizes are tied to DIR_STEPS so that a
// direction which passes DirValid can index both.
template <size_t N>
void DrawWalker(Turn& m, const WalkerPose (&poses)[N], int legFrame, const int (&bodies)[N]) {
  static_assert(N == DIR_STEPS.size(), "a pose and a body for each direction");
  const int dir = m.Dir();
  if (!m.DirValid()) return;
  const WalkerPose& p = poses[dir];
  const bool plain = dir == 1 || dir == 3;
  m.Draw(Sheet::Mon, p.legs + 2 * legFrame, 2, 1, Turn::By(plain), m.X + float(p.legX), m.Y + float(p.legY),
         32, 16);
  m.Draw(Sheet::Mon, bodies[dir], 2, 2, Turn::By(plain, true), m.X + float(p.bodyX), m.Y + float(p.bodyY), 32,
         32);
}

void Strider(Turn& m) {
  m.Ink(15);
  m.Shadow(m.X - 8, m.Y + 11);
  static constexpr WalkerPose kPoses[] = {
      {40, -8, 5, -7, -15}, {40, -8, 5, -9, -15}, {32, -8, 8, -9, -10}, {32, -9, 8, -9, -10}};
  const int L = int(std::fmod(double(m.t) * 0.4, 24.0) / 6);
  const int B = m.t % 60 < 30 ? 148 : 0;
  const int bodies[] = {B + 12, B + 12, B + 14, B + 14};
  DrawWalker(m, kPoses, L, bodies);
  if (m.t % 2 != 0) return;
  // On even ticks it tries a step with a chance of 60 in 100. When that draw fails, or the step is
  // refused, it gets a random turn instead.
  if (Rnd(100.0) >= 40 && m.DirValid() && m.Step()) return;
  m.RandomTurn();
}

// The trooper's and the tumbler's moves: on, but for each 40th tick, else aim.
void MarchOrAim(Turn& m) {
  if (m.t % 40 != 0 && m.Step()) return;
  m.Aim();
}

void Trooper(Turn& m) {
  m.Ink(15);
  m.Shadow(m.X - 8, m.Y + 11);
  static constexpr WalkerPose kPoses[] = {
      {40, -8, 5, -8, -15}, {40, -8, 5, -9, -15}, {32, -8, 8, -9, -17}, {32, -9, 8, -8, -17}};
  const int L = int(std::fmod(double(m.t) * 0.6, 24.0) / 6);
  const float h = m.t % 60 < 30 ? -1.0f : 0.0f;
  const int bodies[] = {56 + 2 * L, 56 + 2 * L, 48 + 2 * L, 48 + 2 * L};
  DrawWalker(m, kPoses, L, bodies);
  switch (m.Dir()) {
    case 0: m.Draw(Sheet::Heads, 10, 2, 2, Form::Inset, m.X - 8, m.Y + h - 22, 32, 32); break;
    case 1: m.Draw(Sheet::Heads, 10, 2, 2, Form::InsetMirrored, m.X - 9, m.Y + h - 22, 32, 32); break;
    case 2: m.Draw(Sheet::Heads, 8, 2, 2, Form::Inset, m.X - 8, m.Y + h - 19, 32, 32); break;
    case 3: m.Draw(Sheet::Heads, 8, 2, 2, Form::InsetMirrored, m.X - 10, m.Y + h - 19, 32, 32); break;
    default: break;
  }
  MarchOrAim(m);
}

void Bomb(Turn& m) {
  m.Ink(15);
  int q = int(4 * std::sin(double(m.t) * 0.05));
  if (m.NearHero()) {
    q = int(5 * std::sin(double(m.t) * 0.4));
    // Only this pass still shows the bomb: type 10 makes the slot Remains from the next one on.
    // The hero loses 100 health wherever he stands within NearHero's square.
    if (Rnd(100.0) < 3) {
      m.g().Sprites.SpriteType[size_t(m.slot)] = 10;
      m.w.SetupParticles(int(m.X), int(m.Y), 7, 0);
      m.g().Progress.Health -= 100;
    }
  }
  // Grows upwards: y falls by q while the size gains q, so the bottom edge stays at Y + 30, and
  // moving left by half of q keeps it centred.
  m.Draw(Sheet::Heads, 10, 2, 2, Form::Inset, m.X - 8 - float(q / 2), m.Y - 3 - float(q), float(33 + q),
         float(33 + q));
}

void Remains(Turn& m) {
  m.Ink(15);
  m.Draw(Sheet::Heads, 32, 2, 2, Form::Inset, m.X - 8, m.Y - 3, 32, 32);
}

void Bolt(Turn& m) {
  // The kind alone sets the course, 11 along direction 0 and 12 along 1, whatever direction the
  // slot held before.
  m.Dir() = m.g().Sprites.SpriteType[size_t(m.slot)] == 11 ? 0 : 1;
  const float size = float(int(std::sin(double(m.t)) + 14));
  m.Draw(Sheet::Mon, 199, 1, 1, Form::Exact, m.X - 1, m.Y, size, size);
  if (!m.Step()) m.g().Sprites.SpriteClass[size_t(m.slot)] = ClassFree;
}

// Holds the rows of kinds 13 and 14, so that the table's index stays the kind.
void Inert(Turn&) {}

void Tumbler(Turn& m) {
  static constexpr Form kTurns[] = {Form::Inset, Form::Turn90, Form::Turn180, Form::Turn270};
  m.Shadow(m.X - 10, m.Y + 15);
  m.Ink(15);
  const double u = double(m.t) * 0.1;
  const int r = int((int64_t(double(m.t) * 0.2) + m.g().Sprites.SpritePhase[size_t(m.slot)]) %
                    int64_t(std::size(kTurns)));
  m.Draw(Sheet::Critter, 68, 2, 2, kTurns[r < 0 ? 0 : r], m.X - 9, m.Y - 2, float(30 + 2 * std::sin(u)),
         float(30 + 2 * std::cos(u)));
  MarchOrAim(m);
}

// One row per monster kind.
constexpr void (*kMonsterKinds[])(Turn&) = {
    Chaser,  Turret, Dropper, Creeper, Charger, Lurker, Wanderer, Strider,
    Trooper, Bomb,   Remains, Bolt,    Bolt,    Inert,  Inert,    Tumbler,
};

}  // namespace

void MyWindow::RunMonster(mojo::Canvas& canvas, int slot, int x, int y) {
  const SpriteTable& s = Game.Sprites;
  const int kind = s.SpriteType[size_t(slot)];
  Ink(canvas, 15);
  // Kind 16, which CheckSkullMove gives to a shot monster of kind 3, 4 or 5, lies past the table:
  // it is neither drawn nor moved.
  if (kind < 0 || kind >= int(std::size(kMonsterKinds))) return;
  Turn m{*this,
         canvas,
         slot,
         float(x),
         float(y),
         s.SpriteScreenX[size_t(slot)],
         s.SpriteScreenY[size_t(slot)],
         Flow.PageTicks};
  kMonsterKinds[kind](m);
}

void MyWindow::RunShot(mojo::Canvas& canvas, int slot, int x, int y) {
  Ink(canvas, 15);
  const ShotFrame& f = SHOT_FRAMES[size_t(int(double(Flow.PageTicks) * 0.3) % int(SHOT_FRAMES.size()))];
  // The bob shifts only the picture; CheckSkullMove tests the sprite's box. That call comes after
  // the drawing and may free the slot.
  const float bob = float(int(8 * std::sin(double(Flow.ElapsedMs) * 0.03)));
  DrawBlock(*this, canvas, Sheet::Heads, f.glyph, 1, 1, f.mirrored ? Form::ExactMirrored : Form::Exact,
            float(x), float(y) + bob, 16, 16);
  Game.CheckSkullMove(slot);
}

}  // namespace my2dApp
