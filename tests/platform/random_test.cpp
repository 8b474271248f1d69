#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

using namespace mojo;

TEST(Random, SeedRepeatsTheSequence) {
  SeedRnd(1234);
  std::vector<double> a;
  for (int i = 0; i < 20; ++i) a.push_back(Rnd(0, 5));
  SeedRnd(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Rnd(0, 5), a[i]);
  SeedRnd(1235);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += Rnd(0, 5) == a[i];
  EXPECT_LT(same, 3);
}

TEST(Random, RangesAreHalfOpenAndCovered) {
  SeedRnd(7);
  int hits[5] = {};
  for (int i = 0; i < 5000; ++i) {
    double u = Rnd();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    double m = Rnd(100);
    ASSERT_GE(m, 0.0);
    ASSERT_LT(m, 100.0);
    double r = Rnd(-3, 2);
    ASSERT_GE(r, -3.0);
    ASSERT_LT(r, 2.0);
    int k = static_cast<int>(Rnd(0, 5));
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 5);
    ++hits[k];
    int n = RndInt(3);
    ASSERT_TRUE(n >= 0 && n < 3);
  }
  for (int h : hits) EXPECT_GT(h, 800);  // roughly uniform
  EXPECT_EQ(Rnd(4, 4), 4.0);
  EXPECT_EQ(RndInt(0), 0);
}

// A script decides the draws in order, every range form follows it, the seeded generator
// takes over when it runs out, and the previous source comes back at the end of the scope.
TEST(Random, ScriptedSourceDrivesEveryFormThenFallsBack) {
  SeedRnd(77);
  const double firstFree = Rnd();
  SeedRnd(77);
  {
    ScopedRandomScript script({0.25, 0.5, 0.999, -3.0, 7.0});
    EXPECT_EQ(Rnd(100), 25.0);
    EXPECT_EQ(Rnd(10, 20), 15.0);
    EXPECT_EQ(RndInt(5), 4);
    EXPECT_EQ(Rnd(), 0.0);  // clamped up
    EXPECT_LT(Rnd(), 1.0);  // clamped below 1
    EXPECT_EQ(script.Remaining(), 0u);
    {
      ScopedRandomScript inner({0.1});
      EXPECT_EQ(Rnd(10), 1.0);
    }
    script.Push({0.75});
    EXPECT_EQ(Rnd(4), 3.0);       // the outer script is back
    EXPECT_EQ(Rnd(), firstFree);  // used up: the seeded generator, untouched so far
    EXPECT_EQ(script.Used(), 7u);
  }
  EXPECT_EQ(CurrentRandomSource(), nullptr);
}

// A generator of its own is the kind behind Rnd(): the same seed gives the same numbers, and
// its draws move the thread's not at all. Jumped() takes no draw from the one it comes of
// and starts a sequence of its own.
TEST(Random, AGeneratorOfItsOwnLeavesTheThreadsDraws) {
  SeedRnd(99);
  std::vector<double> thread;
  for (int i = 0; i < 8; ++i) thread.push_back(Rnd(-3, 2));
  RandomGenerator own(99), other(5);
  SeedRnd(99);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(own.Range(-3, 2), thread[size_t(i)]);
    other.Next();  // draws between the thread's leave them as they were
    EXPECT_EQ(Rnd(-3, 2), thread[size_t(i)]);
  }
  SeedRnd(99);
  RandomGenerator jumped = ThreadRandom().Jumped();
  EXPECT_EQ(Rnd(-3, 2), thread[0]);
  int same = 0;
  for (int i = 1; i < 8; ++i) same += jumped.Range(-3, 2) == thread[size_t(i)];
  EXPECT_EQ(same, 0);
}
