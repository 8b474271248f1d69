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
                                               std::shared_ptr<mojo::Image> sheet)
    : UXImageIconCheckButton(caption) {
  TakeSheet(number, std::move(sheet));
}

UXImageIconCheckButton::UXImageIconCheckButton(int number, std::shared_ptr<mojo::Image> sheet)
    : UXImageIconCheckButton(std::string(), number, std::move(sheet)) {}

UXImageIconCheckButton::UXImageIconCheckButton() : UXImageIconCheckButton(std::string("ICONCHECK")) {}

void UXImageIconCheckButton::OnRender(mojo::Canvas& canvas) {
  DrawIconButton(*this, canvas, icon.get(), iconCount, iconNumber, true, false);
}

}  // namespace zindle
