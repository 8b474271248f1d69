// The built world map against what the game asks of it: its layers, every room kind, exits
// that meet between neighbours, a world closed at its edge, start cells, the rooms runes may
// lie in, and walkable routes from every place the hero can be put to every rune room, the
// key cells and the altar. Rooms are modelled as the room builder makes them: the footprint
// boxes of walls, blocks and furniture, void cells, and the hero's 8 x 8 box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <numeric>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "marrowfest/gamestate.h"
#include "platform/containers.h"
#include "tools/mapgen/roomkinds.h"
#include "zindle/astar.h"
#include "zindle/fontmap.h"

namespace {

constexpr int kCells = 10;  // cells across a room
constexpr int kRooms = 16;  // rooms across the world
constexpr int kUnit = 16;   // world units per cell
// The game's own tables: the altar room, the key rooms and the laid runes' places.
constexpr int kAltarX = my2dApp::ALTAR_ROOM_X, kAltarY = my2dApp::ALTAR_ROOM_Y;
constexpr int kPitKind = 170, kTrapKind = 186, kStartKind = 168, kPinataKind = 184, kAltarKind = 200;
const std::array<std::array<int, 2>, 2> kLandings = {{{14, 13}, {14, 1}}};

enum Side { kNorth, kEast, kSouth, kWest };
const char* const kSideNames[] = {"north", "east", "south", "west"};

struct Box {
  int x1, y1, x2, y2;
};
bool Overlap(const Box& a, const Box& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
// Footprints as the sprite definitions give them: the box starts at the sprite's position.
Box Block(int x, int y) { return {x, y, x + 16, y + 16}; }
Box Small(int x, int y) { return {x, y, x + 8, y + 8}; }
Box Tall(int x, int y) { return {x, y, x + 8, y + 12}; }
Box Wide(int x, int y) { return {x, y, x + 12, y + 8}; }
Box Big(int x, int y) { return {x, y, x + 18, y + 16}; }

// Template codes that become a wall or solid block sprite at the cell. "G", "H" and "I" are
// void instead in rooms of colour 7 and 15.
bool BlockCode(int code, int colour) {
  if (code >= 'A' && code <= 'F') return true;
  if (code >= 'G' && code <= 'I') return colour != 7 && colour != 15;
  return code == 'K' || code == 'L' || (code >= '0' && code <= '9') || (code >= 'a' && code <= 'k');
}
bool VoidCode(int code, int colour) {
  return code < 1 || (code >= 'G' && code <= 'I' && (colour == 7 || colour == 15));
}

struct FurnitureCode {
  int code;
  Box (*shape)(int, int);
  int dx, dy;
};
// Furniture a template cell makes, placed from the cell's corner; all of it blocks the hero.
const FurnitureCode kFurniture[] = {
    {130, Wide, 7, 6}, {131, Wide, 3, 6}, {144, Tall, 5, 5},  {145, Tall, 8, 5},
    {146, Wide, 7, 8}, {147, Wide, 3, 8}, {160, Tall, 5, 3},  {161, Tall, 8, 3},
    {176, Tall, 6, 0}, {177, Tall, 6, 4}, {172, Small, 0, 8},  // the gate, closed without the key
};
static_assert(std::size(kFurniture) == 11, "one row per furniture code");

const zindle::FontMap& World() {
  static zindle::FontMap* map = [] {
    auto* m = new zindle::FontMap(nullptr, nullptr);
    testing::internal::CaptureStdout();
    m->Load("asset::map.zt5map");
    testing::internal::GetCapturedStdout();
    return m;
  }();
  return *map;
}

int Kind(int x, int y) { return World().Glyph(2, x, y); }
int RoomColour(int x, int y) { return World().Color(2, x, y); }
int Contents(int x, int y) { return World().Color(6, x, y); }
bool InWorld(int x, int y) { return x >= 0 && y >= 0 && x < kRooms && y < kRooms; }
bool IsRoom(int x, int y) { return InWorld(x, y) && Kind(x, y) != 0; }
std::string Name(int x, int y) {
  return "room (" + std::to_string(x) + ", " + std::to_string(y) + ") of kind " + std::to_string(Kind(x, y));
}

// One room as the room builder makes it.
class Room {
 public:
  // runeRoom: the room holds a rune, so it has no pinata.
  Room(int rx, int ry, bool runeRoom) : rx_(rx), ry_(ry), kind_(::Kind(rx, ry)), colour_(RoomColour(rx, ry)) {
    const mapgen::TemplatePlace place = mapgen::PlaceOfKind(kind_);
    layer_ = place.layer;
    ox_ = (place.block % 3) * kCells;
    oy_ = (place.block / 3) * kCells;
    AddKindFurniture(runeRoom);
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells; ++i) {
        const int code = Code(i, j);
        void_[i][j] = VoidCode(code, colour_);
        // Walls and solid blocks stop the hero by their box.
        if (BlockCode(code, colour_)) boxes_.push_back(Block(kUnit * i, kUnit * j));
        for (const FurnitureCode& f : kFurniture)
          if (f.code == code) boxes_.push_back(f.shape(kUnit * i + f.dx, kUnit * j + f.dy));
      }
    }
    BuildGrid();
  }

  int Code(int i, int j) const { return World().Glyph(layer_, ox_ + i, oy_ + j); }
  int Kind() const { return kind_; }

  // Whether the hero can stand with his box's near corner at (px, py).
  bool Free(int px, int py) const {
    const int cx = px / kUnit, cy = py / kUnit;
    if (px < 0 || py < 0 || cx >= kCells || cy >= kCells || void_[cx][cy]) return false;
    const Box hero = Small(px, py);
    for (const Box& b : boxes_)
      if (Overlap(hero, b)) return false;
    // Over an open trap door the hero falls.
    if (kind_ == kTrapKind) {
      const int across = px - py, down = px + py;
      if (across > -18 && across < 14 && down > 160 && down < 196) return false;
    }
    return true;
  }
  bool FreeSegment(int x0, int y0, int x1, int y1) const {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (!Free(x, y)) return false;
    return true;
  }

  // The hero leaves across a side from these positions (x < 18, x > 155, ...).
  static std::array<int, 2> Leaving(int side) {
    return side == kWest || side == kNorth ? std::array<int, 2>{16, 17} : std::array<int, 2>{156, 157};
  }
  // An exit at cell k of a side: the hero can walk from the centre of the cell next to the
  // edge out across it, and arrive there from the neighbour.
  bool Exit(int side, int k) const {
    const int c = kUnit * k + 6;
    switch (side) {
      case kWest: return FreeSegment(16, c, 22, c);
      case kEast: return FreeSegment(150, c, 157, c);
      case kNorth: return FreeSegment(c, 16, c, 22);
      default: return FreeSegment(c, 150, c, 157);
    }
  }
  // The path grid node of the cell next to an exit, of a cell.
  static mojo::Vec2i ExitNode(int side, int k) {
    switch (side) {
      case kWest: return {2, 2 * k};
      case kEast: return {18, 2 * k};
      case kNorth: return {2 * k, 2};
      default: return {2 * k, 18};
    }
  }
  static mojo::Vec2i CellNode(int i, int j) { return {2 * i, 2 * j}; }

  // Whether the path finder finds a route between two nodes.
  bool Connected(mojo::Vec2i a, mojo::Vec2i b) {
    if (kinds_->Get(a.x, a.y, 1) > 0 || kinds_->Get(b.x, b.y, 1) > 0) return false;
    if (a.x == b.x && a.y == b.y) return true;
    mojo::Stack<mojo::Vec2i> path;
    finder_->FindPath(0, 0, a.x, a.y, b.x, b.y, &path, true);
    return path.Length() > 0;
  }

  // The start cell (code 169) of the template; x -1 when it has none, -2 when several.
  mojo::Vec2i StartCell() const {
    mojo::Vec2i at{-1, -1};
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i)
        if (Code(i, j) == 169) at = at.x == -1 ? mojo::Vec2i{i, j} : mojo::Vec2i{-2, -2};
    return at;
  }

 private:
  void AddKindFurniture(bool runeRoom) {
    // Extra furniture of the room's extras code, by (x + y) mod 5.
    const int e = World().Glyph(7, rx_, ry_), s = (rx_ + ry_) % 5;
    using Points = std::vector<std::array<int, 2>>;
    static const std::map<int, std::array<Points, 4>> extras = {
        {158, {{{{32, 32}}, {{48, 32}, {64, 32}}, {{32, 64}, {32, 112}}, {{32, 32}, {48, 32}, {32, 48}}}}},
        {142,
         {{{{32, 32}},
           {{32, 32}, {48, 32}, {64, 32}},
           {{32, 64}, {32, 48}, {64, 32}},
           {{32, 32}, {48, 32}, {64, 32}, {32, 48}, {32, 64}}}}},
    };
    auto it = extras.find(e);
    if (it != extras.end() && s < 4)
      for (const auto& p : it->second[size_t(s)]) boxes_.push_back(Block(p[0], p[1]));
    if (e == 14) {
      boxes_.push_back(Block(68, 48));
      boxes_.push_back(Big(94, 112));
    }
    if (kind_ == 168 || kind_ == 204 || kind_ == 220)
      for (auto p : {std::array<int, 2>{48, 48}, {118, 48}, {48, 112}, {118, 112}})
        boxes_.push_back(Block(p[0], p[1]));
    if (kind_ == kPinataKind && !runeRoom) boxes_.push_back(Block(80, 80));
    if (kind_ == 187)
      for (auto p : {std::array<int, 2>{64, 64}, {112, 64}, {64, 112}, {112, 112}})
        boxes_.push_back(Small(p[0], p[1]));
    if (kind_ == 205) boxes_.push_back(Block(80, 80));
    if (kind_ >= 212 && kind_ <= 215 && colour_ == 2) boxes_.push_back(Small(80, 88));
    if (kind_ == kTrapKind) {
      boxes_.push_back(Small(76, 71));
      boxes_.push_back(Small(92, 71));
    }
    // Every rune placed: the worst case for the altar room.
    if (rx_ == kAltarX && ry_ == kAltarY)
      for (const auto& p : my2dApp::ALTAR_RUNES) boxes_.push_back(Block(p.x, p.y));
  }

  // Nodes at the cell centres (even, even) where the hero stands at (16i + 6, 16j + 6), and
  // between them (odd) the steps from one centre to the next; a node is open when every
  // position on it is free. Cells on the back edges are outside the room for the hero.
  void BuildGrid() {
    const int n = 2 * kCells - 1;
    kinds_ = std::make_shared<zindle::IntGrid>(n, n, 1);
    for (int gx = 0; gx < n; ++gx) {
      for (int gy = 0; gy < n; ++gy) {
        if ((gx & 1) && (gy & 1)) continue;
        const int x0 = kUnit * (gx / 2) + 6, y0 = kUnit * (gy / 2) + 6;
        const int x1 = x0 + ((gx & 1) ? kUnit : 0), y1 = y0 + ((gy & 1) ? kUnit : 0);
        if (x0 < 18 || y0 < 18) continue;
        kinds_->Set(gx, gy, FreeSegment(x0, y0, x1, y1) ? 0 : 1);
      }
    }
    finder_ = std::make_unique<zindle::PathFinder>(std::make_shared<zindle::IntGrid>(n, n, 0), kinds_);
  }

  int rx_, ry_, kind_, colour_;
  int layer_ = 0, ox_ = 0, oy_ = 0;
  bool void_[kCells][kCells] = {};
  std::vector<Box> boxes_;
  std::shared_ptr<zindle::IntGrid> kinds_;
  std::unique_ptr<zindle::PathFinder> finder_;
};

// Places in a room the routes start from or lead to: exits, the start cell, the centre.
struct Point {
  enum What { kExit, kStart, kCentre } what;
  int side, k;
  mojo::Vec2i node;
};

// The rooms, their points grouped into what the hero can walk between, and the links
// across room edges and down the falls.
class RoomGraph {
 public:
  RoomGraph() {
    for (int y = 0; y < kRooms; ++y) {
      for (int x = 0; x < kRooms; ++x) {
        if (!IsRoom(x, y)) continue;
        rooms_.emplace(Key(x, y), std::make_unique<Room>(x, y, false));
        if (Contents(x, y) > 0) runeRooms_.emplace(Key(x, y), std::make_unique<Room>(x, y, true));
      }
    }
    for (auto& [key, room] : rooms_) Group(*room, groups_[key]);
    for (auto& [key, room] : runeRooms_) Group(*room, runeGroups_[key]);
  }

  Room& At(int x, int y) { return *rooms_.at(Key(x, y)); }
  static int Key(int x, int y) { return y * kRooms + x; }

  struct Grouped {
    std::vector<Point> points;
    std::vector<int> group;  // per point; -1 for a point the hero cannot stand on
  };

  // Vertices are (room key, group); the search returns every vertex reachable from the room's
  // start cell.
  std::set<std::pair<int, int>> ReachableFromStart(int x, int y) {
    std::set<std::pair<int, int>> seen;
    const Grouped& g = groups_.at(Key(x, y));
    std::queue<std::pair<int, int>> todo;
    for (size_t i = 0; i < g.points.size(); ++i)
      if (g.points[i].what == Point::kStart && g.group[i] >= 0) todo.push({Key(x, y), g.group[i]});
    while (!todo.empty()) {
      auto v = todo.front();
      todo.pop();
      if (!seen.insert(v).second) continue;
      for (const auto& next : Links(v)) todo.push(next);
    }
    return seen;
  }

  // Whether the centre cell of a room can be walked to from what a search reached.
  bool CentreReached(int x, int y, const std::set<std::pair<int, int>>& reached, bool rune) {
    const int key = Key(x, y);
    const Grouped& g = groups_.at(key);
    // In a rune room the pinata is gone: its own grouping decides, entered where the search came in.
    const Grouped& c = rune ? runeGroups_.at(key) : g;
    std::set<int> entered;
    for (size_t i = 0; i < g.points.size(); ++i)
      if (g.group[i] >= 0 && reached.count({key, g.group[i]}) && c.group[i] >= 0) entered.insert(c.group[i]);
    for (size_t i = 0; i < c.points.size(); ++i)
      if (c.points[i].what == Point::kCentre && c.group[i] >= 0 && entered.count(c.group[i])) return true;
    return false;
  }

 private:
  void Group(Room& room, Grouped& out) {
    for (int side = 0; side < 4; ++side)
      for (int k = 1; k < kCells - 1; ++k)
        if (room.Exit(side, k)) out.points.push_back({Point::kExit, side, k, Room::ExitNode(side, k)});
    const mojo::Vec2i start = room.StartCell();
    if (start.x >= 0) out.points.push_back({Point::kStart, 0, 0, Room::CellNode(start.x, start.y)});
    out.points.push_back({Point::kCentre, 0, 0, Room::CellNode(5, 5)});
    // The pull of a pit room leaves no way across it: each point stands alone.
    const bool pit = room.Kind() == kPitKind;
    out.group.assign(out.points.size(), -1);
    int groups = 0;
    for (size_t i = 0; i < out.points.size(); ++i) {
      if (!room.Connected(out.points[i].node, out.points[i].node)) continue;
      for (size_t j = 0; j < i && !pit; ++j) {
        if (out.group[j] >= 0 && room.Connected(out.points[j].node, out.points[i].node)) {
          out.group[i] = out.group[j];
          break;
        }
      }
      if (out.group[i] < 0) out.group[i] = groups++;
    }
  }

  std::vector<std::pair<int, int>> Links(std::pair<int, int> v) {
    std::vector<std::pair<int, int>> out;
    const int x = v.first % kRooms, y = v.first / kRooms;
    const Grouped& g = groups_.at(v.first);
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    for (size_t i = 0; i < g.points.size(); ++i) {
      const Point& p = g.points[i];
      if (g.group[i] != v.second || p.what != Point::kExit) continue;
      const int nx = x + dx[p.side], ny = y + dy[p.side];
      if (!IsRoom(nx, ny)) continue;
      const Grouped& n = groups_.at(Key(nx, ny));
      for (size_t j = 0; j < n.points.size(); ++j) {
        const Point& q = n.points[j];
        if (q.what == Point::kExit && q.side == (p.side + 2) % 4 && q.k == p.k && n.group[j] >= 0)
          out.push_back({Key(nx, ny), n.group[j]});
      }
      // Walking into a pit room ends in the pit and the room below it.
      if (Kind(nx, ny) == kPitKind) {
        const Grouped& land = groups_.at(Key(kLandings[0][0], kLandings[0][1]));
        for (size_t j = 0; j < land.points.size(); ++j)
          if (land.points[j].what == Point::kStart && land.group[j] >= 0)
            out.push_back({Key(kLandings[0][0], kLandings[0][1]), land.group[j]});
      }
    }
    return out;
  }

  std::map<int, std::unique_ptr<Room>> rooms_, runeRooms_;
  std::map<int, Grouped> groups_, runeGroups_;
};

RoomGraph& Rooms() {
  static RoomGraph* world = new RoomGraph();
  return *world;
}

// Every place the game puts the hero with a start cell: the start rooms, the altar room after
// a rune, the rooms the falls land in.
std::vector<std::array<int, 2>> StartPlaces() {
  std::vector<std::array<int, 2>> out;
  for (int y = 0; y < kRooms; ++y)
    for (int x = 0; x < kRooms; ++x)
      if (Kind(x, y) == kStartKind) out.push_back({x, y});
  out.push_back({kAltarX, kAltarY});
  for (const auto& l : kLandings) out.push_back(l);
  return out;
}

TEST(MapConstraints, LayersAndSizes) {
  const zindle::FontMap& map = World();
  ASSERT_GE(map.Layers(), 8) << "the map did not load";
  for (int layer : {0, 1, 3, 4}) {
    EXPECT_GE(map.LayerWidth[size_t(layer)], 30) << layer;
    EXPECT_GE(map.LayerHeight[size_t(layer)], 30) << layer;
  }
  for (int layer : {2, 5, 6, 7}) {
    EXPECT_GE(map.LayerWidth[size_t(layer)], 16) << layer;
    EXPECT_GE(map.LayerHeight[size_t(layer)], 16) << layer;
  }
  // The live world starts as the pristine one; colours are palette indices 0..15.
  for (int y = 0; y < kRooms; ++y) {
    for (int x = 0; x < kRooms; ++x) {
      EXPECT_EQ(map.Glyph(5, x, y), map.Glyph(2, x, y)) << x << "," << y;
      EXPECT_EQ(map.Color(5, x, y), map.Color(2, x, y)) << x << "," << y;
      EXPECT_LE(map.Color(2, x, y), 15) << x << "," << y;
      if (IsRoom(x, y)) {
        EXPECT_TRUE(Kind(x, y) >= 164 && Kind(x, y) <= 220) << Name(x, y);
      } else {
        EXPECT_EQ(Contents(x, y), 0) << "contents outside the world at " << x << "," << y;
      }
    }
  }
}

TEST(MapConstraints, EveryRoomKindAndFixedRoom) {
  std::set<int> kinds;
  for (int y = 0; y < kRooms; ++y)
    for (int x = 0; x < kRooms; ++x) kinds.insert(Kind(x, y));
  for (int k : mapgen::kNamedKinds) EXPECT_TRUE(kinds.count(k)) << "no room of kind " << k;
  EXPECT_EQ(Kind(kAltarX, kAltarY), kAltarKind) << "the altar room";
  for (const auto& l : kLandings) EXPECT_TRUE(IsRoom(l[0], l[1])) << "landing room " << l[0] << "," << l[1];
  for (const auto& k : my2dApp::KEY_ROOMS) {
    ASSERT_TRUE(IsRoom(k.x, k.y)) << "key room " << k.x << "," << k.y;
    // The key lies on cell (5, 5): a plain floor, not a furniture, wall or void code.
    const int code = Rooms().At(k.x, k.y).Code(5, 5);
    EXPECT_TRUE(code == 128 || code == 162 || code == 163 || code == 178 || code == 179)
        << Name(k.x, k.y) << " has code " << code << " at (5, 5)";
  }
}

TEST(MapConstraints, ExitsMeetAndTheWorldIsClosed) {
  const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  for (int y = 0; y < kRooms; ++y) {
    for (int x = 0; x < kRooms; ++x) {
      if (!IsRoom(x, y)) continue;
      Room& room = Rooms().At(x, y);
      for (int side = 0; side < 4; ++side) {
        const int nx = x + dx[side], ny = y + dy[side];
        const int across = (side + 2) % 4;
        std::string mine, theirs;
        for (int k = 0; k < kCells; ++k) {
          mine += room.Exit(side, k) ? 'o' : '.';
          theirs += IsRoom(nx, ny) && Rooms().At(nx, ny).Exit(across, k) ? 'o' : '.';
        }
        EXPECT_EQ(mine, theirs) << Name(x, y) << ", " << kSideNames[side] << " side, against its neighbour";
        // Gaps are two cells wide at least: a one-cell gap lets the hero through only at some heights.
        for (size_t k = 0; k < mine.size(); ++k) {
          const bool alone = mine[k] == 'o' && (k == 0 || mine[k - 1] != 'o') &&
                             (k + 1 == mine.size() || mine[k + 1] != 'o');
          EXPECT_FALSE(alone) << Name(x, y) << ": a one-cell exit on the " << kSideNames[side] << " side";
        }
        // Wherever the hero can leave, he arrives free in the next room: never inside a wall
        // box, where he could not move again.
        std::string blocked, nowhere;
        for (int at : Room::Leaving(side)) {
          for (int other = 0; other < kCells * kUnit; ++other) {
            const bool horizontal = side == kEast || side == kWest;
            if (!(horizontal ? room.Free(at, other) : room.Free(other, at))) continue;
            const std::string where = " " + std::to_string(at) + ":" + std::to_string(other);
            if (!IsRoom(nx, ny)) {
              nowhere += where;
              continue;
            }
            const int arrive = side == kEast || side == kSouth ? at - 137 : at + 137;
            Room& next = Rooms().At(nx, ny);
            if (!(horizontal ? next.Free(arrive, other) : next.Free(other, arrive))) blocked += where;
          }
        }
        EXPECT_EQ(nowhere, "") << Name(x, y) << ": the hero can leave across the " << kSideNames[side]
                               << " side into no room from these positions";
        EXPECT_EQ(blocked, "") << "from " << Name(x, y) << " across the " << kSideNames[side]
                               << " side the hero arrives blocked in the next room from these positions";
      }
    }
  }
}

TEST(MapConstraints, StartCells) {
  for (const auto& s : StartPlaces()) {
    Room& room = Rooms().At(s[0], s[1]);
    const mojo::Vec2i at = room.StartCell();
    ASSERT_GE(at.x, 0) << Name(s[0], s[1])
                       << (at.x == -1 ? " has no start cell" : " has several start cells");
    EXPECT_TRUE(at.x >= 1 && at.x <= 8 && at.y >= 1 && at.y <= 8)
        << Name(s[0], s[1]) << ": start cell on the edge";
    const int px = kUnit * at.x + 6, py = kUnit * at.y + 6;
    EXPECT_TRUE(room.Free(px, py)) << Name(s[0], s[1]) << ": the hero starts inside something";
    if (s[0] == kAltarX && s[1] == kAltarY) {
      for (const auto& r : my2dApp::ALTAR_RUNES)
        EXPECT_FALSE(Overlap(Small(px, py), Block(r.x, r.y)))
            << "the altar's start cell touches a placed rune";
    }
  }
}

TEST(MapConstraints, RunesOnlyWhereTheyCanBeTaken) {
  for (int y = 0; y < kRooms; ++y) {
    for (int x = 0; x < kRooms; ++x) {
      if (Contents(x, y) <= 0) continue;
      const int k = Kind(x, y);
      EXPECT_TRUE(k != kPitKind && k != kTrapKind && k != kStartKind) << Name(x, y) << " may hold a rune";
      EXPECT_FALSE(x == kAltarX && y == kAltarY) << "the altar room may hold a rune";
    }
  }
}

TEST(MapConstraints, RoutesFromEveryStartToRunesKeysAndTheAltar) {
  for (const auto& s : StartPlaces()) {
    const auto reached = Rooms().ReachableFromStart(s[0], s[1]);
    const std::string from = "from " + Name(s[0], s[1]);
    bool altar = false;
    for (const auto& v : reached) altar = altar || v.first == RoomGraph::Key(kAltarX, kAltarY);
    EXPECT_TRUE(altar) << from << " the altar room cannot be reached";
    for (const auto& k : my2dApp::KEY_ROOMS)
      EXPECT_TRUE(Rooms().CentreReached(k.x, k.y, reached, false))
          << from << " the key in " << Name(k.x, k.y) << " cannot be reached";
    for (int y = 0; y < kRooms; ++y) {
      for (int x = 0; x < kRooms; ++x) {
        if (Contents(x, y) > 0) {
          EXPECT_TRUE(Rooms().CentreReached(x, y, reached, true))
              << from << " a rune in " << Name(x, y) << " cannot be reached";
        }
      }
    }
  }
}

}  // namespace
