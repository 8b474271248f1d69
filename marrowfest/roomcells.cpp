// Template cell codes: walls and solid blocks by room colour, furniture and marks.
#include "marrowfest/roomcells.h"

#include <iterator>

#include "marrowfest/gamestate.h"

namespace my2dApp {

namespace {

// How a wall letter picks its kind; s is i + j.
enum class Pick { Fixed, VoidCell, Parity, Mod34, Rot3I, Rot3IJ, W20I, W20IJ, W10 };
// What a, b and c hold depends on pick. Fixed uses only a, Parity takes a for even and b for odd
// sums, Mod34 uses all three, and the Rot3 picks add 0 to 2 to a. The W20 and W10 picks work from
// the position alone and ignore them.
struct WallEntry {
  Pick pick;
  int cls, a, b, c;
};
constexpr int S = ClassSolid, W = ClassWall;
constexpr WallEntry Fix(int cls, int kind) { return {Pick::Fixed, cls, kind, 0, 0}; }
constexpr WallEntry kVoid{Pick::VoidCell, 0, 0, 0, 0};
constexpr WallEntry kW20I{Pick::W20I, W, 0, 0, 0};
constexpr WallEntry kW20IJ{Pick::W20IJ, W, 0, 0, 0};
constexpr WallEntry kW10{Pick::W10, W, 0, 0, 0};

// Columns: room colour 2, 3, 7, 9, 15, then one for every other colour.
constexpr int kColumnColours[] = {2, 3, 7, 9, 15};
constexpr int kColumns = int(std::size(kColumnColours)) + 1;
// Colour 7 gives column 2. A colour not listed, such as 5, gives the last column, 5.
int ColumnOf(int colour) {
  for (int c = 0; c < kColumns - 1; ++c)
    if (kColumnColours[c] == colour) return c;
  return kColumns - 1;
}

// Rows: the letters "A" to "H" ("I" builds as "H").
constexpr WallEntry kWalls[][kColumns] = {
    /* A */ {Fix(S, 24), Fix(S, 24), Fix(S, 10), Fix(S, 99), Fix(S, 3), kW20I},
    /* B */
    {{Pick::Parity, S, 20, 22, 0},
     Fix(S, 99),
     {Pick::Mod34, S, 11, 12, 2},
     {Pick::Rot3I, W, 40, 0, 0},
     Fix(S, 0),
     kW20I},
    /* C */
    {{Pick::Parity, S, 21, 23, 0},
     Fix(S, 99),
     {Pick::Mod34, S, 13, 14, 2},
     {Pick::Rot3IJ, W, 43, 0, 0},
     Fix(S, 1),
     kW20IJ},
    /* D */ {Fix(S, 24), Fix(S, 24), Fix(S, 4), Fix(S, 99), Fix(S, 4), kW20IJ},
    /* E */ {Fix(S, 99), Fix(S, 99), Fix(S, 5), Fix(S, 99), Fix(S, 5), kW20IJ},
    /* F */ {Fix(S, 24), Fix(S, 24), Fix(S, 15), Fix(S, 99), Fix(W, 0), kW20IJ},
    /* G */ {Fix(S, 24), Fix(S, 24), kVoid, Fix(S, 99), kVoid, kW10},
    /* H */ {Fix(S, 99), Fix(S, 99), kVoid, Fix(S, 99), kVoid, kW10},
};
static_assert(std::size(kWalls) == 'H' - 'A' + 1, "a row per letter");

// Turns a table entry into a rule for one cell. The same room and cell always give the same kind,
// so a room looks alike on each visit. The remainders stay within their ranges only while v, i and
// j are not negative.
CellRule Resolve(const WallEntry& e, int i, int j, int v) {
  CellRule r;
  r.what = CellRule::BLOCK;
  r.cls = e.cls;
  const int s = i + j;
  switch (e.pick) {
    case Pick::Fixed: r.kind = e.a; break;
    // Overrides the BLOCK set above; the kind keeps its default.
    case Pick::VoidCell: r.what = CellRule::VOID; break;
    case Pick::Parity: r.kind = s % 2 == 0 ? e.a : e.b; break;
    // The test by 3 comes first, so a sum of 3 gives a although it also leaves 3 by 4. A sum of 7
    // gives b and a sum of 4 gives c.
    case Pick::Mod34: r.kind = s % 3 == 0 ? e.a : (s % 4 == 3 ? e.b : e.c); break;
    // With a = 40, v = 10 and i = 4, 14 % 3 = 2 gives kind 42.
    case Pick::Rot3I: r.kind = e.a + (v + i) % 3; break;
    case Pick::Rot3IJ: r.kind = e.a + (v + s) % 3; break;
    case Pick::W20I: r.kind = (v + i) % 20; break;
    case Pick::W20IJ: r.kind = (v + s) % 20; break;
    case Pick::W10: r.kind = (v + s) % 10 + 23; break;
  }
  return r;
}

CellRule Block(int cls, int kind) {
  CellRule r;
  r.what = CellRule::BLOCK;
  r.cls = cls;
  r.kind = kind;
  return r;
}

// Furniture codes: definition, kind (on the floor base unless fixed), offset, mark.
struct FurnitureRow {
  int code;
  CellRule::Def def;
  int kind;
  // When true, FloorBase of the room colour is to be added to kind: 103 in a room of colour 2
  // becomes 103 + 10 = 113.
  bool floorBased;
  int dx, dy, mark;
};
constexpr FurnitureRow kFurniture[] = {
    {130, CellRule::WIDE, 103, true, 7, 6, 10}, {131, CellRule::WIDE, 104, true, 3, 6, 11},
    {144, CellRule::TALL, 101, true, 5, 5, 10}, {145, CellRule::TALL, 101, true, 8, 5, 11},
    {146, CellRule::WIDE, 103, true, 7, 8, 12}, {147, CellRule::WIDE, 104, true, 3, 8, 13},
    {160, CellRule::TALL, 102, true, 5, 3, 12}, {161, CellRule::TALL, 102, true, 8, 3, 13},
    {176, CellRule::TALL, 212, false, 6, 0, 0}, {177, CellRule::TALL, 211, false, 6, 4, 0},
    {172, CellRule::SMALL, 0, false, 0, 8, 0},  // the gate
};

struct MarkRow {
  int code, mark;
};
// These codes set a floor mark without placing furniture. The marks are the ones furniture uses,
// so 162 leaves the same mark 10 as code 130.
constexpr MarkRow kMarks[] = {{162, 10}, {163, 11}, {178, 12}, {179, 13}};

}  // namespace

// Colours 7 and 15 have one pattern for the whole floor; the others switch between two by the even
// flag.
int FloorPattern(int colour, bool even) {
  switch (colour) {
    case 2: return even ? 21 : 22;
    case 3:
    case 5:
    case 9:
    case 4:
    case 12:
    case 14: return even ? 5 : 4;
    case 7: return 23;
    case 15: return 20;
    default: return even ? 1 : 0;
  }
}

// The bases are 10 apart, so kinds 101 to 104 become four separate groups, up to 131 to 134 at
// base 30.
int FloorBase(int colour) {
  switch (colour) {
    case 2: return 10;
    case 3:
    case 5:
    case 9: return 30;
    case 7:
    case 15: return 0;
    default: return 20;
  }
}

// The code ranges do not overlap, so the order of the tests does not affect the result. A code
// that matches none, such as 'J', ends as plain floor.
CellRule CellRuleFor(int code, int colour, int i, int j, int v) {
  if (code >= 'A' && code <= 'I') {
    const int row = code == 'I' ? 'H' - 'A' : code - 'A';
    return Resolve(kWalls[row][ColumnOf(colour)], i, j, v);
  }
  // 'K' alternates its two kinds along j, while 'L' alternates along i.
  if (code == 'K') return Block(S, j % 2 == 0 ? 30 : 31);
  if (code == 'L') return Block(S, i % 2 == 0 ? 32 : 33);
  // '0' gives kind 21 and '9' gives 30.
  if (code >= '0' && code <= '9') return Block(W, 21 + code - '0');
  if (code >= 'a' && code <= 'f') return Block(W, 1 + code - 'a');
  struct LetterWall {
    int code, kind;
  };
  // These kinds do not run on from one another, so they are listed and not computed like 'a' to
  // 'f', which give 1 to 6.
  static constexpr LetterWall kLetterWalls[] = {{'g', 10}, {'h', 11}, {'i', 12}, {'j', 18}, {'k', 19}};
  for (const LetterWall& w : kLetterWalls)
    if (code == w.code) return Block(W, w.kind);

  CellRule r;
  for (const FurnitureRow& f : kFurniture)
    if (f.code == code) {
      r.what = CellRule::FURNITURE;
      r.def = f.def;
      r.kind = f.kind;
      r.floorBased = f.floorBased;
      r.dx = f.dx;
      r.dy = f.dy;
      r.mark = f.mark;
      return r;
    }
  for (const MarkRow& m : kMarks)
    if (m.code == code) {
      r.what = CellRule::MARK;
      r.mark = m.mark;
      return r;
    }
  if (code == 169) {
    r.what = CellRule::HERO_START;
    return r;
  }
  // In rooms of other colours these two codes fall through to plain floor.
  if ((code == 203 || code == 219) && (colour == 7 || colour == 15)) {
    r.what = CellRule::DECOR;
    r.kind = code == 203 ? 1 : 0;
    return r;
  }
  return r;  // plain floor
}

}  // namespace my2dApp
