/*
 * Paints a grid whose cells each show one kind of content: a number, a text, an icon from either
 * of two sheets, or a colour. Setters store a cell's text, icon index or colour and then set its
 * kind. When a cell is drawn, its physical number is mapped to a logical index, whose kind picks a
 * drawing function from a fixed table. One mixed colour is shared by all cells of the RGB kind; it
 * passes through three stages, and setting an earlier stage overwrites the later ones.
 */
#include "zindle/ux/multigrid.h"

#include <cctype>
#include <iterator>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

namespace {

using Grid = UXMultiGrid;

// Draws logical cell L of the grid in (x, y, w, h); false when there was nothing to draw
// it with (an icon cell without its sheet).
using DrawCell = bool (*)(Grid& g, mojo::Canvas& canvas, int x, int y, int w, int h, int L);

// A row of the drawing table. The kind repeats the row's own index, which lets the compiler check
// that the table can be indexed by kind.
struct CellKind {
  uint8_t kind;
  char letter;  // its letter in SetContents, 0 for none
  DrawCell draw;
};

void Fill(mojo::Canvas& canvas, const Color& c, int x, int y, int w, int h) {
  canvas.Color(c);
  canvas.DrawRect(float(x), float(y), float(w), float(h));
}

// Returns true because an empty cell counts as drawn; the check grid therefore still outlines it
// when selected.
bool DrawNothing(Grid&, mojo::Canvas&, int, int, int, int, int) { return true; }

bool DrawNumber(Grid& g, mojo::Canvas& canvas, int x, int y, int w, int h, int L) {
  canvas.Color(g.textColor);
  // The shown number is offset by the grid's start: logical cell 4 with a start of 1 shows 5.
  g.OnDrawText(canvas, x, y, w, h, mojo::Str(L + g.gridStart), ALIGN_CENTERED);
  return true;
}

bool DrawText(Grid& g, mojo::Canvas& canvas, int x, int y, int w, int h, int L) {
  canvas.Color(g.textColor);
  g.OnDrawText(canvas, x, y, w, h, g.CellTexts[size_t(L)], ALIGN_CENTERED);
  return true;
}

// A square icon on the smaller side of one column, centred in the cell's first column.
bool DrawIcon(Grid& g, mojo::Canvas& canvas, const std::shared_ptr<mojo::Image>& sheet, int count, int x,
              int y, int L) {
  if (!sheet) return false;
  canvas.TextureFilteringEnabled(false);
  canvas.Color(Color::White);
  // In a cell 40 wide and 30 high the side is 30, and the icon moves right by (40 - 30) * 0.5 = 5
  // and down by 0.
  const int s = g.CellWidth <= g.CellHeight ? Trunc(g.CellWidth) : Trunc(g.CellHeight);
  canvas.DrawImageIconSize(sheet.get(), float(x + Trunc((g.CellWidth - s) * 0.5)),
                           float(y + Trunc((g.CellHeight - s) * 0.5)), s, s, g.CellIcons[size_t(L)], count);
  return true;
}

bool DrawImage(Grid& g, mojo::Canvas& canvas, int x, int y, int, int, int L) {
  return DrawIcon(g, canvas, g.icon, g.iconCount, x, y, L);
}

bool DrawImage2(Grid& g, mojo::Canvas& canvas, int x, int y, int, int, int L) {
  return DrawIcon(g, canvas, g.icon2, g.icon2Count, x, y, L);
}

bool DrawColor(Grid& g, mojo::Canvas& canvas, int x, int y, int w, int h, int L) {
  Fill(canvas, g.CellColors[size_t(L)], x, y, w, h);
  return true;
}

// The primaries carry their strength in alpha: they fade over black.
bool DrawPrimary(Grid& g, mojo::Canvas& canvas, int x, int y, int w, int h, int L) {
  // Without the black layer, a weak primary would let whatever lies below the cell show through.
  Fill(canvas, Color::Black, x, y, w, h);
  Fill(canvas, g.CellColors[size_t(L)], x, y, w, h);
  return true;
}

bool DrawColorNone(Grid&, mojo::Canvas& canvas, int x, int y, int w, int h, int) {
  Fill(canvas, Color::Black, x, y, w, h);
  canvas.Color(Color::Red);
  canvas.DrawLine(float(x), float(y), float(x + w), float(y + h));
  canvas.DrawLine(float(x + w), float(y), float(x), float(y + h));
  return true;
}

bool DrawMixed(Grid& g, mojo::Canvas& canvas, int x, int y, int w, int h, int) {
  Fill(canvas, g.RGBColor, x, y, w, h);
  return true;
}

// One row per kind, in the order of the kind values.
constexpr CellKind CELL_KINDS[] = {
    {Grid::GRID_NONE, 0, DrawNothing},        {Grid::GRID_NUMBER, 'n', DrawNumber},
    {Grid::GRID_TEXT, 't', DrawText},         {Grid::GRID_IMAGE, 'i', DrawImage},
    {Grid::GRID_COLOR, 'c', DrawColor},       {Grid::GRID_COLORNONE, 0, DrawColorNone},
    {Grid::GRID_COLORRED, 'r', DrawPrimary},  {Grid::GRID_COLORGREEN, 'g', DrawPrimary},
    {Grid::GRID_COLORBLUE, 'b', DrawPrimary}, {Grid::GRID_COLORWHITE, 'w', DrawColor},
    {Grid::GRID_COLORSAT, 's', DrawColor},    {Grid::GRID_COLORRGB, 0, DrawMixed},
    {Grid::GRID_IMAGE2, 0, DrawImage2},
};
static_assert(std::size(CELL_KINDS) == Grid::GRID_KINDS);

constexpr bool KindsInOrder() {
  for (size_t k = 0; k < std::size(CELL_KINDS); ++k)
    if (CELL_KINDS[k].kind != k) return false;
  return true;
}
// A new kind needs its row at the matching position, or the build stops here; DrawKind indexes the
// table without searching.
static_assert(KindsInOrder());

uint8_t KindOfLetter(char ch) {
  // The cast keeps characters above 127 from reaching tolower as negative values, which it does
  // not accept. Capitals select the same kinds as small letters.
  const char lower = char(std::tolower(static_cast<unsigned char>(ch)));
  for (const CellKind& k : CELL_KINDS)
    if (k.letter != 0 && k.letter == lower) return k.kind;
  return Grid::GRID_NONE;
}

// Setters ignore an index that fails this test, leaving the grid unchanged.
bool InTable(int i) { return i >= 0 && i < Grid::SETTABLE; }

}  // namespace

UXMultiGrid::UXMultiGrid() { Setup(); }

UXMultiGrid::UXMultiGrid(int gx, int gy, int start) : UXMultiGrid() {
  GridX(gx);
  GridY(gy);
  GridStart(start);
}

UXMultiGrid::UXMultiGrid(int gx, int gy, int start, std::shared_ptr<mojo::Image> sheet, int count)
    : UXMultiGrid(gx, gy, start) {
  icon = std::move(sheet);
  iconCount = count;
  iconStart = start;
}

UXMultiGrid::UXMultiGrid(int gx, int gy, std::shared_ptr<mojo::Image> sheet, int count)
    : UXMultiGrid(gx, gy, 0, std::move(sheet), count) {}

void UXMultiGrid::Setup() {
  CellColors.fill(Color::None);
  OnInit();
  DesignText("MultiGrid");
  DesignColor(Color::UIGreen);
}

// Rewrites the kind of every settable cell: "nT" makes cell 0 a number, cell 1 a text and the rest
// empty. Unknown letters also give empty cells, and characters past SETTABLE are ignored. Icon
// indices return to the cell's own index, while texts and colours stay stored.
void UXMultiGrid::SetContents(const std::string& contents) {
  for (int i = 0; i < SETTABLE; ++i) {
    const size_t u = size_t(i);
    CellKinds[u] = u < contents.size() ? KindOfLetter(contents[u]) : GRID_NONE;
    CellIcons[u] = i;
  }
}

void UXMultiGrid::SetGridText(int i, const std::string& t) {
  if (!InTable(i)) return;
  CellTexts[size_t(i)] = t;
  SetKind(i, GRID_TEXT);
}

void UXMultiGrid::SetGridIcon(int i, int iconIndex) {
  if (!InTable(i)) return;
  CellIcons[size_t(i)] = iconIndex;
  SetKind(i, GRID_IMAGE);
}

void UXMultiGrid::SetGridIcon2(int i, int iconIndex) {
  if (!InTable(i)) return;
  // Both sheets share this one index per cell, so the latest icon setter decides the index as well
  // as the sheet.
  CellIcons[size_t(i)] = iconIndex;
  SetKind(i, GRID_IMAGE2);
}

void UXMultiGrid::SetGridColor(int i, const Color& color) {
  if (!InTable(i)) return;
  // The given alpha is dropped, so the stored colour is opaque.
  CellColors[size_t(i)] = Color(color.r, color.g, color.b, 1.0f);
  SetKind(i, GRID_COLOR);
}

void UXMultiGrid::SetGridColorNone(int i) {
  if (InTable(i)) SetKind(i, GRID_COLORNONE);
}

void UXMultiGrid::SetGridRed(int i, float v) {
  if (!InTable(i)) return;
  CellColors[size_t(i)] = Color::Red * v;
  SetKind(i, GRID_COLORRED);
}

void UXMultiGrid::SetGridGreen(int i, float v) {
  if (!InTable(i)) return;
  CellColors[size_t(i)] = Color::Green * v;
  SetKind(i, GRID_COLORGREEN);
}

void UXMultiGrid::SetGridBlue(int i, float v) {
  if (!InTable(i)) return;
  CellColors[size_t(i)] = Color::Blue * v;
  SetKind(i, GRID_COLORBLUE);
}

void UXMultiGrid::SetGridSat(int i, const Color& color, float s) {
  if (!InTable(i)) return;
  // The mean of the channels is the grey reached at s = 0; s = 1 keeps the colour. For (0.9, 0.3,
  // 0.3) the mean is 0.5, so s = 0.5 gives (0.7, 0.4, 0.4).
  const float m = (color.r + color.g + color.b) / 3.0f;
  CellColors[size_t(i)] = Color(m, m, m, 1.0f) * (1.0f - s) + color * s;
  SetKind(i, GRID_COLORSAT);
}

void UXMultiGrid::SetGridWhite(int i, const Color& color, float w) {
  if (!InTable(i)) return;
  if (w < 0.5f) {
    const float t = 1.8f * w;
    CellColors[size_t(i)] = Color::Black * (1.0f - t) + color * t;
  } else {
    // Here the colour's share falls as w rises: t is 1 at w = 0.5 and 0.1 at w = 1, which leaves a
    // tenth of the colour in the white.
    const float t = 1.0f - 1.8f * (w - 0.5f);
    CellColors[size_t(i)] = Color::White * (1.0f - t) + color * t;
  }
  SetKind(i, GRID_COLORSAT);
}

void UXMultiGrid::SetRGBColor(int i, const Color& color) {
  if (!InTable(i)) return;
  // RGBColor is what gets drawn, RGBColorSat is the input of SetRGBSat, and RGBColorWhite the
  // input of SetRGBWhite. Starting all three equal discards earlier saturation and white
  // adjustments.
  RGBColor = RGBColorSat = RGBColorWhite = Color(color.r, color.g, color.b, 1.0f);
  SetKind(i, GRID_COLORRGB);
}

// Writing the channel into every stage undoes saturation and white for that channel, so apply
// those again afterwards, saturation first.
void UXMultiGrid::SetRGBRed(float v) { RGBColor.r = RGBColorSat.r = RGBColorWhite.r = v; }
void UXMultiGrid::SetRGBGreen(float v) { RGBColor.g = RGBColorSat.g = RGBColorWhite.g = v; }
void UXMultiGrid::SetRGBBlue(float v) { RGBColor.b = RGBColorSat.b = RGBColorWhite.b = v; }

// Reads the unsaturated stage and never writes it, so repeated calls do not add up. The result
// also becomes the new input for SetRGBWhite, replacing any white adjustment in the drawn colour.
void UXMultiGrid::SetRGBSat(float s) {
  const Color& c = RGBColorSat;
  const float m = (c.r + c.g + c.b) / 3.0f;
  const float r = c.r * s + (1.0f - s) * m, g = c.g * s + (1.0f - s) * m, b = c.b * s + (1.0f - s) * m;
  RGBColorWhite.r = RGBColor.r = r;
  RGBColorWhite.g = RGBColor.g = g;
  RGBColorWhite.b = RGBColor.b = b;
}

void UXMultiGrid::SetRGBWhite(float w) {
  const Color& c = RGBColorWhite;
  // Goes from black at w = 0 through the unchanged channel at 0.5 to white at 1. A channel of 0.4
  // becomes 0.2 at w = 0.25 and 0.7 at w = 0.75.
  auto shade = [w](float v) {
    if (w < 0.5f) return mojo::Clamp(v * 2.0f * w, 0.0f, 1.0f);
    const float t = 2.0f * (w - 0.5f);
    return v * (1.0f - t) + t;
  };
  RGBColor.r = shade(c.r);
  RGBColor.g = shade(c.g);
  RGBColor.b = shade(c.b);
}

// Icons are taken as squares in one row: a strip 128 wide and 16 high holds 8. A null image
// removes the sheet and leaves the old count, which is not used while there is no sheet.
void UXMultiGrid::Icon2(std::shared_ptr<mojo::Image> image) {
  icon2 = std::move(image);
  if (!icon2) return;
  // A strip with no height holds no square icon.
  icon2Count = icon2->Height() > 0 ? icon2->Width() / icon2->Height() : 0;
}

// False means the cell has no settable logical index or its icon sheet is absent; callers can then
// skip their decoration.
bool UXMultiGrid::DrawKind(mojo::Canvas& canvas, int x, int y, int w, int h, int cell) {
  if (cell < 0 || cell >= MAX_CELLS) return false;
  const int L = PhysicalToLogical[size_t(cell)];
  if (!InTable(L)) return false;
  const uint8_t kind = CellKinds[size_t(L)];
  // Guards the table lookup below; a kind outside the table paints nothing but still counts as
  // drawn.
  if (kind >= GRID_KINDS) return true;
  return CELL_KINDS[kind].draw(*this, canvas, x, y, w, h, L);
}

void UXMultiGrid::OnRenderCell(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                               int selX, int selY, int cell) {
  (void)column, (void)row, (void)selX, (void)selY;
  const float a = ParentAlpha();
  canvas.Alpha(GetEnabled(cell) ? a : a * 0.4f);
  DrawKind(canvas, x, y, w, h, cell);
}

void UXMultiGrid::OnRenderCellDown(mojo::Canvas& canvas, int x, int y, int w, int h, int column, int row,
                                   int selX, int selY, int cell) {
  // The call is virtual, so a derived grid's own cell painting is used for pressed cells too.
  OnRenderCell(canvas, x, y, w, h, column, row, selX, selY, cell);
}

}  // namespace zindle
