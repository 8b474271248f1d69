// The shape library of the vector-shape editor: a list model (shown by a UXVerticalScroller)
// over the shape slots (vector2dshapes.h), one row per slot, rows drawn with a thumbnail
// and two icons, three click zones (flag icon, body, end icon) and the shape file, saved
// with Count + 1 rows.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/types.h"
#include "zindle/ux/list.h"
#include "zindle/ux/vector2dshapes.h"

namespace mojo {
class Image;
class Stream;
}  // namespace mojo

namespace zindle {

class UXVector2dList : public UXList, public Vector2dShapes {
 public:
  static constexpr int ICONS = 32;  // the icon sheet is a strip of 32
  static constexpr int FLAG_ICON = 10, END_ICON = 12;
  static constexpr int ZONE = 40;  // width of the flag and end-icon zones

  using Callback = std::function<void()>;

  UXVector2dList();
  explicit UXVector2dList(std::shared_ptr<mojo::Image> icons);

  // A new row at the selection holding a copy of the shape, the rows from there on moving
  // down; with no selection a new last row, selected. Nothing on a full list or for a shape
  // Transfer would not take.
  bool Add(std::span<const float> points, int count, bool filled);
  // The selected row gets a copy of the first `count` values (at least four) and loses its
  // flag. False, and nothing changed, otherwise.
  bool Transfer(std::span<const float> points, int count, bool filled);
  // Swaps the shapes of the selected row and row `index`; ignored unless both hold a shape
  // that Transfer takes.
  void Insert(int index);

  // Writes the shape file; an empty list writes nothing, and a list that would not read
  // back as it is (Unsaveable) is refused with a line.
  bool Save(const std::string& path) const;
  void Save(mojo::Stream& stream) const;
  // Reads a shape file: at most 100 rows (the rest is reported, not read). A damaged file
  // is refused with a line and the list stays as it was. Rows read lose their flags.
  bool Load(const std::string& path);
  bool Read(mojo::Stream& stream);

  void Remove() override;
  void OnRenderSelectedItem(mojo::Canvas& canvas, int index, int y, int width) override;
  void OnRenderNone(mojo::Canvas& canvas, int width) override;
  void OnRenderItem(mojo::Canvas& canvas, int index, int y, int width) override;
  void OnRenderInsertAt(mojo::Canvas& canvas, int y, int width) override;
  void OnRenderFooter(mojo::Canvas& canvas, int y, int width) override;
  void OnPreMouseClicked(int x) override;
  using UXList::OnMouseClicked;
  void OnMouseClicked(int x) override;
  using UXList::HeaderHeight;
  int HeaderHeight() override { return 0; }
  int FooterHeight() override { return 40; }

  Callback ShapeSelected;   // a click in a row's body
  Callback EndIconClicked;  // a click on a row's end icon
  Callback FlagToggled;     // a click on a row's flag icon flipped the flag
  std::shared_ptr<mojo::Image> Icons;
  int ShownShape = -1;     // the row last drawn as the selected one
  int PressSelection = 0;  // the selection before a press in the flag zone; -1 otherwise
  mojo::Color RowColor{0.1f, 0.3f, 0.6f, 1.0f};

 private:
  // The index of the last row, kept within the table.
  int LastRow() const;
  void RenderRow(mojo::Canvas& canvas, int index, int y, int width, bool selected);
};

}  // namespace zindle
