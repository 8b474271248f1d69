// Path finding over a grid of heights: A* with 4-connected moves, a uniform step cost of 10
// and a Manhattan heuristic in cells. One move climbs at most one level and drops at most
// three; an optional grid of kind values keeps the route off cells with a value above 0.
// Nodes are made once per grid size and reused by every search.
#pragma once
#include <memory>
#include <vector>

#include "platform/containers.h"
#include "platform/types.h"

namespace zindle {

// A grid of Ints indexed [x, y]. Its size is fixed when it is made, so a finder that shares
// it can rely on its dimensions.
class IntGrid {
 public:
  IntGrid(int width, int height, int fill = 0);
  IntGrid(const IntGrid&) = default;
  IntGrid& operator=(const IntGrid&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  // Get outside the grid gives `outside`; Set outside it is ignored.
  int Get(int x, int y, int outside = 0) const { return Contains(x, y) ? cells_[Index(x, y)] : outside; }
  void Set(int x, int y, int value) {
    if (Contains(x, y)) cells_[Index(x, y)] = value;
  }
  void Fill(int value);

 private:
  size_t Index(int x, int y) const { return size_t(x) * size_t(height_) + size_t(y); }
  int width_, height_;
  std::vector<int> cells_;
};

struct PathNode {
  explicit PathNode(mojo::Vec2i position = {}) : Position(position) {}
  void Reset() {
    H = G = F = 0;
    Parent = nullptr;
  }
  mojo::Vec2i Position;
  int H = 0, G = 0, F = 0;
  PathNode* Parent = nullptr;
};

class PathFinder {
 public:
  static constexpr int STEP_COST = 10;
  static constexpr int MAX_ITERATIONS = 512;
  static constexpr int GOAL_PASSES = 18;  // tries at moving a blocked goal to a free neighbour

  explicit PathFinder(std::shared_ptr<IntGrid> heights);
  PathFinder(std::shared_ptr<IntGrid> heights, std::shared_ptr<IntGrid> kinds);

  // A null grid is ignored. A new height grid of another size makes new nodes.
  void Grid(std::shared_ptr<IntGrid> heights);
  void Kind(std::shared_ptr<IntGrid> kinds);

  // The route is left in `path` (cleared first; a null path does nothing), read from its top:
  // the start, the first step, ..., the goal. A goal next to the start gives just the goal.
  // Every failure leaves it empty. A goal whose kind value is above goalKindLimit is moved
  // to a free neighbour picked at random (Rnd) when kind checks are on.
  void FindPath(int threshold, int goalKindLimit, int startX, int startY, int goalX, int goalY,
                mojo::Stack<mojo::Vec2i>* path, bool useKind);
  void FindPath(int threshold, int goalKindLimit, mojo::Vec2i start, mojo::Vec2i goal,
                mojo::Stack<mojo::Vec2i>* path);
  void FindPath(int threshold, int startX, int startY, int goalX, int goalY, mojo::Stack<mojo::Vec2i>* path);
  void FindPath(int threshold, mojo::Vec2i start, mojo::Vec2i goal, mojo::Stack<mojo::Vec2i>* path);

  // Clears `out` and pushes the admissible neighbours of `node`: left, right, up, down.
  void GetAdjacentNodes(int threshold, int ignored, const PathNode* node, mojo::Stack<PathNode*>& out,
                        bool useKind);
  // Resets every node and sets its H to the Manhattan distance to the goal.
  void CalculateHeuristicCosts(int goalX, int goalY);
  void CalculateHeuristicCosts(mojo::Vec2i goal) { CalculateHeuristicCosts(goal.x, goal.y); }

  // The node of cell (x, y), null outside the grid.
  PathNode* Node(int x, int y);

  std::shared_ptr<IntGrid> HeightGrid;
  std::shared_ptr<IntGrid> KindGrid;
  bool UseKind = false;
  int Width = 0, Height = 0;
  std::vector<PathNode> Nodes;  // [x * Height + y]
  mojo::Stack<PathNode*> OpenList, ClosedList, Route, Adjacent;

 private:
  // The kind value of a cell; a cell outside the kind grid counts as blocked.
  int KindAt(int x, int y) const;
  bool KindChecks(bool useKind) const { return useKind && UseKind && KindGrid; }
  // The goal of the search under way may be entered up to its own kind limit, which may be
  // above the 0 of every other cell: the route is to the goal, whatever stands on it.
  const PathNode* goal_ = nullptr;
  int goalKindLimit_ = 0;
  int nodesWidth_ = 0, nodesHeight_ = 0;
};

}  // namespace zindle
