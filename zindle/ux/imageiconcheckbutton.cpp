/*
 * Sets up the checkable icon button and draws it through DrawIconButton. The constructors chain to
 * the caption one, so the defaults are in place before the sheet is taken.
 */
#include "zindle/ux/imageiconcheckbutton.h"

#include "platform/image.h"

namespace zindle {

UXImageIconCheckButton::UXImageIconCheckButton(const std::string& caption) {
  OnInit();
  DesignText("ImageIcon CheckButton");
  DesignColor(mojo::Color::UIPurple);
  text = caption;
}

UXImageIconCheckButton::UXImageIconCheckButton(const std::string& caption, int number,
                                               std::shared_ptr<mojo::Image> strip)
    : UXImageIconCheckButton(caption) {
  sheet.Take(number, std::move(strip));
}

UXImageIconCheckButton::UXImageIconCheckButton(int number, std::shared_ptr<mojo::Image> strip)
    : UXImageIconCheckButton(std::string(), number, std::move(strip)) {}

UXImageIconCheckButton::UXImageIconCheckButton() : UXImageIconCheckButton(std::string("ICONCHECK")) {}

void UXImageIconCheckButton::OnRender(mojo::Canvas& canvas) {
  // Passing true shows the selected state; passing false keeps the fitted icon's margin even while
  // the button is disabled.
  DrawIconButton(*this, canvas, sheet, true, false);
}

}  // namespace zindle
