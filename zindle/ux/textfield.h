// UXTextField: the one-line editable text field. The caret is a character cell, as on a
// home computer: `Cursor` is an index 0 .. length of `FieldText`, and the cell at that index
// is highlighted. A selection is the inclusive range of cells between `Cursor` and
// `SelectionAnchor` (-1: none), so a selection whose ends are equal covers one character.
// Every edit acts on the selection the user sees.
//
// It takes the keys first when it is its page's focused control (a text control); a press
// on it takes the focus. Its face is the shipped monospaced asset, sized to the control's
// height less 12.
#pragma once
#include <climits>
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace mojo {
class Font;
class Timer;
}  // namespace mojo

namespace zindle {

class UXTextField : public UXControl {
 public:
  static constexpr const char* FONT_PATH = "asset::robotomono-regular.ttf";

  UXTextField();                                     // caption "Label"
  explicit UXTextField(const std::string& caption);  // the caption is not the edited text
  ~UXTextField() override;

  Callback EnterPressed;  // Enter while the field has the focus
  std::shared_ptr<mojo::Font> FieldFont;
  std::string FieldText;
  int FontHeight = 0;  // the PageHeight FieldFont was chosen for
  int Cursor = 0;
  int SelectionAnchor = -1;

  // New text, the caret clamped to it and no selection; no render request.
  void TextField(const std::string& text);
  void SelectAll();
  // text with the cells a .. b (b -1: the insertion point a) replaced by insert; moves
  // Cursor to the end of the insertion.
  std::string ReplaceText(const std::string& text, const std::string& insert, int a, int b);

  void OnInit() override;
  void OnResize() override;
  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  bool TakesKeys() const override { return true; }

 private:
  // While the field has the focus and is shown, a render every half blink period, so the
  // caret blinks; started by the first focused render, stopped at the first tick without
  // the focus or not shown.
  std::unique_ptr<mojo::Timer> blink_;
  void Blink();
  // What a render passes to the edit-text drawing: FieldText up to the first character
  // that starts two line heights past the clip's right edge (the drawing stops before
  // it), each character counted at least a pixel wide, so a long text costs a render what
  // it shows whatever its characters' widths. Worked out again only when the
  // face, the text's start or the clip's right edge changes, or the shown characters do.
  struct ShownText {
    std::string text;    // the characters measured
    bool whole = false;  // they are all of FieldText
    std::shared_ptr<mojo::Font> font;
    int startX = INT_MIN;  // none yet
    float right = 0;
  };
  ShownText shown_;
  const std::string& ShownPart(const std::shared_ptr<mojo::Font>& font, int startX, float right);
  // The cell under a pointer x (field-local), from the shown part alone.
  int CellAt(int x);
  // The selection replaced by insert (or insert put at the caret), then no selection.
  void Replace(const std::string& insert);
  bool HasRange() const { return SelectionAnchor != -1 && SelectionAnchor != Cursor; }
  // The selected characters (the empty cell after the end holds none).
  std::string Selected() const;
  // Returns false for keys this field does not take with Cmd.
  bool Shortcut(int key);
};

}  // namespace zindle
