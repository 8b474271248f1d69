// UXImageIconButton: a push button on UXImageButton showing one icon of a sheet (a
// horizontal strip of equal icons, icon 0 at the left) over its inherited picture. The sheet
// and its accessors (UXIconSheetButton, the base of both) and the placement and drawing
// rules are shared with UXImageIconCheckButton.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imagebutton.h"

namespace zindle {

// Icons across a sheet of square icons: width / height, 0 for no sheet or an empty one.
int SheetIconCount(const mojo::Image* sheet);

// The sheet, its icon count and the icon shown: the state of the two icon buttons.
struct IconSheet {
  std::shared_ptr<mojo::Image> icon;
  int iconCount = 0;
  int iconNumber = 0;

  // Shows icon `number` of `strip`, counting its icons; no strip leaves the sheet as it was.
  void Take(int number, std::shared_ptr<mojo::Image> strip);
};

// The face, optional checked overlay, highlight, picture, icon and caption of an icon button.
// fitNoMargin: a disabled plain icon button stretches its fitted icon without the 5-px margin.
void DrawIconButton(UXImageButton& b, mojo::Canvas& canvas, const IconSheet& sheet, bool showChecked,
                    bool fitNoMargin);

// An image button with an icon sheet: the base of the two icon buttons.
class UXIconSheetButton : public UXImageButton {
 public:
  IconSheet sheet;

  // The count is not recomputed: a caller changing the sheet sets both.
  void Icon(std::shared_ptr<mojo::Image> strip) { sheet.icon = std::move(strip); }
  std::shared_ptr<mojo::Image> Icon() const { return sheet.icon; }
  void IconCount(int count) { sheet.iconCount = count; }
  void IconNumber(int index) { sheet.iconNumber = index; }
};

class UXImageIconButton : public UXIconSheetButton {
 public:
  UXImageIconButton(int iconNumber, std::shared_ptr<mojo::Image> strip);
  UXImageIconButton(const std::string& caption, int iconNumber, std::shared_ptr<mojo::Image> strip);
  explicit UXImageIconButton(const std::string& caption);
  UXImageIconButton();

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
