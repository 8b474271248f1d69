/*
 * Keeps a list's selection within its rows and paints the plain default rows, header and empty
 * message. Row painters get their top edge as y and take the height from itemHeight, while the
 * header and empty message start at 0.
 */
#include "zindle/ux/list.h"

#include "platform/canvas.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

void UXList::ItemSelected(int index) { itemSelected = mojo::Clamp(index, -1, count); }

// Clamped again because count may have shrunk since the index was stored: a stored 5 reads as 2
// while count is 2.
int UXList::ItemSelected() const { return mojo::Clamp(itemSelected, -1, count); }

void UXList::OnRenderSelectedItem(mojo::Canvas& canvas, int index, int y, int width) {
  canvas.Color(mojo::Color(0.1f, 0.3f, 0.6f, 1));
  canvas.DrawRect(0, float(y), float(width), float(itemHeight));
  canvas.Color(mojo::Color::Red);
  DrawFrame(canvas, 0, y, width, itemHeight);
  canvas.DrawText(mojo::Str(index), 5, float(y));
}

void UXList::OnRenderNone(mojo::Canvas& canvas, int width) {
  (void)width;
  canvas.Color(UXRoles().text);
  canvas.DrawText("No items in list", 10, 0);
}

void UXList::OnRenderItem(mojo::Canvas& canvas, int index, int y, int width) {
  canvas.Color(mojo::Color::Red);
  DrawFrame(canvas, 0, y, width, itemHeight);
  canvas.DrawText(mojo::Str(index), 5, float(y));
}

void UXList::OnRenderHeader(mojo::Canvas& canvas, int width) {
  const int h = HeaderHeight();
  if (h <= 0) return;
  canvas.Color(UXRoles().face);
  canvas.DrawRect(0, 0, float(width), float(h));
  canvas.Color(UXRoles().text);
  canvas.DrawText(headerText, 5, 0);
}

}  // namespace zindle
