// Building the glyph sheets: each sheet file's commands lay pictures, lettering and drawn
// pieces into glyph cells (glyph n at column n mod 16, row n div 16; a block spans cells
// to the right and down).
//
//   font <first> <last>                                  the text font's own glyphs
//   put  <glyph> <picture> [mirror] [flip] [turn=n] [scale=n] [dx=n] [dy=n] [outline]
//        [crop=x,y,w,h]   only that part of the picture
//   text <glyph> <cellsW> <cellsH> "TEXT" [scale=n] [tight] [gap=n] [dx=n] [dy=n] [outline] [left]
//   gen  <glyph> <cellsW> <cellsH> <piece> [key=value ...]     a piece drawn by code
//   copy <glyph> <fromGlyph> <cellsW> <cellsH> [mirror] [flip] [dx=n] [dy=n]
#pragma once
#include <string>
#include <vector>

#include "font.h"
#include "picture.h"
#include "source.h"

namespace artgen {

struct SheetSpec {
  const char* source;  // file in assets/src/art
  const char* output;  // file in the assets folder
  int size;            // side in pixels; cells are size / 16
};

// The nine sheets, in the order the game loads them.
extern const SheetSpec SHEETS[];
constexpr int SHEET_COUNT = 9;

struct SheetContext {
  const Library& library;
  const Font8& font;
};

// Runs a sheet's commands on a fresh picture; false when any command failed.
bool BuildSheet(const SheetSpec& spec, const std::vector<Command>& commands, const SheetContext& ctx,
                Picture& sheet);

}  // namespace artgen
