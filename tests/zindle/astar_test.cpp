#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "platform/random.h"
#include "zindle/astar.h"

using mojo::Stack;
using mojo::Vec2i;
using zindle::IntGrid;
using zindle::PathFinder;
using zindle::PathNode;

namespace {

std::shared_ptr<IntGrid> Row(std::vector<int> values) {
  auto g = std::make_shared<IntGrid>(int(values.size()), 1);
  for (int x = 0; x < int(values.size()); ++x) g->Set(x, 0, values[size_t(x)]);
  return g;
}

// The path from its top (start) down to the goal.
std::vector<Vec2i> FromTop(const Stack<Vec2i>& path) {
  std::vector<Vec2i> out(path.Items().rbegin(), path.Items().rend());
  return out;
}

TEST(PathFinder, RouteOrderOnAFlatRow) {
  PathFinder finder(Row({0, 0, 0}));
  Stack<Vec2i> path;
  finder.FindPath(0, 0, 0, 2, 0, &path);
  ASSERT_EQ(path.Length(), 3);
  EXPECT_EQ(path[0], Vec2i(2, 0));  // bottom: the goal
  EXPECT_EQ(path[1], Vec2i(1, 0));
  EXPECT_EQ(path[2], Vec2i(0, 0));  // top: the start

  // A neighbouring goal gives only the goal; the Vec2i overload does the same search.
  finder.FindPath(0, Vec2i(0, 0), Vec2i(1, 0), &path);
  ASSERT_EQ(path.Length(), 1);
  EXPECT_EQ(path[0], Vec2i(1, 0));
}

TEST(PathFinder, ClimbDropAndThreshold) {
  struct Case {
    std::vector<int> heights;
    int threshold;
    bool found;
  };
  const Case cases[] = {
      {{0, 1}, 0, true},      // climb one
      {{0, 2}, 0, false},     // climb two
      {{5, 2}, 0, true},      // drop three
      {{5, 1}, 0, false},     // drop four
      {{5, 5}, 6, false},     // goal below the threshold
      {{5, 4, 5}, 5, false},  // the only way runs below the threshold
      {{5, 5, 5}, 5, true},
      {{INT_MIN, INT_MAX}, INT_MIN, false},  // extreme heights must not wrap into a small step
  };
  for (const auto& c : cases) {
    PathFinder finder(Row(c.heights));
    Stack<Vec2i> path;
    finder.FindPath(c.threshold, 0, 0, int(c.heights.size()) - 1, 0, &path);
    EXPECT_EQ(!path.Empty(), c.found) << c.heights[0] << " -> " << c.heights.back() << " t " << c.threshold;
  }
}

TEST(PathFinder, KindValuesBlockOnlyWhenChecked) {
  for (int kind : {1, 0, -1}) {
    auto kinds = Row({0, kind, 0});
    PathFinder finder(Row({0, 0, 0}), kinds);
    EXPECT_TRUE(finder.UseKind);
    Stack<Vec2i> path;
    finder.FindPath(0, 0, Vec2i(0, 0), Vec2i(2, 0), &path);  // takes the finder's UseKind
    EXPECT_EQ(path.Length(), kind > 0 ? 0 : 3) << kind;
    finder.FindPath(0, 0, 0, 2, 0, &path);  // this overload never checks kinds
    EXPECT_EQ(path.Length(), 3) << kind;
  }
  PathFinder plain(Row({0, 0, 0}), nullptr);
  EXPECT_FALSE(plain.UseKind);

  // A goal within its kind limit is entered (only the goal: a cell of kind 2 on the way is not);
  // a goal below the threshold is refused.
  PathFinder finder(Row({0, 0, 0}), Row({0, 0, 2}));
  Stack<Vec2i> path;
  finder.FindPath(0, 3, Vec2i(0, 0), Vec2i(2, 0), &path);
  ASSERT_EQ(path.Length(), 3);
  EXPECT_EQ(path.Items()[0], Vec2i(2, 0));
  PathFinder through(Row({0, 0, 0}), Row({0, 2, 0}));
  through.FindPath(0, 3, Vec2i(0, 0), Vec2i(2, 0), &path);
  EXPECT_TRUE(path.Empty());
  PathFinder low(Row({5, 5, 0}));
  low.FindPath(4, Vec2i(0, 0), Vec2i(2, 0), &path);
  EXPECT_TRUE(path.Empty());
}

TEST(PathFinder, KindGridSmallerThanHeightsCountsAsBlocked) {
  PathFinder finder(Row({0, 0, 0, 0}), Row({0, 0}));
  Stack<Vec2i> path;
  finder.FindPath(0, 0, 0, 0, 1, 0, &path, true);
  EXPECT_EQ(path.Length(), 1);
  finder.FindPath(0, 5, 0, 0, 3, 0, &path, true);  // cells 2 and 3 have no kind value
  EXPECT_TRUE(path.Empty());
}

TEST(PathFinder, BadRequestsLeaveThePathEmpty) {
  PathFinder finder(std::make_shared<IntGrid>(4, 3));
  struct Case {
    int sx, sy, gx, gy;
  };
  const Case cases[] = {
      {1, 1, 1, 1},
      {-1, 0, 2, 2},
      {0, -1, 2, 2},
      {0, 0, -1, 2},
      {0, 0, 2, -1},
      {4, 0, 2, 2},
      {0, 3, 2, 2},
      {0, 0, 4, 2},
      {0, 0, 2, 3},
      {INT_MIN, 0, 2, 2},
      {0, 0, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    Stack<Vec2i> path{Vec2i(9, 9)};
    finder.FindPath(0, c.sx, c.sy, c.gx, c.gy, &path);
    EXPECT_TRUE(path.Empty()) << c.sx << "," << c.sy << " -> " << c.gx << "," << c.gy;
  }
  finder.FindPath(0, 0, 0, 2, 2, nullptr);  // no path to fill: nothing happens

  // Without a height grid every search fails.
  PathFinder empty(nullptr);
  Stack<Vec2i> path;
  empty.FindPath(0, 0, 0, 1, 0, &path);
  EXPECT_TRUE(path.Empty());
  EXPECT_EQ(empty.Width, 0);
}

TEST(PathFinder, BlockedGoalMovesToAFreeNeighbour) {
  auto heights = std::make_shared<IntGrid>(5, 5);
  auto kinds = std::make_shared<IntGrid>(5, 5);
  kinds->Set(3, 3, 1);
  PathFinder finder(heights, kinds);
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    mojo::SeedRnd(seed);
    Stack<Vec2i> path;
    finder.FindPath(0, 0, Vec2i(0, 0), Vec2i(3, 3), &path);
    ASSERT_FALSE(path.Empty()) << seed;
    const Vec2i goal = path[0];
    EXPECT_NE(goal, Vec2i(3, 3));
    EXPECT_LE(std::abs(goal.x - 3), 1);
    EXPECT_LE(std::abs(goal.y - 3), 1);
  }
  // The same seed picks the same neighbour.
  Stack<Vec2i> a, b;
  mojo::SeedRnd(77);
  finder.FindPath(0, 0, Vec2i(0, 0), Vec2i(3, 3), &a);
  mojo::SeedRnd(77);
  finder.FindPath(0, 0, Vec2i(0, 0), Vec2i(3, 3), &b);
  EXPECT_EQ(a.Items(), b.Items());

  // A goal limit at the goal's kind leaves the goal where it is, and the goal, unlike other
  // cells of kind 1, is entered: the route ends on it.
  finder.FindPath(0, 1, Vec2i(0, 0), Vec2i(3, 3), &a);
  ASSERT_FALSE(a.Empty());
  EXPECT_EQ(a.Items()[0], Vec2i(3, 3));

  // Blocked goal in a blocked corner: the passes run out and the path stays empty.
  kinds->Fill(1);
  kinds->Set(0, 0, 0);
  mojo::SeedRnd(9);
  finder.FindPath(0, 0, Vec2i(0, 0), Vec2i(4, 4), &a);
  EXPECT_TRUE(a.Empty());
}

// Shortest step count by breadth-first search with the same move rules; -1 when unreachable.
int BfsSteps(const IntGrid& h, int threshold, Vec2i s, Vec2i g) {
  std::vector<int> dist(size_t(h.Width() * h.Height()), -1);
  auto at = [&](Vec2i p) -> int& { return dist[size_t(p.x * h.Height() + p.y)]; };
  std::deque<Vec2i> q{s};
  at(s) = 0;
  while (!q.empty()) {
    Vec2i p = q.front();
    q.pop_front();
    for (Vec2i d : {Vec2i(-1, 0), Vec2i(1, 0), Vec2i(0, -1), Vec2i(0, 1)}) {
      Vec2i n = p + d;
      if (!h.Contains(n.x, n.y) || at(n) >= 0) continue;
      int dh = h.Get(n.x, n.y) - h.Get(p.x, p.y);
      if (h.Get(n.x, n.y) < threshold || dh < -3 || dh > 1) continue;
      at(n) = at(p) + 1;
      q.push_back(n);
    }
  }
  return at(g);
}

TEST(PathFinder, RoutesOnRandomTerrainAreValidAndShortest) {
  mojo::SeedRnd(1234);
  auto heights = std::make_shared<IntGrid>(9, 7);
  PathFinder finder(heights);
  int found = 0;
  for (int trial = 0; trial < 200; ++trial) {
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 7; ++y) heights->Set(x, y, mojo::RndInt(6));
    const Vec2i s(mojo::RndInt(9), mojo::RndInt(7)), g(mojo::RndInt(9), mojo::RndInt(7));
    if (s == g) continue;
    const int threshold = mojo::RndInt(2);
    Stack<Vec2i> path;
    finder.FindPath(threshold, s, g, &path);
    const int steps = BfsSteps(*heights, threshold, s, g);
    if (steps < 0) {
      EXPECT_TRUE(path.Empty()) << trial;
      continue;
    }
    ++found;
    const std::vector<Vec2i> route = FromTop(path);
    ASSERT_EQ(int(route.size()), steps == 1 ? 1 : steps + 1) << trial;
    EXPECT_EQ(route.back(), g);
    Vec2i prev = steps == 1 ? s : route.front();
    EXPECT_EQ(prev, s);
    for (size_t i = steps == 1 ? 0 : 1; i < route.size(); ++i) {
      const Vec2i p = route[i];
      ASSERT_TRUE(heights->Contains(p.x, p.y));
      EXPECT_EQ(std::abs(p.x - prev.x) + std::abs(p.y - prev.y), 1);
      const int dh = heights->Get(p.x, p.y) - heights->Get(prev.x, prev.y);
      EXPECT_TRUE(dh >= -3 && dh <= 1 && heights->Get(p.x, p.y) >= threshold);
      prev = p;
    }
  }
  EXPECT_GT(found, 50);
}

TEST(PathFinder, SearchStopsAfter512Expansions) {
  PathFinder finder(std::make_shared<IntGrid>(100, 100));
  Stack<Vec2i> path;
  finder.FindPath(0, 0, 0, 99, 99, &path);
  EXPECT_TRUE(path.Empty());
  finder.FindPath(0, 0, 0, 6, 5, &path);
  EXPECT_EQ(path.Length(), 12);
}

TEST(PathFinder, NeighboursHeuristicAndNodeReuse) {
  auto heights = std::make_shared<IntGrid>(3, 3);
  PathFinder finder(heights);
  Stack<PathNode*> out{nullptr};
  finder.GetAdjacentNodes(0, 0, finder.Node(1, 1), out, false);
  ASSERT_EQ(out.Length(), 4);
  EXPECT_EQ(out[0]->Position, Vec2i(0, 1));
  EXPECT_EQ(out[1]->Position, Vec2i(2, 1));
  EXPECT_EQ(out[2]->Position, Vec2i(1, 0));
  EXPECT_EQ(out[3]->Position, Vec2i(1, 2));
  finder.GetAdjacentNodes(0, 0, finder.Node(0, 0), out, false);  // a corner keeps to the grid
  EXPECT_EQ(out.Length(), 2);

  finder.Node(2, 2)->Parent = finder.Node(0, 0);
  finder.CalculateHeuristicCosts(Vec2i(2, 2));
  EXPECT_EQ(finder.Node(0, 2)->H, 2);
  EXPECT_EQ(finder.Node(2, 2)->H, 0);
  EXPECT_EQ(finder.Node(2, 2)->Parent, nullptr);

  // A grid of the same size reuses the nodes; another shape with as many cells makes new ones.
  const PathNode* first = finder.Node(0, 0);
  finder.Grid(std::make_shared<IntGrid>(3, 3));
  EXPECT_EQ(finder.Node(0, 0), first);
  finder.Grid(nullptr);
  EXPECT_EQ(finder.Width, 3);
  finder.Grid(std::make_shared<IntGrid>(1, 9));
  EXPECT_EQ(finder.Width, 1);
  EXPECT_EQ(finder.Height, 9);
  EXPECT_EQ(finder.Node(0, 8)->Position, Vec2i(0, 8));
  EXPECT_EQ(finder.Node(1, 0), nullptr);
  Stack<Vec2i> path;
  finder.FindPath(0, 0, 0, 0, 8, &path);
  EXPECT_EQ(path.Length(), 9);
}

}  // namespace
