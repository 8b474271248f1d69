// What a room template's cell codes become: walls and solid blocks by room colour,
// furniture with its floor marks, and the special cells.
#pragma once

namespace my2dApp {

struct CellRule {
  enum What { FLOOR, VOID, BLOCK, FURNITURE, MARK, DECOR, HERO_START };
  enum Def { SMALL, TALL, WIDE };
  What what = FLOOR;
  int cls = 0;   // Block: ClassWall or ClassSolid
  int kind = 0;  // sprite kind (Furniture: added to the floor base when floorBased)
  bool floorBased = false;
  Def def = SMALL;     // Furniture
  int dx = 0, dy = 0;  // Furniture: offset from the cell's corner
  int mark = 0;        // Furniture and Mark: BlockGrid mark, 0 none
};

// The rule for template code `code` at cell (i, j) of a room of colour `colour`;
// v is MapX * MapY of the room.
CellRule CellRuleFor(int code, int colour, int i, int j, int v);

// BlockGrid floor pattern of a room colour; `even` when i and j are both even.
int FloorPattern(int colour, bool even);
// Base of the furniture kinds of a room colour.
int FloorBase(int colour);

}  // namespace my2dApp
