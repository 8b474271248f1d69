// Which room template the game builds each room kind from: a layer (0, 1, 3, 4) of the
// world map and a block 0..8 of its 3 x 3 arrangement. Shared by the map tool and the
// map's constraint test.
#pragma once
#include <array>
#include <iterator>

namespace mapgen {

struct KindRow {
  int kind, layer, block;
};
// Room kinds with a template of their own; every other kind uses layer 0, block 0.
inline constexpr KindRow kKindTable[] = {
    {164, 0, 1}, {165, 0, 2}, {166, 0, 3}, {180, 0, 4}, {183, 0, 5}, {182, 0, 6}, {181, 0, 7},
    {198, 1, 3}, {197, 1, 4}, {196, 1, 5}, {199, 1, 6}, {212, 1, 7}, {215, 1, 8}, {173, 3, 0},
    {211, 3, 0}, {174, 3, 1}, {194, 3, 1}, {195, 3, 2}, {201, 3, 3}, {175, 3, 4}, {210, 3, 4},
    {216, 3, 5}, {185, 3, 6}, {213, 3, 7}, {214, 3, 8}, {167, 4, 0}, {184, 4, 0}, {200, 4, 0},
    {217, 4, 1}, {204, 4, 3}, {189, 4, 4}, {207, 4, 5}, {172, 4, 6}, {191, 4, 7}, {190, 4, 8},
};

// The room kinds the game gives a meaning to: the ones above and those built from the
// default template that the room builder or the play rules test for.
inline constexpr auto kNamedKinds = std::to_array<int>(
    {164, 165, 166, 180, 183, 182, 181, 198, 197, 196, 199, 212, 215, 173, 211, 174, 194, 195, 201, 175, 210,
     216, 185, 213, 214, 167, 184, 200, 217, 204, 189, 207, 172, 191, 190, 168, 170, 186, 187, 205, 220});

struct TemplatePlace {
  int layer, block;
};

constexpr TemplatePlace PlaceOfKind(int kind) {
  for (const KindRow& r : kKindTable)
    if (r.kind == kind) return {r.layer, r.block};
  return {0, 0};
}

}  // namespace mapgen
