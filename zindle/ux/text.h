// UXText: a static text block. An optional title drawn bold, then the caption broken into
// words at single spaces and wrapped at the frame's right edge; the token "/n" inside a
// word ends the line there. It fills its inner rectangle with FGColor and fires Clicked
// when Enter is released over it, like a button.
//
// The wrapping itself (WrapWord, WrapText) is shared with the help box.
#pragma once
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace mojo {
class Font;
}

namespace zindle {

// The pen of a wrapped block of text: where the next word goes and the line height.
struct TextPen {
  int PenX = 0, PenY = 0, LineHeight = 0;
};

// Starts a block in the font (the default one when null; false when there is none): the
// canvas font, the title drawn bold half the frame inset left of the body, and the pen at
// the body's start under it.
bool BeginTextBlock(mojo::Canvas& canvas, std::shared_ptr<mojo::Font>& font, TextPen& pen,
                    const std::string& title, int frameX, int frameY);
// One word at the pen, on a new line at `left` first when it would end past `right` (an
// x, not a width). A word wider than the margin overflows; no word is split.
void WrapWord(mojo::Canvas& canvas, const mojo::Font& font, TextPen& pen, const std::string& word, int left,
              int right);
// The body word by word; "/n" breaks the line (trunc(1.3 x line height) lower) and sends
// the pen back to `left`.
void WrapText(mojo::Canvas& canvas, const mojo::Font& font, TextPen& pen, const std::string& body, int left,
              int right);

class UXText : public UXControl {
 public:
  UXText();  // a sample text
  explicit UXText(const std::string& text);
  UXText(const std::string& text, int align);

  std::string title;
  int PenX = 0, PenY = 0, LineHeight = 0;  // working state of the last block drawn

  void Title(const std::string& t) { title = t; }
  // The title, then the control's caption (not `text`, which is kept for its callers);
  // x is the title's reference, the body wraps inside the frame. y, h and align do nothing.
  void DrawTextBlock(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& title,
                     const std::string& text, int align, const std::shared_ptr<mojo::Font>& font);
  // w is the right margin as an x; y and h do nothing.
  void DrawWord(mojo::Canvas& canvas, const std::string& word, int x, int y, int w, int h,
                const std::shared_ptr<mojo::Font>& font);

  void OnRender(mojo::Canvas& canvas) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  void OnInit() override;
  void OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                  int align) override;
  void OnDrawGrid(mojo::Canvas& canvas, int x, int y, int w, int h) override;
  void OnDrawFocus(mojo::Canvas& canvas) override;
};

}  // namespace zindle
