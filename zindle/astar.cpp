/*
 * Finds a walkable route between two cells of a height grid by A*, and hands it back as a stack of
 * positions. Setting a height grid builds one node per cell; each search then resets those nodes,
 * moves them through OpenList and ClosedList, and follows Parent links back from the goal to fill
 * Route. The nodes and lists belong to the finder and are overwritten by the next search, so one
 * finder runs one search at a time. A height grid must be set before a search can give anything.
 */
#include "zindle/astar.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/random.h"

namespace zindle {

// If either side is zero or negative both become 0, so a 5 by 0 request gives an empty grid whose
// Width is 0 too.
IntGrid::IntGrid(int width, int height, int fill)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      cells_(size_t(width_) * size_t(height_), fill) {}

void IntGrid::Fill(int value) {
  for (int& c : cells_) c = value;
}

PathFinder::PathFinder(std::shared_ptr<IntGrid> heights) { Grid(std::move(heights)); }

PathFinder::PathFinder(std::shared_ptr<IntGrid> heights, std::shared_ptr<IntGrid> kinds) {
  Grid(std::move(heights));
  Kind(std::move(kinds));
}

void PathFinder::Grid(std::shared_ptr<IntGrid> heights) {
  if (!heights) return;
  HeightGrid = std::move(heights);
  Width = HeightGrid->Width();
  Height = HeightGrid->Height();
  // Nodes hold no heights, so a new grid of the same size can keep them; FindPath resets their
  // costs and parents before searching.
  if (nodesWidth_ == Width && nodesHeight_ == Height && !Nodes.empty()) return;
  // The lists point into the old nodes.
  OpenList.Clear();
  ClosedList.Clear();
  Route.Clear();
  Adjacent.Clear();
  Nodes.clear();
  Nodes.reserve(size_t(Width) * size_t(Height));
  // x outside and y inside must match the index in Node: with Height 4, cell (2, 1) is the tenth
  // node made, index 2 * 4 + 1 = 9.
  for (int i = 0; i < Width; ++i) {
    for (int j = 0; j < Height; ++j) Nodes.emplace_back(mojo::Vec2i(i, j));
  }
  nodesWidth_ = Width;
  nodesHeight_ = Height;
}

void PathFinder::Kind(std::shared_ptr<IntGrid> kinds) {
  if (!kinds) return;
  KindGrid = std::move(kinds);
  // Setting a kind grid also switches the checks on; clearing UseKind later turns them off even
  // for a caller that passes useKind as true.
  UseKind = true;
}

PathNode* PathFinder::Node(int x, int y) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return nullptr;
  return &Nodes[size_t(x) * size_t(Height) + size_t(y)];
}

int PathFinder::KindAt(int x, int y) const { return KindGrid ? KindGrid->Get(x, y, INT_MAX) : INT_MAX; }

void PathFinder::GetAdjacentNodes(int threshold, int /*ignored*/, const PathNode* node,
                                  mojo::Stack<PathNode*>& out, bool useKind) {
  out.Clear();
  if (!node || !HeightGrid) return;
  const int x = node->Position.x, y = node->Position.y;
  if (!HeightGrid->Contains(x, y)) return;
  const int64_t h0 = HeightGrid->Get(x, y);
  const bool kinds = KindChecks(useKind);
  const int dx[4] = {-1, 1, 0, 0};
  const int dy[4] = {0, 0, -1, 1};
  for (int k = 0; k < 4; ++k) {
    const int cx = x + dx[k], cy = y + dy[k];
    PathNode* n = Node(cx, cy);
    if (!n) continue;
    const int h = HeightGrid->Get(cx, cy);
    // Only the cell being entered is tested, so a route may start on a cell below the threshold.
    if (h < threshold) continue;
    const int64_t d = int64_t(h) - h0;  // 64 bits: extreme heights must not wrap
    // From height 5, neighbours of height 2 to 6 are admitted, while 1 and 7 are refused. The
    // range is not symmetric, so a route may not be walkable in reverse.
    if (d < -3 || d > 1) continue;
    if (kinds && KindAt(cx, cy) > (n == goal_ ? std::max(0, goalKindLimit_) : 0)) continue;
    out.Push(n);
  }
}

void PathFinder::CalculateHeuristicCosts(int goalX, int goalY) {
  for (int x = 0; x < Width; ++x) {
    for (int y = 0; y < Height; ++y) {
      PathNode* n = Node(x, y);
      n->Reset();
      // H counts cells while a move costs STEP_COST: 3 across and 4 down give H 7 against a real
      // cost of at least 70. It therefore never overestimates, but steers the search only weakly.
      const int64_t h = std::llabs(int64_t(x) - goalX) + std::llabs(int64_t(y) - goalY);
      n->H = h > INT_MAX ? INT_MAX : int(h);
    }
  }
}

void PathFinder::FindPath(int threshold, int goalKindLimit, int startX, int startY, int goalX, int goalY,
                          mojo::Stack<mojo::Vec2i>* path, bool useKind) {
  if (!path) return;
  path->Clear();
  if (!HeightGrid || (startX == goalX && startY == goalY)) return;
  if (startX < 0 || startY < 0 || goalX < 0 || goalY < 0) return;
  if (startX >= Width || goalX >= Width || startY >= Height || goalY >= Height) return;

  // With a limit of 3, a goal of kind 5 is moved and one of kind 3 stays.
  if (KindChecks(useKind) && KindAt(goalX, goalY) > goalKindLimit) {
    const int ox[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
    const int oy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
    bool picked = false;
    for (int pass = 0; pass < GOAL_PASSES && !picked; ++pass) {
      for (int k = 0; k < 8; ++k) {
        const int cx = goalX + ox[k], cy = goalY + oy[k];
        if (cx < 0 || cx >= Width || cy < 0 || cy >= Height) continue;
        if (KindAt(cx, cy) > goalKindLimit) continue;
        // Side cells come before diagonals, so they are favoured. A free neighbour can lose every
        // draw, in which case the path stays empty.
        if (mojo::Rnd(100) < 30) {
          goalX = cx;
          goalY = cy;
          picked = true;
          break;
        }
      }
    }
    if (!picked) return;
  }

  // A goal below the threshold can never be entered: refused before any search.
  if (HeightGrid->Get(goalX, goalY) < threshold) return;

  // This must follow any move of the goal, as H is measured to the final cell.
  CalculateHeuristicCosts(goalX, goalY);
  PathNode* start = Node(startX, startY);
  PathNode* goal = Node(goalX, goalY);
  goal_ = goal;
  goalKindLimit_ = goalKindLimit;
  OpenList.Clear();
  ClosedList.Clear();
  Route.Clear();
  OpenList.Push(start);
  Adjacent.Clear();

  // Each round closes one node; when the rounds run out before the goal is met, Route and the path
  // stay empty.
  for (int iterations = 0; !OpenList.Empty() && iterations < MAX_ITERATIONS; ++iterations) {
    // Lowest F, the oldest entry on ties. The first entry stands in when every F is beyond
    // the bound, so a very large grid cannot leave the search without a current node.
    PathNode* current = OpenList[0];
    int best = 4000000;
    for (PathNode* n : OpenList) {
      if (n->F < best) {
        best = n->F;
        current = n;
      }
    }
    OpenList.Remove(current);
    ClosedList.Push(current);
    GetAdjacentNodes(threshold, 0, current, Adjacent, useKind);
    for (PathNode* n : Adjacent) {
      if (n == goal) {
        goal->Parent = current;
        // Parents always point at nodes closed earlier, so the chain ends at the start; the
        // cap only guards against a corrupted chain.
        size_t guard = Nodes.size();
        for (PathNode* p = goal; p && p->Parent && guard > 0; p = p->Parent, --guard) Route.Push(p);
        // The break leaves only the neighbour loop; emptying OpenList is what ends the outer one.
        OpenList.Clear();
        break;
      }
      if (ClosedList.Contains(n)) continue;
      const int g = current->G + STEP_COST;
      if (!OpenList.Contains(n)) {
        OpenList.Push(n);
        n->Parent = current;
        n->G = g;
        n->F = g + n->H;
      } else if (g < n->G) {
        n->Parent = current;
        n->G = g;
        n->F = g + n->H;
      }
    }
  }

  // Outside a search no cell gets the goal's exemption, so direct calls to GetAdjacentNodes hold
  // every cell to kind 0.
  goal_ = nullptr;
  goalKindLimit_ = 0;
  // Route runs from the goal back to the first step. For (0, 0) to (2, 0) on flat ground it holds
  // (2, 0), (1, 0), and the start then goes on top.
  for (PathNode* n : Route) path->Push(n->Position);
  if (path->Length() > 1) path->Push(start->Position);
}

void PathFinder::FindPath(int threshold, int goalKindLimit, mojo::Vec2i start, mojo::Vec2i goal,
                          mojo::Stack<mojo::Vec2i>* path) {
  FindPath(threshold, goalKindLimit, start.x, start.y, goal.x, goal.y, path, UseKind);
}

void PathFinder::FindPath(int threshold, int startX, int startY, int goalX, int goalY,
                          mojo::Stack<mojo::Vec2i>* path) {
  FindPath(threshold, 0, startX, startY, goalX, goalY, path, false);
}

void PathFinder::FindPath(int threshold, mojo::Vec2i start, mojo::Vec2i goal,
                          mojo::Stack<mojo::Vec2i>* path) {
  FindPath(threshold, 0, start.x, start.y, goal.x, goal.y, path, false);
}

}  // namespace zindle
