// The still objects of a room: solid blocks, wall pieces and furniture, each class one
// table from the sprite's kind to its glyph blocks.
#include <iterator>

#include "marrowfest/spritedraw.h"

namespace my2dApp {

namespace {

// Draws solid blocks, wall pieces and furniture by looking up the sprite's kind in a table and
// drawing each row that matches. DrawSolid, DrawWall and DrawFurniture choose the table and the
// starting colour, and DrawRows does the rest. Rows are drawn in table order, so where rows of one
// kind overlap on a canvas the later one lies on top. DrawFurniture also puts down a shadow first
// and falls back on the sprite's definition when its table has no row for the kind.
constexpr int KEEP = -1;  // the colour in force stays

// Where a row's block is placed: from the sprite's anchor, from its raw projected position
// (no lift, shake or height), or at a fixed point of the sprite layer.
enum class At : uint8_t { Anchor, Raw, Fixed };

// One glyph block of one kind; a kind may have several rows. The cells say how much of the sheet
// is taken and w and h how large it is drawn, in pixels. The two are independent: wall kind 2
// takes 1 x 2 cells and fills 32 x 32 pixels. For Anchor and Raw, dx and dy are offsets; for Fixed
// they are the position itself.
struct ObjectRow {
  int type;
  int colour;
  Sheet sheet;
  int glyph, cellsW, cellsH;  // glyph -1: draws nothing
  Form form;
  At at;
  int dx, dy, w, h;
  // Defaults to false, so rows can leave it out; only furniture kind 0 sets it.
  bool keyRise = false;  // lifted by KeyTimer (the gate)
};

using enum Sheet;
using enum Form;
using enum At;

// Kinds 30 to 33, built from the template letters 'K' and 'L', take two rows each: a base 6 pixels
// below the anchor, then a piece starting 24 pixels above it. Keep the base first, so the upper
// piece is drawn over it. A kind without a row, such as 99, draws nothing, since DrawSolid has no
// fallback.
constexpr ObjectRow kSolids[] = {
    {0, KEEP, Heads, 108, 2, 2, Exact, Anchor, 0, 6, 32, 32},
    {1, KEEP, Heads, 108, 2, 2, ExactMirrored, Anchor, 0, 6, 32, 32},
    {3, KEEP, Heads, 46, 2, 2, ExactMirrored, Anchor, 0, 0, 32, 32},
    {4, KEEP, Heads, 46, 2, 2, Exact, Anchor, -6, -3, 32, 32},
    {5, KEEP, Heads, 46, 2, 2, Exact, Anchor, 6, -3, 32, 32},
    {10, 15, Heads, 78, 2, 3, Exact, Anchor, 0, -24, 32, 48},
    {11, 15, Heads, 126, 1, 3, Exact, Anchor, 0, -24, 16, 48},
    {12, 15, Heads, 127, 1, 3, Exact, Anchor, 0, -24, 16, 48},
    {13, 15, Heads, 174, 1, 3, Exact, Anchor, 0, -24, 16, 48},
    {14, 15, Heads, 175, 1, 3, Exact, Anchor, 0, -24, 16, 48},
    {15, 15, Heads, 188, 2, 3, Exact, Anchor, 0, -24, 32, 48},
    {20, KEEP, Critter, 129, 1, 2, ExactMirrored, Anchor, 4, 0, 16, 32},
    {21, KEEP, Critter, 128, 1, 2, Exact, Anchor, 8, 0, 16, 32},
    {22, KEEP, Critter, 131, 1, 2, ExactMirrored, Anchor, 4, 0, 16, 32},
    {23, KEEP, Critter, 130, 1, 2, Exact, Anchor, 8, 0, 16, 32},
    {24, KEEP, Critter, 222, 2, 3, Exact, Anchor, -1, -11, 32, 48},
    {30, KEEP, Heads, 108, 2, 2, ExactMirrored, Anchor, 0, 6, 32, 32},
    {30, KEEP, Heads, 40, 1, 2, ExactMirrored, Anchor, 8, -24, 16, 32},
    {31, KEEP, Heads, 108, 2, 2, ExactMirrored, Anchor, 0, 6, 32, 32},
    {31, KEEP, Heads, 41, 1, 2, ExactMirrored, Anchor, 8, -24, 16, 32},
    {32, KEEP, Heads, 108, 2, 2, Exact, Anchor, 0, 6, 32, 32},
    {32, KEEP, Heads, 40, 1, 2, Exact, Anchor, 8, -24, 16, 32},
    {33, KEEP, Heads, 108, 2, 2, Exact, Anchor, 0, 6, 32, 32},
    {33, KEEP, Heads, 41, 1, 2, Exact, Anchor, 8, -24, 16, 32},
};

// KEEP here means colour 15, the one DrawWall starts with. Kinds 40 to 42 and 43 to 45 show the
// same three glyphs, mirrored in the first group and plain in the second. CellRuleFor rotates
// through each group by position, so the three kinds of a group have to stay consecutive.
constexpr ObjectRow kWalls[] = {
    {0, KEEP, Spectrum16, 112, 1, 3, Exact, Anchor, 8, -16, 16, 48},
    {1, KEEP, Spectrum16, 114, 2, 2, Exact, Anchor, 0, -4, 32, 32},
    {2, KEEP, Spectrum16, 116, 1, 2, Exact, Anchor, 0, 0, 32, 32},
    {3, KEEP, Spectrum16, 117, 1, 2, Exact, Anchor, 0, 0, 32, 32},
    {4, KEEP, Spectrum16, 118, 2, 2, Exact, Anchor, 0, -4, 32, 32},
    {5, KEEP, Spectrum16, 120, 2, 2, Exact, Anchor, 0, -4, 32, 32},
    {6, KEEP, Spectrum16, 122, 2, 2, Exact, Anchor, 0, -8, 32, 32},
    {7, KEEP, Spectrum16, 160, 2, 3, Exact, Anchor, 8, -20, 32, 48},
    {8, KEEP, Spectrum16, 146, 2, 4, Exact, Anchor, 0, -40, 32, 64},
    {9, KEEP, Spectrum16, 148, 2, 4, Exact, Anchor, 0, -40, 32, 64},
    {10, KEEP, Spectrum16, 150, 2, 2, Exact, Anchor, 0, -4, 32, 32},
    {11, KEEP, Spectrum16, 152, 2, 2, Exact, Anchor, 0, -4, 32, 32},
    {12, KEEP, Spectrum16, 113, 1, 2, Exact, Anchor, 0, -4, 32, 32},
    {13, KEEP, Spectrum16, 62, 2, 4, Exact, Anchor, 0, -36, 32, 64},
    {14, KEEP, Spectrum16, 182, 2, 4, Exact, Anchor, 0, -36, 32, 64},
    {15, KEEP, Spectrum16, 187, 2, 4, Exact, Anchor, 0, -36, 32, 64},
    {16, KEEP, Spectrum16, 184, 3, 4, Exact, Anchor, 0, -36, 48, 64},
    {17, KEEP, Spectrum16, 205, 3, 4, Exact, Anchor, -8, -36, 48, 64},
    {18, KEEP, Spectrum16, 208, 2, 3, Exact, Anchor, 0, -12, 32, 48},
    {19, KEEP, Spectrum16, 154, 2, 2, Exact, Anchor, 0, -4, 32, 32},
    {20, KEEP, Spectrum16, 141, 3, 3, Exact, Anchor, 0, -20, 48, 48},
    {21, KEEP, Spectrum16, 210, 2, 1, Exact, Anchor, 0, 10, 32, 16},
    {22, KEEP, Spectrum16, 212, 2, 1, Exact, Anchor, 0, 10, 32, 16},
    {23, KEEP, Spectrum16, 120, 2, 1, Exact, Anchor, 0, 10, 32, 16},
    {24, KEEP, Spectrum16, 108, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {25, KEEP, Spectrum16, 124, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {26, KEEP, Spectrum16, 126, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {27, KEEP, Spectrum16, 185, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {28, KEEP, Spectrum16, 226, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {29, KEEP, Spectrum16, 118, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {30, KEEP, Spectrum16, 228, 2, 1, Exact, Anchor, 0, 8, 32, 16},
    {40, 1, Critter, 162, 1, 3, ExactMirrored, Anchor, 4, -20, 15, 48},
    {41, 1, Critter, 163, 1, 3, ExactMirrored, Anchor, 4, -20, 15, 48},
    {42, 1, Critter, 164, 1, 3, ExactMirrored, Anchor, 4, -20, 15, 48},
    {43, 1, Critter, 162, 1, 3, Exact, Anchor, 6, -20, 15, 48},
    {44, 1, Critter, 163, 1, 3, Exact, Anchor, 6, -20, 15, 48},
    {45, 1, Critter, 164, 1, 3, Exact, Anchor, 6, -20, 15, 48},
};

// Kinds 101 to 134 are a furniture kind plus the floor base of the room colour: 102 at base 20 is
// 122. Kind 2 has a row with no glyph, which counts as found and so keeps DrawFurniture from using
// its fallback. Kind 301 draws the same block twice, the second 16 pixels higher and still in
// colour 15, because KEEP holds on to the colour of the row before.
constexpr ObjectRow kFurniture[] = {
    {0, 15, Mon, 148, 2, 3, Exact, Anchor, 0, -20, 32, 48, true},
    {1, 15, Critter, 181, 4, 2, Exact, Fixed, 96, 71, 64, 32},
    {2, KEEP, Mon, -1, 0, 0, Exact, Anchor, 0, 0, 0, 0},
    {3, 15, Critter, 216, 3, 3, Exact, Fixed, 112, 55, 48, 48},
    {5, 15, Critter, 219, 3, 3, Exact, Fixed, 112, 55, 48, 48},
    {10, KEEP, Critter, 160, 2, 3, Exact, Raw, -7, -40, 32, 48},
    {11, 15, Critter, 58, 2, 3, Exact, Raw, -7, -32, 32, 48},
    {12, 15, Critter, 106, 2, 3, Exact, Raw, -7, -32, 32, 48},
    {13, 15, Critter, 154, 2, 3, Exact, Raw, -7, -32, 32, 48},
    {14, 15, Critter, 136, 2, 3, Exact, Raw, -7, -32, 32, 48},
    {101, 5, Dressing, 2, 2, 3, Exact, Anchor, -3, -22, 32, 48},
    {102, 5, Dressing, 0, 2, 4, Exact, Anchor, -2, -39, 32, 64},
    {103, 5, Dressing, 2, 2, 3, ExactMirrored, Anchor, -11, -22, 32, 48},
    {104, 5, Dressing, 0, 2, 4, ExactMirrored, Anchor, -9, -37, 32, 64},
    {111, 5, Dressing, 14, 2, 3, Exact, Anchor, -8, -23, 32, 48},
    {112, 5, Dressing, 12, 2, 4, Exact, Anchor, -1, -39, 32, 64},
    {113, 5, Dressing, 14, 2, 3, ExactMirrored, Anchor, -8, -22, 32, 48},
    {114, 5, Dressing, 12, 2, 4, ExactMirrored, Anchor, -13, -37, 32, 64},
    {121, 15, Dressing, 78, 2, 3, Exact, Anchor, -8, -23, 32, 48},
    {122, 15, Dressing, 76, 2, 4, Exact, Anchor, -1, -39, 32, 64},
    {123, 15, Dressing, 78, 2, 3, ExactMirrored, Anchor, -8, -22, 32, 48},
    {124, 15, Dressing, 76, 2, 4, ExactMirrored, Anchor, -13, -37, 32, 64},
    {131, 5, Critter, 140, 2, 3, Exact, Anchor, -2, -25, 32, 48},
    {132, 5, Critter, 126, 2, 4, Exact, Anchor, -8, -23, 32, 64},
    {133, 5, Critter, 126, 2, 3, ExactMirrored, Anchor, -8, -22, 32, 48},
    {134, 5, Critter, 140, 2, 4, ExactMirrored, Anchor, -6, -22, 32, 64},
    {200, 7, Dressing, 64, 2, 2, Exact, Anchor, 0, 0, 32, 32},
    {201, 7, Dressing, 66, 2, 2, Exact, Anchor, 0, 0, 32, 32},
    {202, 7, Dressing, 68, 2, 2, Exact, Anchor, 0, 0, 32, 32},
    {203, 7, Dressing, 70, 2, 2, Exact, Anchor, 0, 0, 32, 32},
    {204, 7, Dressing, 72, 2, 2, Exact, Anchor, 0, 0, 32, 32},
    {210, 15, Assets, 0, 3, 4, Inset, Anchor, -14, -36, 54, 70},
    {211, 15, Heads, 140, 2, 3, Exact, Anchor, 0, -21, 32, 48},
    {212, 15, Heads, 140, 2, 3, Exact, Anchor, -4, -19, 32, 48},
    {300, 15, Mon, 192, 2, 2, Inset, Anchor, -1, -2, 32, 32},
    {301, 15, Mon, 192, 2, 2, Inset, Anchor, -1, -2, 32, 32},
    {301, KEEP, Mon, 192, 2, 2, Inset, Anchor, -1, -18, 32, 32},
    {302, 15, Mon, 224, 2, 1, Inset, Anchor, -1, 12, 32, 16},
    {303, 15, Heads, 38, 2, 2, Inset, Anchor, -1, -2, 32, 32},
};

}  // namespace

// Draws every row of the table for the sprite's kind, starting in the given colour; false
// when the kind has no row.
static bool DrawRows(MyWindow& w, mojo::Canvas& canvas, const ObjectRow* rows, size_t count, int slot, int x,
                     int y, int colour) {
  const SpriteTable& s = w.Game.Sprites;
  // The slot indexes the sprite arrays directly, so it has to be a valid one.
  const int type = s.SpriteType[size_t(slot)];
  bool found = false;
  for (size_t n = 0; n < count; ++n) {
    const ObjectRow& row = rows[n];
    // The scan goes on after a match, because further rows of the same kind may follow.
    if (row.type != type) continue;
    found = true;
    // Overwrites the parameter, so the colour carries over to later rows of this kind that say
    // KEEP.
    if (row.colour != KEEP) colour = row.colour;
    // Comes after found is set, so a row that draws nothing still counts as a row.
    if (row.glyph < 0) continue;
    // Blocks at fixed points or from the raw projected position go to the sprite layer.
    mojo::Canvas& target = row.at == At::Anchor ? canvas : *w.SpriteCanvas;
    // Set for each row, as both the colour and the target canvas can differ from one row to the
    // next.
    w.Ink(target, colour);
    // For Fixed these stay as they are: furniture kind 1 appears at (96, 71) wherever its sprite
    // stands.
    float px = float(row.dx), py = float(row.dy);
    if (row.at == At::Anchor) {
      px += float(x);
      py += float(y);
    } else if (row.at == At::Raw) {
      px += s.SpriteScreenX[size_t(slot)];
      py += s.SpriteScreenY[size_t(slot)];
    }
    // Subtracting moves the block up. With KeyTimer at 10 the gate is drawn 30 pixels above its
    // anchor instead of 20.
    if (row.keyRise) py -= w.Game.Progress.KeyTimer;
    DrawBlock(w, target, row.sheet, row.glyph, row.cellsW, row.cellsH, row.form, px, py, float(row.w),
              float(row.h));
  }
  return found;
}

void MyWindow::DrawSolid(mojo::Canvas& canvas, int slot, int x, int y) {
  // Starts in the room colour, which rows with their own colour, such as kinds 10 to 15, replace.
  DrawRows(*this, canvas, kSolids, std::size(kSolids), slot, x, y, Game.Room.RoomColor);
}

void MyWindow::DrawWall(mojo::Canvas& canvas, int slot, int x, int y) {
  // Starts in colour 15 whatever the room colour is; kinds 40 to 45 change it to 1.
  DrawRows(*this, canvas, kWalls, std::size(kWalls), slot, x, y, 15);
}

void MyWindow::DrawFurniture(mojo::Canvas& canvas, int slot, int x, int y) {
  Ink(canvas, Game.Room.RoomColor);
  // Drawn before the object, so that a block on the same canvas covers it. Each kind gets a
  // shadow, even kind 2, which shows no block of its own.
  DrawShadow(*this, canvas, float(x - 8), float(y + 14));
  if (DrawRows(*this, canvas, kFurniture, std::size(kFurniture), slot, x, y, Game.Room.RoomColor)) return;
  // A kind without a row shows its definition's block of the 8 x 8 sheet.
  const SpriteDefs& d = Game.Defs;
  // The fallback goes by the sprite's definition and not by its kind.
  const int def = Game.Sprites.SpriteDef[size_t(slot)];
  // DefLast is itself a valid index, hence the test with greater than. Outside the range only the
  // shadow remains.
  if (def < 0 || def > d.DefLast) return;
  Ink(canvas, Game.Room.RoomColor);
  // Glyph, cells and pixel size come from the definition, and the block is drawn at the anchor
  // with no offset.
  DrawBlock(*this, canvas, Sheet::Spectrum8, d.DefGlyph[size_t(def)], d.DefCellsW[size_t(def)],
            d.DefCellsH[size_t(def)], Form::Exact, float(x), float(y), float(d.DefPixelW[size_t(def)]),
            float(d.DefPixelH[size_t(def)]));
}

}  // namespace my2dApp
