/*
 * Loads a picture through LoadButtonPicture and, at render time, scales it from its own pixel size
 * to the control's size.
 */
#include "zindle/ux/backgroundimage.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/ux/imagebutton.h"
#include "zindle/ux/imageshow.h"

namespace zindle {

UXBackgroundImage::UXBackgroundImage(const std::string& path) {
  Setup();
  ImagePath(path);
  // With no image loaded the control stays as active as OnInit left it.
  if (image) IsActive(false);
}

UXBackgroundImage::UXBackgroundImage() {
  Setup();
  IsActive(false);
}

void UXBackgroundImage::Setup() {
  OnInit();
  DesignText("Image");
}

void UXBackgroundImage::ImagePath(const std::string& path) { LoadButtonPicture(path, image, imagePath); }

int UXBackgroundImage::ImageWidth() const { return PictureWidth(image.get()); }
int UXBackgroundImage::ImageHeight() const { return PictureHeight(image.get()); }

void UXBackgroundImage::OnRender(mojo::Canvas& canvas) {
  // A picture without pixels has no scale to give.
  if (!image || image->Width() <= 0 || image->Height() <= 0 || BGColor() == mojo::Color::None) return;
  canvas.Alpha(ParentAlpha());
  canvas.Color(BGColor());
  // The two scales are independent, so proportions can change: a 50 x 50 picture on a 200 x 100
  // control is drawn at 4 by 2. The casts keep the fraction that integer division would drop.
  canvas.DrawImage(image.get(), 0, 0, 0, float(ControlWidth) / float(image->Width()),
                   float(ControlHeight) / float(image->Height()));
}

}  // namespace zindle
