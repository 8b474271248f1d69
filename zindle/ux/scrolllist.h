// UXVerticalScroller: shows a UXList as a column of rows under an optional header, with
// an optional footer after the last row and a scroll bar at the right edge when the rows
// do not fit. It scrolls by wheel, track clicks and thumb drags, selects rows by press and
// by Up/Down, treats the list's footer as a button, and while the button is held marks the
// row under the pointer as a drop target. The list paints; the scroller says where.
//
// The geometry fields (ThumbRatio .. ThumbBottom, ScrollRange, RowWidth, the list's footer
// band) are worked out from the list as it is at every event and every render, so a press
// or a key acts on the rows as they stand, drawn or not. The scroller's own selection,
// which the keys move, follows the list's when the list changes it.
#pragma once
#include <cstdint>
#include <memory>

#include "zindle/core/control.h"
#include "zindle/ux/list.h"

namespace zindle {

class UXVerticalScroller : public UXControl {
 public:
  // Shorter thumbs are hard to hit; a long list gets this height and a scaled track.
  static constexpr int MIN_THUMB = 10;

  UXVerticalScroller();

  Callback FooterClicked;  // a release after the list's footer button was pressed
  std::shared_ptr<UXList> list;
  int itemSelected = -1;   // the scroller's own selection, moved by keys and presses
  bool canReorder = true;  // footer button tracking and drop targets
  int InsertAt = -1;       // drop target row, cleared at every mouse event
  int RowWidth = 0;
  int scrollWidth = 18;
  float ThumbRatio = 0;
  int ThumbHeight = 0;
  // Content offsets are 64-bit: a list of INT_MAX rows is taller than an int.
  int64_t ScrollRange = 0;  // content height - visible height; 0 when everything fits
  int64_t PageStep = 0;     // what a click in the track scrolls
  int ThumbTop = 0, ThumbBottom = 0;
  bool ThumbDrag = false;
  int64_t ScrollY = 0;
  int64_t PressScrollY = 0;

  void List(std::shared_ptr<UXList> l) {
    list = std::move(l);
    listSeen_ = list ? list->itemSelected : 0;
  }
  const std::shared_ptr<UXList>& List() const { return list; }
  // Clamped to 0..Count of the list, -1 for a list of no rows; the list's own selection
  // is not changed.
  void ItemSelected(int index);
  int ItemSelected() const { return itemSelected; }
  void CanReorder(bool flag) { canReorder = flag; }
  // Kept within 0..FAR_PIXELS, so the row area's width stays an int.
  void ScrollWidth(int width);
  // One row: clears the list; more (or none): the list removes its selected item.
  void RemoveItem();

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnKeyEvent(mojo::KeyEvent& event) override;
  bool TakesKeys() const override { return true; }
  void OnDrawFocus(mojo::Canvas& canvas) override;
  // Called with MouseX, MouseY at the start of every mouse event handled; a derived view
  // passes the pointer on to its list.
  virtual void SetMouseXY(int x, int y) { (void)x, (void)y; }

 private:
  int RowAt(int y) const;
  // The geometry from the list, the size and ScrollY (clamped into range).
  void Layout();
  int RowY(int i) const;
  // Takes the list's selection when the list moved it, or shrank below the scroller's.
  void FollowList();
  // Sets the list's selection and notes it as the scroller's doing.
  void SelectInList(UXList& l, int row);
  // Scrolls the least that shows the whole row.
  void ScrollToRow(UXList& l, int row);
  int listSeen_ = 0;     // the list's stored selection as the scroller last set or saw it
  int64_t rowsTop_ = 0;  // y of row 0 in the last layout
  int rowsWidth_ = 0;    // width of the row area in the last layout
  void Press(UXList& l);
  void Move(UXList& l);
  // Content pixels per thumb pixel while dragging.
  float DragScale() const;
  bool thumbRaised_ = false;  // the thumb is taller than its share of the content
};

}  // namespace zindle
