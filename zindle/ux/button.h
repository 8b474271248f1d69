// Buttons: UXBaseButton is the root of every button and of the cell grids (a bold-caption
// flag, Return activation, the standard colours and the designer overlay); UXButton is the
// standard push button and the base of every other button kind.
#pragma once
#include <string>

#include "zindle/core/control.h"

namespace zindle {

class UXBaseButton : public UXControl {
 public:
  UXBaseButton() { designFrame = true; }

  bool bold = false;
  void Bold(bool flag) { bold = flag; }
  void TextBold(bool flag) { bold = flag; }

  // The standard look: grey caption and face, blue highlight, a 0.05 frame inset.
  void OnInit() override;
  // Return down holds the button; Return up fires Clicked, but only after a down seen here,
  // so a Return that moved the focus onto the button does not click it on release.
  void OnKeyEvent(mojo::KeyEvent& event) override;

 private:
  // The down seen, apart from KeyPressed: a kind may clear KeyPressed while drawing (the
  // glyph button hides Return's highlight) and the release must still click.
  bool returnDown_ = false;
};

class UXButton : public UXBaseButton {
 public:
  UXButton();
  explicit UXButton(const std::string& caption);
  UXButton(const std::string& caption, int align);

  void OnRender(mojo::Canvas& canvas) override;
  void OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                  int align) override;
  void OnDrawFocus(mojo::Canvas& canvas) override;

  // Background, then the face (colour, image or both).
  void OnDrawButton(mojo::Canvas& canvas);
  // The hover and press highlight over the inner rectangle, shared by the button kinds.
  // Leaves the canvas alpha where it set it.
  void DrawHighlight(mojo::Canvas& canvas);
  // The check kinds' checked look, when Selected: a 0.2 tint of SelectColor over the inner
  // rectangle and a 3-px frame at full alpha, which it leaves in force.
  void DrawChecked(mojo::Canvas& canvas);
};

}  // namespace zindle
