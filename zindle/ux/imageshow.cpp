/*
 * Loads a picture and draws it untinted over the inner rectangle, and offers size helpers that
 * accept a null picture.
 */
#include "zindle/ux/imageshow.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"

namespace zindle {

int PictureWidth(const mojo::Image* image) { return image ? image->Width() : 0; }
int PictureHeight(const mojo::Image* image) { return image ? image->Height() : 0; }

UXImageShow::UXImageShow() {
  OnInit();
  DesignText("Image");
}

void UXImageShow::ImagePath(const std::string& path) {
  // The result replaces the old picture even when it is null, so a failed load leaves the control
  // without one.
  image = mojo::Image::Load(path, nullptr, mojo::TextureFlags::FilterMipmap);
}

void UXImageShow::OnRender(mojo::Canvas& canvas) {
  canvas.Alpha(ParentAlpha() * (Enabled() ? 1.0f : UXRoles().disabledAlpha));
  canvas.Color(mojo::Color::White);
  if (image) canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight), image.get());
}

}  // namespace zindle
