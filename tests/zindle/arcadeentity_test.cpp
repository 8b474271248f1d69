/*
 * Drives the game entities and the pseudo-3D projection through their public fields: a test builds
 * an object, calls a method and compares the fields afterwards. The entity tests fix which
 * argument lands in which field, what Add and Copy leave alone, and how damage moves through
 * armour into health. The projection tests show that axes and depth step are cached results,
 * worked out when a setter or modifier runs, so writing Angle directly leaves them stale until the
 * next such call. Setters take values as given apart from a single angle wrap, while modifiers
 * also clamp scale and tilt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "zindle/arcadeentity.h"
#include "zindle/faux3dcore.h"

using zindle::Entity;
using zindle::Faux3dCore;
using zindle::SmallEntity;

namespace {

TEST(Entity, ConstructorAndAddStoreTheirArgumentsDifferently) {
  Entity e(-7.9f, 99, 12.6f, 1, 2, 3, 4);
  EXPECT_EQ(e.Code, -7);  // truncated toward zero
  // The constructor takes the id from its third argument, 12.6 cut to 12; the second, 99, reaches
  // none of the fields checked here. Add reads the id from its second argument instead.
  EXPECT_EQ(e.Id, 12);
  EXPECT_EQ(e.X, 1);
  EXPECT_EQ(e.Y, 2);
  EXPECT_EQ(e.Z, 3);
  EXPECT_EQ(e.Value, 4);
  EXPECT_EQ(e.Param, 0);
  EXPECT_EQ(e.Factor, 1.0f);
  EXPECT_EQ(e.Link, -1);
  EXPECT_EQ(e.Counter, 0);

  // Give the fields nonzero values first, so that what Add resets (Counter, ReserveD) can be told
  // from what it keeps.
  e.ReserveA = e.ReserveE = 5;
  e.Health = 8;
  e.Armour = 2;
  e.Counter = 3;
  e.ReserveD = 6;
  e.Add(3.5f, 42, 10, 20, 30, 40, 50);
  EXPECT_EQ(e.Code, 3);
  EXPECT_EQ(e.Id, 42);
  EXPECT_EQ(e.X, 10);
  EXPECT_EQ(e.Y, 20);
  EXPECT_EQ(e.Z, 30);
  EXPECT_EQ(e.Value, 40);
  EXPECT_EQ(e.Param, 50);
  EXPECT_EQ(e.Counter, 0);
  EXPECT_EQ(e.ReserveD, 0);
  EXPECT_EQ(e.Link, -1);
  // Add leaves the reserves, health and armour.
  EXPECT_EQ(e.ReserveA, 5);
  EXPECT_EQ(e.ReserveE, 5);
  EXPECT_EQ(e.Health, 8);
  EXPECT_EQ(e.Armour, 2);

  // A code that is not a number or does not fit an Int does not wrap into garbage.
  Entity odd(std::numeric_limits<float>::quiet_NaN(), 0, 1e20f, 0, 0, 0, 0);
  EXPECT_EQ(odd.Code, 0);
  // 1e20 saturates at the largest int, while the NaN above becomes 0.
  EXPECT_EQ(odd.Id, std::numeric_limits<int>::max());

  // A default entity has Factor 0 and Link 0, unlike the 1 and -1 that the other constructor sets.
  Entity empty;
  EXPECT_EQ(empty.Factor, 0);
  EXPECT_EQ(empty.Link, 0);
}

TEST(Entity, ArmourAbsorbsAttacksUntilItReachesMinusOne) {
  Entity e;
  e.Attack(0.5f);
  EXPECT_EQ(e.Health, 0);
  EXPECT_EQ(e.Armour, -0.5f);
  e.Attack(0.5f);  // armour -1: the overflow comes off the health
  EXPECT_EQ(e.Health, -1);
  EXPECT_EQ(e.Armour, 0);

  e.Health = 20;
  e.Armour = 3;
  // 3 - 10 leaves armour at -7; that is at or below -1, so the 7 comes off the health (20 - 7 =
  // 13) and armour returns to 0.
  e.Attack(10);
  EXPECT_EQ(e.Health, 13);
  EXPECT_EQ(e.Armour, 0);

  e.ModifyHealth(-2.5f);
  EXPECT_EQ(e.Health, 10.5f);
}

TEST(Entity, CopySkipsTheFirstReserves) {
  Entity a(1, 0, 2, 3, 4, 5, 6);
  a.ReserveA = a.ReserveB = a.ReserveC = 7;
  a.ReserveD = a.ReserveE = a.ReserveF = 8;
  a.Param = 9;
  a.Counter = 10;
  a.Health = 11;
  a.Armour = 12;
  Entity b;
  // ReserveA to ReserveC keep the target's own zeros; the sevens in the source must not arrive.
  b.Copy(a);
  EXPECT_EQ(b.ReserveA, 0);
  EXPECT_EQ(b.ReserveB, 0);
  EXPECT_EQ(b.ReserveC, 0);
  EXPECT_EQ(b.X, 3);
  EXPECT_EQ(b.Z, 5);
  EXPECT_EQ(b.Param, 9);
  EXPECT_EQ(b.ReserveD, 8);
  EXPECT_EQ(b.Value, 6);
  EXPECT_EQ(b.Factor, 1);
  EXPECT_EQ(b.Code, 1);
  EXPECT_EQ(b.Counter, 10);
  EXPECT_EQ(b.Link, -1);
  EXPECT_EQ(b.ReserveF, 8);
  EXPECT_EQ(b.Health, 11);
  EXPECT_EQ(b.Armour, 12);
  EXPECT_EQ(b.Id, 2);
}

TEST(SmallEntity, FourthArgumentLandsInTheLastField) {
  SmallEntity s(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(s.W1, 4);
  EXPECT_EQ(s.W2, 5);
  EXPECT_EQ(s.W3, 6);
  EXPECT_EQ(s.Z, 3);
  s.ReserveB = 9;
  s.Add(7, 8, 9, 10, 11, 12);
  EXPECT_EQ(s.X, 7);
  EXPECT_EQ(s.W1, 10);
  EXPECT_EQ(s.W3, 12);
  EXPECT_EQ(s.ReserveB, 9);
  SmallEntity t;
  t.Copy(s);
  EXPECT_EQ(t.W2, 11);
  EXPECT_EQ(t.Y, 8);
  // Copy passes over ReserveB, which is 9 in the source.
  EXPECT_EQ(t.ReserveB, 0);
}

TEST(Faux3dCore, AxesDerivedOnlyWhenASetterRuns) {
  Faux3dCore core;
  EXPECT_EQ(core.Angle, 45);
  EXPECT_EQ(core.AxisX.x, 0);
  core.SetScale(5);  // unchanged scale: nothing is derived
  EXPECT_EQ(core.AxisX.x, 0);
  EXPECT_EQ(core.DepthStep, 0);

  // Even a zero step derives the axes. With angle 45, scale 5 and tilt 0.5, x is 5 * cos 45 =
  // 3.5355 and y is half of that, 1.7678.
  core.ModifyAngle(0);
  EXPECT_NEAR(core.AxisX.x, 3.5355f, 1e-4);
  EXPECT_NEAR(core.AxisX.y, 1.7678f, 1e-4);
  EXPECT_NEAR(core.AxisY.x, 3.5355f, 1e-4);
  EXPECT_NEAR(core.AxisY.y, -1.7678f, 1e-4);
  EXPECT_EQ(core.NegAxisX.x, -core.AxisX.x);
  EXPECT_EQ(core.NegAxisY.y, -core.AxisY.y);
  EXPECT_EQ(core.DepthStep, -3.75f);
  EXPECT_FLOAT_EQ(core.AngleRad, float(M_PI / 4));
  EXPECT_FLOAT_EQ(core.AngleRad90, float(-M_PI / 4));
  EXPECT_FLOAT_EQ(Faux3dCore::ToRadian(180), float(M_PI));
}

TEST(Faux3dCore, AngleWrapsOnce) {
  struct Case {
    int from, delta, expected;
  };
  // One turn of 360 is added or taken off, no more: 0 - 400 gives -400 and then -40, not 320.
  const Case cases[] = {
      {45, -50, 355}, {0, 400, 40}, {0, 360, 0}, {359, 1, 0}, {0, -1, 359}, {0, -400, -40}, {10, 0, 10},
  };
  for (const auto& c : cases) {
    Faux3dCore core;
    core.Angle = c.from;
    core.ModifyAngle(c.delta);
    EXPECT_EQ(core.Angle, c.expected) << c.from << " + " << c.delta;
  }
  Faux3dCore core;
  core.SetAngle(800);
  EXPECT_EQ(core.Angle, 440);
  core.SetAngle(90);
  EXPECT_NEAR(core.AxisX.x, 0, 1e-5);
  EXPECT_NEAR(core.AxisX.y, 2.5f, 1e-5);
  EXPECT_NEAR(core.AxisY.x, 5, 1e-5);
  // A huge step keeps the angle in Int range.
  core.Angle = std::numeric_limits<int>::max() - 1;
  // The sum, 4294967293, is still above the int range after 360 comes off, so it saturates.
  core.ModifyAngle(std::numeric_limits<int>::max());
  EXPECT_EQ(core.Angle, std::numeric_limits<int>::max());
}

TEST(Faux3dCore, ScaleAndTiltClampOnlyInTheModifiers) {
  Faux3dCore core;
  core.ModifyScale(100);
  EXPECT_EQ(core.Scale, 80);
  core.ModifyScale(-200);
  EXPECT_EQ(core.Scale, 5);
  core.ModifyScale(-10);
  EXPECT_EQ(core.Scale, 5);
  core.SetScale(2);
  EXPECT_EQ(core.Scale, 2);
  // The depth step is (1 - tilt) * scale * -1.5, here -1.5.
  EXPECT_EQ(core.DepthStep, (1 - 0.5f) * 2 * -1.5f);

  core.ModifyYAngle(3);
  EXPECT_EQ(core.YAngle, 1);
  EXPECT_EQ(core.DepthStep, 0);
  core.ModifyYAngle(-3);
  EXPECT_EQ(core.YAngle, 0);
  EXPECT_EQ(core.AxisX.y, 0);  // flat: no vertical extent
  core.SetYAngle(-2);
  EXPECT_EQ(core.YAngle, -2);
  EXPECT_EQ(core.DepthStep, 3 * 2 * -1.5f);
}

}  // namespace
