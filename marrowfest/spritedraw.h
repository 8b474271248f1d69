// The drawing vocabulary of the sprite pass: a block of glyph cells of one of the glyph
// sheets, stretched into a rectangle in one of the sheet's forms.
#pragma once
#include "marrowfest/mywindow.h"

namespace my2dApp {

enum class Sheet : uint8_t { Heads, Dressing, Critter, Mon, Spectrum16, Spectrum8, Assets };
// Exact texture coordinates, or pulled in by the sheet's inset; mirrored left to right; or
// the inset block turned clockwise by a quarter, half or three quarters.
enum class Form : uint8_t { Exact, ExactMirrored, Inset, InsetMirrored, Turn90, Turn180, Turn270 };

// The glyph block (glyph, cellsW x cellsH cells) of a sheet into the rectangle (x, y, w, h).
void DrawBlock(const MyWindow& w, mojo::Canvas& canvas, Sheet sheet, int glyph, int cellsW, int cellsH,
               Form form, float x, float y, float width, float height);

// The shadow under most sprites: spectrum16 glyph 8, 2 x 1 cells, inset, 32 x 16.
void DrawShadow(const MyWindow& w, mojo::Canvas& canvas, float x, float y, int glyph = 8);

}  // namespace my2dApp
