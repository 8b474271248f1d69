// The real world map walked with the game's own move rules: from every start room the hero
// enters every room and reaches every spot where a rune can lie. No window: the rules run
// on a bare GameState over the built map.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "marrowfest/gamestate.h"
#include "platform/random.h"
#include "support/printed.h"
#include "zindle/fontmap.h"

using namespace my2dApp;

namespace {

constexpr int ROOMS = WORLD_ROOMS * WORLD_ROOMS;
constexpr int SPAN = ROOM_CELLS * CELL_UNITS;  // positions 0..159 on each axis
constexpr int STEP = 2;                        // the hero's step, from an even start

int RoomOf(int x, int y) { return x + y * WORLD_ROOMS; }

// A breadth-first walk over (room, hero position) on foot: each move is CheckMove from a
// position, so walls, furniture, the pinata, void cells, the edge crossings and the world's
// edge are the game's. Monsters are taken out: they wander and never wall a way for good.
// No key is held, so every gate stays shut, and no fall is taken: the world must be whole
// without them.
class Walk {
 public:
  explicit Walk(GameState& g) : g_(g), seen_(size_t(ROOMS) * SPAN * SPAN, false), pending_(ROOMS) {}

  struct State {
    int room, x, y;
  };

  // Walks from the hero's start in room (sx, sy) until nothing new is reached, or until
  // `until` is reached: from there on the walk would repeat one already made.
  void From(int sx, int sy, const State* until = nullptr) {
    g_.Room.SafeRoomX = sx, g_.Room.SafeRoomY = sy;  // the start room is the safe room
    g_.Room.RoomX = sx, g_.Room.RoomY = sy;
    g_.CreateMap(sx, sy, true);
    start_ = {RoomOf(g_.Room.RoomX, g_.Room.RoomY), int(HeroX()), int(HeroY())};
    Arrive();
    while (!work_.empty() && !(until && Reached(*until))) {
      const int room = work_.front();
      work_.pop_front();
      Flood(room);
    }
  }

  const State& Start() const { return start_; }
  bool Reached(const State& s) const {
    return seen_[(size_t(s.room) * SPAN + size_t(s.y)) * SPAN + size_t(s.x)];
  }
  bool Entered(int x, int y) const { return entered_[size_t(RoomOf(x, y))]; }
  bool RuneReached(int x, int y) const { return rune_[size_t(RoomOf(x, y))]; }

 private:
  SpriteTable& S() { return g_.Sprites; }
  float& HeroX() { return S().SpriteX[size_t(S().HeroSlot)]; }
  float& HeroY() { return S().SpriteY[size_t(S().HeroSlot)]; }

  // The hero stands where the last build or move left him, in Room.RoomX, RoomY.
  void Arrive() {
    const int room = RoomOf(g_.Room.RoomX, g_.Room.RoomY);
    const int x = int(HeroX()), y = int(HeroY());
    if (x < 0 || y < 0 || x >= SPAN || y >= SPAN) return;
    entered_[size_t(room)] = true;
    const size_t at = (size_t(room) * SPAN + size_t(y)) * SPAN + size_t(x);
    if (seen_[at]) return;
    seen_[at] = true;
    if (pending_[size_t(room)].empty()) work_.push_back(room);
    pending_[size_t(room)].push_back({x, y});
  }

  void Build(int room) {
    const int rx = room % WORLD_ROOMS, ry = room / WORLD_ROOMS;
    g_.Room.RoomX = rx, g_.Room.RoomY = ry;
    g_.CreateMap(rx, ry, false);
    for (int k = 1; k <= S().SpriteLast; ++k)
      if (S().SpriteClass[size_t(k)] == ClassMonster) S().SpriteClass[size_t(k)] = ClassFree;
  }

  void Flood(int room) {
    const int rx = room % WORLD_ROOMS, ry = room / WORLD_ROOMS;
    std::deque<Pos> queue(pending_[size_t(room)].begin(), pending_[size_t(room)].end());
    pending_[size_t(room)].clear();
    Build(room);
    const bool holdsRune = g_.MapCode(LAYER_CONTENT, rx, ry) >= 50 && g_.MapCode(LAYER_CONTENT, rx, ry) <= 54;
    const int hero = S().HeroSlot;
    static constexpr int MOVES[4][2] = {{STEP, 0}, {0, STEP}, {-STEP, 0}, {0, -STEP}};
    while (!queue.empty()) {
      const Pos p = queue.front();
      queue.pop_front();
      for (const auto& m : MOVES) {
        HeroX() = float(p.x), HeroY() = float(p.y);
        g_.PlaceSprite(hero);
        g_.Progress.KeyTimer = -1;
        if (!g_.CheckMove(m[0], m[1], hero)) continue;
        if (holdsRune && g_.MapCode(LAYER_CONTENT, rx, ry) == 0) rune_[size_t(room)] = true;
        if (g_.Room.RoomX != rx || g_.Room.RoomY != ry) {
          Arrive();  // across an edge: the next room was built
          Build(room);
          continue;
        }
        const int x = int(HeroX()), y = int(HeroY());
        const size_t at = (size_t(room) * SPAN + size_t(y)) * SPAN + size_t(x);
        if (seen_[at]) continue;
        seen_[at] = true;
        queue.push_back({x, y});
      }
    }
  }

  struct Pos {
    int x, y;
  };
  GameState& g_;
  State start_{};
  std::vector<bool> seen_;
  std::vector<std::vector<Pos>> pending_;
  std::deque<int> work_;
  std::vector<bool> entered_ = std::vector<bool>(ROOMS, false), rune_ = std::vector<bool>(ROOMS, false);
};

}  // namespace

TEST(WorldWalk, FromEveryStartRoomEveryRoomAndRuneSpotIsReached) {
  mojo::SeedRnd(1);
  GameState g;
  g.WorldMap = std::make_shared<zindle::FontMap>(nullptr, nullptr);
  g.WorldMap->Load("asset::map.zt5map");
  ASSERT_TRUE(g.MapUsable());
  g.Setup();
  marrow_test::Printed([&] { g.GameInit(true); });

  // Every room that can hold a rune holds one (as the rune placement chooses them).
  std::vector<std::pair<int, int>> starts, runeRooms;
  int rooms = 0;
  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x) {
      const int kind = g.MapCode(LAYER_WORLD, x, y);
      if (kind != 0) ++rooms;
      if (kind == 168) starts.push_back({x, y});
      const bool altar = x == ALTAR_ROOM_X && y == ALTAR_ROOM_Y;
      if (g.MapColor(LAYER_CONTENT, x, y) > 0 && kind != 168 && !altar) {
        g.SetMapCode(LAYER_CONTENT, x, y, 50);
        runeRooms.push_back({x, y});
      }
    }
  ASSERT_FALSE(starts.empty());
  ASSERT_GE(runeRooms.size(), size_t(RUNE_COUNT));
  ASSERT_GT(rooms, 100);

  // The whole walk from the first start room...
  Walk first(g);
  marrow_test::Printed([&] { first.From(starts[0].first, starts[0].second); });
  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x)
      if (g.MapCode(LAYER_WORLD, x, y) != 0) {
        EXPECT_TRUE(first.Entered(x, y)) << "room " << x << " " << y;
      }
  for (const auto& [x, y] : runeRooms)
    EXPECT_TRUE(first.RuneReached(x, y)) << "rune spot in " << x << " " << y;
  // A taken rune clears its room's content: put them back, so every walk sees one world.
  for (const auto& [x, y] : runeRooms) g.SetMapCode(LAYER_CONTENT, x, y, 50);

  // ...and every other start room reaches the hero's start there, so it reaches all of it.
  for (size_t i = 1; i < starts.size(); ++i) {
    const auto [sx, sy] = starts[i];
    Walk walk(g);
    marrow_test::Printed([&, x = sx, y = sy] { walk.From(x, y, &first.Start()); });
    EXPECT_TRUE(walk.Reached(first.Start())) << "start room " << sx << " " << sy;
    for (const auto& [x, y] : runeRooms) g.SetMapCode(LAYER_CONTENT, x, y, 50);
  }
}
