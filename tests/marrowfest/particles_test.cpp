// The particle pool on the headless harness: what each burst kind starts with, the bounds
// of a burst, lives, motion and gravity, and the quads a drawing pass records.
#include <gtest/gtest.h>

#include <vector>

#include "harness_support.h"

using namespace my2dApp;
using marrow_test::GameHarness;

namespace {

struct Particles : ::testing::Test {
  GameHarness h{marrow_test::Quiet("particles")};
  MyWindow& w = h.Game();
  ParticleState& p = w.Game.Particles;
  SpriteTable& s = w.Game.Sprites;
  // A canvas of its own, so the batch holds only what a pass records.
  mojo::Canvas canvas{std::make_shared<mojo::Image>(256, 192)};

  void SetUp() override {
    ASSERT_TRUE(w.Ready());
    s.SpriteScreenX[s.HeroSlot] = 100;
    s.SpriteScreenY[s.HeroSlot] = 60;
    s.ShotSlot = 5;
    s.SpriteScreenX[5] = 40;
    s.SpriteScreenY[5] = 30;
  }
  void TearDown() override { canvas.DiscardBatch(); }
  // Every draw of the spray's setup returns v.
  void Spray(double v, int count, int life, int kind, int glyph = 0) {
    mojo::ScopedRandomScript script(std::vector<double>(4000, v));
    w.SetupParticles(count, life, kind, glyph);
  }
};

}  // namespace

TEST_F(Particles, EachKindStartsFromItsRow) {
  // Draws of 0.75: Rnd(a, b) = a + 0.75 (b - a); a coin of Rnd(100) = 75 takes the second
  // glyph, Int(Rnd(3)) = 2 the third. Hero on screen at (100, 60), the shot at (40, 30).
  struct Case {
    int kind;
    float x, y, dx, dy, size, grow, angle, spin;
    int glyph;
    float gravity;
  };
  const Case cases[] = {
      {0, 133, 105, 1.5f, -1.75f, 8, 0.225f, 0.75f, 0.05f, 121, 1.8f},
      {1, 110.5f, 46.5f, 1, -3.75f, 12, 0, 0, 0, 121, 1.8f},
      {2, 50.5f, 16.5f, 0.5f, -2.375f, 12, 0, 0, 0.05f, 127, 1.8f},
      {3, 110.5f, 46.5f, 0.5f, -2.375f, 12, 0, 0, 0.05f, 127, 1.8f},
      {4, 124, 88, 1, 1, 12, 0, 0, 0, 122, 0},
      {5, 50.5f, 16.5f, 0.5f, -2.375f, 12, 0, 0, 0.05f, 125, 1.8f},
      {6, 50.5f, 16.5f, 0.5f, -2.375f, 12, 0, 0, 0.05f, 171, 1.8f},
      {8, 175, -150, 0, 0.75f, 55.5f, 0, 0.5f, 0, 127, 1.8f},
      {9, 110.5f, 46.5f, 0.5f, -2.375f, 12, 0, 0, 0.05f, 77, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Spray(0.75, 20, 100, c.kind, 77);
    ASSERT_EQ(p.ParticleCount, 20);
    EXPECT_EQ(p.ParticlesAlive, 0);
    EXPECT_FLOAT_EQ(p.ParticleGravity, c.gravity);
    for (int i : {0, 20}) {
      EXPECT_NEAR(p.ParticleX[i], c.x, 1e-4);
      EXPECT_NEAR(p.ParticleY[i], c.y, 1e-4);
      EXPECT_NEAR(p.ParticleDX[i], c.dx, 1e-4);
      EXPECT_NEAR(p.ParticleDY[i], c.dy, 1e-4);
      EXPECT_NEAR(p.ParticleSize[i], c.size, 1e-4);
      EXPECT_NEAR(p.ParticleGrow[i], c.grow, 1e-4);
      EXPECT_NEAR(p.ParticleAngle[i], c.angle, 1e-4);
      EXPECT_NEAR(p.ParticleSpin[i], c.spin, 1e-4);
      EXPECT_EQ(p.ParticleChar[i], c.glyph);
      EXPECT_NEAR(p.ParticleDrag[i], 0.9825f, 1e-6);
      EXPECT_EQ(p.ParticleLife[i], 110);  // 100 + 0.1 x 100
    }
  }
  // The other sides of the glyph choices.
  Spray(0.25, 4, 10, 0);
  EXPECT_EQ(p.ParticleChar[0], 124);
  Spray(0.25, 4, 10, 6);
  EXPECT_EQ(p.ParticleChar[0], 126);
  Spray(0.5, 4, 10, 6);
  EXPECT_EQ(p.ParticleChar[0], 170);
}

TEST_F(Particles, SpotBurstAtAPointAlwaysSevenParticles) {
  Spray(0.5, PARTICLE_MAX - 1, 160, 0);
  ASSERT_EQ(p.ParticleCount, 127);
  Spray(0.75, 100, 50, 7);  // the point is (count, life) as passed
  EXPECT_EQ(p.ParticleCount, 6);
  EXPECT_NEAR(p.ParticleX[0], 102.5f, 1e-4);
  EXPECT_NEAR(p.ParticleY[0], 51.5f, 1e-4);
  EXPECT_EQ(p.ParticleSize[6], 15);
  EXPECT_NEAR(p.ParticleGrow[6], 0.4f, 1e-6);
  EXPECT_EQ(p.ParticleChar[6], 198);
  EXPECT_EQ(p.ParticleLife[0], 38);  // a life of 35 + 3.5, whatever was passed
  w.DrawParticles(canvas);
  EXPECT_EQ(p.ParticlesAlive, 7);  // the big burst in flight is cut down to its first seven

  for (double v : {0.0, 0.999999}) {
    Spray(v, 3, 3, 7);
    EXPECT_GE(p.ParticleLife[0], 28);
    EXPECT_LE(p.ParticleLife[0], 41);
  }
}

TEST_F(Particles, CountIsClampedToThePool) {
  const int cases[][2] = {{0, 4}, {-3, 4}, {4, 4}, {5, 5}, {127, 127}, {500, 127}};
  for (const auto& c : cases) {
    Spray(0.5, c[0], 10, 3);
    EXPECT_EQ(p.ParticleCount, c[1]) << c[0];
  }
}

TEST_F(Particles, LivesAndTheEndOfABurst) {
  Spray(0.5, 0, 0, 3);  // life 0: every particle is drawn once
  w.DrawParticles(canvas);
  EXPECT_EQ(p.ParticlesAlive, 5);
  w.DrawParticles(canvas);
  EXPECT_EQ(p.ParticlesAlive, 0);

  Spray(0.5, 4, 3, 3);  // life L is drawn L + 1 times
  int passes = 0;
  for (w.DrawParticles(canvas); p.ParticlesAlive > 0; w.DrawParticles(canvas)) ++passes;
  EXPECT_EQ(passes, 4);

  Spray(0.5, 4, -2, 3);  // a negative life draws nothing
  w.DrawParticles(canvas);
  EXPECT_EQ(p.ParticlesAlive, 0);
  w.DrawParticleBones(canvas);
  EXPECT_EQ(p.ParticlesAlive, 0);
}

TEST_F(Particles, MotionDragAndGravity) {
  Spray(0.75, 4, 50, 4);  // floating: gravity 0 until the next setup
  const float x = p.ParticleX[1], y = p.ParticleY[1], dx = p.ParticleDX[1], drag = p.ParticleDrag[1];
  w.DrawParticles(canvas);
  w.DrawParticles(canvas);
  EXPECT_NEAR(p.ParticleX[1], x + dx + dx * drag, 1e-4);
  EXPECT_NEAR(p.ParticleY[1], y + 1 + drag, 1e-4);  // dy 1, no fall
  EXPECT_NEAR(p.ParticleDX[1], dx * drag * drag, 1e-5);

  Spray(0.75, 4, 50, 0);
  EXPECT_FLOAT_EQ(p.ParticleGravity, 1.8f);
  const float y0 = p.ParticleY[0], dy0 = p.ParticleDY[0], size0 = p.ParticleSize[0],
              grow0 = p.ParticleGrow[0];
  const float angle0 = p.ParticleAngle[0], spin0 = p.ParticleSpin[0];
  w.DrawParticles(canvas);
  w.DrawParticles(canvas);
  const float d = p.ParticleDrag[0];
  EXPECT_NEAR(p.ParticleY[0], y0 + 1.8f + dy0 + 1.8f + dy0 * d, 1e-4);  // a constant fall plus damped speed
  EXPECT_NEAR(p.ParticleSize[0], size0 + grow0 + grow0 * d, 1e-4);
  EXPECT_NEAR(p.ParticleAngle[0], angle0 + 2 * spin0, 1e-5);  // the spin is not damped
  EXPECT_EQ(p.ParticleLife[0], 53);

  // An unknown kind refreshes drag and life only.
  const float x1 = p.ParticleX[2], dx1 = p.ParticleDX[2];
  const int glyph = p.ParticleChar[2];
  Spray(0.0, 4, 20, 12);
  EXPECT_EQ(p.ParticleX[2], x1);
  EXPECT_EQ(p.ParticleDX[2], dx1);
  EXPECT_EQ(p.ParticleChar[2], glyph);
  EXPECT_FLOAT_EQ(p.ParticleDrag[2], 0.96f);
  EXPECT_EQ(p.ParticleLife[2], 16);
}

TEST_F(Particles, PassesDrawOneTurningQuadPerLiveParticle) {
  Spray(0.75, 5, 10, 0);
  p.ParticleLife[3] = -1;  // dead: skipped and not moved
  const float x3 = p.ParticleX[3];
  std::vector<std::pair<float, float>> centres;
  for (int i = 0; i <= 5; ++i) centres.emplace_back(p.ParticleX[i], p.ParticleY[i]);
  w.DrawParticles(canvas);
  ASSERT_EQ(p.ParticlesAlive, 5);
  ASSERT_EQ(canvas.Vertices().size(), 5u * 4);
  const mojo::Color white = w.Palette->GetRGBA(15);
  EXPECT_EQ(canvas.Color().r, white.r);
  int q = 0;
  for (int i = 0; i <= 5; ++i) {
    if (i == 3) continue;
    float cx = 0, cy = 0;
    for (int v = 0; v < 4; ++v) {
      cx += canvas.Vertices()[size_t(4 * q + v)].x / 4;
      cy += canvas.Vertices()[size_t(4 * q + v)].y / 4;
    }
    EXPECT_NEAR(cx, centres[size_t(i)].first, 1e-3) << i;
    EXPECT_NEAR(cy, centres[size_t(i)].second, 1e-3) << i;
    ++q;
  }
  EXPECT_EQ(p.ParticleX[3], x3);
  canvas.DiscardBatch();

  // Bones: in the canvas's own colour, falling straight down at 1.8 plus their own speed.
  Spray(0.75, 60, 300, 8);
  canvas.Color(mojo::Color(0, 1, 0, 1));
  const float x = p.ParticleX[7], y = p.ParticleY[7], dy = p.ParticleDY[7], size = p.ParticleSize[7];
  const float angle = p.ParticleAngle[7];
  w.DrawParticleBones(canvas);
  w.DrawParticleBones(canvas);
  EXPECT_EQ(p.ParticlesAlive, 61);
  EXPECT_EQ(canvas.Color().g, 1.0f);
  EXPECT_EQ(canvas.Color().r, 0.0f);
  EXPECT_EQ(p.ParticleX[7], x);
  EXPECT_NEAR(p.ParticleY[7], y + 2 * (1.8f + dy), 1e-4);
  EXPECT_EQ(p.ParticleDY[7], dy);
  EXPECT_EQ(p.ParticleSize[7], size);
  EXPECT_EQ(p.ParticleAngle[7], angle);
  EXPECT_EQ(canvas.Vertices().size(), 2u * 61 * 4);
}
