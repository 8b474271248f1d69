// UXList: the model and row painter behind a UXVerticalScroller. It is not a view: it
// keeps the row count, the selection, the row and header heights, the header caption and
// the footer button's state, and draws single rows, the header, the footer and the empty
// message when the scroller asks it to. Concrete lists derive from it, keep their own
// items and override the painters and click hooks; the base draws plain numbered rows.
//
// `Count` is the index of the last row, not a number of rows: -1 means no rows.
#pragma once
#include <climits>
#include <functional>
#include <string>

namespace mojo {
class Canvas;
}

namespace zindle {

class UXList {
 public:
  UXList() = default;
  virtual ~UXList() = default;

  std::function<void(int)> ItemDropped;  // a drag ended over this row (not the selected one)
  int ListWidth = 0;                     // width of the row area, set by the scroller
  int itemOver = -1;                     // footer button: -1 pointer elsewhere, 0 over the footer, 1 pressed
  int count = -1;                        // index of the last row
  int itemSelected = 0;
  int FooterTop = -1;  // set by the scroller whenever it draws a footer
  int FooterBottom = -1;
  int itemHeight = 18;
  int headerHeight = 20;  // 0: no header
  std::string headerText;

  // --- hooks, in the order subclasses know them -----------------------------------------
  // Removes the selected item; the base has none.
  virtual void Remove() {}
  virtual void OnRenderSelectedItem(mojo::Canvas& canvas, int index, int y, int width);
  virtual void OnRenderNone(mojo::Canvas& canvas, int width);
  virtual void OnRenderItem(mojo::Canvas& canvas, int index, int y, int width);
  virtual void OnRenderInsertAt(mojo::Canvas& canvas, int y, int width) {
    (void)canvas, (void)y, (void)width;
  }
  virtual void OnRenderHeader(mojo::Canvas& canvas, int width);
  virtual void OnRenderFooter(mojo::Canvas& canvas, int y, int width) { (void)canvas, (void)y, (void)width; }
  virtual void OnPreMouseClicked(int x) { (void)x; }
  virtual void OnMouseClicked(int x, int y) { (void)x, (void)y; }
  virtual void OnMouseClicked(int x) { (void)x; }
  virtual int HeaderHeight() { return headerHeight; }
  virtual int FooterHeight() { return 0; }

  // --- settings -------------------------------------------------------------------------
  // Clamped to -1..Count (the lower bound wins when Count is -1).
  void ItemSelected(int index);
  int ItemSelected() const;
  void ItemOver(int state) { itemOver = state; }
  int ItemOver() const { return itemOver; }
  // Rows are found by dividing by the height: a height below 1 is refused.
  void ItemHeight(int pixels) {
    if (pixels > 0) itemHeight = pixels;
  }
  int ItemHeight() const { return itemHeight; }
  void HeaderText(const std::string& text) { headerText = text; }
  void HeaderHeight(int pixels) { headerHeight = pixels; }
  // The last row index a list can hold: the number of rows, Count + 1, stays an int. The
  // scroller works its heights and offsets in 64 bits, so every row can be reached.
  static constexpr int MAX_INDEX = INT_MAX - 1;
  // Clamped to -1..MAX_INDEX.
  void Count(int index) { count = index < -1 ? -1 : index > MAX_INDEX ? MAX_INDEX : index; }
  int Count() const { return count; }
  // No rows; the stored selection stays (it reads back as -1).
  void Clear() { count = -1; }
};

}  // namespace zindle
