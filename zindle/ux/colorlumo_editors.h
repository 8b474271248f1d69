// The colour-tag editors over a shared ColorTags store; both only select, neither changes
// the store, and each draws the exact 8-bit shades with Canvas::SetCol.
//
//   UXColorTag   the five shades of one tag as a row of circles; a press picks the shade
//                under the pointer (a blue ring shows the selected one).
//   UXColorTags  every tag of the store, one to four tags a line, scrolled by the wheel in
//                quarter lines; a press picks the tag under the pointer.
//
// A selection fires Clicked; the owner then reads the widget and the store. A press picks
// what lies under the press itself, and the hover values follow every mouse event, however
// few frames are drawn. Without a store both draw their background only and select nothing.
#pragma once
#include <memory>

#include "zindle/core/control.h"
#include "zindle/ux/colorlumo.h"

namespace zindle {

class UXColorTag : public UXControl {
 public:
  explicit UXColorTag(std::shared_ptr<ColorTags> tags);

  std::shared_ptr<ColorTags> tags;
  int tag = 0;  // 0..255, or -1 after a store with no tag
  int HoverShade = 0;
  int SelectedShade = 0;

  // Stores the store; lowers Tag to its last tag when that is below.
  void Tags(std::shared_ptr<ColorTags> store);
  std::shared_ptr<ColorTags> Tags() const { return tags; }
  // Clamped to 0..255; the selection goes back to shade 0.
  void Tag(int index);
  int Tag() const { return tag; }
  void ColorSelect(int shade);

  // The shade whose band holds x (the last one past the far right).
  int ShadeAt(int x) const;
  // Whether the tag is one of the store's (0..LastTag): only then are its shades drawn and
  // picked.
  bool Shown() const;

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnMouseDown(mojo::MouseEvent& event) override;
  // The hover ring follows the pointer.
  void OnMouseMove() override { RequestRender(); }
  void OnDrawFocus(mojo::Canvas& canvas) override;
};

class UXColorTags : public UXControl {
 public:
  explicit UXColorTags(std::shared_ptr<ColorTags> tags);

  std::shared_ptr<ColorTags> tags;
  int tag = 0;
  int HoverTag = -1;
  int rows = 2;    // tags side by side on a line, 1..4
  int Scroll = 0;  // in quarter lines, never below 0

  void Tags(std::shared_ptr<ColorTags> store);
  std::shared_ptr<ColorTags> Tags() const { return tags; }
  void Tag(int index);
  int Tag() const { return tag; }
  void Rows(int n);
  int Rows() const { return rows; }
  // The shades in use as circles of `radius`, `step` apart, tops at y.
  void DrawTag(mojo::Canvas& canvas, int t, float x, float y, float step, float radius) const;
  // The selection halo behind a tag: five blue circles 1.3 times as large.
  void DrawTagSel(mojo::Canvas& canvas, int t, float x, float y, float step, float radius) const;

  // The lines as the size, the rows and the scroll lay them (the scroll kept within its
  // limit); `laid` false without a store or a width.
  struct Lines {
    bool laid = false;
    int n = 1, last = -1, e = 0;  // tags a line, the last tag, the last line
    float a = 0, b = 0, c = 0;    // unit, column width, line height
    float y0 = 0;                 // top of the first line
    float TagX(int t) const { return 1.5f * a + float(t % n) * b; }
    float LineY(int t) const { return y0 + float(t / n) * c; }
    bool Holds(int t, float mx, float my) const;
  };
  Lines LayLines();
  // The tag whose area holds (mx, my), the later one where two overlap; -1 for none.
  int TagAt(const Lines& lines, int mx, int my) const;

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnMouseMove() override { RequestRender(); }
  void OnMouseWheel() override;
  void OnMouseDown(mojo::MouseEvent& event) override;
  void OnDrawFocus(mojo::Canvas& canvas) override;
};

}  // namespace zindle
