// The grids page of the widget gallery: one of each grid kind, a glyph grid over a 16 x 16
// sheet beside a tile map (a picked block becomes the pencil's block), a colour ramp, name
// and box for the colour picked in the named-colour list.
#include <cmath>
#include <cstdint>

#include "gallery.h"
#include "platform/image.h"
#include "platform/mouse.h"
#include "platform/pixmap.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/ux/arcadefontgrid.h"
#include "zindle/ux/checkgrid.h"
#include "zindle/ux/colorbox.h"
#include "zindle/ux/colorlist.h"
#include "zindle/ux/colorname.h"
#include "zindle/ux/imagegrid.h"
#include "zindle/ux/label.h"
#include "zindle/ux/multicheckgrid.h"
#include "zindle/ux/multigrid.h"
#include "zindle/ux/numbercheckgrid.h"
#include "zindle/ux/numbergrid.h"
#include "zindle/ux/selectgrid.h"
#include "zindle/ux/textgrid.h"
#include "zindle/ux/tilemap.h"

namespace {

using mojo::Color;

// Also inks the closed and open marks in ListIcons.
const Color INK(0.93f, 0.89f, 0.78f);  // captions

// Lays one cell-sized glyph or icon out of rows of '#' (and '.' for clear).
void Paint(mojo::Pixmap& pm, int x0, int y0, std::initializer_list<const char*> rows, const Color& c) {
  // Each string is one pixel row and may have its own length, since the scan stops at the
  // terminator. Characters other than '#' leave the pixel as it was, so a shape can be laid over
  // earlier drawing.
  int y = y0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; ++x)
      if (row[x] == '#') pm.SetPixel(x0 + x, y, c);
    ++y;
  }
}

// Sixteen 16 x 16 icons: eight shapes in two colours.
mojo::Pixmap IconStrip() {
  mojo::Pixmap pm(256, 16);
  const Color colours[2] = {Color::PicoOrange, Color::PicoCyan};
  for (int i = 0; i < 16; ++i)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Offsets are taken from 7.5, the point between pixels 7 and 8, so a shape comes out the
        // same on both sides of an even-sized cell.
        const float u = float(x) - 7.5f, v = float(y) - 7.5f, r = std::sqrt(u * u + v * v);
        bool on = false;
        // The icon number splits into shape (i % 8) and colour (i / 8): icon 10 is shape 2, the
        // triangle, in colour 1, cyan.
        switch (i % 8) {
          case 0: on = r <= 6; break;                                                          // disc
          case 1: on = std::abs(u) <= 5.5f && std::abs(v) <= 5.5f; break;                      // square
          // The half width grows by 0.5 a row: row 2 allows 0.5, which lights two pixels, and row
          // 13 allows 6, which lights twelve.
          case 2: on = y >= 2 && y <= 13 && std::abs(u) <= float(y - 1) * 0.5f; break;         // triangle
          case 3: on = std::abs(u) + std::abs(v) <= 7; break;                                  // diamond
          case 4: on = r <= 6.5f && r >= 4; break;                                             // ring
          case 5: on = std::abs(u) <= 1.5f || std::abs(v) <= 1.5f; break;                      // plus
          case 6: on = std::abs(std::abs(u) - std::abs(v)) <= 1.5f && r <= 7; break;           // cross
          // 1.2566 is a fifth of a full turn, and about half of each fifth is lit, giving five
          // blades. atan2 can be as low as -pi and fmod keeps the sign of its first argument, so 7
          // is added to keep the angle positive.
          default: on = r <= 7 && std::fmod(std::atan2(v, u) + 7.0f, 1.2566f) < 0.63f; break;  // star
        }
        if (on) pm.SetPixel(16 * i + x, y, colours[i / 8]);
      }
  return pm;
}

// A 128 x 128 sheet of 8-px glyphs: patterns in the first row, a house (4 x 3 cells from
// glyph 17), a tree (3 x 3 from glyph 22) and a boat (4 x 2 from glyph 26) above, and a
// field of mirrored invaders below.
mojo::Pixmap GlyphSheet() {
  // The sheet holds 16 x 16 glyphs, so glyph g has its top left pixel at (g % 16 * 8, g / 16 * 8).
  // The block a glyph row further down is always 16 numbers on.
  mojo::Pixmap pm(128, 128);
  const Color w = Color::White;
  // Starts at 1 so that glyph 0 stays blank.
  for (int g = 1; g < 16; ++g)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Glyphs 9 to 15 reuse patterns 1 to 7 in negative. Pattern 0 is reached by glyph 8 alone:
        // its bottom two rows are inverted below, so the top six rows end up lit.
        const int k = g % 8;
        const bool on = k == 1   ? (x + y) % 2 == 0
                        : k == 2 ? y % 3 == 0
                        : k == 3 ? (x + y) % 4 == 0
                        : k == 4 ? (y % 4 == 0) || (x == (y / 4 % 2) * 4)
                        : k == 5 ? std::abs(x - 3.5f) + std::abs(y - 3.5f) <= 3.5f
                        : k == 6 ? x == 0 || y == 0 || x == 7 || y == 7
                        : k == 7 ? (x - 3.5f) * (x - 3.5f) + (y - 3.5f) * (y - 3.5f) <= 10
                                 : y >= 6;
        // For g >= 8 the comparison flips the pattern, lighting the pixels that the pattern leaves
        // clear.
        if (on != (g >= 8)) pm.SetPixel(8 * g + x, y, w);
      }
  // Pixel (8, 8) is column 1, row 1 of the sheet, hence glyph 17. The 32 x 24 drawing covers
  // glyphs 17-20, 33-36 and 49-52; the grids test expects these numbers after a pencil stroke, so
  // moving the house breaks it.
  Paint(pm, 8, 8, {"..............##..............",     "............######..............",
                   "..........##########............",   "........##############..........",
                   "......##################........",   "....######################......",
                   "..##########################....",   "##############################..",
                   "..#########################.....",   "..##.....########.....#######...",
                   "..##.....########.....#######...",   "..##.....########.....#######...",
                   "..##.....#########################", "..############################..",
                   "..############################..",   "..########.....###############..",
                   "..########.....###############..",   "..########.....###############..",
                   "..########.....###############..",   "..########.....###############..",
                   "..########.....###############..",   "..########.....###############..",
                   "################################",   "################################"},
        w);
  // Pixel x 48 is column 6, so the tree starts at glyph 22 and goes on at 38 and 54.
  // GalleryGridsPage writes these numbers into the map.
  Paint(pm, 48, 8, {"..........####..........", "......############......", "....################....",
                    "...##################...", "..####################..", ".######################.",
                    ".######################.", "########################", "########################",
                    ".######################.", "..####################..", "...##################...",
                    ".....##############.....", "........########........", "..........####..........",
                    "..........####..........", "..........####..........", "..........####..........",
                    "..........####..........", ".........######.........", "........########........",
                    ".......##########.......", "........................", "........................"},
        w);
  // Column 10 of the same row: the boat takes glyphs 26-29 and 42-45.
  Paint(pm, 80, 8,
        {"...............##...............", "...............####.............",
         "...............######...........", "...............########.........",
         "...............##########.......", "...............############.....",
         "...............##############...", "...............##...............",
         "##############################..", ".############################...",
         "..##########################....", "...########################.....",
         "....######################......", ".....####################.......",
         "................................", ".##..##..##..##..##..##..##..##."},
        w);
  for (int g = 64; g < 256; ++g) {
    // Unsigned multiplication wraps by definition, so a glyph number gives the same invader on
    // every run. The shift then folds high bits into the low ones, which are the ones read below.
    uint32_t h = uint32_t(g) * 2654435761u;
    h ^= h >> 15;
    // Six rows of three columns use bits 0 to 17 of the hash. Rows 0 and 7 stay clear, so invaders
    // stacked in the sheet do not touch.
    for (int y = 1; y < 7; ++y)
      for (int x = 0; x < 3; ++x)
        if ((h >> ((y - 1) * 3 + x)) & 1) {
          // The left half counts outward from column 3 and the right half from column 4, so x = 2
          // lights columns 1 and 6. Columns 0 and 7 stay clear.
          pm.SetPixel((g % 16) * 8 + 3 - x, (g / 16) * 8 + y, w);
          pm.SetPixel((g % 16) * 8 + 4 + x, (g / 16) * 8 + y, w);
        }
  }
  return pm;
}

// Open, closed and header icons for the colour list, 24 px square, drawn 8 px above a row's
// top: their marks sit in the lower two thirds.
mojo::Pixmap ListIcons() {
  // Three 24 px cells, numbered from the left: 0 closed, 1 open, 2 the swatches. The SetIcons call
  // on the page refers to them by these numbers.
  mojo::Pixmap pm(72, 24);
  Paint(pm, 8, 11, {"#....", "##...", "###..", "####.", "#####", "####.", "###..", "##...", "#...."},
        INK);                                                                                 // closed
  Paint(pm, 30, 13, {"#########", ".#######.", "..#####..", "...###...", "....#...."}, INK);  // open
  const Color swatch[3] = {Color::PicoRed, Color::PicoGreen, Color::PicoBlue};
  // The bars are 4 px wide at a step of 5, which leaves a one-pixel gap; they fill x 54 to 67 of
  // the last cell.
  for (int k = 0; k < 3; ++k)
    for (int y = 11; y < 21; ++y)
      for (int x = 0; x < 4; ++x) pm.SetPixel(48 + 6 + 5 * k + x, y, swatch[k]);
  return pm;
}

// Positions and sizes are in cells of the page's SetGrid and may be fractions. The control comes
// back with its own type, so the caller can go on setting it up in the same expression.
template <typename T>
std::shared_ptr<T> Put(zindle::UXPageView& page, std::shared_ptr<T> control, float col, float row, float w,
                       float h) {
  control->SetGridLayout(col, row, w, h);
  page.AddControl(control);
  return control;
}

// Returns the label because one caption, the glyph block's, is rewritten as the selection changes.
std::shared_ptr<zindle::UXLabel> Caption(zindle::UXPageView& page, const std::string& text, float col,
                                         float row, float w) {
  auto label =
      Put(page, std::make_shared<zindle::UXLabel>(text, zindle::ALIGN_CENTERLEFT), col, row, w, 0.5f);
  label->TextColor(INK);
  return label;
}

// The map stores indices into this palette, not colours: 1 is the ground's green, 3 the pencil's
// yellow, 4 the sky's blue. Reordering the list recolours the map.
std::shared_ptr<zindle::ColorPalette> MapPalette() {
  auto p = std::make_shared<zindle::ColorPalette>();
  const Color colours[] = {Color::None,     Color::PicoGreen, Color::PicoBrown, Color::PicoYellow,
                           Color::PicoBlue, Color::PicoWhite, Color::PicoRed,   Color::PicoLime};
  for (int i = 0; i < 8; ++i) p->SetRGBA(i, colours[i]);
  return p;
}

}  // namespace

// Builds the controls, then ties them together with callbacks. The callbacks capture raw pointers:
// the page keeps the controls alive after this function returns, and a control whose own callback
// held a shared_ptr to it would never be freed.
std::shared_ptr<zindle::UXPageView> GalleryGridsPage() {
  auto page = std::make_shared<zindle::UXPageView>("Grids");
  page->PageColor(Color(0.10f, 0.11f, 0.16f));
  page->SetGrid(22, 15);

  // One image serves both the icon grid and the multi grid.
  auto icons = std::make_shared<mojo::Image>(IconStrip(), mojo::TextureFlags::None);
  auto sheet = std::make_shared<zindle::ArcadeFont>(
      std::make_shared<mojo::Image>(GlyphSheet(), mojo::TextureFlags::None));

  Caption(*page, "GRIDS AND COLOURS", 0.25f, 0.15f, 10);

  // The small kinds.
  Caption(*page, "CHECK", 0.25f, 0.75f, 3);
  auto check = Put(*page, std::make_shared<zindle::UXCheckGrid>(4, 2), 0.25f, 1.25f, 3.5f, 1.5f);
  check->CheckFlags[1] = check->CheckFlags[6] = true;
  Caption(*page, "NUMBER CHECK", 4, 0.75f, 3);
  auto numberCheck = Put(*page, std::make_shared<zindle::UXNumberCheckGrid>(4, 2, 1), 4, 1.25f, 3.5f, 1.5f);
  numberCheck->CheckFlags[2] = true;
  Caption(*page, "NUMBER", 7.75f, 0.75f, 3);
  Put(*page, std::make_shared<zindle::UXNumberGrid>(4, 2, 100), 7.75f, 1.25f, 3.5f, 1.5f)->Value(5);
  Caption(*page, "TEXT", 11.5f, 0.75f, 3);
  auto text = Put(*page, std::make_shared<zindle::UXTextGrid>(3, 2), 11.5f, 1.25f, 4.75f, 1.5f);
  const char* words[] = {"FIRE", "ICE", "ROCK", "WIND", "BONE", "RUNE"};
  for (int i = 0; i < 6; ++i) text->SetText(i, words[i]);
  text->Value(4);
  Caption(*page, "SIZE", 16.75f, 0.75f, 3);
  auto size = Put(*page, std::make_shared<zindle::UXSelectGrid>(6, 4), 16.75f, 1.25f, 5, 3.55f);
  size->SelectedX(4);
  size->SelectedY(2);

  // Icons and the multi-kind grids.
  Caption(*page, "ICONS", 0.25f, 2.9f, 3);
  Put(*page, std::make_shared<zindle::UXImageGrid>(8, 2, icons, 16), 0.25f, 3.4f, 5.25f, 1.4f)->Value(10);
  Caption(*page, "MULTI", 5.75f, 2.9f, 3);
  auto multi = Put(*page, std::make_shared<zindle::UXMultiGrid>(8, 2, 1, icons, 16), 5.75f, 3.4f, 5.5f, 1.4f);
  // One letter per cell of the 8 x 2 grid, giving its kind, and the setters below must match it:
  // cell 1 is 't' and gets text, 2 and 3 are 'i' and get icons, 4 to 6 are 'r', 'g', 'b', and 11
  // to 15 are 'c' and take the ramp.
  multi->SetContents("ntiirgbcnwsccccc");
  multi->SetGridText(1, "HP");
  multi->SetGridIcon(2, 7);
  multi->SetGridIcon(3, 12);
  multi->SetGridRed(4, 0.8f);
  multi->SetGridGreen(5, 0.6f);
  multi->SetGridBlue(6, 0.9f);
  multi->SetGridColorNone(7);
  multi->SetGridWhite(9, Color::PicoPurple, 0.75f);
  multi->SetGridSat(10, Color::PicoRed, 0.4f);
  const Color ramp[] = {Color::PicoMaroon, Color::PicoRed, Color::PicoOrange, Color::PicoYellow,
                        Color::PicoWhite};
  for (int i = 0; i < 5; ++i) multi->SetGridColor(11 + i, ramp[i]);
  multi->SetRGBColor(8, Color::PicoBlue);
  multi->SetRGBSat(0.7f);
  multi->SetRGBWhite(0.6f);
  Caption(*page, "MULTI CHECK", 11.5f, 2.9f, 3);
  auto multiCheck = Put(*page, std::make_shared<zindle::UXMultiCheckGrid>(6, 2), 11.5f, 3.4f, 4.75f, 1.4f);
  multiCheck->SetContents("cccccc");
  const Color pico[] = {Color::PicoDirt, Color::PicoPink, Color::PicoSkin,
                        Color::PicoLime, Color::PicoCyan, Color::PicoSilver};
  for (int i = 0; i < 6; ++i) multiCheck->SetGridColor(i, pico[i]);
  multiCheck->Value(3);

  // The glyph grid beside a tile map: a picked block is the pencil's block.
  Caption(*page, "GLYPHS", 0.25f, 5.0f, 3);
  auto glyphs = Put(*page, std::make_shared<zindle::UXArcadeFontGrid>(sheet), 0.25f, 5.5f, 6.5f, 6.5f);
  Caption(*page, "TILE MAP", 7, 5.0f, 3);
  // Shares the sheet with the glyph grid, so a glyph number means the same picture in both.
  auto map = Put(*page, std::make_shared<zindle::UXTileMap>(sheet, MapPalette()), 7, 5.5f, 6, 6.5f);
  map->LayerVisible[0] = true;
  // Set before the cells are filled, as the loops below write columns and rows 0 to 15.
  map->SetXYRes(16, 16);
  map->GridLines = false;
  // The palette index a pencil stroke writes.
  map->ColRef(3);
  for (int x = 0; x < 16; ++x) {
    // Ground of glyph 1 in rows 13 to 15, with lime on its top row and green below.
    for (int y = 13; y < 16; ++y) map->Char(0, x, y) = 1, map->Colour(0, x, y) = y == 13 ? 7 : 1;
    map->Char(0, x, 12) = 2, map->Colour(0, x, 12) = 7;
    for (int y = 0; y < 3; ++y) map->Char(0, x, y) = 3, map->Colour(0, x, y) = 4;
  }
  // Copies the tree's 3 x 3 glyphs to columns 11-13, rows 9-11, so it stands on the striped row
  // 12. For i = 2, j = 1 the glyph is 22 + 16 + 2 = 40.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      map->Char(0, 11 + i, 9 + j) = 22 + 16 * j + i, map->Colour(0, 11 + i, 9 + j) = 1;
  // Invaders in the sky.
  const int invaders[][4] = {{2, 4, 70, 6}, {5, 3, 83, 5}, {8, 5, 70, 6}, {11, 4, 97, 5}, {14, 6, 83, 6}};
  // Each entry is column, row, glyph, palette index; the glyphs come from the invader field, which
  // starts at 64.
  for (const auto& v : invaders)
    map->Char(0, v[0], v[1]) = int16_t(v[2]), map->Colour(0, v[0], v[1]) = int16_t(v[3]);
  auto block = Caption(*page, "", 0.25f, 12.1f, 6.5f);
  // Hands the picked block to the map. The map takes its extent as size less one: a block of 4 x 3
  // from glyph 17 becomes value 17 and SetCharRes(3, 2).
  glyphs->SelectionChanged = [g = glyphs.get(), m = map.get(), b = block.get()] {
    m->Value(g->FirstChar + g->gridStart);
    m->SetCharRes(g->CharWidth - 1, g->CharHeight - 1);
    b->Text("GLYPH " + std::to_string(g->FirstChar + g->gridStart) + "  " + std::to_string(g->CharWidth) +
            " X " + std::to_string(g->CharHeight));
  };
  // Called once by hand so the map's pencil and the empty caption agree with the grid's starting
  // selection.
  glyphs->SelectionChanged();

  // The colour tools, for the colour picked in the list.
  Caption(*page, "RAMP", 13.25f, 5.0f, 3);
  auto rampGrid = Put(*page, std::make_shared<zindle::UXColorRamp>(), 13.25f, 5.5f, 3.75f, 6.5f);
  auto name = Put(*page, std::make_shared<zindle::UXColorName>(), 7, 12.1f, 4, 1.4f);
  auto box = Put(*page, std::make_shared<zindle::UXColorBox>(), 11.25f, 12.1f, 5.75f, 1.4f);
  box->BoxAlpha(0.6f);
  Caption(*page, "NAMED COLOURS", 17.25f, 5.0f, 4.5f);
  auto list = Put(*page,
                  std::make_shared<zindle::UXColorListView>(
                      std::make_shared<mojo::Image>(ListIcons(), mojo::TextureFlags::None)),
                  17.25f, 5.5f, 4.5f, 9.25f);
  list->SetIcons(2, 1, 0);
  // The one path by which a listed colour reaches the ramp, name and box. The ramp goes back to
  // its centre, so a cell picked for the previous colour does not carry over.
  auto show = [r = rampGrid.get(), n = name.get(), b = box.get()](const Color& c, const std::string& label) {
    r->Col(c);
    r->Name(label);
    r->Value(zindle::UXColorRamp::CENTRE);
    n->Col(c);
    n->Name(label);
    b->BoxColor(c);
  };
  // A press on a header opens or closes its group; the arrow keys only move over it.
  list->Clicked = [l = list.get(), show] {
    // A negative index means no row is selected, so there is no colour or header to ask about.
    if (l->ColorList->ItemSelected() < 0) return;
    if (!l->IsHeader()) show(l->Col(), l->Name());
    else if (mojo::Mouse.ButtonDown(mojo::MouseButton::Left)) l->CheckOpen();
  };
  // A ramp pick changes the shown colour but leaves the name text and the ramp's own base colour
  // alone, so the ramp stays built around the listed colour.
  rampGrid->Pressed = [r = rampGrid.get(), n = name.get(), b = box.get()] {
    n->Col(r->RampColor());
    b->BoxColor(r->RampColor());
  };
  // The Pico group open, its third colour picked, the headers in view.
  list->ColorList->ItemSelected(36);
  list->CheckOpen();
  list->ColorList->ItemSelected(39);
  // ScrollY is in pixels, so the row count is multiplied by the row height: 27 rows of 18 px are
  // 486.
  list->ScrollY = 27 * list->ColorList->ItemHeight();
  // Reads the selected row, so it has to come after the group is open and row 39 is selected.
  show(list->Col(), list->Name());
  return page;
}
