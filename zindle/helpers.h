// Drawing helpers every widget uses: frames, text placed in a box by ALIGN_ bits, and the
// shared help text. All draw with the canvas's current colour and alpha.
#pragma once
#include <memory>
#include <string>

#include "zindle/defines.h"

namespace mojo {
class Canvas;
class Font;
}  // namespace mojo

namespace zindle {

// The help text of the control under the pointer (the page keeps it, the help box shows it).
extern std::string g_helpText;
extern std::string g_hintText;
// The text origin left by the last SetTextAlign, read by the drawing call that follows.
extern int g_TextLeft;
extern int g_TextTop;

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

float ToRadian(float degrees);

}  // namespace zindle
