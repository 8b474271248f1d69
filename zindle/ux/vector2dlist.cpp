/*
 * Keeps a scrolling list's rows in step with the fixed slot table it inherits: row i shows slot i,
 * and Count() is the index of the last row, -1 for an empty list. Edits work on the selected row.
 * Add opens a gap there and lets Transfer fill it, and Insert uses Transfer for one half of a
 * swap. The file functions check a list before writing it and take over a new row count only after
 * a whole file has been read. A press followed by a click shares PressSelection, so that a click
 * on a flag can give the earlier selection back.
 */
#include "zindle/ux/vector2dlist.h"

#include <algorithm>
#include <utility>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/defines.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

namespace {

// The list is no view; it asks the application as a view would.
void RequestListRender() {
  // With no application there is nobody to ask for a frame, so the request is only counted.
  if (mojo::App) mojo::App->RequestRender();
  else mojo::AppInstance::CountRenderRequest();
}

std::shared_ptr<mojo::Font> DefaultFont() {
  return mojo::App ? mojo::App->DefaultFont() : mojo::Font::Default();
}

}  // namespace

UXVector2dList::UXVector2dList() { ItemHeight(40); }

UXVector2dList::UXVector2dList(std::shared_ptr<mojo::Image> icons) : Icons(std::move(icons)) {
  ItemHeight(40);
}

// The clamp keeps loops over the slots inside the table even if the list counts more rows than it
// has.
int UXVector2dList::LastRow() const { return std::min(Count(), MAX_SHAPES - 1); }

bool UXVector2dList::Transfer(std::span<const float> points, int count, bool filled) {
  const int row = ItemSelected();
  // A count of 4 is the smallest taken, two points of two values. All checks come before the first
  // write, so a refusal leaves the slot and its flag alone.
  if (row < 0 || row >= MAX_SHAPES || count <= 3 || static_cast<size_t>(count) > points.size()) return false;
  // The new shape is built before the old one is released, so the points may lie in the shape
  // being replaced. Pointers got earlier from Shape() for this row dangle afterwards.
  Shapes[static_cast<size_t>(row)] = std::make_unique<Vector2d>(points, count, filled);
  Flags[static_cast<size_t>(row)] = false;
  return true;
}

bool UXVector2dList::Add(std::span<const float> points, int count, bool filled) {
  // Count() is an index, so 99 means 100 rows and a full table. This also keeps i + 1 below at 99
  // or less.
  if (Count() >= MAX_SHAPES - 1) return false;
  // Checked first: a shape Transfer refuses would leave a copied or empty row behind.
  if (count <= 3 || static_cast<size_t>(count) > points.size()) return false;
  // A selection past the rows (left from a longer list) picks none: the stored one, not
  // its clamp, is what Transfer would fill.
  const int row = itemSelected > Count() ? -1 : ItemSelected();
  if (row >= 0) {
    // Runs from the bottom up so that each shape moves into a slot already vacated. With rows 0 to
    // 3 and row 1 selected, 3 goes to 4, 2 to 3 and 1 to 2, leaving slot 1 empty for Transfer.
    // Going downwards would overwrite shapes not yet moved.
    for (int i = Count(); i >= row; --i) {
      Shapes[static_cast<size_t>(i) + 1] = std::move(Shapes[static_cast<size_t>(i)]);
      Flags[static_cast<size_t>(i) + 1] = Flags[static_cast<size_t>(i)];
    }
  }
  // Must precede the selection: without a selected row, the Count() read below has to be the new
  // last index. An empty list goes from -1 to 0 and selects row 0.
  Count(Count() + 1);
  // No selection (an empty list, or after a removal): the new row is the last.
  ItemSelected(row < 0 ? Count() : row);
  return Transfer(points, count, filled);
}

void UXVector2dList::Insert(int index) {
  const int row = ItemSelected();
  if (row < 0 || index < 0 || index > LastRow() || index == row) return;
  Vector2d* other = Shape(index);
  Vector2d* selected = Shape(row);
  if (!other || !selected || !other->Points || other->Count <= 3 ||
      static_cast<size_t>(other->Count) > other->Points->size())
    return;
  // Copied first because Transfer destroys the shape that `selected` points to. `other` stays
  // valid until the last assignment, since Transfer touches only the selected slot.
  auto moved = std::make_unique<Vector2d>(*selected);
  Transfer(*other->Points, other->Count, other->Filled);
  Shapes[static_cast<size_t>(index)] = std::move(moved);
}

void UXVector2dList::Remove() {
  const int row = ItemSelected();
  if (row < 0) return;
  // LastRow() still uses the old count here, so the last row moves up too. Removing row 1 of rows
  // 0 to 3 moves 2 to 1 and 3 to 2.
  for (int i = row; i < LastRow(); ++i) {
    Shapes[static_cast<size_t>(i)] = std::move(Shapes[static_cast<size_t>(i) + 1]);
    Flags[static_cast<size_t>(i)] = Flags[static_cast<size_t>(i) + 1];
  }
  Count(Count() - 1);
  // With nothing selected, a following Add appends at the end.
  ItemSelected(-1);
  RequestListRender();
}

// --- the shape file ----------------------------------------------------------------------

void UXVector2dList::Save(mojo::Stream& stream) const { WriteShapes(stream, LastRow()); }

bool UXVector2dList::Save(const std::string& path) const {
  if (Count() < 0) return false;
  mojo::Print(path);
  // Passes the unclamped count, so a list with too many rows is refused rather than cut short, and
  // the refusal comes before SaveFile is called.
  if (const std::string why = Unsaveable(Count()); !why.empty()) {
    mojo::Print(path + " not saved: " + why);
    return false;
  }
  if (!mojo::SaveFile(path, [this](mojo::Stream& s) { Save(s); })) {
    mojo::Print("file not opened");
    return false;
  }
  return true;
}

bool UXVector2dList::Load(const std::string& path) {
  auto s = mojo::Stream::Open(path, "r");
  if (!s) {
    mojo::Print("file not opened");
    return false;
  }
  const bool ok = Read(*s);
  s->Close();
  if (!ok) mojo::Print(path + " is no shape file");
  return ok;
}

bool UXVector2dList::Read(mojo::Stream& stream) {
  const int n = ReadShapes(stream);
  if (n < 0) return false;
  // Three records make row 2 the last; a file with no records gives -1, the empty list.
  Count(n - 1);
  // A selection past the rows read names no shape.
  if (itemSelected > Count()) ItemSelected(-1);
  RequestListRender();
  return true;
}

// --- rows --------------------------------------------------------------------------------

void UXVector2dList::RenderRow(mojo::Canvas& canvas, int index, int y, int width, bool selected) {
  const float fy = static_cast<float>(y), fw = static_cast<float>(width);
  const float h = static_cast<float>(itemHeight);
  canvas.Color(selected ? RowColor : UXRoles().face);
  canvas.DrawRect(0, fy, fw, h);
  canvas.Color(Color::UIDarkGrey);
  canvas.DrawLine(0, fy + h - 1, fw, fy + h - 1);
  canvas.DrawRect(40, fy, 40, 40);
  canvas.DrawLine(fw - 40, fy, fw - 40, fy + h - 1);
  // Flags is a plain array and needs this range check; Shape() below does its own.
  const bool flagged = index >= 0 && index < MAX_SHAPES && Flags[static_cast<size_t>(index)];
  if (Icons) {
    canvas.Color(flagged ? UXRoles().text : (selected ? Color::Grey : Color::UIDarkGrey));
    canvas.DrawImageIcon(Icons.get(), 4, fy + 2, FLAG_ICON, ICONS, 0.0f);
    canvas.Color(selected ? UXRoles().text : Color::UIDarkGrey);
    canvas.DrawImageIcon(Icons.get(), fw - 36, fy + 2, END_ICON, ICONS, 0.0f);
  }
  canvas.Color(UXRoles().text);
  // The label starts at 90 and is width - 130 wide, so it ends at width - 40, where the end icon's
  // zone begins.
  DrawText(canvas, 90, y, width - 130, 40, "Vector " + std::to_string(index), ALIGN_CENTERED, DefaultFont());
  if (const Vector2d* shape = Shape(index)) shape->Draw(canvas, 40, y, 80, y + 40);
}

void UXVector2dList::OnRenderItem(mojo::Canvas& canvas, int index, int y, int width) {
  RenderRow(canvas, index, y, width, false);
}

void UXVector2dList::OnRenderSelectedItem(mojo::Canvas& canvas, int index, int y, int width) {
  // Set while drawing, so it follows a changed selection only at the next frame.
  ShownShape = index;
  RenderRow(canvas, index, y, width, true);
}

void UXVector2dList::OnRenderNone(mojo::Canvas& canvas, int width) {
  canvas.Color(UXRoles().text);
  DrawText(canvas, 0, 0, width, 18, "No Vectors present", ALIGN_CENTERED, DefaultFont());
}

void UXVector2dList::OnRenderInsertAt(mojo::Canvas& canvas, int y, int width) {
  canvas.Color(UXRoles().accent);
  canvas.DrawRect(0, static_cast<float>(y), static_cast<float>(width), 3);
}

void UXVector2dList::OnRenderFooter(mojo::Canvas& canvas, int y, int width) {
  switch (itemOver) {
    case 1: canvas.Color(UXRoles().hover); break;
    case 0: canvas.Color(RowColor); break;
    case -1: canvas.Color(UXRoles().face); break;
    default: break;
  }
  canvas.DrawRect(2, static_cast<float>(y), static_cast<float>(width + 14), 40);
  canvas.Color(UXRoles().text);
  DrawText(canvas, 0, y, width, 40, "Click to create a Vector", ALIGN_CENTERED, DefaultFont());
}

// --- clicks ------------------------------------------------------------------------------

void UXVector2dList::OnPreMouseClicked(int x) {
  // Remembered before the press can move the selection; -1 tells OnMouseClicked that there is
  // nothing to restore.
  PressSelection = -1;
  if (x < ZONE) PressSelection = ItemSelected();
}

void UXVector2dList::OnMouseClicked(int x) {
  if (x < ZONE) {
    const int row = ItemSelected();
    if (row >= 0 && row < MAX_SHAPES) Flags[static_cast<size_t>(row)] = !Flags[static_cast<size_t>(row)];
    // With row 2 selected, a click on row 5's flag flips flag 5 and then selects row 2 again. If
    // nothing was selected before, the clicked row stays selected. FlagToggled runs after this, so
    // its handler sees the restored selection, not necessarily the row whose flag changed.
    if (PressSelection >= 0) ItemSelected(PressSelection);
    if (FlagToggled) FlagToggled();
  } else if (x > ListWidth - ZONE) {
    if (EndIconClicked) EndIconClicked();
  } else if (ShapeSelected) {
    ShapeSelected();
  }
}

}  // namespace zindle
