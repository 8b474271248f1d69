// The particle pool: one burst at a time, drawn as turning glyphs or as bones.
#include <array>
#include <iterator>

#include "marrowfest/mywindow.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {

using mojo::Rnd;

// Where a burst's particles start, before the spread of their row is added.
enum class Origin { Screen, Hero, Shot, Point };

// A value drawn uniformly from [lo, hi); a row with lo == hi draws nothing and gives lo.
struct Spread {
  float lo, hi;
  float Draw() const { return lo == hi ? lo : float(Rnd(double(lo), double(hi))); }
};

// How the glyph is chosen: the first one half the time, one of three, or the caller's.
enum class Pick { Fixed, Coin, Three, Argument };

struct BurstKind {
  Origin origin;
  float baseX, baseY;  // Screen: the start point; Hero and Shot: added to the sprite's
  Spread x, y, dx, dy, size, grow, angle, spin;
  Pick pick;
  std::array<int, 3> glyphs;
  bool weightless;  // the burst floats: no gravity until the next setup
};

constexpr Spread K(float v) { return {v, v}; }

// One row per kind, 0..9. Kind 7's start point is the caller's (count, life).
constexpr BurstKind KINDS[] = {
    // clang-format off
  // origin          baseX baseY x           y          dx       dy           size      grow       angle    spin           pick            glyphs           weightless
    {Origin::Screen, 128,  100,  {-10, 10},  {-10, 10}, {-3, 3}, {-7, 0},     K(8),     {0, 0.3f}, {0, 1},  {-0.1f, 0.1f}, Pick::Coin,     {124, 121, 0},   false},  // 0
    {Origin::Hero,   8,    -16,  {-5, 5},    {-5, 5},   {-2, 2}, {-6, -3},    K(12),    K(0),      K(0),    K(0),          Pick::Coin,     {124, 121, 0},   false},  // 1
    {Origin::Shot,   8,    -16,  {-5, 5},    {-5, 5},   {-1, 1}, {-3.5f, -2}, K(12),    K(0),      K(0),    {-0.1f, 0.1f}, Pick::Fixed,    {127, 0, 0},     false},  // 2
    {Origin::Hero,   8,    -16,  {-5, 5},    {-5, 5},   {-1, 1}, {-3.5f, -2}, K(12),    K(0),      K(0),    {-0.1f, 0.1f}, Pick::Fixed,    {127, 0, 0},     false},  // 3
    {Origin::Screen, 124,  88,   K(0),       K(0),      {-2, 2}, {-2, 2},     K(12),    K(0),      K(0),    K(0),          Pick::Fixed,    {122, 0, 0},     true},   // 4
    {Origin::Shot,   8,    -16,  {-5, 5},    {-5, 5},   {-1, 1}, {-3.5f, -2}, K(12),    K(0),      K(0),    {-0.1f, 0.1f}, Pick::Fixed,    {125, 0, 0},     false},  // 5
    {Origin::Shot,   8,    -16,  {-5, 5},    {-5, 5},   {-1, 1}, {-3.5f, -2}, K(12),    K(0),      K(0),    {-0.1f, 0.1f}, Pick::Three,    {126, 170, 171}, false},  // 6
    {Origin::Point,  0,    0,    {-5, 5},    {0, 2},    {-1, 1}, {-3.5f, -2}, K(15),    K(0.4f),   K(0),    {-0.1f, 0.1f}, Pick::Three,    {196, 197, 198}, false},  // 7
    {Origin::Screen, 0,    0,    {-50, 250}, {-600, 0}, K(0),    {0, 1},      {12, 70}, K(0),      {-1, 1}, K(0),          Pick::Fixed,    {127, 0, 0},     false},  // 8
    {Origin::Hero,   8,    -16,  {-5, 5},    {-5, 5},   {-1, 1}, {-3.5f, -2}, K(12),    K(0),      K(0),    {-0.1f, 0.1f}, Pick::Argument, {0, 0, 0},       false},  // 9
    // clang-format on
};

constexpr int SPOT_KIND = 7;  // a small burst at a screen point
constexpr int SPOT_LAST = 6;  // its particles 0..6
constexpr int SPOT_LIFE = 35;
constexpr float GRAVITY = 1.8f;  // pixels a frame, added to the position
constexpr int BONE_GLYPH = 135;  // a 5 x 2 block of the skulls sheet

}  // namespace

void MyWindow::SetupParticles(int count, int life, int kind, int glyph) {
  mojo::Print("setup particles " + mojo::Str(count) + " " + mojo::Str(kind));
  ParticleState& p = Game.Particles;
  const SpriteTable& s = Game.Sprites;
  p.ParticleCount = mojo::Clamp(count, 4, PARTICLE_MAX - 1);
  p.ParticlesAlive = 0;
  p.ParticleGravity = GRAVITY;
  const bool known = kind >= 0 && kind < int(std::size(KINDS));
  const int meanLife = kind == SPOT_KIND ? SPOT_LIFE : life;
  // The bound is read again after each particle: the spot burst cuts it down to 6.
  for (int i = 0; i <= p.ParticleCount; ++i) {
    p.ParticleDrag[i] = float(Rnd(0.96, 0.99));
    if (known) {
      const BurstKind& k = KINDS[kind];
      float bx = k.baseX, by = k.baseY;
      if (k.origin == Origin::Hero || k.origin == Origin::Shot) {
        const int slot = k.origin == Origin::Hero ? s.HeroSlot : s.ShotSlot;
        const bool there = SpriteTable::InTable(slot);
        bx += there ? s.SpriteScreenX[slot] : 0;
        by += there ? s.SpriteScreenY[slot] : 0;
      } else if (k.origin == Origin::Point) {
        bx = float(count);
        by = float(life);
      }
      p.ParticleX[i] = bx + k.x.Draw();
      p.ParticleY[i] = by + k.y.Draw();
      p.ParticleDX[i] = k.dx.Draw();
      p.ParticleDY[i] = k.dy.Draw();
      p.ParticleSize[i] = k.size.Draw();
      p.ParticleGrow[i] = k.grow.Draw();
      p.ParticleAngle[i] = k.angle.Draw();
      p.ParticleSpin[i] = k.spin.Draw();
      switch (k.pick) {
        case Pick::Fixed: p.ParticleChar[i] = k.glyphs[0]; break;
        case Pick::Coin: p.ParticleChar[i] = Rnd(100.0) <= 50 ? k.glyphs[0] : k.glyphs[1]; break;
        case Pick::Three: p.ParticleChar[i] = k.glyphs[mojo::RndRow(k.glyphs.size())]; break;
        case Pick::Argument: p.ParticleChar[i] = glyph; break;
      }
      if (k.weightless) p.ParticleGravity = 0;
      if (kind == SPOT_KIND) p.ParticleCount = SPOT_LAST;
    }
    const double L = double(meanLife);
    p.ParticleLife[i] = int(Rnd(-0.2 * L, 0.2 * L) + L);
  }
}

void MyWindow::DrawParticles(mojo::Canvas& canvas) {
  ParticleState& p = Game.Particles;
  Ink(canvas, 15);
  p.ParticlesAlive = 0;
  for (int i = 0; i <= p.ParticleCount && i < PARTICLE_MAX; ++i) {
    if (p.ParticleLife[i] < 0) continue;
    MonFont->DrawCharSizeRot(canvas, p.ParticleChar[i], 1, 1, p.ParticleX[i], p.ParticleY[i],
                             p.ParticleSize[i], p.ParticleAngle[i]);
    p.ParticleX[i] += p.ParticleDX[i];
    p.ParticleY[i] += p.ParticleGravity + p.ParticleDY[i];
    p.ParticleSize[i] += p.ParticleGrow[i];
    p.ParticleAngle[i] += p.ParticleSpin[i];
    p.ParticleLife[i] -= 1;
    p.ParticleDX[i] *= p.ParticleDrag[i];
    p.ParticleDY[i] *= p.ParticleDrag[i];
    p.ParticleGrow[i] *= p.ParticleDrag[i];
    p.ParticlesAlive += 1;
  }
}

// In the canvas's own colour; the bones only fall.
void MyWindow::DrawParticleBones(mojo::Canvas& canvas) {
  ParticleState& p = Game.Particles;
  p.ParticlesAlive = 0;
  for (int i = 0; i <= p.ParticleCount && i < PARTICLE_MAX; ++i) {
    if (p.ParticleLife[i] < 0) continue;
    SkullsFont->DrawCharSizeRot(canvas, BONE_GLYPH, 5, 2, p.ParticleX[i], p.ParticleY[i], p.ParticleSize[i],
                                p.ParticleAngle[i]);
    p.ParticleY[i] += p.ParticleGravity + p.ParticleDY[i];
    p.ParticleLife[i] -= 1;
    p.ParticlesAlive += 1;
  }
}

}  // namespace my2dApp
