// UXImageIconButton: a push button showing one icon of a sheet (a horizontal strip of equal
// icons, icon 0 at the left) over its inherited picture. The placement and drawing rules are
// shared with UXImageIconCheckButton.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/imagebutton.h"

namespace zindle {

// Icons across a sheet of square icons: width / height, 0 for no sheet or an empty one.
int SheetIconCount(const mojo::Image* sheet);

// The face, optional checked overlay, highlight, picture, icon and caption of an icon button.
// fitNoMargin: a disabled plain icon button stretches its fitted icon without the 5-px margin.
void DrawIconButton(UXImageButton& b, mojo::Canvas& canvas, mojo::Image* sheet, int count, int number,
                    bool showChecked, bool fitNoMargin);

// The icon sheet, count and number the icon buttons share.
class UXImageIconBase : public UXImageButton {
 public:
  std::shared_ptr<mojo::Image> icon;
  int iconCount = 0;
  int iconNumber = 0;

  // The count is not recomputed: a caller changing the sheet sets both.
  void Icon(std::shared_ptr<mojo::Image> sheet) { icon = std::move(sheet); }
  std::shared_ptr<mojo::Image> Icon() const { return icon; }
  void IconCount(int count) { iconCount = count; }
  void IconNumber(int index) { iconNumber = index; }

 protected:
  // Shows icon `number` of `sheet`, counting its icons; no sheet leaves the button without one.
  void TakeSheet(int number, std::shared_ptr<mojo::Image> sheet);
};

class UXImageIconButton : public UXImageIconBase {
 public:
  UXImageIconButton(int iconNumber, std::shared_ptr<mojo::Image> sheet);
  UXImageIconButton(const std::string& caption, int iconNumber, std::shared_ptr<mojo::Image> sheet);
  explicit UXImageIconButton(const std::string& caption);
  UXImageIconButton();

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
