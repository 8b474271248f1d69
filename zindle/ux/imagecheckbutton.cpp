#include "zindle/ux/imagecheckbutton.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

UXImageCheckButton::UXImageCheckButton(std::shared_ptr<mojo::Image> picture) {
  Setup();
  text = "";
  image = std::move(picture);
  UXControl::FrameInset(20);
}

UXImageCheckButton::UXImageCheckButton(const std::string& caption) {
  Setup();
  text = caption;
  UXControl::FrameInset(20);
}

UXImageCheckButton::UXImageCheckButton() : UXImageCheckButton(std::string("IMAGECHECK")) {}

void UXImageCheckButton::Setup() {
  image.reset();
  imageAlign = ALIGN_LEFT;
  imagePath.clear();
  fit = false;
  OnInit();
  DesignText("Image CheckButton");
  DesignColor(Color::UIPink);
}

void UXImageCheckButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  canvas.Alpha(Enabled() ? a : a * 0.3f);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  if (!Enabled()) {
    canvas.Color(buttonColor);
    DrawButtonPicture(*this, canvas, image.get(), imageAlign, fit, -1, a * 0.2f);
    return;
  }
  DrawHighlight(canvas);
  if (selected) {
    canvas.Alpha(a * 0.2f);
    canvas.Color(SelectColor());
    canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
    canvas.Alpha(a);
    DrawFrame(canvas, bx, by, InnerWidth, InnerHeight, 3);
  }
  canvas.Color(buttonColor);
  DrawButtonPicture(*this, canvas, image.get(), imageAlign, fit, -1, -1);
}

}  // namespace zindle
