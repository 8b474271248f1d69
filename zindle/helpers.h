// Drawing helpers every widget uses: frames, text placed in a box by ALIGN_ bits, and the
// shared help text. All draw with the canvas's current colour and alpha.
#pragma once
#include <memory>
#include <string>

#include "platform/maths.h"
#include "platform/types.h"
#include "zindle/defines.h"

namespace mojo {
class Canvas;
class Font;
struct Color;
}  // namespace mojo

namespace zindle {

// The help text of the control under the pointer (the page keeps it, the help box shows it).
extern std::string g_helpText;
extern std::string g_hintText;
// The text origin left by the last SetTextAlign, read by the drawing call that follows.
extern int g_TextLeft;
extern int g_TextTop;

// The part of the target the canvas draws into (its clip), in the current drawing
// coordinates: the bounding box of the clip taken back through the matrix, turned or
// mirrored too (a huge rectangle only for a matrix with no inverse). Large content draws
// only what meets it.
mojo::Rectf VisibleRect(const mojo::Canvas& canvas);
// Fills the rectangle in the colour, unless the colour is unset (all zero); leaves the
// canvas colour at it.
void FillColor(mojo::Canvas& canvas, int x, int y, int w, int h, const mojo::Color& color);
// Raised frame: white top and left edges, black right and bottom; leaves the colour black.
void Draw3dFrame(mojo::Canvas& canvas, int x, int y, int w, int h);
// Four filled bars of the given thickness along the inside edges; nothing below 2.
void DrawFrame(mojo::Canvas& canvas, int x, int y, int w, int h, int thickness);
// One-pixel outline through (x, y) and (x + w - 1, y + h - 1).
void DrawFrame(mojo::Canvas& canvas, int x, int y, int w, int h);
// That outline and a second one a pixel inside it.
void DrawFrame2(mojo::Canvas& canvas, int x, int y, int w, int h);

// The origin of text in the box into g_TextLeft, g_TextTop. A null font measures 0 by 0.
void SetTextAlign(int x, int y, int w, int h, const std::string& text, int align,
                  const std::shared_ptr<mojo::Font>& font);
// Sets the canvas font, places the text and draws it once.
void DrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int align,
              const std::shared_ptr<mojo::Font>& font);
// As DrawText, then again one pixel to the right.
void DrawTextBold(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int align,
                  const std::shared_ptr<mojo::Font>& font);
// At (x, y) and (x + 1, y) in the canvas's current font.
void DrawTextBold(mojo::Canvas& canvas, const std::string& text, int x, int y);
// At (x, y) moved by the origin of the last SetTextAlign.
void DrawTextOffset(mojo::Canvas& canvas, const std::string& text, int x, int y);

using mojo::ToRadian;  // platform/maths.h

// --- one line of editable text (helpers_edittext.cpp) -----------------------------------
// The text is drawn a character at a time, left-aligned and vertically centred in the box,
// so each character's cell is known. A selection covers the cells min(cursor, anchor) ..
// max(cursor, anchor), both included (the empty cell after the end only when the selection
// is a single character); anchor -1 is no selection. Both set the canvas font to `font`
// (the default font when null) and leave the colour at `color`.
// Unfocused: the text and its selection, no caret.
void DrawEditTextOff(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int cursor,
                     int anchor, const mojo::Color& color, const std::shared_ptr<mojo::Font>& font);
// The caret's blink period in milliseconds of the platform clock, bright for the first half.
constexpr int CARET_BLINK_MS = 800;
// Focused: the text with a blinking block caret on the cursor's cell, or the selection.
void DrawEditTextOn(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text, int cursor,
                    int anchor, const mojo::Color& color, const std::shared_ptr<mojo::Font>& font);
// The index of the character under x when the text starts at startX: a character's right
// edge counts as on it, left of the text gives 0, past it the text length.
int GetTextPosFromX(int x, int startX, const std::string& text, const std::shared_ptr<mojo::Font>& font);

}  // namespace zindle
