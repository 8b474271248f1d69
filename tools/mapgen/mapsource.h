// The world map's readable sources: room templates and the 16 x 16 world as text maps
// with a legend (assets/src/map), read into one structure and written into the layered
// character map the game loads.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/mapgen/roomkinds.h"

namespace zindle {
class FontMap;
}

namespace mapgen {

constexpr int kRoomCells = 10;     // a room is 10 x 10 cells
constexpr int kWorldRooms = 16;    // the world is 16 x 16 rooms
constexpr int kTemplateSpan = 30;  // a template layer holds 3 x 3 rooms

// Sides of a room, in the order the exits line of a template names them.
enum Side { kNorth, kEast, kSouth, kWest, kSides };
constexpr char kSideLetters[kSides + 1] = "NESW";

struct Template {
  int layer = 0, block = 0;
  std::vector<int> kinds;
  std::string note;
  std::array<bool, kSides> exits{};
  std::array<std::array<int, kRoomCells>, kRoomCells> code{};    // [y][x]
  std::array<std::array<int, kRoomCells>, kRoomCells> height{};  // [y][x], 15 = level
};

struct Room {
  int kind = 0;  // 0: no room
  int colour = 0;
  int monsters = 0;  // monster colour; above 0 the room takes contents and runes
  int extra = 0;     // extras code
};

struct Source {
  std::vector<Template> templates;
  std::array<std::array<Room, kWorldRooms>, kWorldRooms> rooms{};  // [y][x]
  const Room& At(int x, int y) const { return rooms[size_t(y)][size_t(x)]; }
  // The template a room kind is built from (the game's kind table), null for none.
  const Template* TemplateOf(int kind) const;
};

// Reads both files; false with the first error in `error` (file:line: what).
bool ReadTemplates(const std::string& path, Source& out, std::string& error);
bool ReadWorld(const std::string& path, Source& out, std::string& error);
// Checks what the sources must hold together: a template for every kind used, declared
// exits as drawn, exits that meet between neighbours, a world closed at its edge.
bool Check(const Source& source, std::string& error);
// Fills a map of eight layers: templates in 0, 1, 3 and 4, the world in 2 and 5, contents
// in 6, extras in 7.
void Fill(const Source& source, zindle::FontMap& map);

}  // namespace mapgen
