#include "tools/mapgen/contactsheet.h"

#include <algorithm>

#include "platform/pixmap.h"
#include "tools/mapgen/mapsource.h"

namespace mapgen {

namespace {

constexpr int kCell = 6;                           // pixels per template cell
constexpr int kGap = 6;                            // between rooms
constexpr int kPitch = kRoomCells * kCell + kGap;  // one room and its gap
constexpr int kMargin = 8;

struct Rgb {
  uint8_t r, g, b;
};

// The sixteen room colours: the eight classic colours and their bright forms.
Rgb PaletteColour(int i) {
  const int level = (i & 8) ? 255 : 205;
  const int c = i & 7;
  return {uint8_t(c & 2 ? level : 0), uint8_t(c & 4 ? level : 0), uint8_t(c & 1 ? level : 0)};
}

Rgb Scale(Rgb c, float f) { return {uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f)}; }

void Fill(mojo::Pixmap& p, int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) p.SetPixel(i, j, c.r, c.g, c.b, uint8_t(255));
}

void Frame(mojo::Pixmap& p, int x, int y, int w, int h, Rgb c) {
  Fill(p, x, y, w, 2, c);
  Fill(p, x, y + h - 2, w, 2, c);
  Fill(p, x, y, 2, h, c);
  Fill(p, x + w - 2, y, 2, h, c);
}

struct CellLook {
  int from, to;  // code range
  float shade;   // of the room colour; below 0: the fixed colour
  Rgb fixed;
};
// How each kind of template cell shows: floors dim, walls bright, furniture white.
constexpr CellLook kLooks[] = {
    {0, 0, -1, {12, 12, 12}},  // void
    {128, 128, 0.22f, {}},     // floor
    {162, 163, 0.38f, {}},     // floor marks
    {178, 179, 0.38f, {}},
    {169, 169, -1, {255, 0, 255}},    // start cell
    {172, 172, -1, {255, 140, 0}},    // gate
    {48, 57, 0.62f, {}},              // low walls
    {71, 73, 0.50f, {}},              // front edges G H I
    {65, 70, 1.0f, {}},               // walls A..F
    {75, 76, 0.70f, {}},              // railings K L
    {97, 107, 0.90f, {}},             // wall blocks a..k
    {130, 131, -1, {235, 235, 235}},  // furniture
    {144, 147, -1, {235, 235, 235}},
    {160, 161, -1, {235, 235, 235}},
    {176, 177, -1, {255, 255, 160}},  // statues
    {203, 203, -1, {120, 120, 255}},  // decorations
    {219, 219, -1, {120, 120, 255}},
};

Rgb CellColour(int code, int height, Rgb room) {
  for (const CellLook& l : kLooks) {
    if (code < l.from || code > l.to) continue;
    if (l.shade < 0) return l.fixed;
    // Raised floor shows lighter.
    const float lift = code == 128 ? (15 - height) * 0.04f : 0.0f;
    return Scale(room, std::min(1.0f, l.shade + lift));
  }
  return {255, 0, 0};  // a code with no look: loud, so it shows
}

}  // namespace

std::shared_ptr<mojo::Pixmap> DrawWorld(const Source& s) {
  const int side = kMargin * 2 + kWorldRooms * kPitch - kGap;
  auto p = std::make_shared<mojo::Pixmap>(side, side);
  Fill(*p, 0, 0, side, side, {40, 40, 48});
  for (int ry = 0; ry < kWorldRooms; ++ry) {
    for (int rx = 0; rx < kWorldRooms; ++rx) {
      const Room& r = s.At(rx, ry);
      if (!r.kind) continue;
      const Template* t = s.TemplateOf(r.kind);
      if (!t) continue;
      const int ox = kMargin + rx * kPitch, oy = kMargin + ry * kPitch;
      // Light rooms with a dark shade are drawn as the game would: 8..15 use 0..7.
      const Rgb room = PaletteColour(r.colour == 8 ? 7 : r.colour);
      const int size = kRoomCells * kCell;
      for (int y = 0; y < kRoomCells; ++y)
        for (int x = 0; x < kRoomCells; ++x)
          Fill(*p, ox + x * kCell, oy + y * kCell, kCell, kCell,
               CellColour(t->code[size_t(y)][size_t(x)], t->height[size_t(y)][size_t(x)], room));
      // Contents: a dot in the monster colour at the room's centre.
      if (r.monsters > 0)
        Fill(*p, ox + 5 * kCell - 2, oy + 5 * kCell - 2, 4, 4, PaletteColour(r.monsters | 8));
      if (r.extra) Fill(*p, ox + 1, oy + kRoomCells * kCell - 4, 3, 3, {255, 255, 0});
      if (r.kind == 168) Frame(*p, ox - 3, oy - 3, size + 6, size + 6, {0, 255, 0});
      if (r.kind == 170 || r.kind == 186)
        Fill(*p, ox + 4 * kCell, oy + 4 * kCell, 2 * kCell, 2 * kCell, {0, 0, 0});
      if (r.kind == 184) Fill(*p, ox + 4 * kCell, oy + 4 * kCell, 2 * kCell, 2 * kCell, {255, 100, 200});
      if (r.kind == 205) Fill(*p, ox + 4 * kCell, oy + 4 * kCell, 2 * kCell, 2 * kCell, {0, 200, 255});
      // Doorways to the east and south neighbours as bridges across the gap.
      if (t->exits[kEast]) Fill(*p, ox + size, oy + 4 * kCell, kGap, 2 * kCell, {200, 200, 200});
      if (t->exits[kSouth]) Fill(*p, ox + 4 * kCell, oy + size, 2 * kCell, kGap, {200, 200, 200});
    }
  }
  // The fixed rooms: altar red, landing rooms cyan, key rooms yellow.
  struct Mark {
    int x, y;
    Rgb c;
  };
  const Mark marks[] = {{4, 7, {255, 40, 40}},   {14, 13, {0, 255, 255}}, {14, 1, {0, 255, 255}},
                        {14, 12, {255, 255, 0}}, {15, 12, {255, 255, 0}}, {13, 14, {255, 255, 0}},
                        {14, 15, {255, 255, 0}}, {15, 15, {255, 255, 0}}};
  for (const Mark& m : marks) {
    const int size = kRoomCells * kCell;
    Frame(*p, kMargin + m.x * kPitch - 3, kMargin + m.y * kPitch - 3, size + 6, size + 6, m.c);
  }
  return p;
}

}  // namespace mapgen
